#pragma once
// Bond templates of the standard residues: the twenty amino acids and the
// nucleotides of the bases A, G, C, T, U and I (both the older "*"/"O1P" and
// the newer "'"/"OP1" atom naming). A template finds a residue's atoms by their
// atom names and appends the residue's bonds, as internal CONECT lines
// ("CONECT" and one "%5d" field per atom, 0 for an absent atom), to
// Molecule::ConectRecordList, including the links to the residues before and
// after it in the chain.
//
// All templates are data run by one engine (MakeResidueCONECT): a list of
// recognised atom names, each filling a slot, and a list of lines whose fields
// are slots, the link serial or the following serial, each line written only
// under its conditions (link present, OXT found, ...).
#include <string>
#include <string_view>
#include <vector>

#include "model/Molecule.h"

namespace vx {

struct Molecule;
struct Settings;

struct ResidueTemplate {
    // A recognised atom name: columns 14-16 (three characters) and the
    // characters allowed in column 13 (empty: any).
    struct Name {
        std::string Name3;
        std::string Prefixes;
        int Slot = 0;
    };
    // A field of a line: a slot (>= 0), the link serial or the following serial.
    static constexpr int kLink = -1;
    static constexpr int kFollow = -2;
    enum class When { LinkSet, LinkZero, FollowSet, FollowZero, Found, Missing };
    struct Cond {
        When Kind;
        int Slot = 0;
    };
    struct Line {
        std::vector<int> Fields;
        std::vector<Cond> Conds;  // all must hold
    };

    std::string Label;                   // "GLY", "A", ...
    std::vector<std::string> SlotNames;  // template atom names, by slot
    std::vector<Name> Names;             // tried in order; the first match fills its slot
    std::vector<Line> Lines;             // in emission order
    int LinkInSlot = -1;                 // N or P: the atom bonded to the link atom before
    int LinkOutSlot = -1;                // C or O3': the atom bonded to the following record
    int Molecule::*Counter = nullptr;    // ResCountGly, ResCountNucA, ...
};

// The template of a residue name as it stands in columns 18-20 (untrimmed,
// exact): the twenty amino acids, "UNK" (the ALA template), "  A" and " DA",
// "  G" and " DG", "  C" and " DC", "  T" and " DT", "  U", "  I" and " DI".
// nullptr for any other name.
const ResidueTemplate* FindResidueTemplate(std::string_view residueName);

// Whether a residue name (columns 18-20, trimmed or not) names an amino acid
// or a nucleotide: those the templates know but "UNK", which says no more
// than that a residue is unknown (the templates read it as alanine), and the
// protonation forms molecular-dynamics force fields name (HID, CYX, ASH, DA5
// and the like).
bool PolymerResidue(std::string_view residueName);

// Whether atom i (0-based) is a carbon that its atom name made a metal: its
// element a metal read from the name alone (the element columns do not state
// it, and its atom and residue names do not name one ion), in an amino acid
// or nucleotide (PolymerResidue), in a residue "UNK" under one of alanine's
// atom names, or as a "CA" beside its residue's N or C (the alpha carbon of
// a residue the templates do not hold, a pyroglutamate's, say). The bond
// model bonds such an atom as a carbon and the fragment charges count no ion
// for it.
bool MetalReadAsCarbon(const Molecule& m, size_t i);

// Appends the CONECT lines of one residue to Mol.ConectRecordList and adds one
// to the template's count. `linkIndex` is the index in Mol.AtomRecordList of
// the link atom of the residue before (its C or O3'), 0 or less for none;
// `first` and `last` are the indexes of the residue's first and last lines.
// Serials, elements and coordinates come from phase 1 (AtomSerial, AtomElement,
// AtomX/Y/Z). A link to the residue before or to the record after the residue
// is written only when the two atoms are bonded by the element and distance
// rule of the loaders; otherwise it counts as absent (0), as a TER record would
// make it.
void MakeResidueCONECT(Molecule& m, const Settings& set, const ResidueTemplate& t, int linkIndex, int first, int last);

// The element and distance rule by which loaders bond two atoms of the model
// (indexes into the per-atom arrays).
bool BondedByRule(const Molecule& m, const Settings& set, int a, int b);
// Whether a template bond between atoms a and b (0-based) fits their lines
// and places: not two alternate locations of different letters, and closer
// than BondLimit (or BondCriterion where that is longer).
bool TemplateBondFits(const Molecule& m, const Settings& set, int a, int b);
// A template CONECT line with each partner that does not fit its atom
// (TemplateBondFits) made 0, which the merge drops.
void FitTemplateLine(const Molecule& m, const Settings& set, std::string& line);

}  // namespace vx
