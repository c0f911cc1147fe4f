// The pair sweep of the bond model: the pairs of the bond rule and of the
// chemical reach, found by the scan of model/PlaceScan.h and judged by the pair
// criterion (model/BondCriterion.h), and the partner rows and CONECT lines of
// a set of pairs.
#include "model/BondRule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <tuple>

#include "common/ParallelSlabs.h"
#include "session/Session.h"
#include "model/BondCriterion.h"
#include "model/CappedPairs.h"
#include "model/IonTable.h"
#include "model/Rebuild.h"
#include "model/CellGrid.h"
#include "model/OpenList.h"
#include "model/PairSweep.h"
#include "model/PlaceScan.h"

namespace vx {

namespace {

// Sorts pairs (i, j), i < n, ascending as std::sort does: bucketed by i in one
// pass, then each atom's few partners sorted.
void SortPairsByAtom(std::vector<std::pair<int, int>>& pairs, size_t n) {
    if (pairs.size() < 256) {
        std::sort(pairs.begin(), pairs.end());
        return;
    }
    std::vector<int> start(n + 1, 0);
    for (const auto& p : pairs) ++start[size_t(p.first) + 1];
    for (size_t k = 1; k <= n; ++k) start[k] += start[k - 1];
    std::vector<std::pair<int, int>> sorted(pairs.size());
    for (const auto& p : pairs) sorted[size_t(start[size_t(p.first)]++)] = p;
    // start[i] is now the end of atom i's run.
    for (size_t i = 0, b = 0; i < n; b = size_t(start[i]), ++i)
        if (size_t(start[i]) - b > 1) std::sort(sorted.begin() + long(b), sorted.begin() + start[i]);
    pairs.swap(sorted);
}

// The pairs of the rule with these criteria (a limit at or below the
// criterion leaves the long bonds out); the element texts are strings or a
// text column.
template <class Texts>
std::vector<std::pair<int, int>> BondsOnCriteria(double crit, double hx, double limit, const Texts& element,
                                                 const std::vector<double>& x, const std::vector<double>& y,
                                                 const std::vector<double>& z, std::pair<int, int>* coincident,
                                                 int threads, NearPairs* near = nullptr) {
    const int n = int(std::min({element.size(), x.size(), y.size(), z.size()}));
    if (near) *near = NearPairs{};
    if (!(crit > 0) || !std::isfinite(crit) || !std::isfinite(limit)) {
        // Criteria outside any sense (from a hand-edited settings file): the
        // general search, whose cut-off is the larger of the two.
        std::vector<std::string_view> names;
        std::vector<int> kind(size_t(n), -1);
        for (int i = 0; i < n; ++i) {
            const std::string& e = element[size_t(i)];
            if (e == "Du") continue;
            auto it = std::find(names.begin(), names.end(), std::string_view(e));
            kind[size_t(i)] = int(it - names.begin());
            if (it == names.end()) names.push_back(e);
        }
        CappedPairs found = FindCappedPairs(x, y, z, kind, std::max(crit, limit), [&](int a, int b, double d) {
            return BondedByCriteria(crit, hx, limit, d, names[size_t(a)], names[size_t(b)]);
        });
        if (coincident) *coincident = found.Coincident;
        return std::move(found.Pairs);
    }
    // Per atom its kind, looked up once per distinct symbol (a symbol of up
    // to seven characters is matched as one number); dummy atoms take no part.
    std::vector<int> members(static_cast<size_t>(n));
    size_t memberCount = 0;
    std::vector<char> kind(size_t(n), 0);
    static constexpr char kDummy = 4;
    struct Seen {
        uint64_t key;
        char kind;
    };
    std::vector<Seen> seen;
    size_t last = 0;
    const auto kindOf = [](std::string_view e) {
        if (e == "Du") return kDummy;
        return char((e == "H" ? kBondKindH : 0) | (InLongBondSet(e) ? kBondKindLong : 0));
    };
    bool anyLong = false;
    for (int i = 0; i < n; ++i) {
        const std::string_view e = element[size_t(i)];
        char k = 0;
        if (e.size() < 8) {
            uint64_t key = e.size();
            for (size_t c = 0; c < e.size(); ++c) key |= uint64_t(uint8_t(e[c])) << (8 * (c + 1));
            size_t s = last;  // neighbours in a file are often of one element
            if (s >= seen.size() || seen[s].key != key)
                for (s = 0; s < seen.size() && seen[s].key != key;) ++s;
            last = s;
            if (s < seen.size()) {
                k = seen[s].kind;
            } else {
                k = kindOf(e);
                if (seen.size() < 64) seen.push_back({key, k});  // few distinct symbols in any file
            }
        } else {
            k = kindOf(e);
        }
        if (k == kDummy) continue;
        members[memberCount++] = i;
        kind[size_t(i)] = k;
        anyLong = anyLong || (k & kBondKindLong);
    }
    members.resize(memberCount);
    // The near pairs are of every atom, all of them somewhere.
    if (near && memberCount == size_t(n))
        for (int i = 0; i < n && near; ++i)
            if (!std::isfinite(x[size_t(i)]) || !std::isfinite(y[size_t(i)]) || !std::isfinite(z[size_t(i)]))
                near = nullptr;
    if (near && memberCount != size_t(n)) near = nullptr;
    // Every pair of the rule between atoms at different places, and the
    // places that hold more than one atom. Two passes: pairs closer than
    // BondCriterion among all atoms, then pairs up to BondLimit of which one
    // is of the long-bond set.
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(size_t(n) + size_t(n) / 4);
    std::vector<int> sharedFrom{0}, sharedAtoms;  // the places of several atoms, one after another
    const auto critPair = [&](int i, int j, double d) {
        return d < crit && RuleOnKinds(crit, hx, limit, d, kind[size_t(i)], kind[size_t(j)]);
    };
    const auto place = [&](const int* atoms, size_t count) {
        sharedAtoms.insert(sharedAtoms.end(), atoms, atoms + count);
        sharedFrom.push_back(int(sharedAtoms.size()));
    };
    if (!near) {
        ScanPairs(x, y, z, members, crit, threads, [](int) { return true; }, critPair, place, pairs);
    } else {
        // Every pair within the wider reach: those of the rule as the scan
        // with the criterion finds them (in another order, which does not
        // matter: they are sorted or ranked below), the others kept apart.
        ScanPairs(x, y, z, members, crit + kNearPairReach, threads, [](int) { return true; }, critPair, place, pairs,
                  true);
        near->Pairs.reserve(pairs.size());
        size_t kept = 0;
        for (const auto& [i, j] : pairs) {
            if (i < j) {
                pairs[kept++] = {i, j};
                near->Pairs.emplace_back(i, j);
            } else {
                near->Pairs.emplace_back(j, i);
            }
        }
        pairs.resize(kept);
        // Atoms at one place are one entry of the scan, without a pair:
        // the near pairs would not show them.
        if (!sharedAtoms.empty()) {
            *near = NearPairs{};
            near = nullptr;
        }
    }
    if (near) near->Criterion = crit;
    if (anyLong && limit > crit) {
        std::vector<int> heavy, centers;
        heavy.reserve(members.size());
        for (int i : members) {
            if (!(kind[size_t(i)] & kBondKindH)) heavy.push_back(i);
            if (kind[size_t(i)] & kBondKindLong) centers.push_back(i);
        }
        if (centers.size() * 4 < heavy.size()) heavy = WithinReachOf(x, y, z, heavy, centers, limit);
        ScanPairs(
            x, y, z, heavy, limit, threads, [&](int i) { return (kind[size_t(i)] & kBondKindLong) != 0; },
            [&](int i, int j, double d) {
                return d >= crit && d < limit && ((kind[size_t(i)] | kind[size_t(j)]) & kBondKindLong);
            },
            [](const int*, size_t) {},  // pairs at one place are closer than the criterion
            pairs);
    }
    // Whether an atom has more than its share of partners.
    std::vector<uint8_t> degree(size_t(n), 0);
    bool crowded = false;
    for (const auto& [i, j] : pairs) {
        uint8_t& di = degree[size_t(i)];
        uint8_t& dj = degree[size_t(j)];
        if (di <= kMaxBondPartners) ++di;
        if (dj <= kMaxBondPartners) ++dj;
        crowded = crowded || di > kMaxBondPartners || dj > kMaxBondPartners;
    }
    if (coincident) {
        *coincident = {-1, -1};
        for (size_t p = 0; p + 1 < sharedFrom.size(); ++p) {
            const std::pair<int, int> first{sharedAtoms[size_t(sharedFrom[p])], sharedAtoms[size_t(sharedFrom[p]) + 1]};
            if (coincident->first < 0 || first < *coincident) *coincident = first;
        }
    }
    if (!crowded && sharedAtoms.empty()) {
        // No atom has more than eight partners: every pair of the rule.
        SortPairsByAtom(pairs, size_t(n));
        return pairs;
    }
    // Eight partners at most: atoms at one place first (the pairs of each
    // place in scan order), then the other pairs nearest first, equal
    // distances in scan order; a pair is taken unless one of its atoms has
    // its eight partners already.
    std::vector<std::pair<int, int>> taken;
    taken.reserve(pairs.size());
    constexpr int cap = kMaxBondPartners;
    // An atom of no place with at most eight partners in `pairs` is never
    // refused a partner, so the pairs of two such atoms are taken in any
    // order: only the pairs of the other atoms (few, as a rule) are ranked.
    std::vector<char> ranked(size_t(n), 0);
    for (size_t i = 0; i < size_t(n); ++i) ranked[i] = degree[i] > cap;
    for (int a : sharedAtoms) ranked[size_t(a)] = 1;
    std::fill(degree.begin(), degree.end(), 0);
    for (size_t p = 0; p + 1 < sharedFrom.size(); ++p) {
        const int* atoms = sharedAtoms.data() + sharedFrom[p];
        const int count = sharedFrom[p + 1] - sharedFrom[p];
        // The atoms of the place by kind (ascending), each list with the
        // atoms that still take partners.
        std::vector<int> byKind[3];
        for (int k = 0; k < count; ++k) byKind[size_t(kind[size_t(atoms[k])])].push_back(atoms[k]);
        std::vector<OpenList> open;
        for (const auto& list : byKind) open.emplace_back(list.size());
        for (int k = 0; k < count; ++k) {
            const int i = atoms[k];
            const char ki = kind[size_t(i)];
            // The next open atom above the last one taken, of every kind
            // that bonds to i's here.
            for (int last = i; degree[size_t(i)] < cap;) {
                int best = -1, bestKind = -1, bestPos = -1;
                for (int g = 0; g < 3; ++g) {
                    const auto& list = byKind[g];
                    if (list.empty() || !RuleOnKinds(crit, hx, limit, 0.0, ki, char(g))) continue;
                    const int from = int(std::upper_bound(list.begin(), list.end(), last) - list.begin());
                    const int pos = from < int(list.size()) ? open[size_t(g)].Find(from) : int(list.size());
                    if (pos < int(list.size()) && (best < 0 || list[size_t(pos)] < best)) {
                        best = list[size_t(pos)];
                        bestKind = g;
                        bestPos = pos;
                    }
                }
                if (best < 0) break;
                taken.emplace_back(i, best);
                ++degree[size_t(i)];
                if (++degree[size_t(best)] >= cap) open[size_t(bestKind)].Close(bestPos);
                last = best;
            }
        }
    }
    // The pairs between places, nearest first.
    std::vector<RankedPair> far;
    for (const auto& [i, j] : pairs) {
        if (ranked[size_t(i)] || ranked[size_t(j)])
            far.push_back({AtomDistance(x, y, z, size_t(i), size_t(j)), i, j});
        else
            taken.emplace_back(i, j);
    }
    TakeNearestWithinCap(far, degree, cap, taken);
    SortPairsByAtom(taken, size_t(n));
    return taken;
}

bool SameOrNoLetter(const std::vector<char>& alt, int i, int j) {
    if (alt.empty()) return true;
    return !OtherLocations(alt[size_t(i)], alt[size_t(j)]);
}

}  // namespace

std::vector<std::pair<int, int>> FindBondsByRule(const Settings& set, const std::vector<std::string>& element,
                                                 const std::vector<double>& x, const std::vector<double>& y,
                                                 const std::vector<double>& z, std::pair<int, int>* coincident,
                                                 int threads) {
    return BondsOnCriteria(set.BondCriterion, set.HX_Max, set.BondLimit, element, x, y, z, coincident, threads);
}

std::vector<std::pair<int, int>> FindBondsByRuleWithNearPairs(const Settings& set,
                                                              const std::vector<std::string>& element,
                                                              const std::vector<double>& x,
                                                              const std::vector<double>& y,
                                                              const std::vector<double>& z, NearPairs& near,
                                                              bool& nearFilled, int threads) {
    auto pairs = BondsOnCriteria(set.BondCriterion, set.HX_Max, set.BondLimit, element, x, y, z, nullptr, threads, &near);
    nearFilled = near.Criterion > 0;
    return pairs;
}

bool BondsWithinCriterionFromNear(const Settings& set, const NearPairs& near, const TextColumn& element,
                                  const std::vector<double>& x, const std::vector<double>& y,
                                  const std::vector<double>& z, std::vector<std::pair<int, int>>& pairs) {
    pairs.clear();
    const double crit = set.BondCriterion, hx = set.HX_Max;
    const size_t n = std::min({element.size(), x.size(), y.size(), z.size()});
    if (!(crit > 0) || !std::isfinite(crit) || crit != near.Criterion || near.X.size() != n ||
        near.Y.size() != n || near.Z.size() != n)
        return false;
    // Which atoms take part (as the search has it: not a dummy, somewhere),
    // and each of them no farther from its place in `near` than the reach
    // allows: two atoms then come closer by less than the reach, and every
    // pair the search can find is in `near`.
    constexpr double kMoved = kNearPairReach / 4;
    std::vector<char> kind(n, 0);  // 0: no part, 1: hydrogen, 2: another atom
    for (size_t i = 0; i < n; ++i) {
        const std::string_view e = element[i];
        if (e == "Du" || !std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(z[i])) continue;
        if (!(std::abs(x[i] - near.X[i]) < kMoved && std::abs(y[i] - near.Y[i]) < kMoved &&
              std::abs(z[i] - near.Z[i]) < kMoved))
            return false;
        kind[i] = e == "H" ? 1 : 2;
    }
    // The search's test on each pair: its squared distance within the
    // cut-off's, then the rule without long bonds on the distance.
    const double cut2 = crit * crit * (1 + 1e-9);
    std::vector<uint8_t> degree(n, 0);
    const std::vector<std::array<double, 3>> at = PlacesOf(x, y, z, n);
    const std::vector<std::pair<int, int>>& all = near.Pairs;
    const size_t count = all.size();
    pairs.reserve(n + n / 4);
    for (size_t k = 0; k < count; ++k) {
        const auto [i, j] = all[k];
        if (i < 0 || j < 0 || size_t(i) >= n || size_t(j) >= n || i >= j) return false;
        // (the pairs come in the order of the scan, their atoms' places
        // anywhere in memory: asked for a few pairs ahead)
        if (k + kPrefetchPairsAhead < count) {
            PrefetchPlace(at, n, all[k + kPrefetchPairsAhead].first);
            PrefetchPlace(at, n, all[k + kPrefetchPairsAhead].second);
        }
        const size_t a = size_t(i), b = size_t(j);
        if (!kind[a] || !kind[b]) continue;
        const double dx = at[b][0] - at[a][0], dy = at[b][1] - at[a][1], dz = at[b][2] - at[a][2];
        if (dx == 0 && dy == 0 && dz == 0) return false;  // atoms at one place: ranked by the search
        const double d2 = dx * dx + dy * dy + dz * dz;
        if (!(d2 <= cut2)) continue;
        const double d = std::sqrt(d2);
        const bool ha = kind[a] == 1, hb = kind[b] == 1;
        if (!(d < crit && ((!ha && !hb) || (ha != hb && d < hx)))) continue;
        if (++degree[a] > kMaxBondPartners || ++degree[b] > kMaxBondPartners) return false;
        pairs.emplace_back(std::min(i, j), std::max(i, j));
    }
    SortPairsByAtom(pairs, n);
    return true;
}

std::vector<std::pair<int, int>> FindBondsWithinCriterion(const Settings& set, const std::vector<std::string>& element,
                                                          const std::vector<double>& x, const std::vector<double>& y,
                                                          const std::vector<double>& z,
                                                          std::pair<int, int>* coincident, int threads) {
    return BondsOnCriteria(set.BondCriterion, set.HX_Max, set.BondCriterion, element, x, y, z, coincident,
                           threads);
}

std::vector<std::pair<int, int>> FindBondsWithinCriterion(const Settings& set, const TextColumn& element,
                                                          const std::vector<double>& x, const std::vector<double>& y,
                                                          const std::vector<double>& z,
                                                          std::pair<int, int>* coincident, int threads) {
    return BondsOnCriteria(set.BondCriterion, set.HX_Max, set.BondCriterion, element, x, y, z, coincident,
                           threads);
}

StringList MakeConectLinesByRule(const Settings& set, const std::vector<std::string>& element,
                                 const std::vector<double>& x, const std::vector<double>& y,
                                 const std::vector<double>& z, int numberOffset) {
    return ConectLinesOfBonds(element.size(), FindBondsByRule(set, element, x, y, z), numberOffset);
}

PartnerRows PartnerRowsOfPairs(size_t n, const std::vector<std::pair<int, int>>& pairs) {
    // Pairs (i, j), i < j, in ascending order fill every row in ascending
    // order (the lower partners, then the higher); others have the rows
    // sorted after.
    PartnerRows rows;
    std::vector<int>& start = rows.start;
    start.assign(n + 1, 0);
    bool ascending = true;
    for (size_t k = 0; k < pairs.size(); ++k) {
        const auto [i, j] = pairs[k];
        ++start[size_t(i) + 1];
        ++start[size_t(j) + 1];
        ascending = ascending && i < j && (k == 0 || pairs[k - 1] < pairs[k]);
    }
    for (size_t k = 1; k <= n; ++k) start[k] += start[k - 1];
    rows.adj.resize(2 * pairs.size());
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (const auto& [i, j] : pairs) {
        rows.adj[size_t(fill[size_t(i)]++)] = j;
        rows.adj[size_t(fill[size_t(j)]++)] = i;
    }
    if (!ascending)
        for (size_t i = 0; i < n; ++i)
            if (start[i + 1] - start[i] > 1) std::sort(rows.adj.begin() + start[i], rows.adj.begin() + start[i + 1]);
    return rows;
}

StringList ConectLinesOfBonds(size_t n, const std::vector<std::pair<int, int>>& bonds, int numberOffset,
                              int threads) {
    const PartnerRows rows = PartnerRowsOfPairs(n, bonds);
    const std::vector<int>& start = rows.start;
    const std::vector<int>& adj = rows.adj;
    // Each line's storage is had here, so that the slabs below only write
    // (what a worker allocated would stay in pools of its own).
    std::vector<int> lineOf(n + 1, 0);
    for (size_t i = 0; i < n; ++i) lineOf[i + 1] = lineOf[i] + (start[i + 1] > start[i]);
    StringList lines(static_cast<size_t>(lineOf[n]));
    for (size_t i = 0; i < n; ++i)
        if (start[i + 1] > start[i]) lines[size_t(lineOf[i])].reserve(11 + 5 * size_t(start[i + 1] - start[i]));
    ForEachNumberedSlab(int64_t(n), SweepSlabs(n, threads), [&](int, int64_t from, int64_t to) {
        for (size_t i = size_t(from); i < size_t(to); ++i) {
            const int b = start[i], e = start[i + 1];
            if (b == e) continue;
            std::string& line = lines[size_t(lineOf[i])];
            line += "CONECT";
            AppendInt(line, int64_t(i) + 1 + numberOffset, 5);
            for (int k = b; k < e; ++k) AppendInt(line, int64_t(adj[size_t(k)]) + 1 + numberOffset, 5);
        }
    });
    return lines;
}


std::vector<std::pair<int, int>> FindLongChemicalBonds(const Settings& set, const std::vector<int>& z,
                                                       const std::vector<char>& alt, const std::vector<double>& x,
                                                       const std::vector<double>& y, const std::vector<double>& zc,
                                                       int threads) {
    const ReachTable& t = ReachesFor(set);
    const size_t n = std::min({z.size(), x.size(), y.size(), zc.size()});
    const double crit = set.BondCriterion;
    std::vector<std::pair<int, int>> pairs;
    if (!(crit > 0) || !std::isfinite(crit) || (!alt.empty() && alt.size() < n)) return pairs;
    // The farthest reach of each element that takes a pair beyond the
    // criterion: a metal of the coordination table or an element of the
    // long-bond set (every such pair holds one; its partner is no centre).
    double farthest[kReachNumbers] = {};
    for (int a = 1; a < kVirtualSite; ++a) {
        if (!t.longBond[a] && CoordinationReach(a, 8) <= 0) continue;
        for (int b = 1; b < kReachNumbers; ++b) farthest[a] = std::max(farthest[a], t.Of(a, b));
    }
    std::vector<int> centers, heavy;
    double cutoff = 0;
    for (size_t i = 0; i < n; ++i) {
        const int e = z[i];
        if (e <= 1 || e >= kVirtualSite) continue;
        heavy.push_back(int(i));
        if (farthest[e] > crit) {
            centers.push_back(int(i));
            cutoff = std::max(cutoff, farthest[e]);
        }
    }
    if (centers.empty()) return pairs;
    std::vector<char> center(n, 0);
    for (int i : centers) center[size_t(i)] = 1;
    if (centers.size() * 4 < heavy.size()) heavy = WithinReachOf(x, y, zc, heavy, centers, cutoff);
    ScanPairs(
        x, y, zc, heavy, cutoff, threads, [&](int i) { return center[size_t(i)] != 0; },
        [&](int i, int j, double d) {
            return d >= crit && d < t.Of(z[size_t(i)], z[size_t(j)]) && SameOrNoLetter(alt, i, j);
        },
        [](const int*, size_t) {}, pairs);
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

}  // namespace vx
