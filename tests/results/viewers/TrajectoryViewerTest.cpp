// The trajectory viewers on trajectories written for the test and loaded
// through their readers: stepping writes a step into the model (an MD step
// with its own bonds), playback, the plot's marker and normalisation, the
// text export, and what happens when another model replaces the shown one.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "app/ResultOpeners.h"
#include "common/FileText.h"
#include "gamess/GamessMdTrajectory.h"
#include "io/SessionForLoads.h"
#include "model/Rebuild.h"
#include "results/CheckpointText.h"
#include "results/readers/FormattedCheckpoint.h"
#include "results/TrajectoryText.h"
#include "results/viewers/TrajectoryViewer.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Gaussian trajectory step s: time 0.5 s; NKE 0.01 s, EKE 0.002 (s mod 3),
// PE -76 - 0.003 s^2 / 10, TE -75.9 + 0.0001 s; the oxygen moves along z.
double TrajVwNke(int s) { return 0.01 * s; }
double TrajVwEke(int s) { return 0.002 * (s % 3); }
double TrajVwPe(int s) { return -76 - 0.0003 * s * s; }
double TrajVwTe(int s) { return -75.9 + 0.0001 * s; }

// Loads a trajectory of either kind and opens its viewer. A test calls GaussianTrajectory or Md
// first, then Open, because the viewer shows what the reader left in the session's tables.
struct TrajVwSession : vxtest::SaveSession {
    TrajVwSession() { s.recorded().Forms = {"Form50", "Form157"}; }
    void Fchk(void (*reader)(Session&), const fs::path& p) {
        // The file name is queued before the reader runs, one name for each call, so the reader
        // finds its answer waiting.
        s.scripted().fileNames.push_back(p.string());
        reader(s);
    }
    // Water from a checkpoint, then a trajectory of `steps` steps over it.
    void GaussianTrajectory(int steps) {
        vxtest::WriteText(home / "m.fchk", vxtest::FchkGeometry({8, 1, 1}, {0, 0, 0, 1.8, 0, 0, 0, 1.8, 0}));
        Fchk(LoadGaussianFChk4Geometry, home / "m.fchk");
        vxtest::FchkPath p;
        p.Trajectory = true;
        p.Z = {8, 1, 1};
        p.Points = steps;
        // Seven values per step, in the order of the loop below: time, a zero, NKE, EKE, PE, a
        // zero, TE. The count and the loop have to change together.
        p.ResultsPerPoint = 7;
        for (int st = 0; st < steps; ++st) {
            for (double v : {0.5 * st, 0.0, TrajVwNke(st), TrajVwEke(st), TrajVwPe(st), 0.0, TrajVwTe(st)})
                p.Results.push_back(v);
            // Nine coordinates, three per atom. Only the oxygen's z depends on the step, so
            // AtomZ[0] alone tells which step the model shows.
            for (double v : {0.0, 0.0, 0.1 * st, 1.8, 0.0, 0.0, 0.0, 1.8, 0.0}) p.Geometry.push_back(v);
        }
        vxtest::WriteText(home / "t.fchk", vxtest::FchkPathText(p));
        Fchk(LoadGaussianFChk4Trajectory, home / "t.fchk");
        // ASSERT_EQ works only in a void function and leaves just this helper: a failed load is
        // reported, but the calling test still goes on to Open.
        ASSERT_EQ(s.Traj.TrajStepCount, steps);
    }
    void Md(const std::vector<vxtest::MdTextStep>& steps) {
        // This reader takes its path from CurrentFileName, not from the queue of scripted names
        // that Fchk fills.
        s.Load.CurrentFileName = Write("w.trj", vxtest::MdTrajectoryLines(steps)).string();
        LoadGamessMdFile(s);
        ASSERT_EQ(s.Md.MDStepCount, int(steps.size()));
    }
    // The menu item, then the window's form.
    TrajectoryViewerForm* Open(ViewerKind kind) {
        if (kind == ViewerKind::Md) GamessMDTrajectoryViewer1Click(s);
        else ADMPBOMDTrajectoryViewer1Click(s);
        return OpenTrajectoryViewer(s, kind);
    }
};

