// Choosing mode items from the menu and from the edit tool box: which items
// end up checked, the chain of picked atoms, the panels of the windows that
// run the modes on typed atom numbers, and the tool box's entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Commands.h"
#include "edit/EditModes.h"
#include "edit/EditToolBox.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Chooses a menu item as the main window does.
void ModeChoose(Session& s, const char* item) {
    // The mark is flipped before the command runs, so a handler sees the state after the click:
    // choosing a checked item runs its command with the mark already off. An item without a
    // command is just toggled.
    ToggleMenuItem(s.Menu, item);
    if (CommandFn run = FindCommand(item)) run(s);
}

// Collects names in table order, edit items before measurements, not in the order they were
// chosen, so an expected list of two names has to follow the tables.
std::vector<std::string> CheckedModes(const Session& s) {
    std::vector<std::string> on;
    for (auto n : kEditModeItems)
        if (s.Menu.Checked(n)) on.emplace_back(n);
    for (auto n : kMeasurementItems)
        if (s.Menu.Checked(n)) on.emplace_back(n);
    return on;
}

// One row of the switching table: the windows open at the start, the items chosen beforehand, the
// final choice and the state expected after it. A toolBoxEntry of -1 means that no entry is
// selected.
struct SwitchCase {
    const char* name;
    std::vector<const char*> before;  // chosen first, in order
    const char* chosen;
    bool definerOpen, closelyLocatedOpen, toolBoxOpen;
    std::vector<std::string> checked;
    bool chainCleared;
    std::string definerLabel;
    int definerFields;  // enabled atom fields of the definer's panel
    int toolBoxEntry;
};

int EnabledFields(const ModePanel& p) {
    int n = 0;
    for (bool on : p.FieldEnabled) n += on;
    return n;
}

}  // namespace

TEST(EditModeSwitching, ChoosingOneItemWhileAnotherIsChecked) {
    // Several rows pin down what stays. With the definer closed, ChangeAtom gets checked but the
    // panel keeps its dashes and has no enabled field. MoveAtom chosen twice ends unchecked, yet
    // its text and one field remain, while ModifyDihedralAngle chosen twice goes back to the
    // dashes. AddMethyl selects entry 9, and ModifyBondLength1 chosen after it leaves the entry at
    // 9.
    const SwitchCase cases[] = {
        {"make bond over move atom", {"MoveAtom"}, "MakeBond", true, false, false, {"MakeBond"}, true, "Make Bond", 2, -1},
        {"delete atom over move atom", {"MoveAtom"}, "DeleteAtom", true, false, false, {"DeleteAtom"}, false,
         "Delete Atom", 1, -1},
        {"measurement over an edit", {"AddHydrogen"}, "InteratomicDistance1", true, true, true,
         {"InteratomicDistance1"}, true, "Measure Distance", 2, -1},
        {"edit over a measurement", {"DihedralAngle1"}, "ChangeAtom", false, false, false, {"ChangeAtom"}, false,
         "-----------", 0, -1},
        {"modify dihedral with the definer open", {}, "ModifyDihedralAngle", true, false, true,
         {"ModifyDihedralAngle"}, true, "Modify Dihedral Angle", 4, -1},
        {"modify dihedral chosen again", {"ModifyDihedralAngle"}, "ModifyDihedralAngle", true, false, false, {}, true,
         "-----------", 0, -1},
        {"CH3 with the tool box open", {"MoveAtom"}, "AddMethyl", true, false, true, {"AddMethyl"}, false,
         "-----------", 0, 9},
        {"bond length with the tool box open", {"AddMethyl"}, "ModifyBondLength1", false, false, true,
         {"ModifyBondLength1"}, true, "-----------", 0, 9},
        {"the same item twice", {"DeleteAtom"}, "DeleteAtom", false, false, true, {}, false, "-----------", 0, -1},
        {"move atom chosen again keeps its text", {"MoveAtom"}, "MoveAtom", true, false, false, {}, false,
         "Move Atom", 1, -1},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        LoadMenuTable(s.Menu);
        s.Modes.LSVControlOpen = c.definerOpen;
        // The disabled menu item stands for the open window: the second panel is expected to carry
        // the definer's text in the rows that set this, and its dashes otherwise.
        if (c.closelyLocatedOpen) s.Menu.SetEnabled("FindCloselyLocatedAtoms1", false);
        // Opened before the earlier choices are made, so the box's entry has to follow them one by
        // one.
        if (c.toolBoxOpen) ShowEditToolBox1Click(s);
        for (const char* b : c.before) ModeChoose(s, b);
        // Set after the earlier choices, which may clear the chain themselves, so that the chain
        // check speaks of the final choice alone. The numbers just have to be non-zero, as no
        // model is loaded.
        s.Pick.SelectedAtom1 = 7;
        s.Pick.SelectedAtom2 = 8;
        ModeChoose(s, c.chosen);
        EXPECT_EQ(CheckedModes(s), c.checked);
        EXPECT_EQ(s.Pick.SelectedAtom1 == 0 && s.Pick.SelectedAtom2 == 0, c.chainCleared);
        EXPECT_EQ(s.Modes.DefinerPanel.Label, c.definerLabel);
        EXPECT_EQ(EnabledFields(s.Modes.DefinerPanel), c.definerFields);
        if (c.closelyLocatedOpen) EXPECT_EQ(s.Modes.CloselyLocatedPanel.Label, c.definerLabel);
        else EXPECT_EQ(s.Modes.CloselyLocatedPanel.Label, "-----------");
        EXPECT_EQ(s.Modes.ToolBoxItemIndex, c.toolBoxEntry);
    }
}

