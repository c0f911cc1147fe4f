/*
 * Turns session state into overlay geometry and applies the arrow settings' bars. The line
 * builders read a const Session, test their own switches first and return an empty group while
 * these are off. Otherwise they add vertex pairs through Line, atom markers going by way of
 * MarkAtom, which drops indexes the coordinate arrays cannot serve. The arrow builders fill
 * ArrowShape records from stored lengths, angles and head points. The bar functions share one
 * numbering, 1 to 10: opening takes a backup, a bar change writes its setting and repaints, and
 * cancelling needs that backup.
 */
#include "render/Overlays.h"

#include <cmath>

#include "session/Session.h"
#include "common/Text.h"

namespace vx {

namespace {

// Adds both ends in one call, so a group keeps an even vertex count and the pairing by position
// holds.
void Line(LineGroup& g, double x0, double y0, double z0, double x1, double y1, double z1, const RGBA& c) {
    g.push_back({x0, y0, z0, c});
    g.push_back({x1, y1, z1, c});
}

// Callers hand over stored indexes unchecked; one that is out of range, such as -1, adds nothing.
void MarkAtom(LineGroup& g, const Molecule& m, int i, const RGBA& c) {
    if (!ValidAtomIndex(m, i)) return;
    AppendMarkerBox(g, m.AtomX[size_t(i)], m.AtomY[size_t(i)], m.AtomZ[size_t(i)], c);
}

const std::string& At(const TextColumn& v, int i) {
    // Static, because the function returns a reference and the fallback must outlive the call. A
    // column shorter than the atom list thus reads as empty text, which matches no mark.
    static const std::string empty;
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)].str() : empty;
}

}  // namespace

void AppendMarkerBox(LineGroup& g, double x, double y, double z, const RGBA& c) {
    constexpr double h = 0.3;
    // Read together, the two tables walk the corners of a square: (h, h), (-h, h), (-h, -h), (h,
    // -h). Each loop below spans one axis and takes its other two offsets from them.
    const double sy[4] = {h, -h, -h, h}, sz[4] = {h, h, -h, -h};
    for (int k = 0; k < 4; ++k) Line(g, x - h, y + sy[k], z + sz[k], x + h, y + sy[k], z + sz[k], c);
    for (int k = 0; k < 4; ++k) Line(g, x + sy[k], y - h, z + sz[k], x + sy[k], y + h, z + sz[k], c);
    for (int k = 0; k < 4; ++k) Line(g, x + sy[k], y + sz[k], z - h, x + sy[k], y + sz[k], z + h, c);
}

// Bounds come in axis by axis, while Line wants whole end points, so mind the argument order.
// Swapped bounds still give the same twelve edges.
void AppendBoxEdges(LineGroup& g, double x0, double x1, double y0, double y1, double z0, double z1,
                    const RGBA& c) {
    for (double z : {z0, z1}) {
        Line(g, x0, y0, z, x1, y0, z, c);
        Line(g, x1, y0, z, x1, y1, z, c);
        Line(g, x1, y1, z, x0, y1, z, c);
        Line(g, x0, y1, z, x0, y0, z, c);
    }
    Line(g, x0, y0, z0, x0, y0, z1, c);
    Line(g, x1, y0, z0, x1, y0, z1, c);
    Line(g, x1, y1, z0, x1, y1, z1, c);
    Line(g, x0, y1, z0, x0, y1, z1, c);
}

bool ValidAtomIndex(const Molecule& m, int i) {
    // The sign test comes first because a negative index cast to size_t would turn huge. The array
    // sizes count as well as MaxAtmNum: with MaxAtmNum 5 and three X values, index 3 is refused.
    return i >= 0 && i < m.MaxAtmNum && size_t(i) < m.AtomX.size() && size_t(i) < m.AtomY.size() &&
           size_t(i) < m.AtomZ.size();
}