// Atoms count from 1 and may be given in either order, since both pairs are compared as smaller
// and larger. Only the first BondCount entries are looked at, because the arrays can be longer
// than the count.
bool TrajVwHasBond(const Molecule& m, int a, int b) {
    for (int k = 0; k < m.BondCount; ++k)
        if (std::min(m.BondList[0][size_t(k)], m.BondList[1][size_t(k)]) == std::min(a, b) &&
            std::max(m.BondList[0][size_t(k)], m.BondList[1][size_t(k)]) == std::max(a, b))
            return true;
    return false;
}

std::vector<double> TrajVwReadBack(const fs::path& p) {
    StringList lines;
    EXPECT_TRUE(LoadLines(p, lines)) << p;
    std::vector<double> v;
    // A line that is not a number becomes 1e300, which no table holds, so the comparison with the
    // table fails instead of passing on a plausible default.
    for (const std::string& l : lines) v.push_back(StrToFloatDef(l, 1e300));
    return v;
}

}  // namespace

TEST(TrajectoryViewer, GaussianSliderShowsTheStepAndItsMarker) {
    TrajVwSession g;
    g.GaussianTrajectory(12);
    // Kept from before the viewer opens, to show later that stepping leaves the record text alone
    // and that a rebuild returns to the loaded place.
    const StringList record = g.s.Mol.PdbRecordList;
    const double loadedZ = g.s.Mol.AtomZ[0];
    TrajectoryViewerForm* f = g.Open(ViewerKind::Trajectory);
    ASSERT_TRUE(f);
    EXPECT_FALSE(g.s.Menu.Enabled("ADMPBOMDTrajectoryViewer1"));
    EXPECT_EQ(f->BarMin, 1);
    EXPECT_EQ(f->BarMax, 12);
    EXPECT_EQ(f->Edit1, "1");
    f->Button2Click();
    ASSERT_TRUE(f->Plot);
    // Twelve steps leave eleven gaps in 400 pixels: 400 / 11 gives 36. The last time is 11 * 0.5 =
    // 5.5.
    EXPECT_EQ(f->Plot->td, 36);
    EXPECT_EQ(f->Plot->LastTime, "5.5");
    // Slider position 10 is step index 9, because this viewer's slider starts at 1. Its time is 9
    // * 0.5 = 4.5, and EKE is 0 because 9 is a multiple of 3.
    f->ScrollBar1Change(10);
    EXPECT_EQ(f->Edit1, "10");
    EXPECT_EQ(g.s.Traj.TrajCurrentStep, 9);
    EXPECT_EQ(f->Boxes, (StringList{"4.5", FloatToStr(TrajVwNke(9)), FloatToStr(TrajVwEke(9)), FloatToStr(TrajVwPe(9)),
                                    FloatToStr(TrajVwTe(9))}));
    EXPECT_EQ(f->Plot->TimeLine, 9 * 36);
    const Molecule& m = g.s.Mol;
    EXPECT_DOUBLE_EQ(m.AtomZ[0], g.s.Traj.TrajZ[9][0]);
    // Guards the check above: if steps 0 and 9 had the same z, it would pass without any step
    // being written.
    EXPECT_NE(m.AtomZ[0], g.s.Traj.TrajZ[0][0]);
    ASSERT_EQ(m.BondCount, 2);
    EXPECT_DOUBLE_EQ(m.BondLength[0], g.s.Traj.TrajBondLength[9][0]);
    EXPECT_DOUBLE_EQ(m.BondAngles[0][1], g.s.Traj.TrajBondAngles[9][0][1]);
    // Stepping writes coordinates, bond lengths and angles but not the record text, which is what
    // the rebuild further down relies on.
    EXPECT_EQ(m.PdbRecordList, record);

    // Closed, the last step stays on the screen and the item comes back; a
    // rebuild from the record text returns to the structure as loaded.
    f->Button1Click();
    EXPECT_TRUE(g.s.Menu.Enabled("ADMPBOMDTrajectoryViewer1"));
    // The step index goes back to 0 while the model still holds step 9, so after closing the two
    // no longer agree.
    EXPECT_EQ(g.s.Traj.TrajCurrentStep, 0);
    EXPECT_DOUBLE_EQ(m.AtomZ[0], g.s.Traj.TrajZ[9][0]);
    BuildMoleculeFromPDB(g.s);
    EXPECT_NEAR(g.s.Mol.AtomZ[0], loadedZ, 1e-3);
    // Makes the check before it meaningful: step 9 lies far enough from the loaded place that a
    // rebuild which kept it would be noticed.
    EXPECT_GT(std::abs(g.s.Traj.TrajZ[9][0] - loadedZ), 0.1);
}

