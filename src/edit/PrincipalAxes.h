#pragma once
// The principal axes of inertia: the molecule's centre of mass to the origin
// and its principal axes of inertia onto the coordinate axes, every
// intermediate result written to the worksheet.
#include <string_view>

namespace vx {

struct Session;

// Mass (amu) of the most abundant isotope of an element: one-letter symbols
// as written, two-letter symbols in mixed case or capitals; 0 for any other
// symbol ("X", "Du", "cl").
double MostAbundantIsotopeMass(std::string_view symbol);

// Moves the centre of mass to the origin and rotates the molecule onto its
// principal axes (never mirrored); the bond list is then rebuilt from the
// connectivity. A model without weight, or with equal or non-real moments,
// is left as it was ("... NOT performed!"). The undo copy is overwritten with
// the molecule as it was; the "Undo" item is not touched unless the
// transformation is refused (then it is captioned "Undo" and disabled).
void ToPrincipalAxes(Session& s);
// Utilities > Move Whole Molecule > "by Performing Principal Axes
// Transformation of Inertia Moment".
void ToPrincipalAxesClick(Session& s);

}  // namespace vx
