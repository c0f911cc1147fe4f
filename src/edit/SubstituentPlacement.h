#pragma once
// The "User Defined Substituent" edit mode: a group saved by File > Save As >
// "User Defined Substituent ( *.pdb )" (io/UserSubstituents.h) put in place
// of a clicked hydrogen.

namespace vx {

struct Session;

// The placement on a click on atom `n` with "User Defined Substituent" armed:
// the file chosen in "Load User Defined Substituents" is merged as a second
// molecule, aligned onto the bond of `n`, its marker and `n` are deleted, the
// group bonded and pulled 1 Angstrom towards the anchor; one Undo takes it
// all back. A cancelled dialog, an atom or marker without partner, or a file
// that merged nothing leave the structure as it was.
void PlaceUserDefinedSubstituent(Session& s, int n);

}  // namespace vx
