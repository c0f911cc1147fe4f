// A fresh install writes GAMESS jobs without any configuration: the program
// folders default to job folders under the program folder, made when a job
// first needs one; a folder that cannot be used is named in the message with
// what is wrong with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "app/SettingsReader.h"
#include "common/FileText.h"
#include "gamess/GamessDeck.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/GamessPreview.h"
#include "gamess/JobScripts.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// A program folder with no settings files, a water model and the Firefly or
// GAMESS (US) dialog open.
struct FreshInstall {
    vxtest::TempDir home;
    Session s{home.path()};
    explicit FreshInstall(bool firefly = true) {
        LoadMenuTable(s.Menu);
        LoadSettings(s);
        Molecule& m = s.Mol;
        m.AtomElement = {"O", "H", "H"};
        m.AtomX = {0, 0, 0};
        m.AtomY = {0, 0.7572, -0.7572};
        m.AtomZ = {0.1173, -0.4692, -0.4692};
        m.MaxAtmNum = 3;
        s.Rebuild.ModelLoaded = true;
        s.Load.CurrentFileName = (home.path() / "water.pdb").string();
        EXPECT_TRUE(firefly ? Gamess1Click(s) : WinGamess1Click(s));
    }
    void Preview() { s.Gamess.Form12->Click(s.Gamess.Form12->Button6); }
};

}  // namespace

TEST(JobFolder, DefaultsAreFoldersUnderTheProgramFolder) {
    vxtest::TempDir home;
    Session s{home.path()};
    LoadSettings(s);
    const fs::path jobs = home.path() / "Jobs";
    EXPECT_EQ(s.Set.GamessBase, (jobs / "Firefly").string());
    EXPECT_EQ(s.Set.WinGamessBase, (jobs / "GAMESS").string());
    EXPECT_EQ(s.Set.GaussianBase, (jobs / "Gaussian").string());
    EXPECT_EQ(s.Set.TinkerBase, (jobs / "TINKER").string());
    EXPECT_EQ(s.Set.MsmsBase, (jobs / "MSMS").string());
    // The executables' names stay settings of their own; a configured folder wins.
    EXPECT_EQ(s.Set.GamessExeName, "firefly.exe");
    WriteWholeFileAtomic(home.path() / "Vexil.ini", "[ExternalProgram]\r\nGamessBase=/opt/firefly\r\n");
    Session t{home.path()};
    LoadSettings(t);
    EXPECT_EQ(t.Set.GamessBase, "/opt/firefly");
}

TEST(JobFolder, PreviewWritesTheDeckIntoAJobFolderMadeForIt) {
    for (const bool firefly : {true, false}) {
        FreshInstall x(firefly);
        const fs::path folder = x.home.path() / "Jobs" / (firefly ? "Firefly" : "GAMESS");
        ASSERT_FALSE(fs::exists(folder));
        x.Preview();
        EXPECT_TRUE(x.s.scripted().messages.empty()) << (x.s.scripted().messages.empty() ? "" : x.s.scripted().messages[0]);
        ASSERT_TRUE(x.s.Gamess.Form57);
        const std::string deck = vxtest::ReadAll(folder / (firefly ? "INPUT" : "Vexil.inp"));
        EXPECT_NE(deck.find(" $CONTRL"), std::string::npos) << folder;
    }
}

TEST(JobFolder, AFolderThatCannotBeUsedIsNamedWithWhatIsWrong) {
    FreshInstall x;
    // A file stands where the job folder would be made (permission bits
    // would not stop a test run as root).
    const fs::path blocker = x.home.path() / "taken";
    ASSERT_TRUE(WriteWholeFileAtomic(blocker, "x"));
    x.s.Set.GamessBase = (blocker / "Firefly").string();
    x.Preview();
    ASSERT_EQ(x.s.scripted().messages.size(), 1u);
    const std::string& m = x.s.scripted().messages[0];
    EXPECT_NE(m.find("The GAMESS input file could not be written: " + (blocker / "Firefly" / "INPUT").string()),
              std::string::npos) << m;
    const std::string refusal =
        "The job folder \"" + (blocker / "Firefly").string() + "\" cannot be made. No job files were written.";
    EXPECT_NE(m.find(refusal), std::string::npos) << m;
    EXPECT_EQ(vxtest::ReadAll(blocker), "x");

    // The job scripts say the same.
    JobScriptOptions o = JobScriptOptionsFromSettings(x.s.Set, "00");
    o.BaseName = "water";
    std::string why;
    EXPECT_FALSE(WriteJobScripts(MakeJobScripts(o), why));
    EXPECT_EQ(why, refusal);
}
