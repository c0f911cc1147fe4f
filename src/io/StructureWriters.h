#pragma once
// The structure files the File menu writes: PDB of HETATM and CONECT records,
// the Cartesian coordinate format ".cc2", WebLab ".xyz" and the program's own
// ".vcc". Each writer returns the file's lines; they are written with CR LF.
#include <string_view>

#include "common/Text.h"
#include "model/CoordinateSets.h"

namespace vx {

struct Molecule;

// The PDB lines: a HETATM line of residue "LIG" in chain "A" per atom that is
// not a dummy "Du", keeping what the model holds of the atom's own line: its
// alternate-location letter (column 17), occupancy and temperature factor
// (columns 55-66; 1.00 and 0.00 where it holds none) and formal charge
// (columns 79-80), so that the file read again bonds and charges alike; then (for two atoms or more) a CONECT line per ConRec
// column listing every non-zero partner, then "END". keepEmptyConect: a
// column without CONECT data gives an empty line (Save) rather than none
// (Save As). *dummySkipped tells whether a dummy atom was left out.
StringList MakePdbLines(const Molecule& m, const CoordinateArrays& c, bool keepEmptyConect,
                        bool* dummySkipped = nullptr);

// ".cc2": the count of atom lines ("%3d"), then per atom its symbol, its
// number (position from 1), X, Y, Z with 6 decimals, the type code (10 times
// the atomic number plus the partners listed) and the partners up to the
// first 0. Dummy atoms are written only with the stationary-point set.
StringList MakeCc2Lines(const Molecule& m, const CoordinateArrays& c);

// WebLab ".xyz": the count of atom lines, an empty line, then per atom that
// is not a dummy its symbol and X, Y, Z: 10 decimals from a full-precision
// set, 3 from the display coordinates.
StringList MakeWebLabXyzLines(const Molecule& m, const CoordinateArrays& c);

// ".vcc": "Vexil Cartesian Coordinate : " and `headerPath`, the atom count,
// then per atom (dummy atoms as "Du") its symbol, number, X, Y, Z with 10
// decimals and its partners, seven columns each, up to the first 0.
StringList MakeVccLines(const Molecule& m, const CoordinateArrays& c, std::string_view headerPath);

}  // namespace vx
