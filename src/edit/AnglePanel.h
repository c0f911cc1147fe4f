#pragma once
// The "Angle / Length Modification Panel" (Form17) as logic: its two bars
// move the group of the last set-up (s.Group) in place - along the picked
// bond, about it, or about the normal of the picked angle - with the moved
// bonds updated; "Apply" keeps the change, "Cancel" undoes all of it, and the
// close box counts as "Apply". The openers are the chain edits of a click.
namespace vx {

struct Session;

// The angle bar (ScrollBar1) and the length bar (ScrollBar2) moved to `position`.
void AnglePanelScrollBar1Change(Session& s, int position);
void AnglePanelScrollBar2Change(Session& s, int position);
void AnglePanelFineAdjustment(Session& s, bool checked);  // CheckBox1
// "Apply" (Button1 and every other road to it).
void ExecApply(Session& s);
// "Cancel" (Button2).
void AnglePanelCancel(Session& s);
// The close box: as "Apply".
void AnglePanelClose(Session& s);

// The bond updates after a step: bonds with an end at atom1 or atom2; bonds
// with an end at atom2 (atom3) or in the group.
void RecalcGroup1Bond(Session& s);
void RecalcGroup1Bond2(Session& s);
void RecalcGroup1Bond3(Session& s);
// currentValue := the unsigned dihedral atom1-atom2-atom3-atom4 in radians.
void CalcDihedralAngle(Session& s);

// The panel prepared by an opener: the length bar (true) or the angle bar
// enabled at 0 and the other disabled with its differential emptied, the
// atoms set, totals from zero, shown.
void ShowAnglePanel(Session& s, bool lengthBar, int a1, int a2, int a3, int a4);

}  // namespace vx
