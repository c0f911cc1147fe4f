// The platform mode switch, the reset of the PDB folder, the periodic
// tables' shared place, the element layout they draw and the SSH / SFTP
// window's memory.
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "app/Commands.h"
#include "app/PeriodicTable.h"
#include "app/PlatformModes.h"
#include "common/IniFile.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Flips the item's check mark first and then runs its command, so a command that looks at the menu
// finds the new state. FindCommand's result is called without a test for null, so the item must
// have a command.
void PlatformChoose(Session& s, const char* item) {
    ToggleMenuItem(s.Menu, item);
    FindCommand(item)(s);
}

TEST(PlatformModes, LinuxWineModeTwiceComesBackWithTwoLines) {
    Session s;
    LoadMenuTable(s.Menu);
    s.Set.Linux = false;
    // Taken after the setup, so that Since(mark) returns only the lines added by the two choices
    // below.
    const size_t mark = s.log.Count();
    PlatformChoose(s, "LinuxMode1");
    EXPECT_TRUE(s.Set.Linux);
    EXPECT_EQ(s.Set.WorksheetTextColor, kMaroon);
    PlatformChoose(s, "LinuxMode1");
    EXPECT_FALSE(s.Set.Linux);
    EXPECT_EQ(s.Set.WorksheetTextColor, kTeal);
    EXPECT_EQ(s.log.Since(mark), (std::vector<std::string>{"*** Linux-WINE mode ***", "*** Windows mode ***"}));
}

TEST(PlatformModes, ResetPdbFolderSaysSoInTwoLines) {
    vxtest::TempDir dir;
    Session s(dir.path());
    LoadMenuTable(s.Menu);
    s.Set.PDB = "/somewhere/else";
    const size_t mark = s.log.Count();
    PlatformChoose(s, "ResetCurrentDirectoryofPDB1");
    EXPECT_EQ(s.Set.PDB, (dir.path() / "PDB").string());
    // The message and the folder are two separate log entries, so the text ends in a blank and the
    // path stands alone.
    EXPECT_EQ(s.log.Since(mark),
              (std::vector<std::string>{"*** Reset current directory of PDB to ", (dir.path() / "PDB").string()}));
}

TEST(PlatformModes, BothPeriodicTablesShareOnePlace) {
    Session s;
    LoadMenuTable(s.Menu);
    const WindowPlace first = OpenPeriodicTable(s, "ShowPeriodicTable1");
    EXPECT_EQ(first.Top, 0);
    EXPECT_EQ(first.Left, 0);
    EXPECT_FALSE(first.LeftByUser);
    EXPECT_FALSE(s.Menu.Enabled("ShowPeriodicTable1"));
    // The closing place is given as top, left. The other table then opens at 120, 340 with
    // LeftByUser set, which shows that the place is kept once and not per table.
    ClosePeriodicTable(s, "ShowPeriodicTable1", {120, 340});
    EXPECT_TRUE(s.Menu.Enabled("ShowPeriodicTable1"));
    const WindowPlace kanji = OpenPeriodicTable(s, "ShowPeriodicTable2");
    EXPECT_EQ(kanji.Top, 120);
    EXPECT_EQ(kanji.Left, 340);
    EXPECT_TRUE(kanji.LeftByUser);
}

TEST(PlatformModes, PeriodicTableCellsAreDistinctAndInTheirGroups) {
    std::set<std::pair<int, int>> cells;
    for (int z = 1; z <= kPeriodicTableElements; ++z) {
        const PeriodicPlace p = PeriodicTablePlace(z);
        // insert() reports false in second when the cell is already taken, so two elements on one
        // cell fail here with the atomic number.
        EXPECT_TRUE(cells.insert({p.Row, p.Column}).second) << z;
        EXPECT_FALSE(KanjiElementName(z).empty()) << z;
        EXPECT_FALSE(ElementName(z).empty()) << z;
    }
    // Rows and columns count from 0. Elements 57 to 71 lie in a row of their own, row 7, from
    // column 2 to column 16; element 72 goes back to row 5, column 3.
    const struct {
        int Z, Row, Column;
        const char* Name;
    } known[] = {{1, 0, 0, "Hydrogen"},   {2, 0, 17, "Helium"},    {5, 1, 12, "Boron"},   {18, 2, 17, "Argon"},
                 {26, 3, 7, "Iron"},      {54, 4, 17, "Xenon"},    {56, 5, 1, "Barium"},  {57, 7, 2, "Lanthanum"},
                 {71, 7, 16, "Lutetium"}, {72, 5, 3, "Hafnium"},   {86, 5, 17, "Radon"}};
    for (const auto& k : known) {
        EXPECT_EQ(PeriodicTablePlace(k.Z).Row, k.Row) << k.Z;
        EXPECT_EQ(PeriodicTablePlace(k.Z).Column, k.Column) << k.Z;
        EXPECT_EQ(ElementName(k.Z), k.Name);
    }
    for (int z : {0, 87}) EXPECT_EQ(ElementName(z), "") << z;
    EXPECT_EQ(KanjiElementName(26), "鐵");
}

TEST(PlatformModes, SshWindowStartsEmptyAndSavesOnlyTheLabelColour) {
    vxtest::TempDir dir;
    Session s(dir.path());
    SshForm f(s);
    f.Open();
    // The joined text is empty only if each of the five fields is empty.
    EXPECT_EQ(f.SshServer + f.SshPort + f.SshUser + f.SshBatchScript + f.SshKeyFile, "");
    EXPECT_FALSE(f.SshV1 || f.SshV2 || f.SftpV2 || f.SftpV3 || f.SftpV4);
    f.SshServer = "host";
    f.SftpV3 = true;
    // The scripted answer to the file dialog that Button2Click opens; it must be set before the
    // click.
    s.scripted().fileNames = {"/home/me/.ssh/id"};
    f.Button2Click();
    EXPECT_EQ(s.scripted().dialogs.back(), "Specify Private Key File for SSH Authentication|");
    EXPECT_TRUE(f.Button3Click());
    EXPECT_EQ(s.Set.Ssh.SshServer, "host");
    EXPECT_EQ(s.Set.Ssh.SshKeyFile, "/home/me/.ssh/id");
    EXPECT_TRUE(s.Set.Ssh.SftpUseV3);
    // Button3Click has put the host and key file into the session's settings, but the file's
    // section list must hold LabelColor alone, so none of the window's values reach the disk.
    IniFile ini(dir.path() / "Vexil.ini");
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"LabelColor"});
    EXPECT_EQ(ini.ReadString("LabelColor", "LB_Red", ""), "1");
}

}  // namespace
