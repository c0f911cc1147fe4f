// GAMESS MD trajectories: the tables, the step folder and its files, the
// bonds of every step against a rebuild of its step file, and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "TestSupport.h"
#include "app/ResultOpeners.h"
#include "common/FileText.h"
#include "gamess/GamessMdTrajectory.h"
#include "io/LoadDispatch.h"
#include "io/SessionForLoads.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// One atom of a made-up trajectory. The integer z is the atomic number written at the head of the
// atom line, so the third coordinate is called z2.
struct MdAtom {
    int z;
    double x, y, z2;
};
using Step = std::vector<MdAtom>;

// A trajectory: per step a count line, an energy line and the atom lines.
StringList Trajectory(const std::vector<Step>& steps) {
    StringList l;
    for (size_t s = 0; s < steps.size(); ++s) {
        // The count is repeated at the head of each step, so a step of N atoms takes N + 2 lines.
        l.push_back(vxtest::At({{1, FormatInt(int64_t(steps[s].size()), 11)}}));
        // Every value follows from the step number s, so a test can work out what the tables must
        // hold. Step 2 gets potential -76.002, kinetic energy 0.02, temperature 302 and time 1.0.
        l.push_back(vxtest::At({{1, "P="},
                        {5, FormatFixed(-76.0 - 0.001 * double(s), 20, 10)},
                        {33, "K="},
                        {36, FormatFixed(0.01 * double(s), 15, 8)},
                        {56, "T="},
                        {59, FormatFixed(300.0 + double(s), 10, 3)},
                        {70, "t="},
                        {73, FormatFixed(0.5 * double(s), 7, 2)}}));
        for (const auto& a : steps[s])
            l.push_back(vxtest::At({{1, FormatInt(a.z, 3)},
                            {5, FormatFixed(a.x, 15, 10)},
                            {20, FormatFixed(a.y, 15, 10)},
                            {35, FormatFixed(a.z2, 15, 10)}}));
    }
    return l;
}

// Water whose second hydrogen comes in from afar; bonded from step 2 on.
std::vector<Step> WaterSteps() {
    std::vector<Step> v;
    // Only the Y of the third atom changes. Its distance to the oxygen is about 3.01, 2.01, 0.98
    // and 0.99 in the four steps, so the bond appears between steps 1 and 2.
    for (double far : {3.0, 2.0, 0.95, 0.96})
        v.push_back({{8, 0, 0, 0.0001}, {1, 0.9572, 0, 0}, {1, -0.24, far, 0}});
    return v;
}

// Loads a trajectory without the file dialog. The loader is handed nothing but the session, so the
// path has to be in CurrentFileName before the call.
struct MdSession : vxtest::SaveSession {
    void Load(const fs::path& p) {
        s.Load.CurrentFileName = p.string();
        LoadGamessMdFile(s);
    }
};

}  // namespace