LineGroup HighlightMarks(const Session& s) {
    LineGroup g;
    int atom = -1;
    // The highlight switch takes precedence. While it is on, the close-contact atom is not marked,
    // even if the highlight index is invalid.
    if (s.Windows.ShowAtomHighlight) atom = s.Scene.HighlightAtomIndex;
    else if (s.Windows.CloselyLocatedAtomsOpen) atom = s.Scene.CloseContactAtomIndex;
    else return g;
    MarkAtom(g, s.Mol, atom, {0, 1, 0, 1});
    return g;
}

LineGroup ZMatrixMarks(const Session& s) {
    LineGroup g;
    const SceneState& sc = s.Scene;
    if (!sc.ZMatrixEditing || !sc.ZMatrixConnectivityReady) return g;
    // GridPickCount serves as an atom index here, like the three picks after it. Each index is
    // checked separately, so an invalid one loses only its own box.
    MarkAtom(g, s.Mol, sc.GridPickCount, {1, 1, 0, 1});
    MarkAtom(g, s.Mol, sc.GridPickAtom1, {1, 0, 0, 1});
    MarkAtom(g, s.Mol, sc.GridPickAtom2, {0, 1, 0, 1});
    MarkAtom(g, s.Mol, sc.GridPickAtom3, {0, 0, 1, 1});
    return g;
}

LineGroup OniomLayerMarks(const Session& s) {
    LineGroup g;
    if (!s.PickConsumers.OniomPickMode) return g;
    const Molecule& m = s.Mol;
    for (int i = 0; i < m.MaxAtmNum; ++i) {
        const std::string& layer = At(m.OniomLayer, i);
        // An atom with any other layer text, or none, gets no box.
        if (layer == "H") MarkAtom(g, m, i, {1, 0, 0, 1});
        else if (layer == "M") MarkAtom(g, m, i, {0, 0.9f, 0, 1});
    }
    return g;
}

LineGroup SimommLayerMarks(const Session& s) {
    LineGroup g;
    if (!s.Scene.SimommPickMode) return g;
    const Molecule& m = s.Mol;
    for (int i = 0; i < m.MaxAtmNum; ++i)
        if (At(m.SimommLayer, i) == "H") MarkAtom(g, m, i, {1, 0, 0, 1});
    return g;
}

LineGroup FractioningPointMarks(const Session& s) {
    LineGroup g;
    if (!s.Windows.FMOPanelOpen || !s.Scene.ShowFractioningPointBox) return g;
    const Molecule& m = s.Mol;
    for (int i = 0; i < m.MaxAtmNum; ++i) {
        // FragMarkA is looked at first and FragMarkC only when it holds neither "A" nor "B". An
        // atom marked "A" in the one and "C" in the other is therefore red, not cyan.
        const std::string& a = At(m.FragMarkA, i);
        if (a == "A") MarkAtom(g, m, i, {1, 0, 0, 1});
        else if (a == "B") MarkAtom(g, m, i, {1, 1, 0, 1});
        else if (At(m.FragMarkC, i) == "C") MarkAtom(g, m, i, {0, 1, 1, 1});
    }
    return g;
}

LineGroup LocalStructureBox(const Session& s, int viewer) {
    LineGroup g;
    // The viewer range test has to stay in front, since the last term of the same condition
    // indexes LSVRanges with it, as the colour table is indexed below.
    if (viewer < 0 || viewer > 3 || !s.Scene.ShowLocalBox || !s.Fmo.LSVRanges[size_t(viewer)].Open) return g;
    static constexpr RGBA colours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0.9f, 0, 0.8f, 1}};
    const FmoState::LSVRange& r = s.Fmo.LSVRanges[size_t(viewer)];
    AppendBoxEdges(g, r.MinX, r.MaxX, r.MinY, r.MaxY, r.MinZ, r.MaxZ, colours[viewer]);
    return g;
}

