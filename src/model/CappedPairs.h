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
#include <functional>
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

}  // namespace vx
