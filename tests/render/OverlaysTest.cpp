// The geometry of the overlays drawn before the model, and the logic of the
// "Arrow Properties" window.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "session/MenuTable.h"
#include "session/Session.h"
#include "render/Overlays.h"

namespace vx {
namespace {

// The tests compare colours with ==. That works without a tolerance because 0 and 1 are exact in
// float.
constexpr RGBA kOverlayRed{1, 0, 0, 1}, kOverlayGreen{0, 1, 0, 1}, kOverlayBlue{0, 0, 1, 1}, kOverlayYellow{1, 1, 0, 1}, kOverlayCyan{0, 1, 1, 1};

// Four atoms with x = 10 * index, so the centre x of a marker box tells which atom it belongs to:
// 20 is index 2, the third atom.
struct ModelOverlays : ::testing::Test {
    Session s;
    ModelOverlays() {
        LoadMenuTable(s.Menu);
        Molecule& m = s.Mol;
        m.MaxAtmNum = 4;
        m.AtomX = {0, 10, 20, 30};
        m.AtomY = {0, 1, 2, 3};
        m.AtomZ = {0, 0, 0, 0};
        // The per-atom lists must have MaxAtmNum entries. "L" and the empty mark are the values
        // that draw no box, so each test sets only the atoms it wants marked.
        m.OniomLayer.assign(4, "L");
        m.SimommLayer.assign(4, "L");
        m.FragMarkA.assign(4, "");
        m.FragMarkC.assign(4, "");
    }
};

// The boxes of a group, as (centre x, colour), one per 24 vertices.
std::vector<std::pair<double, RGBA>> Boxes(const LineGroup& g) {
    std::vector<std::pair<double, RGBA>> out;
    EXPECT_EQ(g.size() % 24, 0u);
    // The first two vertices of a box are the ends of an edge along X, so their mean is the
    // centre: 9.7 and 10.3 give 10. A rest of fewer than 24 vertices is not read; the check above
    // has reported it by then.
    for (size_t k = 0; k + 24 <= g.size(); k += 24) out.push_back({(g[k].X + g[k + 1].X) / 2, g[k].Color});
    return out;
}

TEST(MarkerBox, TwelveEdgesAlongXThenYThenZ) {
    LineGroup g;
    AppendMarkerBox(g, 1, 2, 3, kOverlayRed);
    ASSERT_EQ(g.size(), 24u);
    // The 24 edge ends must fall together into 8 corners, with three edges meeting at each. The
    // set compares exactly, so edges that share a corner must compute the same coordinates for it.
    std::set<std::tuple<double, double, double>> corners;
    for (size_t k = 0; k < 24; k += 2) {
        const LineVertex &a = g[k], &b = g[k + 1];
        // Four edges of two vertices per axis: k below 8 is X, 8 to 15 is Y, the rest is Z. The
        // difference must be +0.6, twice the half-size of 0.3, so each edge runs from the low end
        // to the high end.
        const int axis = k < 8 ? 0 : k < 16 ? 1 : 2;
        const double d[3] = {b.X - a.X, b.Y - a.Y, b.Z - a.Z};
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(d[i], i == axis ? 0.6 : 0.0, 1e-12) << k;
        corners.insert({a.X, a.Y, a.Z});
        corners.insert({b.X, b.Y, b.Z});
    }
    EXPECT_EQ(corners.size(), 8u);
    for (const auto& [x, y, z] : corners) {
        EXPECT_NEAR(std::abs(x - 1), 0.3, 1e-12);
        EXPECT_NEAR(std::abs(y - 2), 0.3, 1e-12);
        EXPECT_NEAR(std::abs(z - 3), 0.3, 1e-12);
    }
}

TEST(BoxEdges, FaceThenOppositeFaceThenAlongZ) {
    LineGroup g;
    // The bounds go in as pairs of minimum and maximum for X, Y and Z. All six differ, so a
    // swapped argument cannot pass unseen.
    AppendBoxEdges(g, -1, 2, -3, 4, -5, 6, kOverlayRed);
    ASSERT_EQ(g.size(), 24u);
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(g[k].Z, -5);
    for (size_t k = 8; k < 16; ++k) EXPECT_EQ(g[k].Z, 6);
    // Vertex 3 is compared with vertex 11 and vertex 11 with vertex 3: the two faces list their X
    // values in the same order.
    for (size_t k = 0; k < 16; ++k) EXPECT_EQ(g[k].X, g[k + 8 < 16 ? k + 8 : k - 8].X);  // same order
    for (size_t k = 16; k < 24; k += 2) {
        EXPECT_EQ(g[k].Z, -5);
        EXPECT_EQ(g[k + 1].Z, 6);
        EXPECT_EQ(g[k].X, g[k + 1].X);
    }
}

TEST_F(ModelOverlays, ZMatrixRowAndBlankReferences) {
    SceneState& sc = s.Scene;
    sc.GridPickCount = 0;
    // -1 stands for a reference not picked yet.
    sc.GridPickAtom1 = sc.GridPickAtom2 = sc.GridPickAtom3 = -1;
    sc.ZMatrixEditing = true;
    EXPECT_TRUE(ZMatrixMarks(s).empty());  // no connectivity yet
    sc.ZMatrixConnectivityReady = true;
    // GridPickCount is the index of the atom whose row is being edited, and that atom is yellow. A
    // count of 0 marks the atom at x = 0, a count of 3 the one at x = 30.
    EXPECT_EQ(Boxes(ZMatrixMarks(s)), (std::vector<std::pair<double, RGBA>>{{0, kOverlayYellow}}));
    sc.GridPickCount = 3;
    sc.GridPickAtom1 = 2;
    sc.GridPickAtom2 = 1;
    sc.GridPickAtom3 = 0;
    EXPECT_EQ(Boxes(ZMatrixMarks(s)),
              (std::vector<std::pair<double, RGBA>>{{30, kOverlayYellow}, {20, kOverlayRed}, {10, kOverlayGreen}, {0, kOverlayBlue}}));
    // A stale index past the model addresses nothing.
    sc.GridPickAtom1 = 4;
    // Valid indexes end at 3. Only the red box goes; yellow, green and blue stay.
    EXPECT_EQ(Boxes(ZMatrixMarks(s)).size(), 3u);
}

TEST_F(ModelOverlays, LayersAndFractioningPoints) {
    Molecule& m = s.Mol;
    m.OniomLayer = {"L", "M", "H", "L"};
    m.SimommLayer = {"H", "M", "L", "L"};
    EXPECT_TRUE(OniomLayerMarks(s).empty());
    // The two pick modes are separate flags in different structs, and each turns on its own marks
    // only.
    s.PickConsumers.OniomPickMode = s.Scene.SimommPickMode = true;
    EXPECT_EQ(Boxes(OniomLayerMarks(s)),
              (std::vector<std::pair<double, RGBA>>{{10, RGBA{0, 0.9f, 0, 1}}, {20, kOverlayRed}}));
    // Unlike the ONIOM marks, an "M" atom gets no box here; only "H" does.
    EXPECT_EQ(Boxes(SimommLayerMarks(s)), (std::vector<std::pair<double, RGBA>>{{0, kOverlayRed}}));

    m.FragMarkA = {"A", "B", "", "A"};
    m.FragMarkC = {"", "", "C", "C"};  // atom 3: the A mark wins
    s.Scene.ShowFractioningPointBox = true;
    EXPECT_TRUE(FractioningPointMarks(s).empty());  // no FMO panel open
    // Both the option and the open panel are needed. With them A is red, B yellow and C cyan.
    s.Windows.FMOPanelOpen = true;
    EXPECT_EQ(Boxes(FractioningPointMarks(s)),
              (std::vector<std::pair<double, RGBA>>{{0, kOverlayRed}, {10, kOverlayYellow}, {20, kOverlayCyan}, {30, kOverlayRed}}));
}

TEST_F(ModelOverlays, LocalBoxesPerOpenViewer) {
    s.Scene.ShowLocalBox = true;
    for (int n : {0, 2, 3}) s.Fmo.LSVRanges[size_t(n)].Open = true;
    // The last six numbers are the minimum and maximum of X, Y and Z. The first vertex of the box
    // is expected at the low corner, hence X = -1 and Z = -3 below.
    s.Fmo.LSVRanges[3] = {true, 1, 1, -1, 1, -2, 2, -3, 3};
    EXPECT_EQ(LocalStructureBox(s, 0).size(), 24u);
    // Viewer 1 was not opened, so it has no box although the option is on.
    EXPECT_TRUE(LocalStructureBox(s, 1).empty());
    EXPECT_EQ(LocalStructureBox(s, 2)[0].Color, kOverlayYellow);
    const LineGroup g = LocalStructureBox(s, 3);
    EXPECT_EQ(g[0].Color, (RGBA{0.9f, 0, 0.8f, 1}));
    EXPECT_EQ(g[0].X, -1);
    EXPECT_EQ(g[0].Z, -3);
    s.Scene.ShowLocalBox = false;
    EXPECT_TRUE(LocalStructureBox(s, 0).empty());
}

TEST_F(ModelOverlays, HighlightAndHydrogenBonds) {
    s.Scene.HighlightAtomIndex = -1;
    s.Windows.ShowAtomHighlight = true;
    EXPECT_TRUE(HighlightMarks(s).empty());  // no selection in the window's list
    s.Scene.HighlightAtomIndex = 2;
    EXPECT_EQ(Boxes(HighlightMarks(s)), (std::vector<std::pair<double, RGBA>>{{20, kOverlayGreen}}));

    Molecule& m = s.Mol;
    m.HBondCount = 1;
    // The first index is the row, the second the bond. Row 0 holds one atom and the rows after it
    // its partners, as numbers from 1, with 0 for none. Partners 2 and 4 give two lines ending at
    // x = 10 and x = 30; the 0 in row 2 is skipped and does not end the search.
    m.HBondTable.assign(9, std::vector<int>(1, 0));
    m.HBondTable[0][0] = 1;
    m.HBondTable[1][0] = 2;
    m.HBondTable[3][0] = 4;
    m.HBondTable[8][0] = 3;  // past row 7: never read
    s.Menu.SetChecked("ShowHydrogenBonds1", true);
    s.Menu.SetEnabled("ShowHydrogenBonds1", true);
    const LineGroup g = HydrogenBondLines(s);
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[1].X, 10);
    EXPECT_EQ(g[3].X, 30);
    EXPECT_EQ(g[0].Color, s.Set.H_Bond_Color);
    // The item is still checked here. Being disabled is enough to hide the lines.
    s.Menu.SetEnabled("ShowHydrogenBonds1", false);
    EXPECT_TRUE(HydrogenBondLines(s).empty());
}

TEST_F(ModelOverlays, GuidesTicksAndCrosses) {
    EXPECT_TRUE(GuideLines(s).empty());
    s.Menu.SetChecked("ShowGuides1", true);
    const LineGroup g = GuideLines(s);
    // Per axis: the line and 82 ticks; then 80 small and 4 large crosses of two bars.
    ASSERT_EQ(g.size(), size_t(3 * (1 + 82) * 2 + 84 * 4));
    // X ticks: half-lengths by position.
    std::map<double, double> xTick;  // position -> largest half-length
    // Vertices 0 and 1 are the X axis itself, so the ticks start at 2. The first vertex of a tick
    // is its positive end, and its Y is the half-length. A position not seen before starts at 0 in
    // the map, and where ticks share a position the longest counts.
    for (size_t k = 2; k < 2 + 82 * 2; k += 2) {
        EXPECT_EQ(g[k].X, g[k + 1].X);
        xTick[g[k].X] = std::max(xTick[g[k].X], g[k].Y);
    }
    EXPECT_DOUBLE_EQ(xTick[0.5], 0.1);
    EXPECT_DOUBLE_EQ(xTick[-19.5], 0.1);
    EXPECT_DOUBLE_EQ(xTick[1], 0.4);
    // The end at -20 has the 0.4 of a whole unit, not the 0.8 of the tick at 10.
    EXPECT_DOUBLE_EQ(xTick[-20], 0.4);
    EXPECT_DOUBLE_EQ(xTick[10], 0.8);
    EXPECT_EQ(g[0].Color, kOverlayYellow);
    EXPECT_EQ(g.back().Color, (RGBA{1, 1, 1, 1}));
    // The last cross is the large one at (10, 10).
    EXPECT_EQ(g[g.size() - 4].X, 10);
    // The first bar of the cross is upright and runs downwards; 1.6 is twice the half-length of
    // 0.8.
    EXPECT_NEAR(g[g.size() - 4].Y - g[g.size() - 3].Y, 1.6, 1e-12);
}

TEST_F(ModelOverlays, AxesAndMolecularBox) {
    EXPECT_TRUE(CoordinateAxisLines(s).empty());
    s.Menu.SetChecked("ShowCoordinateAxis1", true);
    const LineGroup g = CoordinateAxisLines(s);
    ASSERT_EQ(g.size(), 6u);
    EXPECT_EQ(g[0].X, -600);
    // Two vertices per axis in the order X, Y, Z, each from -600 to 600. Index 2 therefore starts
    // the Y axis and index 5 ends the Z axis.
    EXPECT_EQ(g[5].Z, 600);
    EXPECT_EQ(g[2].Color, kOverlayCyan);
    s.Menu.SetChecked("MolecularBox", true);
    s.Scene.MolBoxMinX = -2;
    EXPECT_EQ(MolecularBoxLines(s).size(), 24u);
    EXPECT_EQ(MolecularBoxLines(s)[0].X, -2);
}

TEST_F(ModelOverlays, DipoleArrowScalesWithTheMagnifier) {
    s.Scene.DipoleLength = 2.0;
    s.Gamess.DipoleZ = 2.0;
    s.Scene.DipoleOriginX = 1;
    s.Gamess.DipoleLoaded = true;
    EXPECT_TRUE(DipoleArrow(s).empty());  // the item is not checked
    s.Menu.SetChecked("ShowDipoleMoment1", true);
    // Stops the test if there is no arrow, since the lines below read element 0.
    ASSERT_EQ(DipoleArrow(s).size(), 1u);
    EXPECT_DOUBLE_EQ(DipoleArrow(s)[0].ShaftLength, 2.0);
    s.Gamess.DipoleMagnifier = 10;
    const ArrowShape a = DipoleArrow(s)[0];
    EXPECT_DOUBLE_EQ(a.ShaftLength, 20.0);
    // The head lies at the origin plus the dipole times the magnifier: 0 + 2 * 10 = 20 along Z and
    // 1 + 0 * 10 = 1 along X. The origin itself is not scaled.
    EXPECT_DOUBLE_EQ(a.HeadZ, 20.0);
    EXPECT_DOUBLE_EQ(a.HeadX, 1.0);
    s.Gamess.DipoleLoaded = false;
    EXPECT_TRUE(DipoleArrow(s).empty());
}

TEST_F(ModelOverlays, ArrowWindowCancelRestoresExactly) {
    Settings& t = s.Set;
    t.Arrow.Arrow_Color = {0.573f, 0.9f, 0.57f, 0.5f};
    t.Arrow.ArrowHead_Len = 3.5;  // past the bar's range of 0 to 300
    s.Gamess.DipoleMagnifier = 1;
    const Settings before = t;
    const ArrowPropertiesBackup b = ArrowPropertiesOpen(s);
    EXPECT_FALSE(s.Menu.Enabled("ArrowProperties1"));
    EXPECT_EQ(ArrowBarPosition(s, 1), 57);
    // Opening this way only reads the settings: 3.5 gives position 350, past the bar's end, and
    // the setting is not cut to 3.
    EXPECT_EQ(ArrowBarPosition(s, 9), 350);
    EXPECT_EQ(ArrowBarRange(9).Max, 300);
    EXPECT_EQ(ArrowBarRange(10).Min, 1);
    // Changes everything the bars can reach, so that a value left out of the restore would show.
    // Bar 10 is moved on its own because it counts whole steps from 1, while bar 4 counts
    // hundredths: 17 reads "0.17".
    for (int k = 1; k <= 9; ++k) ArrowBarChanged(s, k, 42);
    EXPECT_EQ(ArrowBarChanged(s, 10, 7), "7");
    EXPECT_EQ(ArrowBarChanged(s, 4, 17), "0.17");
    EXPECT_EQ(s.Gamess.DipoleMagnifier, 7);
    EXPECT_EQ(t.Arrow.Arrow_Color[3], 0.5f);  // alpha has no bar
    // The values must come from the backup and not from the bars: 0.573 stands at position 57,
    // which would only give back 0.57.
    ArrowPropertiesCancel(s, b);
    EXPECT_EQ(t.Arrow.Arrow_Color, before.Arrow.Arrow_Color);
    EXPECT_EQ(t.Arrow.ArrowHead_Color, before.Arrow.ArrowHead_Color);
    EXPECT_EQ(t.Arrow.Arrow_Rad, before.Arrow.Arrow_Rad);
    EXPECT_EQ(t.Arrow.ArrowHead_Rad, before.Arrow.ArrowHead_Rad);
    EXPECT_EQ(t.Arrow.ArrowHead_Len, 3.5);
    EXPECT_EQ(s.Gamess.DipoleMagnifier, 1);
    EXPECT_TRUE(s.Menu.Enabled("ArrowProperties1"));
}

}  // namespace
}  // namespace vx
