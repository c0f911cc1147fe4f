// "Molecular Surface Calculation Options" and its job, run against a fake
// MSMS (tests/data/msms/fake-msms.sh) that writes real MSMS surface files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "app/OutsideCommands.h"
#include "common/Text.h"
#include "io/LoadDispatch.h"
#include "results/surfaces/MsmsOptions.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Runs `during` at each turn of the event loop while the job waits.
class MsmsJobPump : public RecordedWindows {
public:
    // Empty unless a test sets it, and then ProcessEvents does nothing.
    std::function<void()> during;
    void ProcessEvents() override {
        if (during) during();
    }
};

// Glycine with a TER record as the model, MSMS faked in `folderName`.
struct MsmsJobSession {
    vxtest::TempDir home;
    fs::path folder;                              // the fake MSMS
    // Built from home, which therefore has to be declared above it.
    fs::path jobs = home.path() / "Jobs" / "MSMS";  // where the job writes
    Session s{home.path()};
    MsmsJobPump pump;

    explicit MsmsJobSession(const std::string& folderName = "msms", const char* mode = "") {
        folder = home / folderName;
        fs::create_directories(folder);
        fs::copy_file(vxtest::TestData("msms/fake-msms.sh"), folder / "msms");
        // The job starts this file as a program, so it needs the execute permission.
        fs::permissions(folder / "msms", fs::perms(0755));
        ::setenv("FAKE_MSMS_DATA", vxtest::SharedData("msms").c_str(), 1);
        ::setenv("FAKE_MSMS_MODE", mode, 1);
        s.Set.MsmsBase = folder.string();
        s.Set.MsmsExeName = "msms";
        s.Load.CurrentFileName = vxtest::TestData("msms/gly_ter.pdb").string();
        // The model has to be loaded before Msms1Click, which opens nothing without one.
        SelectLoadEngine(s);
        // Set before the form opens, so that the job it starts waits on this event loop.
        s.SetWindows(&pump);
        Msms1Click(s);
    }
    // pump is declared after s and so is destroyed before it; the session has to let go of the
    // pointer first.
    ~MsmsJobSession() { s.SetWindows(nullptr); }
    // Looked up at each call, so it follows a window that was opened again.
    MsmsOptionsForm& Form() { return *s.Outside.Form14; }
    std::string Script() { return vxtest::ReadAll(jobs / "Vexil.sh"); }
    // The arguments as the program received them, one to a line, after the shell has taken the
    // quotes off.
    StringList Arguments() { return SplitLines(vxtest::ReadAll(folder / "msms.args")); }
};

}  // namespace

TEST(MsmsOptions, StartCalculationReadsTheSurfaceAndLogsVolumeAndArea) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    MsmsJobSession j;
    ASSERT_TRUE(j.s.Outside.Form14);
    EXPECT_FALSE(j.s.Menu.Enabled("Msms1"));
    // Returns only when the job has ended and its output has been read, so the results can be
    // checked straight away.
    j.Form().Button1Click();
    const StyleState& st = j.s.Scene.Styles;
    // An ASSERT, because the lines below index into the vertex vectors.
    ASSERT_EQ(st.PAAVertexCount, 35);
    EXPECT_EQ(st.MsmsFaceCount, 66);
    EXPECT_DOUBLE_EQ(st.PAAVertexX[0], -3.975);
    EXPECT_DOUBLE_EQ(st.PAAVertexY[0], 18.150);
    EXPECT_DOUBLE_EQ(st.PAAVertexZ[0], 15.848);
    EXPECT_DOUBLE_EQ(st.MsmsNormalX[0], 0.209);
    EXPECT_DOUBLE_EQ(st.MsmsNormalY[0], -0.911);
    EXPECT_DOUBLE_EQ(st.MsmsNormalZ[0], 0.355);
    for (const char* line : {"MSMS has started.", "*** Please wait. ***", "Calculation has finished.",
                             "### Numerical Volume and Area calculated by MSMS. ###",
                             "SES_Volume :     123.456 Ang**3", "SES_Area :     234.567 Ang**2"})
        EXPECT_TRUE(j.s.log.Contains(line)) << line;
    EXPECT_NE(j.Script().find(" -de 30 -prob 1.5 "), std::string::npos) << j.Script();
    const fs::path f = j.jobs;
    EXPECT_EQ(j.Arguments(), (StringList{"-if", (f / "Vexil.xyzr").string(), "-de", "30", "-prob", "1.5", "-of",
                                         (f / "Vexil").string()}));
    EXPECT_EQ(SplitLines(vxtest::ReadAll(f / "Vexil.xyzr")).size(), 2u);  // the TER dummy is no sphere
    // The form closes itself after the job but stays in Form14, so its flag can still be read.
    EXPECT_TRUE(j.Form().Closed);
    EXPECT_TRUE(j.s.Menu.Enabled("Msms1"));
    EXPECT_TRUE(j.s.Menu.Enabled("SeeThrough1"));
    EXPECT_TRUE(j.s.scripted().messages.empty());
}

