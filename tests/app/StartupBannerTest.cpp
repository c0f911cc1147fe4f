// The start-up banner, the proverb table and the logic part of the main
// window's creation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "TestSupport.h"
#include "app/Banner.h"
#include "app/MainFormCreate.h"
#include "app/SettingsReader.h"
#include "edit/EditTestSupport.h"
#include "io/LoaderCommon.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {
namespace {

// Settings given both in memory and in Vexil.ini, so that they hold whether
// the start-up reads the file or not.
void WriteIni(const std::filesystem::path& dir, const std::string& text) {
    std::ofstream(dir / "Vexil.ini") << text;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(Banner, ProverbTable) {
    EXPECT_STREQ(kProverbs.front(), "A fronte praecipitium a tergo lupi.");
    EXPECT_STREQ(kProverbs.back(), "Vivamus, moriendum est.");
    std::set<std::string> all(kProverbs.begin(), kProverbs.end());
    EXPECT_EQ(all.size(), size_t(kProverbCount));
    for (const char* p : {"Dum spiro, spero.", "Festina lente!", "Fiat lux."}) EXPECT_TRUE(all.count(p)) << p;
    for (size_t i = 1; i < kProverbs.size(); ++i) EXPECT_LE(Lower(kProverbs[i - 1]), Lower(kProverbs[i])) << i;
}

TEST(Banner, LinesPerMode) {
    Settings set;
    set.Linux = true;
    auto lines = BannerLines(set, 51);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "###  Vexil 25.1.2.64  (64bit Linux-WINE mode)  ###");
    EXPECT_EQ(lines[1], std::string("<< ") + kProverbs[51] + " >>");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "##############     mouse drag options     ###############");
    EXPECT_EQ(lines[4], " with SHIFT key pressed :    Z-axis rotation");
    EXPECT_EQ(lines[5], " with ALT key pressed :   translation in the monitor plane");
    EXPECT_EQ(lines[6], " Right mouse drag :   rotation with a sensitivity of 1/10");
    EXPECT_EQ(lines[7], "#################################################");
    EXPECT_EQ(lines[8], "Windows/Linux-WINE mode is toggled by Preferences Menu");
    EXPECT_EQ(lines[9], " ");
    EXPECT_EQ(BannerModeColor(set), BannerColor::Maroon);

    set.Linux = false;
    EXPECT_EQ(BannerLines(set, 0)[0], "###  Vexil 25.1.2.64  (64bit Windows mode)  ###");
    EXPECT_EQ(BannerModeColor(set), BannerColor::Teal);

    set.WineskinApp = true;
    lines = BannerLines(set, 0);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "###  Vexil 25.1.2.64  (64bit Wineskin App for Mac OS X 10.6 or later)  ###");
    EXPECT_EQ(lines[5], " with COMMAND key pressed :   translation in the monitor plane");
    EXPECT_EQ(lines.back(), " ");
    EXPECT_EQ(BannerModeColor(set), BannerColor::Navy);
    // An index outside the table falls back to the first proverb.
    EXPECT_EQ(BannerLines(set, 142)[1], std::string("<< ") + kProverbs[0] + " >>");
}

TEST(MainFormCreate, FoldersMenuStatesAndBanner) {
    vxtest::TempDir dir;
    WriteIni(dir.path(), "[AppControl]\r\nEyeZdiff=12.5\r\nAutoZoom=0\r\n[FMO]\r\nFMOVersion=6.0\r\n");
    Session s(dir.path());
    LoadMenuTable(s.Menu);
    s.Set.FMOVersion = "6.0";
    s.Set.AutoZoom = false;
    s.View.Zoom = 12.5;
    MainFormCreate(s, 3);
    for (const char* sub : {"PDB", "PDB/OptResults", "PDB/IRCResults"})
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / sub)) << sub;
    EXPECT_EQ(s.Menu.Find("FMOInput1")->Caption, "FMO 6.0 (Gamess) Control Panel");
    EXPECT_TRUE(s.Menu.Checked("UseFMO55GUI1"));
    EXPECT_FALSE(s.Menu.Checked("AutoZoom1"));
    EXPECT_TRUE(s.Menu.Find("NEDAPAA1")->Visible);
    EXPECT_EQ(s.View.ScrollBar1.Position, 12);  // halves go to the even neighbour
    EXPECT_EQ(s.log.Lines().at(1), std::string("<< ") + kProverbs[3] + " >>");
    EXPECT_EQ(s.View.ViewQuaternion, (TQuaternion{1, 0, 0, 0}));
    // Running it again on existing folders is harmless.
    MainFormCreate(s, 3);
}