TEST(GamessMd, WaterTablesStepFolderAndBondFormedMidRun) {
    MdSession g;
    const StringList lines = Trajectory(WaterSteps());
    // Blocks of N + 2 = 5 lines: step 2's energy line is line 11, its first atom line 12.
    EXPECT_NE(lines[11].find("P="), std::string::npos);
    // These two checks are about the fixture: when they fail, the line layout made by Trajectory
    // is off and the table checks below say nothing about the loader.
    EXPECT_EQ(Trim(ColView(lines[12], 1, 3)), "8");
    // Both flags are raised by hand so that finding them false after the load shows that the load
    // cleared them.
    g.s.Mol.HasStationaryPoint = true;
    g.s.Mol.LongCoordsValid = true;
    g.Load(g.Write("water.trj", lines));
    const MdTables& t = g.s.Md;
    ASSERT_EQ(t.MDStepCount, 4);
    EXPECT_TRUE(g.s.log.Contains("Number of Atoms: 3"));
    EXPECT_TRUE(g.s.log.Contains("Number of MD Trajectory: 4"));
    EXPECT_TRUE(g.s.log.Contains("water.trj_MD folder."));
    EXPECT_TRUE(g.s.log.Contains("4 points of Gamess MD Trajectory was loaded."));
    EXPECT_TRUE(g.s.Menu.Enabled("GamessMDTrajectoryViewer1"));
    // Expected numbers come from the formulas in Trajectory: -76 - 0.001 * 2, 0.01 * 3, 300 + 1
    // and 0.5 * 2. MDY is indexed by step, then by atom from 0.
    EXPECT_DOUBLE_EQ(t.MD_Potential[2], -76.002);
    EXPECT_DOUBLE_EQ(t.MD_Kinetic[3], 0.03);
    EXPECT_DOUBLE_EQ(t.MDTemperature[1], 301.0);
    EXPECT_DOUBLE_EQ(t.MDTime[2], 1.0);
    EXPECT_DOUBLE_EQ(t.MDY[2][2], 0.95);
    // The second O-H bond exists from step 2 on.
    EXPECT_EQ(t.MDBondCount, (std::vector<int>{1, 1, 2, 2}));
    // The two lists run in parallel and hold atom numbers counted from 1, so step 2 has the bonds
    // 1-2 and 1-3.
    EXPECT_EQ(t.MDBondList[2][0], (std::vector<int>{1, 1}));
    EXPECT_EQ(t.MDBondList[2][1], (std::vector<int>{2, 3}));
    // The model is the last step; the side sets of the previous one are gone,
    // Save is not bound, the current folder is not changed.
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(g.s.Mol.BondCount, 2);
    EXPECT_NEAR(g.s.Mol.AtomY[2], 0.96, 1e-9);
    EXPECT_FALSE(g.s.Mol.HasStationaryPoint);
    EXPECT_FALSE(g.s.Mol.LongCoordsValid);
    EXPECT_FALSE(g.s.Menu.Enabled("Save"));
    const fs::path folder = g.home / "water.trj_MD";
    EXPECT_EQ(t.MDFileName, folder.string());
    EXPECT_NE(fs::current_path(), folder);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(fs::exists(folder / ("MD_" + std::to_string(k) + ".pdb"))) << k;
    const std::string step0 = vxtest::ReadAll(folder / "MD_0.pdb");
    EXPECT_EQ(step0.substr(0, 6), "HETATM");
    // The one bond of step 0 is written from both its ends, with CRLF line ends. As the expected
    // text runs on to END, a CONECT line for atom 3 after these two would fail the check.
    EXPECT_NE(step0.find("\r\nCONECT    1    2\r\nCONECT    2    1\r\nEND\r\n"), std::string::npos) << step0;
}

