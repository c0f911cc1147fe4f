// The "$CUBE/Molecular Orbital Viewer": opening values, the bars, the
// energy look-up, the display switches, "Calculate MO Lobe and Show" on and
// off the caller's thread, closing, and what a later load leaves of it.
#include <gtest/gtest.h>

#include <string>

#include "CubeOrbitalTestGrid.h"
#include "TestSupport.h"
#include "app/ResultOpeners.h"
#include "model/Rebuild.h"
#include "orbitals/CubeMOViewer.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Each test builds its own fixture, so no state passes between tests. home must stay declared
// before s, because s is constructed from its path and has to be destroyed before the directory
// goes.
struct CubeViewerFixture {
    vxtest::TempDir home;
    Session s{home.path()};
    CubeViewerFixture() { s.recorded().Forms.insert("Form31"); }
    // A 6 x 6 x 6 set of orbitals `index`, each a positive blob at one
    // corner and a negative one at the opposite corner.
    CubeMOViewer& Open(std::vector<int> index = {3, 4, -3}) {
        std::vector<vxtest::NodeValue> f;
        // Each function captures m by value, since the lambdas outlive this loop. Orbital m peaks
        // at 0.0065 + 0.0001 * m, just above the 0.006 the viewer opens with, so a run with the
        // default isosurface value finds both blobs.
        for (size_t m = 0; m < index.size(); ++m)
            f.push_back([m](int a, int b, int c) {
                const int d = a + b + c;
                return d < 4 ? 0.0065 + 0.0001 * double(m) : d > 11 ? -0.0065 : 0.0;
            });
        vxtest::SetCubeSet(s.Orbitals, 6, 6, 6, 0.25, index, f);
        CUBEMOViewer1Click(s);
        return OpenCubeMOViewer(s);
    }
    // Fills n orbitals whose energy and symmetry both reveal their index: entry 22 has energy
    // -0.78 and label E22. listed is set apart from n, so a test can claim that fewer entries, or
    // none, belong to the cube set.
    void Energies(int n, size_t listed, bool uhf) {
        OrbitalState& o = s.Orbitals;
        o.MOEnergy.clear();
        o.MOSymmetry.clear();
        for (int k = 0; k < n; ++k) {
            o.MOEnergy.push_back(-1 + 0.01 * k);
            o.MOSymmetry.push_back("E" + std::to_string(k));
        }
        o.CubeMOEnergyCount = listed;
        o.MOIsUHF = uhf;
    }
};

TEST(CubeMOViewerTest, OpensWithTheListAndDefaults) {
    CubeViewerFixture x;
    CubeMOViewer& f = x.Open();
    EXPECT_EQ(f.ComboBox1, (std::vector<std::string>{"3", "4", "-3"}));
    EXPECT_EQ(f.ComboBox1Index, 0);
    EXPECT_EQ(f.Edit1, "0.006");
    EXPECT_EQ(f.Edit2, "0.003");
    EXPECT_EQ(f.Edit5, "0.4");
    // The bars must agree with the texts above: 60 thousandths at scale Tenth is 0.006, and 4
    // tenths is 0.4.
    EXPECT_EQ(f.ScrollBar1.Position, 60);
    EXPECT_EQ(f.ScrollBar3.Position, 4);
    EXPECT_EQ(f.Scale, IsoScale::Tenth);
    EXPECT_TRUE(f.CheckBox3);
    EXPECT_FALSE(f.CheckBox1 || f.CheckBox2 || f.CheckBox4 || f.PicturesEnabled);
    EXPECT_EQ(f.Edit3, "Not available");
    EXPECT_EQ(f.Edit4, "---");
    // The menu item is greyed while the viewer is open; closing enables it again.
    EXPECT_FALSE(x.s.Menu.Enabled("CUBEMOViewer1"));
}

TEST(CubeMOViewerTest, BarsWriteTheirEdits) {
    CubeViewerFixture x;
    CubeMOViewer& f = x.Open();
    // The text is position / 1000 times the scale: 60 gives 0.06 at One and 0.0006 at Hundredth,
    // and 7 at Tenth gives 0.0007.
    const struct {
        IsoScale scale;
        int position;
        const char* text;
    } iso[] = {{IsoScale::One, 60, "0.06"}, {IsoScale::Hundredth, 60, "0.0006"}, {IsoScale::Tenth, 7, "0.0007"},
               {IsoScale::One, 100, "0.1"}};
    for (const auto& c : iso) {
        f.ChooseScale(c.scale);
        // The bar already stands at 60 after opening and two rows ask for 60 again, so this makes
        // every move a real change of position.
        f.ScrollBar1.Position = -1;
        f.MoveScrollBar1(c.position);
        EXPECT_EQ(f.Edit1, c.text);
    }
    f.ChooseScale(IsoScale::Tenth);  // the scale alone changes no text
    EXPECT_EQ(f.Edit1, "0.1");
    // The bar counts tenths and is held to 2 .. 30: 0 still reads 0.2, 99 reads 3, and 7 inside
    // the range reads 0.7.
    for (auto [p, text] : {std::pair{0, "0.2"}, {2, "0.2"}, {30, "3"}, {99, "3"}, {7, "0.7"}}) {
        f.MoveScrollBar3(p);
        EXPECT_EQ(f.Edit5, text);
    }
    // The scale is still Tenth here, yet 45 reads 0.045: the scale applies to the first bar only.
    f.MoveScrollBar2(45);
    EXPECT_EQ(f.Edit2, "0.045");
}

