/*
 * Keeps the edit modes, the measurements and the panels that display them in step. The check marks
 * of the menu are the record of which mode is on: a handler runs after its item has changed its
 * own mark, reads that mark, and then clears the competing marks and sets the panel text and
 * fields. Two constant tables describe what each item needs, so the handlers hold few special
 * cases. Open windows are recognised either by a flag in s.Modes or by their menu item being
 * disabled. Starting a measurement or a chain mode also discards the atoms picked so far.
 */
#include "edit/EditModes.h"

#include <algorithm>

#include "edit/Picking.h"
#include "session/Session.h"

namespace vx {

namespace {

// The submenus whose items are radio items among themselves.
enum class Submenu { Atom, Bond, Group, ReplaceH, Align, Modify };

// An edit item: its submenu, the mode text of the panels, how many atom
// fields the mode uses, whether it collects a chain of picks, and whether the
// tool box shows it.
struct ModeRow {
    std::string_view item;
    Submenu submenu;
    std::string_view text;
    // Independent of `chain`: AlignFourAtoms1 collects picks but enables no field.
    int fields;
    bool chain;
    // False for the Align and Modify rows, whose clicks leave ToolBoxItemIndex alone.
    bool toolBox;
};

constexpr ModeRow kModes[] = {
    {"MoveAtom", Submenu::Atom, "Move Atom", 1, false, true},
    {"DeleteAtom", Submenu::Atom, "Delete Atom", 1, false, true},
    {"ChangeAtom", Submenu::Atom, "Change Atom", 1, false, true},
    {"AddHydrogen", Submenu::Atom, "Add Hydrogen", 1, false, true},
    {"MakeBond", Submenu::Bond, "Make Bond", 2, true, true},
    {"DeleteBond", Submenu::Bond, "Delete Bond", 2, true, true},
    {"MoveGroupAlongBond1", Submenu::Group, "Move G. along B.", 2, true, true},
    {"MoveGroupwithAngleChange1", Submenu::Group, "Move G. with Ang. Ch.", 3, true, true},
    {"RotateGroupAroundBond1", Submenu::Group, "Rotate G. around B.", 2, true, true},
    {"AddMethyl", Submenu::ReplaceH, kNoModeLabel, 0, false, true},
    {"AddSP2", Submenu::ReplaceH, kNoModeLabel, 0, false, true},
    {"AddSP1", Submenu::ReplaceH, kNoModeLabel, 0, false, true},
    {"AddPhenyl", Submenu::ReplaceH, kNoModeLabel, 0, false, true},
    {"AddGlycosyl", Submenu::ReplaceH, kNoModeLabel, 0, false, true},
    {"AddOH", Submenu::ReplaceH, kNoModeLabel, 0, false, true},
    {"AddFormyl", Submenu::ReplaceH, kNoModeLabel, 0, false, true},
    {"AddNH2", Submenu::ReplaceH, kNoModeLabel, 0, false, true},
    {"UserDefined1", Submenu::ReplaceH, kNoModeLabel, 0, false, true},
    {"AlignFourAtoms1", Submenu::Align, kNoModeLabel, 0, true, false},
    {"ModifyBondLength1", Submenu::Modify, "Modify Bond Length", 2, true, false},
    {"ModifyBondAngle1", Submenu::Modify, "Modify Bond Angle", 3, true, false},
    {"ModifyDihedralAngle", Submenu::Modify, "Modify Dihedral Angle", 4, true, false},
};
// Only the number of entries is compared, not the names. Some loops walk kEditModeItems and others
// kModes, so an item has to be added to both.
static_assert(std::size(kModes) == kEditModeItems.size());

const ModeRow* FindMode(std::string_view item) {
    for (const ModeRow& r : kModes)
        if (r.item == item) return &r;
    return nullptr;
}

// The panel shows `text` with the first `fields` atom fields enabled.
void SetPanel(ModePanel& p, std::string_view text, int fields) {
    p.Label = std::string(text);
    // With fields = 3 the first three are enabled and the fourth is disabled; 0 disables all four.
    for (int k = 0; k < 4; ++k) p.FieldEnabled[size_t(k)] = k < fields;
}

// The menu item is disabled while its window is open, the same convention as for the tool box.
bool CloselyLocatedOpen(const Session& s) { return !s.Menu.Enabled("FindCloselyLocatedAtoms1"); }

void UncheckOtherSubmenus(Session& s, Submenu own) {
    // The clicked item's own submenu is skipped because its radio items settle their marks among
    // themselves; clearing it here would also remove the mark just set.
    for (const ModeRow& r : kModes)
        if (r.submenu != own) s.Menu.SetChecked(r.item, false);
}

void SetLockableEnabled(Session& s, bool on) {
    for (auto name : kEditModeItems) {
        // These two items keep their enabled state through both locking and unlocking.
        if (name == "UserDefined1" || name == "AlignFourAtoms1") continue;
        s.Menu.SetEnabled(name, on);
    }
}

// The measurements: the item, the panels' text and the atoms it takes.
struct MeasureRow {
    std::string_view item;
    std::string_view text;
    int fields;
};
// The order matters: the three click handlers pick their row by index.
constexpr MeasureRow kMeasures[] = {
    {"InteratomicDistance1", "Measure Distance", 2},
    {"BondAngle1", "Measure Bond Angle", 3},
    {"DihedralAngle1", "Measure Dihedral Angle", 4},
};

void MeasurementClick(Session& s, const MeasureRow& row) {
    ResetEditButtons(s);
    ResetSelectedAtom1234(s);
    // The item has already toggled itself, so a click that switches it off arrives here unchecked;
    // the panels then get the neutral label and no fields.
    const bool on = s.Menu.Checked(row.item);
    const std::string_view text = on ? row.text : kNoModeLabel;
    const int fields = on ? row.fields : 0;
    if (s.Modes.LSVControlOpen) {
        SetPanel(s.Modes.DefinerPanel, text, fields);
        // Only this panel has a button that follows the measurement; the other one gets text and
        // fields alone.
        s.Modes.DefinerPanel.ButtonEnabled = on;
    }
    if (CloselyLocatedOpen(s)) SetPanel(s.Modes.CloselyLocatedPanel, text, fields);
    if (!on) return;
    for (auto name : kMeasurementItems)
        if (name != row.item) s.Menu.SetChecked(name, false);
}

}  // namespace

void ResetMeasurementButtons(Session& s) {
    for (auto name : kMeasurementItems) s.Menu.SetChecked(name, false);
}

void ResetEditButtons(Session& s) {
    for (auto name : kEditModeItems) {
        // After an edit has been performed the user-defined substituent stays checked. The tool
        // box selection below is kept on the same condition, so the two agree.
        if (name == "UserDefined1" && s.Mol.EditPerformed) continue;
        s.Menu.SetChecked(name, false);
    }
    if (EditToolBoxOpen(s) && !s.Mol.EditPerformed) s.Modes.ToolBoxItemIndex = -1;
    s.Mol.EditModeActive = false;
}

void InteratomicDistance1Click(Session& s) { MeasurementClick(s, kMeasures[0]); }
void BondAngle1Click(Session& s) { MeasurementClick(s, kMeasures[1]); }
void DihedralAngle1Click(Session& s) { MeasurementClick(s, kMeasures[2]); }

void OpenGlycosylSet(Session& s) {
    // A window that is already open keeps the anomer chosen in it; "alpha" is set only on opening.
    if (s.Modes.GlycosylSetOpen) return;
    s.Modes.GlycosylSetOpen = true;
    s.Modes.GlycosylAnomer = "alpha";
    s.ShowForm("Form30");
}

void EditModeItemClick(Session& s, std::string_view item) {
    const ModeRow* row = FindMode(item);
    if (!row) return;
    // Forwarded before anything else is changed, so the steps below, including setting
    // EditModeActive, do not apply to this item.
    if (item == "AlignFourAtoms1") {
        AlignFourAtoms1Click(s);
        return;
    }
    if (item == "AddGlycosyl") OpenGlycosylSet(s);
    ResetMeasurementButtons(s);
    // A chain has to begin with its first atom, so earlier picks are dropped. Modes without a
    // chain leave them in place.
    if (row->chain) ResetSelectedAtom1234(s);
    // "Move Atom" shows its text whichever way the click went.
    const bool on = s.Menu.Checked(item) || item == "MoveAtom";
    const std::string_view text = on ? row->text : kNoModeLabel;
    const int fields = on ? row->fields : 0;
    if (s.Modes.LSVControlOpen) SetPanel(s.Modes.DefinerPanel, text, fields);
    if (CloselyLocatedOpen(s)) SetPanel(s.Modes.CloselyLocatedPanel, text, fields);
    UncheckOtherSubmenus(s, row->submenu);
    s.Mol.EditModeActive = true;
    // This must follow UncheckOtherSubmenus: the tool box takes the first checked entry it finds,
    // and a stale mark from another submenu could be found before the new one.
    if (row->toolBox) RefreshEditBox(s);
    // A substituent has no panel of its own: the worksheet says what the
    // next click does.
    if (row->submenu == Submenu::ReplaceH && on)
        s.log.Add("Replace H with " + s.Menu[item].Caption + ": click the hydrogen atom to be replaced.");
}

void AlignFourAtoms1Click(Session& s) {
    ResetMeasurementButtons(s);
    ResetSelectedAtom1234(s);
    // The mode collects four atoms but has no label or fields of its own, so the text of the
    // previous mode is blanked.
    if (s.Modes.LSVControlOpen) SetPanel(s.Modes.DefinerPanel, kNoModeLabel, 0);
    UncheckOtherSubmenus(s, Submenu::Align);
}

void EnableSafetyMode1Click(Session& s) {
    // The mark is read after the item has toggled itself. Both captions are rewritten each time,
    // so switching the mode off restores the plain ones.
    const bool on = s.Menu.Checked("EnableSafetyMode1");
    s.Rebuild.SafetyMode = on;
    s.Menu.SetCaption("DeleteAtom", on ? "Delete Atom  [ Safety Mode ]" : "Delete Atom");
    s.Menu.SetCaption("AddHydrogen", on ? "Add Hydrogen [ Safety Mode ]" : "Add Hydrogen");
}

bool EditToolBoxOpen(const Session& s) { return !s.Menu.Enabled("ShowEditToolBox1"); }

void RefreshEditBox(Session& s) {
    // The selection is left untouched while the box is closed.
    if (!EditToolBoxOpen(s)) return;
    s.Modes.ToolBoxItemIndex = EditToolBoxIndex(s.Menu);
}

int EditToolBoxIndex(const MenuState& menu) {
    // Only the first kToolBoxEntries items belong to the box, so a checked item further down the
    // list gives -1, just as no checked item does.
    for (int k = 0; k < kToolBoxEntries; ++k)
        if (menu.Checked(kEditModeItems[size_t(k)])) return k;
    return -1;
}

// Enabling and disabling go through the same helper, so they cover the same items and one undoes
// the other.
void DisableEditButtons(Session& s) { SetLockableEnabled(s, false); }
void EnableEditButtons(Session& s) { SetLockableEnabled(s, true); }

}  // namespace vx
