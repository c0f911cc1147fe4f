#pragma once
// User-defined substituents: File > Save As > "User Defined Substituent (
// *.pdb )" stores the model as a group whose atom 1 (written "X") marks where
// it attaches, in the program folder's "UserDefinedSubstituents"; the "User
// Defined Substituent" edit mode (edit/SubstituentPlacement.h) puts such a
// group in place of a clicked hydrogen through MergeSecondPdb.
#include <functional>
#include <string>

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

// The merge of a second PDB file for an edit (EditModeState::LoaderHooks):
// the file chosen in a dialog titled `caption` is merged as a second molecule
// inside a load frame; `place` then works on the merged structure and returns
// empty to keep it, or the line with which the structure before comes back.
// A cancelled dialog changes nothing. True when the result was kept.
using SecondPdbPlacement = std::function<std::string(Session&, bool merged)>;
bool MergeSecondPdb(Session& s, const std::string& caption, const SecondPdbPlacement& place);

}  // namespace vx