TEST(CubeMOViewerTest, EnergyLookUpOfAlphaAndBetaOrbitals) {
    // Beta entries start at half the listed count, not half the stored one. With 40 listed, beta 3
    // is entry 20 + 3 - 1 = 22; with 30 listed it is 15 + 3 - 1 = 17, energy -0.83. Alpha 3 is
    // simply entry 2.
    const struct {
        int n;
        size_t listed;
        bool uhf;
        int item;  // of the list 3, 4, -3
        const char* energy;
        const char* symmetry;
    } cases[] = {
        {40, 40, true, 2, "-0.78", "E22"},   // beta 3 of 20 + 20
        {40, 40, true, 0, "-0.98", "E2"},    // alpha 3
        {40, 40, false, 2, "Not available", "---"},  // a negative number without beta orbitals
        {2, 2, false, 1, "Not available", "---"},    // fewer energies than cube orbitals
        {40, 30, true, 2, "-0.83", "E17"},  // the list completed beyond what the output gave
        {40, 0, false, 1, "Not available", "---"},   // energies of another run
    };
    for (const auto& c : cases) {
        CubeViewerFixture x;
        CubeMOViewer& f = x.Open();
        // The energies arrive after the viewer has opened, so the expected texts can only come
        // from the look-up made by the selection change below.
        x.Energies(c.n, c.listed, c.uhf);
        f.ComboBox1Change(x.s, c.item);
        EXPECT_EQ(f.ComboBox1Index, c.item);
        EXPECT_EQ(f.Edit3, c.energy) << c.n << " " << c.listed << " " << c.item;
        EXPECT_EQ(f.Edit4, c.symmetry);
    }
}

TEST(CubeMOViewerTest, MarbledSurfaceDisablesTheOtherBoxesWithoutChangingThem) {
    CubeViewerFixture x;
    CubeMOViewer& f = x.Open();
    f.CheckBox1Click(x.s, true);
    f.CheckBox2Click(x.s, true);
    EXPECT_TRUE(x.s.Scene.ShowLobePlus);
    // Both boxes must be disabled, while the next check requires their ticks to survive, so that
    // unticking the marbled surface brings back the earlier choice.
    EXPECT_FALSE(f.CheckBox1Enabled || f.CheckBox3Enabled);
    EXPECT_TRUE(f.CheckBox1 && f.CheckBox3);
    f.CheckBox2Click(x.s, false);
    EXPECT_TRUE(f.CheckBox1Enabled && f.CheckBox3Enabled);
    EXPECT_TRUE(x.s.Scene.ShowLobeMinus);
    f.CheckBox4Click(true);
    EXPECT_TRUE(f.PicturesEnabled);
}

TEST(CubeMOViewerTest, CalculateShowsTheChosenOrbitalAndEnablesTheCrossSection) {
    CubeViewerFixture x;
    CubeMOViewer& f = x.Open();
    // Set beforehand so that the check after the run proves the calculation cleared it.
    x.s.Scene.MultiMOOpen[4] = true;
    f.ComboBox1Change(x.s, 1);
    f.Button1Click(x.s);
    const SceneState& sc = x.s.Scene;
    EXPECT_TRUE(sc.ShowMOLobes && sc.ShowMesh);
    // The nodes with a + b + c of 0, 1, 2 and 3 number 1 + 3 + 6 + 10 = 20. The negative corner
    // mirrors them, with sums 12 to 15.
    EXPECT_EQ(sc.Lobes.PlusPoints(), 20u);  // a + b + c < 4
    EXPECT_EQ(sc.Lobes.MinusPoints(), 20u);
    EXPECT_FALSE(sc.MultiMOOpen[4]);
    // This is the position in the list, not the orbital number: item 1 is orbital 4.
    EXPECT_EQ(x.s.Orbitals.CrossSectionMO, 1);
    EXPECT_TRUE(x.s.Menu.Enabled("CrossSectionController1"));
    EXPECT_TRUE(f.Button1Enabled && f.Button3Enabled);
    EXPECT_EQ(sc.Lobes.MeshPlusCount, 136);
    EXPECT_TRUE(x.s.scripted().messages.empty());
    f.MoveScrollBar3(2);  // 0.2 Angstrom: a thin mesh
    f.Button1Click(x.s);
    // The first run, at 0.4, left no message, so this one belongs to the thin mesh alone.
    EXPECT_EQ(x.s.scripted().messages.size(), 1u);

    // A text that is not a number: a worksheet line, the lobes stay.
    f.Edit1 = "abc";
    // Another orbital is selected before the failing run, so CrossSectionMO staying at 1 shows
    // that a rejected value leaves the previous result in place.
    f.ComboBox1Change(x.s, 2);
    f.Button1Click(x.s);
    EXPECT_EQ(x.s.Orbitals.CrossSectionMO, 1);
    EXPECT_NE(x.s.log.Text().find("Isosurface Value \"abc\" is not a number."), std::string::npos);
    EXPECT_TRUE(f.Button1Enabled);
}

