// "Gaussian Utilities" without a display: the batch files of the Windows mode
// line by line, the load buttons and enabling rules, the messages before a
// run, and the shell scripts of the Linux modes run with fake cubegen, formchk
// and freqchk that receive every name unchanged and write what the real ones
// would (a formatted copy, a cube the cube reader loads, a report).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "TestSupport.h"
#include "common/FileText.h"
#include "inputs/GaussianUtilities.h"
#include "results/readers/GaussianCube.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Polls every 20 ms, up to 500 times, so it gives up after roughly 10 seconds. The tests need it
// because a script's output may not be there yet when Button1Click returns. An empty file doesn't
// count: a shell redirection creates its target before anything is written to it.
bool GutAwait(const fs::path& p) {
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(p) && fs::file_size(p) > 0) {
            // The first bytes may be on disk while the writer is still busy, so the caller gets
            // the file a little later than it was seen.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The last two paths stay empty in this mode. The scripts and their Scratch folder are then
// expected under the second one, as in C:\G09W\CubeGen.bat below.
GaussianUtilityPaths GutWindows() { return {false, "C:\\G09W", "", ""}; }

}  // namespace

// Every test gets its own temporary folder, with the fake utilities in g16 and the generated
// scripts in Jobs/Gaussian, so a check on one folder can't be met by a file written to the other.
// `dir` must stay the first member: `s` and `jobs` are initialised from it, and members are built
// in the order of declaration.
struct GaussianUtilitiesFixture : ::testing::Test {
    vxtest::TempDir dir;
    Session s{dir.path()};
    GaussianUtilitiesForm f;
    fs::path gauss;                                    // the utilities
    fs::path jobs = dir.path() / "Jobs" / "Gaussian";  // their scripts
    void SetUp() override {
        gauss = dir / "g16";
        fs::create_directories(gauss);
        s.Set.GaussianBase = gauss.string();
        // A scratch folder that doesn't exist makes the load dialog start in the Gaussian folder
        // instead, which LoadButtonsAndEnablingRules checks through the recorded dialog text.
        s.Set.GaussianScr = (dir / "missing").string();
    }
    // A fake utility in the Gaussian folder; it notes its arguments, one a
    // line, in <name>.args there, then runs `body`.
    void Fake(const std::string& name, const std::string& body) {
        // The quoted "$@" keeps an argument with spaces on one line. The arguments are noted
        // before `body` runs, so the .args file appears even when the body is "exit 1", and the
        // body's exit status becomes the utility's.
        vxtest::WriteText(gauss / name, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + (gauss / (name + ".args")).string() +
                                            "\"\n" + body + "\n");
        fs::permissions(gauss / name, fs::perms(0755));
    }
    StringList Args(const std::string& name) {
        StringList l;
        LoadLines(gauss / (name + ".args"), l);
        return l;
    }
};

