/*
 * Drives the reading of the settings from text files on disk to the fields of a session. Most
 * tests write an ini file into a fresh folder, call LoadSettings or LoadDefaultSettings and look
 * at the settings, the view, the menu checks and the messages. The key table is the shared base:
 * it yields the expected text of the shipped defaults file and lets whole-table tests compare
 * every key without naming it. Values worked out from others, such as the stick radius, are
 * checked beside the ones they come from. The reload tests also fix which file wins for a key and
 * the moment at which the windows are told.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "TestSupport.h"
#include "app/Commands.h"
#include "session/Session.h"
#include "app/SettingsReader.h"
#include "common/FileText.h"
#include "common/IniFile.h"
#include "common/Text.h"

using namespace vx;
using vxtest::WriteText;

namespace {

// A session on a fresh folder whose Vexil.ini holds `vexil` (no file when empty).
struct SettingsReadFixture {
    // Declared before the session, which takes its path, and removed after the session is gone.
    vxtest::TempDir dir;
    Session s{dir.path()};
    // The session already exists when the file is written, so nothing of it counts until the test
    // calls LoadSettings or LoadDefaultSettings.
    explicit SettingsReadFixture(const std::string& vexil = {}) {
        if (!vexil.empty()) WriteText(dir / "Vexil.ini", vexil);
    }
};

// Climbs two levels from the test data folder and goes down into data: a test folder /x/tests/data
// gives /x/data/DefaultVexil.ini.
std::filesystem::path ShippedDefaults() {
    return std::filesystem::path(VEXIL_TEST_DATA).parent_path().parent_path() / "data" / "DefaultVexil.ini";
}

// The shipped defaults file: every key of Vexil.ini but WineskinApp and the
// keys whose default lies in the program folder (the job folders), with its
// built-in default, sections in reading order, CRLF line ends. After a change
// of the key table, write it afresh with
//   VEXIL_WRITE_DEFAULT_VEXIL_INI=$PWD/data/DefaultVexil.ini
//     build/tests/vexil_core_tests --gtest_filter='DefaultPreferences.Shipped*'

std::string DefaultVexilIniText() {
    std::string out, section;
    for (const auto& k : VexilIniKeys()) {
        if (k.Key == "WineskinApp" || k.DefaultIn) continue;
        // A heading is written whenever the section name changes, with a blank line before each
        // but the first. This relies on the table keeping a section's keys together; a split
        // section would get two headings.
        if (k.Section != section) {
            if (!section.empty()) out += "\r\n";
            section = k.Section;
            out += "[" + section + "]\r\n";
        }
        out += k.Key + "=" + SettingValueText(k, k.Default) + "\r\n";
    }
    return out;
}

}  // namespace

TEST(SettingsReader, TableHasEveryKeyOnceInSectionOrder) {
    const std::vector<std::pair<std::string, int>> sections = {
        {"OpenGL", 38},         {"AppControl", 29},      {"FreqScaleFactors", 16},     {"FMO", 4},
        {"NMR", 9},             {"UTChem", 3},           {"Utilities", 4},             {"Gaussian", 32},
        {"MOPAC", 20},          {"BondProperties", 14},  {"BackgroundColor", 3},       {"ArrowProperties", 11},
        {"GraphicsQuality", 4}, {"SpinningRate", 1},     {"DotSurfaceProperties", 5},  {"IsoSurfaceProperties", 12},
        {"MOProperties", 9},    {"ExternalProgram", 21}, {"GamessOptions", 38},        {"Miscellaneous", 2},
        {"PositionAndSize", 8}, {"LabelColor", 3},       {"Tetrahedron", 5}};
    std::vector<std::pair<std::string, int>> seen;
    std::set<std::string> keys;
    for (const auto& k : VexilIniKeys()) {
        // Counts runs of equal section names instead of totals, so a section that appears in two
        // places gives two entries and fails the comparison, as does a wrong order.
        if (seen.empty() || seen.back().first != k.Section) seen.emplace_back(k.Section, 0);
        ++seen.back().second;
        // Compared in upper case because the reader ignores letter case: two keys that differ only
        // in case would be the same key in the file.
        EXPECT_TRUE(keys.insert(UpperCase(k.Section + "/" + k.Key)).second) << k.Key;
    }
    EXPECT_EQ(seen, sections);
}

TEST(SettingsReader, NoFileGivesEveryDefault) {
    SettingsReadFixture f;
    // Set against its default first, so that the check seen at the end must come from
    // LoadSettings.
    f.s.Menu.SetChecked("SkipHydrogenBondDetection1", false);
    LoadSettings(f.s);
    const Settings& t = f.s.Set;
    EXPECT_EQ(t.BG_Red, 0.0);
    EXPECT_EQ(t.BG_Green, 0.38);
    EXPECT_EQ(t.BG_Blue, 0.67);
    EXPECT_EQ(t.FMOVersion, "5.5");
    EXPECT_EQ(f.s.View.Zoom, 0.0);
    EXPECT_EQ(t.Light0Position, (RGBA{0, 0, 10, 0}));
    EXPECT_EQ(t.Light4Position, (RGBA{0, 0, 0, 0}));
    EXPECT_EQ(t.Light0Specular, (RGBA{0.4f, 0.4f, 0.4f, 0.4f}));
    EXPECT_EQ(t.Light0Ambient, (RGBA{0, 0, 0, 1}));
    EXPECT_EQ(t.SphereSlices, 16);
    EXPECT_EQ(t.SphereStacks, 16);
    // Worked out from the default bond radius: 0.17 * 0.95 = 0.1615. The right-button sensitivity
    // is likewise a tenth of MouseSens, 0.1 / 10 = 0.01.
    EXPECT_DOUBLE_EQ(t.StickAtomRadius, 0.1615);
    EXPECT_DOUBLE_EQ(t.MouseSensRight, 0.01);
    EXPECT_TRUE(t.Linux);
    EXPECT_EQ(t.MOPACBase + "/" + t.MOPACExeName, "/usr/bin/mopac");
    EXPECT_EQ(t.GnuplotBase + "/" + t.GnuplotExeName, "/usr/bin/gnuplot");
    // The programs' folders are job folders under the program folder.
    EXPECT_EQ(t.TinkerBase, (f.dir.path() / "Jobs" / "TINKER").string());
    // No outside path defaults to a Windows drive on this platform.
    for (const std::string* path : {&t.TinkerPrm, &t.DFTBpath1, &t.DFTBpath2, &t.DFTBpath3, &t.DFTBpath4, &t.MolekelBase,
                                    &t.GamessBase, &t.WinGamessBase, &t.MsmsBase, &t.GaussianBase, &t.MOPACBase})
        EXPECT_EQ(DriveText(*path), "") << *path;
    // This path has no fixed default of its own; without a key it is the same as the TINKER
    // folder.
    EXPECT_EQ(t.TinkerPrm, t.TinkerBase);
    EXPECT_EQ(t.MolekelBase, (f.dir.path() / "Jobs" / "Molekel").string());
    EXPECT_TRUE(f.s.Menu.Checked("SkipHydrogenBondDetection1"));
    EXPECT_FALSE(f.s.Menu.Checked("ShowHydrogenBonds1"));
    EXPECT_FALSE(f.s.Menu.Checked("AutoCentering"));
    EXPECT_TRUE(f.s.scripted().messages.empty());
    // Companion files missing too.
    EXPECT_EQ(t.PDB, (f.dir.path() / "PDB").string());
    // With no program folder set in a file, the current folders end up at the job folders too.
    EXPECT_EQ(t.Gaussian, (f.dir.path() / "Jobs" / "Gaussian").string());
    EXPECT_EQ(t.NEDAPAA, (f.dir.path() / "Jobs" / "Gaussian").string());
    EXPECT_EQ(t.Gamess, (f.dir.path() / "Jobs" / "Firefly").string());
    EXPECT_EQ(t.vdw_X, 2.0);
    EXPECT_EQ(t.FireflyLines[14], "");
}

// One key at a time: the text in the file and what it must give.
TEST(SettingsReader, ValuesAsTheProfileFunctionsReadThem) {
    // The file's whole text and a check on the session after reading it. A check names only the
    // fields its text is about.
    struct Case {
        std::string file;
        std::function<void(const Session&)> check;
    };
    const Case cases[] = {
        // Missing section or key, empty values.
        {"[Other]\r\nAutoZoom=0\r\n", [](const Session& s) { EXPECT_TRUE(s.Set.AutoZoom); }},
        {"[AppControl]\r\nLB_Font=\r\nMouseSens=\r\nSafetyModeLevel=\r\nAutoZoom=\r\n",
         [](const Session& s) {
             // An empty value counts as a value for a string, but not for a number or a boolean:
             // those fall back to their defaults, here 0.1, 300 and true.
             EXPECT_EQ(s.Set.LB_Font, "");
             EXPECT_EQ(s.Set.MouseSens, 0.1);
             EXPECT_EQ(s.Set.SafetyModeLevel, 300);
             EXPECT_TRUE(s.Set.AutoZoom);
         }},
        // Integers: hexadecimal, letters.
        {"[AppControl]\r\nSafetyModeLevel=0x1F4\r\n", [](const Session& s) { EXPECT_EQ(s.Set.SafetyModeLevel, 500); }},
        {"[AppControl]\r\nSafetyModeLevel=many\r\n", [](const Session& s) { EXPECT_EQ(s.Set.SafetyModeLevel, 300); }},
        {"[AppControl]\r\nSafetyModeLevel=12.5\r\n", [](const Session& s) { EXPECT_EQ(s.Set.SafetyModeLevel, 300); }},
        // Booleans are integers.
        {"[AppControl]\r\nAutoZoom=0\r\n", [](const Session& s) { EXPECT_FALSE(s.Set.AutoZoom); }},
        {"[AppControl]\r\nAutoZoom=2\r\nLinux=0\r\n",
         [](const Session& s) {
             // Any integer other than 0 is true, so 2 works like 1.
             EXPECT_TRUE(s.Set.AutoZoom);
             EXPECT_FALSE(s.Set.Linux);
         }},
        {"[AppControl]\r\nAutoZoom=yes\r\nasPNG=true\r\n",
         [](const Session& s) {
             // The words are not integers, so they are not read as true; AutoZoom is true here
             // because that is its default.
             EXPECT_TRUE(s.Set.AutoZoom);
             EXPECT_TRUE(s.Set.asPNG);
         }},
        // Names in other letter case.
        {"[appcontrol]\r\nautozoom=0\r\nEXCEPTIONMESSAGE=off\r\n",
         [](const Session& s) {
             EXPECT_FALSE(s.Set.AutoZoom);
             EXPECT_EQ(s.Set.ExceptionMessage, "off");
         }},
        // Floats: "." only; derived values follow what was read.
        {"[BondProperties]\r\nBondRadius=0.2\r\n", [](const Session& s) { EXPECT_DOUBLE_EQ(s.Set.StickAtomRadius, 0.19); }},
        {"[BondProperties]\r\nBondRadius=0,2\r\n",
         [](const Session& s) {
             // A decimal comma makes the whole text invalid. The value is not cut to 0 but left at
             // the default, and the stick radius follows that default.
             EXPECT_EQ(s.Set.BondRadius, 0.17);
             EXPECT_DOUBLE_EQ(s.Set.StickAtomRadius, 0.1615);
         }},
        {"[BondProperties]\r\nBondRadius=1e999\r\nBondLimit=nan\r\nHX_Max=inf\r\n",
         [](const Session& s) {
             // Too large, not a number and infinite are all refused, each key keeping its own
             // default, so no such value reaches the drawing.
             EXPECT_EQ(s.Set.BondRadius, 0.17);
             EXPECT_EQ(s.Set.BondLimit, 2.7);
             EXPECT_EQ(s.Set.HX_Max, 1.5);
         }},
        {"[AppControl]\r\nMouseSens=0.5\r\n", [](const Session& s) { EXPECT_DOUBLE_EQ(s.Set.MouseSensRight, 0.05); }},
        {"[GraphicsQuality]\r\nHdivBS=8\r\nVdivBS=6\r\nHdivCPK=40\r\nVdivCPK=50\r\n",
         [](const Session& s) {
             // The sphere takes the BS pair, 8 and 6, although the CPK pair is in the file too.
             EXPECT_EQ(s.Set.SphereSlices, 8);
             EXPECT_EQ(s.Set.SphereStacks, 6);
         }},
        {"[AppControl]\r\nEyeZdiff=650\r\n", [](const Session& s) { EXPECT_EQ(s.View.Zoom, 400.0); }},
        {"[AppControl]\r\nEyeZdiff=-650\r\n", [](const Session& s) { EXPECT_EQ(s.View.Zoom, -650.0); }},
        // A colour with one component missing; a single out of float range.
        {"[BondProperties]\r\nBond_Color[0]=0.1\r\nBond_Color[1]=0.2\r\nBond_Color[3]=0.5\r\n",
         [](const Session& s) { EXPECT_EQ(s.Set.Bond_Color, (RGBA{0.1f, 0.2f, 0.9f, 0.5f})); }},
        {"[OpenGL]\r\nL0z=1e300\r\nL1x=2.5\r\n",
         [](const Session& s) {
             // 1e300 fits a double but not a single, so that component keeps its default of 10
             // while L1x, in the same section, is read.
             EXPECT_EQ(s.Set.Light0Position, (RGBA{0, 0, 10, 0}));
             EXPECT_EQ(s.Set.Light1Position, (RGBA{2.5f, 0, 0, 0}));
         }},
        // Menu checks.
        {"[AppControl]\r\nShowHydrogenBonds=1\r\nAutoCentering=1\r\nSkipHBondDetection=0\r\n",
         [](const Session& s) {
             EXPECT_TRUE(s.Menu.Checked("ShowHydrogenBonds1"));
             EXPECT_TRUE(s.Menu.Checked("AutoCentering"));
             EXPECT_FALSE(s.Menu.Checked("SkipHydrogenBondDetection1"));
         }},
        // Line ends, byte-order mark, quotes, duplicates, blanks around names and values.
        {"\xEF\xBB\xBF[FMO]\nFMOVersion=4.1\nNumCPU = 8 \n", [](const Session& s) {
             // The byte-order mark stands right before the first heading and must not hide the
             // section. The blanks around "NumCPU = 8" belong to neither name nor value.
             EXPECT_EQ(s.Set.FMOVersion, "4.1");
             EXPECT_EQ(s.Set.NumCPU, 8);
         }},
        {"[FMO]\rFMOVersion=5.3\rNumCPU=0x10\r", [](const Session& s) {
             // A bare carriage return ends a line as well, and 0x10 is read as 16.
             EXPECT_EQ(s.Set.FMOVersion, "5.3");
             EXPECT_EQ(s.Set.NumCPU, 16);
         }},
        {"[FMO]\r\nFMOVersion=\"5.4\"\r\nFMOVersion=4.1\r\nNumNodes=3\r\nNumNodes=4\r\n", [](const Session& s) {
             // The pair of quotes is dropped, and of two equal keys the first one counts: 5.4 and
             // 3, not 4.1 and 4.
             EXPECT_EQ(s.Set.FMOVersion, "5.4");
             EXPECT_EQ(s.Set.NumNodes, 3);
         }},
        {"[Gaussian]\r\nCustomRoute1=" + std::string(5000, 'R') + "\r\n[FMO]\r\nNumCPU=7\r\n",
         [](const Session& s) {
             // A value is cut to 2047 characters. The rest of the long line is passed over, so the
             // next section is still found and NumCPU is 7.
             EXPECT_EQ(s.Set.CustomRoute1, std::string(2047, 'R'));
             EXPECT_EQ(s.Set.NumCPU, 7);
         }},
    };
    for (const auto& c : cases) {
        // A new folder and session for each case, so that no value left by one can satisfy the
        // next.
        SettingsReadFixture f(c.file);
        LoadSettings(f.s);
        // Names the case in a failure by the start of its text; the cut keeps the 5000-character
        // route out of the output.
        SCOPED_TRACE(c.file.substr(0, 80));
        c.check(f.s);
    }
}

// Too large and too small are treated differently: an overflow gives no value at all, so the
// caller uses its default, while a number too near zero to store is simply 0.
TEST(SettingsReader, FloatTextOutOfRange) {
    EXPECT_EQ(ParseFloat("1e999"), std::nullopt);
    EXPECT_EQ(ParseFloat("-1e999"), std::nullopt);
    // 400 nines are far above the largest double, about 1.8e308, even without an exponent.
    EXPECT_EQ(ParseFloat(std::string(400, '9')), std::nullopt);
    EXPECT_EQ(ParseFloat("1e-999"), 0.0);
    EXPECT_EQ(ParseFloat("0." + std::string(400, '0') + "1"), 0.0);
    EXPECT_EQ(ParseFloat("0.5"), 0.5);
}

TEST(SettingsReader, SingleValuesAreWrittenShort) {
    SettingKey k;
    k.Type = IniType::Single;
    // 0.9f widened to a double is about 0.89999998. The text must be the short one that a single
    // needs, or the written file would fill up with rounding digits.
    EXPECT_EQ(SettingValueText(k, double(0.9f)), "0.9");
    EXPECT_EQ(SettingValueText(k, 10.0), "10");
    EXPECT_EQ(SettingValueText(k, double(0.93f)), "0.93");
    EXPECT_EQ(SettingValueText(k, double(1e-7f)), "1E-7");
}

TEST(SettingsReader, FloatsIgnoreTheProcessLocale) {
    // Copied into a string at once, since the text setlocale returns may be overwritten by the
    // next call.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // The same locale goes by two spellings on different systems. If neither is installed the test
    // is skipped, as there would be nothing to try.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        GTEST_SKIP() << "no de_DE locale";
    // In this locale the decimal sign is a comma, so a reader that followed it would misread 0.25
    // and accept 2,5. The file's rule has to stay the same: point only, and 2,5 gives the default.
    SettingsReadFixture f("[BondProperties]\r\nBondRadius=0.25\r\nBondLimit=2,5\r\n[OpenGL]\r\nL0SR=0.75\r\n");
    LoadSettings(f.s);
    // The locale belongs to the whole process, so it is put back before the tests that follow.
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(f.s.Set.BondRadius, 0.25);
    EXPECT_EQ(f.s.Set.BondLimit, 2.7);
    EXPECT_EQ(f.s.Set.L0SR, 0.75f);
}

TEST(SettingsReader, RootFolderWarning) {
    {
        // A bare drive and an empty folder both count as the root. The two findings are gathered
        // in one message box, one line per program.
        SettingsReadFixture f("[ExternalProgram]\r\nTinkerBase=C:\\\r\nMsmsBase=\r\n");
        LoadSettings(f.s);
        ASSERT_EQ(f.s.scripted().messages.size(), 1u);
        EXPECT_EQ(f.s.scripted().messages[0],
                  "************************ WARNING ************************\r\n"
                  "Tinker executable should not be installed in the root folder.\r\n"
                  "MSMS executable should not be installed in the root folder.");
        // The warning changes nothing: the folder stays as the file gave it.
        EXPECT_EQ(f.s.Set.TinkerBase, "C:\\");
    }
    {
        // One folder below the root is enough to keep the message away.
        SettingsReadFixture f("[ExternalProgram]\r\nTinkerBase=C:\\a\r\n");
        LoadSettings(f.s);
        EXPECT_TRUE(f.s.scripted().messages.empty());
    }
}

TEST(SettingsReader, CurrentFoldersDefaultToTheProgramFolders) {
    // The program folders come from Vexil.ini, and CurrDir.ini holds only one key. The missing
    // current folders follow their program's folder, so Gaussian, GaussianScr and NEDAPAA become
    // C:\G16W, and Gamess becomes D:\firefly.
    SettingsReadFixture f("[ExternalProgram]\r\nGaussianBase=C:\\G16W\r\nGamessBase=D:\\firefly\r\n");
    WriteText(f.dir / "CurrDir.ini", "[CurrDir]\r\nNBOPAA=E:\\nbo\r\n");
    LoadSettings(f.s);
    EXPECT_EQ(f.s.Set.PDB, (f.dir.path() / "PDB").string());
    EXPECT_EQ(f.s.Set.Gaussian, "C:\\G16W");
    EXPECT_EQ(f.s.Set.GaussianScr, "C:\\G16W");
    EXPECT_EQ(f.s.Set.NBOPAA, "E:\\nbo");
    EXPECT_EQ(f.s.Set.NEDAPAA, "C:\\G16W");
    EXPECT_EQ(f.s.Set.Gamess, "D:\\firefly");

    WriteText(f.dir / "CurrDir.ini", "[CurrDir]\r\nPDB=\r\n");
    LoadSettings(f.s);
    // A key that is there but empty is taken as empty; only a missing key falls back to the
    // default folder.
    EXPECT_EQ(f.s.Set.PDB, "");
}

TEST(SettingsReader, CompanionFiles) {
    SettingsReadFixture f;
    WriteText(f.dir / "VdwRadii.ini", "[Radii]\r\nvdw_Cl=1.8\r\nvdw_X=2.5\r\n");
    WriteText(f.dir / "NBONEDA.ini",
              "[Gaussian]\r\nRoute=# B3LYP\r\nNBO=$NBO $END\r\n[Firefly]\r\nLine1=a\r\nLine15=o\r\n"
              "[Additional]\r\nLine3=z\r\n");
    LoadSettings(f.s);
    EXPECT_EQ(f.s.Set.vdw_Cl, 1.8);
    EXPECT_EQ(f.s.Set.vdw_X, 2.5);
    // Not in the file, so it keeps its default beside the two radii that were read.
    EXPECT_EQ(f.s.Set.vdw_H, 1.2);
    EXPECT_EQ(f.s.Set.Route, "# B3LYP");
    EXPECT_EQ(f.s.Set.NBO, "$NBO $END");
    // LineN goes to index N - 1, so Line1 is entry 0 and Line15 the last, entry 14. Lines the file
    // leaves out are empty.
    EXPECT_EQ(f.s.Set.FireflyLines[0], "a");
    EXPECT_EQ(f.s.Set.FireflyLines[14], "o");
    EXPECT_EQ(f.s.Set.FireflyLines[1], "");
    EXPECT_EQ(f.s.Set.AdditionalLines[2], "z");
}

// Every key written with a value of its own (none equal to its default) reads
// back into its own place.
TEST(SettingsReader, EveryKeyRoundTrips) {
    std::map<std::string, SettingValue> written;
    std::string text, section;
    int i = 0;
    for (const auto& k : VexilIniKeys()) {
        // The running number goes into every value but the booleans, so two keys that share a
        // place by mistake cannot both read back right.
        ++i;
        SettingValue v;
        switch (k.Type) {
            case IniType::String: v = std::string("value ") + std::to_string(i) + " C:\\x"; break;
            case IniType::Integer: v = 1000 + i; break;
            // A boolean has only one value other than its default.
            case IniType::Boolean: v = !std::get<bool>(k.Default); break;
            // Halves and quarters are exact in binary, so writing and reading them loses nothing,
            // and the negative sign keeps them away from the defaults.
            case IniType::Single: v = -(i + 0.5); break;
            case IniType::Double: v = -(i + 0.25); break;
        }
        written[k.Section + "/" + k.Key] = v;
        if (k.Section != section) {
            section = k.Section;
            text += "\r\n[" + section + "]\r\n";
        }
        text += k.Key + "=" + SettingValueText(k, v) + "\r\n";
    }
    // Long enough folders: no warning box.
    SettingsReadFixture f(text);
    LoadSettings(f.s);
    // Compared only after everything is read, so a key that lands in another key's place spoils
    // the value found there.
    for (const auto& k : VexilIniKeys()) EXPECT_EQ(k.Get(f.s), written[k.Section + "/" + k.Key]) << k.Key;
    const Settings& t = f.s.Set;
    EXPECT_EQ(t.Light2Position, (RGBA{t.L2x, t.L2y, t.L2z, t.L2w}));
    EXPECT_EQ(t.Light0Specular, (RGBA{t.L0SR, t.L0SG, t.L0SB, t.L0SA}));
    EXPECT_EQ(t.Light0Diffuse, (RGBA{t.L0DR, t.L0DG, t.L0DB, t.L0DA}));
    // Still 0, 0, 0, 1 although every key of the table was given a new value, so no key feeds it.
    EXPECT_EQ(t.Light3Specular, (RGBA{0, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(t.StickAtomRadius, t.BondRadius * 0.95);
    EXPECT_EQ(t.SphereSlices, t.HdivBS);
    EXPECT_TRUE(f.s.scripted().messages.empty());
}

TEST(DefaultPreferences, ShippedFileHoldsTheBuiltInDefaults) {
    // With the variable set the file is written first and then compared like any other run.
    // Without it the test only reads the shipped file.
    if (const char* out = std::getenv("VEXIL_WRITE_DEFAULT_VEXIL_INI")) WriteText(out, DefaultVexilIniText());
    std::string shipped;
    ASSERT_TRUE(ReadWholeFile(ShippedDefaults(), shipped)) << ShippedDefaults();
    // A comparison of the whole text, so order, blank lines and line ends count as well as the
    // values.
    EXPECT_EQ(shipped, DefaultVexilIniText());

    // Reading it gives exactly what a start without any settings file gives.
    SettingsReadFixture reloaded, fresh;
    std::filesystem::copy_file(ShippedDefaults(), reloaded.dir / "DefaultVexil.ini");
    // Moved off their defaults, so that the reload has to bring them back and cannot pass by doing
    // nothing.
    reloaded.s.Set.BondRadius = 0.5;
    reloaded.s.Set.Linux = false;
    LoadDefaultSettings(reloaded.s);
    LoadSettings(fresh.s);
    EXPECT_TRUE(reloaded.s.scripted().messages.empty());
    // (A job folder lies in each session's own program folder.)
    for (const auto& k : VexilIniKeys())
        EXPECT_EQ(k.Get(reloaded.s), k.DefaultIn ? DefaultOf(k, reloaded.s) : k.Get(fresh.s)) << k.Key;
    // The derived radius has to follow the reloaded bond radius, not the 0.5 set above.
    EXPECT_DOUBLE_EQ(reloaded.s.Set.StickAtomRadius, fresh.s.Set.StickAtomRadius);
}

TEST(DefaultPreferences, MissingFileGivesTheReloadDefaults) {
    // HdivBS is read from Vexil.ini even on a reload of the defaults. WineskinApp is there to show
    // the opposite: the 1 in the file must not replace the false set in the session.
    SettingsReadFixture f("[GraphicsQuality]\r\nHdivBS=8\r\n[AppControl]\r\nWineskinApp=1\r\n");
    f.s.Set.WineskinApp = false;
    f.s.Menu.SetChecked("AutoCentering", true);
    f.s.Menu.SetChecked("ShowHydrogenBonds1", true);
    f.s.Menu.SetChecked("SkipHydrogenBondDetection1", false);
    f.s.View.Zoom = 55;
    LoadDefaultSettings(f.s);
    ASSERT_EQ(f.s.scripted().messages.size(), 1u);
    EXPECT_EQ(f.s.scripted().messages[0], "DefaultVexil.ini does not exist. Thus, internal default settings are applied.");
    EXPECT_EQ(f.s.Set.Bond_Color, (RGBA{0.63f, 0.75f, 0.95f, 1.0f}));
    EXPECT_EQ(f.s.Set.NPhase_Color, (RGBA{0.0f, 0.7f, 1.0f, 1.0f}));
    EXPECT_EQ(f.s.Set.WinGamessExeName, "gamess.2021.R2.P2.intel.msucc.exe");
    EXPECT_EQ(f.s.Set.gbasis, "PM3");
    EXPECT_EQ(f.s.Set.ngauss, "3");
    EXPECT_EQ(f.s.Set.HdivBS, 8);  // from Vexil.ini
    EXPECT_EQ(f.s.Set.SphereSlices, 8);
    EXPECT_FALSE(f.s.Set.WineskinApp);  // never reloaded
    EXPECT_FALSE(f.s.Menu.Checked("ShowHydrogenBonds1"));
    EXPECT_TRUE(f.s.Menu.Checked("SkipHydrogenBondDetection1"));
    // Still checked after the reload, while the two hydrogen-bond items above went back to their
    // defaults.
    EXPECT_TRUE(f.s.Menu.Checked("AutoCentering"));
    EXPECT_EQ(f.s.View.Zoom, 0.0);
}

TEST(DefaultPreferences, ReloadReadsTheDefaultsFileAndHandsOnLightsAndPlaces) {
    SettingsReadFixture f("[GraphicsQuality]\r\nHdivBS=8\r\n[SpinningRate]\r\nspinRate=0.9\r\n");
    // HdivBS and spinRate stand in both files with different values, so the result tells which
    // file was used.
    WriteText(f.dir / "DefaultVexil.ini",
              "[OpenGL]\r\nL1x=3\r\n[AppControl]\r\nWineskinApp=1\r\nEyeZdiff=1000\r\nMBoxMargin=9\r\n"
              "[GraphicsQuality]\r\nHdivBS=24\r\n[SpinningRate]\r\nspinRate=0.1\r\n"
              "[PositionAndSize]\r\nMFWidth=900\r\n[Tetrahedron]\r\nTH_lw=7\r\n");
    std::vector<std::string> calls;
    // Notes when each hook is called and what the settings hold at that moment, which the values
    // at the end could not show.
    struct Windows : RecordedWindows {
        std::function<void()> lights, place;
        void ApplyLightState() override { lights(); }
        void ApplyWindowPlacement() override { place(); }
    } windows;
    windows.lights = [&] { calls.push_back("lights L1x=" + FloatToStr(f.s.Set.Light1Position[0])); };
    // The width is already 900 but TH_lw is still 3, its old value, and becomes 7 only later. The
    // windows are thus placed before the last section, Tetrahedron, is read.
    windows.place = [&] { calls.push_back("place " + IntToStr(f.s.Set.MFWidth) + " lw=" + IntToStr(f.s.Set.TH_lw)); };
    f.s.SetWindows(&windows);
    LoadDefaultSettings(f.s);
    EXPECT_TRUE(f.s.scripted().messages.empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"lights L1x=3", "place 900 lw=3"}));
    EXPECT_EQ(f.s.Set.TH_lw, 7);
    // EyeZdiff=1000 is cut to the upper limit of 400.
    EXPECT_EQ(f.s.View.Zoom, 400.0);
    // For these two keys Vexil.ini wins: 8 and 0.9, not the 24 and 0.1 of the defaults file.
    EXPECT_EQ(f.s.Set.HdivBS, 8);
    EXPECT_EQ(f.s.Set.spinRate, 0.9);
    // The 9 in the defaults file is not taken over by a reload.
    EXPECT_EQ(f.s.Set.MBoxMargin, 1.587);
    EXPECT_FALSE(f.s.Set.WineskinApp);
}

TEST(DefaultPreferences, MenuCommandReloadsRadiiAndRepaints) {
    SettingsReadFixture f;
    std::filesystem::copy_file(ShippedDefaults(), f.dir / "DefaultVexil.ini");
    Molecule& m = f.s.Mol;
    m.MaxAtmNum = 3;
    // "CL" in capitals must still find its radius, 0.35. "Qq" is no chemical symbol and gets 0.43
    // instead of stopping the refresh.
    m.AtomElement = {"C", "CL", "Qq"};
    m.AtomBallRadius = {0, 0, 0};
    m.AtomRadius = {0, 0, 0};
    m.AtomCPKRadius = {1, 2, 3};
    m.StyleBallAndStick = false;
    m.StyleCPK = false;
    m.StyleStick = true;
    // Both are wrong on purpose; the radii and slices below come out right only if the settings
    // are reloaded before the atoms are refreshed.
    f.s.Set.BondRadius = 0.4;
    f.s.Set.HdivBS = 5;
    const CommandFn run = FindCommand("LoadDefaultPreferences1");
    ASSERT_NE(run, nullptr);
    run(f.s);
    EXPECT_EQ(m.AtomBallRadius, (std::vector<double>{0.33, 0.35, 0.43}));
    // In the stick style every atom gets the same radius, whatever its element: the reloaded 0.17
    // * 0.95.
    EXPECT_EQ(m.AtomRadius, (std::vector<double>(3, 0.17 * 0.95)));
    EXPECT_EQ(f.s.Set.SphereSlices, 16);
    EXPECT_EQ(f.s.RepaintCount, 1);

    m.StyleStick = false;
    m.StyleSeeThrough = true;
    run(f.s);
    // The see-through style uses the atoms' CPK radii, 1, 2 and 3, and the sphere's slices change
    // to the finer CPK count of 32.
    EXPECT_EQ(m.AtomRadius, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(f.s.Set.SphereSlices, 32);
    EXPECT_TRUE(f.s.scripted().messages.empty());

    std::filesystem::remove(f.dir / "DefaultVexil.ini");
    run(f.s);
    EXPECT_EQ(f.s.scripted().messages,
              (std::vector<std::string>{"DefaultVexil.ini does not exist. Thus, internal default settings are applied."}));
    // One repaint for each of the three runs: the missing file brings up the message, but the
    // command still goes on to the end.
    EXPECT_EQ(f.s.RepaintCount, 3);
}