LineGroup HydrogenBondLines(const Session& s) {
    LineGroup g;
    if (!s.Menu.Enabled("ShowHydrogenBonds1") || !s.Menu.Checked("ShowHydrogenBonds1")) return g;
    const Molecule& m = s.Mol;
    // Column 0 holds an atom number and columns 1 to 7 its partners, so eight columns must exist
    // before any is indexed.
    if (m.HBondTable.size() < 8) return g;
    for (int e = 0; e < m.HBondCount; ++e) {
        if (size_t(e) >= m.HBondTable[0].size()) break;
        // Table entries count atoms from 1, the coordinate arrays from 0: atom 5 with partner 12
        // joins indexes 4 and 11.
        const int a = m.HBondTable[0][size_t(e)] - 1;
        for (int k = 1; k <= 7; ++k) {
            // A short partner column skips only that partner, whereas the end of column 0 above
            // ends the whole walk.
            if (size_t(e) >= m.HBondTable[size_t(k)].size()) continue;
            const int partner = m.HBondTable[size_t(k)][size_t(e)];
            // Zero or less means no partner in this slot; later slots are still read.
            if (partner <= 0) continue;
            const int b = partner - 1;
            if (!ValidAtomIndex(m, a) || !ValidAtomIndex(m, b)) continue;
            Line(g, m.AtomX[size_t(a)], m.AtomY[size_t(a)], m.AtomZ[size_t(a)], m.AtomX[size_t(b)],
                 m.AtomY[size_t(b)], m.AtomZ[size_t(b)], s.Set.H_Bond_Color);
        }
    }
    return g;
}

LineGroup MolecularBoxLines(const Session& s) {
    LineGroup g;
    if (!s.Menu.Checked("MolecularBox")) return g;
    const SceneState& sc = s.Scene;
    AppendBoxEdges(g, sc.MolBoxMinX, sc.MolBoxMaxX, sc.MolBoxMinY, sc.MolBoxMaxY, sc.MolBoxMinZ, sc.MolBoxMaxZ,
                   {1, 0, 0, 1});
    return g;
}

LineGroup DrawerBoxLines(const Session& s) {
    LineGroup g;
    if (!s.Scene.ShowBox) return g;
    // Two rings of four corners and the edges joining them. The corners are used as stored, so the
    // box may be turned, which AppendBoxEdges could not draw.
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    const auto& c = s.Scene.BoxCorners;
    for (const auto& e : kEdges) {
        const auto& a = c[size_t(e[0])];
        const auto& b = c[size_t(e[1])];
        Line(g, a[0], a[1], a[2], b[0], b[1], b[2], ColorRed);
    }
    return g;
}

LineGroup GuideLines(const Session& s) {
    LineGroup g;
    if (!s.Menu.Checked("ShowGuides1")) return g;
    // Ticks at +-p along one axis: the half-A positions short, the whole-A
    // ones long, and an extra-long pair at 10 A. `tick` draws one of
    // half-length h at signed position q.
    auto ticks = [](auto&& tick) {
        for (int k = 0; k < 40; ++k) {
            // k = 0 gives p = 0.5 with h = 0.1, k = 1 gives p = 1 with h = 0.4, and k = 39 ends at
            // p = 20.
            const double p = 0.5 + 0.5 * k, h = k % 2 == 0 ? 0.1 : 0.4;
            tick(-p, h);
            tick(p, h);
        }
        tick(-10.0, 0.8);
        tick(10.0, 0.8);
    };
    const RGBA xc{1, 1, 0, 1}, yc{0, 1, 1, 1}, zc{0, 1, 0, 1}, wc{1, 1, 1, 1};
    Line(g, -300, 0, 0, 300, 0, 0, xc);
    // The callback decides where a tick lies: q runs along the axis and h across it, along Y for
    // the X axis and along X for the other two.
    ticks([&](double q, double h) { Line(g, q, h, 0, q, -h, 0, xc); });
    Line(g, 0, -300, 0, 0, 300, 0, yc);
    ticks([&](double q, double h) { Line(g, h, q, 0, -h, q, 0, yc); });
    Line(g, 0, 0, -300, 0, 0, 300, zc);
    ticks([&](double q, double h) { Line(g, h, 0, q, -h, 0, q, zc); });
    auto cross = [&](double x, double y, double h) {
        Line(g, x, y + h, 0, x, y - h, 0, wc);
        Line(g, x + h, y, 0, x - h, y, 0, wc);
    };
    // Small crosses in the plane z = 0 on both diagonals, at (1, 1) to (20, 20) and their mirror
    // points. The larger ones at 10 are laid over the small ones there.
    for (int k = 1; k <= 20; ++k) {
        cross(-k, -k, 0.2);
        cross(k, k, 0.2);
        cross(-k, k, 0.2);
        cross(k, -k, 0.2);
    }
    for (double x : {-10.0, 10.0})
        for (double y : {-10.0, 10.0}) cross(x, y, 0.8);
    return g;
}

