#pragma once
// MM3 atom types from the element symbols and the bonds alone: the rules of
// each element look at the atom's partners (the first four), their elements
// and partner counts, a few patterns two bonds away and membership in three-
// and four-membered rings. No residue names, coordinates or bond orders.
#include <array>
#include <string>
#include <vector>

namespace vx {

struct Molecule;

// One atom as the typing sees it: its element symbol as stored (compared
// exactly, case included) and its first four partners as atom numbers
// counted from 1 (0 = none), in ConRec row order.
struct MM3Atom {
    std::string Element;
    std::array<int, 4> Partner{};
};

// Types[i] is the MM3 type of atom i + 1 (0 where no rule gives one). When an
// element has no rule at all, typing stops there: Types is empty and
// FailedAtom names that atom (counted from 1) with its symbol.
struct MM3Typing {
    std::vector<int> Types;
    int FailedAtom = 0;
    std::string FailedElement;
};

MM3Typing EvaluateMM3AtomType(const std::vector<MM3Atom>& atoms);

// The typing's view of the model: rows 1 to 4 of each atom's ConRec column.
std::vector<MM3Atom> MM3AtomsOf(const Molecule& m);

// The warning shown when typing stopped at `atom` of element `element`.
std::string MM3TypingWarning(int atom, const std::string& element);

}  // namespace vx