TEST(MainFormCreate, VersionChoiceAndMacMode) {
    const std::pair<const char*, const char*> cases[] = {
        {"4.1", "UseFMO41GUI1"}, {"5.3", "UseFMO53GUI1"}, {"5.4", "UseFMO54GUI1"}, {"5.5", "UseFMO55GUI1"}};
    for (const auto& [version, item] : cases) {
        vxtest::TempDir dir;
        WriteIni(dir.path(), std::string("[AppControl]\r\nWineskinApp=1\r\n[FMO]\r\nFMOVersion=") + version + "\r\n");
        Session s(dir.path());
        LoadMenuTable(s.Menu);
        s.Set.FMOVersion = version;
        s.Set.WineskinApp = true;
        MainFormCreate(s, 0);
        EXPECT_TRUE(s.Menu.Checked(item)) << version;
        int checked = 0;
        for (const char* it : {"UseFMO41GUI1", "UseFMO53GUI1", "UseFMO54GUI1", "UseFMO55GUI1"})
            checked += s.Menu.Checked(it);
        EXPECT_EQ(checked, 1);
        EXPECT_FALSE(s.Menu.Checked("LinuxMode1"));
        EXPECT_FALSE(s.Menu.Enabled("LinuxMode1"));
        EXPECT_FALSE(s.Menu.Find("ResetCurrentDirectoryofPDB1")->Visible);
    }
}

