#include "model/DistanceBonds.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "session/Session.h"
#include "model/RecordLines.h"
#include "model/BondRule.h"
#include "model/Connectivity.h"
#include "model/Extraction.h"
#include "common/ParallelSlabs.h"
#include "model/Pipeline.h"
#include "model/Rebuild.h"
#include "model/IonTable.h"
#include "model/ResidueTemplates.h"

namespace vx {

// A search by distance started ahead of the rewrite that takes its partners.
struct DistanceRowsAhead {
    // The partners and the first coincident pair of one search.
    struct Found {
        PartnerRows rows;
        std::pair<int, int> coincident{-1, -1};
    };
    // The atoms a search is run on, as copied from the model.
    struct Atoms {
        TextColumn element;
        std::vector<double> x, y, z;
    };
    Atoms atoms;
    std::future<Found> found;
};

namespace {

// A hydrogen bonded by distance keeps one partner, its nearest (of equal
// distances the first in atom order); its other pairs leave both rows. The
// rule alone would also bond the hydrogen of a short hydrogen bond
// (N-H...O with H...O below HX_Max) to its acceptor.
// Each atom `one(i)` holds of keeps one partner, its nearest (of equal
// distances the first in atom order); its other pairs leave both rows.
template <class One>
void KeepNearestPartnerOf(PartnerRows& rows, One&& one, const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<double>& z) {
    if (rows.start.empty()) return;
    const size_t n = rows.start.size() - 1;
    std::vector<int> keep;  // per atom of several partners, the one it keeps; -1 otherwise
    for (size_t i = 0; i < n; ++i) {
        const int b = rows.start[i], e = rows.start[i + 1];
        if (e - b < 2 || !one(i)) continue;
        if (keep.empty()) keep.assign(n, -1);
        double nearest = 0;
        for (int k = b; k < e; ++k) {
            const size_t j = size_t(rows.adj[size_t(k)]);
            const double dx = x[j] - x[i], dy = y[j] - y[i], dz = z[j] - z[i];
            const double d = dx * dx + dy * dy + dz * dz;
            if (k == b || d < nearest) nearest = d, keep[i] = int(j);
        }
    }
    if (keep.empty()) return;
    size_t w = 0;
    int from = rows.start[0];
    for (size_t i = 0; i < n; ++i) {
        const int to = rows.start[i + 1];
        for (int k = from; k < to; ++k) {
            const int j = rows.adj[size_t(k)];
            if ((keep[i] >= 0 && keep[i] != j) || (keep[size_t(j)] >= 0 && keep[size_t(j)] != int(i))) continue;
            rows.adj[w++] = j;
        }
        from = to;
        rows.start[i + 1] = int(w);
    }
    rows.adj.resize(w);
}

template <class Texts>
void KeepNearestPartnerOfHydrogens(PartnerRows& rows, const Texts& element, const std::vector<double>& x,
                                   const std::vector<double>& y, const std::vector<double>& z) {
    KeepNearestPartnerOf(rows, [&](size_t i) { return element[i] == "H"; }, x, y, z);
}

// Partners by distance in rows (ascending); the search runs on `threads`
// threads (<= 0: as many as pay for the size), with the same result for any
// number.
template <class Texts>
PartnerRows DistancePartnerRows(const Settings& set, const Texts& element,
                                const std::vector<double>& x, const std::vector<double>& y,
                                const std::vector<double>& z, std::pair<int, int>* coincident = nullptr,
                                int threads = 0, bool nearestOfHydrogens = true) {
    const int n = int(std::min({element.size(), x.size(), y.size(), z.size()}));
    if (coincident) *coincident = {-1, -1};
    if (!(set.BondCriterion > 0)) {
        PartnerRows rows;
        rows.start.assign(size_t(n) + 1, 0);
        return rows;
    }
    PartnerRows rows = PartnerRowsOfPairs(size_t(n), FindBondsWithinCriterion(set, element, x, y, z, coincident, threads));
    if (nearestOfHydrogens) KeepNearestPartnerOfHydrogens(rows, element, x, y, z);
    return rows;
}

template <class Texts>
std::vector<std::vector<int>> PartnerLists(const Settings& set, const Texts& element, const std::vector<double>& x,
                                           const std::vector<double>& y, const std::vector<double>& z) {
    const PartnerRows rows = DistancePartnerRows(set, element, x, y, z);
    const size_t n = rows.start.size() - 1;
    std::vector<std::vector<int>> partners(n);
    for (size_t i = 0; i < n; ++i)
        partners[i].assign(rows.adj.begin() + rows.start[i], rows.adj.begin() + rows.start[i + 1]);
    return partners;
}

// An atom of one bond: a hydrogen or a virtual site (ChemistryNumbers).
bool OneBond(int z) { return z == 1 || z == kVirtualSite; }

using FoundRows = DistanceRowsAhead::Found;
using SearchedAtoms = DistanceRowsAhead::Atoms;

// The number of atoms the rewrite searches: the model's, as far as each of
// the arrays reaches.
int SearchedAtomCount(const Molecule& m) {
    return std::min<int>(m.MaxAtmNum,
                         int(std::min({m.AtomElement.size(), m.AtomX.size(), m.AtomY.size(), m.AtomZ.size()})));
}

// Whether the model's first atoms are those of `a`.
bool SameAtoms(const Molecule& m, const SearchedAtoms& a) {
    const size_t n = a.element.size();
    auto same = [n](const auto& mine, const auto& theirs) {
        return mine.size() >= n && std::equal(theirs.begin(), theirs.end(), mine.begin());
    };
    return size_t(std::max(SearchedAtomCount(m), 0)) == n && same(m.AtomElement, a.element) &&
           same(m.AtomX, a.x) && same(m.AtomY, a.y) && same(m.AtomZ, a.z);
}

// Columns 79-80 (the formal charge) of each ATOM and HETATM line of `lines`
// that holds text there, by atom from 0 (ATOM, HETATM and TER lines counted
// as phase 1 counts them); none when the lines hold other than n atoms.
std::vector<std::pair<int, std::string>> ChargeColumns(const StringList& lines, int n) {
    std::vector<std::pair<int, std::string>> kept;
    int atom = 0;
    for (const std::string& line : lines) {
        const std::string_view rec = ColView(line, 1, 6);
        if (rec == "TER   ") ++atom;
        if (rec != "ATOM  " && rec != "HETATM") continue;
        const std::string_view cols = ColView(line, 79, 80);
        if (cols.find_first_not_of(' ') != std::string_view::npos) kept.emplace_back(atom, std::string(cols));
        ++atom;
    }
    if (atom != n) kept.clear();
    return kept;
}

// The bonds the model holds before a rewrite by distance (its connectivity:
// the file's CONECT records, the residue templates, the bonds a reader
// handed over) as pairs (i, j), i < j, 0-based, ascending, among the first
// `n` atoms. A pair is a bond where either end's connectivity column lists
// the other, as in the bond list.
std::vector<std::pair<int, int>> BondsOfConnectivity(const Molecule& m, int n) {
    std::vector<std::pair<int, int>> held;
    const int columns = m.ConRecColumnCount;
    if (n <= 0 || columns <= 0 || m.ConRec.size() < 9 || m.ConRecColumnOf.size() <= size_t(n)) return held;
    for (const auto& row : m.ConRec)
        if (row.size() < size_t(columns)) return held;
    auto lists = [&](int owner, int partner) {
        const int c = m.ConRecColumnOf[size_t(owner)];
        if (c < 0 || c >= columns) return false;
        for (int k = 1; k <= 8; ++k)
            if (m.ConRec[size_t(k)][size_t(c)] == partner) return true;
        return false;
    };
    bool ascending = true;
    for (int c = 0; c < columns; ++c) {
        const int a = m.ConRec[0][size_t(c)];
        if (a < 1 || a > n) continue;
        for (int k = 1; k <= 8; ++k) {
            const int p = m.ConRec[size_t(k)][size_t(c)];
            if (p < 1 || p > n || p == a) continue;
            // A lower partner is listed from its own column, unless that
            // column is full.
            if (p < a && lists(p, a)) continue;
            const std::pair<int, int> pair{std::min(a, p) - 1, std::max(a, p) - 1};
            ascending = ascending && (held.empty() || held.back() < pair);
            held.push_back(pair);
        }
    }
    if (!ascending) {
        std::sort(held.begin(), held.end());
        held.erase(std::unique(held.begin(), held.end()), held.end());
    }
    return held;
}

}  // namespace

void StartDistanceSearchAhead(Session& s) {
    DropDistanceSearchAhead(s);
    const std::shared_ptr<NearPairs> near = std::exchange(s.Rebuild.NearPairsFromImport, nullptr);
    const Molecule& m = s.Mol;
    const RebuildState& r = s.Rebuild;
    const int n = SearchedAtomCount(m);
    const int allowed = s.Set.AllowedIsolatedAtoms;
    if (r.DistanceSearchAhead == RebuildState::SearchAhead::Never || r.QuietReload || r.IsolatedAtomCount != 0 ||
        !(s.Set.BondCriterion > 0) || n <= 0 || n > MaxExtractableAtoms || n != m.MaxAtmNum)
        return;
    // A PDB load's bond model searches the atoms on either road (BondsOfLoad).
    const bool bondModel = r.BondsByChemistry && m.HandedRowStart.empty();
    if (bondModel) {
        if (r.DistanceSearchAhead == RebuildState::SearchAhead::BySize && n < kBondModelSearchAheadAtoms) return;
    } else {
        if (allowed <= 0 || m.HandedRowStart.size() != size_t(n) + 1) return;
        // Where it pays: a large model whose bonds came by the rule. (The
        // search's working memory sits apart from the rebuild's then, which a
        // model of listed bonds, holding its file's text besides, has less
        // room for.)
        if (r.DistanceSearchAhead == RebuildState::SearchAhead::BySize &&
            (n < kDistanceSearchAheadAtoms || m.HandedRowsOfPairs))
            return;
        // The rewrite follows where the rows leave that many atoms alone.
        int alone = 0;
        for (size_t i = 0; i < size_t(n) && alone < allowed; ++i)
            alone += m.HandedRowStart[i] == m.HandedRowStart[i + 1];
        if (alone < allowed) return;
    }
    auto ahead = std::make_shared<DistanceRowsAhead>();
    SearchedAtoms& a = ahead->atoms;
    a.element.assign(m.AtomElement.begin(), m.AtomElement.begin() + n);
    a.x.assign(m.AtomX.begin(), m.AtomX.begin() + n);
    a.y.assign(m.AtomY.begin(), m.AtomY.begin() + n);
    a.z.assign(m.AtomZ.begin(), m.AtomZ.begin() + n);
    // The search reads the copies, which stay with `ahead` until it is let go
    // (and letting it go waits for the search). The pairs near the criterion
    // that the reader's search found, where it left them, hold the search's
    // pairs when the atoms are those it searched, barely moved: no search then.
    ahead->found = std::async(std::launch::async, [set = s.Set, threads = r.Threads, &a, near] {
        FoundRows f;
        if (std::vector<std::pair<int, int>> pairs;
            near && BondsWithinCriterionFromNear(set, *near, a.element, a.x, a.y, a.z, pairs)) {
            f.rows = PartnerRowsOfPairs(a.element.size(), pairs);
        } else {
            f.rows = DistancePartnerRows(set, a.element, a.x, a.y, a.z, &f.coincident, threads, false);
        }
        return f;
    });
    s.Rebuild.DistanceAhead = std::move(ahead);
}

void DropDistanceSearchAhead(Session& s) {
    if (!s.Rebuild.DistanceAhead) return;
    const std::shared_ptr<DistanceRowsAhead> ahead = std::exchange(s.Rebuild.DistanceAhead, nullptr);
    if (ahead->found.valid()) ahead->found.wait();
}

namespace {

// The search started ahead, when it searched the atoms the model holds now
// and ended well; it is let go either way.
std::optional<FoundRows> TakeDistanceSearchAhead(Session& s) {
    if (!s.Rebuild.DistanceAhead) return std::nullopt;
    const std::shared_ptr<DistanceRowsAhead> ahead = std::exchange(s.Rebuild.DistanceAhead, nullptr);
    if (!ahead->found.valid()) return std::nullopt;
    FoundRows f;
    try {
        f = ahead->found.get();
    } catch (const std::exception&) {
        return std::nullopt;  // searched again here, where the failure is the caller's
    }
    if (!SameAtoms(s.Mol, ahead->atoms)) return std::nullopt;
    ++s.Rebuild.SearchesTakenAhead;
    return f;
}

}  // namespace

PartnerRows TakeDistanceRowsAhead(Session& s) {
    std::optional<FoundRows> f = TakeDistanceSearchAhead(s);
    return f ? std::move(f->rows) : PartnerRows{};
}

std::vector<char> AltLocLetters(const StringList& lines, int n) {
    std::vector<char> alt(size_t(std::max(n, 0)), ' ');
    bool any = false;
    int atom = 0;
    for (const std::string& line : lines) {
        const std::string_view rec = ColView(line, 1, 6);
        if (rec == "TER   ") ++atom;
        if (rec != "ATOM  " && rec != "HETATM") continue;
        if (atom < n && line.size() >= 17 && line[16] != ' ') {
            alt[size_t(atom)] = line[16];
            any = true;
        }
        ++atom;
    }
    if (!any || atom != n) alt.clear();
    return alt;
}

namespace {

// The atoms' alternate-location letters: from the atom list, or, where its
// lines state none (a rewrite by distance), from the letters phase 2 kept.
std::vector<char> AltLocLettersOf(const Molecule& m, int n) {
    std::vector<char> alt = AltLocLetters(m.AtomRecordList, n);
    if (!alt.empty() || m.AltLocation.size() < size_t(n)) return alt;
    bool any = false;
    alt.assign(size_t(n), ' ');
    for (size_t i = 0; i < size_t(n); ++i) {
        const std::string_view letter = m.AltLocation[i];
        if (letter.empty()) continue;
        alt[i] = letter[0];
        any = true;
    }
    if (!any) alt.clear();
    return alt;
}

}  // namespace

std::vector<std::pair<int, int>> BondsOfLoad(const Settings& set, const Molecule& m, int n,
                                             const std::vector<std::pair<int, int>>& held, PartnerRows within,
                                             int threads) {
    n = std::min(n, SearchedAtomCount(m));
    if (n <= 0) return held;
    const size_t un = size_t(n);
    if (within.start.size() != un + 1)
        within = DistancePartnerRows(set, m.AtomElement, m.AtomX, m.AtomY, m.AtomZ, nullptr, threads, false);
    std::vector<int> z = ChemistryNumbers(m.AtomElement, un);
    // A metal read from the atom name of an amino acid or nucleotide (a "CA"
    // without element columns) is a carbon, and bonds as one.
    for (size_t i = 0; i < un; ++i)
        if (z[i] > 1 && z[i] < kVirtualSite && MetalReadAsCarbon(m, i)) z[i] = 6;
    const std::vector<char> alt = AltLocLettersOf(m, n);
    std::vector<char> bonded(un, 0);
    for (const auto& [i, j] : held) {
        if (size_t(i) < un) bonded[size_t(i)] = 1;
        if (size_t(j) < un) bonded[size_t(j)] = 1;
    }
    // The pairs of the model within the criterion (those the search found,
    // tested on their elements and letters), then the longer ones; a
    // hydrogen bonded already takes none.
    std::vector<std::pair<int, int>> found;
    found.reserve(within.adj.size() / 2 + 16);
    for (size_t i = 0; i < un; ++i)
        for (int k = within.start[i]; k < within.start[i + 1]; ++k) {
            const size_t j = size_t(within.adj[size_t(k)]);
            if (j <= i || j >= un) continue;
            if ((OneBond(z[i]) && bonded[i]) || (OneBond(z[j]) && bonded[j])) continue;
            const double dx = m.AtomX[i] - m.AtomX[j], dy = m.AtomY[i] - m.AtomY[j], dz = m.AtomZ[i] - m.AtomZ[j];
            if (BondedByChemistry(set, std::sqrt(dx * dx + dy * dy + dz * dz), z[i], z[j], alt.empty() ? ' ' : alt[i],
                                  alt.empty() ? ' ' : alt[j]))
                found.emplace_back(int(i), int(j));
        }
    std::vector<int>().swap(within.start);
    std::vector<int>().swap(within.adj);
    std::vector<std::pair<int, int>> far = FindLongChemicalBonds(set, z, alt, m.AtomX, m.AtomY, m.AtomZ, threads);
    if (!far.empty()) {
        found.insert(found.end(), far.begin(), far.end());
        std::sort(found.begin(), found.end());
    }
    // No atom takes more partners than its element does (a hydrogen or
    // virtual site one); the held bonds take their places first.
    std::vector<std::pair<int, int>> unheld;
    unheld.reserve(found.size());
    std::set_difference(found.begin(), found.end(), held.begin(), held.end(), std::back_inserter(unheld));
    std::vector<std::pair<int, int>>().swap(found);
    found = PairsWithinValence(z, alt, held, std::move(unheld), m.AtomX, m.AtomY, m.AtomZ);
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(held.size() + found.size());
    std::set_union(held.begin(), held.end(), found.begin(), found.end(), std::back_inserter(pairs));
    return pairs;
}

std::vector<std::vector<int>> DistanceBondPartners(const Settings& set, const std::vector<std::string>& element,
                                                   const std::vector<double>& x, const std::vector<double>& y,
                                                   const std::vector<double>& z) {
    return PartnerLists(set, element, x, y, z);
}

std::vector<std::vector<int>> DistanceBondPartners(const Settings& set, const TextColumn& element,
                                                   const std::vector<double>& x, const std::vector<double>& y,
                                                   const std::vector<double>& z) {
    return PartnerLists(set, element, x, y, z);
}

void MakeBondToIsolatedAtoms(Session& s) { MakeBondToIsolatedAtoms(s, false); }

void MakeBondToIsolatedAtoms(Session& s, bool nested) {
    Molecule& m = s.Mol;
    ++s.Rebuild.IsolatedAtomCount;
    const int n = SearchedAtomCount(m);
    // The partners first: the search's working memory is gone before the
    // lines are written. Nested in a rebuild, the search may have been
    // started ahead.
    std::optional<FoundRows> ahead;
    if (nested) ahead = TakeDistanceSearchAhead(s);
    else DropDistanceSearchAhead(s);
    std::pair<int, int> coincident = ahead ? ahead->coincident : std::pair{-1, -1};
    PartnerRows rows = ahead ? std::move(ahead->rows)
                             : DistancePartnerRows(s.Set, m.AtomElement, m.AtomX, m.AtomY, m.AtomZ, &coincident,
                                                   s.Rebuild.Threads, false);
    ahead.reset();
    // The bonds the model has (stated, templates', metal-donor, disulfides,
    // an earlier rewrite's) stay beside those of the bond model, at a load
    // and in "Missing Bonds" alike.
    rows = PartnerRowsOfPairs(size_t(std::max(n, 0)),
                              BondsOfLoad(s.Set, m, n, BondsOfConnectivity(m, n), std::move(rows), s.Rebuild.Threads));
    size_t bonded = 0;
    int widest = 0;
    for (int i = 0; i < n; ++i) {
        const int partners = rows.start[size_t(i) + 1] - rows.start[size_t(i)];
        bonded += partners > 0;
        widest = std::max(widest, partners);
    }
    // Nested in a rebuild, the atoms and bonds go to the rebuild as they are
    // known here: it takes the atom lines as its atom list without reading
    // them back, and writes the bonds' lines into the atom list at its end
    // from their numbers (the same lines). A debug listing of the extracted
    // text shows the lines, and an atom of more than eight partners would
    // be read otherwise: those take the text.
    const bool handed = nested && n > 0 && n <= MaxExtractableAtoms && rows.start.size() == size_t(n) + 1 &&
                        widest <= 8 && !s.Verbose() && !s.Rebuild.RewriteThroughText;

    // The atom lines, formatted by slabs of atoms in place; the first atom
    // whose coordinate does not fit stops the rewrite.
    // Nested in a rebuild, the atom list it replaces gives its lines'
    // storage to the new lines (a long line's is let go).
    // The CONECT lines the rewrite replaces give their storage to the lines
    // the rebuild writes from the rows; lines without storage of their own
    // are of no use. (Storage is taken from the back: see
    // AppendHandedRowLines.)
    if (!handed) ReleaseLines(m.SpareLines);
    while (!m.SpareLines.empty() && m.SpareLines.back().capacity() <= std::string().capacity()) m.SpareLines.pop_back();
    // The rewritten lines keep only the element and coordinates of the old
    // ones, and the formal charges their columns 79-80 state.
    const std::vector<std::pair<int, std::string>> charges = ChargeColumns(m.AtomRecordList, n);
    StringList buffer;
    if (nested) {
        buffer = std::move(m.AtomRecordList);
        ReleaseLines(m.AtomRecordList);
        buffer.resize(std::min(buffer.size(), size_t(std::max(n, 0))));
    }
    // (room for the CONECT lines, which the rebuild appends when handed)
    buffer.reserve(size_t(std::max(n, 0)) + bonded);
    buffer.resize(size_t(std::max(n, 0)));
    // Storage for each line is had here, so that the threads below only
    // write (what they allocated would stay in pools of their own).
    for (std::string& line : buffer) {
        if (line.capacity() > 64) std::string().swap(line);
        line.reserve(56);
    }
    const int slabs = std::max(RebuildSlabs(s.Rebuild.Threads, size_t(std::max(n, 0))), 1);
    std::vector<int> firstWide(size_t(slabs), -1);
    ForEachNumberedSlab(n, slabs, [&](int slab, int64_t b, int64_t e) {
        for (int64_t i = b; i < e; ++i) {
            const size_t si = size_t(i);
            if (!TryRewrittenAtomLine(int(i) + 1, m.AtomElement[si], m.AtomX[si], m.AtomY[si], m.AtomZ[si],
                                      buffer[si])) {
                firstWide[size_t(slab)] = int(i);
                return;
            }
        }
    });
    for (const int i : firstWide) {
        if (i < 0) continue;
        const size_t si = size_t(i);
        double wide = m.AtomX[si];
        for (double v : {m.AtomZ[si], m.AtomY[si], m.AtomX[si]}) {
            std::string field;
            if (!AppendCoordinateField(field, v)) wide = v;
        }
        const std::string why = CoordinateTooWide(i + 1, wide);
        // Nested in a rebuild, its caller refuses the structure.
        if (nested) throw UnwritableValueError(why);
        s.log.Add("Warning : " + why);
        return;
    }
    for (const auto& [atom, cols] : charges) {
        std::string& line = buffer[size_t(atom)];
        line.resize(78, ' ');
        line += cols;
    }
    s.log.Add("Making bond to isolated atom...");
    if (coincident.first >= 0)
        s.log.Add("Warning : Atoms #" + IntToStr(coincident.first + 1) + " and #" + IntToStr(coincident.second + 1) +
                  " (and perhaps more) lie at one place; each atom keeps at most eight bonds.");
    if (handed) {
        for (int& p : rows.adj) ++p;  // atom numbers from 1
        m.HandedRowStart = std::move(rows.start);
        m.HandedRowPartners = std::move(rows.adj);
        m.HandedAtomLines = true;
    } else {
        for (int i = 0; i < n; ++i) {
            const int b = rows.start[size_t(i)], e = rows.start[size_t(i) + 1];
            if (b == e) continue;
            std::string line;
            line.reserve(11 + 5 * size_t(e - b));
            line += "CONECT";
            AppendInt(line, i + 1, 5);
            for (int k = b; k < e; ++k) AppendInt(line, rows.adj[size_t(k)] + 1, 5);
            buffer.push_back(std::move(line));
        }
    }
    m.RebuildBuffer = std::move(buffer);
    const int conectLines = int(bonded);
    // The rebuild takes the exact coordinates, not the rounded text. Nested
    // in a rebuild (which puts nothing back on failure) they are moved, as
    // the rebuild sizes the coordinate arrays afresh; otherwise copied, so
    // that a failed rebuild finds them in place.
    for (auto [from, to] : {std::pair{&m.AtomX, &m.HandedX}, std::pair{&m.AtomY, &m.HandedY},
                            std::pair{&m.AtomZ, &m.HandedZ}}) {
        if (nested) {
            *to = std::move(*from);
            to->resize(size_t(n));
            from->clear();
        } else {
            to->assign(from->begin(), from->begin() + n);
        }
    }
    // The rewritten lines keep no residue fields; the atoms' names, residues and
    // alternate locations stay as they were parsed, as in a load's rewrite, so
    // the bond model's and the fragment charges' residue rules hold afterwards.
    if (!nested && m.AltLocation.size() >= size_t(std::max(n, 0))) m.ResidueFieldsParsed = true;
    RefreshFromBuffer(s, !nested);
    // (the count of the lines as the text would have given it)
    if (handed) s.Mol.ConectRecordCount = conectLines;
}

}  // namespace vx
