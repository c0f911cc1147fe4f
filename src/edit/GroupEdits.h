#pragma once
// The group edits' shared steps: which atoms move (the group search and the
// six set-ups of the edit modes) and how the picked bond lies in space (the
// frame angles thetaG, phiG, kappaG and the rotations R and K built from
// them), and the rigid alignment of a second molecule onto a bond of the
// first ("Align Four Atoms").
//
// The group is kept as the lists of the model (GroupMemberList,
// GroupMemberList2: decimal atom numbers in text order, "10" before "9", an
// appended atom last) and, for the moves, as numbers with a membership table
// (s.Group).
#include <string>
#include <vector>

#include "common/Text.h"
#include "edit/Measurements.h"

namespace vx {

struct Session;
struct Molecule;

// The frame of a bond: R turns the bond vector onto +Y (length kept), K then
// turns a second arm into the half plane x = 0, z >= 0.
struct GroupFrame {
    double theta = 0, phi = 0, kappa = 0;
    double sideX = 1, sideKappa = 1;  // the X side sign and the kappa side sign

    Point3 R(const Point3& q) const;
    Point3 RInverse(const Point3& q) const;
    Point3 K(const Point3& q) const;
    Point3 KInverse(const Point3& q) const;
};

// The numbers 1..max in the order of their decimal texts ("1", "10", "100",
// "11", ..., "2", ...).
std::vector<int> NumbersInTextOrder(int max);

// The atoms reached from b without passing a into GroupMemberList, every
// other atom but a and b into GroupMemberList2. A ring through a-b, or a and b
// joined by another path, sets GroupSearchFailed (two worksheet lines per
// atom that closes it) and leaves both lists empty. A model with an atom
// without connectivity shows the isolated-atom message first.
void FindGroupMember(Session& s, int a, int b);
// Every atom but a and b into GroupMemberList; a and b into GroupMemberList2.
void SelectAllButPair(Session& s, int a, int b);

// The set-ups of the six modes (atoms from 1 in pick order).
void SetupMoveGroupAlongBond(Session& s, int a, int b);
void SetupRotateGroupAroundBond(Session& s, int a, int b);
void SetupMoveGroupWithAngleChange(Session& s, int a, int b, int c);
void SetupModifyBondLength(Session& s, int a, int b);
void SetupModifyBondAngle(Session& s, int a, int b, int c);
void SetupModifyDihedralAngle(Session& s, int a, int b, int c, int d);

// The frame of the bond a->b (thetaG, phiG, the X side sign), and of b->c
// with kappaG of the arm b->a. An angle whose cosine is not a number is set
// to 0 with its worksheet line.
void CalcBondThetaPhi(Session& s, int a, int b);
void CalcBondThetaPhiKappa(Session& s, int a, int b, int c);

// Moves the second molecule (atoms FirstMaxAtmNum + 1 ..) and the centre
// point rigidly so that the pair p3-p4 lies on the line of p1-p2, 1.5 Angstrom
// beyond p1 (or the pair p1-p2 on the line of p3-p4, 1.5 Angstrom before
// p3), pointing the same way; the first molecule stays. Picks that do not
// put two atoms in each molecule move nothing and write two lines.
void AlignFourAtoms(Session& s, int p1, int p2, int p3, int p4);

// The position of atom `n` (from 1) in the model's coordinates.
Point3 ModelPosition(const Molecule& m, int n);
// True when 1 <= n <= MaxAtmNum and the coordinate arrays hold it.
bool IsModelAtom(const Molecule& m, int n);

}  // namespace vx
