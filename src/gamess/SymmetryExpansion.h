#pragma once
// The whole molecule from its symmetry-unique atoms, as a GAMESS input with a
// point group lists them: a fixed short sequence of generating operations per
// group, each one pass over a list of atom lines, in the standard orientation
// (principal axis z, vertical mirror XZ, horizontal mirror XY, twofold axes
// along x; for "TD" and "OH" the coordinate axes are twofold or fourfold axes
// with a threefold axis along (1, 1, 1)).
//
// An atom gets a pass's images only where the coordinates the pass tests are
// nonzero as read back from the three-decimal text ("0.000" and "-0.000" are
// zero), which is how atoms on the symmetry element are recognised. There is
// no distance tolerance and no removal of duplicates: for the usual
// placements of unique atoms every atom comes out once.
#include <string>
#include <string_view>

#include "common/Text.h"

namespace vx {

struct Molecule;

// One atom line: "%3s%16s%8.3f%8.3f%8.3f" (symbol, sixteen blanks, x, y, z).
std::string WholeAtomLine(std::string_view element, double x, double y, double z);

// Clears `whole` and fills it with the unique atoms (every atom of the model,
// dummy atoms included, in model order) followed by the images the passes of
// `group` (exact text: "CS", "CI", "CN", "S2N", "CNH", "CNV", "DN", "DNH",
// "DND", "TD", "OH") make for the principal-axis order `naxis` ("2" .. "7"
// where the group takes that order). Any other group ("C1", "T", "TH", ...)
// leaves the unique lines. A coordinate too wide for its columns that reads
// back as no number throws the conversion error; `whole` then holds the
// lines appended so far.
void SymUnique2Whole(const Molecule& mol, std::string_view group, std::string_view naxis, StringList& whole);

}  // namespace vx