TEST(TrajectoryViewer, PlaybackWrapsOrShuttlesOverThreeSteps) {
    struct Case {
        bool shuttle;
        std::vector<int> visits;
    } cases[] = {{false, {2, 3, 1, 2, 3, 1}}, {true, {2, 3, 2, 1, 2, 3}}};
    for (const Case& c : cases) {
        // The playback direction is kept in the session, so each case gets a new one and cannot
        // inherit the direction the other ended with.
        TrajVwSession g;
        g.GaussianTrajectory(3);
        TrajectoryViewerForm* f = g.Open(ViewerKind::Trajectory);
        ASSERT_TRUE(f);
        f->Timer1Timer();
        EXPECT_EQ(f->ScrollBar1, 1) << "the timer does nothing before \"Show Animation\"";
        f->CheckBox1Click(true);
        f->CheckBox2Click(c.shuttle);
        std::vector<int> seen;
        for (size_t k = 0; k < c.visits.size(); ++k) {
            f->Timer1Timer();
            seen.push_back(f->ScrollBar1);
        }
        EXPECT_EQ(seen, c.visits) << c.shuttle;
        // The model must hold the last step visited, not just the slider: position 1 after
        // wrapping, which is index 0, and position 3 after shuttling, which is index 2.
        EXPECT_DOUBLE_EQ(g.s.Mol.AtomZ[0], g.s.Traj.TrajZ[size_t(seen.back() - 1)][0]);
    }
}

TEST(TrajectoryViewer, NormalisationSharesTheChosenScale) {
    TrajVwSession g;
    g.GaussianTrajectory(12);
    TrajectoryViewerForm* f = g.Open(ViewerKind::Trajectory);
    ASSERT_TRUE(f);
    f->Button2Click();
    TrajPlotForm& p = *f->Plot;
    // Choices 0 to 3 take the scale of one series, in the order NKE, EKE, PE, TE that Y also uses;
    // 4 scales each series by its own range.
    EXPECT_EQ(p.RadioGroup1, 4);  // "itself"
    EXPECT_EQ(p.Shown, (std::vector<bool>{true, true, true, true}));
    // Each series on its own range: lowest at 255, highest at 5.
    for (const auto& y : p.Y) {
        EXPECT_EQ(*std::max_element(y.begin(), y.end()), 255);
        EXPECT_EQ(*std::min_element(y.begin(), y.end()), 5);
    }
    // "PE": PE's spread 0.0363 hartree is the height of 250 pixels for all.
    f->PlotRadioGroup1Click(2);
    // PE falls with the step, so its highest value is at step 0 and its lowest at step 11: 0.0003
    // * 121 = 0.0363.
    const double spread = -TrajVwPe(11) + TrajVwPe(0);
    for (int s : {0, 5, 11}) {
        // Each series is measured from its own lowest value, which for NKE is 0 at step 0. At step
        // 5 this gives 250 * 0.05 / 0.0363 = 344, so y = 255 - 344 = -89, outside the area and not
        // clipped.
        EXPECT_EQ(p.Y[0][size_t(s)], 255 - int(Round(250 * TrajVwNke(s) / spread))) << s;
        EXPECT_EQ(p.Y[3][size_t(s)], 255 - int(Round(250 * (TrajVwTe(s) - TrajVwTe(0)) / spread))) << s;
        EXPECT_EQ(p.Y[2][size_t(s)], 255 - int(Round(250 * (TrajVwPe(s) - TrajVwPe(11)) / spread))) << s;
    }
    // A shared scale changes the heights but not the base line: the lowest value of each series
    // stays at 255.
    for (const auto& y : p.Y) EXPECT_EQ(*std::max_element(y.begin(), y.end()), 255);
    EXPECT_LT(p.Y[0][11], 0);  // NKE varies more than PE: above the area
}

