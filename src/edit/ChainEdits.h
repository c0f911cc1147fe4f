#pragma once
// The edits a chain of picked atoms completes: "Make Bond" and "Delete Bond"
// at once; the group moves and the "Modify" edits by preparing and showing
// the "Angle / Length Modification Panel"; "Align Four Atoms". Each takes the
// last pick from Pick.PickedAtom and clears the chain as its mode says.
namespace vx {

struct Session;

// The set-up of "Move Group Along Bond" for the bond a-b and the panel shown
// with the length bar at 0 and the distance as the current value.
void PrepareMoveGroupAlongBond(Session& s, int a, int b);
// The other set-ups with the panel prepared and shown as their modes need it
// (the rotation only when the group search found a group; false otherwise).
bool PrepareRotateGroupAroundBond(Session& s, int a, int b);
void PrepareModifyBondLength(Session& s, int a, int b);
void PrepareMoveGroupWithAngleChange(Session& s, int a, int b, int c);
void PrepareModifyBondAngle(Session& s, int a, int b, int c);
void PrepareModifyDihedralAngle(Session& s, int a, int b, int c, int d);

void CompleteMakeBond(Session& s);
void CompleteDeleteBond(Session& s);
void CompleteMoveGroupAlongBond(Session& s);
void CompleteRotateGroupAroundBond(Session& s);
void CompleteModifyBondLength(Session& s);
void CompleteMoveGroupWithAngleChange(Session& s);
void CompleteModifyBondAngle(Session& s);
void CompleteAlignFourAtoms(Session& s);
void CompleteModifyDihedralAngle(Session& s);

}  // namespace vx
