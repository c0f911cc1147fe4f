#pragma once
// Utilities > Geometric Comparison > "RMS Fit by Quaternion Method": the 2nd
// molecule of a two-molecule model turned about its centroid and placed on
// the 1st so that the root-mean-square deviation of corresponding atoms (atom
// k with atom FirstMaxAtmNum + k) is least. The rotation is the unit
// quaternion of the smallest eigenvalue of a symmetric 4 x 4 matrix built
// from the centred coordinates, found by Jacobi rotations; every step is
// written to the worksheet.
#include <array>
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

using Matrix4 = std::array<std::array<double, 4>, 4>;

// The diagonalisation under way: PP is turned towards diagonal form, TTT
// gathers the rotations (its columns the eigenvectors), (P, Q) the pivot.
struct JacobiState {
    Matrix4 PP{};
    Matrix4 TTT{};
    int P = 0, Q = 1;
    double Largest = 0;  // |PP[P][Q]|
};

// The pivot: the off-diagonal element of largest magnitude, the first of equals.
void FindPivot(JacobiState& j);
// One rotation at the pivot that zeroes PP[P][Q] (PP stays exactly
// symmetric; TTT := TTT * T); appends "Eliminating off-diagonal element : [p, q]".
void JacobiDiagonalize(JacobiState& j, StringList& log);

// The whole fit on the session's model; refused with a worksheet line unless
// the model holds two molecules of equal size.
void LeastSquaresFit(Session& s);

// The menu command: the fit when the model holds two molecules.
void LeastSquaresFit1Click(Session& s);

}  // namespace vx
