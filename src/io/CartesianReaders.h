#pragma once
// The readers of the program's own Cartesian format ".vcc" and of the
// Cartesian coordinate formats ".cc1"/".cc2", and the File menu commands that
// open them.
#include "common/Text.h"
#include "io/StructureImport.h"

namespace vx {

struct Session;

// The conversions of a whole file into a structure: per atom its symbol and
// coordinates with every digit read, and the bonds its partner columns list
// (each once, lower atom first). Serials are read as the atoms' numbers: a
// file whose serials have gaps or another order keeps its bonds, the atoms
// numbered by their position. The outcome is Refused when the header, the
// count or the first atom line does not fit, Invalid (with the place in
// Notes) when the count, a serial, a coordinate or a partner is no number.
// ".vcc": a header containing "Vexil Cartesian Coordinate", the count, then
// exactly that many atom lines; the first one has blanks in columns 4, 11,
// 28 and 45 and 0 to 8 partners of 7 columns.
ImportResult ConvertVCCtoPDB(StringList lines);
// ".cc1"/".cc2": the count right-aligned in three columns (or a number of
// four digits and more), then exactly that many atom lines; the first one has
// blanks in columns 4, 9, 21, 33 and 45 and 0 to 8 partners of 5 columns.
ImportResult ConvertCCtoPDB(StringList lines);

// The loaders: read CurrentFileName, and on success make its atoms the model
// with the long-format set filled and "Save" bound to the file. A missing,
// unreadable, refused or invalid file leaves the model as it was.
void LoadVCC(Session& s);
void LoadCC12(Session& s);

// File > "Load New Structure ( other than PDB )" > the two items.
void LoadNewVCC1Click(Session& s);
void LoadNewCartesianCoordinateFilecc1cc21Click(Session& s);

}  // namespace vx
