/*
 * Turns the current molecule into coloured line segments, plus surface points for one variant, on
 * the CPU. ActiveWireVariant picks a variant from the menu checks, and BuildWireGeometry clears
 * the output and runs that variant's builder. The builders read bonds, chain ends, residue data or
 * surface vertices from the session and send segments through one Emitter, which checks atom
 * indices and appends to the shared vertex and colour arrays. Order of emission is drawing order,
 * so the sequence of calls inside a builder matters.
 */
#include "render/WireStyles.h"

#include <algorithm>

#include "session/Session.h"

namespace vx {

namespace {

constexpr RGBA kWhite{1, 1, 1, 1};
constexpr RGBA kRed{1, 0, 0, 1};
constexpr RGBA kOrange{1, 0.5f, 0, 1};
constexpr RGBA kYellow{1, 1, 0, 1};
constexpr RGBA kGreen{0, 1, 0, 1};
constexpr RGBA kCyan{0, 1, 1, 1};
constexpr RGBA kBlue{0, 0, 1, 1};
constexpr RGBA kMagenta{1, 0, 1, 1};
constexpr RGBA kGray{0.75f, 0.75f, 0.75f, 1};
constexpr RGBA kMoss{0.5f, 0.5f, 0, 1};

// Writes segments into a WireGeometry from atom indices (from 0).
class Emitter {
public:
    // The atom count is the shortest coordinate array, so an index below it is valid in all three.
    // It is taken once, so the molecule must not shrink while the emitter lives.
    Emitter(const Molecule& m, WireGeometry& g)
        : m_(m), g_(g), n_(int(std::min({m.AtomX.size(), m.AtomY.size(), m.AtomZ.size()}))) {}

