#pragma once
// The reader of free-formatted and WebLab XYZ files: an optional atom count,
// an optional title, then one line per atom with the element symbol and X, Y,
// Z separated by blanks. Bonds come from the distance bond rule.
#include <string_view>

#include "io/StructureImport.h"

namespace vx {

struct Session;

// Reads the text of a free-formatted XYZ file. Trailing empty lines are
// ignored; a first line of at most six characters is the atom count, and
// with N + 2 (N + 1) lines the first two lines (the first line) are dropped.
// Every other line must hold exactly four blank-separated fields, else the
// file is refused; a count or coordinate that is no number makes it invalid
// (the first bad line decides). A file that ends in its last Z without a
// line break, the Z short of the decimals or exponent that the coordinates
// around it show alike (a file cut inside it), is invalid with a line naming
// `fileName`.
// A large file is read on `threads` threads (<= 0: as many as pay); the
// result does not depend on the count.
ImportResult ParseFreeFormattedXyz(std::string_view text, int threads = 0, std::string_view fileName = {});

// Loads the free-formatted XYZ file named by CurrentFileName; on success the
// coordinates are also the long-format set and "Save" rewrites the file.
void LoadFFXYZ(Session& s);

// File > Load New Structure > "Free Formatted / WebLab XYZ File ( *.xyz )".
void LoadNewFreeFormattedXYZFilexyz1Click(Session& s);

}  // namespace vx
