#pragma once
// The edit and measurement mode items of the main menu, their handlers and
// the routines that reset, disable and enable them. The checked item is the
// armed mode.
#include <array>
#include <string_view>

namespace vx {

struct Session;
class MenuState;

// The 22 edit mode items (Edit > Atom, Bond, Group, Replace H with, Modify,
// and "Align Four Atoms"); the first 18 are the entries of the edit tool box,
// in its order.
inline constexpr std::array<std::string_view, 22> kEditModeItems = {
    "MoveAtom", "DeleteAtom", "ChangeAtom", "AddHydrogen",
    "MakeBond", "DeleteBond",
    "MoveGroupAlongBond1", "MoveGroupwithAngleChange1", "RotateGroupAroundBond1",
    "AddMethyl", "AddSP2", "AddSP1", "AddPhenyl", "AddGlycosyl", "AddOH", "AddFormyl", "AddNH2", "UserDefined1",
    "AlignFourAtoms1",
    "ModifyBondLength1", "ModifyBondAngle1", "ModifyDihedralAngle"};
inline constexpr int kToolBoxEntries = 18;

// The three measurement items of Utilities.
inline constexpr std::array<std::string_view, 3> kMeasurementItems = {"InteratomicDistance1", "BondAngle1",
                                                                       "DihedralAngle1"};

// The mode label of the panels while no mode is armed.
inline constexpr std::string_view kNoModeLabel = "-----------";

// Handlers of the measurement items (the item has checked or unchecked
// itself): end any edit mode, start a new chain of picked atoms, keep the
// mode panels in step; one measurement is on at a time.
void InteratomicDistance1Click(Session& s);
void BondAngle1Click(Session& s);
void DihedralAngle1Click(Session& s);

// The handler of an edit mode item (the item has checked or unchecked itself
// and, checked, unchecked the other items of its submenu): measurements off,
// the chain cleared for the chain modes, the panels in step, the items of the
// other submenus unchecked, EditModeActive, the tool box's entry.
void EditModeItemClick(Session& s, std::string_view item);
// "Align Four Atoms".
void AlignFourAtoms1Click(Session& s);
// "Enable Safety Mode": SafetyMode follows the item, the captions of "Delete
// Atom" and "Add Hydrogen" say so.
void EnableSafetyMode1Click(Session& s);
// Asks once for the "Glycosyl Set" window (Form30) and sets the anomer to
// "alpha" ("Glycosyl" item and tool box entry).
void OpenGlycosylSet(Session& s);

// Unchecks the three measurement items.
void ResetMeasurementButtons(Session& s);
// Unchecks the edit items (all but "User Defined Substituent" while an edit
// of it is being performed), clears the edit tool box's selection and ends
// the edit mode (EditModeActive false). Every load and rebuild calls it.
void ResetEditButtons(Session& s);
// Disable / enable the twenty items the normal-mode viewer locks: all edit
// items except "User Defined Substituent" and "Align Four Atoms".
void DisableEditButtons(Session& s);
void EnableEditButtons(Session& s);

// The tool box's entry of the first checked edit item, in the order "Move
// Atom" 0 ... "User Defined Substituent" 17; -1 when none is checked.
int EditToolBoxIndex(const MenuState& menu);
// The edit tool box is open (its menu item "Open Edit Tool Box" is disabled).
bool EditToolBoxOpen(const Session& s);
// Selects the tool box's entry of the checked edit item (none: -1) while the
// box is open.
void RefreshEditBox(Session& s);

}  // namespace vx
