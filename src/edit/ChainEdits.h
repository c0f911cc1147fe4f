#pragma once
// The edits a chain of picked atoms completes: "Make Bond" and "Delete Bond"
// at once; the group moves and the "Modify" edits by preparing and showing
// the "Angle / Length Modification Panel"; "Align Four Atoms". Each takes the
// last pick from Pick.PickedAtom and clears the chain as its mode says.
namespace vx {

struct Session;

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
