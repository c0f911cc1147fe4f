// Calculations > "TINKER-MM3": the coordinate, keyword and job files line for
// line, and the job run with fake TINKER programs (shell scripts the tests
// write into a TINKER folder of their own): a result read back, no result,
// refusals before anything starts, and the GAMESS SIMOMM deck built from the
// same coordinate lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/ExternalPrograms.h"
#include "common/FileText.h"
#include "gamess/GamessDeck.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "inputs/TinkerJob.h"
#include "io/LoaderCommon.h"
#include "io/SessionForLoads.h"
#include "io/TinkerReader.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// A session with a TINKER folder of its own (holding mm3.prm) and a molecule
// loaded from text in its home folder.
struct TinkerJobSession : vxtest::SaveSession {
    fs::path tinker;                            // the programs and mm3.prm
    // The path is built from the base class's home, which is ready before this member is
    // initialized. Naming the folder does not create it, so a test can check that a refused job
    // left nothing there.
    fs::path jobs = home / "Jobs" / "TINKER";  // where the jobs write, made by the first job
    // The default name holds blanks and an apostrophe, so a test that takes it also runs the
    // quoting of paths in the script and the key file. A test that wants a plain path passes its
    // own name.
    explicit TinkerJobSession(const std::string& folderName = "Tinker's MM3 folder") : tinker(home / folderName) {
        fs::create_directories(tinker);
        vxtest::WriteText(tinker / "mm3.prm", "forcefield MM3-2000\n");
        // Programs and parameters share one folder here. A test that later points TinkerBase
        // elsewhere leaves TinkerPrm valid, so the program folder alone is what gets refused.
        s.Set.TinkerBase = tinker.string();
        s.Set.TinkerPrm = tinker.string();
        // This picks the argument order in which the result file is named before "-k", the order
        // Runs() is compared with below.
        s.Set.Tinker5 = true;
        // Expected columns are compared with the numbers in the loaded text, so centering is
        // switched off before the first load.
        s.Menu.SetChecked("AutoCentering", false);
    }
    fs::path LoadText(const std::string& name, const std::string& text) {
        const fs::path p = home / name;
        vxtest::WriteText(p, text);
        Load(p);
        return p;
    }
    // XYZ text carries no bonds. Both hydrogens lie about 0.957 from the oxygen, near enough to be
    // bonded to it, and the partner columns in the expected coordinate lines come from that.
    fs::path LoadWater() { return LoadText("water.xyz", "3\nwater\nO 0 0 0\nH 0.957 0 0\nH -0.24 0.926 0\n"); }
    // A fake TINKER program `name` in the TINKER folder: it notes its
    // arguments in "runs.txt" and then runs `body`.
    void FakeTinker(const std::string& name, const std::string& body) {
        const fs::path exe = tinker / name;
        // The append keeps one line for each start, so the number of lines counts the runs. The
        // file name is relative and lands in the job folder, because the job script changes there
        // first.
        vxtest::WriteText(exe, "#!/bin/sh\necho \"$@\" >> runs.txt\n" + body + "\n");
        fs::permissions(exe, fs::perms(0755));
        s.Set.TinkerExeName = name;
    }
    // A missing "runs.txt" gives an empty list, which the tests read as "no program was started".
    StringList Runs() {
        StringList l;
        if (FileExists(jobs / "runs.txt")) LoadLines(jobs / "runs.txt", l);
        return l;
    }
    const std::vector<std::string>& Messages() { return s.scripted().messages; }
    // The search covers every message recorded so far and matches a part of the text, so it shows
    // that a message came but not when or how often.
    bool Messaged(const std::string& part) {
        return std::any_of(Messages().begin(), Messages().end(),
                           [&](const std::string& m) { return m.find(part) != std::string::npos; });
    }
};

// The text of the real TINKER water file, or empty when the shared data are absent.
std::string TinkerJobRealWater() {
    const fs::path p = vxtest::SharedData("tinker/water.xyz");
    return FileExists(p) ? vxtest::ReadAll(p) : std::string();
}

// A body for the fake TINKER that writes `text` as its result.
std::string TinkerJobWrites(const std::string& text) { return "cat > Vexil.xyz_2 <<'END'\n" + text + "END"; }

}  // namespace

// ---- the files ----------------------------------------------------------------------------------

