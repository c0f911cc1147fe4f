// Writing Vexil.ini: "Save Current Preferences", "Save Position and Size",
// and a restart that reads back what the preference windows changed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Commands.h"
#include "session/MenuTable.h"
#include "app/PreferenceForms.h"
#include "session/Session.h"
#include "app/SettingsWriter.h"
#include "app/Startup.h"
#include "common/IniFile.h"

using namespace vx;

namespace {

std::vector<std::string> WrittenLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// The file "Save Current Preferences" makes from nothing, with every setting
// at its start-up value.
const char* const kExpected[] = {
    "[OpenGL]",
    "L0x=0", "L0y=0", "L0z=10", "L0w=0", "L1x=0", "L1y=0", "L1z=0", "L1w=0", "L2x=0", "L2y=0",
    "L2z=0", "L2w=0", "L3x=0", "L3y=0", "L3z=0", "L3w=0", "L4x=0", "L4y=0", "L4z=0", "L4w=0",
    "SHININESS=128",
    "L0SR=0.4", "L0SG=0.4", "L0SB=0.4", "L0SA=0.4",
    "L0AR=0", "L0AG=0", "L0AB=0", "L0AA=1",
    "L0DR=1", "L0DG=1", "L0DB=1", "L0DA=1",
    "L0CA=1", "L1CA=1", "L2CA=1", "L3CA=1", "L4CA=1",
    "[AppControl]",
    "Linux=1",
    "[BondProperties]",
    "Bond_Color[0]=0.9", "Bond_Color[1]=0.9", "Bond_Color[2]=0.9",
    "Bond_Color[3]=1",
    "BondRadius=0.17", "BondCriterion=2.1", "BondLimit=2.7", "HX_Max=1.5",
    "H_Bond_Color[0]=0", "H_Bond_Color[1]=1", "H_Bond_Color[2]=0.5", "H_Bond_Color[3]=1",
    "H_BondCriterion=2.5", "H_BondAngleCriterion=90",
    "[BackgroundColor]",
    "BG_Red=0", "BG_Green=0.38", "BG_Blue=0.67",
    "[ArrowProperties]",
    "Arrow_Color[0]=0.57", "Arrow_Color[1]=0.9", "Arrow_Color[2]=0.57",
    "Arrow_Color[3]=1",
    "Arrow_Rad=0.03",
    "ArrowHead_Color[0]=0.95", "ArrowHead_Color[1]=0.24", "ArrowHead_Color[2]=0",
    "ArrowHead_Color[3]=1",
    "ArrowHead_Rad=0.1", "ArrowHead_Len=0.2",
    "[GraphicsQuality]",
    "HdivBS=16", "VdivBS=16", "HdivCPK=32", "VdivCPK=32",
    "[SpinningRate]",
    "SpinRate=0.3",
    "[DotSurfaceProperties]",
    "Dot_Color[0]=1", "Dot_Color[1]=1", "Dot_Color[2]=0", "Dot_Color[3]=1",
    "Dot_Ball=0.06",
    "[IsoSurfaceProperties]",
    "ElDensColor[0]=0", "ElDensColor[1]=1", "ElDensColor[2]=0", "ElDensColor[3]=1",
    "P_ElPotColor[0]=1", "P_ElPotColor[1]=0.4", "P_ElPotColor[2]=0", "P_ElPotColor[3]=1",
    "N_ElPotColor[0]=0", "N_ElPotColor[1]=0.7", "N_ElPotColor[2]=1", "N_ElPotColor[3]=1",
    "[MOProperties]",
    "PPhase_Color[0]=1", "PPhase_Color[1]=0", "PPhase_Color[2]=0.5", "PPhase_Color[3]=1",
    "NPhase_Color[0]=0", "NPhase_Color[1]=0", "NPhase_Color[2]=0.5", "NPhase_Color[3]=1",
    "MODotSize=0.03",
    // Missing program locations and GAMESS options take the start-up
    // reader's defaults, so the next start reads what it read before.
    "[ExternalProgram]",
    "TinkerBase=<jobs>/TINKER",
    "TinkerPrm=<jobs>/TINKER",
    "GamessBase=<jobs>/Firefly", "MsmsBase=<jobs>/MSMS", "WinGamessBase=<jobs>/GAMESS", "GaussianBase=<jobs>/Gaussian",
    "MOPACBase=/usr/bin",
    "TinkerExeName=minimize.exe", "TinkerPrmName=amber99.prm", "GamessExeName=firefly.exe",
    "MsmsExeName=msms.exe", "WinGamessExeName=gamess.11-32.exe", "GaussianExeName=g16w.exe",
    "MOPACExeName=mopac",
    "usePCGAMESS=1", "onlySymUnique=1",
    "[GamessOptions]",
    "icharg=0", "mult=1", "scftyp=RHF", "runtyp=OPTIMIZE", "maxit=100", "timlim=600", "memory=20000000",
    "opttol=4", "nstep=100", "method=QA", "hess=GUESS", "gbasis=N31", "dftb=NONE", "ngauss=6", "exetyp=RUN",
    "damp=.TRUE.", "shift=.FALSE.", "rstrct=.FALSE.", "dirscf=.TRUE.", "local=NONE", "guess=HUCKEL", "irest=0",
    "mesh=MEDIUM", "pace=GS2", "saddle=.TRUE.", "forwrd=.FALSE.", "npoint=5", "stride=0.30", "dfttyp=B3LYP",
    "ieden=0", "iepot=0", "homominus=0", "lumoplus=0", "ndfunc=1", "npfunc=0", "nffunc=0", "diffsp=0", "diffs=0",
    "[Miscellaneous]",
    "MolekelBase=<jobs>/Molekel", "MolekelExeName=molekel4.3.win32.exe",
    "[PositionAndSize]",
    "MFTop=106", "MFLeft=411", "MFWidth=608", "MFHeight=586", "F2Top=106", "F2Left=27",
    "[LabelColor]",
    "LB_Red=1", "LB_Green=1", "LB_Blue=0",
    "[Tetrahedron]",
    "TH_red=0.6", "TH_green=0.7", "TH_blue=0.9", "TH_al=0.4", "TH_lw=3",
};

// The file's lines without the empty ones between sections.
std::vector<std::string> NonEmptyLines(const std::filesystem::path& p) {
    std::vector<std::string> out;
    for (auto& l : WrittenLines(vxtest::ReadAll(p)))
        if (!l.empty()) out.push_back(l);
    return out;
}

}  // namespace

