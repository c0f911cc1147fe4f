#pragma once
// Pairs of atoms bonded by a distance rule, with at most eight partners per
// atom, as the connectivity table holds them.
//
// Every pair the rule admits is taken, nearest pairs first (equal distances
// by the lower atom number, then the higher), unless one of its atoms already
// has its eight partners. Where no atom reaches eight partners this is every
// pair the rule admits, as a scan of all pairs finds them. Atoms at exactly
// one place are grouped, so a pile of coincident atoms costs time and memory
// in proportion to the atoms, not to their pairs.
#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace vx {

inline constexpr int kMaxBondPartners = 8;

struct CappedPairs {
    std::vector<std::pair<int, int>> Pairs;  // (i, j), i < j, 0-based, ascending
    // The first two atoms (by number, 0-based) that lie at one place; (-1, -1)
    // when no two do.
    std::pair<int, int> Coincident{-1, -1};
};

// `kind[i]`: a small class number of atom i (its element, say); -1 leaves the
// atom out. `bonded(a, b, d)`: whether atoms of classes a and b at distance d
// are bonded; symmetric in a and b, false at and beyond `cutoff`.
CappedPairs FindCappedPairs(const std::vector<double>& x, const std::vector<double>& y,
                            const std::vector<double>& z, const std::vector<int>& kind, double cutoff,
                            const std::function<bool(int, int, double)>& bonded, int cap = kMaxBondPartners);

// A candidate pair (i, j), i < j, at distance d: nearest first, equal
// distances by the lower atom number, then the higher.
struct RankedPair {
    double d;
    int i, j;
    bool operator<(const RankedPair& o) const { return std::tie(d, i, j) < std::tie(o.d, o.i, o.j); }
};

// Appends to `taken` the candidates of `far` in rank order (sorting `far`)
// while both atoms have fewer than `cap` partners, counted in `degree`.
template <class Count>
void TakeNearestWithinCap(std::vector<RankedPair>& far, std::vector<Count>& degree, int cap,
                          std::vector<std::pair<int, int>>& taken) {
    std::sort(far.begin(), far.end());
    for (const RankedPair& f : far) {
        if (degree[size_t(f.i)] >= cap || degree[size_t(f.j)] >= cap) continue;
        taken.emplace_back(f.i, f.j);
        ++degree[size_t(f.i)];
        ++degree[size_t(f.j)];
    }
}

}  // namespace vx
