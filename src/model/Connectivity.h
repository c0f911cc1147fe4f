#pragma once
// Phases 3 and 4 of the rebuild: the CONECT text merged into one line per
// atom, then the connectivity table ConRec, the bond list and the per-bond
// geometry. MakeRegularCONECT and ParseRegularCONECT are declared in
// model/Rebuild.h; the functions below are used by the rebuild and by tests.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/Text.h"
#include "model/Molecule.h"

namespace vx {

struct Session;
struct Molecule;

// A structure's text that cannot be rebuilt (a CONECT field that is not a
// number, for instance). The loader reports it and leaves an empty model.
class InvalidFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that the record layout cannot hold (a coordinate too wide for its
// eight columns): the structure is refused rather than changed; the text
// names the atom.
class UnwritableValueError : public InvalidFormatError {
public:
    using InvalidFormatError::InvalidFormatError;
};

// Phase 3 as run by the rebuild: gathers the CONECT lines of AtomRecordList
// (and those HandedConectPairs stands for) into MergedConectList, combines
// them with the template lines of ConectRecordList into EditConectList,
// merges it into one line per atom (MakeRegularCONECT) and copies the lines
// into ConectStrings.
void GatherRegularCONECT(Session& s);

// The one-partner CONECT line of atom `a` naming partner `b`:
// "CONECT%5d%5d".
std::string ConectPairLine(int a, int b);

// Appends to AtomRecordList the two CONECT lines of every pair of
// HandedConectPairs ("a b", then "b a") and empties that list; then the line
// of every atom of the handed rows (HandedRowStart), and empties them.
// `threads` as RebuildState::Threads.
void WriteHandedConectPairs(Molecule& m, int threads = 0);

// The slabs (ParallelSlabs.h) for the rebuild's work over `items` atoms or
// bonds: `threads` when it is > 0; else one per 8 192 items, from one for a
// small model up to as many as the process may run on.
int RebuildSlabs(int threads, size_t items);

// A CONECT line of several partners as phase 3 gathers it: columns 1-16,
// then those five-column fields of columns 17-56 that are not blank.
std::string GatheredConectLine(std::string_view line);

// Sorts one-partner CONECT lines ascending by serial (columns 7-11) and, for
// equal serials, by partner (columns 12-16), as numbers; the order of equal
// keys is kept.
void SortConectBySerialAndPartner(StringList& lines);

// Sorts lines as text (SortAsText), faster for CONECT lines.
void SortConectAsText(StringList& lines);

// The ConRec column of atom `atom` (1-based), or -1 when it has none.
inline int ConRecColumn(const Molecule& m, int atom) {
    if (atom < 1 || size_t(atom) >= m.ConRecColumnOf.size()) return -1;
    return m.ConRecColumnOf[size_t(atom)];
}

// Row `row` of ConRec column `column` (row 0 the atom itself, 1-8 its
// partners), 0 outside the table.
inline int ConRecAt(const Molecule& m, size_t row, int column) {
    if (column < 0 || row >= m.ConRec.size() || size_t(column) >= m.ConRec[row].size()) return 0;
    return m.ConRec[row][size_t(column)];
}

// Recomputes ChainEndBondIndex and the secondary-structure bond indices from
// the current bond list.
void AssignChainAndStructureBonds(Session& s);

// A five-column number field: nullopt when it is not a number; 0 when blank.
std::optional<int> ParseConectField(std::string_view field);

// The length of the vector (dx, dy, dz) from a bond's first to its second
// end and the two angles (degrees) that orient its cylinder: the polar angle
// from the Z axis and the azimuth in the XY plane (negative below the X
// axis); 0.0001 stands in for a zero length or projection.
void BondOrientation(double dx, double dy, double dz, double& length, double& polar, double& azimuth);

// The length and the two orientation angles of bond `b` (from 0) from the
// positions of its ends; 0.0001 stands in for a zero length or projection.
void OrientBond(Molecule& m, int b);
// Marks in BondInGroup every bond for which `moved(atom)` holds of either
// end (atoms from 1), clears the others' marks, and orients the marked bonds
// (OrientBond): the bond update after atoms moved in place.
template <class Moved>
void OrientBondsOf(Molecule& m, Moved&& moved) {
    if (m.BondList.size() < 2) return;
    const size_t n = std::min({size_t(std::max(m.BondCount, 0)), m.BondList[0].size(), m.BondList[1].size(),
                               m.BondLength.size()});
    if (m.BondInGroup.size() < n) m.BondInGroup.resize(n, false);
    for (size_t b = 0; b < n; ++b) {
        const bool mine = moved(m.BondList[0][b]) || moved(m.BondList[1][b]);
        m.BondInGroup[b] = mine;
        if (mine) OrientBond(m, int(b));
    }
}

}  // namespace vx
