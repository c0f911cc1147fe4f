#pragma once
// UTChem geometry files: a ".fullatom" file (a header line, one atom per line,
// a closing line holding "#") or an ".atom" file (the same without the closing
// line; its units are not stated). Atom line: symbol, an unused field, X, Y,
// Z and one more field. The numbers are taken as Angstrom; bonds come from
// distances; the coordinates as read become the alternative set (AltX, AltY,
// AltZ with UseAltCoords) for the UTChem input.
#include <string>
#include <string_view>

#include "io/StructureImport.h"

namespace vx {

struct Session;

inline constexpr const char* kUTChemUnitsMessage =
    "This is an UTChem *.atom file. Please check the units of the geometry,\n"
    "since there is no information about units in the UTChem *.atom file.";

// Parses a UTChem geometry file. `atomKind` tells whether it is an ".atom"
// file (no "#" on its last line). Refused when an atom line does not hold
// exactly six fields; Invalid with a line naming `fileName` and the line when
// a coordinate is no number.
ImportResult ParseUTChemGeometry(std::string_view text, std::string_view fileName, bool& atomKind);

// Tools > "Load UTChem Output": the dialog and the reader in one. Enables
// "UTChem" after every use; a loaded file unbinds Save.
void LoadUTChemOutputatom1Click(Session& s);

// The three texts the "UTChem Input" window opens with: "TITLE :" ("*** " and
// CurrentFileName, cut to its last 40 characters), "SCRATCH :" and "nproc".
struct UTChemInputTexts {
    std::string Title, Scratch, Nproc;
};
UTChemInputTexts MakeUTChemInputTexts(const Session& s);

}  // namespace vx
