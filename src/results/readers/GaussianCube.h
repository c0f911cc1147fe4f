#pragma once
// Gaussian cube files (the cubegen layout): Tools > Load Gaussian > "Cube for
// MO(s) ( in Single File Mode )", "Cube for Electron Density" and "Cube for
// Electrostatic Potential". The cube's atoms become the molecule and its grid
// fills the shared grid model of s.Orbitals.
//
// The header, atom and orbital list lines are read as lines; the values then
// stream from the file straight into the flat grid, so a load needs little
// more memory than the grid. The whole file is read before anything changes:
// a file that is cut, holds a field that is no number, a grid that would be
// misplaced (a step off the axes, a negative point count) or an orbital list
// without values is named with its line, and the model and the grids stay.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "results/readers/OutputFrame.h"

namespace vx {

struct Session;

// One cube file as read: its atoms, grid and values (orbital fastest).
struct CubeFile {
    OutputAtoms Atoms;
    int AtomCount = 0;                // the absolute atom count of line 3
    int N[3] = {0, 0, 0};
    double Origin[3] = {0, 0, 0}, Step[3] = {0, 0, 0};  // bohr
    int MOCount = 0;                  // the orbital count as written
    std::vector<int> MOIndex;
    std::vector<double> Values;
    bool Ffses = false;
};

enum class CubeFileOutcome {
    Read,
    TooShort,  // six lines or fewer
    NoCubeMO,  // lines 4 to 7 are not those of an orbital cube
    Unusable,  // `why` names the file and the line
};

// An orbital cube of the list window, read whole: the window's shape test
// (lines 4 to 6 of 41, line 7 of 53 characters), then as the orbital reader,
// with a density or potential cube and an orbital count that differs from
// the list unusable.
CubeFileOutcome ReadCubeForList(Session& s, const std::filesystem::path& path, CubeFile& c, std::string& why);

void LoadGaussianCube4MO(Session& s);
void LoadGaussianCube4ElDens(Session& s);
void LoadGaussianCube4ElPot(Session& s);

// The signed logarithmic scale of "FFSES" potentials: with P the smallest
// positive value below 1 and N the negative value nearest to zero above -1, a
// positive v becomes (p + log10 v) / p with p = -log10 P, a negative one
// (n - log10(-v)) / (-n) with n = log10(-N), 0 stays 0. A sign without such a
// reference keeps its values as they are (linear), and `linearPositive` /
// `linearNegative` say so.
void ScalePotentialLogarithmically(std::vector<double>& v, bool& linearPositive, bool& linearNegative);

}  // namespace vx
