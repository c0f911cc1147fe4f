#pragma once
// The readers of the program's own Cartesian format ".vcc" and of the
// Cartesian coordinate formats ".cc1"/".cc2", and the File menu commands that
// open them.
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

// What a conversion of a file's lines found.
enum class CartesianCheck {
    Accepted,       // the records are filled
    NotThisFormat,  // the header, the count or the first atom line does not fit
    InvalidFormat,  // the count, a serial, a coordinate or a partner is no number
    NoAtoms,        // a count of 0
};

// A converted file: internal HETATM lines (one per atom, numbered 1..N in
// file order), then a CONECT line per atom with bond columns, and the
// coordinates with every digit read.
struct CartesianRecords {
    StringList Records;
    std::vector<double> X, Y, Z;
    std::string Problem;  // for an invalid file: where and what, for the worksheet
    int Count() const { return int(X.size()); }
};

// The conversions of a whole file. Serials are read as the atoms' numbers:
// a file whose serials have gaps or another order keeps its bonds, with the
// atoms numbered by their position.
// ".vcc": a header containing "Vexil Cartesian Coordinate", the count, then
// exactly that many atom lines; the first one has blanks in columns 4, 11,
// 28 and 45 and 0 to 8 partners of 7 columns.
CartesianCheck ConvertVCCtoPDB(const StringList& lines, CartesianRecords& out);
// ".cc1"/".cc2": the count right-aligned in three columns (or a number of
// four digits and more), then exactly that many atom lines; the first one has
// blanks in columns 4, 9, 21, 33 and 45 and 0 to 8 partners of 5 columns.
CartesianCheck ConvertCCtoPDB(const StringList& lines, CartesianRecords& out);

// The loaders: read CurrentFileName, and on success make its atoms the model
// with the long-format set filled and "Save" bound to the file. A missing,
// unreadable, refused or invalid file leaves the model as it was.
void LoadVCC(Session& s);
void LoadCC12(Session& s);

// File > "Load New Structure ( other than PDB )" > the two items.
void LoadNewVCC1Click(Session& s);
void LoadNewCartesianCoordinateFilecc1cc21Click(Session& s);

}  // namespace vx