TEST(GaussianUtilitiesScripts, BatchFilesOfTheWindowsMode) {
    GaussianUtilitiesForm f;
    f.FormattedCheckFile = "D:\\w\\water.fchk";
    f.Edit5 = "water";
    // The cube goes to the folder of the formatted checkpoint, under the base name in Edit5.
    // Memory, points per side and the orbital are whatever a fresh form holds.
    EXPECT_EQ(CubeGenScript(f, GutWindows()).Lines,
              (StringList{"set path=\"C:\\G09W\"", "cubegen.exe 0 MO=Homo \"D:\\w\\water.fchk\" \"D:\\w\\water.cube\" -2 h",
                          "pause"}));
    EXPECT_EQ(CubeGenScript(f, GutWindows()).Path, "C:\\G09W\\CubeGen.bat");
    // The kind is matched by exact case: "MO" gives MO=Homo above, while "mo" is treated like the
    // densities and gets =SCF. The direction put in ComboBox2 does not show up in any of these
    // lines, not even for CurrentDensity.
    struct Kind {
        std::string kind, field;
    } kinds[] = {{"Density", "Density=SCF"}, {"mo", "mo=SCF"}, {"CurrentDensity", "CurrentDensity=SCF"}};
    for (const Kind& k : kinds) {
        f.ComboBox1Change(k.kind);
        f.ComboBox2 = "Z";
        EXPECT_EQ(CubeGenScript(f, GutWindows()).Lines[1],
                  "cubegen.exe 0 " + k.field + " \"D:\\w\\water.fchk\" \"D:\\w\\water.cube\" -2 h");
    }
    // Sequential: the bounds in either order, the base name without its extension.
    f.ComboBox1Change("MO");
    // From 12 to 9 is run upwards as 9, 10, 11, 12. With the path line and "pause" that makes 6
    // lines, so index 1 is orbital 9 and index 4 is orbital 12. The base name "a.b" loses ".b"
    // before the number is added.
    f.CheckBox6Click(true);
    f.ComboBox6 = "12";
    f.ComboBox7 = "9";
    f.Edit5 = "a.b";
    const StringList seq = CubeGenScript(f, GutWindows()).Lines;
    ASSERT_EQ(seq.size(), 6u);
    EXPECT_EQ(seq[1], "cubegen.exe 0 MO=9 \"D:\\w\\water.fchk\" \"D:\\w\\a_9.cube\" -2 h");
    EXPECT_EQ(seq[4], "cubegen.exe 0 MO=12 \"D:\\w\\water.fchk\" \"D:\\w\\a_12.cube\" -2 h");
    f.ComboBox7 = "twelve";
    EXPECT_EQ(CubeGenScript(f, GutWindows()).Refusal,
              "\"to\" (Generate Sequential Cube MOs): 'twelve' is not a valid integer value.");
    // Both boxes are now unreadable and the refusal names "from", so "from" is checked before
    // "to".
    f.ComboBox6 = "x1";
    EXPECT_EQ(CubeGenScript(f, GutWindows()).Refusal,
              "\"from\" (Generate Sequential Cube MOs): 'x1' is not a valid integer value.");
    f.ComboBox6 = "12";

    f.CheckFile = "D:\\w\\h2o.chk";
    f.Edit4 = "h2o.fch";
    // The conversion works on a copy with a fixed name in Scratch, and only the two copy commands
    // carry the user's file names. The result returns to the checkpoint's folder under the name in
    // Edit4, or as test.fch when that box is empty.
    const ShellScript chk = FormChkScript(f, GutWindows());
    EXPECT_EQ(chk.Lines, (StringList{"copy \"D:\\w\\h2o.chk\" \"C:\\G09W\\Scratch\\Vexil.chk\"", "set path=\"C:\\G09W\"",
                                     "formchk.exe \"C:\\G09W\\Scratch\\Vexil.chk\" \"C:\\G09W\\Scratch\\Vexil.fch\"",
                                     "copy \"C:\\G09W\\Scratch\\Vexil.fch\" \"D:\\w\\h2o.fch\"", "pause"}));
    EXPECT_EQ(chk.Start, (ShellStartRequest{"", "C:\\G09W\\FormChk.bat", ShellShow::Normal}));
    f.Edit4.clear();
    EXPECT_EQ(FormChkScript(f, GutWindows()).Lines[3], "copy \"C:\\G09W\\Scratch\\Vexil.fch\" \"D:\\w\\test.fch\"");
    // The report takes its name from the checkpoint, h2o.chk giving h2o.freq, and not from Edit4,
    // which is empty at this point.
    EXPECT_EQ(FreqChkScript(f, GutWindows()).Lines,
              (StringList{"copy \"D:\\w\\h2o.chk\" \"C:\\G09W\\Scratch\\Vexil.chk\"", "set path=\"C:\\G09W\"",
                          "freqchk.exe \"C:\\G09W\\Scratch\\Vexil.chk\" n 298.15 1 0 y > \"D:\\w\\h2o.freq\"",
                          "pause"}));
    // Names a batch line cannot hold.
    for (const std::string bad : {"D:\\w\\100%.chk", "D:\\w\\a\"b.chk"}) {
        // cmd expands % even inside double quotes, and a double quote in the name would end the
        // quoting early, so both names are refused instead of being escaped.
        f.CheckFile = bad;
        EXPECT_FALSE(FormChkScript(f, GutWindows()).Refusal.empty()) << bad;
    }
    f.CheckFile = "D:\\w\\h2o.chk";
    // The temperature stands unquoted on the freqchk line, where & would begin a second command.
    // The checkpoint name is put back to a valid one first, so that the refusal can only come from
    // this box.
    f.Edit7 = "298 & del x";
    EXPECT_FALSE(FreqChkScript(f, GutWindows()).Refusal.empty());
}

