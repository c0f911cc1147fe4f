#pragma once
// What tests and tools use of the record extraction directly. The
// whole extraction is ExtractPDBdata (model/Rebuild.h).
#include "common/Text.h"

namespace vx {

// The largest atom count the record layout holds: serials are five columns
// wide, and dummy atoms of TER records take serials too.
inline constexpr int MaxExtractableAtoms = 99999;

// Renumbers an atom list in place: lines 0 .. maxAtmNum - 1 are atom lines
// (ATOM, HETATM, TER) and get the serials 1, 2, 3, ... in list order; the
// `conectCount` lines after them are CONECT lines whose fields (the atom and
// at most eight partners) are rewritten to the new numbers. A field names the
// atom whose old serial text (columns 7-11) it equals, the first such atom
// when a serial is repeated; a field that names no atom becomes 0.
// keepBlankFields: blank fields inside a CONECT line stay blank instead of
// becoming 0. CONECT lines left with no field at all are dropped.
void RenumberAtomRecords(StringList& list, int maxAtmNum, int conectCount, bool keepBlankFields);

struct Molecule;
class Log;
struct VerboseOutput;

// ExtractPDBdata for a text that is dropped after the rebuild (the rewrite of
// the bonds by distance), handed over as `text` instead of PdbRecordList:
// its atom and CONECT lines are moved into the atom list instead of copied
// (the list's storage becomes the atom list's); PdbRecordList and `text`
// are left empty.
void ExtractPDBdataTakingText(Molecule& m, StringList&& text, Log& log, const VerboseOutput& out);

// ExtractPDBdataTakingText for the text the rewrite by distance hands over
// (Molecule::HandedAtomLines): `lines` holds only HETATM lines, atom i + 1
// at line i, at most MaxExtractableAtoms; they become the atom list without
// being read again.
void TakeRewrittenAtomLines(Molecule& m, StringList&& lines);

}  // namespace vx
