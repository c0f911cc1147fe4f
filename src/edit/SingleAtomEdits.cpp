#include "edit/SingleAtomEdits.h"

#include <string>

#include "edit/AtomEdits.h"
#include "edit/EditModes.h"
#include "model/Connectivity.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {

namespace {

bool IsModelAtom(const Session& s, int a) {
    return a >= 1 && a <= s.Mol.MaxAtmNum && size_t(a) <= s.Mol.AtomElement.size();
}

// A mode acts only while its item is checked, local structure viewer 1 is
// closed and the "Closely Located Atoms" window is closed (its item enabled).
bool Armed(const Session& s, std::string_view item) {
    return s.Menu.Checked(item) && !s.Fmo.LSVRanges[0].Open && s.Menu.Enabled("FindCloselyLocatedAtoms1");
}

void MoveAtomPicked(Session& s, int a) {
    if (!IsModelAtom(s, a)) return;
    MoveAtomState& m = s.MoveAtom;
    m.MoveAtomSerial = a;
    if (m.MoveAtomSerial == m.MoveAtomIndex || m.MoveAtomIdle) {
        m.MoveAtomIndex = m.MoveAtomSerial;
        m.MoveAtomIdle = false;
        m.Visible = true;
        s.ShowForm("Form19");
        s.Menu.SetChecked("ShowCoordinateAxis1", true);
        return;
    }
    // Another atom while a move is under way: the bars start again from 0
    // and now move the atom picked last.
    const bool idle = m.MoveAtomIdle;
    m.EndMove();
    m.MoveAtomIdle = idle;
}

void CallSubstituent(Session& s, std::string_view routine, int a, int index) {
    const auto it = s.Modes.Substituents.find(routine);
    if (it == s.Modes.Substituents.end() || !it->second) {
        s.log.Add("This substituent cannot be placed yet: " + std::string(routine) + " is not available.");
        return;
    }
    if (IsModelAtom(s, a)) it->second(s, a, index);
    ResetAfterEdit(s);
}

void SubstituentPicked(Session& s, const SubstituentItem& sub, int a) {
    if (sub.item != "AddGlycosyl") {
        CallSubstituent(s, sub.routine, a, 0);
        return;
    }
    const SugarCall call = GlycosylCall(s.Modes.GlycosylSugar);
    if (call.routine.empty()) {
        ResetAfterEdit(s);
        return;
    }
    CallSubstituent(s, call.routine, a, call.index);
}

void EndModeInSafety(Session& s) {
    if (s.Rebuild.SafetyMode) ResetEditButtons(s);
}

void DeleteAtomPicked(Session& s, int a) {
    if (!IsModelAtom(s, a)) return;
    if (s.Mol.AtomElement[size_t(a - 1)] == "Du") {
        s.prompt().Message(
            "Dummy atom cannot be deleted as usual atoms.\r\nTo delete it, save as (HETATM/CONECT) format PDB "
            "file\r\nand reload the file.\r\n\r\nOr use " +
            MenuItemPath("DeleteTERrecordserialnumberandRenumber1") + ".");
        return;
    }
    if (ConRecColumn(s.Mol, a) >= 0) ExecDeleteAtom(s, a);
    else DeleteAtomRecord(s, a);
    ResetAfterEdit(s);
    EndModeInSafety(s);
}

void ChangeAtomPicked(Session& s, int a) {
    if (!IsModelAtom(s, a)) return;
    s.ChangeAtom.Visible = true;
    s.ShowForm("Form13");
    PrepareChangeAtom(s, a);
    s.ChangeAtom.ChangeAtomSerial = a;
}

void AddHydrogenPicked(Session& s, int a) {
    if (!IsModelAtom(s, a)) return;
    const Molecule& m = s.Mol;
    if (m.AtomElement[size_t(a - 1)] == "H") return;
    const int c = ConRecColumn(m, a);
    if (c >= 0 && m.ConRec.size() >= 9 && m.ConRec[8][size_t(c)] != 0) return;
    ExecAddHydrogen(s, a);
    ResetAfterEdit(s);
    EndModeInSafety(s);
}

}  // namespace

void ResetDerivedData(Session& s) {
    s.Mol.HasStationaryPoint = false;
    s.Mol.LongCoordsValid = false;
    s.Load.UseAltCoords = false;
    s.Gamess.FrozenAtomList.clear();
    s.Set.irest = "0";
}

void ResetAfterEdit(Session& s) {
    ResetDerivedData(s);
    s.Mol.FirstMaxAtmNum = 0;
    s.Mol.CenterPointX = s.Mol.CenterPointY = s.Mol.CenterPointZ = 0;
}

SugarCall GlycosylCall(int button) {
    if (button >= 1 && button <= 8) return {"SubstituteGlycosyl1", button};
    if (button >= 9 && button <= 12) return {"SubstituteGlycosyl2", button - 8};
    if (button >= 13 && button <= 16) return {"SubstituteGlycosyl3", button - 12};
    return {};
}

void SingleAtomPicked(Session& s) {
    const int a = s.Pick.PickedAtom;
    if (Armed(s, "MoveAtom")) {
        MoveAtomPicked(s, a);
        return;
    }
    for (const SubstituentItem& sub : kSubstituentItems)
        if (Armed(s, sub.item)) {
            SubstituentPicked(s, sub, a);
            return;
        }
    if (Armed(s, "UserDefined1")) {
        if (s.Modes.UserDefinedSubstituent) s.Modes.UserDefinedSubstituent(s, a);
        else s.log.Add("This substituent cannot be placed yet: the user-defined substituent is not available.");
        return;
    }
    if (Armed(s, "DeleteAtom")) DeleteAtomPicked(s, a);
    else if (Armed(s, "ChangeAtom")) ChangeAtomPicked(s, a);
    else if (Armed(s, "AddHydrogen")) AddHydrogenPicked(s, a);
}

}  // namespace vx
