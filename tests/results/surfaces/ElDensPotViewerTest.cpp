// The density and potential viewer as the user drives it: opening on the
// grids loaded, the bars and texts, calculating, mapping and closing.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "results/surfaces/ElDensPot.h"
#include "results/surfaces/ElDensPotViewer.h"
#include "results/viewers/PlaybackState.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Builds a session that holds a small made-up grid, opens the viewer on it through
// OpenElDensPotViewer and drives the form by setting its fields and calling its click handlers.
// Results are read back from the session: style state, menu items, log and repaint count. Each
// test makes its own EdvSession, so no grid, text or flag carries over from one to the next. The
// grids have to be in the session before Open(), because opening chooses the quantity from what is
// loaded.
struct EdvSession {
    vxtest::TempDir home;
    // Declared after home because its initialiser uses home.path(); being destroyed in reverse
    // order, the session is gone before its folder is.
    Session s{home.path()};
    // A 4 x 4 x 4 grid, 0.5 bohr, with density and potential as asked.
    EdvSession(bool density, bool potential) {
        OrbitalState& o = s.Orbitals;
        o.CubeNX = o.CubeNY = o.CubeNZ = 4;
        o.CubeStepX = o.CubeStepY = o.CubeStepZ = 0.5;
        std::vector<double> d(64), p(64);
        for (size_t i = 0; i < 64; ++i) {
            // Runs from 0.09 to 0.119 and repeats every 30 points, so values lie on both sides of
            // the default isovalue 0.1; i = 10 gives 0.1.
            d[i] = 0.09 + 0.001 * double(i % 30);
            // Same magnitudes with alternating sign, p[0] = -0.09 and p[1] = 0.091, so that both
            // the plus and the minus isosurface find points.
            p[i] = (i % 2 ? 1 : -1) * (0.09 + 0.001 * double(i % 30));
        }
        if (density) o.CubeGrid = d;
        if (potential) o.PotentialGrid = p;
        o.CubeDensityLoaded = density;
        o.PotentialLoaded = potential;
    }
    ElDensPotViewerForm& Open() {
        // Not an ASSERT, since that returns without a value and this function has to return a
        // reference.
        EXPECT_TRUE(OpenElDensPotViewer(s));
        return *s.Playback.Form25;
    }
};

}  // namespace

TEST(ElDensPotViewer, OpeningSelectsTheQuantityOfTheGridsLoaded) {
    struct Case {
        bool density, potential;
        // With both grids loaded the potential is preselected; with neither, no quantity is chosen
        // and calculating stays off.
        bool radio1, radio2, button1;
    } cases[] = {
        {true, true, false, true, true},
        {true, false, true, false, true},
        {false, true, false, true, true},
        {false, false, false, false, false},
    };
    for (const auto& c : cases) {
        EdvSession e(c.density, c.potential);
        ElDensPotViewerForm& f = e.Open();
        EXPECT_EQ(f.RadioButton1, c.radio1);
        EXPECT_EQ(f.RadioButton2, c.radio2);
        EXPECT_EQ(f.RadioButton1Enabled, c.density);
        EXPECT_EQ(f.RadioButton2Enabled, c.potential);
        EXPECT_EQ(f.Button1Enabled, c.button1);
        EXPECT_EQ(f.Edit1, "0.1");
        EXPECT_EQ(f.Edit2, "0.01");
        EXPECT_FALSE(f.Button3Enabled);
        EXPECT_TRUE(e.s.Playback.ElDensPotViewerOpen);
        EXPECT_FALSE(e.s.Menu.Enabled("ElDensandElPot1"));
        EXPECT_FALSE(OpenElDensPotViewer(e.s));  // one viewer at a time
        EXPECT_EQ(e.s.recorded().FormsShown().back(), "Form25");
    }
}

TEST(ElDensPotViewer, BarsAndTextsPerQuantity) {
    EdvSession e(true, true);
    ElDensPotViewerForm& f = e.Open();
    // Bar 1 counts ten-thousandths: 2500 gives 0.25.
    f.MoveBar(1, 2500);
    EXPECT_EQ(f.Edit1, "0.25");
    EXPECT_EQ(f.Edit2, "0.01");
    // Bar 2 is a percentage of the isovalue in Edit1: 20 % of 0.25 is 0.05, just as the opening
    // 0.01 is 10 % of 0.1.
    f.MoveBar(2, 20);
    EXPECT_EQ(f.Edit2, "0.05");
    // Texts typed for the density come back when it is selected again.
    f.RadioButton1 = true;
    f.RadioButton2 = false;
    f.RadioButton1Click();
    f.Edit1 = "0.05";
    f.RadioButton2 = true;
    f.RadioButton1 = false;
    f.RadioButton2Click();
    // The potential gets back its own 0.25 from the bar, not the 0.05 just typed for the density.
    EXPECT_EQ(f.Edit1, "0.25");
    f.RadioButton1 = true;
    f.RadioButton2 = false;
    f.RadioButton1Click();
    EXPECT_EQ(f.Edit1, "0.05");
    // Only the text is remembered per quantity; the bar goes to 1000, the position that stands for
    // 0.1.
    EXPECT_EQ(f.ScrollBar1.Position, 1000);
    // A thickness bar moved with no number for the isovalue leaves the text.
    f.Edit1 = "x";
    f.MoveBar(2, 30);
    // This is the density's own thickness, never changed here; the 0.05 set earlier belongs to the
    // potential.
    EXPECT_EQ(f.Edit2, "0.01");
}

