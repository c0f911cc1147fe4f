#include "edit/TypedEdits.h"

#include <charconv>
#include <initializer_list>

#include "common/Text.h"
#include "edit/AtomEdits.h"
#include "edit/ChainEdits.h"
#include "edit/GroupEdits.h"
#include "edit/Measurements.h"
#include "edit/SingleAtomEdits.h"
#include "model/Connectivity.h"
#include "session/Session.h"

namespace vx {

namespace {

// The structure changed: the definer's ranges and the open viewers follow.
void AfterStructureEdit(Session& s) {
    if (s.Modes.ResetComboBox1_8) s.Modes.ResetComboBox1_8(s);
    if (s.Modes.RefreshLSV) s.Modes.RefreshLSV(s);
}

void RefreshViewers(Session& s) {
    if (s.Modes.RefreshLSV) s.Modes.RefreshLSV(s);
}

bool AnyChecked(const Session& s, std::initializer_list<const char*> items) {
    for (const char* i : items)
        if (s.Menu.Checked(i)) return true;
    return false;
}

bool ValidAtoms(const Session& s, std::initializer_list<int> atoms) {
    for (auto i = atoms.begin(); i != atoms.end(); ++i) {
        if (*i < 1 || *i > s.Mol.MaxAtmNum) return false;
        for (auto j = atoms.begin(); j != i; ++j)
            if (*i == *j) return false;
    }
    return true;
}

// A typed field: empty gives 0; false when it is not a whole number.
bool FieldNumber(const std::string& text, int& out) {
    const std::string t = Trim(text);
    out = 0;
    if (t.empty()) return true;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

}  // namespace

void ExecEdit1(Session& s, int a) {
    Molecule& m = s.Mol;
    if (s.Menu.Checked("DeleteAtom")) {
        if (ConRecColumn(m, a) >= 0) ExecDeleteAtom(s, a);
        else DeleteAtomRecord(s, a);
        ResetAfterEdit(s);
        AfterStructureEdit(s);
    } else if (s.Menu.Checked("AddHydrogen")) {
        const int c = ConRecColumn(m, a);
        const bool full = c >= 0 && m.ConRec.size() >= 9 && m.ConRec[8][size_t(c)] != 0;
        if (m.AtomElement[size_t(a - 1)] == "H" || full) return;
        ExecAddHydrogen(s, a);
        ResetAfterEdit(s);
        AfterStructureEdit(s);
    } else if (s.Menu.Checked("ChangeAtom")) {
        s.ChangeAtom.Visible = true;
        s.ShowForm("Form13");
        PrepareChangeAtom(s, a);
        s.ChangeAtom.ChangeAtomSerial = a;
    } else if (s.Menu.Checked("MoveAtom")) {
        MoveAtomState& f = s.MoveAtom;
        f.EndMove();
        f.MoveAtomSerial = f.MoveAtomIndex = a;
        f.MoveAtomIdle = false;
        f.Visible = true;
        s.ShowForm("Form19");
    }
}

void ExecEdit2(Session& s, int a, int b) {
    if (s.Menu.Checked("InteratomicDistance1")) {
        s.log.Add(DistanceLine(a, b, ModelPosition(s.Mol, a), ModelPosition(s.Mol, b)));
    } else if (s.Menu.Checked("MakeBond") || s.Menu.Checked("DeleteBond")) {
        if (s.Menu.Checked("MakeBond")) ExecMakeBond(s, a, b);
        else ExecDeleteBond(s, a, b);
        s.Mol.FirstMaxAtmNum = 0;
        s.Mol.CenterPointX = s.Mol.CenterPointY = s.Mol.CenterPointZ = 0;
        RefreshViewers(s);
    } else if (s.Menu.Checked("MoveGroupAlongBond1")) {
        PrepareMoveGroupAlongBond(s, a, b);
        RefreshViewers(s);
    } else if (s.Menu.Checked("RotateGroupAroundBond1")) {
        PrepareRotateGroupAroundBond(s, a, b);
        s.Group.GroupSearchFailed = false;
        RefreshViewers(s);
    } else if (s.Menu.Checked("ModifyBondLength1")) {
        PrepareModifyBondLength(s, a, b);
        RefreshViewers(s);
    }
}

void ExecEdit3(Session& s, int a, int b, int c) {
    if (s.Menu.Checked("BondAngle1")) {
        const Molecule& m = s.Mol;
        LogBondAngle(s, a, b, c, ModelPosition(m, a), ModelPosition(m, b), ModelPosition(m, c));
    } else if (s.Menu.Checked("MoveGroupwithAngleChange1")) {
        PrepareMoveGroupWithAngleChange(s, a, b, c);
    } else if (s.Menu.Checked("ModifyBondAngle1")) {
        PrepareModifyBondAngle(s, a, b, c);
    }
}

void ExecEdit4(Session& s, int a, int b, int c, int d) {
    if (s.Menu.Checked("DihedralAngle1")) {
        const Molecule& m = s.Mol;
        const int atoms[4] = {a, b, c, d};
        s.log.Add(DihedralLine(atoms, ModelPosition(m, a), ModelPosition(m, b), ModelPosition(m, c),
                               ModelPosition(m, d)));
    } else if (s.Menu.Checked("ModifyDihedralAngle") && !s.Scene.LSVFragmentMode) {
        PrepareModifyDihedralAngle(s, a, b, c, d);
    }
}

void ExecuteTypedEdit(Session& s, ModePanel& panel) {
    panel.ButtonEnabled = false;
    int n[4] = {0, 0, 0, 0};
    bool numbers = true;
    for (size_t k = 0; k < 4; ++k)
        if (!FieldNumber(panel.Fields[k], n[k])) {
            s.prompt().Message("\"" + Trim(panel.Fields[k]) + "\" is not an atom number.");
            numbers = false;
            break;
        }
    if (numbers) {
        if (AnyChecked(s, {"DeleteAtom", "AddHydrogen", "ChangeAtom", "MoveAtom"})) {
            if (ValidAtoms(s, {n[0]})) ExecEdit1(s, n[0]);
        } else if (AnyChecked(s, {"MakeBond", "DeleteBond", "MoveGroupAlongBond1", "RotateGroupAroundBond1",
                                  "ModifyBondLength1", "InteratomicDistance1"})) {
            if (ValidAtoms(s, {n[0], n[1]})) ExecEdit2(s, n[0], n[1]);
        } else if (AnyChecked(s, {"BondAngle1", "MoveGroupwithAngleChange1", "ModifyBondAngle1"})) {
            if (ValidAtoms(s, {n[0], n[1], n[2]})) ExecEdit3(s, n[0], n[1], n[2]);
        } else if (AnyChecked(s, {"DihedralAngle1", "ModifyDihedralAngle"})) {
            if (ValidAtoms(s, {n[0], n[1], n[2], n[3]})) ExecEdit4(s, n[0], n[1], n[2], n[3]);
        }
    }
    panel.ButtonEnabled = true;
    for (std::string& f : panel.Fields) f.clear();
    s.FormPaint();
}

}  // namespace vx
