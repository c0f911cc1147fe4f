// "Location of Molekel" as the menu opens it: the path typed or pasted is
// checked, saved to Vexil.ini with the window places and the label colour,
// and "Invoke Molekel" starts a stand-in Molekel made here on the molecule.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "TestSupport.h"
#include "app/Commands.h"
#include "app/Molekel.h"
#include "common/IniFile.h"
#include "edit/EditTestSupport.h"
#include "inputs/MolekelLocation.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;

namespace {

constexpr const char* kMolekelLocationNoFile = "Molekel executable does not exist in the specified absolute path.";

// Every test gets a fresh home folder, a session on it and an executable script that plays
// Molekel, so the launch can be checked by what the script writes.
class MolekelLocation : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "home");
        std::filesystem::create_directories(Folder());
        s_ = std::make_unique<Session>(dir_ / "home");
        LoadMenuTable(s_->Menu);
        // This folder is never created, so the menu item cannot start Molekel and has to ask for
        // its location.
        s_->Set.MolekelBase = (dir_ / "nowhere").string();
        s_->Set.MolekelExeName = "molekel";
        // The stand-in writes its working folder and arguments beside itself.
        vxtest::WriteText(Folder() / "molekel",
                          "#!/bin/bash\ncd \"$(dirname \"$0\")\"\n{ printf '%s\\n' \"$@\"; } > ran.tmp && mv ran.tmp ran.txt\n");
        // The script needs its execute bit, or the launch would fail for a reason unrelated to the
        // path.
        std::filesystem::permissions(Folder() / "molekel", std::filesystem::perms::owner_all);
        vxtest::Build(*s_, {{"O", 0, 0, 0}, {"H", 0.96, 0, 0}}, {vxtest::Conect({1, 2})});
        s_->recorded().Forms = {"Form38"};
    }
    // The space and the apostrophe are deliberate: a launch that does not quote the path properly
    // breaks on this folder.
    std::filesystem::path Folder() const { return dir_ / "mk 4'3"; }
    std::string Exe() const { return (Folder() / "molekel").string(); }
    // The file is opened anew at each call, so it shows what is on disk and not what the session
    // holds. The "<missing>" default separates an absent key from an empty value.
    std::string Ini(const char* section, const char* key) const {
        IniFile ini(dir_ / "home" / "Vexil.ini");
        return ini.ReadString(section, key, "<missing>");
    }
    // The launched script runs on its own, so this polls for its result for up to 400 x 50 ms = 20
    // s. The script writes to ran.tmp and then renames it, so once ran.txt exists it is complete.
    std::string Ran() const {
        for (int k = 0; k < 400 && !std::filesystem::exists(Folder() / "ran.txt"); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return vxtest::ReadAll(Folder() / "ran.txt");
    }
    // The item is enabled first, and the command is then looked up by name as the menu does it.
    void Choose() {
        s_->Menu.SetEnabled("InvokeMolekel1", true);
        FindCommand("InvokeMolekel1")(*s_);
    }
    // Valid only while the window object exists; tests that expect no window look at Form38
    // itself.
    MolekelLocationForm& Form() { return *s_->Outside.Form38; }

    vxtest::TempDir dir_;
    std::unique_ptr<Session> s_;
};

// The text is split at its last slash or backslash, and quotes are dropped only as a pair around
// the whole. A lone quote at either end stays part of the folder or the name, and so does a text
// that is just one quote. A file directly under the root keeps "/" as its folder.
TEST(MolekelPathSplit, QuotesAndSeparators) {
    struct Case {
        const char* typed;
        const char* folder;
        const char* name;
    } cases[] = {
        {"\"/opt/mk/molekel\"", "/opt/mk", "molekel"},
        {"\"/opt/mk/molekel", "\"/opt/mk", "molekel"},
        {"/opt/mk/molekel\"", "/opt/mk", "molekel\""},
        {"C:\\mk 4\\molekel.exe", "C:\\mk 4", "molekel.exe"},
        {"/molekel", "/", "molekel"},
        {"molekel", "", "molekel"},
        {"", "", ""},
        {"\"", "", "\""},
    };
    for (const Case& c : cases) {
        const MolekelPath p = SplitMolekelPath(c.typed);
        EXPECT_EQ(p.Folder, c.folder) << c.typed;
        EXPECT_EQ(p.Name, c.name) << c.typed;
    }
}

TEST_F(MolekelLocation, WrongPathsGiveTheMessageAndWriteNothing) {
    Choose();
    ASSERT_TRUE(s_->Outside.Form38);
    EXPECT_EQ(s_->recorded().FormsShown(), std::vector<std::string>{"Form38"});
    EXPECT_FALSE(Form().Button4.Enabled);
    // The wrong inputs are a quote at the front only, a quote at the end only, nothing, a folder
    // that exists but is no file, and a file that is absent.
    for (const std::string& typed : {"\"" + Exe(), Exe() + "\"", std::string(), Folder().string(),
                                    (Folder() / "absent").string()}) {
        Form().Edit1.Text = typed;
        Form().Click(Form().Button2);
        ASSERT_FALSE(s_->scripted().messages.empty()) << typed;
        EXPECT_EQ(s_->scripted().messages.back(), kMolekelLocationNoFile) << typed;
        EXPECT_FALSE(Form().Button4.Enabled) << typed;
        // A rejected path must leave no trace: no settings file on disk, and the old location
        // still in memory.
        EXPECT_FALSE(std::filesystem::exists(dir_ / "home" / "Vexil.ini")) << typed;
        EXPECT_EQ(s_->Set.MolekelBase, (dir_ / "nowhere").string()) << typed;
    }
}

