/*
 * Runs the reading of settings at start-up and the saving on close against temporary program
 * folders, then checks the session and the files. A test builds a Session on its folder, puts ini
 * files there, and calls ReadStartupSettings, which fills the Set values, the menu ticks and
 * captions, and the element and TQC tables. The closing tests change Set directly, call
 * SaveSettingsOnClose and read the results back from disk or from the log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TestSupport.h"
#include "session/Session.h"
#include "app/Startup.h"
#include "common/FileText.h"
#include "common/IniFile.h"

using namespace vx;
using vxtest::WriteText;

TEST(Startup, EmptyProgramFolderRunsOnDefaults) {
    vxtest::TempDir dir;
    Session s(dir.path());
    ReadStartupSettings(s);
    // The whole list is compared, so the four other settings files, which are missing too, must
    // not add messages of their own.
    EXPECT_EQ(s.scripted().messages,
              (std::vector<std::string>{"Vexil.ini does not exist. Thus, internal default settings are applied."}));
    EXPECT_TRUE(s.Menu.Checked("AutoZoom1"));
    EXPECT_TRUE(s.Menu.Checked("ShowOnlySymmetryUniqueforGAMESS1"));
    EXPECT_TRUE(s.Menu.Checked("SkipHydrogenBondDetection1"));
    EXPECT_EQ(s.Menu["FMOInput1"].Caption, "FMO 5.5 (Gamess) Control Panel");
    EXPECT_TRUE(s.Menu.Checked("UseFMO55GUI1"));
    EXPECT_FALSE(s.Menu.Checked("UseFMO41GUI1"));
    EXPECT_TRUE(s.Menu.Checked("LinuxMode1"));
    EXPECT_TRUE(s.Menu.Enabled("LinuxMode1"));
    EXPECT_EQ(s.Set.DotRadius, 0.06);
    EXPECT_EQ(s.Set.F140_H2, 656);
    EXPECT_EQ(s.Set.F156_H, 700);
    EXPECT_EQ(s.Set.w3, 1.7);
    EXPECT_EQ(s.Set.s, 0.015);
    EXPECT_EQ(s.Elements.Of("C").Ball, 0.33);
    // Nothing was written by reading.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(Startup, SettingsFilesAreUsed) {
    vxtest::TempDir dir;
    Session s(dir.path());
    WriteText(dir / "Vexil.ini",
              "[BackgroundColor]\r\nBG_Red=1\r\nBG_Green=0.5\r\nBG_Blue=0\r\n[BondProperties]\r\nBondRadius=0.3\r\n"
              "[FMO]\r\nFMOVersion=4.1\r\n[DotSurfaceProperties]\r\nDot_Ball=0.1\r\n[ExternalProgram]\r\n"
              "onlySymUnique=0\r\n[AppControl]\r\nAutoZoom=0\r\nLinux=0\r\n");
    WriteText(dir / "WinPos.ini", "[Form154]\r\nF154_W2=1200\r\n");
    WriteText(dir / "Lissajous.ini", "[Phase]\r\np3=0.5\r\n");
    WriteText(dir / "AtomProp.ini", "[Ball]\r\nN_Ball=0.45\r\n");
    WriteText(dir / "TQC.ini", "[Color]\r\nCys_TQC[0]=0.1\r\n");
    // Ticked beforehand, so the check below shows that reading version 4.1 clears this item as
    // well as ticking the other one.
    s.Menu.SetChecked("UseFMO55GUI1", true);
    ReadStartupSettings(s);
    EXPECT_TRUE(s.scripted().messages.empty());
    EXPECT_EQ(s.Set.BG_Red, 1.0);
    EXPECT_EQ(s.Set.BG_Green, 0.5);
    // No key written above names this radius, so it is not read straight from a file; the
    // comparison allows for rounding in the last places.
    EXPECT_DOUBLE_EQ(s.Set.StickAtomRadius, 0.285);
    EXPECT_EQ(s.Set.DotRadius, 0.1);
    EXPECT_FALSE(s.Menu.Checked("AutoZoom1"));
    EXPECT_FALSE(s.Menu.Checked("ShowOnlySymmetryUniqueforGAMESS1"));
    EXPECT_EQ(s.Menu["FMOInput1"].Caption, "FMO 4.1 (Gamess) Control Panel");
    EXPECT_TRUE(s.Menu.Checked("UseFMO41GUI1"));
    EXPECT_FALSE(s.Menu.Checked("UseFMO55GUI1"));
    EXPECT_FALSE(s.Menu.Checked("LinuxMode1"));
    EXPECT_EQ(s.Set.F154_W2, 1200);
    EXPECT_EQ(s.Set.p3, 0.5);
    EXPECT_EQ(s.Elements.Of("N").Ball, 0.45);
    // The table holds floats: 0.1f is needed here because a float 0.1 does not equal the double
    // 0.1.
    EXPECT_EQ((*s.TQC.Of("Cys"))[0], 0.1f);
}

TEST(Startup, MacModeDisablesTheLinuxItem) {
    vxtest::TempDir dir;
    Session s(dir.path());
    // Both platform keys are on, and the Mac key has to win.
    WriteText(dir / "Vexil.ini", "[AppControl]\r\nWineskinApp=1\r\nLinux=1\r\n[FMO]\r\nFMOVersion=6.0\r\n");
    s.Menu.SetChecked("LinuxMode1", true);
    ReadStartupSettings(s);
    EXPECT_FALSE(s.Menu.Checked("LinuxMode1"));
    EXPECT_FALSE(s.Menu.Enabled("LinuxMode1"));
    EXPECT_EQ(s.Menu["FMOInput1"].Caption, "FMO 6.0 (Gamess) Control Panel");
    // Version 6.0 has its own caption but shares the menu item of 5.5.
    EXPECT_TRUE(s.Menu.Checked("UseFMO55GUI1"));
}

TEST(Startup, CloseSavesFoldersAndPlatformMode) {
    vxtest::TempDir dir;
    Session s(dir.path());
    WriteText(dir / "Vexil.ini", "[AppControl]\nLinux=1\nAutoZoom=0\n");
    ReadStartupSettings(s);
    s.Set.PDB = "/home/u/pdb";
    s.Set.Gamess = "C:\\ff71g\\jobs";
    s.Set.Linux = false;
    SaveSettingsOnClose(s);
    const IniFile dirs(dir / "CurrDir.ini");
    EXPECT_EQ(dirs.ReadSection("CurrDir"),
              (std::vector<std::string>{"PDB", "Gamess", "Gaussian", "GaussianScr", "NBOPAA", "NEDAPAA"}));
    EXPECT_EQ(dirs.ReadString("CurrDir", "PDB", ""), "/home/u/pdb");
    EXPECT_EQ(dirs.ReadString("CurrDir", "Gamess", ""), "C:\\ff71g\\jobs");
    // The test never sets this folder, so the value saved is the default below the program folder.
    EXPECT_EQ(dirs.ReadString("CurrDir", "NEDAPAA", ""), (dir.path() / "Jobs" / "Gaussian").string());
    std::string vexil;
    ASSERT_TRUE(ReadWholeFile(dir / "Vexil.ini", vexil));
    // Linux went from 1 to 0 in its place, AutoZoom kept its value, and the LF line ends became
    // CRLF.
    EXPECT_EQ(vexil, "[AppControl]\r\nLinux=0\r\nAutoZoom=0\r\n");

    // In the Mac mode the platform key is left alone.
    s.Set.WineskinApp = true;
    // The file holds 0, so a write in Mac mode would show up as Linux=1.
    s.Set.Linux = true;
    SaveSettingsOnClose(s);
    ASSERT_TRUE(ReadWholeFile(dir / "Vexil.ini", vexil));
    EXPECT_EQ(vexil, "[AppControl]\r\nLinux=0\r\nAutoZoom=0\r\n");
    EXPECT_TRUE(s.log.Lines().empty());
}

TEST(Startup, CloseReportsAFolderThatCannotBeWritten) {
    vxtest::TempDir dir;
    Session s(dir.path() / "missing-folder");
    // Mac mode keeps Vexil.ini out of the save, which leaves CurrDir.ini as the one write to fail
    // and gives exactly one log line.
    s.Set.WineskinApp = true;
    SaveSettingsOnClose(s);
    ASSERT_EQ(s.log.Lines().size(), 1u);
    EXPECT_EQ(s.log.Lines()[0], "Cannot write " + (dir.path() / "missing-folder" / "CurrDir.ini").string());
}
