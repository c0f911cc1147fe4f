// "PES Scan Data Viewer": the profile's pixel places (step, ends, one point,
// equal energies) and the viewer on the relaxed scan fixture: energies, the
// point written into the model and measured, the marker, closing, and
// another model closing it.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "app/ResultOpeners.h"
#include "edit/Measurements.h"
#include "gamess/PesScanOutput.h"
#include "io/SessionForLoads.h"
#include "results/viewers/PesViewer.h"
#include "session/Session.h"

using namespace vx;

TEST(PesViewer, ProfilePlaces) {
    struct Case {
        std::vector<double> e;
        // The last place follows from the whole step, not from the plot's width: seven points give
        // 290 / 6 = 48, so the last x is 5 + 6 * 48 = 293 and not 295.
        int f, lastX;
        std::vector<int> y;
    } cases[] = {
        {std::vector<double>(11, -1.0), 29, 295, std::vector<int>(11, 0)},  // equal energies: row 0
        {{-1.0, -1.5, -1.25, -1.125, -2.0, -1.5, -1.2}, 48, 293, {0, 120, 60, 30, 240, 120, 48}},
        {{-3.0}, 0, 5, {0}},  // a single point
        {{-2.0, -1.0}, 290, 295, {240, 0}},
        {{0.0, 5.0 / 32, 1.0}, 145, 295, {240, 202, 0}},  // 202.5 goes to the even neighbour
    };
    for (const Case& c : cases) {
        const double lo = *std::min_element(c.e.begin(), c.e.end()), hi = *std::max_element(c.e.begin(), c.e.end());
        const PesProfile p = MakePesProfile(c.e, lo, hi);
        EXPECT_EQ(p.f, c.f) << c.e.size();
        ASSERT_EQ(p.x.size(), c.e.size());
        EXPECT_EQ(p.x.front(), 5);
        EXPECT_EQ(p.x.back(), c.lastX) << c.e.size();
        EXPECT_EQ(p.y, c.y) << c.e.size();
    }
}

namespace {

struct PesVwSession {
    vxtest::TempDir home;
    // Built from home's path, so home has to be declared first; it also outlives the session on
    // destruction.
    Session s{home.path()};
    PesViewerForm* Open() {
        s.Set.onlySymUnique = false;
        vxtest::WriteText(home / "w.xyz", "3\n\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n");
        s.Load.CurrentFileName = (home / "w.xyz").string();
        // The loaders take their file from CurrentFileName, so it is set again before each one.
        // The water model is loaded first and the scan second.
        SelectLoadEngine(s);
        s.Load.CurrentFileName = vxtest::TestData("firefly_pes_scan.out").string();
        LoadGAMESS_PESScan(s);
        // A wrong point count gives nullptr, which stops the calling test at its ASSERT_TRUE.
        if (s.Frames.PESPointCount != 5) return nullptr;
        s.recorded().Forms = {"Form87"};
        PESScanViewer1Click(s);
        return OpenPesViewer(s);
    }
    std::string Distance12() {
        // Picks count atoms from 1 while the coordinate arrays count from 0, so picked atom 2 is
        // AtomX[1]. The distance is read from the last log line.
        s.Pick.SelectedAtom1 = 1;
        s.Pick.PickedAtom = 2;
        CompleteInteratomicDistance(s);
        return s.log.Lines().back();
    }
};

}  // namespace

TEST(PesViewer, StepsThroughTheScanAndMeasuresTheShownPoint) {
    PesVwSession g;
    PesViewerForm* f = g.Open();
    ASSERT_TRUE(f);
    FrameState& fr = g.s.Frames;
    EXPECT_TRUE(fr.PESViewerOpen);
    EXPECT_FALSE(g.s.Menu.Enabled("PESScanViewer1"));
    EXPECT_EQ(f->BarMin, 1);
    EXPECT_EQ(f->BarMax, 5);
    EXPECT_EQ(f->Edit1, "1");
    EXPECT_EQ(f->Edit2, "-75.9900000000");
    // The energy above the scan's lowest point: -75.99 - (-76.02) = 0.03.
    EXPECT_EQ(f->Edit3, "0.0300000000");
    EXPECT_EQ(f->Profile.f, 72);
    // Energies -75.99, -76.01, -76.02, -76.02, -75.98 over a range of 0.04.
    EXPECT_EQ(f->Profile.y, (std::vector<int>{60, 180, 240, 240, 0}));

    f->ScrollBar1Change(3);
    EXPECT_EQ(f->Edit3, "0.0000000000");
    // The slider counts from 1, the stored point from 0.
    EXPECT_EQ(fr.PESCurrentPoint, 2);
    f->ScrollBar1Change(5);
    EXPECT_NEAR(g.s.Mol.AtomX[1], 1.10, 1e-9);
    EXPECT_NE(g.Distance12().find("= 1.1000 Angstrom"), std::string::npos);
    // The red marker at point 5.
    const PlotOp marker = f->Paint().Ops.back();
    EXPECT_EQ(marker.Color, kPlotRed);
    // Four gaps of 72 pixels after the left margin of 5, which is x = 293; equal x ends make the
    // line vertical.
    EXPECT_EQ(marker.x1, 5 + 4 * 72);
    EXPECT_EQ(marker.x2, marker.x1);

    f->Button1Click();
    EXPECT_FALSE(fr.PESViewerOpen);
    EXPECT_TRUE(g.s.Menu.Enabled("PESScanViewer1"));
    // Closing leaves the current point at index 4 and does not reset it.
    EXPECT_EQ(fr.PESCurrentPoint, 4);
    // The model keeps the last point, and measuring reads it.
    EXPECT_NE(g.Distance12().find("= 1.1000 Angstrom"), std::string::npos);
}

TEST(PesViewer, AnotherModelClosesIt) {
    PesVwSession g;
    ASSERT_TRUE(g.Open());
    vxtest::WriteText(g.home / "m.xyz", "2\n\nC 0 0 0\nO 1.2 0 0\n");
    g.s.Load.CurrentFileName = (g.home / "m.xyz").string();
    SelectLoadEngine(g.s);
    EXPECT_FALSE(g.s.Playback.Form87);
    EXPECT_FALSE(g.s.Frames.PESViewerOpen);
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 2);
    // Measuring has to give the new molecule's 1.2, so no scan geometry may be left in the model.
    EXPECT_EQ(g.Distance12().find("= 1.2000 Angstrom") != std::string::npos, true);
}
