#pragma once
// "Adjust Position/Tilting Angles" (Form18): the second molecule of a
// two-molecule model moved along X, Y, Z and tilted about axes through its
// centre point, one bar event at a time; with no second molecule
// (FirstMaxAtmNum 0) the whole model moves. "Apply" keeps the result,
// "Cancel" puts the atoms back where they were when the window opened.
//
// The window is open while s.Load.Two.Form18 holds a form and
// s.Windows.AdjustPositionWindowOpen is set; a load that replaces the model
// clears the flag, and every handler of a closed window does nothing.
namespace vx {

struct Session;

// Utilities > "Adjust Position and Tilting Angles" and the second-molecule
// loads: "Coordinate Axes" checked, the window created with a snapshot of the
// atoms it moves, its menu item disabled.
void AdjustRelativeDistance1Click(Session& s);
bool PlacementWindowOpen(const Session& s);

// Bar `bar` (1..6) moved to `position` (clamped to its range).
void PlacementBarChange(Session& s, int bar, int position);
void PlacementFineAdjustment(Session& s, bool checked);  // CheckBox2
void PlacementRange(Session& s, int index);              // ComboBox1, items 0..7
void PlacementViewAlong(Session& s, int button);         // RadioButton1..6
void PlacementDifferentColors(Session& s, bool checked); // CheckBox3
void PlacementApply(Session& s);                         // Button1
void PlacementCancel(Session& s);                        // Button2
void PlacementClose(Session& s);                         // the close box

// The selected move with its last step applied to atoms FirstMaxAtmNum + 1 ..
// MaxAtmNum, then Recalc2ndMolecule.
void AdjustSecondPDB(Session& s);
// Length and orientation of every bond with an end in the second molecule
// (marked in BondInGroup), and AtomRecordList rewritten from the arrays.
void Recalc2ndMolecule(Session& s);

}  // namespace vx