TEST(ElDensPotViewer, CalculateShowsTheIsosurfaceAndBadTextsChangeNothing) {
    EdvSession e(true, true);
    ElDensPotViewerForm& f = e.Open();
    f.Edit1 = "abc";
    // Taken after opening, so that only repaints caused by the calculation are counted.
    const int paints = e.s.RepaintCount;
    f.Button1Click();
    EXPECT_TRUE(f.Button1Enabled);
    EXPECT_FALSE(e.s.Mol.StyleSeeThrough);
    EXPECT_EQ(e.s.RepaintCount, paints);
    EXPECT_TRUE(e.s.log.Contains("Absolute Value \"abc\" is not a number."));

    f.Edit1 = "0.1";
    f.Edit2 = "0.01";
    f.Button1Click();
    // A reference, so the checks after the second calculation see the new counts.
    const StyleState& st = e.s.Scene.Styles;
    EXPECT_TRUE(e.s.Mol.StyleSeeThrough);
    EXPECT_FALSE(e.s.Mol.StyleBallAndStick);
    EXPECT_TRUE(st.ShowIsoPot);
    EXPECT_FALSE(st.ShowIsoDens);
    EXPECT_GT(st.IsoPotPlusCount, 0);
    EXPECT_GT(st.IsoPotMinusCount, 0);
    EXPECT_TRUE(f.Button1Enabled);
    EXPECT_TRUE(e.s.Menu.Enabled("CrossSectionController1"));
    EXPECT_FALSE(e.s.Menu.Enabled("AtomProperties1"));
    EXPECT_EQ(e.s.RepaintCount, paints + 1);

    f.Edit1 = "";
    f.Edit2 = "";
    f.Button1Click();
    // Empty text counts as zero and is rewritten, unlike "abc", which is refused. No point then
    // qualifies, because every potential value is at least 0.09 in size.
    EXPECT_EQ(f.Edit1, "0.00");
    EXPECT_EQ(f.Edit2, "0.00");
    EXPECT_EQ(st.IsoPotPlusCount, 0);
    EXPECT_TRUE(e.s.log.Contains("No isosurface found. Adjust isosurface value and thickness."));
}

TEST(ElDensPotViewer, MappingAfterAnMsmsRunAndClosing) {
    EdvSession e(true, true);
    ElDensPotViewerForm& f = e.Open();
    ASSERT_FALSE(f.Button3Enabled);
    // The surface an MSMS run read back, inside the grid.
    StyleState& st = e.s.Scene.Styles;
    st.PAAVertexX = {0.3, 0.5};
    st.PAAVertexY = {0.3, 0.3};
    st.PAAVertexZ = {0.3, 0.3};
    st.PAAVertexCount = 2;
    // The open viewer has set this hook; calling it by hand stands for a job that ended, and it is
    // what turns Button3 on.
    ASSERT_TRUE(st.MsmsSurfaceJobEnded);
    st.MsmsSurfaceJobEnded();
    ASSERT_TRUE(f.Button3Enabled);
    f.Button3Click();
    EXPECT_TRUE(st.ShowSESMesh);
    EXPECT_EQ(st.SESTriangleCount, 1);
    EXPECT_TRUE(e.s.Menu.Checked("SeeThrough1"));
    EXPECT_FALSE(f.Button1Enabled);
    EXPECT_FALSE(f.ScrollBar1.Enabled || f.ScrollBar2.Enabled || f.CheckBox1Enabled);
    // Choosing a quantity does not bring "Calculate Isosurface and Show" back.
    f.RadioButton1Click();
    EXPECT_FALSE(f.Button1Enabled);
    EXPECT_TRUE(f.Button3Enabled);

    // Set by hand to show that Button2 clears the mesh flag too, which ReleaseElDensPotViewer does
    // not.
    st.ShowIsoDensMesh = true;
    f.Button2Click();
    EXPECT_TRUE(f.Closed);
    EXPECT_FALSE(st.ShowSESMesh || st.ShowIsoDensMesh || st.ShowIsoDens || st.ShowIsoPot);
    EXPECT_TRUE(e.s.Mol.StyleBallAndStick);
    EXPECT_FALSE(e.s.Mol.StyleSeeThrough);
    EXPECT_TRUE(e.s.Menu.Checked("BallAndStick1"));
    EXPECT_FALSE(e.s.Menu.Checked("SeeThrough1"));
    EXPECT_TRUE(e.s.Menu.Enabled("ElDensandElPot1"));
    EXPECT_FALSE(e.s.Playback.ElDensPotViewerOpen);
    // The hook goes with the window, so a later job does not call into a closed form.
    EXPECT_FALSE(st.MsmsSurfaceJobEnded);
    // Opened again: the calculation is offered once more.
    ElDensPotViewerForm& g = e.Open();
    EXPECT_TRUE(g.Button1Enabled);
    // The vertices are still in the session, so mapping is offered at once, without another job
    // ending.
    EXPECT_TRUE(g.Button3Enabled);
}

TEST(ElDensPotViewer, CloseBoxKeepsTheMeshFlags) {
    EdvSession e(true, false);
    ElDensPotViewerForm& f = e.Open();
    f.Button1Click();
    StyleState& st = e.s.Scene.Styles;
    ASSERT_TRUE(st.ShowIsoDens);
    ASSERT_TRUE(st.ShowIsoDensMesh);
    // Empties Form25, so f must not be used from here on.
    ReleaseElDensPotViewer(e.s);
    EXPECT_FALSE(st.ShowIsoDens);
    EXPECT_FALSE(st.IsoDensAsMesh);
    EXPECT_TRUE(st.ShowIsoDensMesh);
    EXPECT_TRUE(e.s.Mol.StyleBallAndStick);
    EXPECT_FALSE(e.s.Playback.Form25);
}