TEST_F(MolekelLocation, QuotedPathIsSavedAndInvokeStartsMolekelThenTheItemDoesDirectly) {
    // These two values have nothing to do with Molekel. They are changed in memory only, so
    // finding them in the file shows that saving the location writes them too.
    s_->Set.MFLeft = 123;
    s_->Set.Label.LB_Green = 0.5;
    Choose();
    Form().Edit1.Text = "\"" + Exe() + "\"";
    Form().Click(Form().Button2);
    EXPECT_TRUE(s_->scripted().messages.empty());
    EXPECT_TRUE(Form().Button4.Enabled);
    EXPECT_EQ(Ini("Miscellaneous", "MolekelBase"), Folder().string());
    EXPECT_EQ(Ini("Miscellaneous", "MolekelExeName"), "molekel");
    EXPECT_EQ(Ini("PositionAndSize", "MFLeft"), "123");
    EXPECT_EQ(Ini("LabelColor", "LB_Green"), "0.5");

    // A wrong path afterwards: the message, and the valid location stays.
    Form().Edit1.Text = (Folder() / "absent").string();
    Form().Click(Form().Button2);
    EXPECT_EQ(s_->scripted().messages, std::vector<std::string>{kMolekelLocationNoFile});
    // The rejected path replaces neither the saved folder nor the name in memory, so the window
    // can still start the program found before.
    EXPECT_EQ(Ini("Miscellaneous", "MolekelBase"), Folder().string());
    EXPECT_EQ(s_->Set.MolekelExeName, "molekel");

    // The item is greyed so that its being enabled afterwards shows that the window restored it on
    // closing.
    s_->Menu.SetEnabled("InvokeMolekel1", false);
    Form().Click(Form().Button4);
    // The script prints one argument per line: the switch, then the molecule's PDB file, which is
    // written under the session's home and not in Molekel's folder.
    EXPECT_EQ(Ran(), "-pdb\n" + (dir_ / "home" / "Jobs" / "Molekel" / "Vexil.pdb").string() + "\n");
    EXPECT_TRUE(s_->Menu.Enabled("InvokeMolekel1"));
    EXPECT_TRUE(Form().Closed);
    // Closing only marks the form; the object lives on until this call, which is why Closed could
    // still be read above.
    ReleaseMolekelLocationForm(*s_);
    EXPECT_FALSE(s_->Outside.Form38);

    // From now on the item starts Molekel at once, as the next start of the
    // program does from the file.
    std::filesystem::remove(Folder() / "ran.txt");
    Session next(dir_ / "home");
    EXPECT_EQ(next.Ini("Vexil.ini").ReadString("Miscellaneous", "MolekelBase", ""), Folder().string());
    Choose();
    EXPECT_FALSE(s_->Outside.Form38);
    EXPECT_EQ(Ran(), "-pdb\n" + (dir_ / "home" / "Jobs" / "Molekel" / "Vexil.pdb").string() + "\n");
}

TEST_F(MolekelLocation, BrowseCloseAndASettingsFileThatCannotBeWritten) {
    Choose();
    // The second choice is recorded as shown again, hence two entries for one window.
    Choose();  // the open window again, not a second form
    EXPECT_EQ(s_->recorded().FormsShown(), (std::vector<std::string>{"Form38", "Form38"}));
    Form().Edit1.Text = "kept";
    // No file name has been scripted yet, so the dialog counts as cancelled and the typed text
    // must survive.
    Form().Click(Form().Button1);  // cancelled
    EXPECT_EQ(Form().Edit1.Text, "kept");
    EXPECT_EQ(s_->scripted().dialogs.back().substr(0, 27), "Specify Molekel executable|");
    EXPECT_NE(s_->scripted().filters.back().find("All files"), std::string::npos);
    s_->scripted().fileNames = {Exe()};
    Form().Click(Form().Button1);
    EXPECT_EQ(Form().Edit1.Text, Exe());

    // A folder under the settings file's name makes the write fail whatever rights the test runs
    // with, which read-only permissions would not do for an administrator.
    std::filesystem::create_directory(dir_ / "home" / "Vexil.ini");
    Form().Click(Form().Button2);
    ASSERT_EQ(s_->scripted().messages.size(), 1u);
    // Only the start of the message is compared, leaving open whatever text follows the path.
    EXPECT_EQ(s_->scripted().messages[0].rfind("Cannot write " + (dir_ / "home" / "Vexil.ini").string(), 0), 0u);
    EXPECT_TRUE(s_->log.Contains("Cannot write " + (dir_ / "home" / "Vexil.ini").string()));

    s_->Menu.SetEnabled("InvokeMolekel1", false);
    // Closing without a launch must also enable the item again, even though the save before it
    // failed.
    Form().Click(Form().Button3);
    EXPECT_TRUE(s_->Menu.Enabled("InvokeMolekel1"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "Vexil.pdb"));
}

}  // namespace