TEST_F(GaussianUtilitiesFixture, LoadButtonsAndEnablingRules) {
    s.scripted().fileNames = {(dir / "h2o.chk").string()};
    // Loading a .chk selects FormChk (1), proposes the .fch name and makes the file's folder the
    // new scratch folder. The dialog had been opened before that change, hence the Gaussian folder
    // in its recorded text.
    f.Button3Click(s);
    EXPECT_EQ(f.Edit3, "h2o.chk");
    EXPECT_EQ(f.Edit4, "h2o.fch");
    EXPECT_EQ(f.RadioGroup1, 1);
    EXPECT_TRUE(f.Button1Enabled);
    EXPECT_EQ(s.Set.GaussianScr, dir.str());
    EXPECT_EQ(s.scripted().dialogs.back(), "Load Gaussian check file|" + gauss.string());

    // An upper-case extension: the path is taken, nothing shown changes.
    s.scripted().fileNames = {(dir / "sub" / "B.CHK").string()};
    f.Button3Click(s);
    EXPECT_EQ(f.CheckFile, (dir / "sub" / "B.CHK").string());
    EXPECT_EQ(f.Edit3, "h2o.chk");
    EXPECT_EQ(s.Set.GaussianScr, dir.str());

    s.scripted().fileNames = {(dir / "water.fchk").string()};
    // Loading a formatted file switches to CubeGen (0), clears the checkpoint box and proposes the
    // cube's base name. Choosing freqchk (2) afterwards disables the run button, because it works
    // from a checkpoint.
    f.Button4Click(s);
    EXPECT_EQ(f.Edit3, "");
    EXPECT_EQ(f.Edit4, "water.fchk");
    EXPECT_EQ(f.Edit5, "water");
    EXPECT_EQ(f.RadioGroup1, 0);
    EXPECT_TRUE(f.Button1Enabled);
    f.RadioGroup1Click(2);
    EXPECT_FALSE(f.Button1Enabled);

    struct Rule {
        std::string kind;
        bool orbital, field, nucleus;
    } rules[] = {{"MO", true, false, false},
                 {"CurrentDensity", false, true, false},
                 {"ShieldingDensity", false, true, true},
                 {"Density", false, false, false}};
    for (const Rule& r : rules) {
        // The sequence box is ticked again before each change of kind, so the last check of the
        // loop shows that ComboBox1Change unticks it every time, for "MO" too.
        f.CheckBox6Click(true);
        f.ComboBox1Change(r.kind);
        EXPECT_EQ(f.ComboBox5Enabled, r.orbital) << r.kind;
        EXPECT_EQ(f.CheckBox6Enabled, r.orbital) << r.kind;
        EXPECT_EQ(f.ComboBox4Enabled, !r.orbital) << r.kind;
        EXPECT_EQ(f.ComboBox2Enabled, r.field) << r.kind;
        EXPECT_EQ(f.ComboBox3Enabled && f.Edit2Enabled, r.nucleus) << r.kind;
        EXPECT_FALSE(f.CheckBox6 || f.SequenceEnabled) << r.kind;
    }
}

