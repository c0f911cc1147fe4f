#pragma once
// The one answer to "which shells does this element's entry take": given a
// layer's panel basis set, its diffuse choice, AP and the core potential, what
// the deck writes for an element, with where it comes from: GAMESS's keyword
// line (with the starred sets' polarisation and the diffuse shells), psi4's
// shells written out (FmoElementShells), a core potential, or a named
// placeholder the user fills in, and the hybrid orbital set that fits it.
// $DATA, its remark of the library's sets, the placeholder box and the check
// of the bond rows' sets all ask it; the basis-set-2 entries of AP and of the
// carboxylates are beside it.
#include <functional>
#include <string>
#include <string_view>

#include "common/Text.h"

namespace vx {

enum class CorePotential { None, Sbkjc, UsersOwn };

struct ElementBasisChoice {
    std::string_view Basis;  // a panel basis set: "STO-3G" ... "cc-pVTZ"
    int Diffuse = 0;         // the diffuse list's item: 0 none, 1 carboxylate, 2 heavy atoms, 3 all atoms
    bool Ap = false;         // AP: basis set 2 carries the diffuse shells (layer 1 only)
    CorePotential Core = CorePotential::None;
    // The first atomic number the core potential takes, asked only where it
    // would replace the element's basis (the panel's field is read then).
    std::function<int()> CoreFrom;
    // Whether GAMESS names cc-pVDZ "ccd"; without that code the cc-pVDZ
    // hybrid set is written "CC-PVDZ".
    bool CcdCode = true;
};

enum class BasisSource { Keyword, Library, CorePotential, Placeholder };

struct ElementBasis {
    BasisSource Source = BasisSource::Keyword;
    StringList Lines;    // the entry's basis lines
    StringList Missing;  // what the entry leaves for the user: element, basis and entry `label`
    // Carbon and sulphur, the elements a bond detached atom is: the entry's
    // basis functions (Cartesian d and f; -1 where a line is one this count
    // does not know, a core potential's), and the hybrid orbital set of the
    // panel basis that fits the entry (sulphur's over the 6-31G* family's
    // diffuse shell where the entry carries it); -1 and empty otherwise, and
    // for a basis without sets (DFTB, HF-3c).
    int Functions = -1;
    std::string Hybrid;
};

// The basis lines of element `symbol` (mixed case) in the entry labelled
// `label`: psi4's shells written out where the table holds them (GAMESS's
// keyword lacks the element or gives another set), else its keyword, else a
// named placeholder; then its diffuse and polarisation shells (written-out
// shells carry their polarisation shells last, the diffuse shell before
// them). A core potential names SBKJC or the user's own basis where GAMESS's
// keyword would give the element's.
ElementBasis ElementBasisFor(const ElementBasisChoice& choice, std::string_view symbol, std::string_view label);

// The basis functions (Cartesian d and f) of carbon or sulphur that a basis
// keyword of an entry or of the $BASIS group gives ("STO 3" ... "ACCT",
// "DFTB", "HF-3c"; any case), and of an entry's basis lines: its keyword
// and explicit shells. -1 for another element, or where a line is neither.
int KeywordFunctions(std::string_view keyword, std::string_view symbol);
int EntryFunctions(const StringList& lines, std::string_view symbol);

// The basis-set-2 lines of the carboxylate carbon or oxygen `t` at the panel
// basis `basis`: the layer's keyword, and an sp diffuse shell with the starred
// sets' d shell.
StringList CarboxylateBasisLines(std::string_view basis, const std::string& t);
// The AP (basis set 2) lines of element `t` for the layer-1 basis set
// `basis`: 6-31G** with the element's 6-31+G diffuse shell (6-31++G**),
// cc-pVDZ as aug-cc-pVDZ ("accd" where GAMESS has it, else its shells written
// out). Empty for an element without one, and for any other basis set.
StringList ApBasisLines(std::string_view basis, const std::string& t);

}  // namespace vx
