#pragma once
// The one answer to "which shells does this element's entry take": given a
// layer's panel basis set, its diffuse choice, AP and the core potential, what
// the deck writes for an element, with where it comes from: GAMESS's keyword
// line (with the starred sets' polarisation and the diffuse shells), psi4's
// shells written out (FmoElementShells), a core potential, or a named
// placeholder the user fills in. $DATA, its remark of the library's sets and
// the placeholder box all ask it; the basis-set-2 entries of AP and of the
// carboxylates too.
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
};

enum class BasisSource { Keyword, Library, CorePotential, Placeholder };

struct ElementBasis {
    BasisSource Source = BasisSource::Keyword;
    StringList Lines;    // the entry's basis lines
    StringList Missing;  // what the entry leaves for the user: element, basis and entry `label`
};

// The basis lines of element `symbol` (mixed case) in the entry labelled
// `label`: psi4's shells written out where the table holds them (GAMESS's
// keyword lacks the element or gives another set), else its keyword, else a
// named placeholder; then its diffuse and polarisation shells (written-out
// shells carry their polarisation shells last, the diffuse shell before
// them). A core potential names SBKJC or the user's own basis where GAMESS's
// keyword would give the element's.
ElementBasis ElementBasisFor(const ElementBasisChoice& choice, std::string_view symbol, std::string_view label);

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
