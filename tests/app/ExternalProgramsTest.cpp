// "Location of External Programs" over a temporary program folder with fake
// executables: paths split and quoted, the warning of everything missing, the
// menu items that follow the files, and what Vexil.ini holds afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "app/ExternalPrograms.h"
#include "app/SettingsReader.h"
#include "common/IniFile.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Both separators are understood whatever the platform. A file directly in a root keeps the
// separator in its folder, as in "/" and "C:\", while a bare name has an empty folder.
TEST(ExternalPrograms, PathsSplitInEitherForm) {
    const struct {
        const char* Path;
        const char* Dir;
        const char* Name;
    } cases[] = {
        {"/opt/gamess/rungms", "/opt/gamess", "rungms"},
        {"/rungms", "/", "rungms"},
        {"C:\\ff71g\\firefly.exe", "C:\\ff71g", "firefly.exe"},
        {"C:\\firefly.exe", "C:\\", "firefly.exe"},
        {"rungms", "", "rungms"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(My_ExtractFileDir(c.Path), c.Dir) << c.Path;
        EXPECT_EQ(My_ExtractFileName(c.Path), c.Name) << c.Path;
    }
}

// A program folder holding every program as a small file, and a session on it.
class Locations : public ::testing::Test {
protected:
    void SetUp() override {
        s_ = std::make_unique<Session>(dir_.path() / "home");
        std::filesystem::create_directories(dir_.path() / "home");
        LoadMenuTable(s_->Menu);
        // These files are all a test starts with. The window checks that they exist, so removing
        // one or typing another path is enough to bring up a warning.
        for (const char* f : {"tinker/minimize.exe", "tinker/Protein.exe", "params/amber99.prm", "params/mm3.prm",
                              "msms/msms", "ff/firefly", "gms/rungms", "g16/g16", "mopac/mopac"})
            Make(f);
        // Fill gives the scratch folder as the bare name "scratch"; it is found beside rungms,
        // which is why it is made here.
        std::filesystem::create_directories(dir_.path() / "gms/scratch");
        s_->Set.Linux = true;
    }
    void Make(const std::string& f) {
        // The parent folders come first, because a file cannot be created in a folder that does
        // not exist.
        std::filesystem::create_directories((dir_.path() / f).parent_path());
        vxtest::WriteText(dir_.path() / f, "#!/bin/sh\n");
    }
    std::string P(const std::string& f) const { return (dir_.path() / f).string(); }
    // Opens the window and fills every box with the programs of the folder.
    ExternalProgramsForm& Fill() {
        form_ = std::make_unique<ExternalProgramsForm>(*s_);
        // Open fills the boxes from the session's settings, so the paths must be typed after it or
        // they would be overwritten.
        form_->Open();
        form_->Edit(1) = P("tinker/minimize.exe");
        form_->Edit(2) = P("ff/firefly");
        form_->Edit(3) = P("msms/msms");
        form_->Edit(4) = P("params/amber99.prm");
        form_->Edit(5) = P("gms/rungms");
        form_->Edit(6) = P("g16/g16");
        form_->Edit(7) = P("mopac/mopac");
        form_->Edit(8) = "scratch";
        return *form_;
    }
    std::string Ini(const char* section, const char* key) {
        // The file is opened anew on each call to see what is on disk, not what the session holds.
        // The default "<missing>" tells an absent key from one saved with an empty value.
        IniFile ini(dir_.path() / "home" / "Vexil.ini");
        return ini.ReadString(section, key, "<missing>");
    }

    // Members are destroyed in reverse order, so the form goes before the session it works on, and
    // the folder goes last.
    vxtest::TempDir dir_;
    std::unique_ptr<Session> s_;
    std::unique_ptr<ExternalProgramsForm> form_;
};

TEST_F(Locations, EverythingPresentSavesQuietlyAndCloses) {
    ExternalProgramsForm& f = Fill();
    // The menu item is off while the window is open, so it cannot be opened twice; closing turns
    // it on again.
    EXPECT_FALSE(s_->Menu.Enabled("LocationofExternalPrograms1"));
    f.RadioGroup1 = 1;
    f.Button1Click();
    EXPECT_TRUE(s_->scripted().messages.empty());
    EXPECT_TRUE(f.Closed);
    EXPECT_TRUE(s_->Menu.Enabled("LocationofExternalPrograms1"));
    const Settings& t = s_->Set;
    // Each path is split at its last separator: "ff/firefly" in the temporary folder gives the
    // base "ff" and the name "firefly". The drive line stays empty because the path has no drive
    // letter.
    EXPECT_EQ(t.GamessBase, P("ff"));
    EXPECT_EQ(t.GamessExeName, "firefly");
    EXPECT_EQ(t.GamessDriveLine, "");
    EXPECT_FALSE(s_->Gamess.UseWineBash);
    EXPECT_FALSE(t.usePCGAMESS);
    for (const char* item : {"Tinker1", "Msms1", "PeptideSequencer1"}) EXPECT_TRUE(s_->Menu.Enabled(item)) << item;
    // None of the files made by SetUp turns this item on, which shows that the items follow the
    // files one by one.
    EXPECT_FALSE(s_->Menu.Enabled("NucleotideSequencer1"));

    // A restart reads the same places back, and the boxes show the paths as typed.
    Session again(dir_.path() / "home");
    LoadMenuTable(again.Menu);
    LoadSettings(again);
    ExternalProgramsForm reopened(again);
    reopened.Open();
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(reopened.Edit(n), f.Edit(n)) << n;
    EXPECT_FALSE(again.Set.usePCGAMESS);
    EXPECT_EQ(Ini("ExternalProgram", "USERSCR"), "scratch");
    // Apply writes the other settings sections as well, not only the one this window edits.
    EXPECT_EQ(Ini("PositionAndSize", "F41Left"), "437");
    EXPECT_EQ(Ini("LabelColor", "LB_Blue"), "0");
}

TEST_F(Locations, QuotesComeOffTheExecutableBoxesOnly) {
    ExternalProgramsForm& f = Fill();
    f.Edit(1) = "\"" + P("tinker/minimize.exe") + "\"";
    // The parameter box keeps its quotes, so the split leaves one at the end of the name. No such
    // file exists, hence the first warning line.
    f.Edit(4) = "\"" + P("params/amber99.prm") + "\"";
    // A lone quote is stripped to nothing. Base and name end up empty, and an empty path is
    // reported like a missing file.
    f.Edit(6) = "\"";
    f.Button1Click();
    EXPECT_EQ(s_->Set.TinkerBase, P("tinker"));
    EXPECT_EQ(s_->Set.TinkerExeName, "minimize.exe");
    EXPECT_EQ(s_->Set.TinkerPrmName, "amber99.prm\"");
    EXPECT_EQ(s_->Set.GaussianBase, "");
    EXPECT_EQ(s_->Set.GaussianExeName, "");
    // All problems are gathered into one message, so exactly one box is expected, and its text is
    // read only after that is known.
    ASSERT_EQ(s_->scripted().messages.size(), 1u);
    EXPECT_EQ(s_->scripted().messages[0],
              "************************ WARNING ************************\r\n"
              "Tinker parameter does not exist in the specified absolute path.\r\n"
              "Gaussian executable does not exist in the specified absolute path.\r\n");
    EXPECT_FALSE(f.Closed);
}

TEST_F(Locations, WarningListsMissingFilesAndRootFolders) {
    ExternalProgramsForm& f = Fill();
    f.Edit(3) = "/msms";  // a root folder, and no such file
    // This path costs two warning lines: the executable is missing, and so is the scratch folder
    // that is looked for beside it.
    f.Edit(5) = "/opt/gamess/rungms";
    f.Edit(7) = "C:\\MOPAC\\mopac.exe";
    // No warning line names this file. Its absence shows in the disabled Tinker1 item and in the
    // log line checked below.
    std::filesystem::remove_all(dir_.path() / "params/mm3.prm");
    f.Button1Click();
    ASSERT_EQ(s_->scripted().messages.size(), 1u);
    EXPECT_EQ(s_->scripted().messages[0],
              "************************ WARNING ************************\r\n"
              "WinGamess executable does not exist in the specified absolute path.\r\n"
              "$USERSCR for Gamess does not exist in the specified absolute path.\r\n"
              "MOPAC executable does not exist in the specified absolute path.\r\n"
              "MSMS executable does not exist in the specified absolute path.\r\n"
              "### Msms executable should not be installed in the root folder. ###\r\n");
    // A warning keeps the window open for corrections, yet the typed values have already gone into
    // the settings and the file.
    EXPECT_FALSE(f.Closed);
    EXPECT_EQ(s_->Set.WinGamessBase, "/opt/gamess");
    // A path with a drive letter also yields a drive line, here "C:" from "C:\MOPAC\mopac.exe".
    EXPECT_EQ(s_->Set.MopacDriveLine, "C:");
    EXPECT_FALSE(s_->Menu.Enabled("Msms1"));
    EXPECT_FALSE(s_->Menu.Enabled("Tinker1"));
    EXPECT_TRUE(s_->log.Contains("MM3 calculation requires optimize.exe or minimize.exe"));
    // Saved all the same.
    EXPECT_EQ(Ini("ExternalProgram", "MsmsBase"), "/");
}

TEST_F(Locations, GamessOptionsKeepTheFileAndFillWhatIsMissing) {
    // The first turn has no file, so opttol is written with its default 4. The second starts with
    // opttol=3, which must survive, while keys the file lacks, such as gbasis, are filled in.
    for (const bool present : {false, true}) {
        std::filesystem::remove(dir_.path() / "home" / "Vexil.ini");
        if (present) vxtest::WriteText(dir_.path() / "home" / "Vexil.ini", "[GamessOptions]\r\nopttol=3\r\n");
        // A new session for each turn keeps values from the turn before out of the second file.
        s_ = std::make_unique<Session>(dir_.path() / "home");
        LoadMenuTable(s_->Menu);
        Fill().Button1Click();
        EXPECT_EQ(Ini("GamessOptions", "opttol"), present ? "3" : "4");
        EXPECT_EQ(Ini("GamessOptions", "gbasis"), s_->Set.gbasis);
        EXPECT_EQ(Ini("Miscellaneous", "MolekelExeName"), "molekel4.3.win32.exe");
    }
}

TEST_F(Locations, DftbFoldersByVersion) {
    for (const char* version : {"5.3", "5.5"}) {
        std::filesystem::remove(dir_.path() / "home" / "Vexil.ini");
        s_->Set.FMOVersion = version;
        ExternalProgramsForm& f = Fill();
        const bool v53 = std::string(version) == "5.3";
        // The two versions are opposites: box 9 is enabled for 5.3 only, and Label15 for 5.5 only.
        EXPECT_EQ(f.EditEnabled[9], v53);
        EXPECT_EQ(f.Label15Enabled, !v53);
        // A folder chosen with "Browse" lands in its box and at once in memory.
        s_->scripted().fileNames = {P("gms")};
        // Button numbers are not box numbers: button 11 fills box 10, and in the next test buttons
        // 9 and 4 fill boxes 7 and 2.
        f.Browse(11);
        EXPECT_EQ(s_->scripted().dialogs.back(), "Select Folder|/");
        EXPECT_EQ(f.Edit(10), P("gms"));
        EXPECT_EQ(s_->Set.DFTBpath2, P("gms"));
        f.Edit(11) = "/typed/only";
        f.Button1Click();
        // A typed folder reaches the file only for 5.3; for 5.5 the key is not written at all.
        EXPECT_EQ(Ini("ExternalProgram", "DFTBpath3"), v53 ? "/typed/only" : "<missing>");
        // Typing differs from browsing: even after Apply the value in memory is still the default,
        // whereas the browsed folder above changed DFTBpath2 at once.
        EXPECT_EQ(s_->Set.DFTBpath3, "C:\\gamess-64\\pbc-0-3");
        EXPECT_TRUE(s_->scripted().messages.empty());
    }
}

TEST_F(Locations, BrowseOffersAllFilesAndCheckBoxFollowsTheItem) {
    ExternalProgramsForm& f = Fill();
    // The answers are used up in order, one for each dialog. The empty one stands for a cancelled
    // dialog.
    s_->scripted().fileNames = {"/usr/bin/mopac", ""};
    f.Browse(9);
    EXPECT_EQ(f.Edit(7), "/usr/bin/mopac");
    EXPECT_EQ(s_->scripted().filters.back(), "Exe files ( *.exe )|*.exe||All files ( *.* )|*");
    EXPECT_TRUE(s_->Load.DialogFolderReset);
    f.Browse(4);  // cancelled: the box stays
    EXPECT_EQ(s_->scripted().dialogs.back(), "Specify Firefly executable|");
    EXPECT_EQ(s_->scripted().filters.back(), "All files ( *.* )|*");
    EXPECT_EQ(f.Edit(2), P("ff/firefly"));

    // The click changes the menu item straight away but leaves the setting alone, so the two can
    // differ until Apply.
    f.CheckBox2Click(false);
    EXPECT_FALSE(s_->Menu.Checked("ShowOnlySymmetryUniqueforGAMESS1"));
    EXPECT_TRUE(s_->Set.onlySymUnique);  // changes on Apply only
    // The link works the other way too: the box takes its state from the menu item, so a change
    // made there shows without a click.
    s_->Menu.SetChecked("ShowOnlySymmetryUniqueforGAMESS1", true);
    EXPECT_TRUE(f.CheckBox2());
}

}  // namespace