TEST(TrajectoryViewer, ExportedSeriesReadBackToTheTables) {
    TrajVwSession g;
    g.GaussianTrajectory(12);
    // Both tables are filled in one session, so each viewer has to export its own series under its
    // own file names.
    g.Md(vxtest::BreathingWater(6));
    for (ViewerKind kind : {ViewerKind::Trajectory, ViewerKind::Md}) {
        TrajectoryViewerForm* f = g.Open(kind);
        ASSERT_TRUE(f);
        f->Button2Click();
        f->PlotSaveAsText();
        const fs::path work = g.home / "Work";
        if (kind == ViewerKind::Md) {
            // The vectors are compared for exact equality, so the text must carry enough digits to
            // give back the same doubles.
            EXPECT_EQ(TrajVwReadBack(work / "MD_Potential.txt"), g.s.Md.MD_Potential);
            EXPECT_EQ(TrajVwReadBack(work / "MD_Kinetic.txt"), g.s.Md.MD_Kinetic);
            EXPECT_TRUE(g.s.log.Contains("Saved: " + (work / "MD_Kinetic.txt").string()));
        } else {
            EXPECT_EQ(TrajVwReadBack(work / "Traj_NKE.txt"), g.s.Traj.Traj_NKE);
            EXPECT_EQ(TrajVwReadBack(work / "Traj_EKE.txt"), g.s.Traj.Traj_EKE);
            EXPECT_EQ(TrajVwReadBack(work / "Traj_PE.txt"), g.s.Traj.Traj_PE);
            EXPECT_EQ(TrajVwReadBack(work / "Traj_TE.txt"), g.s.Traj.Traj_TE);
        }
        // The files belong in the session's work folder, not in the folder the process was started
        // from.
        EXPECT_FALSE(fs::exists(fs::current_path() / "Traj_NKE.txt"));
        f->FormClose();
        ReleaseTrajectoryViewer(g.s, kind);
    }
}

TEST(MdViewer, StepsFromZeroWithTheirOwnBonds) {
    TrajVwSession g;
    g.Md(vxtest::BreathingWater(50));
    TrajectoryViewerForm* f = g.Open(ViewerKind::Md);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->BarMin, 0);
    // The MD slider runs over the step indices themselves, 0 to count - 1, unlike the Gaussian
    // one, which starts at 1.
    EXPECT_EQ(f->BarMax, 49);
    EXPECT_EQ(f->Edit1, "0");
    EXPECT_EQ(f->Boxes, (StringList{"-76", "0", "0", "300"}));
    EXPECT_EQ(f->Play.IntervalText, "0.5");
    const Molecule& m = g.s.Mol;
    EXPECT_TRUE(TrajVwHasBond(m, 1, 3));
    // Step 1: the second hydrogen has left.
    f->ScrollBar1Change(1);
    EXPECT_EQ(f->Edit1, "1");
    EXPECT_EQ(g.s.Md.MDCurrentStep, 1);
    EXPECT_EQ(m.BondCount, 1);
    EXPECT_TRUE(TrajVwHasBond(m, 1, 2));
    EXPECT_FALSE(TrajVwHasBond(m, 1, 3));
    EXPECT_DOUBLE_EQ(m.AtomY[2], 2.5);
    // Going on to step 2 must bring the lost bond back, so the bond list is replaced at each step
    // and not just trimmed.
    f->ScrollBar1Change(2);
    EXPECT_TRUE(TrajVwHasBond(m, 1, 3));
    EXPECT_EQ(m.BondCount, 2);
}

