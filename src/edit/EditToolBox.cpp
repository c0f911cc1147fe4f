/*
 * Opens, closes and answers the edit tool box, with the menu as the record of the armed mode. An
 * entry click leaves exactly one edit item checked. The box counts as open while its own menu item
 * is disabled, and its place comes from the settings and returns there on closing.
 */
#include "edit/EditToolBox.h"

#include "edit/EditModes.h"
#include "edit/Picking.h"
#include "session/Session.h"

namespace vx {

namespace {

// The entries' groups: atom 0..3, bond 4..5, group 6..8, substituent 9..17.
int GroupOf(int index) { return index < 4 ? 0 : index < 6 ? 1 : index < 9 ? 2 : 3; }

}  // namespace

void ShowEditToolBox1Click(Session& s) {
    if (EditToolBoxOpen(s)) return;
    s.Modes.ToolBoxTop = s.Set.F41Top;
    s.Modes.ToolBoxLeft = s.Set.F41Left;
    s.Modes.ToolBoxOnTop = s.Set.F41StayOnTop;
    // Disabling the item marks the box as open, so it must precede RefreshEditBox, which selects
    // an entry only while the box is open.
    s.Menu.SetEnabled("ShowEditToolBox1", false);
    RefreshEditBox(s);
    s.ShowForm("Form41");
}

void EditToolBoxEntryClick(Session& s, int index) {
    if (index < 0 || index >= kToolBoxEntries) return;
    s.Modes.ToolBoxItemIndex = index;
    const int group = GroupOf(index);
    s.Menu.SetChecked(kEditModeItems[size_t(index)], true);
    for (int k = 0; k < kToolBoxEntries; ++k)
        if (k != index && GroupOf(k) == group) s.Menu.SetChecked(kEditModeItems[size_t(k)], false);
    ResetMeasurementButtons(s);
    if (group == 1 || group == 2) ResetSelectedAtom1234(s);
    if (kEditModeItems[size_t(index)] == "AddGlycosyl") OpenGlycosylSet(s);
    for (int k = 0; k < kToolBoxEntries; ++k)
        if (GroupOf(k) != group) s.Menu.SetChecked(kEditModeItems[size_t(k)], false);
    for (int k = kToolBoxEntries; k < int(kEditModeItems.size()); ++k)
        s.Menu.SetChecked(kEditModeItems[size_t(k)], false);
}

void EditToolBoxResetClick(Session& s) {
    s.Modes.ToolBoxItemIndex = -1;
    for (int k = 0; k < kToolBoxEntries; ++k) s.Menu.SetChecked(kEditModeItems[size_t(k)], false);
}

// The checked menu items are left alone, so an armed mode outlives the box.
void EditToolBoxClose(Session& s, int top, int left) {
    s.Menu.SetEnabled("ShowEditToolBox1", true);
    s.Set.F41Top = top;
    s.Set.F41Left = left;
    s.Modes.ToolBoxItemIndex = -1;
}

}  // namespace vx