TEST_F(GaussianUtilitiesFixture, MessagesBeforeARunWriteNothing) {
    s.Set.Linux = false;
    f.RadioGroup1Click(0);
    f.Button1Click(s);
    EXPECT_EQ(s.scripted().messages.back(), "Specify base file name of cube MO.");
    // With the base name filled in, the run gets as far as looking for the executable. The order
    // of the checks matters here, since each step removes just the obstacle reported before it.
    f.Edit5 = "w";
    f.Button1Click(s);
    EXPECT_EQ(s.scripted().messages.back(), (gauss / "cubegen.exe").string() + " does NOT exist.");
    // An empty file is enough, as only its existence is checked, and the next message is then
    // about the checkpoint.
    vxtest::WriteText(gauss / "formchk.exe", "");
    f.RadioGroup1Click(1);
    f.Button1Click(s);
    EXPECT_EQ(s.scripted().messages.back(), "Load checkpoint file, before execution of FormChk.");
    // No utility chosen: nothing at all.
    const size_t shown = s.scripted().messages.size();
    f.RadioGroup1 = -1;
    f.Button1Click(s);
    EXPECT_EQ(s.scripted().messages.size(), shown);
    EXPECT_FALSE(fs::exists(jobs / "FormChk.bat") || fs::exists(jobs / "CubeGen.bat"));

    // A loaded checkpoint: the batch file written with CR LF, not started here.
    f.CheckFile = (dir / "h2o.chk").string();
    f.Edit4 = "h2o.fch";
    f.RadioGroup1Click(1);
    const size_t mark = s.log.Count();
    f.Button1Click(s);
    const std::string bytes = vxtest::ReadAll(jobs / "FormChk.bat");
    EXPECT_FALSE(fs::exists(gauss / "FormChk.bat"));
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "pause\r\n");
    // The "set path=" line must begin right after the first CR LF. This shows both the line ending
    // and that exactly one line, the copy into Scratch, comes before it.
    EXPECT_EQ(bytes.find("\r\n") + 2, bytes.find("set path="));
    ASSERT_EQ(s.log.Since(mark).size(), 1u);
    EXPECT_NE(s.log.Since(mark)[0].find("Batch jobs cannot be started on Linux"), std::string::npos);
    // The name of the expected result is stored even though the batch file was not started on this
    // system.
    EXPECT_EQ(f.FormattedCheckFile, (dir / "h2o.fch").string());
}

TEST_F(GaussianUtilitiesFixture, FakeUtilitiesReceiveNamesUnchanged) {
    s.Set.Linux = true;
    Fake("formchk", "cp \"$1\" \"$2\"");
    Fake("freqchk", "echo \"Temperature $3 Kelvin.  Pressure $4 Atm.\"");
    // A space, an apostrophe and a semicolon each split or unbalance a shell word that is quoted
    // wrongly.
    for (const std::string name : {"a b", "it's", "x;y"}) {
        const fs::path chk = dir / (name + ".chk");
        vxtest::WriteText(chk, "checkpoint of " + name);
        s.scripted().fileNames = {chk.string()};
        // Loading a checkpoint also selects FormChk again, which the second and third rounds rely
        // on because the round before ended with freqchk selected.
        f.Button3Click(s);
        f.Button1Click(s);
        ASSERT_TRUE(GutAwait(dir / (name + ".fch"))) << name;
        EXPECT_EQ(vxtest::ReadAll(dir / (name + ".fch")), "checkpoint of " + name);
        // formchk itself sees only the fixed Scratch names. The user's name matters in the copies
        // before and after it, which is why the content is compared as well.
        EXPECT_EQ(Args("formchk"), (StringList{(jobs / "Scratch/Vexil.chk").string(), (jobs / "Scratch/Vexil.fch").string()}));
        f.RadioGroup1Click(2);
        f.Edit8 = "2.5";
        f.Button1Click(s);
        ASSERT_TRUE(GutAwait(dir / (name + ".freq"))) << name;
        EXPECT_EQ(vxtest::ReadAll(dir / (name + ".freq")), "Temperature 298.15 Kelvin.  Pressure 2.5 Atm.\n");
        const std::string script = vxtest::ReadAll(jobs / "FreqChk.sh");
        // A shell would take a carriage return as part of the last word on the line, and "pause"
        // is a command of the batch files alone.
        EXPECT_EQ(script.find('\r'), std::string::npos);
        EXPECT_EQ(script.find("pause"), std::string::npos);
        fs::remove(gauss / "freqchk.args");
    }
    EXPECT_FALSE(fs::exists(dir / "y"));

    // A name the script cannot hold: refused, nothing written or run.
    fs::remove(jobs / "FormChk.sh");
    // The shell carries out $(...) even inside double quotes, so this name would create a file "x"
    // if it got into a script.
    const fs::path bad = dir / "$(touch x).chk";
    vxtest::WriteText(bad, "c");
    s.scripted().fileNames = {bad.string()};
    f.Button3Click(s);
    s.scripted().messages.clear();
    f.Button1Click(s);
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_NE(s.scripted().messages[0].find("cannot take"), std::string::npos);
    EXPECT_FALSE(fs::exists(jobs / "FormChk.sh"));
    // Scripts run on their own, so one started by mistake gets a moment to leave "x" in any of the
    // three folders it might run in.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(dir / "x") || fs::exists(gauss / "x") || fs::exists(jobs / "x"));
}