TEST(SavePreferences, EmptyFileGetsEveryKeyInOrderWithItsNumberText) {
    vxtest::TempDir dir;
    Session s(dir.path());
    const CommandFn run = FindCommand("SavePreferences1");
    ASSERT_NE(run, nullptr);
    run(s);
    const std::vector<std::string> got = NonEmptyLines(dir / "Vexil.ini");
    // The programs' folders default to job folders under the program folder.
    std::vector<std::string> want(std::begin(kExpected), std::end(kExpected));
    for (std::string& line : want)
        if (const size_t at = line.find("<jobs>"); at != std::string::npos)
            line.replace(at, 6, (dir.path() / "Jobs").string());
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
    EXPECT_EQ(got.size(), want.size());
    EXPECT_EQ(s.RepaintCount, 0);
    EXPECT_EQ(s.log.Lines(), std::vector<std::string>{"Preferences saved to " + (dir / "Vexil.ini").string()});
    EXPECT_TRUE(s.scripted().messages.empty());
}

TEST(SavePreferences, NumbersAreTheShortestTextThatReadsBackTheSame) {
    // A value as typed, set in memory, saved and read at the next start.
    struct Case {
        double typed;
        bool single;  // a single-precision setting (a light, a colour component)
        const char* text;
    };
    const Case cases[] = {
        {0.4, true, "0.4"},       {0.93, true, "0.93"},   {1, true, "1"},          {1e-7, true, "1E-7"},
        {0.123456789, true, "0.12345679"},                {16777217, true, "16777216"},
        {0.17, false, "0.17"},    {2.1, false, "2.1"},    {0.1 + 0.2, false, "0.30000000000000004"},
        {1e-5, false, "1E-5"},    {123456.789, false, "123456.789"},                {-0.0625, false, "-0.0625"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        vxtest::TempDir dir;
        {
            Session s(dir.path());
            if (c.single)
                s.Set.L0SR = float(c.typed);
            else
                s.Set.BondRadius = c.typed;
            ASSERT_TRUE(SavePreferences1Click(s));
        }
        IniFile ini(dir / "Vexil.ini");
        EXPECT_EQ(ini.ReadString(c.single ? "OpenGL" : "BondProperties", c.single ? "L0SR" : "BondRadius", ""), c.text);
        Session next(dir.path());
        ReadStartupSettings(next);
        if (c.single)
            EXPECT_EQ(next.Set.L0SR, float(c.typed));
        else
            EXPECT_EQ(next.Set.BondRadius, c.typed);
    }
}

TEST(SavePreferences, KeepsWhatTheFileHoldsAndCompletesMissingKeys) {
    vxtest::TempDir dir;
    const std::string fmo = "[FMO]\r\nNumNodes=4\r\n; a comment\r\n";
    vxtest::WriteText(dir / "Vexil.ini",
                      fmo + "[ExternalProgram]\r\nGamessBase=\r\nusePCGAMESS=abc\r\nTinkerBase=/opt/tinker\r\n"
                            "DFTBpath1=/d1\r\n[GamessOptions]\r\nopttol=5\r\n[AppControl]\r\nMouseSens=0.2\r\n");
    Session s(dir.path());
    s.Set.BG_Green = 0.12;
    s.Set.Bond_Color[0] = 0.93f;
    s.Set.TinkerBase = "/changed/in/memory";  // not written by this command
    ASSERT_TRUE(SavePreferences1Click(s));
    IniFile ini(dir / "Vexil.ini");
    EXPECT_EQ(ini.ReadString("ExternalProgram", "GamessBase", "x"), "");
    EXPECT_EQ(ini.ReadString("ExternalProgram", "usePCGAMESS", ""), "1");
    EXPECT_EQ(ini.ReadString("ExternalProgram", "onlySymUnique", ""), "1");
    EXPECT_EQ(ini.ReadString("ExternalProgram", "TinkerBase", ""), "/opt/tinker");
    EXPECT_EQ(ini.ReadString("ExternalProgram", "DFTBpath1", ""), "/d1");
    EXPECT_EQ(ini.ReadString("GamessOptions", "opttol", ""), "5");
    EXPECT_EQ(ini.ReadString("GamessOptions", "gbasis", ""), "N31");
    EXPECT_EQ(ini.ReadString("AppControl", "MouseSens", ""), "0.2");
    EXPECT_EQ(ini.ReadString("BackgroundColor", "BG_Green", ""), "0.12");
    EXPECT_EQ(ini.ReadString("BondProperties", "Bond_Color[0]", ""), "0.93");
    EXPECT_EQ(vxtest::ReadAll(dir / "Vexil.ini").substr(0, fmo.size()), fmo);

    // The next start reads the GAMESS options it read before the save.
    Session next(dir.path());
    ReadStartupSettings(next);
    EXPECT_EQ(next.Set.opttol, "5");
    EXPECT_EQ(next.Set.gbasis, "N31");
    EXPECT_EQ(next.Set.damp, ".TRUE.");
    EXPECT_TRUE(next.Set.onlySymUnique);
}

TEST(SavePreferences, AKeptValueInQuotesReadsBackTheSame) {
    const auto repro = vxtest::SharedData("bad/settings-quoted-spaces.ini");
    if (!std::filesystem::exists(repro)) GTEST_SKIP() << "shared bad-input folder absent";
    vxtest::TempDir dir;
    vxtest::WriteText(dir / "Vexil.ini", vxtest::ReadAll(repro));
    const std::string before = IniFile(dir / "Vexil.ini").ReadString("ExternalProgram", "TinkerBase", "");
    ASSERT_EQ(before, " C:\\Tinker ");
    Session s(dir.path());
    ASSERT_TRUE(SavePreferences1Click(s));
    EXPECT_EQ(IniFile(dir / "Vexil.ini").ReadString("ExternalProgram", "TinkerBase", ""), before);
}

TEST(SavePreferences, KeepsTheWindowPlacesSavedByPositionAndSize) {
    vxtest::TempDir dir;
    Session s(dir.path());
    LoadMenuTable(s.Menu);
    WindowPlaces p;
    p.MFTop = 10;
    p.MFLeft = 20;
    p.MFWidth = 900;
    p.MFHeight = 700;
    p.F2Top = 30;
    p.F2Left = 40;
    p.F41Top = 1;  // the tool box is closed: its remembered place is written
    ASSERT_TRUE(SavePositionandSize1Click(s, p));
    EXPECT_EQ(s.log.Lines(), std::vector<std::string>{"Position and size saved to " + (dir / "Vexil.ini").string()});
    IniFile ini(dir / "Vexil.ini");
    EXPECT_EQ(ini.ReadSection("PositionAndSize"),
              (std::vector<std::string>{"MFTop", "MFLeft", "MFWidth", "MFHeight", "F2Top", "F2Left", "F41Top",
                                        "F41Left"}));
    EXPECT_EQ(ini.ReadInteger("PositionAndSize", "F41Top", 0), 250);
    EXPECT_EQ(ini.ReadSection("LabelColor"), (std::vector<std::string>{"LB_Red", "LB_Green", "LB_Blue"}));

    ASSERT_TRUE(SavePreferences1Click(s));
    EXPECT_EQ(ini.ReadInteger("PositionAndSize", "MFTop", 0), 10);
    EXPECT_EQ(ini.ReadInteger("PositionAndSize", "MFWidth", 0), 900);
    EXPECT_EQ(ini.ReadInteger("PositionAndSize", "F2Left", 0), 40);

    p.ToolBoxOpen = true;
    p.F41Top = 77;
    p.F41Left = 88;
    ASSERT_TRUE(SavePositionandSize1Click(s, p));
    EXPECT_EQ(ini.ReadInteger("PositionAndSize", "F41Left", 0), 88);
}

TEST(SavePreferences, AFileThatCannotBeWrittenIsReported) {
    vxtest::TempDir dir;
    std::filesystem::create_directory(dir / "Vexil.ini");
    Session s(dir.path());
    EXPECT_FALSE(SavePreferences1Click(s));
    ASSERT_EQ(s.log.Lines().size(), 1u);
    EXPECT_NE(s.log.Lines()[0].find("Cannot write"), std::string::npos);
    EXPECT_FALSE(SavePositionandSize1Click(s, {}));
}

// A user changes the carbon colour and the bond radius, saves, starts again
// and finds them.
TEST(SavePreferences, ChangesSurviveARestart) {
    vxtest::TempDir dir;
    {
        Session s(dir.path());
        LoadMenuTable(s.Menu);
        ReadStartupSettings(s);
        s.Mol.MaxAtmNum = 1;
        s.Mol.AtomElement = {"C"};
        s.Mol.AtomBallRadius = {0};
        s.Mol.AtomRadius = {0};

        AtomPropertiesForm atoms(s);
        ASSERT_TRUE(atoms.Open());
        atoms.ComboBox1Change("C");
        atoms.MoveBar(0, 80);
        atoms.MoveBar(3, 40);
        ASSERT_TRUE(atoms.Button3Click());
        atoms.Button1Click();

        BondPropertiesForm bonds(s);
        bonds.Open();
        bonds.MoveBar(4, 25);
        bonds.Button1Click();
        ASSERT_TRUE(SavePreferences1Click(s));
    }
    Session s(dir.path());
    ReadStartupSettings(s);
    const ElementProps& c = s.Elements.E[size_t(s.Elements.IndexOf("C"))];
    EXPECT_EQ(c.Color[0], 0.8f);
    EXPECT_EQ(c.Color[1], 0.41f);
    EXPECT_EQ(c.Ball, 0.4);
    EXPECT_EQ(s.Set.BondRadius, 0.25);
    EXPECT_EQ(s.Set.StickAtomRadius, 0.25 * 0.95);
}
