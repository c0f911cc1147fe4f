// The SIMOMM layer window: the high-layer list "Apply" writes, the
// dialog's "SIMOMM" box, the pick mode and what "Cancel" puts back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "edit/EditTestSupport.h"
#include "edit/Picking.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/SimommLayers.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;

namespace {

struct ListCase {
    const char* name;
    int atoms;
    std::vector<int> low;  // the atoms marked "L", every other one "H"
    StringList lines;
};

const ListCase kLists[] = {
    {"23 atoms, all high", 23, {},
     {"1,2,3,4,5,6,7,8,9,10,", "11,12,13,14,15,16,17,18,19,20,", "21,22,23"}},
    {"exactly ten high", 10, {}, {"1,2,3,4,5,6,7,8,9,10"}},
    {"six atoms, 2 and 5 low", 6, {2, 5}, {"1,3,4,6"}},
    {"twenty high end with a full line", 20, {}, {"1,2,3,4,5,6,7,8,9,10,", "11,12,13,14,15,16,17,18,19,20"}},
    {"eleven high leave one on the last line", 12, {12}, {"1,2,3,4,5,6,7,8,9,10,", "11"}},
    {"all low", 4, {1, 2, 3, 4}, {}},
};

std::vector<std::string> SimommMarks(const ListCase& c) {
    std::vector<std::string> m(size_t(c.atoms), "H");
    for (int a : c.low) m[size_t(a - 1)] = "L";
    return m;
}

// A chain of `n` carbons 1.5 A apart, the menus loaded, the program folders
// in a temporary folder.
struct SimommFixture {
    vxtest::TempDir dir;
    Session s{dir.path()};
    explicit SimommFixture(int n = 6) {
        LoadMenuTable(s.Menu);
        std::vector<vxtest::TestAtom> atoms;
        for (int k = 0; k < n; ++k) atoms.push_back({"C", 1.5 * k, 0, 0});
        vxtest::Build(s, atoms);
        s.Rebuild.ModelLoaded = true;
        s.Load.CurrentFileName = "/data/mols/chain.pdb";
        s.Set.GamessBase = (dir.path() / "ff").string();
        s.Set.WinGamessBase = (dir.path() / "gms").string();
        s.Set.Linux = s.Set.WineskinApp = false;
        s.Menu.SetChecked("ShowSelectedAtomNumber1", false);
    }
    StringList& List() { return s.Mol.SimommMMAtomList; }
    std::vector<std::string> Layers() { return s.Mol.SimommLayer; }
};

}  // namespace

TEST(SimommLayers, HighLayerListsTenNumbersALine) {
    for (const ListCase& c : kLists) {
        EXPECT_EQ(SimommHighLayerLines(SimommMarks(c), c.atoms), c.lines) << c.name;

        // The same through the window: the marks set, "Apply".
        SimommFixture x(c.atoms);
        SimommLayersForm f(x.s);
        x.s.Mol.SimommLayer = SimommMarks(c);
        f.Button3Click();
        EXPECT_EQ(x.List(), c.lines) << c.name;
        EXPECT_TRUE(f.Closed) << c.name;
    }
    // Only an exact "H" counts, and only marks of atoms of the model.
    EXPECT_EQ(SimommHighLayerLines({"H", "h", "M", "H", "H"}, 4), StringList{"1,4"});
    EXPECT_TRUE(SimommHighLayerLines({"H"}, 0).empty());
}

TEST(SimommLayers, ClicksMarkTheCheckedLayerWhileTheWindowIsOpen) {
    SimommFixture x;
    PickConsumersState& c = x.s.PickConsumers;
    AtomPicked(x.s, 2);  // no window: no mark
    EXPECT_EQ(x.Layers(), std::vector<std::string>(6, "L"));

    c.SimommHigh = false;  // as a closed window left it
    c.SimommLow = true;
    SimommLayersForm f(x.s);
    EXPECT_TRUE(c.SimommPickMode && x.s.Scene.SimommPickMode);
    EXPECT_TRUE(c.SimommHigh && !c.SimommLow);  // "High" checked on opening
    AtomPicked(x.s, 2);
    AtomPicked(x.s, 5);
    f.RadioButton2Click();
    AtomPicked(x.s, 5);
    EXPECT_EQ(x.Layers(), (std::vector<std::string>{"L", "H", "L", "L", "L", "L"}));
    f.Button2Click();  // "Reset All to High Layer"
    EXPECT_EQ(x.Layers(), std::vector<std::string>(6, "H"));

    // The close box: marks kept, nothing applied, the pick mode off.
    f.FormClose();
    EXPECT_FALSE(c.SimommPickMode || x.s.Scene.SimommPickMode);
    EXPECT_EQ(x.Layers(), std::vector<std::string>(6, "H"));
    EXPECT_TRUE(x.List().empty());
    AtomPicked(x.s, 1);
    EXPECT_EQ(x.Layers()[0], "H");
}