TEST_F(GaussianUtilitiesFixture, FormChkThenCubeGenGivesACubeTheReaderLoads) {
    const fs::path cube = vxtest::SharedData("cube/cubegen_h2o_5points.cube");
    if (!fs::exists(cube)) GTEST_SKIP() << "cube/cubegen_h2o_5points.cube is not in the shared data";
    s.Set.Linux = true;
    Fake("formchk", "cp \"$1\" \"$2\"");
    // The fourth argument of cubegen is the output file, after memory, kind and formatted
    // checkpoint. The fake copies a real cube there, which gives the reader something valid to
    // load.
    Fake("cubegen", "cp \"" + cube.string() + "\" \"$4\"");
    vxtest::WriteText(dir / "h2o.chk", "checkpoint");
    s.scripted().fileNames = {(dir / "h2o.chk").string()};
    f.Button3Click(s);
    f.Button1Click(s);
    EXPECT_EQ(s.log.Lines().end()[-2], "*** FormChk has started ***");
    EXPECT_EQ(s.log.Lines().back(), "The job's files are in \"" + jobs.string() + "\".");
    // CubeGen takes this file as its input, so the first job must have finished before the second
    // one starts.
    ASSERT_TRUE(GutAwait(dir / "h2o.fch"));
    // The run named the file CubeGen works on next.
    f.RadioGroup1Click(0);
    f.ComboBox1Change("Density");
    f.Edit5 = "h2o density";
    f.Button1Click(s);
    EXPECT_EQ(s.log.Lines().end()[-2], "*** CubeGen has started ***");
    const fs::path made = dir / "h2o density.cube";
    ASSERT_TRUE(GutAwait(made));
    EXPECT_EQ(Args("cubegen"),
              (StringList{"0", "Density=SCF", (dir / "h2o.fch").string(), made.string(), "-2", "h"}));
    // Opened later with the cube reader, like any cube file.
    s.scripted().fileNames = {made.string()};
    LoadGaussianCube4ElDens(s);
    EXPECT_EQ(s.Orbitals.CubeNX, 5) << JoinLines(s.log.Lines(), "\n");
    EXPECT_EQ(s.Mol.MaxAtmNum, 3);
}

TEST_F(GaussianUtilitiesFixture, FailedConversionPassesNoEarlierScratchFileOn) {
    s.Set.Linux = true;
    // Fake writes formchk.args before this exit, and the test waits for that file to know that the
    // failing utility has run.
    Fake("formchk", "exit 1");
    fs::create_directories(jobs / "Scratch");
    vxtest::WriteText(jobs / "Scratch" / "Vexil.fch", "an earlier run's result");
    vxtest::WriteText(dir / "h2o.chk", "checkpoint");
    s.scripted().fileNames = {(dir / "h2o.chk").string()};
    f.Button3Click(s);
    f.Button1Click(s);
    ASSERT_TRUE(GutAwait(gauss / "formchk.args"));
    // Leaves time for a copy step after the failure. Were the old Vexil.fch still in Scratch, it
    // could reach h2o.fch and pass for the new result, so the script has to get rid of it too.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(dir / "h2o.fch"));
    EXPECT_FALSE(fs::exists(jobs / "Scratch" / "Vexil.fch"));
}

