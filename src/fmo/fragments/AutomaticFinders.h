#pragma once
// The buttons of "  Automatic Definition  ": finders that mark bond
// fractioning points ("A" on the detached, "B" on the attached atom) by
// molecule class from elements and bonds alone, and the frame every run of
// them shares (controls off and on, the count of all marks, the report).
// One implementation serves the four panels; what differs is in the profile.
#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Molecule;
struct Session;
class FmoPanelForm;

// ---- the frame of one automatic run --------------------------------------------------

// Empties the fragment values preloaded from a definition file and turns the
// four automatic buttons off.
void BeginAutomaticRun(FmoPanelForm& f);

// The sites a finder passed over because hydrogens it tells them by are
// missing (crystal structures leave hydrogens out), in a chemist's words:
// what the sites are, what the finder looks for, and the menu item that adds
// the hydrogens.
struct HydrogenlessSites {
    int Count = 0;
    const char* Site = "";   // "peptide bond"
    const char* Sites = "";  // "peptide bonds"
    const char* Finder = ""; // the button: "Peptide"
    const char* Needs = "";  // "the H on the amide N and on the alpha carbon"
    const char* Adder = "";  // "FMO > PDB Utilities > \"Add Hydrogen Atoms ...\""
    // The adder writes "<name>_H.pdb" beside the PDB file it reads and leaves
    // the shown model as it is (the PDB utilities); else it adds to the model.
    bool WritesFile = false;
    // Set where the button pressed found none of its own sites and these are
    // another finder's (a nucleic acid's links on "Peptide"): its site, "peptide bond".
    const char* NoneOf = "";
};
// The phosphodiester links of a model without the hydrogens "Nucleotide"
// tells them by, as that finder counts them (none where it has them).
HydrogenlessSites HydrogenlessNucleotideSites(const Molecule& m);
// Why a run found no point: three sentences (the sites without hydrogens,
// what the finder needs and that each molecule stays one fragment, the way
// on by the menu, the file to open and the panel's buttons); empty when no
// site was passed over. `modelFile`: the file the model came from, whose
// name gives the adder's "<name>_H.pdb" where it is a PDB file; `source`,
// where the model was saved in the HETATM/CONECT form (no ATOM records, which
// the adder reads), the PDB file it was read from before: the adder is
// pointed there, and its copy's TER records to the same save.
StringList NoPointReason(const HydrogenlessSites& passed, const std::string& modelFile = {},
                         const std::string& source = {});

// Counts the "A" and "B" marks of all atoms: equal, the found line, a
// repaint, "Automatic Definition of Fractioning Points for <molecule>" and
// ": Done", "Find Group Member ..." on; unequal, the warning and every mark
// cleared. The four automatic buttons come back on either way. True on success.
// A success without any mark where `passed` counts sites without hydrogens
// adds the reason to the worksheet, framed by "###", and shows it in a box.
bool EndAutomaticRun(FmoPanelForm& f, const std::string& molecule, const HydrogenlessSites& passed = {});
// "*** n Fractioning Point(s) : Found" with the singular for 0 and 1.
std::string FoundLine(int count);

// ---- what the finders read of an atom -----------------------------------------------------

// The eight connection rows of an atom (1-based), 0 where empty or where the
// atom has no connection record.
using Partners8 = std::array<int, 8>;
Partners8 PartnersOf(const Molecule& m, int atom);
// The element of atom `atom` (1-based); empty outside the model.
// An atom's element as the finders read it: deuterium as hydrogen (ChemicalElement).
std::string_view ElementOf(const Molecule& m, int atom);
// Partners counted from row 1 up to the first empty row.
int PartnerCount(const Partners8& p);

// ---- peptides ---------------------------------------------------------------------------

// The cap tests, on 0-based atom indices: the carbonyl carbon and its carbon
// partner (true when that is the methyl of an acetyl cap), the carbonyl carbon
// and its nitrogen partner (true when the nitrogen carries a methyl). Each
// writes its worksheet line when true.
bool IsNTermAcetyl(Session& s, int baseatom1, int baseatom2);
bool IsCTermAmide(Session& s, int baseatom1, int baseatom2);
// Appends to `out` one "%10s%5s%10s" line per entry of `alphaC` bonded
// (through its partners 1-4) to a later entry: the first such later entry.
void CheckContiguousBDA(const Session& s, const StringList& alphaC, StringList& out);
// "Peptide": the alpha-carbon/carbonyl bond of every residue, the end caps and
// primary amides left uncut, contiguous candidates resolved, residues named
// into s.Fmo.AlphaC / AmideN / ResidueList, points kept by fragment size,
// disulfides with "Break S-S".
void PeptideButton4Click(FmoPanelForm& f);

// ---- nucleotides, saccharides, "Skip" --------------------------------------------------------

// "Nucleotide": one cut per phosphodiester phosphorus between a bridging
// oxygen and its CH2 carbon (C5'-O5'; the other side, C3'-O3', with
// "Conventional Nucleotide" where the profile has it), and with "Break
// Nucleobase" every C1'-N bond. Cuts into List_AutoA / List_AutoB in the
// order found, bases into List_BasePair (carbon, nitrogen), then marked.
void NucleotideButton1Click(FmoPanelForm& f);
// "Saccharide": the bond from every anomeric carbon (two ether oxygens) to
// the oxygen outside its ring, or to the farther one when both are on rings.
void SaccharideButton13Click(FmoPanelForm& f);
// "Skip": the fragment definition goes on with the points set so far.
void SkipButton14Click(FmoPanelForm& f);

// The bonds of the model that lie on a ring of any size, from the bridges of
// the bond graph found once (a bond is on a ring exactly when it is no bridge).
class RingBonds {
public:
    explicit RingBonds(const Molecule& m);
    // True when `baseatom1` is reached from its partner `baseatom2` without
    // the bond between them.
    bool IsInRingStructure(int baseatom1, int baseatom2) const;

private:
    static long long Key(int a, int b) {
        return a < b ? (long long)a << 32 | unsigned(b) : (long long)b << 32 | unsigned(a);
    }
    std::unordered_set<long long> bridges_;
};

}  // namespace vx