TEST(SimommLayers, CancelPutsBackTheMarksOfTheOpening) {
    SimommFixture x;
    x.s.Mol.SimommLayer = {"H", "H", "L", "L", "L", "L"};
    x.List() = {"1,2"};
    SimommLayersForm f(x.s);
    AtomPicked(x.s, 4);
    f.RadioButton2Click();
    AtomPicked(x.s, 1);
    f.Button1Click();  // "Reset All to Low Layer"
    AtomPicked(x.s, 6);
    EXPECT_EQ(x.Layers(), (std::vector<std::string>(6, "L")));
    f.Button4Click();
    EXPECT_TRUE(f.Closed);
    EXPECT_FALSE(x.s.PickConsumers.SimommPickMode || x.s.Scene.SimommPickMode);
    EXPECT_EQ(x.Layers(), (std::vector<std::string>{"H", "H", "L", "L", "L", "L"}));
    EXPECT_EQ(x.List(), StringList{"1,2"});  // the list waits for the next "Apply"
}

TEST(SimommLayers, CancelAfterAnotherMoleculeKeepsItsMarks) {
    SimommFixture x;
    x.s.Mol.SimommLayer.assign(6, "H");
    SimommLayersForm f(x.s);
    // Another six-atom molecule committed by a load: every mark "L".
    x.s.Mol.SimommLayer.assign(6, "L");
    ++x.s.Load.CommittedLoads;
    f.Button4Click();
    EXPECT_EQ(x.Layers(), std::vector<std::string>(6, "L"));
}

TEST(SimommLayers, ApplyTicksTheGamessUSDialogsBoxOnlyForHighAtoms) {
    struct Case {
        const char* name;
        bool gamessUS;
        bool allLow;  // "Reset All to Low Layer" before "Apply"
        bool boxWas;  // the box's check before "Apply"
        bool boxAfter;
    };
    const Case cases[] = {
        {"GAMESS (US), high atoms", true, false, false, true},
        {"GAMESS (US), all low, box off", true, true, false, false},
        {"GAMESS (US), all low, box on", true, true, true, true},
        {"Firefly", false, false, false, false},
    };
    for (const Case& c : cases) {
        SimommFixture x;
        std::filesystem::create_directories(x.dir.path() / "ff");
        std::filesystem::create_directories(x.dir.path() / "gms");
        ASSERT_TRUE(c.gamessUS ? WinGamess1Click(x.s) : Gamess1Click(x.s)) << c.name;
        GamessOptionsForm& d = *x.s.Gamess.Form12;
        EXPECT_FALSE(d.CheckBox11.Enabled || d.CheckBox11.Checked) << c.name;
        d.CheckBox11.Enabled = d.CheckBox11.Checked = c.boxWas;
        SimommLayersForm f(x.s);
        AtomPicked(x.s, 3);
        if (c.allLow) f.Button1Click();
        f.Button3Click();
        EXPECT_EQ(x.List(), c.allLow ? StringList{} : StringList{"3"}) << c.name;
        EXPECT_EQ(d.CheckBox11.Checked, c.boxAfter) << c.name;
        EXPECT_EQ(d.CheckBox11.Enabled, c.boxAfter) << c.name;
    }
}

TEST(SimommLayers, ApplyWithoutTheDialogOnlyWritesTheList) {
    SimommFixture x;
    SimommLayersForm f(x.s);
    AtomPicked(x.s, 1);
    AtomPicked(x.s, 6);
    f.Button3Click();
    EXPECT_EQ(x.List(), StringList{"1,6"});
    EXPECT_FALSE(x.s.Gamess.Form12);
    // The next opening of the dialog ticks the box from the list.
    std::filesystem::create_directories(x.dir.path() / "gms");
    ASSERT_TRUE(WinGamess1Click(x.s));
    EXPECT_TRUE(x.s.Gamess.Form12->CheckBox11.Checked);
}
