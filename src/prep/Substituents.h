#pragma once
// "Replace H with": a clicked hydrogen becomes the first heavy atom (the
// anchor) of a small group or of a glycosyl ring. The anchor keeps the
// hydrogen's number and its bond, moves outward along that bond, and the
// group's other atoms, placed from a template in a frame built on the bond
// and turned about it, are appended after the last atom. The model is then
// written as HETATM and CONECT text and rebuilt; the edit can be undone.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace vx {

struct Session;
struct Molecule;

// One new atom of a template, in the local frame: origin on the moved anchor,
// the parent atom on the -y axis, torsion counted about y from +z.
struct TemplateAtom {
    std::string_view element;
    double x = 0, y = 0, z = 0;
};

// How the group is turned about the new bond.
enum class TorsionRule {
    ByClass,        // by the parent's bonding class, from the raw angle
    ByClassPhenyl,  // the same, but a "SP2" parent keeps the raw angle
    Linear,         // no torsion (the group lies on the bond axis)
    Raw,            // always the raw angle (the sugars)
};

// A CONECT line of a group: the own atom and its partners, 0 the anchor, i
// the i-th new atom; -1 ends the line.
using GroupLink = std::array<int, 5>;

struct SubstituentMember {
    std::string_view routine;  // the name the click dispatch calls
    std::string_view anchorElement;
    double pushOut = 0;        // Angstrom the anchor moves outward
    TorsionRule torsion = TorsionRule::ByClass;
    std::span<const TemplateAtom> atoms;
    std::span<const GroupLink> links;
};

// The seven small groups, in menu order: SubstituteMethyl, SubstituteSP2,
// SubstituteSP1, SubstitutePhenyl, SubstituteOH, SubstituteFormyl,
// SubstituteNH2.
std::span<const SubstituentMember> SmallSubstituents();
const SubstituentMember* FindSubstituent(std::string_view routine);

// The parent's bonding class from its count of partners (the hydrogen
// included): "NONE", "SP", "SP2" or "SP3"; "" when the atom has no column.
std::string BondingClass(const Molecule& m, int parent);

// One substitution of the hydrogen `atom` by `member`. A click that hits no
// model atom does nothing; an atom that is not a hydrogen bonded to exactly
// one atom, or a model whose numbers would outgrow their CONECT columns, is
// refused with one worksheet line and nothing changed. Everything is composed
// first and committed once: undo copy ("Undo -- Add Substituent"), text,
// rebuild. Returns true when the group was added.
bool Substitute(Session& s, const SubstituentMember& member, int atom);

// The glycosyl builders: family 1 aldohexopyranosyl, 2 ketohexofuranosyl,
// 3 aldopentofuranosyl; the sugar index within the family (an index out of
// range gives the family's last sugar); the anomer "alpha" (exactly) or beta.
bool SubstituteGlycosyl(Session& s, int family, int sugar, int atom);

// Registers the routines above in s.Modes.Substituents by the names the
// click dispatch calls ("SubstituteMethyl" .. "SubstituteGlycosyl3").
void RegisterSubstituents(Session& s);

}  // namespace vx