TEST(EditModeSwitching, MeasurementPanelsEnableExecuteAndEditsArmTheRebuild) {
    Session s;
    LoadMenuTable(s.Menu);
    s.Modes.LSVControlOpen = true;
    ModeChoose(s, "BondAngle1");
    EXPECT_EQ(s.Modes.DefinerPanel.Label, "Measure Bond Angle");
    EXPECT_TRUE(s.Modes.DefinerPanel.ButtonEnabled);
    EXPECT_FALSE(s.Mol.EditModeActive);
    // Choosing the item again takes its mark off, so the panel has to fall back to the dashes and
    // a disabled button.
    ModeChoose(s, "BondAngle1");
    EXPECT_EQ(s.Modes.DefinerPanel.Label, "-----------");
    EXPECT_FALSE(s.Modes.DefinerPanel.ButtonEnabled);
    ModeChoose(s, "AddOH");
    EXPECT_TRUE(s.Mol.EditModeActive);
}

// Each group of Edit > Replace H with says, as it is chosen, that the next
// click picks the hydrogen; unchoosing it says nothing.
TEST(EditModeSwitching, ReplaceHItemsSayTheNextClickPicksTheHydrogen) {
    Session s;
    LoadMenuTable(s.Menu);
    for (const MenuRow& row : MenuTable()) {
        if (std::string_view(row.Parent) != "ReplaceHwith1") continue;
        // Taking the log position first limits the comparison to the lines this one choice adds,
        // so a second line would fail the test as well as a missing one.
        const size_t mark = s.log.Count();
        ModeChoose(s, row.Name);
        ASSERT_TRUE(s.Menu.Checked(row.Name)) << row.Name;
        EXPECT_EQ(s.log.Since(mark),
                  (std::vector<std::string>{std::string("Replace H with ") + row.Caption +
                                            ": click the hydrogen atom to be replaced."}))
            << row.Name;
        const size_t off = s.log.Count();
        // Besides testing the silent way out, this takes the mark off again, so the next row
        // starts without it.
        ModeChoose(s, row.Name);
        EXPECT_FALSE(s.Menu.Checked(row.Name)) << row.Name;
        EXPECT_TRUE(s.log.Since(off).empty()) << row.Name;
    }
}

TEST(EditModeSwitching, SafetyModeCaptions) {
    Session s;
    LoadMenuTable(s.Menu);
    ModeChoose(s, "EnableSafetyMode1");
    EXPECT_TRUE(s.Rebuild.SafetyMode);
    // The padding lines the brackets up: "Delete Atom" has 11 characters and two spaces, "Add
    // Hydrogen" has 12 and one, so both brackets are the 14th character.
    EXPECT_EQ(s.Menu["DeleteAtom"].Caption, "Delete Atom  [ Safety Mode ]");
    EXPECT_EQ(s.Menu["AddHydrogen"].Caption, "Add Hydrogen [ Safety Mode ]");
    ModeChoose(s, "EnableSafetyMode1");
    EXPECT_FALSE(s.Rebuild.SafetyMode);
    EXPECT_EQ(s.Menu["DeleteAtom"].Caption, "Delete Atom");
    EXPECT_EQ(s.Menu["AddHydrogen"].Caption, "Add Hydrogen");
}

TEST(EditModeSwitching, AlignFourAtomsSitsInEditAndStartsDisabled) {
    Session s;
    LoadMenuTable(s.Menu);
    EXPECT_EQ(s.Menu["AlignFourAtoms1"].Parent, "Edit1");
    EXPECT_FALSE(s.Menu.Enabled("AlignFourAtoms1"));
    EXPECT_EQ(s.Menu["RotateGroupAroundBond1"].Caption, "Rotate Group Around Bond");
    s.Menu.SetEnabled("AlignFourAtoms1", true);
    ModeChoose(s, "MakeBond");
    // Cleared by hand after MakeBond, so the last check shows that choosing the align item does
    // not set the flag itself.
    s.Mol.EditModeActive = false;
    ModeChoose(s, "AlignFourAtoms1");
    EXPECT_EQ(CheckedModes(s), std::vector<std::string>{"AlignFourAtoms1"});
    EXPECT_FALSE(s.Mol.EditModeActive);
}

