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
#include <string>
#include <vector>

namespace vx {

struct Session;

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
