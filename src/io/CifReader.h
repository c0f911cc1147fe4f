#pragma once
// The reader of crystallographic information files: the atom sites of the
// "_atom_site" loop, their fractional coordinates turned into Cartesian ones
// by the cell, the element from the site label, bonds by distance.
#include <string>
#include <string_view>

#include "io/StructureImport.h"

namespace vx {

struct Session;

// The element of a site label: its letters before the first character that
// is not a letter ("C12" C, "Fe1" Fe, "C(1)" C, "H1A" H, "Cl" Cl); "X" when
// the label does not begin with a letter.
std::string CifElement(std::string_view label);

// Reads a CIF text: refused when no line names "_atom_site_label" or a data
// row lacks the label or a fractional coordinate; invalid when a cell value
// or a coordinate is no number, the cell is missing or impossible, or no
// "loop_" line stands above the label. The six cell lines ("cell_length_a : "
// ...) are the notes. Standard uncertainties in parentheses are dropped.
// The first bad row decides. A large loop is read on `threads` threads (<= 0:
// as many as pay); the result does not depend on the count.
ImportResult ParseCif(std::string_view text, int threads = 0);

// Loads the CIF file named by CurrentFileName: the coordinates are also the
// long-format set, the site labels can be shown, "Save" is disabled.
void LoadCIF(Session& s);

// File > Load New Structure > "CIF File ( *.cif )".
void LoadNewCIFFilecif1Click(Session& s);

}  // namespace vx
