#pragma once
// The loader commands of the main menu that hand a MOPAC or Gaussian result
// to its reader, open the windows that load several files, and choose the
// coordinate blocks of a Gaussian output; and the commands a file named on
// the command line or dropped on the main window is handed to by its kind.
#include "io/LoadRules.h"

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

// The menu commands that read formatted checkpoints, cubes, GAMESS punch
// files and SD files, run by their items' names, for the command line and the
// drop.
MenuItemReaders NamedFileReaders();

}  // namespace vx
