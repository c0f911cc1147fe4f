#pragma once
// The two density buttons of the $VEC orbital viewer: the electron density of
// the loaded semi-empirical orbitals on the grid of the last MO lobe run,
// handed to the cube grid for "ElDens and ElPot Viewer", and its export as a
// GAMESS $CUBE group ("CalcElDens.txt") that can be appended to the punch
// file of the same molecule.
//
// The density keeps its own box (DensityBoxGrid: counts, origin, step), so a
// later lobe run that lays another box changes neither the cube grid's
// description nor what the export writes.
#include <filesystem>
#include <string>

namespace vx {

class Log;
struct BoxGrid;
struct Molecule;
struct Session;

// "Calculate Electron Density with Semiempirical MO": the density of the
// occupied orbitals into DensityBoxGrid and CubeGrid (halved for
// unrestricted orbitals, with the cube counts, origin and step of the
// density's box); the potential marked as not loaded and the menu items
// "ElDens and ElPot Viewer" and "Isosurface Properties" enabled. Refused
// with worksheet lines, changing nothing, when the orbitals cannot give a
// density (see EvaluateSemiEmpiricalDensity).
bool CalculateElDensWithSemiEmpMO(Session& s, int threads = 0);

// The $CUBE group of a density on its box with the atoms of `mol`, lines
// ended by CR LF, all lengths in bohr. Each atom whose symbol names no
// element gets the atomic number 0 and one worksheet line.
std::string ElDensCubeText(const BoxGrid& density, const Molecule& mol, Log& log);

inline constexpr const char* kCalcElDensFile = "CalcElDens.txt";

// "Save calculated ElDens to 'CalcElDens.txt'": the last computed density
// (DensityBoxGrid, unhalved) written as "CalcElDens.txt" in `folder`,
// replacing a file of that name. The file is complete or untouched; the
// three closing worksheet lines follow only a complete write.
bool SaveCalculatedElDens(Session& s, const std::filesystem::path& folder);
// The same in the process's current folder.
bool SaveCalculatedElDens(Session& s);

}  // namespace vx
