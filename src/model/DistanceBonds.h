#pragma once
// Bonds made by distance (the rebuild when many atoms have no bond, and
// "Missing Bonds"): the whole structure is rewritten as HETATM and CONECT
// lines, with the bonds it held and those the bond model adds, and rebuilt.
#include <vector>

#include "common/Text.h"
#include "model/BondRule.h"

namespace vx {

struct Session;
struct Settings;
struct Molecule;

// Per atom (0-based) its partners by distance, ascending: d < BondCriterion,
// a hydrogen only with d < HX_Max, never two hydrogens, never a dummy "Du";
// at most eight per atom, nearest first (model/CappedPairs.h); of these, a
// hydrogen keeps only its nearest (a short hydrogen bond N-H...O stays no
// bond).
std::vector<std::vector<int>> DistanceBondPartners(const Settings& set, const std::vector<std::string>& element,
                                                   const std::vector<double>& x, const std::vector<double>& y,
                                                   const std::vector<double>& z);
std::vector<std::vector<int>> DistanceBondPartners(const Settings& set, const TextColumn& element,
                                                   const std::vector<double>& x, const std::vector<double>& y,
                                                   const std::vector<double>& z);

// The alternate-location letter (column 17) of each atom of the ATOM and
// HETATM lines of `lines` (ATOM, HETATM and TER lines counted as phase 1
// counts them), ' ' for none; empty where no line states one or the lines
// hold other than n atoms.
std::vector<char> AltLocLetters(const StringList& lines, int n);

// The bonds of a load by the bond model (model/README.md): `held` (pairs
// (i, j), i < j, 0-based, ascending: the bonds the file states, the template
// bonds that fit) and, by distance, every pair BondedByChemistry (model/BondRule.h)
// judges bonded, alternate-location letters read from the atom list (or
// Molecule::AltLocation where its lines state none), between two atoms not
// bonded yet, none past its element's valence (PairsWithinValence: a
// hydrogen bonded in `held` gets none, another hydrogen one). `within`: the rows of
// FindBondsWithinCriterion on the model's atoms where they were searched
// already (else empty: searched here). The pairs ascending.
std::vector<std::pair<int, int>> BondsOfLoad(const Settings& set, const Molecule& m, int n,
                                             const std::vector<std::pair<int, int>>& held, PartnerRows within = {},
                                             int threads = 0);

// Starts the rewrite's search by distance on a thread of its own, on the
// atoms as phase 1 left them, where the bonds handed to the rebuild as rows
// leave at least AllowedIsolatedAtoms atoms without a partner (the rewrite
// then follows) and DistanceSearchAhead allows it. The nested rewrite takes
// its partners when the atoms are still the ones it searched; whatever ends
// the rebuild first waits for it and lets it go (DropDistanceSearchAhead).
// By size, from this many atoms on (below, the rewrite searches on the spot:
// a thread of its own costs more there than it saves).
inline constexpr int kDistanceSearchAheadAtoms = 16384;
// The bond model's search, which every PDB load runs, pays on a thread of
// its own from fewer atoms: the load's phases 2 and 3 run meanwhile.
inline constexpr int kBondModelSearchAheadAtoms = 4096;
// A PDB load's bond model has the search run so too, on either road
// (BondsOfLoad takes its rows through TakeDistanceRowsAhead).
void StartDistanceSearchAhead(Session& s);
void DropDistanceSearchAhead(Session& s);
// The rows of the search started ahead where it searched the atoms the model
// holds now (else empty: the caller searches); it is let go either way.
PartnerRows TakeDistanceRowsAhead(Session& s);

// Raises IsolatedAtomCount, writes the structure with bonds by distance into
// RebuildBuffer and rebuilds it (Refresh). No undo copy. The bonds the
// model's connectivity holds stay, whatever their length, beside the bonds
// of the bond model (BondsOfLoad): "Missing Bonds" adds what is missing.
void MakeBondToIsolatedAtoms(Session& s);
// The same, run inside another rebuild (a load with at least
// AllowedIsolatedAtoms atoms without a bond). A failure propagates to the
// rebuild.
void MakeBondToIsolatedAtoms(Session& s, bool nested);

}  // namespace vx