TEST(GaussianUtilitiesScripts, OrbitalCountOfAFormattedCheckpoint) {
    vxtest::TempDir dir;
    const std::string head = "water\nSP        RHF                                                         STO-3G\n";
    // The cases are in order of precedence: orbital energies count first, alpha plus beta, 8 + 8 =
    // 16 although there are 8 basis functions. Next come the independent functions, 58 rather than
    // 60, and last the basis functions. Zero means that no count is known, also for an unreadable
    // number or a missing file.
    struct Case {
        const char* what;
        std::string body;
        int orbitals;
    } cases[] = {
        {"alpha and beta energies",
         "Number of basis functions                  I                8\n"
         "Alpha Orbital Energies                     R   N=           8\n  1.0\n"
         "Beta Orbital Energies                      R   N=           8\n  1.0\n",
         16},
        {"independent functions only",
         "Number of basis functions                  I               60\n"
         "Number of independent functions            I               58\n",
         58},
        {"basis functions only", "Number of basis functions                  I               24\n", 24},
        {"no count", "Charge                                     I                0\n", 0},
        {"count no number", "Number of basis functions                  I               x4\n", 0},
    };
    for (const Case& c : cases) {
        const fs::path p = dir / "c.fchk";
        vxtest::WriteText(p, head + c.body);
        EXPECT_EQ(FormattedCheckpointOrbitals(p.string()), c.orbitals) << c.what;
    }
    EXPECT_EQ(FormattedCheckpointOrbitals((dir / "missing.fchk").string()), 0);
    const fs::path water = vxtest::SharedData("fchk/water_mp2.fchk");
    if (fs::exists(water)) {
        EXPECT_GT(FormattedCheckpointOrbitals(water.string()), 0);
    }
}

// "from" and "to" are held to the orbitals there are (a cap when no count is
// known): a typed 2 000 000 000 or the extremes of an int make no script.
TEST(GaussianUtilitiesScripts, SequenceHeldToTheOrbitals) {
    GaussianUtilitiesForm f;
    f.FormattedCheckFile = "/w/water.fchk";
    f.Edit5 = "w";
    f.CheckBox6Click(true);
    const GaussianUtilityPaths p{true, "", "/w/jobs", "/g16/cubegen"};
    // With a known count the upper limit is that count, in either order of the bounds. With 0
    // orbitals the limit is 10000, so 1 to 10000 passes and 10001 is refused. When both bounds are
    // out of range, "from" is the one reported.
    struct Case {
        int orbitals;
        std::string from, to;
        std::string refusedBox;  // empty: the script holds to - from + 1 runs
    } cases[] = {
        {24, "1", "24", ""},
        {24, "24", "1", ""},
        {24, "1", "25", "to"},
        {24, "0", "3", "from"},
        {24, "1", "2000000000", "to"},
        {24, "-2147483648", "2147483647", "from"},
        {0, "1", "10000", ""},
        {0, "1", "10001", "to"},
        {0, "2147483647", "2147483647", "from"},
    };
    for (const Case& c : cases) {
        f.Orbitals = c.orbitals;
        f.ComboBox6 = c.from;
        f.ComboBox7 = c.to;
        const ShellScript out = CubeGenScript(f, p);
        const std::string what = c.from + ".." + c.to + " of " + std::to_string(c.orbitals);
        if (c.refusedBox.empty()) {
            EXPECT_TRUE(out.Refusal.empty()) << what << ": " << out.Refusal;
            // Computed in long long, independently of the form's own arithmetic. From 24 to 1
            // gives |1 - 24| + 1 = 24 runs, and the script has two more lines, 26 in all.
            const long long runs = std::llabs(std::stoll(c.to) - std::stoll(c.from)) + 1;
            EXPECT_EQ(out.Lines.size(), size_t(runs) + 2) << what;
        } else {
            EXPECT_TRUE(out.Lines.empty()) << what;
            // rfind with start position 0 can match only at the beginning, so this tests the
            // prefix. The limit that follows it is checked separately, since it depends on the
            // case.
            EXPECT_EQ(out.Refusal.rfind("\"" + c.refusedBox + "\" takes a whole number from 1 to ", 0), 0u)
                << what << ": " << out.Refusal;
            EXPECT_NE(out.Refusal.find(std::to_string(f.SequenceLimit())), std::string::npos) << out.Refusal;
        }
    }
}