// Every item greyed for a missing outside program names the program, the
// file looked for and where to set it; the start says in one worksheet line
// which programs were not found. With the programs there, nothing is said.
TEST(MainFormCreate, GreyItemsNameTheMissingProgram) {
    vxtest::TempDir dir;
    const auto bin = dir / "tinker bin", params = dir / "params", msms = dir / "msms";
    for (const auto& d : {bin, params, msms}) std::filesystem::create_directories(d);
    WriteIni(dir.path(), "[ExternalProgram]\r\nTinkerBase=" + bin.string() + "\r\nTinkerPrm=" + params.string() +
                             "\r\nTinkerPrmName=amber99.prm\r\nTinkerExeName=minimize\r\nMsmsBase=" + msms.string() +
                             "\r\nMsmsExeName=msms\r\n");
    auto start = [&] {
        auto s = std::make_unique<Session>(dir.path());
        LoadMenuTable(s->Menu);
        LoadSettings(*s);
        MainFormCreate(*s, 0);
        vxtest::Build(*s, {{"C", 0, 0, 0}});
        CheckExternalPrograms(*s);
        return s;
    };
    const struct {
        const char* item;
        std::vector<std::string> named;  // in the tip
    } items[] = {
        {"Tinker1", {"TINKER-MM3", bin.string(), (params / "mm3.prm").string()}},
        {"Msms1", {"MSMS", (msms / "msms").string()}},
        {"PeptideSequencer1", {"Polypeptide Builder", "protein", bin.string(), (params / "amber99.prm").string()}},
        {"NucleotideSequencer1", {"Polynucleotide Builder", "nucleic", bin.string(), (params / "amber99.prm").string()}},
    };
    auto s = start();
    for (const auto& it : items) {
        EXPECT_FALSE(s->Menu.Enabled(it.item)) << it.item;
        const std::string& why = s->Menu.Find(it.item)->Why;
        for (const std::string& word : it.named) EXPECT_NE(why.find(word), std::string::npos) << it.item << ": " << why;
        EXPECT_NE(why.find("Preferences > External Programs"), std::string::npos) << why;
    }
    // With no model TINKER-MM3 and MSMS are grey from the start, for the
    // reason a load gives them.
    {
        Session bare(dir.path());
        LoadMenuTable(bare.Menu);
        LoadSettings(bare);
        MainFormCreate(bare, 0);
        for (const char* item : {"Tinker1", "Msms1"}) {
            EXPECT_FALSE(bare.Menu.Enabled(item)) << item;
            EXPECT_EQ(bare.Menu.Find(item)->Why, s->Menu.Find(item)->Why) << item;
        }
    }
    // Short lines name the programs, not their paths, then where to set them.
    const std::vector<std::string> lines = s->log.Lines();
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.starts_with("Outside programs not found:"); });
    ASSERT_NE(at, lines.end());
    const auto end = std::find(at, lines.end(), "Set them in Preferences > External Programs.");
    ASSERT_NE(end, lines.end());
    std::string said;
    for (auto l = at; l != end; ++l) {
        EXPECT_LE(l->size(), 45u) << *l;
        said += (said.empty() ? "" : " ") + *l;
    }
    EXPECT_EQ(said.rfind("Outside programs not found: TINKER, MSMS, Firefly, GAMESS (US), Gaussian", 0), 0u) << said;
    EXPECT_TRUE(said.ends_with(".")) << said;
    EXPECT_EQ(said.find(dir.path().string()), std::string::npos) << said;
    EXPECT_EQ(said.find(", ."), std::string::npos) << said;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("Outside programs not found:"); }),
              1);

    for (const auto& f : {bin / "minimize", bin / "protein", bin / "nucleic", params / "mm3.prm",
                          params / "amber99.prm", msms / "msms"})
        vxtest::WriteText(f, "");
    s = start();
    for (const auto& it : items) {
        EXPECT_TRUE(s->Menu.Enabled(it.item)) << it.item;
        EXPECT_EQ(s->Menu.Find(it.item)->Why, "") << it.item;
    }
    for (const std::string& l : s->log.Lines()) EXPECT_EQ(l.find("TINKER (\""), std::string::npos) << l;
}

}  // namespace

TEST(MainFormCreate, BuildersNeedTheTinkerProgramsAndParameters) {
    vxtest::TempDir dir;
    const auto bin = dir / "tinker" / "bin", params = dir / "tinker" / "params";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(params);
    WriteIni(dir.path(), "[ExternalProgram]\r\nTinkerBase=" + bin.string() + "\r\nTinkerPrm=" + params.string() +
                             "\r\nTinkerPrmName=amber99.prm\r\n");
    auto start = [&] {
        auto s = std::make_unique<Session>(dir.path());
        LoadMenuTable(s->Menu);
        MainFormCreate(*s, 0);
        return s;
    };
    vxtest::WriteText(bin / "Protein.exe", "");
    EXPECT_FALSE(start()->Menu.Enabled("PeptideSequencer1"));  // no parameter file yet
    vxtest::WriteText(params / "amber99.prm", "");
    auto s = start();
    EXPECT_TRUE(s->Menu.Enabled("PeptideSequencer1"));
    EXPECT_FALSE(s->Menu.Enabled("NucleotideSequencer1"));
    EXPECT_EQ(s->Gamess.GamessVersionText, "11-32");
    vxtest::WriteText(bin / "nucleic", "");  // a Linux TINKER names it without ".exe"
    EXPECT_TRUE(start()->Menu.Enabled("NucleotideSequencer1"));
}

TEST(MainFormCreate, GamessVersionText) {
    EXPECT_EQ(GamessVersionText("gamess.11-32.exe"), "11-32");
    EXPECT_EQ(GamessVersionText("gamess.00.x.exe"), "00.x");
    EXPECT_EQ(GamessVersionText("gamess.exe"), "");
    EXPECT_EQ(GamessVersionText("gamess"), "");
}

}  // namespace vx
