// "Execute Calculation" with fake GAMESS and Firefly programs written by the
// tests: the scripts run, the output and the punch are read back, old outputs
// are never taken for new ones.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "TestSupport.h"
#include "gamess/GamessJobRunner.h"
#include "common/FileText.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "io/LoadDispatch.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

struct JobSession {
    vxtest::TempDir home;
    fs::path job = home / "job folder";
    Session s{home.path()};
    int decks = 0;

    // Water as the model; the program folder with a fake executable `exe`
    // whose body is `body`.
    JobSession(bool firefly, const std::string& exe, const std::string& body) {
        fs::create_directories(job);
        vxtest::WriteText(home / "w.xyz", "3\n\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n");
        s.Load.CurrentFileName = (home / "w.xyz").string();
        SelectLoadEngine(s);
        s.Set.GamessBase = s.Set.WinGamessBase = job.string();
        s.Set.GamessExeName = s.Set.WinGamessExeName = exe;
        vxtest::WriteText(job / (firefly ? exe : "rungms"), "#!/bin/bash\n" + body + "\n");
        fs::permissions(job / (firefly ? exe : "rungms"), fs::perms(0755));
        EXPECT_TRUE(firefly ? Gamess1Click(s) : WinGamess1Click(s));
        Form().Edit7.Text = "run 1";
    }
    GamessOptionsForm& Form() { return *s.Gamess.Form12; }
    // Runs the job with a deck writer that sets the run type as the composer would.
    void Run(bool optimize, bool hessian = false) {
        RunGamessJob(s, [&](Session& ss) {
            ++decks;
            ss.Gamess.RunTypeOptimize = optimize;
            ss.Gamess.RunTypeHessian = hessian;
            ss.Gamess.RunTypeEnergy = ss.Gamess.RunTypeIRC = false;
            return SaveLines(job / "INPUT", {" $CONTRL $END"});
        });
    }
};

const std::string kWaterBlock =
    " COORDINATES OF ALL ATOMS ARE (ANGS)\n   ATOM   CHARGE       X              Y              Z\n"
    " ------------------------------------------------------------\n"
    " O           8.0   0.0000000000   0.0000000000   0.1173000000\n"
    " H           1.0   0.0000000000   0.7572000000  -0.4692000000\n"
    " H           1.0   0.0000000000  -0.7572000000  -0.4692000000\n\n";

std::string Cat(const char* shared) { return "cat \"" + vxtest::SharedData(shared).string() + "\""; }

}  // namespace

TEST(GamessJobRunner, FireflyOptimisationIsReadBack) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    JobSession j(true, "firefly", Cat("firefly/dvb_gopt_a.out") + "\necho punch > PUNCH");
    const std::string before = j.s.Load.CurrentFileName, caption = j.s.Load.MainCaption;
    j.Form().ComboBox4.SelectText("OPTIMIZE");
    j.Run(true);
    EXPECT_EQ(j.decks, 1);
    EXPECT_TRUE(j.s.log.Contains("*** GAMESS Geometry Optimization has started."));
    EXPECT_TRUE(j.s.log.Contains("*** Please wait patiently. ***"));
    EXPECT_TRUE(j.s.log.Contains("Calculation has finished."));
    EXPECT_TRUE(j.s.log.Contains("Execution of GAMESS terminated normally"));
    EXPECT_EQ(j.s.Mol.MaxAtmNum, 10);  // the symmetry-unique half, as the setting asks by default
    EXPECT_TRUE(j.s.Mol.HasStationaryPoint);
    // The copies under "Vexil", the caption and file name as before, Save not offered.
    for (const char* copy : {"run 1.inp", "run 1.out", "run 1.pun"}) EXPECT_TRUE(fs::exists(j.job / "Vexil" / copy)) << copy;
    EXPECT_EQ(j.s.Load.CurrentFileName, before);
    EXPECT_EQ(j.s.Load.MainCaption, caption);
    EXPECT_FALSE(j.s.Menu.Enabled("Save"));
    EXPECT_TRUE(j.Form().Closed);
    EXPECT_TRUE(j.Form().Button1.Enabled);
}

TEST(GamessJobRunner, GamessUSHessianGivesNormalModes) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    JobSession j(false, "gamess.00.x",
                 Cat("gamess/nh3_ts_ir.out") + "\nmkdir -p scratch\ncp \"" +
                     vxtest::SharedData("gamess/nh3_ts_ir.dat").string() + "\" scratch/Vexil.dat");
    j.s.Gamess.GamessVersionText = "00";
    j.Form().ComboBox4.SelectText("HESSIAN");
    j.Run(false, true);
    EXPECT_TRUE(j.s.log.Contains("Harmonic Vibrational Analysis has started."));
    EXPECT_EQ(j.s.Mol.MaxAtmNum, 4);
    EXPECT_TRUE(j.s.Gamess.GamessNormalTermination);
    EXPECT_TRUE(j.s.log.Contains("Number of Imaginary Frequency : 1"));
    EXPECT_EQ(j.s.Vib.VibFrequency.size(), 12u);
    EXPECT_EQ(j.s.Vib.VibIRIntensity.size(), 12u);
    EXPECT_NEAR(j.s.Vib.VibIRIntensity[0], 21.64357, 1e-9);
    EXPECT_TRUE(j.s.Menu.Enabled("NormalModeViewer1"));
    EXPECT_TRUE(fs::exists(j.job / "Vexil" / "run 1.dat"));
}