TEST(TinkerJobFiles, AtomHeaderKeyAndRunLines) {
    // The array is longer than most calls need; the last argument says how many entries are
    // written. With 2 the line ends in partners 2 and 3, with 1 in partner 2 alone.
    const int partners[] = {2, 3, 4, 5};
    EXPECT_EQ(MM3AtomLine(1, "O", 0, -0.1173, 12.5, 6, partners, 2),
              "     1  O      0.000000   -0.117300   12.500000     6     2     3");
    // The symbol is right-aligned, so "Cl" takes the blank that stands before a one-letter symbol
    // and the coordinates stay in their columns.
    EXPECT_EQ(MM3AtomLine(12, "Cl", -1.25, 0, 0, 12, partners, 1),
              "    12 Cl     -1.250000    0.000000    0.000000    12     2");
    // The width adds up as 6 for the number, 3 for the symbol, 14 for x with its gap, 12 each for
    // y and z, 6 for the type and 4 times 6 for the partners, 77 in all.
    EXPECT_EQ(MM3AtomLine(1, "C", 0, 0, 0, 1, partners, 4).size(), 77u);

    EXPECT_EQ(MM3HeaderLine(3, "C:\\data\\x.pdb"), "     3  *** C:\\data\\x.pdb ***");
    // One character over the limit: the header keeps the last 60 characters, so the leading slash
    // is dropped and the end of the name survives.
    const std::string longName = "/" + std::string(59, 'a') + "b";  // 61 characters
    EXPECT_EQ(MM3HeaderLine(12345, longName), " 12345  *** " + longName.substr(1) + " ***");

    EXPECT_EQ(MM3KeyLines("/opt/tinker/params"), (StringList{"parameters /opt/tinker/params/mm3.prm", "NOVERSION"}));
    // A blank in the folder puts double quotes round the whole path, "mm3.prm" included; without a
    // blank the path stays bare, as in the check before.
    EXPECT_EQ(MM3KeyLines("/opt/my tinker/params"),
              (StringList{"parameters \"/opt/my tinker/params/mm3.prm\"", "NOVERSION"}));

    // The name selects the arguments and its case matters: "newton.exe" has a form of its own,
    // while "Newton.exe" and the unknown "mm3run" get the same form as minimize. When tinker5 is
    // false the result file is not named and the number comes last.
    const struct {
        const char* exe;
        bool tinker5;
        const char* line;
    } runs[] = {
        {"minimize.exe", true, "minimize.exe Vexil.xyz 0.1 Vexil.xyz_2 -k Vexil.key"},
        {"minimize.exe", false, "minimize.exe Vexil.xyz -k Vexil.key 0.1"},
        {"optimize", true, "optimize Vexil.xyz 0.01 Vexil.xyz_2 -k Vexil.key"},
        {"optimize", false, "optimize Vexil.xyz -k Vexil.key 0.01"},
        {"newton.exe", true, "newton.exe Vexil.xyz A  A  0.01 Vexil.xyz_2 -k Vexil.key"},
        {"newton.exe", false, "newton.exe Vexil.xyz -k Vexil.key 0.1"},
        {"Newton.exe", true, "Newton.exe Vexil.xyz 0.1 Vexil.xyz_2 -k Vexil.key"},
        {"Newton.exe", false, "Newton.exe Vexil.xyz -k Vexil.key 0.1"},
        {"mm3run", true, "mm3run Vexil.xyz 0.1 Vexil.xyz_2 -k Vexil.key"},
    };
    for (const auto& r : runs) EXPECT_EQ(TinkerRunLine(r.exe, r.exe, r.tinker5), r.line) << r.exe << " " << r.tinker5;
}

