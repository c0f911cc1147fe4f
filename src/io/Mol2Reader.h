#pragma once
// The reader of Tripos Mol2 files: the atoms and bonds of the first molecule.
#include <string>
#include <string_view>
#include <vector>

#include "io/StructureImport.h"

namespace vx {

struct Session;

// The element of a Mol2 atom: the letters before "." of its atom type when
// they are an element symbol ("C.3" C, "Cl" Cl, "N.am" N); otherwise (a
// dummy, lone pair or wildcard type, or none) from the atom name: its first
// character when the second is a digit 1-9 (C12 C), else its first two
// characters (Cl1 Cl, CA CA).
std::string Mol2Element(std::string_view name, std::string_view type);

// A line a Mol2 reading skips: a blank one, or a comment (a "#" first, as
// CORINA writes before a molecule and after its bonds, and docking programs
// before each pose).
bool IsMol2SkippedLine(std::string_view line);

// Which of the first two lines after "@<TRIPOS>MOLECULE" (blank and comment
// lines skipped) is the counts line: the second (the first being the
// molecule's name), unless the first is all whole numbers and the second is
// not (a molecule written with an empty name). `lines.size()` when neither.
size_t Mol2CountsLine(const std::vector<std::string_view>& lines);

// Converts a Mol2 file's text: accepted when a line begins with
// "@<TRIPOS>MOLECULE"; the first molecule's ATOM and BOND sections, blank and
// comment lines skipped wherever they stand, each line split into its own
// fields (atom: id, name, X, Y, Z, type; bond: id, origin id, target id).
// Bond ends are found through the atom ids; a bond naming no atom is dropped
// with a worksheet line. The lines neither blank nor comments are kept as the
// model text. The MOLECULE record's atom and bond counts are held against the
// sections: fewer or more atoms than stated, or fewer bond lines, is Invalid
// with a line naming `fileName`, the line that ended the list and both
// counts. The first bad atom or bond line decides, named likewise. A large
// file is read on `threads` threads (<= 0: as many as pay); the result does
// not depend on the count. Where the file holds more molecules (docked
// poses), a line after the load says how many.
ImportResult ConvertTriposMOL2toPDB(std::string_view text, std::string_view fileName = {}, int threads = 0);

// Loads the Mol2 file named by CurrentFileName; "Save" is disabled after a load.
void LoadTriposMol2(Session& s);

// File > Load New Structure > "Tripos Mol2 File ( *.mol2 )".
void LoadNewTriposMol2Filemol21Click(Session& s);

}  // namespace vx