TEST(MdViewer, PlotOpensBareAndItsMarkerFollows) {
    TrajVwSession g;
    g.Md(vxtest::BreathingWater(41));
    TrajectoryViewerForm* f = g.Open(ViewerKind::Md);
    ASSERT_TRUE(f);
    f->Button2Click();
    ASSERT_TRUE(f->Plot);
    EXPECT_FALSE(f->Button2Enabled);
    // 41 steps make 40 gaps, and 400 / 40 = 10 pixels. The marker for step 20 is then at 20 * 10 =
    // 200.
    EXPECT_EQ(f->Plot->td, 10);
    EXPECT_EQ(f->Plot->LastTime, "20");
    // Frame and marker only: the clear, four frame lines and the marker.
    EXPECT_EQ(f->Plot->Paint().Ops.size(), 6u);
    f->ScrollBar1Change(20);
    EXPECT_EQ(f->Plot->TimeLine, 200);
    f->PlotCheckBoxClick(1, true);  // "Kinetic Energy"
    const PlotDisplayList l = f->Plot->Paint();
    // The six operations of the bare plot plus one segment for each of the 40 gaps. The series is
    // drawn last, so the final operation has its colour.
    ASSERT_EQ(l.Ops.size(), 6u + 40u);
    EXPECT_EQ(l.Ops.back().Color, kPlotBlue);
    f->PlotClose();
    EXPECT_TRUE(f->Button2Enabled);
}

TEST(MdViewer, AStepWithMoreBondsThanTheModelHoldsIsShownWhole) {
    TrajVwSession g;
    g.Md(vxtest::BreathingWater(3));
    // Step 1 carries five bonds per atom (each pair several times over).
    MdTables& t = g.s.Md;
    const int n = 3, bonds = 5 * n;
    // The count, both atom rows, the lengths and the angle rows describe the same bonds and are
    // changed together, after loading and before the viewer opens.
    t.MDBondCount[1] = bonds;
    for (auto& row : t.MDBondList[1]) row.clear();
    t.MDBondLength[1].clear();
    for (auto& row : t.MDBondAngles[1]) row.assign(size_t(bonds), 45.0);
    for (int k = 0; k < bonds; ++k) {
        // The pairs go round as 1-2, 2-3, 3-1 and repeat. The last one, k = 14, is 3-1 with length
        // 1.14, so a cut-off list would show at its end.
        t.MDBondList[1][0].push_back(1 + k % n);
        t.MDBondList[1][1].push_back(1 + (k + 1) % n);
        t.MDBondLength[1].push_back(1.0 + 0.01 * k);
    }
    TrajectoryViewerForm* f = g.Open(ViewerKind::Md);
    ASSERT_TRUE(f);
    // Checks that the model's arrays really are too short for 15 bonds beforehand; otherwise
    // showing step 1 would not have to enlarge them.
    ASSERT_LT(g.s.Mol.BondList[0].size(), size_t(bonds));
    f->ScrollBar1Change(1);
    const Molecule& m = g.s.Mol;
    ASSERT_EQ(m.BondCount, bonds);
    ASSERT_GE(m.BondList[1].size(), size_t(bonds));
    ASSERT_GE(m.BondAngles[1].size(), size_t(bonds));
    EXPECT_EQ(m.BondList[0][size_t(bonds - 1)], 1 + (bonds - 1) % n);
    EXPECT_DOUBLE_EQ(m.BondLength[size_t(bonds - 1)], 1.0 + 0.01 * (bonds - 1));
    EXPECT_EQ(m.BondAngles[1][size_t(bonds - 1)], 45.0);
    // Back to an ordinary step: the count must drop to 2 even if the arrays stay long.
    f->ScrollBar1Change(2);
    EXPECT_EQ(m.BondCount, 2);
}