    void Segment(int a, int b, const RGBA& c) {
        // A bad index drops the whole segment before either end is written, which keeps two
        // vertices per segment, as SegmentCount and SegmentColor assume.
        if (a < 0 || b < 0 || a >= n_ || b >= n_) return;
        Vertex(a, c);
        Vertex(b, c);
    }
    // Bond k as a line from its first end to its second.
    void Bond(int k, const RGBA& c) {
        // BondList holds atom numbers from 1, so a stored 0 becomes -1 and Segment drops it. The
        // index k is not checked here: callers keep it below Bonds().
        Segment(m_.BondList[0][size_t(k)] - 1, m_.BondList[1][size_t(k)] - 1, c);
    }
    int Bonds() const {
        if (m_.BondList.size() < 2) return 0;
        // Cut to the shorter end list in case BondCount claims more; a negative count gives 0.
        return std::max(0, std::min({m_.BondCount, int(m_.BondList[0].size()), int(m_.BondList[1].size())}));
    }
    // Bonds first..last (inclusive), cut to the bond list.
    void BondRange(int first, int last, const RGBA& c) {
        first = std::max(first, 0);
        last = std::min(last, Bonds() - 1);
        for (int k = first; k <= last; ++k) Bond(k, c);
    }

private:
    void Vertex(int i, const RGBA& c) {
        g_.Vertex.push_back(float(m_.AtomX[size_t(i)]));
        g_.Vertex.push_back(float(m_.AtomY[size_t(i)]));
        g_.Vertex.push_back(float(m_.AtomZ[size_t(i)]));
        g_.Color.insert(g_.Color.end(), c.begin(), c.end());
    }
    const Molecule& m_;
    WireGeometry& g_;
    int n_;
};

// Atom numbers start at 1; 0 means the atom has no fragment entry.
int FragmentOfAtom(const Session& s, int atomNumber) {
    const auto& f = s.Scene.AtomFragment;
    return atomNumber >= 1 && size_t(atomNumber) <= f.size() ? f[size_t(atomNumber - 1)] : 0;
}

const std::string& ResidueSeqOf(const Molecule& m, int atomNumber) {
    // Static because a reference is returned and must outlive the call.
    static const std::string none;
    return atomNumber >= 1 && size_t(atomNumber) <= m.ResidueSeq.size() ? m.ResidueSeq[size_t(atomNumber - 1)].str() : none;
}

void PlainWire(const Session& s, Emitter& e) {
    const Molecule& m = s.Mol;
    const SceneState& sc = s.Scene;
    const int bonds = e.Bonds();
    // The modes exclude one another: residue highlight wins over FMO fragments, which win over map
    // fragments, and plain white is the fallback.
    if (sc.ResidueHighlightActive) {
        for (int k = 0; k < bonds; ++k) {
            // Both ends must lie in the chosen residue, so a bond leading to a neighbouring
            // residue stays white.
            const bool inside = sc.HighlightResidueChosen &&
                                ResidueSeqOf(m, m.BondList[0][size_t(k)]) == sc.HighlightResidueSeq &&
                                ResidueSeqOf(m, m.BondList[1][size_t(k)]) == sc.HighlightResidueSeq;
            e.Bond(k, inside ? kGreen : kWhite);
        }
    } else if (sc.ShowFMOFragments) {
        for (int k = 0; k < bonds; ++k) {
            const int f0 = FragmentOfAtom(s, m.BondList[0][size_t(k)]);
            const int f1 = FragmentOfAtom(s, m.BondList[1][size_t(k)]);
            e.Bond(k, f0 == f1 ? FragmentColorCycle(FragmentColorIndex(f0, sc.LSVLabelMode)) : kWhite);
        }
    } else if (sc.ShowMapFragments) {
        for (int k = 0; k < bonds; ++k) {
            const int f = FragmentOfAtom(s, m.BondList[0][size_t(k)]);
            // The first end's fragment alone decides here, and bonds of unselected fragments are
            // left out rather than drawn white.
            if (f < 1 || size_t(f) > sc.FragSelected.size() || !sc.FragSelected[size_t(f - 1)]) continue;
            RGBA c = size_t(f) <= sc.FragColor.size() ? sc.FragColor[size_t(f - 1)] : kWhite;
            // Drawn opaque whatever alpha the fragment's colour carries.
            c[3] = 1;
            e.Bond(k, c);
        }
    } else {
        for (int k = 0; k < bonds; ++k) e.Bond(k, kWhite);
    }
}

void RainbowWire(Emitter& e) {
    const int bonds = e.Bonds();
    for (int k = 0; k < bonds; ++k) {
        static constexpr const RGBA* kBands[7] = {&kRed, &kOrange, &kYellow, &kGreen, &kCyan, &kBlue, &kMagenta};
        e.Bond(k, *kBands[RainbowBand(k, bonds)]);
    }
}

void ChainWire(const Session& s, Emitter& e) {
    const Molecule& m = s.Mol;
    const int chains = std::min(m.TerRecordCount, int(m.ChainEndBondIndex.size()));
    int first = 0;
    for (int j = 0; j < chains; ++j) {
        const int last = m.ChainEndBondIndex[size_t(j)];
        if (s.Scene.ChainVisible[size_t(ChainVisibleIndex(j))]) e.BondRange(first, last, ChainWireColor(j));
        // Advances for hidden chains too, since each chain starts where the previous one ended:
        // with ends 9 and 19, chain 1 is bonds 10 to 19 and the rest starts at 20.
        first = last + 1;
    }
    if (s.Scene.ChainVisible[9]) e.BondRange(first, e.Bonds() - 1, kWhite);
}

void Ranges(Emitter& e, const std::vector<int>& first, const std::vector<int>& last, const RGBA& c) {
    const size_t n = std::min(first.size(), last.size());
    for (size_t h = 0; h < n; ++h) e.BondRange(first[h], last[h], c);
}

void SecondaryStructureWire(const Session& s, Emitter& e) {
    const Molecule& m = s.Mol;
    if (s.Menu.Checked("ShowAlphaHelixRed1")) Ranges(e, m.HelixStartBond, m.HelixEndBond, kRed);
    if (s.Menu.Checked("ShowBetaSheetYellow1")) Ranges(e, m.SheetStartBond, m.SheetEndBond, kYellow);
    if (s.Menu.Checked("ShowBetaTurnGreen1")) Ranges(e, m.TurnStartBond, m.TurnEndBond, kGreen);
    // Covers every bond, so one inside a checked helix, sheet or turn is emitted twice, the
    // coloured segment first.
    if (s.Menu.Checked("ShowBackbonewhite1")) e.BondRange(0, e.Bonds() - 1, kWhite);
}

// The lists hold atom numbers as text. A missing or unreadable entry gives -1, which makes Segment
// skip the edges that use it.
int AtomIndex(const StringList& list, size_t k) {
    if (k >= list.size()) return -1;
    const auto n = ParseInt(list[k]);
    return n ? *n - 1 : -1;
}

void TrapezoidalQuads(const Molecule& m, Emitter& e) {
    const int units = TQUnitCount(m);
    for (int i = 0; i < units; ++i) {
        const size_t u = size_t(i);
        if (u >= m.TQResidueVisible.size() || !m.TQResidueVisible[u]) continue;
        const RGBA c = u < m.ResidueTQColor.size() ? m.ResidueTQColor[u] : kWhite;
        const int N = AtomIndex(m.ResSeqWork, u), CA = AtomIndex(m.TQResidueList, u);
        const int C = AtomIndex(m.TQWork1, u), O = AtomIndex(m.TQWork2, u);
        // Four edges close the quad, then one more links it to the next unit. That link depends on
        // this unit's visibility and colour, not the next one's.
        e.Segment(N, CA, c);
        e.Segment(CA, C, c);
        e.Segment(C, O, c);
        e.Segment(O, N, c);
        if (i < units - 1) e.Segment(C, AtomIndex(m.ResSeqWork, u + 1), c);
    }
}

void SurfacePoints(const Session& s, WireGeometry& g) {
    const StyleState& st = s.Scene.Styles;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    const size_t n = std::min({size_t(std::max(st.PAAVertexCount, 0)), st.PAAVertexX.size(), st.PAAVertexY.size(),
                               st.PAAVertexZ.size()});
    g.PointColor = s.Set.Dot_Color;
    for (size_t k = 0; k < n; ++k) {
        g.Points.push_back(float(st.PAAVertexX[k]));
        g.Points.push_back(float(st.PAAVertexY[k]));
        g.Points.push_back(float(st.PAAVertexZ[k]));
    }
}

}  // namespace

RGBA WireGeometry::SegmentColor(int k) const {
    // Eight floats per segment, two vertices of four; segment 3 starts at 24. The caller must keep
    // k below SegmentCount().
    const size_t o = size_t(k) * 8;
    return {Color[o], Color[o + 1], Color[o + 2], Color[o + 3]};
}

int TQUnitCount(const Molecule& m) {
    // The shortest of the four lists, so a unit index below it is valid in each.
    return int(std::min({m.TQResidueList.size(), m.TQWork1.size(), m.TQWork2.size(), m.ResSeqWork.size()}));
}

WireVariant ActiveWireVariant(const Session& s) {
    const MenuState& menu = s.Menu;
    if (menu.Checked("Wire1")) return WireVariant::Plain;
    // With two units or fewer, a checked item falls through to the later ones.
    if (menu.Checked("TrapezoidalQuad1") && TQUnitCount(s.Mol) > 2) return WireVariant::TrapezoidalQuad;
    if (menu.Checked("DotSurfaceandWire1")) return WireVariant::DottedSurface;
    if (menu.Checked("RainbowWire1")) return WireVariant::Rainbow;
    if (menu.Checked("WirecoloredbychainID1")) return WireVariant::Chain;
    if (menu.Checked("WirecoloredbySecondaryStructure1")) return WireVariant::SecondaryStructure;
    return WireVariant::None;
}

const RGBA& ChainWireColor(int chain) {
    static constexpr const RGBA* kCycle[8] = {&kMoss, &kYellow, &kOrange, &kGreen, &kCyan, &kBlue, &kMagenta, &kGray};
    if (chain == 0) return kRed;
    // Red belongs to chain 0 alone: chain 8 takes entry 0 and chain 9 repeats the colour of chain
    // 1.
    return *kCycle[chain % 8];
}

int ChainVisibleIndex(int chain) {
    if (chain == 0) return 0;
    const int r = chain % 8;
    // Chains 8 and 16 map to 8, not 0, so flag 0 stays with the first chain; chain 9 shares flag
    // 1.
    return r == 0 ? 8 : r;
}

int RainbowBand(int b, int bondCount) {
    if (bondCount <= 0) return 0;
    // Band size rounded up: 100 bonds give 15 per band, and bond 99 falls in band 6. Ten bonds
    // give 2 per band, so only bands 0 to 4 appear.
    const int n = (bondCount + 6) / 7;
    return std::min(b / n, 6);
}

void BuildWireGeometry(const Session& s, WireVariant v, WireGeometry& g) {
    g.Clear();
    const Molecule& m = s.Mol;
    Emitter e(m, g);
    switch (v) {
        case WireVariant::None: break;
        case WireVariant::Plain: PlainWire(s, e); break;
        case WireVariant::TrapezoidalQuad: TrapezoidalQuads(m, e); break;
        case WireVariant::DottedSurface:
            e.BondRange(0, e.Bonds() - 1, kWhite);
            SurfacePoints(s, g);
            break;
        case WireVariant::Rainbow: RainbowWire(e); break;
        case WireVariant::Chain: ChainWire(s, e); break;
        case WireVariant::SecondaryStructure: SecondaryStructureWire(s, e); break;
    }
}

}  // namespace vx
