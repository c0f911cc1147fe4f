// What a grey menu item says it waits for is true: with no model and with a
// protein read without hydrogens, every grey item's reason names something
// that is not there, and every menu path a reason names is in the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "app/MainFormCreate.h"
#include "app/SettingsReader.h"
#include "io/LoadDispatch.h"
#include "prep/MissingHydrogens.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {
namespace {

// A session as the program starts it in a fresh program folder.
struct FreshStart {
    vxtest::TempDir dir;
    Session s{dir.path()};
    FreshStart() {
        LoadMenuTable(s.Menu);
        LoadSettings(s);
        MainFormCreate(s, 0);
    }
};

// Every grey item either lacks an outside program (its own reason) or
// waits for something its row reads as not there.
void ExpectGreyReasonsTrue(const Session& s, const std::string& when) {
    size_t grey = 0;
    for (const std::string& name : s.Menu.Order()) {
        const MenuItem* it = s.Menu.Find(name);
        if (it->Enabled || !it->Visible || it->Caption == "-") continue;
        ++grey;
        if (!it->Why.empty()) continue;
        if (GreyReason(name).empty()) continue;  // a submenu grey with its items, or none of its own
        EXPECT_FALSE(WaitedForIsThere(s, name))
            << when << ": " << name << " (" << it->Caption << ") is grey, yet what it waits for is there: \""
            << GreyReason(name) << "\"";
    }
    EXPECT_GT(grey, 5u) << when;
}

TEST(GreyReasons, AGreyItemWaitsForWhatIsNotThere) {
    FreshStart f;
    Session& s = f.s;
    ExpectGreyReasonsTrue(s, "no model");
    // No dipole was read and no density grid exists: both items are grey.
    for (const char* item : {"ShowDipoleMoment1", "IsosurfaceProperties1"}) EXPECT_FALSE(s.Menu.Enabled(item)) << item;
    // Hydrogen-bond detection is skipped in a fresh program folder; both
    // hydrogen-bond items say that this is why.
    EXPECT_TRUE(s.Menu.Checked("SkipHydrogenBondDetection1"));
    for (const char* item : {"ShowHydrogenBonds1", "DumpHydrogenBonds1"})
        EXPECT_NE(GreyReason(item).find("Miscellaneous > Skip Hydrogen Bond Detection"), std::string_view::npos)
            << item;

    const auto pdb = vxtest::SharedData("pdb/1DRF.pdb");
    if (!std::filesystem::exists(pdb)) GTEST_SKIP() << "pdb/1DRF.pdb is not in the shared data";
    WMDropFiles(s, {pdb.string()});
    ASSERT_GT(s.Mol.MaxAtmNum, 1000);
    ExpectGreyReasonsTrue(s, "1DRF");
    // Any model opens the local structure viewers.
    for (const char* item : {"LocalStructureViewer1", "LocalStructureViewer4"}) EXPECT_TRUE(s.Menu.Enabled(item)) << item;
    EXPECT_FALSE(s.Menu.Enabled("ShowDipoleMoment1"));
    EXPECT_FALSE(s.Menu.Enabled("ShowHydrogenBonds1"));
    // The quads wait for the backbone hydrogens; adding them as the reason
    // says brings the residues and the item.
    EXPECT_FALSE(s.Menu.Enabled("TrapezoidalQuad1"));
    EXPECT_NE(GreyReason("TrapezoidalQuad1").find("Utilities > Complete > Missing Hydrogen Atoms"),
              std::string_view::npos);
    CompleteMissingHydrogens(s, false);
    EXPECT_TRUE(s.Menu.Enabled("TrapezoidalQuad1"));
    ExpectGreyReasonsTrue(s, "1DRF with its hydrogens");
}

// A load with the detection skipped leaves no report of the model before
// to be shown or dumped.
TEST(GreyReasons, ASkippedDetectionLeavesNoEarlierReport) {
    FreshStart f;
    Session& s = f.s;
    const auto dimer = f.dir / "dimer.xyz";
    vxtest::WriteText(dimer, "6\n\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\nO 2.9 0 0\nH 3.2 0.9 0\nH 3.2 -0.9 0\n");
    s.Menu.SetChecked("SkipHydrogenBondDetection1", false);
    WMDropFiles(s, {dimer.string()});
    ASSERT_EQ(s.Mol.MaxAtmNum, 6);
    EXPECT_TRUE(s.Menu.Enabled("ShowHydrogenBonds1"));
    EXPECT_TRUE(s.Menu.Enabled("DumpHydrogenBonds1"));
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    WMDropFiles(s, {dimer.string()});
    EXPECT_FALSE(s.Menu.Enabled("ShowHydrogenBonds1"));
    EXPECT_FALSE(s.Menu.Enabled("DumpHydrogenBonds1"));
    EXPECT_TRUE(s.Mol.HBondReportLines.empty());
    ExpectGreyReasonsTrue(s, "dimer, detection skipped");
}

// The items whose enabling is their condition follow it both ways.
TEST(GreyReasons, EnablingFollowsTheCondition) {
    FreshStart f;
    Session& s = f.s;
    s.Gamess.DipoleLoaded = true;
    EnableAsWaitedFor(s, "ShowDipoleMoment1");
    EXPECT_TRUE(s.Menu.Enabled("ShowDipoleMoment1"));
    s.Gamess.DipoleLoaded = false;
    EnableAsWaitedFor(s, "ShowDipoleMoment1");
    EXPECT_FALSE(s.Menu.Enabled("ShowDipoleMoment1"));
    // An item with no reason of its own is enabled.
    s.Menu.SetEnabled("Verbose1", false);
    EnableAsWaitedFor(s, "Verbose1");
    EXPECT_TRUE(s.Menu.Enabled("Verbose1"));
}

// Each "A > B > C" a reason names leads through the menu's own captions (an
// item's caption may go on past the words the reason gives, "Load New PDB
// File" for "Load New PDB File ( *.pdb )").
TEST(GreyReasons, MenuPathsInReasonsExist) {
    std::multimap<std::string, const MenuRow*> children;  // parent name -> rows
    for (const MenuRow& r : MenuTable()) children.emplace(r.Parent, &r);
    auto trimmed = [](std::string_view t) {
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        return t;
    };
    // The child of `parent` that `rest` names: its whole caption, or its
    // caption's start up to where the reason's words end.
    auto child = [&](const std::string& parent, std::string_view rest) -> const MenuRow* {
        std::string_view words = rest;
        for (std::string_view end : {",", ".", ";", ":", ")", " or ", " (", " > ", " then", " must", " and "})
            if (const size_t at = words.find(end); at != std::string_view::npos) words = words.substr(0, at);
        const MenuRow* best = nullptr;
        size_t bestLength = 0;
        auto [a, b] = children.equal_range(parent);
        for (auto i = a; i != b; ++i) {
            const std::string_view caption = trimmed(i->second->Caption);
            size_t length = 0;
            if (rest.starts_with(caption)) length = caption.size();
            else if (!words.empty() && caption.starts_with(words)) length = words.size();
            if (length > bestLength) best = i->second, bestLength = length;
        }
        return best;
    };
    MenuState m;
    LoadMenuTable(m);
    size_t paths = 0;
    for (const std::string& name : m.Order()) {
        const std::string reason(GreyReason(name));
        // Where each path starts: a menu of the menu bar followed by " > ".
        std::map<size_t, const MenuRow*> starts;
        for (const MenuRow& top : MenuTable()) {
            if (*top.Parent) continue;
            const std::string head = std::string(top.Caption) + " > ";
            for (size_t at = reason.find(head); at != std::string::npos; at = reason.find(head, at + 1))
                if (at == 0 || !std::isalpha(static_cast<unsigned char>(reason[at - 1]))) starts.emplace(at, &top);
        }
        size_t walked = 0;  // a menu's caption inside a path already walked starts none
        std::vector<std::pair<size_t, size_t>> covered;
        for (const auto& [at, top] : starts) {
            if (at < walked) continue;
            ++paths;
            std::string parent = top->Name;
            std::string_view rest = std::string_view(reason).substr(at + std::strlen(top->Caption) + 3);
            for (;;) {
                const MenuRow* c = child(parent, rest);
                ASSERT_NE(c, nullptr) << name << ": no item of " << parent << " begins \"" << rest << "\"";
                const std::string_view caption = trimmed(c->Caption);
                rest.remove_prefix(std::min(rest.size(), rest.starts_with(caption) ? caption.size()
                                                                                  : rest.find_first_of(",.;:)")));
                parent = c->Name;
                if (!rest.starts_with(" > ")) break;
                rest.remove_prefix(3);
            }
            walked = reason.size() - rest.size();
            covered.emplace_back(at, walked);
        }
        // Every " > " belongs to a path that starts at a menu of the menu bar.
        for (size_t at = reason.find(" > "); at != std::string::npos; at = reason.find(" > ", at + 1))
            EXPECT_TRUE(std::any_of(covered.begin(), covered.end(),
                                    [at](const auto& c) { return c.first < at && at < c.second; }))
                << name << ": \"" << reason.substr(0, at) << "\" starts no path of the menu";
    }
    EXPECT_GT(paths, 10u);
}

}  // namespace
}  // namespace vx