TEST_F(GaussianUtilitiesFixture, SequenceBeyondTheCheckpointWritesNothing) {
    s.Set.Linux = true;
    // The utility must exist, otherwise the run could stop at the message about a missing
    // executable before the bounds matter.
    Fake("cubegen", "exit 0");
    const fs::path fchk = dir / "w.fchk";
    vxtest::WriteText(fchk, "w\nSP RHF STO-3G\nNumber of basis functions                  I                7\n");
    s.scripted().fileNames = {fchk.string()};
    // Loading reads the orbital count from the file, here 7 from the basis functions, and that
    // count becomes the limit for the sequence.
    f.Button4Click(s);
    EXPECT_EQ(f.Orbitals, 7);
    f.CheckBox6Click(true);
    f.ComboBox6 = "1";
    f.ComboBox7 = "2000000000";
    f.Button1Click(s);
    ASSERT_FALSE(s.scripted().messages.empty());
    EXPECT_EQ(s.scripted().messages.back(),
              "\"to\" takes a whole number from 1 to 7 (it reads \"2000000000\"). The formatted checkpoint holds 7 "
              "orbitals. Nothing was written or started.");
    EXPECT_FALSE(fs::exists(jobs / "CubeGen.sh"));
    EXPECT_FALSE(fs::exists(gauss / "cubegen.args"));
    f.ComboBox7 = "7";
    f.Button1Click(s);
    EXPECT_EQ(s.log.Lines().end()[-2], "*** CubeGen has started ***");
    StringList script;
    LoadLines(jobs / "CubeGen.sh", script);
    // Seven runs, orbitals 1 to 7, plus the two other lines of the script.
    EXPECT_EQ(script.size(), 9u);
}

// The other typed numbers of the window: memory and points per side of
// cubegen, temperature, pressure and scale factor of freqchk.
TEST(GaussianUtilitiesScripts, TypedNumbersHeldToTheirRanges) {
    const GaussianUtilityPaths p{true, "", "/w/jobs", "/g16/util"};
    struct Case {
        // A pointer to member, so that one loop can fill a different box in each case.
        std::string GaussianUtilitiesForm::*box;
        const char* text;
        bool cube;                // CubeGen's box, else FreqChk's
        const char* refusal;      // empty: the script is written
    } cases[] = {
        {&GaussianUtilitiesForm::Edit1, "0", true, ""},
        {&GaussianUtilitiesForm::Edit1, "-1", true, "\"memory\" takes a whole number from 0 to 2000000000 (it reads \"-1\")."},
        {&GaussianUtilitiesForm::Edit6, "-4", true, ""},
        {&GaussianUtilitiesForm::Edit6, "80", true, ""},
        {&GaussianUtilitiesForm::Edit6, "-5", true,
         "\"Number of points per side\" takes a whole number from -4 to 1000 (it reads \"-5\")."},
        {&GaussianUtilitiesForm::Edit6, "2000000000", true,
         "\"Number of points per side\" takes a whole number from -4 to 1000 (it reads \"2000000000\")."},
        {&GaussianUtilitiesForm::Edit7, "0", false, "\"Tempereture ( K )\" takes a number from 0.01 to 100000 (it reads \"0\")."},
        {&GaussianUtilitiesForm::Edit8, "1e9", false,
         "\"Pressure ( Atm )\" takes a number from 0.0001 to 100000 (it reads \"1e9\")."},
        {&GaussianUtilitiesForm::Edit9, "0.9613", false, ""},
        {&GaussianUtilitiesForm::Edit9, "x", false, "\"Scale factor for freqs\" takes a number from 0 to 10 (it reads \"x\")."},
    };
    for (const Case& c : cases) {
        // A fresh form per case keeps one refused text from affecting the next. The file names and
        // base name are valid, which leaves the box under test as the only thing to refuse.
        GaussianUtilitiesForm f;
        f.CheckFile = "/w/h2o.chk";
        f.FormattedCheckFile = "/w/h2o.fchk";
        f.Edit5 = "h2o";
        f.*c.box = c.text;
        const ShellScript out = c.cube ? CubeGenScript(f, p) : FreqChkScript(f, p);
        // Tests the first character: an empty string starts with its terminating zero and so means
        // that no refusal is expected.
        if (*c.refusal) {
            EXPECT_EQ(out.Refusal, std::string(c.refusal) + " Nothing was written or started.") << c.text;
            EXPECT_TRUE(out.Lines.empty()) << c.text;
        } else {
            EXPECT_EQ(out.Refusal, "") << c.text;
        }
    }
}