TEST(GamessMd, StepBondsEqualARebuildOfEachStepFile) {
    // A small cluster shaken step by step: bonds form and break.
    std::vector<Step> steps;
    const int zs[8] = {6, 6, 8, 1, 1, 7, 1, 17};
    for (int s = 0; s < 6; ++s) {
        Step st;
        for (int a = 0; a < 8; ++a) {
            // The phase moves 0.37 radian per step and 1.3 per atom. Neighbours therefore swing
            // out of time with one another and their distances change.
            const double w = 0.37 * s + 1.3 * a;
            // Atoms sit on a grid three wide, 1.1 apart in X and 1.05 in Y, plus the swing. Atom 4
            // in step 0 has w = 5.2 and lands near (0.879, 1.191, -0.166).
            st.push_back({zs[a], 1.1 * (a % 3) + 0.25 * std::sin(w), 1.05 * ((a / 3) % 3) + 0.3 * std::cos(w),
                          0.2 * std::sin(2 * w)});
        }
        steps.push_back(st);
    }
    // A step whose coordinates lie halfway between two values of the step
    // file's three decimals.
    Step halves = steps.back();
    for (auto& a : halves) {
        // An X of 0.8792 becomes 0.879 + 0.0005 = 0.8795, which can round either way at three
        // decimals. Bonds worked out from the unrounded value could then differ from those of the
        // step file.
        a.x = std::round(a.x * 1000) / 1000 + 0.0005;
        a.y = std::round(a.y * 1000) / 1000 - 0.0005;
    }
    steps.push_back(halves);
    MdSession g;
    g.Load(g.Write("c.trj", Trajectory(steps)));
    const MdTables& t = g.s.Md;
    ASSERT_EQ(t.MDStepCount, 7);
    for (int k = 0; k < 7; ++k) {
        // A new session and folder for each step keep the rebuild free of anything left by the
        // step before.
        vxtest::TempDir other;
        Session r{other.path()};
        r.Load.CurrentFileName = (fs::path(t.MDFileName) / ("MD_" + std::to_string(k) + ".pdb")).string();
        SelectLoadEngine(r);
        ASSERT_EQ(r.Mol.MaxAtmNum, 8) << k;
        const int n = r.Mol.BondCount;
        // The loop below reads both bond lists up to n, so a differing count has to end the test
        // here.
        ASSERT_EQ(t.MDBondCount[size_t(k)], n) << k;
        for (int b = 0; b < n; ++b) {
            EXPECT_EQ(t.MDBondList[size_t(k)][0][size_t(b)], r.Mol.BondList[0][size_t(b)]) << k << " " << b;
            EXPECT_EQ(t.MDBondList[size_t(k)][1][size_t(b)], r.Mol.BondList[1][size_t(b)]) << k << " " << b;
            // Lengths and angles are compared for exact equality, not within a tolerance: the
            // tables must hold the very numbers that a load of the three-decimal step file gives.
            EXPECT_EQ(t.MDBondLength[size_t(k)][size_t(b)], r.Mol.BondLength[size_t(b)]) << k << " " << b;
            EXPECT_EQ(t.MDBondAngles[size_t(k)][0][size_t(b)], r.Mol.BondAngles[0][size_t(b)]) << k << " " << b;
            EXPECT_EQ(t.MDBondAngles[size_t(k)][1][size_t(b)], r.Mol.BondAngles[1][size_t(b)]) << k << " " << b;
        }
    }
    // Guards the fixture. If all steps had the same number of bonds, the comparison above could
    // pass without a bond ever having formed or broken.
    std::set<int> counts(t.MDBondCount.begin(), t.MDBondCount.end());
    EXPECT_GT(counts.size(), 1u) << "the fixture should form or break a bond";
}

TEST(GamessMd, RefusedFilesKeepModelAndTables) {
    MdSession g;
    g.Load(g.Write("good.trj", Trajectory(WaterSteps())));
    ASSERT_EQ(g.s.Md.MDStepCount, 4);
    // A two-atom model now replaces the last water step while the tables keep their 4 steps. The
    // two states can be told apart, so a refusal that touches either one shows.
    vxtest::WriteText(g.home / "m.xyz", "2\n\nC 0 0 0\nO 1.2 0 0\n");
    g.s.Load.CurrentFileName = (g.home / "m.xyz").string();
    SelectLoadEngine(g.s);
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 2);

    StringList noK = Trajectory(WaterSteps());
    noK[1] = ReplaceAll(noK[1], "K=", "  ");
    StringList bad = Trajectory(WaterSteps());
    bad[13].replace(8, 1, "?");  // step 2, second atom's X
    StringList cut = Trajectory(WaterSteps());
    cut.resize(cut.size() - 2);
    // What one refusal must do: the start of its log line, whether a message box appears, and
    // whether the viewer's menu item is switched off.
    struct Case {
        const char* name;
        StringList lines;
        const char* line;
        bool message;
        bool viewerOff;
    } cases[] = {
        {"nok.trj", noK, "Warning: Loaded file does NOT contain Gamess MD Trajectory.", false, true},
        {"bad.trj", bad, "Warning: Line 14 of the trajectory cannot be read (a coordinate is not a number): ", true,
         false},
        {"cut.trj", cut, "Warning: the trajectory ends inside step 3 (from 0) of 4 with 3 atoms each.", true, false},
    };
    for (const auto& c : cases) {
        // Put back before each file, because the case before may have disabled the item or left a
        // message.
        g.s.Menu.SetEnabled("GamessMDTrajectoryViewer1", true);
        g.s.scripted().messages.clear();
        g.Load(g.Write(c.name, c.lines));
        bool found = false;
        // A prefix is enough, since the logged line may go on after the expected text. The log is
        // not cleared between files, but the three texts differ, so one case cannot match
        // another's line.
        for (const auto& l : g.s.log.Lines()) found = found || l.starts_with(c.line);
        EXPECT_TRUE(found) << c.name;
        EXPECT_EQ(g.s.scripted().messages.size(), c.message ? 1u : 0u) << c.name;
        EXPECT_EQ(g.s.Mol.MaxAtmNum, 2) << c.name;
        EXPECT_EQ(g.s.Md.MDStepCount, 4) << c.name;
        EXPECT_EQ(g.s.Menu.Enabled("GamessMDTrajectoryViewer1"), !c.viewerOff) << c.name;
        // The step folder must not appear even for a file that breaks off in its last step.
        EXPECT_FALSE(fs::exists(g.home / (std::string(c.name) + "_MD"))) << c.name;
    }
    // A missing file logs both warnings; a cancelled dialog nothing.
    g.s.scripted().fileNames.push_back((g.home / "missing.trj").string());
    LoadGamessMDTrajectory(g.s);
    EXPECT_TRUE(g.s.log.Contains("Warning: File does not exist : Gamess MD Trajectory"));
    const size_t before = g.s.log.Lines().size();
    // The one queued file name was used up by the call before, so this dialog returns as
    // cancelled.
    LoadGamessMDTrajectory(g.s);
    EXPECT_EQ(g.s.log.Lines().size(), before);
    EXPECT_EQ(g.s.scripted().dialogs.back().substr(0, 31), "Load new Gamess MD Trajectoryt|");
}