TEST(CubeMOViewerTest, WorkerRunReadsMeshSurfaceAndCloseWaitsForIt) {
    CubeViewerFixture x;
    CubeMOViewer& f = x.Open();
    f.CheckBox3Click(x.s, false);
    ASSERT_TRUE(f.StartCubeRun(x.s));
    EXPECT_FALSE(f.Button1Enabled || f.Button3Enabled);
    // A second start is refused while the first run is still outstanding.
    EXPECT_FALSE(f.StartCubeRun(x.s));
    f.CheckBox3Click(x.s, true);  // may still reach the run
    ReleaseCubeMOViewer(x.s);     // the close box: waits, takes the lobes
    // After the release only the session is read, not f. The finished lobes are stored even though
    // the window is gone, but they are not displayed.
    EXPECT_EQ(x.s.Scene.Lobes.PlusPoints(), 20u);
    EXPECT_FALSE(x.s.Scene.ShowMOLobes);
    EXPECT_TRUE(x.s.Menu.Enabled("CUBEMOViewer1"));
    EXPECT_TRUE(x.s.Menu.Enabled("MOProperties"));  // only its own window greys it
}

TEST(CubeMOViewerTest, CloseSwitchesTheOptionsOffTheCloseBoxKeepsThem) {
    for (bool button : {true, false}) {
        CubeViewerFixture x;
        CubeMOViewer& f = x.Open();
        f.Button1Click(x.s);
        f.CheckBox1Click(x.s, true);
        f.CheckBox2Click(x.s, true);
        // Both ways hide the lobes and free the menu item, but only Button2Click resets the mesh
        // and lobe options, hence the !button expectations. f is still read afterwards, so closing
        // must not destroy the viewer.
        if (button) f.Button2Click(x.s);
        else f.FormClose(x.s);
        const SceneState& sc = x.s.Scene;
        EXPECT_TRUE(f.Closed);
        EXPECT_FALSE(sc.ShowMOLobes);
        EXPECT_EQ(sc.ShowMesh, !button);
        EXPECT_EQ(sc.ShowLobePlus, !button);
        EXPECT_EQ(sc.ShowLobeMinus, !button);
        EXPECT_TRUE(x.s.Menu.Enabled("CUBEMOViewer1"));
        EXPECT_TRUE(x.s.Menu.Enabled("CrossSectionController1"));
    }
}

TEST(CubeMOViewerTest, ALoadHidesTheLobesAndTheOldListShowsNothing) {
    CubeViewerFixture x;
    CubeMOViewer& f = x.Open();
    f.Button1Click(x.s);
    ResetProperties(x.s);
    EXPECT_FALSE(x.s.Scene.ShowMOLobes);
    const size_t before = x.s.Scene.Lobes.PlusPoints();
    // The next cube set has two orbitals only.
    vxtest::SetCubeSet(x.s.Orbitals, 4, 4, 4, 0.25, {1, 2}, {[](int, int, int) { return 0.0065; },
                                                              [](int, int, int) { return 0.0065; }});
    // Item 2 existed in the old list of three but has no counterpart in the new set of two. The
    // run must refuse it and leave the stored lobes as they were.
    f.ComboBox1Change(x.s, 2);
    f.Button1Click(x.s);
    EXPECT_FALSE(x.s.Scene.ShowMOLobes);
    EXPECT_EQ(x.s.Scene.Lobes.PlusPoints(), before);
    EXPECT_NE(x.s.log.Text().find("the cube orbitals were replaced by a later load"), std::string::npos);
    f.FormClose(x.s);
    EXPECT_FALSE(x.s.Menu.Enabled("CUBEMOViewer1"));  // the load disabled it
    // Opening again shows the new set.
    CubeMOViewer& g = OpenCubeMOViewer(x.s);
    EXPECT_EQ(g.ComboBox1, (std::vector<std::string>{"1", "2"}));
    g.Button1Click(x.s);
    // Every node holds 0.0065, above the default 0.006, so all 4 * 4 * 4 = 64 count. The old set
    // would give 20.
    EXPECT_EQ(x.s.Scene.Lobes.PlusPoints(), 64u);
}

}  // namespace
