#pragma once
// The loader commands of the main menu that hand a MOPAC or Gaussian result
// to its reader, open the windows that load several files, and choose the
// coordinate blocks of a Gaussian output.
namespace vx {

struct Session;
class CommandTable;

// Tools > Load MOPAC > "Output for Optimized Geometry and MO": the dialog,
// then the reader. A cancelled dialog changes nothing.
void LoadMOPACOutputforOptimizedGeometry1Click(Session& s);
// Preferences > "Gaussian Coordinate System : ...": one worksheet line when
// the item is now checked.
void GaussianOutputCoordinate1Click(Session& s);
void GaussianOutputCoordinate2Click(Session& s);

void RegisterLoaderMenuCommands(CommandTable& t);

}  // namespace vx