TEST(GamessMd, ViewerOpensAtStepZeroWithItsOwnBonds) {
    MdSession g;
    Session& s = g.s;
    g.Load(g.Write("water.trj", Trajectory(WaterSteps())));
    ASSERT_EQ(s.Mol.BondCount, 2);

    // Without its window nothing moves.
    GamessMDTrajectoryViewer1Click(s);
    EXPECT_EQ(s.log.Lines().back(), "### Gamess MD Trajectory Viewer : this tool is not built yet. ###");
    EXPECT_EQ(s.Mol.BondCount, 2);
    EXPECT_TRUE(s.Menu.Enabled("GamessMDTrajectoryViewer1"));

    s.recorded().Forms = {"Form157"};
    // A leftover step number, which the viewer has to set back to 0 when it opens.
    s.Md.MDCurrentStep = 3;
    GamessMDTrajectoryViewer1Click(s);
    EXPECT_EQ(s.recorded().FormsShown(), std::vector<std::string>{"Form157"});
    EXPECT_FALSE(s.Menu.Enabled("GamessMDTrajectoryViewer1"));
    EXPECT_EQ(s.Md.MDCurrentStep, 0);
    // 3.0 is the far hydrogen of step 0. The model held 0.96 from the last step, so the
    // coordinates were replaced along with the bonds.
    EXPECT_DOUBLE_EQ(s.Mol.AtomY[2], 3.0);
    // Step 0 has only the first O-H bond.
    ASSERT_EQ(s.Mol.BondCount, 1);
    EXPECT_EQ(s.Mol.BondList[0][0], 1);
    EXPECT_EQ(s.Mol.BondList[1][0], 2);
    EXPECT_DOUBLE_EQ(s.Mol.BondLength[0], s.Md.MDBondLength[0][0]);
    EXPECT_DOUBLE_EQ(s.Mol.BondAngles[1][0], s.Md.MDBondAngles[0][1][0]);

    // A trajectory of another model (edited since the load) is not shown.
    MdSession other;
    other.s.recorded().Forms = {"Form157"};
    // The tables describe three atoms while this session's model gets two, so the viewer must
    // refuse although its window is there.
    other.s.Md = s.Md;
    vxtest::WriteText(other.home / "m.xyz", "2\n\nC 0 0 0\nO 1.2 0 0\n");
    other.s.Load.CurrentFileName = (other.home / "m.xyz").string();
    SelectLoadEngine(other.s);
    GamessMDTrajectoryViewer1Click(other.s);
    EXPECT_TRUE(other.s.recorded().FormsShown().empty());
    EXPECT_EQ(other.s.Mol.AtomX[1], 1.2);
}