TEST(TinkerJobFiles, ScriptQuotesItsPathsAndRefusesWhatItCannotQuote) {
    const TinkerScript sc = MakeMM3Script("/jobs/Tinker's jobs", "/opt/Tinker's bin", "minimize", true);
    EXPECT_TRUE(sc.Refusal.empty());
    // The order matters. A failed cd ends the script before any file is touched, the input is
    // copied before the program runs, and reading from /dev/null gives a prompt end of file
    // instead of a wait. Removing "Vexil.xyz" before the move means that a run without a result
    // leaves no file of that name.
    EXPECT_EQ(sc.Lines, (StringList{"#!/bin/bash", "cd \"/jobs/Tinker's jobs\" || exit 1", "cp Vexil.xyz Vexil-1.xyz",
                                    "\"/opt/Tinker's bin/minimize\" Vexil.xyz 0.1 Vexil.xyz_2 -k Vexil.key < /dev/null",
                                    "rm -f Vexil.xyz", "mv Vexil.xyz_2 Vexil.xyz"}));
    // These three characters keep a meaning inside double quotes in a shell, so quoting cannot
    // hold them. The apostrophe above is harmless there and is accepted.
    for (const char* folder : {"/opt/$HOME", "/opt/a\"b", "/opt/a`b"}) {
        const TinkerScript bad = MakeMM3Script(folder, "/opt/tinker", "minimize", true);
        EXPECT_TRUE(bad.Lines.empty()) << folder;
        EXPECT_NE(bad.Refusal.find(folder), std::string::npos) << bad.Refusal;
    }
}

TEST(TinkerJobFiles, WaterIsWrittenColumnByColumn) {
    TinkerJobSession j;
    const fs::path water = j.LoadWater();
    // This writes the coordinate and key files without starting a program, so no fake TINKER is
    // needed here.
    ASSERT_TRUE(MakeMM3Input(j.s));
    const StringList xyz = j.Read(j.jobs / "Vexil.xyz");
    ASSERT_EQ(xyz.size(), 4u);
    EXPECT_EQ(xyz[0], MM3HeaderLine(3, water.string()));
    EXPECT_EQ(xyz[1], "     1  O      0.000000    0.000000    0.000000     6     2     3");
    EXPECT_EQ(xyz[2], "     2  H      0.957000    0.000000    0.000000    21     1");
    EXPECT_EQ(xyz[3], "     3  H     -0.240000    0.926000    0.000000    21     1");
    // The same lines are kept in the session as well as on disk, header included; the SIMOMM deck
    // is compared with them further down.
    EXPECT_EQ(j.s.Gamess.SimommLines, xyz);
    // The types follow atom order and match the type column of the three lines above: 6 for the
    // oxygen, 21 for both hydrogens.
    EXPECT_EQ(j.s.Outside.MM3AtomType, (std::vector<int>{6, 21, 21}));
    // The parameter folder (with a blank) is named as Preferences give it.
    EXPECT_EQ(j.Read(j.jobs / "Vexil.key"),
              (StringList{"parameters \"" + (j.tinker / "mm3.prm").string() + "\"", "NOVERSION"}));
    // The raw text is searched because reading a file into lines may hide a carriage return at
    // their ends.
    EXPECT_EQ(vxtest::ReadAll(j.jobs / "Vexil.key").find('\r'), std::string::npos);
}

