#pragma once
// The grid box around the molecule on which an orbital or the density is
// evaluated: every atom snapped to the grid, the bounding box of the real
// atoms widened by the Grid Limit, and each atom's grid indices. An AO octant
// table (m points per axis) mirrored around any real atom stays inside it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/HugePages.h"

namespace vx {

struct Molecule;
struct OrbitalState;

// The viewer's grid choice: Grid Limit (Angstrom), m = GridPointsPerAxis =
// Grid Limit x points per Angstrom, and the step h = Grid Limit / m.
struct GridParams {
    int GridLimit = 0;
    int GridPointsPerAxis = 0;
    double GridStep = 0;
};
GridParams MakeGridParams(int gridLimit, int pointsPerAngstrom);

// The description of the last box laid (MO or density).
struct GridBox {
    std::vector<double> GridAtomX, GridAtomY, GridAtomZ;  // snapped, Angstrom
    double GridBoxMinX = 0, GridBoxMaxX = 0, GridBoxMinY = 0, GridBoxMaxY = 0, GridBoxMinZ = 0, GridBoxMaxZ = 0;
    int GridBoxNX = 0, GridBoxNY = 0, GridBoxNZ = 0;
    std::vector<int> GridAtomIX, GridAtomIY, GridAtomIZ;
    int64_t Points() const { return int64_t(GridBoxNX) * GridBoxNY * GridBoxNZ; }
};

// Values on a box with its geometry: point (i, j, k) lies at
// (OriginX + i Step, ...) Angstrom; [i][j][k] with k fastest. A large box
// lies on huge pages (see HugePageVector: resize(n) inside the storage it
// has leaves the new values unset).
struct BoxGrid {
    int NX = 0, NY = 0, NZ = 0;
    double OriginX = 0, OriginY = 0, OriginZ = 0, Step = 0;
    HugePageVector<double> Values;
    size_t Index(int i, int j, int k) const { return (size_t(i) * size_t(NY) + size_t(j)) * size_t(NZ) + size_t(k); }
    double At(int i, int j, int k) const { return Values[Index(i, j, k)]; }
};

// A dummy atom (a TER record) carries no orbital and moves no face.
bool IsDummyAtom(const Molecule& mol, int atom);
// The number of atoms the per-atom arrays really hold (MaxAtmNum at most).
int GridAtomCount(const Molecule& mol);

// Round: halves to the even neighbour.
void SnapAtomCoordsToGrid(GridBox& b, const Molecule& mol, const GridParams& p);
// False, leaving the faces as they were, when there is no atom but dummies.
bool CalcGridBoxBounds(GridBox& b, const Molecule& mol, const GridParams& p);
void CalcAtomGridIndices(GridBox& b, const Molecule& mol, const GridParams& p);
void CalcAtomGridIndicesElDens(GridBox& b, const Molecule& mol, const GridParams& p);
// The point counts from the faces.
void CalcGridBoxCounts(GridBox& b, const GridParams& p);
// Snap, bounds, indices and counts into `b`; false when there is no real atom.
bool LayGridBox(GridBox& b, const Molecule& mol, const GridParams& p);

// A zero grid of the box's shape and geometry; the first form keeps g's
// storage when it holds the box (and not more than twice that), clearing it
// on the worker threads, and otherwise takes new storage, zero as it comes,
// so no page of it is touched before the grid is written.
void ZeroBoxGrid(BoxGrid& g, const GridBox& b, const GridParams& p);
BoxGrid ZeroBoxGrid(const GridBox& b, const GridParams& p);

// Lay the box with the grid parameters of `o` and give MOBoxGrid (or
// DensityBoxGrid) a zero grid of its shape; false, changing nothing, when
// there is no real atom.
bool SetupMOGridBox(OrbitalState& o, const Molecule& mol);
bool SetupElDensGridBox(OrbitalState& o, const Molecule& mol);

// Hands the density to the cube grid (halved for unrestricted orbitals) with
// the box's counts, origin and step in bohr, so the cube grid is never read
// with the counts of an older cube.
void CopyElDensToCubeGrid(OrbitalState& o);

}  // namespace vx
