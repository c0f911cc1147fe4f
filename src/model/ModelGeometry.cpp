#include "model/ModelGeometry.h"

#include <algorithm>
#include <cmath>

#include "session/Session.h"

namespace vx {

namespace {

void SetAll(Molecule& m, const std::vector<double>& from) {
    for (int i = 0; i < m.MaxAtmNum && i < int(from.size()) && i < int(m.AtomRadius.size()); ++i)
        m.AtomRadius[size_t(i)] = from[size_t(i)];
}

struct Box {
    double minX, maxX, minY, maxY, minZ, maxZ;
};

// Bounding box seeded with the first atom and widened by every further atom
// that is not a dummy atom.
Box BoundingBox(const Molecule& m) {
    Box b{m.AtomX[0], m.AtomX[0], m.AtomY[0], m.AtomY[0], m.AtomZ[0], m.AtomZ[0]};
    for (int i = 1; i < m.MaxAtmNum; ++i) {
        if (size_t(i) < m.AtomElement.size() && m.AtomElement[size_t(i)] == "Du") continue;
        b.minX = std::min(b.minX, m.AtomX[size_t(i)]);
        b.maxX = std::max(b.maxX, m.AtomX[size_t(i)]);
        b.minY = std::min(b.minY, m.AtomY[size_t(i)]);
        b.maxY = std::max(b.maxY, m.AtomY[size_t(i)]);
        b.minZ = std::min(b.minZ, m.AtomZ[size_t(i)]);
        b.maxZ = std::max(b.maxZ, m.AtomZ[size_t(i)]);
    }
    return b;
}

bool HasCoordinates(const Molecule& m) {
    const size_t n = size_t(m.MaxAtmNum);
    return m.AtomX.size() >= n && m.AtomY.size() >= n && m.AtomZ.size() >= n;
}

}  // namespace

void SetBallAndStickRadii(Session& s) {
    SetAll(s.Mol, s.Mol.AtomBallRadius);
    s.Set.SphereSlices = s.Set.HdivBS;
    s.Set.SphereStacks = s.Set.VdivBS;
}

void SetCPKRadii(Session& s) {
    SetAll(s.Mol, s.Mol.AtomCPKRadius);
    s.Set.SphereSlices = s.Set.HdivCPK;
    s.Set.SphereStacks = s.Set.VdivCPK;
}

void SetStickRadii(Session& s) {
    s.Set.StickAtomRadius = 0.95 * s.Set.BondRadius;
    for (int i = 0; i < s.Mol.MaxAtmNum && i < int(s.Mol.AtomRadius.size()); ++i)
        s.Mol.AtomRadius[size_t(i)] = s.Set.StickAtomRadius;
    s.Set.SphereSlices = s.Set.HdivBS;
    s.Set.SphereStacks = s.Set.VdivBS;
}

void MoveToCenter(Session& s) {
    Molecule& m = s.Mol;
    if (m.MaxAtmNum == 0 || !HasCoordinates(m)) return;
    if (m.MaxAtmNum < 2) {
        m.AtomX[0] = m.AtomY[0] = m.AtomZ[0] = 0;
        return;
    }
    const Box b = BoundingBox(m);
    const double cx = (b.minX + b.maxX) / 2, cy = (b.minY + b.maxY) / 2, cz = (b.minZ + b.maxZ) / 2;
    for (int i = 0; i < m.MaxAtmNum; ++i) {
        m.AtomX[size_t(i)] -= cx;
        m.AtomY[size_t(i)] -= cy;
        m.AtomZ[size_t(i)] -= cz;
    }
    auto shift = [&](std::vector<double>& x, std::vector<double>& y, std::vector<double>& z) {
        for (size_t i = 0; i < x.size() && i < y.size() && i < z.size(); ++i) {
            x[i] -= cx;
            y[i] -= cy;
            z[i] -= cz;
        }
    };
    if (m.HasStationaryPoint) shift(m.StationaryX, m.StationaryY, m.StationaryZ);
    if (m.LongCoordsValid) shift(m.LongX, m.LongY, m.LongZ);
    m.CenterPointX -= cx;
    m.CenterPointY -= cy;
    m.CenterPointZ -= cz;
}

void SetAutoZoom(Session& s) {
    const Molecule& m = s.Mol;
    if (m.MaxAtmNum < 2 || !HasCoordinates(m)) return;
    const Box b = BoundingBox(m);
    const double big = std::max({std::fabs(b.minX), std::fabs(b.maxX), std::fabs(b.minY), std::fabs(b.maxY),
                                 std::fabs(b.minZ), std::fabs(b.maxZ)});
    s.View.Zoom = 2.5 * big;
}

}  // namespace vx
