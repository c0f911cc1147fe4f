#pragma once
// Where a new hydrogen atom goes: seven position routines that place a
// hydrogen on an atom Q from one, two or three of its bonded neighbours (pure
// functions of their points), and the placement rule of "Add Hydrogen" for an
// atom of the model.
#include <string>

#include "edit/Measurements.h"

namespace vx {

struct Molecule;

// P: the first neighbour of Q; Q: the atom that receives the hydrogen; S, T:
// a second and a third neighbour of Q. Staggered tetrahedral positions on the
// bond P-Q, 120 degrees apart around it.
Point3 CalcHydrogenPosition(const Point3& p, const Point3& q);
Point3 CalcHydrogenPosition2(const Point3& p, const Point3& q);
Point3 CalcHydrogenPosition3(const Point3& p, const Point3& q);
// The two remaining tetrahedral positions of Q bonded to P and S.
Point3 CalcHydrogenPosition4(const Point3& p, const Point3& q, const Point3& s);
Point3 CalcHydrogenPosition5(const Point3& p, const Point3& q, const Point3& s);
// The free tetrahedral position of Q bonded to P, S and T (on the side of the
// bond away from T).
Point3 CalcHydrogenPosition6(const Point3& p, const Point3& q, const Point3& s, const Point3& t);
// The trigonal position of Q in the plane of P, Q and S, away from S.
Point3 CalcHydrogenPosition7(const Point3& p, const Point3& q, const Point3& s);

// The outcome of the placement rule for one atom.
struct HydrogenPlacement {
    std::string Kind;  // "SP", "SP2", "SP3" or "NONE"
    Point3 Reference;  // the point the default position points away from
    Point3 Default;    // 1.1 Angstrom from the atom, away from Reference, nudged off its partners
    Point3 Position;   // where the hydrogen goes
};

// The placement rule for atom number `atom` (from 1): its partners come from
// its connectivity record (ConRec), their points from AtomX/Y/Z. Reads
// nothing outside the arrays: an atom number out of range gives the default
// rule on the origin.
HydrogenPlacement PlaceHydrogen(const Molecule& m, int atom);

}  // namespace vx
