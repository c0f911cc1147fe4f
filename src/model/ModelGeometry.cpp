#include "model/ModelGeometry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "session/Session.h"

namespace vx {

namespace {

void SetAll(Molecule& m, const std::vector<double>& from) {
    for (int i = 0; i < m.MaxAtmNum && i < int(from.size()) && i < int(m.AtomRadius.size()); ++i)
        m.AtomRadius[size_t(i)] = from[size_t(i)];
}

bool HasCoordinates(const Molecule& m) {
    const size_t n = size_t(m.MaxAtmNum);
    return m.AtomX.size() >= n && m.AtomY.size() >= n && m.AtomZ.size() >= n;
}

}  // namespace

std::pair<size_t, size_t> CoincidentAtoms(const std::vector<double>& x, const std::vector<double>& y,
                                          const std::vector<double>& z) {
    constexpr double kOnePlace = 1e-3;
    const size_t n = std::min({x.size(), y.size(), z.size()});
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return x[a] < x[b]; });
    std::pair<size_t, size_t> found{0, 0};
    for (size_t p = 0; p < n; ++p)
        for (size_t q = p + 1; q < n && x[order[q]] - x[order[p]] < kOnePlace; ++q) {
            const size_t a = std::min(order[p], order[q]), b = std::max(order[p], order[q]);
            const double dx = x[a] - x[b], dy = y[a] - y[b], dz = z[a] - z[b];
            if (dx * dx + dy * dy + dz * dz >= kOnePlace * kOnePlace) continue;
            if (found.second == 0 || std::make_pair(b, a) < std::make_pair(found.second, found.first)) found = {a, b};
        }
    return found;
}

CoordinateBox FindMaxMinCoord(const Molecule& m) {
    CoordinateBox b{m.AtomX[0], m.AtomX[0], m.AtomY[0], m.AtomY[0], m.AtomZ[0], m.AtomZ[0]};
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

void ForEachValidSideSet(Session& s, const CoordinateSetFn& f) {
    Molecule& m = s.Mol;
    if (m.HasStationaryPoint) f(m.StationaryX, m.StationaryY, m.StationaryZ);
    if (m.LongCoordsValid) f(m.LongX, m.LongY, m.LongZ);
    if (s.Load.UseAltCoords) f(m.AltX, m.AltY, m.AltZ);
}

void ShiftSideSets(Session& s, double cx, double cy, double cz) {
    ForEachValidSideSet(s, [&](std::vector<double>& x, std::vector<double>& y, std::vector<double>& z) {
        for (size_t i = 0; i < x.size() && i < y.size() && i < z.size(); ++i) {
            x[i] -= cx;
            y[i] -= cy;
            z[i] -= cz;
        }
    });
}

void ShiftWholeMolecule(Session& s, double cx, double cy, double cz) {
    Molecule& m = s.Mol;
    for (int i = 0; i < m.MaxAtmNum; ++i) {
        m.AtomX[size_t(i)] -= cx;
        m.AtomY[size_t(i)] -= cy;
        m.AtomZ[size_t(i)] -= cz;
    }
    ShiftSideSets(s, cx, cy, cz);
    m.CenterPointX -= cx;
    m.CenterPointY -= cy;
    m.CenterPointZ -= cz;
}

void SetAtomPropertiesByElement(Session& s) {
    Molecule& m = s.Mol;
    const size_t n = std::min({size_t(std::max(m.MaxAtmNum, 0)), m.AtomElement.size(), m.AtomRadius.size(),
                               m.AtomBallRadius.size(), m.AtomCPKRadius.size(), m.AtomStickRadius.size(),
                               m.AtomColor.size()});
    // Every accepted spelling of every entry, looked up once per atom.
    std::unordered_map<std::string, int> index;
    index.reserve(2 * kElementCount);
    for (int i = 0; i < kElementCount; ++i) {
        std::string e = s.Elements.E[size_t(i)].Symbol;
        index.emplace(e, i);
        if (e.size() == 2 && e[1] >= 'a' && e[1] <= 'z') {
            e[1] = char(e[1] - 'a' + 'A');
            index.emplace(e, i);
        }
    }
    for (size_t a = 0; a < n; ++a) {
        const auto it = index.find(m.AtomElement[a]);
        ElementProps& e = s.Elements.E[size_t(it == index.end() ? ElementTable::kX : it->second)];
        m.AtomRadius[a] = e.Ball;
        m.AtomBallRadius[a] = e.Ball;
        m.AtomCPKRadius[a] = e.CPK;
        m.AtomStickRadius[a] = s.Set.StickAtomRadius;
        m.AtomColor[a] = &e.Color;
    }
}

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
        // The single atom to the origin; the side sets follow it.
        ShiftSideSets(s, m.AtomX[0], m.AtomY[0], m.AtomZ[0]);
        m.AtomX[0] = m.AtomY[0] = m.AtomZ[0] = 0;
        return;
    }
    const CoordinateBox b = FindMaxMinCoord(m);
    const double cx = (b.minX + b.maxX) / 2, cy = (b.minY + b.maxY) / 2, cz = (b.minZ + b.maxZ) / 2;
    ShiftWholeMolecule(s, cx, cy, cz);
}

void SetAutoZoom(Session& s) {
    const Molecule& m = s.Mol;
    if (m.MaxAtmNum < 2 || !HasCoordinates(m)) return;
    const CoordinateBox b = FindMaxMinCoord(m);
    const double big = std::max({std::fabs(b.minX), std::fabs(b.maxX), std::fabs(b.minY), std::fabs(b.maxY),
                                 std::fabs(b.minZ), std::fabs(b.maxZ)});
    s.View.Zoom = 2.5 * big;
}

}  // namespace vx