LineGroup CoordinateAxisLines(const Session& s) {
    LineGroup g;
    if (!s.Menu.Checked("ShowCoordinateAxis1")) return g;
    Line(g, -600, 0, 0, 600, 0, 0, {1, 1, 0, 1});
    Line(g, 0, -600, 0, 0, 600, 0, {0, 1, 1, 1});
    Line(g, 0, 0, -600, 0, 0, 600, {0, 1, 0, 1});
    return g;
}

std::vector<ArrowShape> DipoleArrow(const Session& s) {
    if (!s.Menu.Checked("ShowDipoleMoment1") || !s.Gamess.DipoleLoaded) return {};
    const SceneState& sc = s.Scene;
    const double mag = s.Gamess.DipoleMagnifier;
    ArrowShape a;
    a.BaseX = sc.DipoleOriginX;
    a.BaseY = sc.DipoleOriginY;
    a.BaseZ = sc.DipoleOriginZ;
    a.Polar = sc.DipoleAngle1;
    a.Azimuth = sc.DipoleAngle2;
    // The factor scales the shaft and the head offset alike, and the origin is added afterwards,
    // so the base stays put. With DipoleX 1.5, factor 2 and origin 1, HeadX is 1.5 * 2 + 1 = 4.
    a.ShaftLength = sc.DipoleLength * mag;
    a.HeadX = s.Gamess.DipoleX * mag + sc.DipoleOriginX;
    a.HeadY = s.Gamess.DipoleY * mag + sc.DipoleOriginY;
    a.HeadZ = s.Gamess.DipoleZ * mag + sc.DipoleOriginZ;
    return {a};
}

std::vector<ArrowShape> VibrationArrows(const Session& s) {
    std::vector<ArrowShape> out;
    const SceneState& sc = s.Scene;
    // Column 0 supplies the polar angle and column 1 the azimuth, so both must exist.
    if (!sc.ShowVibVectors || sc.BondAnglesFrame.size() < 2) return out;
    const Molecule& m = s.Mol;
    for (int i = 0; i < m.MaxAtmNum; ++i) {
        const size_t k = size_t(i);
        // Leaving the loop loses nothing: the arrays are indexed by the same k, so once one is too
        // short it is too short for the later atoms too.
        if (!ValidAtomIndex(m, i) || k >= sc.FrameWork1.size() || k >= sc.FrameWork2.size() ||
            k >= sc.FrameWork3.size() || k >= sc.FrameWork4.size() || k >= sc.BondAnglesFrame[0].size() ||
            k >= sc.BondAnglesFrame[1].size())
            break;
        // An atom that does not move has no direction to point in: no arrow.
        if (sc.FrameWork1[k] == 0) continue;
        ArrowShape a;
        a.BaseX = m.AtomX[k];
        a.BaseY = m.AtomY[k];
        a.BaseZ = m.AtomZ[k];
        a.ShaftLength = sc.FrameWork1[k];
        // The head is a finished position, not an offset, and no magnifying factor is applied
        // here.
        a.HeadX = sc.FrameWork2[k];
        a.HeadY = sc.FrameWork3[k];
        a.HeadZ = sc.FrameWork4[k];
        a.Polar = sc.BondAnglesFrame[0][k];
        a.Azimuth = sc.BondAnglesFrame[1][k];
        out.push_back(a);
    }
    return out;
}

