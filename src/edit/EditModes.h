#pragma once
// The edit and measurement mode items of the main menu and the routines that
// reset, disable and enable them. The checked item is the armed mode.
#include <array>
#include <string_view>

namespace vx {

struct Session;

// The 22 edit mode items (Edit > Atom, Bond, Group, Replace H with, Modify,
// and "Align Four Atoms").
inline constexpr std::array<std::string_view, 22> kEditModeItems = {
    "MoveAtom", "DeleteAtom", "ChangeAtom", "AddHydrogen",
    "MakeBond", "DeleteBond",
    "MoveGroupAlongBond1", "MoveGroupwithAngleChange1", "RotateGroupAroundBond1",
    "AddMethyl", "AddSP2", "AddSP1", "AddPhenyl", "AddGlycosyl", "AddOH", "AddFormyl", "AddNH2", "UserDefined1",
    "AlignFourAtoms1",
    "ModifyBondLength1", "ModifyBondAngle1", "ModifyDihedralAngle"};

// The three measurement items of Utilities.
inline constexpr std::array<std::string_view, 3> kMeasurementItems = {"InteratomicDistance1", "BondAngle1",
                                                                       "DihedralAngle1"};

// Handlers of the measurement items (the item has checked or unchecked
// itself): end any edit mode, start a new chain of picked atoms; one
// measurement is on at a time.
void InteratomicDistance1Click(Session& s);
void BondAngle1Click(Session& s);
void DihedralAngle1Click(Session& s);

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

}  // namespace vx