TEST(TinkerJobFiles, RefusedMoleculesWriteNothing) {
    // The CONECT records bond both other atoms to the oxygen, so the sodium is not isolated and
    // the refusal comes from its missing atom type. The two-letter name starts one column further
    // left, as PDB columns ask.
    const std::string pdbNaOH = vxtest::At({{1, "HETATM"}, {11, "1"}, {14, "O"}, {31, "   0.000   0.000   0.000"}, {78, "O"}}) +
                                "\n" +
                                vxtest::At({{1, "HETATM"}, {11, "2"}, {13, "NA"}, {31, "   1.950   0.000   0.000"}, {77, "NA"}}) +
                                "\n" +
                                vxtest::At({{1, "HETATM"}, {11, "3"}, {14, "H"}, {31, "  -0.300   0.900   0.000"}, {78, "H"}}) +
                                "\nCONECT    1    2    3\nCONECT    2    1\nCONECT    3    1\nEND\n";
    std::string pdbCH5;
    // The hydrogens sit at x = 1 to 5, atom 6 for example at 5.000, too far out to be bonded by
    // distance. The CONECT records that follow give the carbon its five partners.
    for (int a = 1; a <= 6; ++a)
        pdbCH5 += vxtest::At({{1, "HETATM"}, {11, std::to_string(a)}, {14, a == 1 ? "C" : "H"},
                              {31, a == 1 ? "   0.000   0.000   0.000" : "   " + std::to_string(a - 1) + ".000   0.000   0.000"},
                              {78, a == 1 ? "C" : "H"}}) +
                  "\n";
    pdbCH5 += "CONECT    1    2    3    4    5    6\nCONECT    2    1\nCONECT    3    1\nCONECT    4    1\n"
              "CONECT    5    1\nCONECT    6    1\nEND\n";
    const struct {
        const char* what;
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"sodium", "naoh.pdb", pdbNaOH, "Vexil failed to assign MM3 atom type to the atom #2.    Atom Name : NA"},
        {"five partners", "ch5.pdb", pdbCH5, "The atom #1 (C) has more than four bonded partners"},
        {"isolated atom", "h2o.xyz", "3\nhydrogen and oxygen apart\nH 0 0 0\nH 0.74 0 0\nO 9.0 9.0 9.0\n",
         "  ******** WARNING:  There is an isolated atom. ********\r\n\r\nTo execute TINKER-MM3 calculation, make a bond to the atom."},
    };
    for (const auto& c : cases) {
        TinkerJobSession j;
        // The program exists and would succeed, so an empty list of runs shows that the molecule
        // was refused and not that the program was lacking.
        j.FakeTinker("minimize", "exit 0");
        j.LoadText(c.name, c.text);
        ASSERT_GT(j.s.Mol.MaxAtmNum, 0) << c.what << "\n" << JoinLines(j.s.log.Lines(), "\n");
        // A line is planted first, so the check below proves that a refusal clears older
        // coordinate lines and does not merely add none.
        j.s.Gamess.SimommLines = {"stale"};
        Tinker1Click(j.s);
        EXPECT_TRUE(j.Messaged(c.message)) << c.what << ": " << (j.Messages().empty() ? "" : j.Messages().back());
        EXPECT_TRUE(j.s.Gamess.SimommLines.empty()) << c.what;
        EXPECT_TRUE(j.s.Outside.MM3AtomType.empty()) << c.what;
        EXPECT_FALSE(FileExists(j.jobs / "Vexil.xyz")) << c.what;
        EXPECT_FALSE(FileExists(j.jobs / "Vexil.key")) << c.what;
        EXPECT_TRUE(j.Runs().empty()) << c.what;
        EXPECT_FALSE(j.s.Load.TinkerJobFailed) << c.what;
    }
}

// ---- the job ------------------------------------------------------------------------------------

TEST(TinkerJob, ResultIsReadBackUnderTheStructureFilesCaption) {
    const std::string result = TinkerJobRealWater();
    if (result.empty()) GTEST_SKIP() << "shared data folder absent (tinker/water.xyz)";
    TinkerJobSession j;  // the folder's name holds a blank and an apostrophe
    j.FakeTinker("minimize", TinkerJobWrites(result));
    // The starting geometry differs plainly from the result: the first hydrogen begins at x = 0.9
    // and must end near -0.757, which can happen only if the result was read back.
    const fs::path water = j.LoadText("bent water.xyz", "3\nwater\nO 0 0 0\nH 0.9 0.1 0\nH -0.3 0.9 0.2\n");
    const std::string caption = j.s.Load.MainCaption;
    Tinker1Click(j.s);
    EXPECT_TRUE(j.s.log.Contains("*** Tinker(MM3) has started. ***"));
    EXPECT_TRUE(j.s.log.Contains("... finished."));
    EXPECT_EQ(j.Runs(), (StringList{"Vexil.xyz 0.1 Vexil.xyz_2 -k Vexil.key"}));
    ASSERT_EQ(j.s.Mol.MaxAtmNum, 3);
    EXPECT_NEAR(j.s.Mol.AtomX[1], -0.75695, 1e-3);
    EXPECT_NEAR(j.s.Mol.AtomY[2], 0.585882, 1e-3);
    // The input went to TINKER and its copy stays; the result is "Vexil.xyz".
    EXPECT_EQ(j.Read(j.jobs / "Vexil-1.xyz")[0], MM3HeaderLine(3, water.string()));
    EXPECT_FALSE(FileExists(j.jobs / "Vexil.xyz_2"));
    EXPECT_EQ(vxtest::ReadAll(j.jobs / "Vexil.xyz"), result);
    // Two names part here: the structure stays known by the file the user loaded, while saving now
    // points at the result in the job folder.
    EXPECT_EQ(j.s.Load.CurrentFileName, water.string());
    EXPECT_EQ(j.s.Load.MainCaption, caption);
    EXPECT_EQ(j.s.Load.SaveFileName, (j.jobs / "Vexil.xyz").string());
    EXPECT_TRUE(j.s.Menu.Enabled("Save"));
    EXPECT_FALSE(j.s.Load.TinkerJobFailed);
    EXPECT_FALSE(j.s.Outside.TinkerJobRunning);
    EXPECT_TRUE(j.Messages().empty()) << j.Messages().front();

    // Then a molecule of as many atoms with an isolated atom: the warning,
    // no files rewritten, no run.
    j.LoadText("apart.xyz", "3\nhydrogen and oxygen apart\nH 0 0 0\nH 0.74 0 0\nO 9.0 9.0 9.0\n");
    Tinker1Click(j.s);
    EXPECT_TRUE(j.Messaged("There is an isolated atom."));
    // The second molecule has three atoms too, so atom types left from the first job would fit it
    // by count. They must be emptied, not just checked for length.
    EXPECT_TRUE(j.s.Outside.MM3AtomType.empty());
    EXPECT_TRUE(j.s.Gamess.SimommLines.empty());
    EXPECT_EQ(j.Runs().size(), 1u);
    EXPECT_EQ(vxtest::ReadAll(j.jobs / "Vexil.xyz"), result);
}