TEST(MdViewer, AnotherModelClosesTheViewersAndStaysAsLoaded) {
    for (ViewerKind kind : {ViewerKind::Trajectory, ViewerKind::Md}) {
        TrajVwSession g;
        if (kind == ViewerKind::Md) g.Md(vxtest::BreathingWater(5));
        else g.GaussianTrajectory(5);
        TrajectoryViewerForm* f = g.Open(kind);
        ASSERT_TRUE(f);
        // The animation is running and the plot is open when the other model arrives, so both have
        // to be given up along with the viewer.
        f->CheckBox1Click(true);
        f->Button2Click();
        vxtest::WriteText(g.home / "m.xyz", "2\n\nC 0 0 0\nO 1.2 0 0\n");
        g.Load(g.home / "m.xyz");
        EXPECT_FALSE(kind == ViewerKind::Md ? g.s.Playback.Form157 : g.s.Playback.Form50);
        EXPECT_EQ(g.s.Mol.MaxAtmNum, 2);
        EXPECT_EQ(g.s.Mol.AtomX[1], 1.2);
        EXPECT_EQ(g.s.Mol.BondCount, 1);
        // Unlike closing by the button, which enables the item again, loading a model without a
        // trajectory leaves it disabled.
        EXPECT_FALSE(g.s.Menu.Enabled(TrajProfile(kind).Item));
    }
}

TEST(MdViewer, PlacePersistsInWinPos) {
    TrajVwSession g;
    g.Md(vxtest::BreathingWater(3));
    TrajectoryViewerForm* f = g.Open(ViewerKind::Md);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Top, 423);
    EXPECT_EQ(f->Left, 121);
    // The place is changed before FormClose and checked on the form opened after the release, so
    // it has to survive outside the old form.
    f->Top = 50;
    f->Left = 60;
    f->FormClose();
    EXPECT_EQ(g.s.Md.MDCurrentStep, 0);
    EXPECT_TRUE(g.s.Menu.Enabled("GamessMDTrajectoryViewer1"));
    ReleaseTrajectoryViewer(g.s, ViewerKind::Md);
    TrajectoryViewerForm* again = g.Open(ViewerKind::Md);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Top, 50);
    EXPECT_EQ(again->Left, 60);
}

TEST(MdViewer, OneStepOrEqualEnergiesPlotFlatWithoutSegments) {
    TrajVwSession g;
    g.Md(vxtest::BreathingWater(1));
    TrajectoryViewerForm* f = g.Open(ViewerKind::Md);
    ASSERT_TRUE(f);
    // With one step both ends of the slider are 0, so a timer tick stays where it is even with the
    // animation on.
    EXPECT_EQ(f->BarMax, 0);
    f->CheckBox1Click(true);
    f->Timer1Timer();
    EXPECT_EQ(f->ScrollBar1, 0);
    f->Button2Click();
    ASSERT_TRUE(f->Plot);
    // One point has no gap to divide 400 by, so the step is 0.
    EXPECT_EQ(f->Plot->td, 0);
    EXPECT_EQ(f->Plot->Y, (std::vector<std::vector<int>>{{255}, {255}}));
    // Choosing a series whose range is zero as the scale must not divide by it; the points stay on
    // the base line at 255.
    f->PlotRadioGroup1Click(1);  // the kinetic energy has no spread either
    EXPECT_EQ(f->Plot->Y, (std::vector<std::vector<int>>{{255}, {255}}));
    f->PlotCheckBoxClick(0, true);
    // Even with its box checked, a single point adds no segment to the clear, the four frame lines
    // and the marker.
    EXPECT_EQ(f->Plot->Paint().Ops.size(), 6u);
}