TEST(MsmsOptions, ValuesOfTheBarsReachTheJob) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    // A folder whose path needs quoting, the density preset, expansion 2 and X shift 1.
    MsmsJobSession j("it's a job folder");
    j.Form().Button3Click();
    // Bars 2 to 4 count hundredths: 100 is a probe radius of 1, 200 an expansion of 2 and 100 an X
    // shift of 1.
    j.Form().MoveBar(2, 100);
    j.Form().MoveBar(3, 200);
    j.Form().MoveBar(4, 100);
    EXPECT_EQ(j.Form().Bar(2).Edit, "1");
    EXPECT_EQ(j.Form().Bar(3).Edit, "2");
    j.Form().Button1Click();
    EXPECT_NE(j.Script().find(" -de 3 -prob 1 "), std::string::npos) << j.Script();
    const StyleState& st = j.s.Scene.Styles;
    ASSERT_EQ(st.PAAVertexCount, 35);
    // Expansion first, then shift: -3.975 * 2 + 1 = -6.95. Y is only expanded, to 36.3, and the
    // normals stay as MSMS wrote them.
    EXPECT_DOUBLE_EQ(st.PAAVertexX[0], -3.975 * 2 + 1);
    EXPECT_DOUBLE_EQ(st.PAAVertexY[0], 18.150 * 2);
    EXPECT_DOUBLE_EQ(st.MsmsNormalX[0], 0.209);
    // The density and radius outlive the window, as do the placement values.
    EXPECT_EQ(j.s.Set.MsmsDotDensity, "3");
    EXPECT_EQ(j.s.Set.MsmsProbeRadius, "1");
    Msms1Click(j.s);
    // Bar 1 counts whole units, so the stored density "3" comes back as position 3.
    EXPECT_EQ(j.Form().Bar(1).Position, 3);
    EXPECT_EQ(j.Form().Bar(3).Position, 200);
    EXPECT_EQ(j.Form().Bar(4).Edit, "1");
}

TEST(MsmsOptions, ProbeRadiusBarShowsTheShortestDecimal) {
    MsmsJobSession j;
    struct Case {
        // Divided by 100 and written without trailing zeros: 150 gives "1.5", 100 gives "1" and 5
        // gives "0.05".
        int position;
        const char* text;
    } cases[] = {{150, "1.5"}, {100, "1"}, {5, "0.05"}, {500, "5"}};
    for (const Case& c : cases) {
        j.Form().MoveBar(2, c.position);
        EXPECT_EQ(j.Form().Bar(2).Edit, c.text);
        // The setting follows each move of the bar; it does not wait for the calculation to start.
        EXPECT_EQ(j.s.Set.MsmsProbeRadius, c.text);
    }
}

TEST(MsmsOptions, OpenerTakesTheSettingsAndNeedsAModel) {
    vxtest::TempDir home;
    Session s(home.path());
    Msms1Click(s);  // no model: nothing opens
    EXPECT_FALSE(s.Outside.Form14);
    s.Load.CurrentFileName = vxtest::TestData("msms/gly_ter.pdb").string();
    SelectLoadEngine(s);
    s.Set.MsmsProbeRadius = "1.5";
    s.Set.MsmsDotDensity = "x30";  // hand-edited nonsense: the bar starts at the default
    Msms1Click(s);
    ASSERT_TRUE(s.Outside.Form14);
    EXPECT_EQ(s.Outside.Form14->Bar(2).Position, 150);
    EXPECT_EQ(s.Outside.Form14->Bar(1).Position, 30);
    // Opening also writes the default back, so the unusable text does not stay in the settings.
    EXPECT_EQ(s.Set.MsmsDotDensity, "30");
    EXPECT_EQ(s.recorded().FormsShown(), std::vector<std::string>{"Form14"});
    Msms1Click(s);  // one at a time
    EXPECT_EQ(s.recorded().FormsShown().size(), 1u);
}

