#pragma once
// Phase 6: amino-acid residues recognised from the bond graph alone, named by
// the elements of their side chains, for the trapezoidal-quad display.
// MakeResidueSequence is declared in model/Rebuild.h.
#include <array>
#include <string>
#include <vector>

namespace vx {

struct Molecule;
struct Session;

// The partners of an atom: rows 1-8 of its connectivity record, 0 where none
// (all 0 for an atom without a record).
std::array<int, 8> ConRecPartners(const Molecule& m, int atom);
// The element of atom `atom` (from 1); empty for a number out of range.
const std::string& AtomElementOf(const Molecule& m, int atom);

// The residue name ("Gly" ... "Trp", or "Xaa") of the residue with C-alpha
// CA and first side-chain atom SC (SC = CA for a residue without side chain).
// Fills GroupMemberList with the side chain.
std::string IdentifyResidue(Session& s, int CA, int SC);

// The same naming with the walk ending at the atoms flagged in `stops` (per
// atom number, index 0 unused; the peptide finder's amide nitrogens) instead
// of the rebuild's backbone nitrogens, as the one-letter code ("G" ... "W",
// "X") when `oneLetter`; `betaBranched` tells whether SC carries two heavy
// atoms besides CA. Fills GroupMemberList with the side chain and SC.
std::string EstimateResidue(Session& s, int CA, int SC, const std::vector<char>& stops, bool oneLetter,
                            bool& betaBranched);

// Appends to GroupMemberList the side-chain atoms reached from SC without
// passing CA; sets BetaBranched. Returns BetaBranched.
bool FindSideChainMember(Session& s, int CA, int SC);

// Whether phase 6 found enough residues (more than two) from the bonds for
// the trapezoidal-quad display. A residue's backbone nitrogen must carry its
// hydrogen (three partners), so a protein read without hydrogens has none.
bool ResiduesFoundFromBonds(const Molecule& m);

// Index 0..20 of a residue name in the order of the "TQ Representation"
// check boxes (Gly, Ala, Val, ... Xaa); 20 for an unknown name.
int ResidueTypeIndex(const std::string& name);

}  // namespace vx
