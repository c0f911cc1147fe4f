/*
 * Turns bar movements into rotations or shifts of the atoms in s.Group and keeps the running
 * totals that let the change be undone. ShowAnglePanel enables one bar, and the handler of that
 * bar converts the distance moved since PrevBarPosition into a step, applies it to the model at
 * once and updates the affected bonds. AnglePanelCancel then reverses the totals in a single move,
 * while ExecApply just drops them, as the atoms are already in place. Reversal relies on the group
 * frame and the checked menu mode still being those used for the steps.
 */
#include "edit/AnglePanel.h"

#include <cmath>
#include <numbers>

#include "common/Text.h"
#include "edit/AtomEditForms.h"
#include "edit/GroupEdits.h"
#include "model/Connectivity.h"
#include "session/Session.h"
#include "common/Units.h"

namespace vx {

namespace {

enum class Turn { None, AboutBond, InPlane, Dihedral };

// The first checked mode that turns the group.
Turn TurnMode(const Session& s) {
    if (s.Menu.Checked("RotateGroupAroundBond1")) return Turn::AboutBond;
    if (s.Menu.Checked("MoveGroupwithAngleChange1") || s.Menu.Checked("ModifyBondAngle1")) return Turn::InPlane;
    if (s.Menu.Checked("ModifyDihedralAngle")) return Turn::Dihedral;
    return Turn::None;
}

GroupFrame Frame(const Session& s) {
    const GroupEditState& g = s.Group;
    return {g.thetaG, g.phiG, g.kappaG, g.SideX, g.SideKappa};
}

void SetPosition(Molecule& m, int n, const Point3& p) {
    m.AtomX[size_t(n - 1)] = p.x;
    m.AtomY[size_t(n - 1)] = p.y;
    m.AtomZ[size_t(n - 1)] = p.z;
}

// Applies `f` to the position of every member of the group that is an atom of the model.
template <class F>
void MoveMembers(Session& s, F&& f) {
    Molecule& m = s.Mol;
    for (int n : s.Group.Members)
        if (IsModelAtom(m, n)) SetPosition(m, n, f(ModelPosition(m, n)));
}

// Turns the group by `delta` radians as `mode` says, then updates the bonds.
void TurnGroup(Session& s, Turn mode, double delta) {
    if (mode == Turn::None) return;
    const GroupFrame f = Frame(s);
    const AnglePanelState& p = s.AnglePanel;
    const double c = std::cos(delta), sn = std::sin(delta);
    // The pivot is copied before anything moves, so it stays fixed during the loop even if that
    // atom belongs to the group.
    const Point3 o = ModelPosition(s.Mol, mode == Turn::AboutBond ? p.atom1 : p.atom2);
    if (mode == Turn::InPlane) {
        MoveMembers(s, [&](const Point3& pos) {
            // R and K bring the pivot-centred position into a frame where the turn is about the x
            // axis; the inverses are applied in reverse order to get back. With a delta of 90
            // degrees, (0, 1, 0) in that frame becomes (0, 0, -1).
            const Point3 q = f.K(f.R({pos.x - o.x, pos.y - o.y, pos.z - o.z}));
            const Point3 t = f.RInverse(f.KInverse({q.x, q.y * c + q.z * sn, -q.y * sn + q.z * c}));
            return Point3{o.x + t.x, o.y + t.y, o.z + t.z};
        });
        RecalcGroup1Bond3(s);
        return;
    }
    MoveMembers(s, [&](const Point3& pos) {
        // Without K the turn is about the y axis, the direction along which
        // AnglePanelScrollBar2Change shifts the group, so q.y is kept.
        const Point3 q = f.R({pos.x - o.x, pos.y - o.y, pos.z - o.z});
        const Point3 t = f.RInverse({q.x * c + q.z * sn, q.y, -q.x * sn + q.z * c});
        return Point3{o.x + t.x, o.y + t.y, o.z + t.z};
    });
    RecalcGroup1Bond2(s);
    if (mode == Turn::Dihedral) CalcDihedralAngle(s);
}

// Marks the bonds `mark` selects (atoms from 1) and orients them.
template <class Mark>
void RecalcMarked(Session& s, Mark&& mark) {
    OrientBondsOf(s.Mol, std::forward<Mark>(mark));
}

bool Member(const Session& s, int n) {
    const auto& in = s.Group.InGroup;
    return n >= 1 && size_t(n) < in.size() && in[size_t(n)];
}

}  // namespace

// Serves the shift along the bond: bonds between two members keep their length and direction
// there, since both ends move equally.
void RecalcGroup1Bond(Session& s) {
    const int a1 = s.AnglePanel.atom1, a2 = s.AnglePanel.atom2;
    RecalcMarked(s, [&](int end) { return end == a1 || end == a2; });
}

// A turn changes the direction of bonds inside the group too, so the members are marked along with
// atom2.
void RecalcGroup1Bond2(Session& s) {
    const int a2 = s.AnglePanel.atom2;
    RecalcMarked(s, [&](int end) { return end == a2 || Member(s, end); });
}

void RecalcGroup1Bond3(Session& s) {
    const int a3 = s.AnglePanel.atom3;
    RecalcMarked(s, [&](int end) { return end == a3 || Member(s, end); });
}

void CalcDihedralAngle(Session& s) {
    const AnglePanelState& p = s.AnglePanel;
    const Molecule& m = s.Mol;
    s.AnglePanel.currentValue = std::fabs(DihedralDegrees(ModelPosition(m, p.atom1), ModelPosition(m, p.atom2),
                                                          ModelPosition(m, p.atom3), ModelPosition(m, p.atom4))) *
                                kPi / 180;
}

void AnglePanelScrollBar1Change(Session& s, int position) {
    AnglePanelState& p = s.AnglePanel;
    if (!p.Visible || !p.ScrollBar1.SetPosition(position)) return;
    const int k = p.ScrollBar1.Position - p.PrevBarPosition;
    // Radians: one bar unit is a degree, or a hundredth of one with the fine box checked. Moving
    // from 10 to 15 gives 5 degrees, about 0.0873, or 0.05 degrees in fine mode.
    const double delta = (p.CheckBox1 ? k / 100.0 : double(k)) * kPi / 180;
    p.currentValue += delta;
    p.Edit3 = s.Menu.Checked("RotateGroupAroundBond1") ? " ------" : FloatToStr(p.currentValue * 180 / kPi);
    p.TotalAngle += delta;
    const double total = p.TotalAngle * 180 / kPi;
    p.ScrollBar1.Edit = std::fabs(total) < 0.01 ? "0" : FloatToStr(total);
    TurnGroup(s, TurnMode(s), delta);
    p.PrevBarPosition = p.ScrollBar1.Position;
    RefreshAfterMove(s);
}

void AnglePanelScrollBar2Change(Session& s, int position) {
    AnglePanelState& p = s.AnglePanel;
    if (!p.Visible || !p.ScrollBar2.SetPosition(position)) return;
    const int k = p.ScrollBar2.Position - p.PrevBarPosition;
    const double delta = p.CheckBox1 ? k / 10000.0 : k / 100.0;
    p.TotalLength += delta;
    p.currentValue += delta;
    p.ScrollBar2.Edit = std::fabs(p.TotalLength) < 0.0001 ? "0" : FloatToStr(p.TotalLength);
    p.Edit3 = FloatToStr(p.currentValue);
    // The step lies along the frame's y axis; RInverse expresses it in model coordinates. The
    // three components are summed so that Cancel can subtract them.
    const Point3 t = Frame(s).RInverse({0, delta, 0});
    p.TotalShiftX += t.x;
    p.TotalShiftY += t.y;
    p.TotalShiftZ += t.z;
    MoveMembers(s, [&](const Point3& q) { return Point3{q.x + t.x, q.y + t.y, q.z + t.z}; });
    RecalcGroup1Bond(s);
    p.PrevBarPosition = p.ScrollBar2.Position;
    RefreshAfterMove(s);
}

void AnglePanelFineAdjustment(Session& s, bool checked) { s.AnglePanel.CheckBox1 = checked; }

void ExecApply(Session& s) {
    AnglePanelState& p = s.AnglePanel;
    p.ZeroTotals();
    s.Mol.HasStationaryPoint = false;
    s.Mol.LongCoordsValid = false;
    s.Load.UseAltCoords = false;
    s.Mol.FirstMaxAtmNum = 0;
    s.Mol.CenterPointX = s.Mol.CenterPointY = s.Mol.CenterPointZ = 0;
    p.Visible = false;
}

void AnglePanelCancel(Session& s) {
    AnglePanelState& p = s.AnglePanel;
    if (!p.Visible) return;
    // The enabled bar tells which kind of change to undo. Turns share one axis and pivot, so steps
    // of 5, 3 and -2 degrees are undone by one turn of -6. ZeroTotals has to come afterwards,
    // since the amounts are still needed here.
    if (p.ScrollBar2.Enabled) {
        const double dx = p.TotalShiftX, dy = p.TotalShiftY, dz = p.TotalShiftZ;
        MoveMembers(s, [&](const Point3& q) { return Point3{q.x - dx, q.y - dy, q.z - dz}; });
        RecalcGroup1Bond(s);
    } else {
        TurnGroup(s, TurnMode(s), -p.TotalAngle);
    }
    p.ZeroTotals();
    RefreshAfterMove(s);
    p.Visible = false;
}

void AnglePanelClose(Session& s) {
    // ExecApply hides the panel, so closing after Apply does not run it again.
    if (s.AnglePanel.Visible) ExecApply(s);
}

void ShowAnglePanel(Session& s, bool lengthBar, int a1, int a2, int a3, int a4) {
    AnglePanelState& p = s.AnglePanel;
    // A change still shown stays as it is; the new edit starts from zero.
    p.ZeroTotals();
    p.atom1 = a1, p.atom2 = a2, p.atom3 = a3, p.atom4 = a4;
    ScrollBarCtl& on = lengthBar ? p.ScrollBar2 : p.ScrollBar1;
    ScrollBarCtl& off = lengthBar ? p.ScrollBar1 : p.ScrollBar2;
    off.Enabled = false;
    off.Edit.clear();
    on.Enabled = true;
    on.Position = 0;
    off.Position = 0;
    p.Visible = true;
}

}  // namespace vx
