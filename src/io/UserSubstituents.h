#pragma once
// User-defined substituents: File > Save As > "User Defined Substituent (
// *.pdb )" stores the model as a group whose atom 1 (written "X") marks where
// it attaches, in the program folder's "UserDefinedSubstituents"; the "User
// Defined Substituent" edit mode puts such a group in place of a clicked
// hydrogen.
#include "common/Text.h"

namespace vx {

struct Session;
struct Molecule;

// The lines of a substituent file: HETATM lines without the dummy atoms (atom
// 1 as "X"; coordinates of the shown animation frame while one is shown),
// the CONECT lines when there are two atoms or more, "END". `dummySkipped`
// tells whether a dummy atom was left out.
StringList SubstituentFileLines(const Session& s, bool& dummySkipped);

// Substituent1Click: the reminder, the save dialog "Save As Substituent", the
// file written and loaded back as the model. A cancel or a No to the
// overwrite question changes nothing.
void Substituent1Click(Session& s);

// The placement on a click on atom `n` with "User Defined Substituent" armed:
// the file chosen in "Load User Defined Substituents" is merged as a second
// molecule, aligned onto the bond of `n`, its marker and `n` are deleted, the
// group bonded and pulled 1 Angstrom towards the anchor; one Undo takes it
// all back. A cancelled dialog, an atom or marker without partner, or a file
// that merged nothing leave the structure as it was.
void PlaceUserDefinedSubstituent(Session& s, int n);

}  // namespace vx
