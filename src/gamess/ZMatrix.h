#pragma once
// A Z-matrix from Cartesian coordinates: each atom's bond, angle and torsion
// reference atoms by a nearest-neighbour rule on distances (not on bonds),
// and the internal coordinates those references give.
//
// The rule, for atoms numbered from 1: atom 2 refers to atom 1; atom 3 takes
// atom 1 as its bond reference when it is at least as near as atom 2, the
// other one as its angle reference; every later atom i takes as NA the
// earlier atom (1 .. i - 1) nearest to it, as NB the earlier atom other than
// NA nearest to NA, as NC the earlier atom other than NA and NB nearest to
// NB. Equal distances go to the higher-numbered atom. The searches run on a
// cell grid of the earlier atoms, growing outwards from the query point, so
// a large model costs about one look at the atoms near each atom.
#include <vector>

namespace vx {

// One row of a Z-matrix: reference atom numbers (from 1; 0 for none) and the
// values they give (Angstrom, degrees).
struct ZMatrixRow {
    int NA = 0, NB = 0, NC = 0;
    double Bond = 0, Angle = 0, Torsion = 0;
};

// The Z-matrix of the first `n` atoms (n >= 2; coordinate arrays at least n
// long). Row k describes atom k + 1.
std::vector<ZMatrixRow> BuildZMatrix(const std::vector<double>& x, const std::vector<double>& y,
                                     const std::vector<double>& z, int n);

// The measures of the Z-matrix, on atom indexes (from 0). A zero length
// counts as 0.01 in every division and every cosine is limited to -1..1, so
// collinear atoms give 0 or 180 degrees, never NaN.
double ZDistance(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, int i,
                 int j);
// The angle at `v` between `a` and `b`, in degrees.
double ZAngle(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, int a, int v,
              int b);
// The signed dihedral p1-p2-p3-p4 in degrees: the angle between
// (p1 - p2) x (p3 - p2) and (p2 - p3) x (p4 - p3), negative when
// (p3 - p2) . ((p1 - p2) x (p4 - p3)) < 0.
double ZTorsion(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, int p1,
                int p2, int p3, int p4);

}  // namespace vx