TEST(TinkerJob, NoResultLeavesTheModelAndListsTheLikelyReasons) {
    TinkerJobSession j("tinker");
    j.FakeTinker("minimize", "exit 1");
    j.LoadWater();
    // An earlier run's result must not be taken for this run's.
    vxtest::WriteText(j.jobs / "Vexil.xyz_2", TinkerJobRealWater().empty()
                                                    ? "     1  Old\n     1  O      1.000000    0.000000    0.000000     1\n"
                                                    : TinkerJobRealWater());
    // Coordinates, caption and file name are copied before the run; reading the planted result
    // would change the first of them.
    const std::vector<double> x = j.s.Mol.AtomX;
    const std::string caption = j.s.Load.MainCaption, file = j.s.Load.CurrentFileName;
    Tinker1Click(j.s);
    // One run shows that the program was started, so what follows is the answer to a missing
    // result and not to a refusal.
    EXPECT_EQ(j.Runs().size(), 1u);
    EXPECT_TRUE(j.s.log.Contains(kTinkerMissing));
    EXPECT_TRUE(j.s.log.Contains("***************** Possible Reasons ****************"));
    EXPECT_EQ(j.s.Mol.AtomX, x);
    EXPECT_EQ(j.s.Load.MainCaption, caption);
    EXPECT_EQ(j.s.Load.CurrentFileName, file);
    EXPECT_FALSE(j.s.Load.TinkerJobFailed);
    // The script removes the input and then finds nothing to move. Had the planted "Vexil.xyz_2"
    // still been there, the move would have brought it back under this name.
    EXPECT_FALSE(FileExists(j.jobs / "Vexil.xyz"));
}

TEST(TinkerJob, FoldersThatCannotServeStartNothing) {
    // A program folder that is missing or cannot be quoted, and a job folder
    // that cannot be made (a file named "Jobs" stands in the way).
    for (const std::string& folder : {std::string("no such folder"), std::string("cost $5"), std::string("Jobs")}) {
        TinkerJobSession j;
        j.FakeTinker("minimize", "exit 0");
        j.LoadWater();
        fs::path named = j.home / folder;
        // Here the program folder is good and the job folder is at fault, so the message must name
        // the full job path and not the file that blocks it.
        if (folder == "Jobs") {
            vxtest::WriteText(named, "not a folder\n");
            named = j.jobs;
        } else {
            // The folder with the dollar sign is really made, so it is refused for its name; "no
            // such folder" stays absent.
            if (folder.find('$') != std::string::npos) fs::create_directories(named);
            j.s.Set.TinkerBase = named.string();
        }
        Tinker1Click(j.s);
        EXPECT_TRUE(j.Messaged(named.string())) << folder;
        EXPECT_FALSE(j.s.log.Contains("*** Tinker(MM3) has started. ***")) << folder;
        for (const fs::path& where : {named, j.jobs}) {
            EXPECT_FALSE(FileExists(where / "Vexil.xyz")) << folder;
            EXPECT_FALSE(FileExists(where / "Vexil.sh")) << folder;
        }
        EXPECT_EQ(j.s.Mol.MaxAtmNum, 3) << folder;
    }
}

