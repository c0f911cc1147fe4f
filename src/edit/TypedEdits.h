#pragma once
// The edits and measurements run on typed atom numbers: the " Edit and
// Measure Molecule " panel of the local structure definer (and of the
// "Closely Located Atoms" window, which calls ExecEdit3 and ExecEdit4 with
// the atoms it lists). The checked mode decides, as for a click.
namespace vx {

struct Session;
struct ModePanel;

// "Execute" (Button3): the fields read as atom numbers (an empty field is 0;
// one that is not a whole number gives a message and nothing runs), the first
// group of modes with a checked item runs when its atoms are valid (1..
// MaxAtmNum, pairwise different), then the fields are emptied and the view
// repaints.
void ExecuteTypedEdit(Session& s, ModePanel& panel);

// The four groups: one atom (Delete Atom, Add Hydrogen, Change Atom, Move
// Atom), two (distance, bonds, the two-atom group edits), three (bond angle,
// the angle edits), four (dihedral angle, the dihedral edit).
void ExecEdit1(Session& s, int a);
void ExecEdit2(Session& s, int a, int b);
void ExecEdit3(Session& s, int a, int b, int c);
void ExecEdit4(Session& s, int a, int b, int c, int d);

}  // namespace vx
