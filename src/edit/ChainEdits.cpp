/*
 * Finishes an edit once its last atom is picked. Each Complete function stores Pick.PickedAtom in
 * the last SelectedAtom slot, the earlier slots having been filled by earlier picks. Bond making
 * and deleting and the four-atom alignment then act at once; the others hand the atoms to a
 * Prepare function, which sets up the edit, shows the angle and length panel and fills in its
 * values. The Prepare functions take explicit atom numbers and do not touch the chain, so they can
 * also be used without picks. How an unusable chain is treated differs from mode to mode.
 */
#include "edit/ChainEdits.h"

#include <cmath>
#include <numbers>

#include "common/Text.h"
#include "edit/AnglePanel.h"
#include "edit/AtomEdits.h"
#include "edit/GroupEdits.h"
#include "edit/Picking.h"
#include "edit/SingleAtomEdits.h"
#include "session/Session.h"
#include "common/Units.h"

namespace vx {

namespace {

// The last pick is an atom and no atom of the chain repeats.
bool Valid(std::initializer_list<int> chain) {
    // Zero stands for no atom, and each atom is compared with those before it: {5, 7, 5} fails at
    // its third entry.
    for (auto i = chain.begin(); i != chain.end(); ++i) {
        if (*i == 0) return false;
        for (auto j = chain.begin(); j != i; ++j)
            if (*i == *j) return false;
    }
    return true;
}

void ClearChain(Session& s) { ResetSelectedAtom1234(s); }

// Make Bond and Delete Bond: the pair at once, the chain and any two-molecule state ended.
void CompletePair(Session& s, void (*edit)(Session&, int, int)) {
    PickState& p = s.Pick;
    p.SelectedAtom2 = p.PickedAtom;
    edit(s, p.SelectedAtom1, p.SelectedAtom2);
    // The slots are emptied whatever the edit did, so no half-finished pair is left behind.
    p.SelectedAtom1 = p.SelectedAtom2 = 0;
    s.Mol.FirstMaxAtmNum = 0;
    s.Mol.CenterPointX = s.Mol.CenterPointY = s.Mol.CenterPointZ = 0;
}

// The second pick of a two-atom chain: `prepare` runs on a valid pair, and
// the chain is cleared either way.
template <class F>
void CompleteTwo(Session& s, F&& prepare) {
    // Picking the same atom twice, or no atom, drops the pair without calling `prepare`.
    PickState& p = s.Pick;
    p.SelectedAtom2 = p.PickedAtom;
    if (Valid({p.SelectedAtom1, p.SelectedAtom2})) prepare(p.SelectedAtom1, p.SelectedAtom2);
    p.SelectedAtom1 = p.SelectedAtom2 = 0;
}

double DistanceOf(const Session& s, int a, int b) { return Distance(ModelPosition(s.Mol, a), ModelPosition(s.Mol, b)); }

// The angle a-b-c in radians; a zero arm counts as 0.01 long.
double AngleOf(const Session& s, int a, int b, int c) {
    // The panel's currentValue is held in radians, so 90 degrees becomes about 1.571; the callers
    // convert back to degrees for the text in Edit3.
    return BondAngleDegrees(ModelPosition(s.Mol, a), ModelPosition(s.Mol, b), ModelPosition(s.Mol, c)) * kPi / 180;
}

}  // namespace

void CompleteMakeBond(Session& s) { CompletePair(s, ExecMakeBond); }
void CompleteDeleteBond(Session& s) { CompletePair(s, ExecDeleteBond); }

void PrepareMoveGroupAlongBond(Session& s, int a, int b) {
    SetupMoveGroupAlongBond(s, a, b);
    // The flag is true for the two length edits and false for the angle edits, and 0 fills the
    // atom places an edit does not use. The panel fields are written after this call so that these
    // values are the ones that stay.
    ShowAnglePanel(s, true, a, b, 0, 0);
    AnglePanelState& panel = s.AnglePanel;
    panel.currentValue = DistanceOf(s, a, b);
    panel.ScrollBar2.Edit = "0.0";
    panel.Edit3 = FloatToStr(panel.currentValue);
}

void CompleteMoveGroupAlongBond(Session& s) {
    CompleteTwo(s, [&](int a, int b) { PrepareMoveGroupAlongBond(s, a, b); });
}

bool PrepareRotateGroupAroundBond(Session& s, int a, int b) {
    SetupRotateGroupAroundBond(s, a, b);
    // After a failed search the panel is not shown. The flag stays set here;
    // CompleteRotateGroupAroundBond clears it.
    if (s.Group.GroupSearchFailed) return false;
    ShowAnglePanel(s, false, a, b, 0, 0);
    s.AnglePanel.ScrollBar1.Edit = "0.0";
    // A rotation starts from a turn of zero and has no measured value to show, so Edit3 is
    // emptied.
    s.AnglePanel.Edit3.clear();
    return true;
}

void PrepareModifyBondLength(Session& s, int a, int b) {
    SetupModifyBondLength(s, a, b);
    const std::string edit2 = s.AnglePanel.ScrollBar2.Edit;  // kept as it was
    ShowAnglePanel(s, true, a, b, 0, 0);
    AnglePanelState& panel = s.AnglePanel;
    panel.ScrollBar2.Edit = edit2;
    panel.currentValue = DistanceOf(s, a, b);
    panel.Edit3 = FloatToStr(panel.currentValue);
}

void PrepareMoveGroupWithAngleChange(Session& s, int a, int b, int c) {
    SetupMoveGroupWithAngleChange(s, a, b, c);
    ShowAnglePanel(s, false, a, b, c, 0);
    // Coinciding atoms b and c are only logged. The angle below can still be computed because a
    // zero arm counts as 0.01 long.
    if (DistanceOf(s, b, c) == 0) s.log.Add("SelectedAtom3 = SelectedAtom2");
    AnglePanelState& panel = s.AnglePanel;
    panel.currentValue = AngleOf(s, a, b, c);
    panel.ScrollBar1.Edit = "0.0";
    panel.Edit3 = FloatToStr(panel.currentValue * 180 / kPi);
}

void PrepareModifyBondAngle(Session& s, int a, int b, int c) {
    SetupModifyBondAngle(s, a, b, c);
    ShowAnglePanel(s, false, a, b, c, 0);
    AnglePanelState& panel = s.AnglePanel;
    panel.currentValue = AngleOf(s, a, b, c);
    // Only the displayed text is in degrees: a currentValue of 1.9106 is shown as about 109.47.
    panel.Edit3 = FloatToStr(panel.currentValue * 180 / kPi);
}

void PrepareModifyDihedralAngle(Session& s, int a, int b, int c, int d) {
    SetupModifyDihedralAngle(s, a, b, c, d);
    ShowAnglePanel(s, false, a, b, c, d);
    // This call takes no atom numbers, so it comes after the set-up and the panel have received
    // them. It has to precede the next line, which reads currentValue.
    CalcDihedralAngle(s);
    s.AnglePanel.Edit3 = FloatToStr(s.AnglePanel.currentValue * 180 / kPi);
}

void CompleteRotateGroupAroundBond(Session& s) {
    CompleteTwo(s, [&](int a, int b) { PrepareRotateGroupAroundBond(s, a, b); });
    // Cleared after success and failure alike, so that one failed search does not carry over into
    // a later edit.
    s.Group.GroupSearchFailed = false;
}

void CompleteModifyBondLength(Session& s) {
    CompleteTwo(s, [&](int a, int b) { PrepareModifyBondLength(s, a, b); });
}

void CompleteMoveGroupWithAngleChange(Session& s) {
    PickState& p = s.Pick;
    p.SelectedAtom3 = p.PickedAtom;
    const int a = p.SelectedAtom1, b = p.SelectedAtom2, c = p.SelectedAtom3;
    if (!Valid({a, b, c})) return;  // the chain waits (or, full, stays until the mode is chosen again)
    PrepareMoveGroupWithAngleChange(s, a, b, c);
    ClearChain(s);
}

void CompleteModifyBondAngle(Session& s) {
    PickState& p = s.Pick;
    p.SelectedAtom3 = p.PickedAtom;
    const int a = p.SelectedAtom1, b = p.SelectedAtom2, c = p.SelectedAtom3;
    // Unlike the group move with angle change, an unusable third pick ends the chain here: picks
    // a, b, a leave nothing selected.
    if (Valid({a, b, c})) PrepareModifyBondAngle(s, a, b, c);
    ClearChain(s);
}

void CompleteAlignFourAtoms(Session& s) {
    PickState& p = s.Pick;
    p.SelectedAtom4 = p.PickedAtom;
    // An unusable fourth pick returns with the chain kept and the model untouched.
    // ResetDerivedData therefore runs only after an alignment has been carried out.
    if (!Valid({p.SelectedAtom1, p.SelectedAtom2, p.SelectedAtom3, p.SelectedAtom4})) return;
    AlignFourAtoms(s, p.SelectedAtom1, p.SelectedAtom2, p.SelectedAtom3, p.SelectedAtom4);
    ClearChain(s);
    ResetDerivedData(s);
}

void CompleteModifyDihedralAngle(Session& s) {
    PickState& p = s.Pick;
    p.SelectedAtom4 = p.PickedAtom;
    const int a = p.SelectedAtom1, b = p.SelectedAtom2, c = p.SelectedAtom3, d = p.SelectedAtom4;
    // An unusable chain skips the panel but is cleared all the same.
    if (Valid({a, b, c, d})) PrepareModifyDihedralAngle(s, a, b, c, d);
    ClearChain(s);
}

}  // namespace vx
