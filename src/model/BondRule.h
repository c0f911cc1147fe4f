#pragma once
// Bonds by element and distance, and the check for nearly coinciding atoms.
//
// Every loader of a format without bonds decides its bonds with BondedByRule
// (through FindBondsByRule / MakeConectLinesByRule) and writes them as CONECT
// lines of the model text. CheckInteratomicDistance warns of two atoms that
// nearly coincide and of a hydrogen atom with two bonds.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/SharedText.h"
#include "common/Text.h"

namespace vx {

struct Session;
struct Settings;
struct Molecule;

// True when the pair may be bonded beyond the normal criterion up to
// BondLimit: neither symbol is exactly "H" and one of them is an element of
// the long-bond set (two-letter symbols in standard or upper case). `d` is not
// used by the test.
bool CheckBond(double d, std::string_view A1, std::string_view A2);

// The bond rule: two atoms with elements a and b at distance d are bonded when
// d < BondCriterion and neither is "H"; or d < BondCriterion, exactly one is
// "H" and d < HX_Max; or d >= BondCriterion, d < BondLimit and CheckBond.
bool BondedByRule(const Settings& set, double d, std::string_view a, std::string_view b);

// The bonded pairs (i, j), i < j, 0-based atom indices, in the order of the
// pair scan "for i, for j > i": every pair of the rule, but at most eight
// partners per atom, nearest first (model/CappedPairs.h). Atoms of element
// "Du" never bond. `coincident`, when given, receives the first two atoms at
// one place, or (-1, -1). `threads` > 0 runs the search on that many threads,
// <= 0 on as many as pay for the model's size; the result is the same.
std::vector<std::pair<int, int>> FindBondsByRule(const Settings& set, const std::vector<std::string>& element,
                                                 const std::vector<double>& x, const std::vector<double>& y,
                                                 const std::vector<double>& z,
                                                 std::pair<int, int>* coincident = nullptr, int threads = 0);

// Every pair of atoms closer than the bond criterion plus kNearPairReach,
// whatever their elements, as FindBondsByRule found them on X, Y, Z. A
// rebuild's rewrite by distance searches the same atoms again, on coordinates
// read back from the atom lines (rounded to a thousandth): where each atom
// moved by less than a quarter of the reach, these pairs hold every pair that
// search can find (BondsWithinCriterionFromNear).
inline constexpr double kNearPairReach = 0.01;
struct NearPairs {
    std::vector<std::pair<int, int>> Pairs;  // (i, j), i < j, 0-based, in no particular order
    double Criterion = 0;                    // the BondCriterion of the search
    std::vector<double> X, Y, Z;             // the coordinates searched, one per atom (the caller's to fill)
};

// FindBondsByRule that also fills the pairs and criterion of `near` (for
// atoms of which none is a dummy "Du", lies nowhere or shares a place);
// nearFilled false, with `near` emptied, where it cannot.
std::vector<std::pair<int, int>> FindBondsByRuleWithNearPairs(const Settings& set,
                                                              const std::vector<std::string>& element,
                                                              const std::vector<double>& x,
                                                              const std::vector<double>& y,
                                                              const std::vector<double>& z, NearPairs& near,
                                                              bool& nearFilled, int threads = 0);

// The pairs FindBondsWithinCriterion finds on x, y, z (no atoms at one place,
// none with more than eight partners), taken from `near` without a search;
// false where that cannot be sure to give them (the atoms not those of
// `near`, an atom moved by a quarter of the reach or more, another criterion,
// atoms at one place, an atom with more than eight partners): search then.
bool BondsWithinCriterionFromNear(const Settings& set, const NearPairs& near, const TextColumn& element,
                                  const std::vector<double>& x, const std::vector<double>& y,
                                  const std::vector<double>& z, std::vector<std::pair<int, int>>& pairs);

// The same search for the rule without its long bonds (d < BondCriterion; a
// hydrogen only with d < HX_Max; never two hydrogens): the partners a rebuild
// gives atoms by distance alone.
std::vector<std::pair<int, int>> FindBondsWithinCriterion(const Settings& set, const std::vector<std::string>& element,
                                                          const std::vector<double>& x, const std::vector<double>& y,
                                                          const std::vector<double>& z,
                                                          std::pair<int, int>* coincident = nullptr, int threads = 0);
std::vector<std::pair<int, int>> FindBondsWithinCriterion(const Settings& set, const TextColumn& element,
                                                          const std::vector<double>& x, const std::vector<double>& y,
                                                          const std::vector<double>& z,
                                                          std::pair<int, int>* coincident = nullptr, int threads = 0);

// The bonds of FindBondsByRule as internal CONECT lines: per atom with a
// partner "CONECT" + "%5d" of its number (index + 1 + numberOffset) and
// "%5d" of each partner (at most eight) in ascending order.
StringList MakeConectLinesByRule(const Settings& set, const std::vector<std::string>& element,
                                 const std::vector<double>& x, const std::vector<double>& y,
                                 const std::vector<double>& z, int numberOffset = 0);

// Partners in compressed rows: those of atom i are adj[start[i]] ..
// adj[start[i + 1] - 1], ascending.
struct PartnerRows {
    std::vector<int> start, adj;
};
// The rows of `n` atoms from pairs (i, j) of 0-based indices below `n`, each
// pair giving j to i's row and i to j's.
PartnerRows PartnerRowsOfPairs(size_t n, const std::vector<std::pair<int, int>>& pairs);

// The CONECT lines of bonded pairs (0-based indices) among `n` atoms, as
// MakeConectLinesByRule writes them: one line per atom with a partner, the
// partners ascending.
// `threads` as for FindBondsByRule; the lines are the same for any number.
StringList ConectLinesOfBonds(size_t n, const std::vector<std::pair<int, int>>& bonds, int numberOffset = 0,
                              int threads = 0);

// The bond model of a load (model/README.md): how far two atoms of atomic
// numbers za and zb (1 also for "D"; kVirtualSite for a virtual site, a lone
// pair, a Drude particle or a water's extra point, kVirtualSiteElement;
// kUnknownElement for another text of no element; 0 for a dummy "Du") bond,
// strictly below the result; 0 where they never bond by distance. A virtual
// site to an atom of an element other than hydrogen: kVirtualSiteReach (it
// sits on or beside its atom). An atom of no known element to an atom other
// than a dummy as any two atoms were bonded before elements had radii: below
// BondCriterion, to a hydrogen also below HX_Max. A metal of the coordination table to a donor: its reach
// (CoordinationReach, model/IonTable.h). A hydrogen to an atom other than a
// metal or hydrogen: the sum of their covalent radii and
// kCovalentTolerance, at most HX_Max and BondCriterion. An element of the
// long-bond set (CheckBond) to an atom other than hydrogen: that sum, at
// most BondLimit. Any other pair: that sum, at most BondCriterion. Noble
// gases never bond.
inline constexpr double kCovalentTolerance = 0.45;
inline constexpr int kVirtualSite = 87;
inline constexpr int kUnknownElement = 88;
inline constexpr double kVirtualSiteReach = 1.0;
double ChemicalBondReach(const Settings& set, int za, int zb);
// The atomic number each element text stands for in that model (the first
// `n` of `element`): AtomNameToAtomicNumber, 1 for "D", 0 for "Du",
// kVirtualSite for kVirtualSiteElement, kUnknownElement for another text.
std::vector<int> ChemistryNumbers(const TextColumn& element, size_t n);
// Whether two atoms bond by that model: d below their reach, not below
// kClashFraction of the sum of their covalent radii unless one is a virtual
// site (two atoms that close are two places of one atom, or a clash of two
// molecules), and not two alternate locations of different letters (a
// blank letter is none). Two oxygens bond no closer than kShortestOxygenPair
// (dioxygen's 1.21 Angstrom, less a tolerance: two waters' oxygens 1.0
// Angstrom apart are a clash).
inline constexpr double kClashFraction = 0.62;
// Two alternate-location letters of different copies (both given, not the
// same): atoms so marked never bond, by distance or by a template.
inline bool OtherLocations(char a, char b) { return a != ' ' && b != ' ' && a != b; }
inline constexpr double kShortestOxygenPair = 1.15;
bool BondedByChemistry(const Settings& set, double d, int za, int zb, char altA = ' ', char altB = ' ');
// The pairs (i, j), i < j, 0-based, ascending, of that model at or beyond
// BondCriterion (a metal to its donors, the long-bond set's longer bonds),
// among the atoms of `z` (ChemistryNumbers); `alt` holds the atoms'
// alternate-location letters or is empty. A search around the few atoms
// that reach that far.
std::vector<std::pair<int, int>> FindLongChemicalBonds(const Settings& set, const std::vector<int>& z,
                                                       const std::vector<char>& alt, const std::vector<double>& x,
                                                       const std::vector<double>& y, const std::vector<double>& zc,
                                                       int threads = 0);

// Of the pairs `found` by distance (i, j), i < j, 0-based, ascending, none in
// `held` (the bonds the model states: its file's, its templates'), those
// that give no atom more partners than its element takes, ascending: one for
// a hydrogen or a virtual site (z as ChemistryNumbers gives it), four for B,
// C and N, two for O, one for a halogen, six for Si, P and S; a metal or any
// other element takes any number. A bond to a metal or a virtual site takes
// no place of its partner's (a water bound to a zinc keeps its hydrogens),
// unless the partner takes one only. The held bonds take their places first;
// of an atom's candidates beyond its places, a disulfide S-S comes first,
// then the pairs by how far their distance lies from the sum of their
// covalent radii, as a fraction of it (below the sum counting half), ties by
// the lower atom, then the higher, each taken while both its atoms have a
// place. A hydrogen left with none, whose nearest full partner
// holds another hydrogen that has a candidate with a place, takes that
// hydrogen's place and the other moves (two molecules in contact keep their
// own hydrogens). Found pairs of atoms with places for all their candidates
// are all kept; so are those of an atom bonded to an alternate location of
// another letter than its own (`alt`: the atoms' letters, ' ' for none, or
// empty), whose partners stand for one another.
std::vector<std::pair<int, int>> PairsWithinValence(const std::vector<int>& z, const std::vector<char>& alt,
                                                    const std::vector<std::pair<int, int>>& held,
                                                    std::vector<std::pair<int, int>> found,
                                                    const std::vector<double>& x, const std::vector<double>& y,
                                                    const std::vector<double>& zc);

// The first pair (i, j), 1-based, i < j, in the order of the all-pairs scan,
// closer than `nearMiss` with neither atom a dummy "Du"; (0, 0) when none.
std::pair<int, int> FindFirstCloseContact(const Molecule& m, double nearMiss);

// Every pair (i, j), 1-based, i < j, closer than `nearMiss` (strictly) with
// neither atom a dummy "Du", in the order of the all-pairs scan "for i, for
// j > i", with its distance. Found through a cell grid.
struct CloseContact {
    int i = 0, j = 0;
    double d = 0;
};
std::vector<CloseContact> FindCloseContacts(const Molecule& m, double nearMiss);

// The model check: logs "Checking Interatomic Distances..." ... "Done.", the
// first nearly coinciding pair (fills the labels of the "Checking Interatomic
// Distance" window and sets ShowDistanceWarningOnLoad; the window is not
// shown here) and the first hydrogen with two bonds.
void CheckInteratomicDistance(Session& s);
// The state a new load starts from: no finding of an earlier check and the
// "Checking Interatomic Distance" window hidden with empty labels, so a
// warning of the previous molecule never comes back over the next one.
// Frame playback (QuietReload) keeps the molecule's warning as it is.
void ClearDistanceWarning(Session& s);

// The covalent radius (Angstrom) of atomic number z, from the bond model's
// table; 0 for none (the noble gases, a virtual site, no element).
double CovalentRadius(int z);

}  // namespace vx
