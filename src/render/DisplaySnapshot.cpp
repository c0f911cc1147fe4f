/*
 * Copies a model into arrays of its own and lists what one paint of the copy draws. TakeSnapshot
 * leaves out what the copy could not draw, so ListWholeSnapshot walks it without checking atom
 * numbers against the count. Colours are kept as element table indexes, found by ElementColorIndex
 * and turned back into colours by SnapColorOf when a list is made, so an edited element colour
 * needs no new snapshot.
 */
#include "render/DisplaySnapshot.h"

#include <algorithm>
#include <cstdint>

#include "render/SceneState.h"

namespace vx {

// Works back from the address: the byte offset into the table, divided by the entry size, gives
// the entry, and the pointer must then equal that entry's Color, so one into another field gives
// -1. The table must not be empty, as front() and back() are taken before any check of it.
int ElementColorIndex(const ElementTable& elements, const RGBA* color) {
    if (!color) return -1;
    const auto* first = reinterpret_cast<const unsigned char*>(&elements.E.front());
    const auto* end = reinterpret_cast<const unsigned char*>(&elements.E.back() + 1);
    const auto* p = reinterpret_cast<const unsigned char*>(color);
    if (p < first || p >= end) return -1;
    const auto k = size_t(p - first) / sizeof(ElementProps);
    return k < elements.E.size() && &elements.E[k].Color == color ? int(k) : -1;
}

const RGBA& SnapColorOf(const DisplaySnapshot& snap, const ElementTable& elements, int i) {
    if (i < 0 || size_t(i) >= snap.SnapColor.size()) return ColorWhite;
    const int k = snap.SnapColor[size_t(i)];
    return k >= 0 && size_t(k) < elements.E.size() ? elements.E[size_t(k)].Color : ColorWhite;
}

void TakeSnapshot(DisplaySnapshot& snap, const Molecule& m, const ElementTable& elements, SnapRadius radius,
                  double cx, double cy, double cz) {
    const std::vector<double>& r = radius == SnapRadius::Ball ? m.AtomBallRadius : m.AtomRadius;
    // AtomColor does not limit the count; an atom past its end gets -1 and is drawn white.
    const size_t atoms = std::min({size_t(std::max(0, m.MaxAtmNum)), m.AtomX.size(), m.AtomY.size(), m.AtomZ.size(),
                                   r.size()});
    // Set before the bonds are read, because HasAtom tests against it.
    snap.SnapAtomCount = int(atoms);
    snap.SnapBondCapacity = m.BondCapacity;
    snap.SnapX.resize(atoms);
    snap.SnapY.resize(atoms);
    snap.SnapZ.resize(atoms);
    snap.SnapRadius.resize(atoms);
    snap.SnapColor.resize(atoms);
    for (size_t i = 0; i < atoms; ++i) {
        snap.SnapX[i] = m.AtomX[i] - cx;
        snap.SnapY[i] = m.AtomY[i] - cy;
        snap.SnapZ[i] = m.AtomZ[i] - cz;
        snap.SnapRadius[i] = r[i];
        snap.SnapColor[i] = i < m.AtomColor.size() ? ElementColorIndex(elements, m.AtomColor[i]) : -1;
    }

    size_t bonds = 0;
    if (m.BondList.size() >= 2 && m.BondAngles.size() >= 2)
        bonds = std::min({size_t(std::max(0, m.BondCount)), m.BondList[0].size(), m.BondList[1].size(),
                          m.BondAngles[0].size(), m.BondAngles[1].size(), m.BondLength.size()});
    for (auto& row : snap.SnapBondList) row.clear();
    for (auto& row : snap.SnapBondAngles) row.clear();
    snap.SnapBondLength.clear();
    for (size_t b = 0; b < bonds; ++b) {
        const int a = m.BondList[0][b], c = m.BondList[1][b];
        // A skipped bond leaves no gap: if only bond 3 is dropped, the model's bond 4 becomes
        // snapshot bond 3 in all the bond arrays.
        if (!snap.HasAtom(a) || !snap.HasAtom(c)) continue;
        snap.SnapBondList[0].push_back(a);
        snap.SnapBondList[1].push_back(c);
        snap.SnapBondAngles[0].push_back(m.BondAngles[0][b]);
        snap.SnapBondAngles[1].push_back(m.BondAngles[1][b]);
        snap.SnapBondLength.push_back(m.BondLength[b]);
    }
    snap.SnapBondCount = int(snap.SnapBondLength.size());

    size_t hbonds = 0;
    if (m.HBondTable.size() >= 8) {
        hbonds = size_t(std::max(0, m.HBondCount));
        for (size_t k = 0; k < 8; ++k) hbonds = std::min(hbonds, m.HBondTable[k].size());
    }
    for (auto& row : snap.SnapHBondTable) row.clear();
    for (size_t e = 0; e < hbonds; ++e) {
        const int h = m.HBondTable[0][e];
        if (!snap.HasAtom(h)) continue;
        snap.SnapHBondTable[0].push_back(h);
        for (size_t k = 1; k < 8; ++k) {
            const int p = m.HBondTable[k][e];
            // A partner outside the snapshot becomes 0 instead of being removed, so the eight rows
            // stay equally long.
            snap.SnapHBondTable[k].push_back(snap.HasAtom(p) ? p : 0);
        }
    }
    snap.SnapHBondCount = int(snap.SnapHBondTable[0].size());
}

void ListWholeSnapshot(const DisplaySnapshot& snap, const ElementTable& elements, const RGBA& bondColor,
                       bool hydrogenBonds, MirrorDrawList& out) {
    out.Clear();
    if (hydrogenBonds) {
        for (int e = 0; e < snap.SnapHBondCount; ++e) {
            const int h = snap.SnapHBondTable[0][size_t(e)];
            for (size_t k = 1; k < 8; ++k) {
                const int p = snap.SnapHBondTable[k][size_t(e)];
                // Snapshot numbers start at 1 and list indexes at 0: hydrogen 5 with partners 9
                // and 12 gives {4, 8} and {4, 11}.
                if (p > 0) out.HBonds.push_back({h - 1, p - 1});
            }
        }
    }
    for (int i = 0; i < snap.SnapAtomCount; ++i) {
        out.Atoms.push_back(i);
        out.AtomColors.push_back(SnapColorOf(snap, elements, i));
    }
    for (int b = 0; b < snap.SnapBondCount; ++b) {
        out.Bonds.push_back(b);
        out.BondColors.push_back(bondColor);
    }
}

}  // namespace vx
