/*
 * Lays a regular grid box around a molecule and prepares the zeroed grid on which an orbital or
 * the density is then summed. The steps depend on each other: the bounds are taken from the
 * snapped coordinates, and the atom indices and point counts are taken from the bounds. The two
 * Setup functions work on a local box and change the OrbitalState only once the bounds are known
 * to exist. CopyElDensToCubeGrid later passes a density grid on as a cube grid, converting its
 * lengths from Angstrom to bohr.
 */
#include "orbitals/GridBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/HugePages.h"
#include "common/ParallelSlabs.h"

#include "model/Molecule.h"
#include "orbitals/OrbitalState.h"

namespace vx {

namespace {

// Indices and counts stay far inside int even for absurd coordinates; a box
// that large is refused by its point count.
int ClampedIndex(double v) { return int(std::clamp<int64_t>(Round(v), -(int64_t(1) << 30), int64_t(1) << 30)); }

void Snap(const std::vector<double>& from, std::vector<double>& to, int n, const GridParams& p) {
    const double m = p.GridPointsPerAxis, limit = p.GridLimit;
    to.assign(size_t(n), 0.0);
    // With a limit of 4 and 40 points, 1.234 becomes 12.34, rounds to 12 and returns as 1.2. Both
    // parameters must be above zero, and the source must hold at least n values, which
    // GridAtomCount ensures.
    for (int i = 0; i < n; ++i) to[size_t(i)] = double(Round(from[size_t(i)] * m / limit)) / (m / limit);
}

void Indices(GridBox& b, int n, const GridParams& p) {
    b.GridAtomIX.assign(size_t(n), 0);
    b.GridAtomIY.assign(size_t(n), 0);
    b.GridAtomIZ.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const size_t k = size_t(i);
        // An atom at 1.2 with the face at -2.8 and a step of 0.1 gets index 40; rounding absorbs
        // the floating-point error of the division. Dummy atoms are indexed too, and as they move
        // no face, theirs may be negative or beyond the box.
        b.GridAtomIX[k] = ClampedIndex((b.GridAtomX[k] - b.GridBoxMinX) / p.GridStep);
        b.GridAtomIY[k] = ClampedIndex((b.GridAtomY[k] - b.GridBoxMinY) / p.GridStep);
        b.GridAtomIZ[k] = ClampedIndex((b.GridAtomZ[k] - b.GridBoxMinZ) / p.GridStep);
    }
}

}  // namespace

GridParams MakeGridParams(int gridLimit, int pointsPerAngstrom) {
    GridParams p;
    p.GridLimit = gridLimit;
    p.GridPointsPerAxis = gridLimit * pointsPerAngstrom;
    // A limit of 4 with 10 points per Angstrom gives 40 points and a step of 0.1. Without points
    // the step is 0 instead of a division by zero.
    p.GridStep = p.GridPointsPerAxis > 0 ? double(gridLimit) / p.GridPointsPerAxis : 0;
    return p;
}

int GridAtomCount(const Molecule& mol) {
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    size_t n = size_t(std::max(mol.MaxAtmNum, 0));
    for (size_t size : {mol.AtomX.size(), mol.AtomY.size(), mol.AtomZ.size(), mol.AtomElement.size()})
        n = std::min(n, size);
    return int(n);
}

bool IsDummyAtom(const Molecule& mol, int atom) { return mol.AtomElement[size_t(atom)] == "Du"; }

void SnapAtomCoordsToGrid(GridBox& b, const Molecule& mol, const GridParams& p) {
    const int n = GridAtomCount(mol);
    Snap(mol.AtomX, b.GridAtomX, n, p);
    Snap(mol.AtomY, b.GridAtomY, n, p);
    Snap(mol.AtomZ, b.GridAtomZ, n, p);
}

bool CalcGridBoxBounds(GridBox& b, const Molecule& mol, const GridParams& p) {
    // The box may have been snapped for fewer atoms than the molecule now has, so the smaller
    // count limits the loops.
    const int n = std::min(GridAtomCount(mol), int(b.GridAtomX.size()));
    int first = 0;
    while (first < n && IsDummyAtom(mol, first)) ++first;
    // Also true for a molecule without atoms, where both are 0.
    if (first == n) return false;
    struct Axis {
        const std::vector<double>& c;
        double &lo, &hi;
    } axes[] = {{b.GridAtomX, b.GridBoxMinX, b.GridBoxMaxX},
                {b.GridAtomY, b.GridBoxMinY, b.GridBoxMaxY},
                {b.GridAtomZ, b.GridBoxMinZ, b.GridBoxMaxZ}};
    for (Axis& a : axes) {
        // Starts from the first real atom, not from 0, so the box is not stretched to take in the
        // origin.
        a.lo = a.hi = a.c[size_t(first)];
        for (int i = first + 1; i < n; ++i) {
            if (IsDummyAtom(mol, i)) continue;
            const double v = a.c[size_t(i)];
            if (v > a.hi) a.hi = v;
            if (v < a.lo) a.lo = v;
        }
        a.hi += p.GridLimit;
        a.lo -= p.GridLimit;
    }
    return true;
}

void CalcAtomGridIndices(GridBox& b, const Molecule& mol, const GridParams& p) {
    Indices(b, std::min(GridAtomCount(mol), int(b.GridAtomX.size())), p);
}