// ---- "Arrow Properties" ---------------------------------------------------------

int BarPositionOf(double value) { return int(std::nearbyint(value * 100)); }

BarRange ArrowBarRange(int bar) {
    // Radii and head length reach 300, which is 3.00. Bar 10 carries the magnifier itself and
    // starts at 1, so it cannot be dragged to zero.
    switch (bar) {
        case 4:
        case 8:
        case 9: return {0, 300};
        case 10: return {1, 100};
        default: return {0, 100};
    }
}

ArrowPropertiesBackup ArrowPropertiesOpen(Session& s) {
    ArrowPropertiesBackup b;
    b.Arrow = s.Set.Arrow;
    b.ArrowMagnifierBackup = int(std::nearbyint(s.Gamess.DipoleMagnifier));
    // With the item disabled it cannot be chosen again while the window is open, which would
    // replace the backup with half-edited values.
    s.Menu.SetEnabled("ArrowProperties1", false);
    return b;
}

int ArrowBarPosition(const Session& s, int bar) {
    const Settings& t = s.Set;
    switch (bar) {
        // The inverse of ArrowBarChanged; the case numbers must agree there and in ArrowBarRange.
        // Rounding matters for float colours: 0.35f times 100 is just below 35 and would truncate
        // to 34.
        case 1: return BarPositionOf(t.Arrow.Arrow_Color[0]);
        case 2: return BarPositionOf(t.Arrow.Arrow_Color[1]);
        case 3: return BarPositionOf(t.Arrow.Arrow_Color[2]);
        case 4: return BarPositionOf(t.Arrow.Arrow_Rad);
        case 5: return BarPositionOf(t.Arrow.ArrowHead_Color[0]);
        case 6: return BarPositionOf(t.Arrow.ArrowHead_Color[1]);
        case 7: return BarPositionOf(t.Arrow.ArrowHead_Color[2]);
        case 8: return BarPositionOf(t.Arrow.ArrowHead_Rad);
        case 9: return BarPositionOf(t.Arrow.ArrowHead_Len);
        case 10: return int(std::nearbyint(s.Gamess.DipoleMagnifier));
        default: return 0;
    }
}

std::string ArrowBarChanged(Session& s, int bar, int position) {
    Settings& t = s.Set;
    // The divisor is a double on purpose: position 35 gives 0.35, where integer division would
    // give 0.
    const double v = position / 100.0;
    std::string text = FloatToStr(v);
    switch (bar) {
        case 1: t.Arrow.Arrow_Color[0] = float(v); break;
        case 2: t.Arrow.Arrow_Color[1] = float(v); break;
        case 3: t.Arrow.Arrow_Color[2] = float(v); break;
        case 4: t.Arrow.Arrow_Rad = v; break;
        case 5: t.Arrow.ArrowHead_Color[0] = float(v); break;
        case 6: t.Arrow.ArrowHead_Color[1] = float(v); break;
        case 7: t.Arrow.ArrowHead_Color[2] = float(v); break;
        case 8: t.Arrow.ArrowHead_Rad = v; break;
        case 9: t.Arrow.ArrowHead_Len = v; break;
        case 10:
            // The magnifier takes the position undivided, so the read-out made above is replaced
            // by the whole number.
            s.Gamess.DipoleMagnifier = position;
            text = IntToStr(position);
            break;
        // An unknown bar returns before the repaint with nothing written.
        default: return {};
    }
    s.FormPaint();
    return text;
}

void ArrowPropertiesCancel(Session& s, const ArrowPropertiesBackup& b) {
    s.Set.Arrow = b.Arrow;
    s.Gamess.DipoleMagnifier = b.ArrowMagnifierBackup;
    ArrowPropertiesClosed(s);
    s.FormPaint();
}

// Settings need no step here, as ArrowBarChanged has already written them.
void ArrowPropertiesClosed(Session& s) { s.Menu.SetEnabled("ArrowProperties1", true); }

}  // namespace vx
