/*
 * Applies what the two atom windows ask for directly to the model arrays. Changing an element
 * rewrites the record lines and derived properties and ends Undo, whereas moving an atom edits its
 * coordinates step by step while MoveAtomTotal sums the shift per axis. That sum is what
 * MoveAtomCancel subtracts, so it has to match what was added to the atom. Bonds are reoriented
 * after the coordinates change and before the repaint. RefreshAfterMove also serves the angle
 * panel.
 */
#include "edit/AtomEditForms.h"

#include <cmath>

#include "common/Text.h"
#include "edit/AtomEdits.h"
#include "edit/SingleAtomEdits.h"
#include "model/Connectivity.h"
#include "model/ModelGeometry.h"
#include "model/Pipeline.h"
#include "session/Session.h"

namespace vx {

namespace {

bool IsModelAtom(const Session& s, int a) {
    const Molecule& m = s.Mol;
    return a >= 1 && a <= m.MaxAtmNum && size_t(a) <= m.AtomElement.size() && size_t(a) <= m.AtomX.size() &&
           size_t(a) <= m.AtomY.size() && size_t(a) <= m.AtomZ.size();
}

void RefreshCloselyLocated(Session& s) {
    // A disabled menu item means the list's window is open; the hook may be unset.
    if (!s.Menu.Enabled("FindCloselyLocatedAtoms1") && s.Modes.FindCLA) s.Modes.FindCLA(s);
}

std::vector<double>& Axis(Molecule& m, int axis) { return axis == 0 ? m.AtomX : axis == 1 ? m.AtomY : m.AtomZ; }

void InvalidateSideSets(Session& s) {
    s.Mol.HasStationaryPoint = false;
    s.Mol.LongCoordsValid = false;
    s.Load.UseAltCoords = false;
}

}  // namespace

void RefreshAfterMove(Session& s) {
    if (s.Fmo.LSVRanges[0].Open && s.Modes.RefreshLocalViewer1) s.Modes.RefreshLocalViewer1(s);
    s.FormPaint();
    RefreshCloselyLocated(s);
}

// ---- Change Atom ----------------------------------------------------------------

void ChangeAtomRadioClick(Session& s, int n) {
    if (n < 1 || n > 12) return;
    s.ChangeAtom.CheckedButton = n;
    // Button 12 keeps the typed text, because ChangeAtomApply reads the symbol from it.
    if (n <= 11) s.ChangeAtom.Edit1.clear();
}

void ChangeAtomApply(Session& s) {
    ChangeAtomState& f = s.ChangeAtom;
    const int a = f.ChangeAtomSerial;
    if (!IsModelAtom(s, a)) {
        f.Visible = false;
        return;
    }
    std::string symbol;
    // Button n maps to entry n - 1, so 5 gives Si. Button 12 takes the trimmed text, and blank
    // text becomes X.
    if (f.CheckedButton >= 1 && f.CheckedButton <= 11) symbol = std::string(kChangeAtomButtons[size_t(f.CheckedButton - 1)]);
    else if (f.CheckedButton == 12) symbol = Trim(f.Edit1).empty() ? "X" : Trim(f.Edit1);
    Molecule& m = s.Mol;
    m.AtomElement[size_t(a - 1)] = symbol;
    SetAtomPropertiesByElement(s);

    RewriteAtomRecordList(m);
    ApplyStyleRadii(s);
    f.Edit1.clear();

    // The saved records describe the model before the element changed, so they are dropped and the
    // menu item returns to its plain caption.
    s.Menu.SetCaption("Undo1", "Undo");
    s.Menu.SetEnabled("Undo1", false);
    m.UndoRecordList.clear();
    ResetAfterEdit(s);
    RefreshAfterMove(s);
    f.Visible = false;
}

void ChangeAtomCancel(Session& s) {
    s.Menu.SetChecked("ChangeAtom", false);
    s.ChangeAtom.Edit1.clear();
    s.ChangeAtom.Visible = false;
}

void ChangeAtomClose(Session& s) { s.ChangeAtom.Visible = false; }

// ---- Move Atom -------------------------------------------------------------------

void MoveAtomRecalcBond(Session& s) {
    const int a = s.MoveAtom.MoveAtomSerial;
    OrientBondsOf(s.Mol, [a](int end) { return end == a; });
}

void MoveAtomBarChange(Session& s, int axis, int position) {
    if (axis < 0 || axis > 2) return;
    MoveAtomState& f = s.MoveAtom;
    const size_t k = size_t(axis);
    f.ScrollBar[k].SetPosition(position);
    // From here on the bar's own Position counts, not the argument. Going from 20 to 35 gives a
    // step of 0.15.
    position = f.ScrollBar[k].Position;
    const double step = double(position - f.MoveAtomBar[k]) / 100;
    f.MoveAtomShift[k] = step;
    f.MoveAtomTotal[k] += step;
    // Rounding leftovers become an exact 0, which the comparison in MoveAtomClose depends on.
    if (std::fabs(f.MoveAtomTotal[k]) < 0.01) f.MoveAtomTotal[k] = 0;
    f.ScrollBar[k].Edit = FloatToStr(f.MoveAtomTotal[k]);
    // An atom number that is not (or no longer) in the model moves nothing.
    if (IsModelAtom(s, f.MoveAtomSerial)) Axis(s.Mol, axis)[size_t(f.MoveAtomSerial - 1)] += step;
    f.MoveAtomBar[k] = position;
    MoveAtomRecalcBond(s);
    RefreshAfterMove(s);
}

void MoveAtomViewAlong(Session& s, int button) {
    // Quaternions with the scalar part first: {1, 0, 0, 0} is no rotation, h is the cosine of 45
    // degrees and gives a quarter turn, and {0, 0, 1, 0} is a half turn about y.
    static constexpr double h = 0.707106781;
    static constexpr std::array<std::array<double, 4>, 6> kViews = {{
        {h, 0, -h, 0}, {h, h, 0, 0}, {1, 0, 0, 0}, {h, 0, h, 0}, {h, -h, 0, 0}, {0, 0, 1, 0}}};
    if (button < 1 || button > 6) return;
    const auto& q = kViews[size_t(button - 1)];
    s.View.ViewQuaternion = {q[0], q[1], q[2], q[3]};
    if (s.Modes.ViewOrientationChanged) s.Modes.ViewOrientationChanged(s);
    s.FormPaint();
}

void MoveAtomApply(Session& s) {
    MoveAtomState& f = s.MoveAtom;
    s.Menu.SetChecked("ShowCoordinateAxis1", false);
    f.EndMove();
    // Returning the bars moves nothing: the steps are zero.
    MoveAtomRecalcBond(s);
    s.FormPaint();
    InvalidateSideSets(s);
    f.Visible = false;
}

void MoveAtomCancel(Session& s) {
    MoveAtomState& f = s.MoveAtom;
    // Totals of 0.15, 0 and -0.2 take 0.15 from x and add 0.2 to z. The totals are used before
    // EndMove runs, and the bonds are then recomputed from the restored position.
    if (IsModelAtom(s, f.MoveAtomSerial))
        for (int axis = 0; axis < 3; ++axis)
            Axis(s.Mol, axis)[size_t(f.MoveAtomSerial - 1)] -= f.MoveAtomTotal[size_t(axis)];
    MoveAtomRecalcBond(s);
    s.Menu.SetChecked("ShowCoordinateAxis1", false);
    f.EndMove();
    s.Mol.FirstMaxAtmNum = 0;
    s.Mol.CenterPointX = s.Mol.CenterPointY = s.Mol.CenterPointZ = 0;
    RefreshCloselyLocated(s);
    s.FormPaint();
    f.Visible = false;
}

void MoveAtomClose(Session& s) {
    MoveAtomState& f = s.MoveAtom;
    // The atom stays where the bars put it, so the stored coordinate sets no
    // longer match it.
    if (f.MoveAtomTotal != std::array<double, 3>{0, 0, 0}) InvalidateSideSets(s);
    f.Visible = false;
}

}  // namespace vx
