#pragma once
// The HETATM and CONECT lines of a model rewritten from its arrays: what the
// edits, the merge of a second molecule and the bonds by distance write into
// the record text before a rebuild.
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Molecule;

// One atom line of a rewritten model: "%6s%5d%3s%16s%8.3f%8.3f%8.3f" from
// "HETATM", the serial, the element symbol, sixteen blanks and X, Y, Z.
std::string RewrittenAtomLine(int serial, std::string_view element, double x, double y, double z);
// The same line appended to `out`.
void AppendRewrittenAtomLine(std::string& out, int serial, std::string_view element, double x, double y, double z);
// The same into `line`, but a coordinate that needs the room is written with
// fewer decimals ("-1000.00"): for a rewrite that hands its exact coordinates
// to the rebuild (the text then never rounds the model). False when a
// coordinate does not fit its eight columns even without decimals (or is not
// finite).
bool TryRewrittenAtomLine(int serial, std::string_view element, double x, double y, double z, std::string& line);
// Appends a coordinate in eight columns, with three decimals or as many as
// fit; false (and "%8.3f" appended) when none fits.
bool AppendCoordinateField(std::string& line, double v);
// True when `v` fits its eight columns as AppendCoordinateField writes it.
bool FitsCoordinateField(double v);
// The line that names an atom whose coordinate `v` does not fit its columns.
std::string CoordinateTooWide(int atom, double v);
// "CONECT" and "%5d" of each number.
void AppendConectField(std::string& line, int number);


// The text of the model's atoms: one HETATM line per atom (serial + shift,
// element, coordinates), then one CONECT line per atom that has a
// connectivity column (its own number and partners, each + shift). With
// `skipUnnamed` an atom without element symbol gets no atom line. The exact
// coordinates of the written atom lines go to x, y, z.
StringList MoleculeRecords(const Molecule& m, int shift, bool skipUnnamed, std::vector<double>& x,
                           std::vector<double>& y, std::vector<double>& z);

// The CONECT lines of MoleculeRecords: per atom with a connectivity column
// its own number and its partners, each + shift.
void AppendConectRecords(const Molecule& m, int shift, StringList& lines);

}  // namespace vx