TEST(MsmsOptions, AFailedRunKeepsTheEarlierSurfaceAndNeverRereadsOldOutput) {
    // In this mode the fake leaves no surface to read, which makes the run fail.
    MsmsJobSession j("msms", "nothing");
    StyleState& st = j.s.Scene.Styles;
    // A one-vertex surface with 5 in each coordinate, a value the old file below does not contain,
    // so the two cannot be confused.
    st.PAAVertexCount = 1;
    st.PAAVertexX = {5}, st.PAAVertexY = {5}, st.PAAVertexZ = {5};
    // Switched on by hand, so the check after the run can show that a failure does not switch it
    // off.
    j.s.Menu.SetEnabled("SeeThrough1", true);
    // What an earlier run left: it must not be taken for this run's output.
    fs::create_directories(j.jobs);
    vxtest::WriteText(j.jobs / "Vexil.vert", "a\nb\nc\n    1.000     2.000     3.000     1.000     0.000     0.000\n");
    vxtest::WriteText(j.jobs / "Vexil.face", "a\nb\nc\n");
    j.Form().Button1Click();
    EXPECT_EQ(st.PAAVertexCount, 1);
    EXPECT_EQ(st.PAAVertexX, std::vector<double>{5});
    ASSERT_EQ(j.s.scripted().messages.size(), 1u);
    // The message says the file cannot be read, although one was written above: the old output was
    // gone by the time the reader looked for it.
    EXPECT_NE(j.s.scripted().messages[0].find("Vexil.vert cannot be read"), std::string::npos);
    EXPECT_TRUE(j.s.Menu.Enabled("SeeThrough1"));
    EXPECT_TRUE(j.Form().Closed);
    EXPECT_TRUE(j.s.Menu.Enabled("Msms1"));
}

TEST(MsmsOptions, TheWindowStaysWhileItsJobRuns) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    MsmsJobSession j;
    int turns = 0;
    bool closedDuringJob = false;
    // Runs at each turn of the event loop and tries every way out of the window: closing it,
    // Button2 and releasing the form. The results are gathered with |=, so a single turn in which
    // the window closed is enough to fail the test.
    j.pump.during = [&] {
        ++turns;
        closedDuringJob |= j.Form().FormClose();
        j.Form().Button2Click();
        j.Form().Button1Click();  // a second start while running does nothing
        ReleaseMsmsOptionsForm(j.s);
        closedDuringJob |= !j.s.Outside.Form14 || j.Form().Closed;
        EXPECT_FALSE(j.Form().Button1Enabled);
    };
    // Taken before the job starts; it stays valid only because the form survives the attempts to
    // release it.
    MsmsOptionsForm& form = j.Form();
    form.Button1Click();
    // With no turn of the loop, none of the attempts above was made, so passing would prove
    // nothing.
    if (turns == 0) GTEST_SKIP() << "the fake ended before the first turn of the event loop";
    EXPECT_FALSE(closedDuringJob);
    EXPECT_EQ(j.s.Scene.Styles.PAAVertexCount, 35);
    EXPECT_TRUE(form.Closed);
}

TEST(MsmsOptions, ScriptQuotesPathsAndRefusesWhatItCannotHold) {
    const MsmsScript ok = MakeMsmsScript("/tmp/a b", "/opt/m s/msms", "30", "1.5");
    ASSERT_TRUE(ok.Refusal.empty());
    // Paths stand in double quotes, so their spaces hold. The exit after cd keeps MSMS from
    // running in some other folder when the job folder cannot be entered.
    EXPECT_EQ(ok.Lines, (StringList{"#!/bin/bash", "cd \"/tmp/a b\" || exit 1",
                                    "\"/opt/m s/msms\" -if \"/tmp/a b/Vexil.xyzr\" -de 30 -prob 1.5 -of "
                                    "\"/tmp/a b/Vexil\" > \"/tmp/a b/Vexil.out\""}));
    struct Case {
        // Inside double quotes the shell still expands $ and backquotes, so paths with them are
        // refused. Density and probe radius stand unquoted and must be plain numbers: "1.5 -x"
        // would add an option, "30; ..." would start a second command, and an empty density would
        // make -prob the value of -de.
        const char *folder, *exe, *density, *probe;
    } refused[] = {
        {"/tmp/$HOME", "/x/msms", "30", "1.5"},
        {"/tmp", "/x/`id`", "30", "1.5"},
        {"/tmp", "/x/msms", "30; rm -rf ~", "1.5"},
        {"/tmp", "/x/msms", "30", "1.5 -x"},
        {"/tmp", "/x/msms", "", "1.5"},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(MakeMsmsScript(c.folder, c.exe, c.density, c.probe).Refusal.empty()) << c.folder << c.exe
                                                                                          << c.density << c.probe;
}