TEST(GamessJobRunner, FailedJobsAndOtherStartsChangeNoModel) {
    // A program that fails without output, an old output lying there.
    JobSession j(true, "firefly", "exit 1");
    vxtest::WriteText(j.job / "Vexil.out", " EXECUTION OF GAMESS BEGUN\n");
    vxtest::WriteText(j.job / "Vexil.out_2", " EXECUTION OF GAMESS BEGUN\n");
    const auto x = j.s.Mol.AtomX;
    j.Run(true);
    EXPECT_EQ(j.s.Mol.AtomX, x);
    EXPECT_TRUE(j.s.log.Contains("Warning: Loaded file is not a GAMESS Output!"));

    // Only the input and the scripts: nothing starts.
    JobSession w(true, "firefly", "echo started > started");
    w.Form().SetChecked(w.Form().CheckBox13, true);
    w.Run(true);
    EXPECT_EQ(w.decks, 1);
    EXPECT_TRUE(fs::exists(w.job / "Vexil.sh"));
    EXPECT_FALSE(fs::exists(w.job / "started"));
    EXPECT_TRUE(w.Form().Closed);
    // The monitor copies the running output, loads the copy and shows the summary.
    vxtest::WriteText(w.job / "Vexil.out", " EXECUTION OF GAMESS BEGUN\n" + kWaterBlock + kWaterBlock);
    int summaries = 0;
    w.s.Gamess.SummarizeEnergyChanges = [&](Session&) { ++summaries; };
    MonitorEnergyConvergence(w.s);
    EXPECT_TRUE(fs::exists(w.job / "CopyVexil.out"));
    EXPECT_EQ(w.s.Load.CurrentFileName, (w.job / "CopyVexil.out").string());
    EXPECT_EQ(summaries, 1);

    // Detached: the runner returns while the job waits for the test's signal.
    JobSession d(true, "firefly",
                 "for i in $(seq 200); do [ -f go ] && break; sleep 0.05; done\necho done > finished");
    d.Form().UserCheck(d.Form().RadioButton2);
    d.Run(true);
    EXPECT_FALSE(fs::exists(d.job / "finished"));
    EXPECT_TRUE(d.s.log.Contains("GAMESS Geometry Optimization has started."));
    EXPECT_FALSE(d.s.log.Contains("*** Please wait patiently. ***"));
    vxtest::WriteText(d.job / "go", "");
    for (int i = 0; i < 500 && !fs::exists(d.job / "Vexil.out_2"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    // No base name: said so, nothing written, the dialog stays.
    JobSession n(true, "firefly", "exit 0");
    n.Form().Edit7.Text = "   ";
    n.Run(true);
    EXPECT_EQ(n.s.scripted().messages, StringList{"Please specify the base file name."});
    EXPECT_EQ(n.decks, 0);
    EXPECT_FALSE(n.Form().Closed);
}

// A job that cannot run or that dies says so and why, never that the
// calculation finished, and no output is read as its own.
TEST(GamessJobRunner, AJobThatCannotRunOrDiesSaysWhy) {
    const struct {
        bool firefly;
        const char* program;  // the file in the job folder the script runs
        bool remove;          // the program is taken away before the start
        const char* body;
        const char* said;
    } cases[] = {
        {false, "rungms", true, "exit 0", "\"./rungms\" is missing in "},
        {true, "firefly", true, "exit 0", "\"./firefly\" is missing in "},
        {false, "rungms", false, "kill -TERM $PPID", "Calculation failed: its script was ended by a signal"},
    };
    for (const auto& c : cases) {
        JobSession j(c.firefly, "firefly", c.body);
        if (c.remove) fs::remove(j.job / c.program);
        const auto x = j.s.Mol.AtomX;
        j.Run(true);
        EXPECT_NE(j.s.log.Text().find(c.said), std::string::npos) << c.program << ": " << j.s.log.Text();
        EXPECT_FALSE(j.s.log.Contains("Calculation has finished.")) << c.program;
        EXPECT_FALSE(j.s.log.Contains("Warning: Loaded file is not a GAMESS Output!")) << c.program;
        EXPECT_EQ(j.s.Mol.AtomX, x) << c.program;
        if (c.remove) {
            EXPECT_EQ(j.decks, 0) << c.program;
            EXPECT_FALSE(fs::exists(j.job / "Vexil.sh")) << c.program;
            EXPECT_EQ(j.s.scripted().messages.size(), 1u) << c.program;
        }
    }
}

TEST(GamessJobRunner, BatchFormIsWrittenButNotStarted) {
    JobSession j(true, "firefly.exe", "exit 0");
    j.Form().ComboBox4.SelectText("ENERGY");
    j.Run(false);
    EXPECT_TRUE(fs::exists(j.job / "Vexil.bat"));
    ASSERT_EQ(j.s.scripted().messages.size(), 1u);
    EXPECT_NE(j.s.scripted().messages[0].find("cannot be started on Linux"), std::string::npos);
    EXPECT_FALSE(j.s.log.Contains("Calculation has finished."));
}