namespace {

// A window service whose event pump chooses "TINKER-MM3" again while the
// job runs, once.
struct TinkerJobImpatientUser : RecordedWindows {
    // While this is null the pump does nothing, so the window service can be set up before the
    // session is known.
    Session* s = nullptr;
    bool clicked = false;
    void ProcessEvents() override {
        if (clicked || !s) return;
        // Set before the calls, so that events pumped from inside them cannot start the same
        // clicks again.
        clicked = true;
        Tinker1Click(*s);
        MakeMM3Input(*s);  // the GAMESS deck's writer must not touch the job's files either
    }
};

}  // namespace

TEST(TinkerJob, ASecondStartIsRefusedWhileAJobRuns) {
    TinkerJobSession j;
    // The pause gives the waiting job time to pump events. The copied input then serves as a valid
    // result of three atoms.
    j.FakeTinker("minimize", "sleep 0.3\ncp Vexil-1.xyz Vexil.xyz_2");
    TinkerJobImpatientUser user;
    user.s = &j.s;
    j.s.SetWindows(&user);
    j.LoadWater();
    Tinker1Click(j.s);
    // The window object is declared after the session and is destroyed first, so the session must
    // let go of it here.
    j.s.SetWindows(nullptr);
    EXPECT_TRUE(user.clicked);
    // Two messages are expected, one from the second start and one from the input writer, both
    // called inside the event pump.
    EXPECT_EQ(std::count(j.Messages().begin(), j.Messages().end(),
                         std::string("A TINKER job is still running. Wait until it has finished.")),
              2);
    EXPECT_EQ(j.Runs().size(), 1u);
    EXPECT_EQ(j.s.Mol.MaxAtmNum, 3);
    EXPECT_FALSE(j.s.Outside.TinkerJobRunning);
}

TEST(TinkerJob, SimommDeckCarriesTheCoordinateLines) {
    TinkerJobSession j;
    j.LoadWater();
    j.s.Set.WinGamessBase = (j.home / "gms").string();
    fs::create_directories(j.home / "gms");
    j.s.Set.Linux = j.s.Set.WineskinApp = false;
    ASSERT_TRUE(WinGamess1Click(j.s));
    GamessOptionsForm& f = *j.s.Gamess.Form12;
    f.CheckBox11.Checked = true;
    j.s.Mol.SimommMMAtomList = {"1"};
    TakeGamessOptions(j.s, f);
    SetRunTypeFlags(j.s.Gamess, j.s.Set.runtyp, j.s.Set.exetyp);
    // A deck that could not be composed becomes an empty list, and the test then fails at the
    // search for " $TINXYZ" instead of throwing.
    const StringList deck = ComposeGamessDeck(j.s, f, DeckMode::Job).value_or(StringList{});
    const StringList xyz = j.Read(j.jobs / "Vexil.xyz");
    ASSERT_EQ(xyz.size(), 4u);
    const auto at = std::find(deck.begin(), deck.end(), " $TINXYZ");
    ASSERT_NE(at, deck.end());
    // Six entries are needed from here: the group name, the header, three atoms and " $END".
    // Without this check the iterators below could run past the end.
    ASSERT_GE(deck.end() - at, 6);
    EXPECT_EQ(StringList(at + 1, at + 5), xyz);
    EXPECT_EQ(*(at + 5), " $END");
}

TEST(TinkerJob, LinuxProgramNamesWithoutExeEnableTheCommand) {
    const struct {
        const char* program;
        bool enabled;
    } cases[] = {{"minimize", true}, {"optimize", true}, {"minimize.exe", true}, {"newton", false}, {"Minimize", false}};
    for (const auto& c : cases) {
        TinkerJobSession j;
        j.LoadWater();
        vxtest::WriteText(j.tinker / c.program, "#!/bin/sh\n");
        for (int way = 0; way < 2; ++way) {
            // The item starts in the opposite state, so a check that left it alone would fail for
            // either expected value.
            j.s.Menu.SetEnabled("Tinker1", !c.enabled);
            if (way == 0) CheckExternalPrograms(j.s);
            else CheckExternalProgramFiles(j.s, {});
            EXPECT_EQ(j.s.Menu.Enabled("Tinker1"), c.enabled) << c.program << (way == 0 ? " after a load" : " by Apply");
        }
    }
}