TEST(EditToolBox, OpensAtItsPlaceShowingTheCheckedMode) {
    Session s;
    LoadMenuTable(s.Menu);
    s.Set.F41Top = 120;
    s.Set.F41Left = 300;
    s.Set.F41StayOnTop = false;
    // Chosen while the box is still closed, so entry 5 has to come from the marks read at opening.
    ModeChoose(s, "DeleteBond");
    ModeChoose(s, "ShowEditToolBox1");
    EXPECT_FALSE(s.Menu.Enabled("ShowEditToolBox1"));
    EXPECT_EQ(s.Modes.ToolBoxItemIndex, 5);
    EXPECT_EQ(s.Modes.ToolBoxTop, 120);
    EXPECT_EQ(s.Modes.ToolBoxLeft, 300);
    EXPECT_FALSE(s.Modes.ToolBoxOnTop);
    EXPECT_EQ(s.recorded().FormsShown(), std::vector<std::string>{"Form41"});
    // The arguments are top, then left. Closing has to store them, because the next opening is
    // expected at 40 and 50 instead of 120 and 300.
    EditToolBoxClose(s, 40, 50);
    EXPECT_TRUE(s.Menu.Enabled("ShowEditToolBox1"));
    ModeChoose(s, "ShowEditToolBox1");
    EXPECT_EQ(s.Modes.ToolBoxTop, 40);
    EXPECT_EQ(s.Modes.ToolBoxLeft, 50);
}

TEST(EditToolBox, EntriesCheckTheirItemWithoutTheHandler) {
    struct EntryCase {
        int entry;
        const char* item;
        bool chainCleared;
    };
    const EntryCase cases[] = {{2, "ChangeAtom", false}, {4, "MakeBond", true}, {8, "RotateGroupAroundBond1", true},
                               {11, "AddSP1", false}};
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.item);
        Session s;
        LoadMenuTable(s.Menu);
        s.Modes.LSVControlOpen = true;
        ModeChoose(s, "ShowEditToolBox1");
        s.Menu.SetEnabled("AlignFourAtoms1", true);
        ModeChoose(s, "AlignFourAtoms1");
        ModeChoose(s, "DihedralAngle1");
        ModeChoose(s, "ModifyBondAngle1");
        ModeChoose(s, "MoveAtom");
        // These marks are set directly, without a handler, to get an edit, the align item and a
        // measurement checked together. The entry click must then clear all three groups and leave
        // its own item.
        s.Menu.SetChecked("AddNH2", true);
        s.Menu.SetChecked("AlignFourAtoms1", true);
        s.Menu.SetChecked("InteratomicDistance1", true);
        s.Pick.SelectedAtom1 = 3;
        // Saved after the last handler has run, so an unchanged label proves that the entry click
        // did not run another one.
        const std::string panel = s.Modes.DefinerPanel.Label;
        s.Mol.EditModeActive = false;
        EditToolBoxEntryClick(s, c.entry);
        EXPECT_EQ(CheckedModes(s), std::vector<std::string>{c.item});
        EXPECT_EQ(s.Pick.SelectedAtom1 == 0, c.chainCleared);
        // The item's handler did not run: no panel text, no armed rebuild flag.
        EXPECT_EQ(s.Modes.DefinerPanel.Label, panel);
        EXPECT_FALSE(s.Mol.EditModeActive);
    }
}

TEST(EditToolBox, ResetLeavesAlignAndModifyAndGlycosylAsksOnce) {
    Session s;
    LoadMenuTable(s.Menu);
    ModeChoose(s, "ShowEditToolBox1");
    EditToolBoxEntryClick(s, 1);
    // Marked after the entry click, since such a click unchecks other modes, the align item among
    // them. The reset is narrower: it drops the selected entry and its item but keeps these two.
    s.Menu.SetChecked("AlignFourAtoms1", true);
    s.Menu.SetChecked("ModifyBondLength1", true);
    EditToolBoxResetClick(s);
    EXPECT_EQ(s.Modes.ToolBoxItemIndex, -1);
    EXPECT_EQ(CheckedModes(s), (std::vector<std::string>{"AlignFourAtoms1", "ModifyBondLength1"}));

    // Two clicks on the entry and one menu choice together may show Form30 just once. The record
    // also holds other forms, such as the tool box, so the loop counts by name.
    EditToolBoxEntryClick(s, 13);
    EditToolBoxEntryClick(s, 13);
    ModeChoose(s, "AddGlycosyl");
    int asked = 0;
    for (const auto& f : s.recorded().FormsShown()) asked += f == "Form30";
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s.Modes.GlycosylAnomer, "alpha");
}
