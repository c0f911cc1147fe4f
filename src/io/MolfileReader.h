#pragma once
// The reader of MDL Molfiles in the V2000 layout: element symbols and
// coordinates from the atom block, bonds from the bond block.
#include <string_view>

#include "io/StructureImport.h"

namespace vx {

struct Session;

// Converts a Molfile's lines: accepted when its counts line (line 4) holds
// "V2000" anywhere after its counts (columns 1-6, either case; " 20 22999
// V2000" too), or holds no version stamp and an atom count; one holding
// "V3000" there is refused with a line saying so. The atom count from
// columns 1-3 of line 4; X, Y, Z from columns 1-10, 11-20, 21-30 and the
// symbol from columns 32-34 of each atom line; the bond lines from line
// 5 + n on (atom numbers in columns 1-3 and 4-6), ending at the first line
// that is not a bond line or at the file's end: a file may end in its last
// bond line, without its end line ("M  END") and with or without a final
// line break, as long as that line holds its atom numbers and bond type
// (columns 1-9) whole. A bond naming an atom outside 1..n is dropped with a
// worksheet line. Refused with a line naming `fileName` and the line: an
// unreadable atom count, an atom line whose coordinate does not read (the
// line ending before or inside it, or no number) or without its symbol, a
// file that ends before its stated atoms, a bond block shorter than the
// counts line (columns 4-6) states, and a file cut inside columns 1-9 of
// its last bond line. The lines are kept as the model text. An SD file's
// first record is read; where the file holds more records (between "$$$$"
// lines), a line after the load says how many.
ImportResult ConvertMDLMOLtoPDB(StringList lines, std::string_view fileName = {});

// Loads the Molfile named by CurrentFileName; "Save" is disabled after a load.
void LoadMDLMol(Session& s);

// File > Load New Structure > "MDL Molfile ( *.mol )".
void LoadNewMDLMOLFilemol1Click(Session& s);

}  // namespace vx