void CalcAtomGridIndicesElDens(GridBox& b, const Molecule& mol, const GridParams& p) { CalcAtomGridIndices(b, mol, p); }

void CalcGridBoxCounts(GridBox& b, const GridParams& p) {
    // At most 2^20 + 1 per axis, so the product stays inside 64 bits.
    const auto count = [&](double lo, double hi) {
        // Both faces carry points, hence the added 1: faces at -4 and 5.2 with a step of 0.1 lie
        // 92 steps apart and give 93 points.
        return int(std::clamp<int64_t>(Round((hi - lo) / p.GridStep), 0, int64_t(1) << 20)) + 1;
    };
    b.GridBoxNX = count(b.GridBoxMinX, b.GridBoxMaxX);
    b.GridBoxNY = count(b.GridBoxMinY, b.GridBoxMaxY);
    b.GridBoxNZ = count(b.GridBoxMinZ, b.GridBoxMaxZ);
}

bool LayGridBox(GridBox& b, const Molecule& mol, const GridParams& p) {
    // Built aside and moved into b at the end, so b keeps its former box when there is no real
    // atom.
    GridBox laid;
    SnapAtomCoordsToGrid(laid, mol, p);
    if (!CalcGridBoxBounds(laid, mol, p)) return false;
    CalcAtomGridIndices(laid, mol, p);
    CalcGridBoxCounts(laid, p);
    b = std::move(laid);
    return true;
}

void ZeroBoxGrid(BoxGrid& g, const GridBox& b, const GridParams& p) {
    g.NX = b.GridBoxNX;
    g.NY = b.GridBoxNY;
    g.NZ = b.GridBoxNZ;
    g.OriginX = b.GridBoxMinX;
    g.OriginY = b.GridBoxMinY;
    g.OriginZ = b.GridBoxMinZ;
    g.Step = p.GridStep;
    const size_t n = size_t(b.Points());
    // With room for 1000000 values, a box of 600000 points reuses the storage, while 400000 or
    // 1200000 points take new storage.
    if (n > g.Values.capacity() || n < g.Values.capacity() / 2) {
        // The last grid's storage is let go before the new one is taken.
        HugePageVector<double>().swap(g.Values);
        g.Values = HugePageVector<double>(n);
        return;
    }
    g.Values.resize(n);
    double* v = g.Values.data();
    // Below a few hundred thousand points waking the workers costs more
    // than the clearing.
    constexpr size_t kClearOnOneThread = size_t(1) << 18;
    // A box of 50 points per axis (125000 in all) is cleared on one thread; one of 93 per axis
    // (804357) goes to the workers.
    ForEachNumberedSlab(int64_t(n), n < kClearOnOneThread ? 1 : 0, [v](int, int64_t begin, int64_t end) {
        // Zero bytes are the double 0.0. The slabs have to cover all n values, since the resize
        // leaves old contents in place.
        std::memset(static_cast<void*>(v + begin), 0, size_t(end - begin) * sizeof(double));
    });
}

BoxGrid ZeroBoxGrid(const GridBox& b, const GridParams& p) {
    BoxGrid g;
    ZeroBoxGrid(g, b, p);
    return g;
}

bool SetupMOGridBox(OrbitalState& o, const Molecule& mol) {
    GridBox b;
    if (!LayGridBox(b, mol, o.Grid)) return false;
    // The last box's storage serves the next orbital when it is large enough.
    ZeroBoxGrid(o.MOBoxGrid, b, o.Grid);
    // Moved only now, because ZeroBoxGrid still had to read the counts and faces from b.
    o.Box = std::move(b);
    return true;
}

bool SetupElDensGridBox(OrbitalState& o, const Molecule& mol) {
    GridBox b;
    SnapAtomCoordsToGrid(b, mol, o.Grid);
    if (!CalcGridBoxBounds(b, mol, o.Grid)) return false;
    CalcAtomGridIndicesElDens(b, mol, o.Grid);
    CalcGridBoxCounts(b, o.Grid);
    ZeroBoxGrid(o.DensityBoxGrid, b, o.Grid);
    // Box now describes the density's box, while MOBoxGrid keeps the geometry of the last orbital
    // in its own fields.
    o.Box = std::move(b);
    return true;
}

void CopyElDensToCubeGrid(OrbitalState& o) {
    const BoxGrid& d = o.DensityBoxGrid;
    o.CubeGrid.clear();
    o.CubeGrid.resize(d.Values.size());
    for (size_t i = 0; i < d.Values.size(); ++i) o.CubeGrid[i] = o.MOIsUHF ? d.Values[i] / 2 : d.Values[i];
    o.CubeNX = d.NX;
    o.CubeNY = d.NY;
    o.CubeNZ = d.NZ;
    o.CubeOriginX = d.OriginX / kBohrInAngstrom;
    o.CubeOriginY = d.OriginY / kBohrInAngstrom;
    o.CubeOriginZ = d.OriginZ / kBohrInAngstrom;
    // The box has one step for all three axes; 0.1 Angstrom becomes about 0.189 bohr.
    o.CubeStepX = o.CubeStepY = o.CubeStepZ = d.Step / kBohrInAngstrom;
    o.CubeDensityLoaded = true;
    // Called last, when the new counts, origin and step already stand in o.
    o.DropGridsOfOtherShape();
}

}  // namespace vx
