/*
 * Turns fragment atom lists and viewer selections into atom and fragment sets, and writes the
 * selected atoms out as PDB text. Fragment entries pass through CanonicalAtom, and those that
 * yield 0 are dropped, so the distance and marking loops work on valid indexes. The buffer search
 * finds fragments lying wholly inside a distance window around an atom of an active fragment, then
 * adds the fragments joined to active ones by a fractioned bond; it exists in a grid form and a
 * pairwise form. Fragment and atom numbers count from 1 in lists and bond records, while vectors
 * are indexed from 0. The functions keep no state between calls.
 */
#include "fmo/local/LocalStructures.h"

#include <algorithm>
#include <cmath>

#include "fmo/FmoState.h"
#include "fmo/fragments/AtomLists.h"
#include "model/CellGrid.h"
#include "model/Connectivity.h"
#include "model/Molecule.h"

namespace vx {

namespace {

// Clamped to the stored lists, so a NumFrag that is negative or larger than FMO_Frag cannot lead a
// loop past the end.
int FragmentCount(const FmoState& f) { return std::min(std::max(f.NumFrag, 0), int(f.FMO_Frag.size())); }

size_t CoordCount(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z) {
    return std::min({x.size(), y.size(), z.size()});
}

double Distance(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, int a,
                int b) {
    const double dx = x[size_t(a)] - x[size_t(b)], dy = y[size_t(a)] - y[size_t(b)], dz = z[size_t(a)] - z[size_t(b)];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Both bounds are excluded: with a window of 3.9 to 6.2, an atom at exactly 3.9 or 6.2 is outside.
bool InShell(double d, double minD, double maxD) { return d > minD && d < maxD; }

// The fractioned-bond partners of the active fragments' atoms, marked by the
// first fragment that holds them.
void MarkBondNeighbours(const FmoState& f, const std::vector<std::vector<int>>& members, const std::vector<int>& firstOf,
                        std::vector<bool>& taken) {
    const int nf = FragmentCount(f);
    // The members' indexes must be below firstOf.size(), which holds when both were built with the
    // same atom count.
    std::vector<char> activeAtom(firstOf.size(), 0);
    for (int r = 0; r < nf; ++r)
        if (size_t(r) < f.FMO_ActiveFrag.size() && f.FMO_ActiveFrag[size_t(r)] == 1)
            for (int a : members[size_t(r)]) activeAtom[size_t(a)] = 1;
    // Takes an atom number counted from 1. A firstOf value of 0 means that no fragment holds the
    // atom, so nothing is marked.
    auto take = [&](int atom) {
        if (atom < 1 || size_t(atom) > firstOf.size()) return;
        if (const int k = firstOf[size_t(atom - 1)]; k > 0) taken[size_t(k - 1)] = true;
    };
    auto active = [&](int atom) { return atom >= 1 && size_t(atom) <= activeAtom.size() && activeAtom[size_t(atom - 1)]; };
    for (const std::string& item : f.FMOBND_List) {
        int bda = 0, baa = 0;
        if (!TryStrToInt(Trim(Col(item, 1, 10)), bda) || !TryStrToInt(Trim(Col(item, 11, 20)), baa)) continue;
        // Either end of the bond may lie in the active fragment, so both directions are tried.
        if (active(bda)) take(baa);
        if (active(baa)) take(bda);
    }
}

std::vector<int> ActiveFragments(const FmoState& f) {
    std::vector<int> refs;
    for (int r = 0; r < FragmentCount(f); ++r)
        if (size_t(r) < f.FMO_ActiveFrag.size() && f.FMO_ActiveFrag[size_t(r)] == 1) refs.push_back(r);
    return refs;
}

}  // namespace

// Keeps the order of the lists and any repeated atom; callers that count atoms must remove
// duplicates themselves.
std::vector<std::vector<int>> FragmentAtomIndexes(const FmoState& f, int atomCount) {
    std::vector<std::vector<int>> out(size_t(FragmentCount(f)));
    for (size_t k = 0; k < out.size(); ++k) {
        out[k].reserve(f.FMO_Frag[k].size());
        for (const std::string& a : f.FMO_Frag[k])
            if (const int v = CanonicalAtom(a, atomCount)) out[k].push_back(v - 1);
    }
    return out;
}

// Earlier marks in member are cleared first. The range is inclusive and clipped: 0 to 99 with five
// fragments marks fragments 1 to 5, and a first above last marks nothing.
void MarkFragmentRange(const FmoState& f, int atomCount, int first, int last, std::vector<bool>& member) {
    member.assign(size_t(std::max(atomCount, 0)), false);
    first = std::max(first, 1);
    last = std::min(last, FragmentCount(f));
    for (int k = first; k <= last; ++k)
        for (const std::string& a : f.FMO_Frag[size_t(k - 1)])
            if (const int v = CanonicalAtom(a, atomCount)) member[size_t(v - 1)] = true;
}

std::vector<int> FirstFragmentOfAtoms(const FmoState& f, int atomCount) {
    std::vector<int> first(size_t(std::max(atomCount, 0)), 0);
    // Counting down lets the lowest fragment number be written last and win: an atom listed in
    // fragments 2 and 5 ends with 2.
    for (int k = FragmentCount(f); k >= 1; --k)
        for (const std::string& a : f.FMO_Frag[size_t(k - 1)])
            if (const int v = CanonicalAtom(a, atomCount)) first[size_t(v - 1)] = k;
    return first;
}

// A fragment qualifies when a single atom of another, active fragment has all of its atoms inside
// the window. Instead of testing fragment by fragment, this counts the atoms found near each
// reference atom and compares the count with the fragment's size.
std::vector<bool> PolarizableBuffer(const FmoState& f, const std::vector<double>& x, const std::vector<double>& y,
                                    const std::vector<double>& z, double minD, double maxD) {
    const int n = int(CoordCount(x, y, z));
    const auto members = FragmentAtomIndexes(f, n);
    const size_t nf = members.size();
    std::vector<bool> taken(nf, false);

    // Each fragment's distinct atoms, and the fragments of each atom.
    std::vector<int> size(nf, 0);
    std::vector<int> start(size_t(n) + 1, 0);
    // Holds the last fragment that counted the atom, so a repeat within one fragment is ignored.
    // Counting it twice would raise size above what the search can reach.
    std::vector<int> stamp(size_t(n), -1);
    for (size_t k = 0; k < nf; ++k)
        for (int a : members[k])
            if (stamp[size_t(a)] != int(k)) {
                stamp[size_t(a)] = int(k);
                ++size[k];
                ++start[size_t(a) + 1];
            }
    // The running sum turns counts into offsets: atoms held by 2, 0 and 1 fragments give 0, 2, 2,
    // 3, so atom a owns the slots from start[a] up to but excluding start[a + 1].
    for (int a = 0; a < n; ++a) start[size_t(a) + 1] += start[size_t(a)];
    std::vector<int> fragOf(static_cast<size_t>(start[size_t(n)]));
    std::vector<int> fill(start.begin(), start.end() - 1);
    // Without this reset, the last fragment seen by each atom would look already handled and be
    // left out of fragOf.
    std::fill(stamp.begin(), stamp.end(), -1);
    std::vector<int> placed;
    for (size_t k = 0; k < nf; ++k)
        for (int a : members[k])
            if (stamp[size_t(a)] != int(k)) {
                // A stamp still at -1 means the first meeting, so an atom shared by several
                // fragments enters the grid once.
                if (stamp[size_t(a)] == -1) placed.push_back(a);
                stamp[size_t(a)] = int(k);
                fragOf[size_t(fill[size_t(a)]++)] = int(k);
            }

    const std::vector<int> refs = ActiveFragments(f);
    if (!refs.empty()) {
        const CellGrid grid(x, y, z, placed, maxD);
        std::vector<int> count(nf, 0);
        std::vector<int> touched;
        for (int r : refs)
            for (int a : members[size_t(r)]) {
                touched.clear();
                grid.ForEachNear(x[size_t(a)], y[size_t(a)], z[size_t(a)], [&](int j) {
                    // The exact window is applied here, including the lower bound, which the grid
                    // is not given.
                    if (!InShell(Distance(x, y, z, a, j), minD, maxD)) return;
                    for (int e = start[size_t(j)]; e < start[size_t(j) + 1]; ++e) {
                        const int k = fragOf[size_t(e)];
                        if (k == r) continue;
                        if (count[size_t(k)]++ == 0) touched.push_back(k);
                    }
                });
                for (int k : touched) {
                    // With three distinct atoms, a count of 3 takes the fragment and 2 does not.
                    // The counter must return to zero before the next reference atom, since hits
                    // from different atoms may not be added together; touched limits that to the
                    // fragments reached.
                    if (count[size_t(k)] == size[size_t(k)]) taken[size_t(k)] = true;
                    count[size_t(k)] = 0;
                }
            }
    }
    // Bond partners are added whatever their distance.
    MarkBondNeighbours(f, members, FirstFragmentOfAtoms(f, n), taken);
    return taken;
}

// The same rule tested pair by pair without a grid. Repeated atoms need no care here, as they only
// repeat a test.
std::vector<bool> PolarizableBufferDirect(const FmoState& f, const std::vector<double>& x,
                                          const std::vector<double>& y, const std::vector<double>& z, double minD,
                                          double maxD) {
    const int n = int(CoordCount(x, y, z));
    const auto members = FragmentAtomIndexes(f, n);
    std::vector<bool> taken(members.size(), false);
    for (int r : ActiveFragments(f))
        for (int a : members[size_t(r)])
            for (size_t k = 0; k < members.size(); ++k) {
                // An empty fragment would otherwise pass, having no atom to fail the test.
                if (int(k) == r || members[k].empty()) continue;
                bool all = true;
                for (int j : members[k])
                    if (!InShell(Distance(x, y, z, a, j), minD, maxD)) {
                        all = false;
                        break;
                    }
                if (all) taken[k] = true;
            }
    MarkBondNeighbours(f, members, FirstFragmentOfAtoms(f, n), taken);
    return taken;
}

StringList LocalStructurePdbLines(const Molecule& m, const LocalStructureSelection& sel, bool& dummySkipped) {
    const int n = std::min({m.MaxAtmNum, int(m.AtomElement.size()), int(m.AtomX.size()), int(m.AtomY.size()),
                            int(m.AtomZ.size())});
    // An atom shown in several open viewers is still one atom; closed viewers do not count.
    auto chosen = [&](int i) {
        for (size_t v = 0; v < 4; ++v)
            if (sel.Open[v] && size_t(i) < sel.Atoms[v].size() && sel.Atoms[v][size_t(i)]) return true;
        return false;
    };
    dummySkipped = false;
    std::vector<char> written(size_t(std::max(n, 0)), 0);
    std::vector<int> order;
    for (int i = 0; i < n; ++i) {
        if (m.AtomElement[size_t(i)] == "Du") {
            // Set by any dummy atom in the model, even one outside the selection.
            dummySkipped = true;
            continue;
        }
        if (chosen(i)) {
            written[size_t(i)] = 1;
            order.push_back(i);
        }
    }
    if (sel.AttachedHydrogens)
        for (int i = 0; i < n; ++i) {
            if (m.AtomElement[size_t(i)] != "H" || written[size_t(i)]) continue;
            const int partner = ConRecAt(m, 1, ConRecColumn(m, i + 1));
            // Tests the selection rather than written, so an added hydrogen cannot bring in
            // another one. The dummy test is needed because a selected dummy is never written.
            if (partner >= 1 && partner <= n && chosen(partner - 1) && m.AtomElement[size_t(partner - 1)] != "Du") {
                written[size_t(i)] = 1;
                order.push_back(i);
            }
        }

    StringList lines;
    for (int i : order)
        lines.push_back(Format("%6s%5d%3s%16s%8.3f%8.3f%8.3f",
                               {"HETATM", size_t(i) < m.AtomSerial.size() ? m.AtomSerial[size_t(i)] : i + 1,
                                m.AtomElement[size_t(i)], "", m.AtomX[size_t(i)], m.AtomY[size_t(i)],
                                m.AtomZ[size_t(i)]}));
    if (m.MaxAtmNum > 1)
        for (int i : order) {
            const int col = ConRecColumn(m, i + 1);
            const int own = ConRecAt(m, 0, col);
            if (own == 0) continue;
            std::string line = "CONECT" + FormatInt(own, 5);
            for (size_t k = 1; k <= 8; ++k) {
                const int p = ConRecAt(m, k, col);
                // Partners left out of the file are dropped, so no CONECT line names an atom
                // without a HETATM line.
                if (p >= 1 && p <= n && written[size_t(p - 1)]) line += FormatInt(p, 5);
            }
            lines.push_back(std::move(line));
        }
    lines.push_back("END");
    return lines;
}

// With viewers 1 and 3 open on 1 to 1 and 4 to 7, plus hydrogens, the tag is 1_4-7+H.
std::string LocalStructureTag(const std::array<bool, 4>& open, const std::array<std::string, 4>& from,
                              const std::array<std::string, 4>& to, bool attachedHydrogens) {
    std::string tag;
    for (size_t v = 0; v < 4; ++v) {
        if (!open[v]) continue;
        tag += from[v] == to[v] ? from[v] : from[v] + "-" + to[v];
        // The separator depends on a later open viewer, so closed ones leave no trailing
        // underscore.
        if (std::any_of(open.begin() + long(v) + 1, open.end(), [](bool o) { return o; })) tag += "_";
    }
    if (attachedHydrogens) tag += "+H";
    return tag;
}

}  // namespace vx
