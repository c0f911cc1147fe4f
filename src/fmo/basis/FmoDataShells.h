#pragma once
// The element and shell data of the $DATA group of an FMO deck: the 38
// elements a deck names with their label lines, the polarisation shells the
// starred Pople sets add per element and the diffuse exponents (the shells
// written out are fmo/basis/FmoElementShells.h's).
#include <string>
#include <string_view>

namespace vx {

// One element the deck labels: atomic number, symbol in mixed case, the
// label of basis set 1 in layer 1 (" C.1-1    6") and the plain label of
// a DFTB deck (" C    6"; empty when the element has none).
struct DataElement {
    int Z;
    std::string_view Symbol;
    std::string_view Label11;
    std::string_view Plain;
};

// The element of a spelling: one-letter symbols in upper case, two-letter
// ones in mixed or upper case; null for any other text ("cl", "Du", "Xe").
const DataElement* DataElementOf(std::string_view spelling);

// A polarisation shell: its letter and exponent ("d", "0.800"); empty
// letter for none.
struct PolarShell {
    std::string_view Letter;
    std::string_view Exponent;
};
// The shell of `symbol` (mixed case) in the 6-31G* family (sixThirtyOne) or
// the 6-311G* family; hydrogen and helium have theirs only with the
// two-star sets (twoStars).
PolarShell PolarisationShell(std::string_view symbol, bool sixThirtyOne, bool twoStars);

// The exponent of the diffuse shell the 6-31+G family adds to `symbol`
// (hydrogen's s, lithium to calcium an sp shell; "0.0405" for sulphur);
// empty for an element without one.
std::string_view DiffuseExponent(std::string_view symbol);
// The diffuse primitive line of the diffuse-function choices: hydrogen's
// only with "All Atoms" (else six blanks), carbon's, nitrogen's, oxygen's
// and sulphur's, a placeholder exponent for every other element.
std::string DiffuseLine(std::string_view symbol, bool allAtoms);

}  // namespace vx
