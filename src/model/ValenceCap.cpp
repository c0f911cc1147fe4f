// The valence cap: no bond by distance past an element's valence, the bonds
// the model holds first.
#include "model/BondRule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "model/IonTable.h"
#include "model/PlaceScan.h"
#include "model/Rebuild.h"

namespace vx {

namespace {


// The most partners an atom of atomic number z takes by distance; -1 where
// it takes any number (the metals and every element not listed).
int MostPartners(int z) {
    switch (z) {
    case 1:
    case kVirtualSite:
        return 1;
    case 5:
    case 6:
    case 7:
        return 4;
    case 8:
        return 2;
    case 9:
    case 17:
    case 35:
    case 53:
        return 1;
    case 14:
    case 15:
    case 16:
        return 6;
    default:
        return -1;
    }
}

constexpr int kCapNumbers = kUnknownElement + 1;  // the atomic numbers, a virtual site's and no element's

bool MetalNumber(int z) {
    static const std::array<bool, kCapNumbers> metal = [] {
        std::array<bool, kCapNumbers> m{};
        for (int e = 1; e < 87; ++e) m[size_t(e)] = MetalElement(AtomicNumberToAtomName(e));
        return m;
    }();
    return z > 0 && z < kCapNumbers && metal[size_t(z)];
}

}  // namespace

std::vector<std::pair<int, int>> PairsWithinValence(const std::vector<int>& z, const std::vector<char>& alt,
                                                    const std::vector<std::pair<int, int>>& held,
                                                    std::vector<std::pair<int, int>> found,
                                                    const std::vector<double>& x, const std::vector<double>& y,
                                                    const std::vector<double>& zc) {
    const size_t n = std::min({z.size(), x.size(), y.size(), zc.size()});
    if (!alt.empty() && alt.size() < n) return found;
    constexpr int kAny = std::numeric_limits<int>::max() / 2;
    auto oneBond = [&](size_t i) { return z[i] == 1 || z[i] == kVirtualSite; };
    // Whether the pair (i, j) takes one of i's places: a bond to a metal or
    // a virtual site takes none, unless i itself takes one partner only.
    auto charges = [&](size_t i, size_t j) { return oneBond(i) || !(MetalNumber(z[j]) || z[j] == kVirtualSite); };
    std::vector<int> room(n);
    for (size_t i = 0; i < n; ++i) {
        const int most = MostPartners(z[i]);
        room[i] = most < 0 ? kAny : most;
    }
    // An atom bonded to an alternate location other than its own holds
    // partners that stand for one another: it is not capped.
    auto another = [&](size_t i, size_t j) { return !alt.empty() && alt[j] != ' ' && alt[j] != alt[i]; };
    auto uncap = [&](size_t i, size_t j) {
        if (another(i, j)) room[i] = kAny;
        if (another(j, i)) room[j] = kAny;
    };
    for (const auto& [a, b] : held)
        if (size_t(a) < n && size_t(b) < n) uncap(size_t(a), size_t(b));
    for (const auto& [a, b] : found)
        if (size_t(a) < n && size_t(b) < n) uncap(size_t(a), size_t(b));
    for (const auto& [a, b] : held) {
        const size_t i = size_t(a), j = size_t(b);
        if (i >= n || j >= n) continue;
        room[i] -= charges(i, j);
        room[j] -= charges(j, i);
    }
    std::vector<int> demand(n, 0);
    for (const auto& [a, b] : found) {
        const size_t i = size_t(a), j = size_t(b);
        if (i >= n || j >= n) continue;
        demand[i] += charges(i, j);
        demand[j] += charges(j, i);
    }
    std::vector<char> over(n, 0);
    bool anyOver = false;
    for (size_t i = 0; i < n; ++i)
        if (demand[i] > std::max(room[i], 0)) over[i] = 1, anyOver = true;
    if (!anyOver) return found;
    std::vector<int>().swap(demand);

    // The pairs of an atom with more candidates than places, ranked: a
    // disulfide first, then by how far the distance lies from the sum of the
    // covalent radii, as a fraction of it (a distance below the sum counts
    // half as far: multiple bonds are shorter than single ones, contacts of
    // two molecules mostly longer), ties by the lower atom, then the higher.
    // An atom with places for all its candidates takes them all.
    struct Contest {
        double rank;
        int i, j;
    };
    std::vector<Contest> contested;
    std::vector<std::pair<int, int>> kept;
    kept.reserve(found.size());
    for (const auto& [a, b] : found) {
        const size_t i = size_t(a), j = size_t(b);
        if (i >= n || j >= n) continue;
        if (!over[i] && !over[j]) {
            kept.emplace_back(a, b);
            room[i] -= charges(i, j);
            room[j] -= charges(j, i);
            continue;
        }
        const double sum = CovalentRadius(z[i]) + CovalentRadius(z[j]);
        const double d = AtomDistance(x, y, zc, i, j);
        const double ratio = sum > 0 ? d / sum : d;
        contested.push_back({z[i] == 16 && z[j] == 16 ? -1.0 : ratio >= 1 ? ratio - 1 : (1 - ratio) / 2, a, b});
    }
    std::vector<std::pair<int, int>>().swap(found);
    std::sort(contested.begin(), contested.end(), [](const Contest& p, const Contest& q) {
        return std::tie(p.rank, p.i, p.j) < std::tie(q.rank, q.i, q.j);
    });
    std::vector<char> taken(contested.size(), 0);
    for (size_t k = 0; k < contested.size(); ++k) {
        const size_t i = size_t(contested[k].i), j = size_t(contested[k].j);
        const bool ci = charges(i, j), cj = charges(j, i);
        if (contested[k].rank >= 0 && ((ci && room[i] <= 0) || (cj && room[j] <= 0))) continue;
        taken[k] = 1;
        room[i] -= ci;
        room[j] -= cj;
    }
    // A hydrogen (or virtual site) left without a partner, where each of its
    // candidates is full: one of the full atom's hydrogens that has another
    // candidate with a place moves there, and this one takes the place it
    // leaves (hydrogens of two molecules in contact each keep their own
    // atom, whichever of them lies nearer).
    bool alone = false;
    for (const Contest& c : contested)
        for (const size_t h : {size_t(c.i), size_t(c.j)}) alone = alone || (oneBond(h) && room[h] > 0);
    if (alone) {
        std::vector<int> start(n + 1, 0), at;  // per atom its contested pairs, by rank
        for (const Contest& c : contested) ++start[size_t(c.i) + 1], ++start[size_t(c.j) + 1];
        for (size_t i = 0; i < n; ++i) start[i + 1] += start[i];
        at.resize(size_t(start[n]));
        {
            std::vector<int> fill(start.begin(), start.end() - 1);
            for (size_t k = 0; k < contested.size(); ++k) {
                at[size_t(fill[size_t(contested[k].i)]++)] = int(k);
                at[size_t(fill[size_t(contested[k].j)]++)] = int(k);
            }
        }
        auto other = [&](int k, size_t i) {
            const Contest& c = contested[size_t(k)];
            return size_t(c.i) == i ? size_t(c.j) : size_t(c.i);
        };
        for (size_t k0 = 0; k0 < contested.size(); ++k0) {
            for (const size_t h : {size_t(contested[k0].i), size_t(contested[k0].j)}) {
                if (!oneBond(h) || room[h] <= 0) continue;
                bool moved = false;
                for (int p = start[h]; p < start[h + 1] && !moved; ++p) {
                    const int k = at[size_t(p)];
                    const size_t c = other(k, h);
                    if (!charges(c, h) || room[c] > 0) continue;
                    for (int q = start[c]; q < start[c + 1] && !moved; ++q) {
                        const int kc = at[size_t(q)];
                        const size_t h2 = other(kc, c);
                        if (!taken[size_t(kc)] || h2 == h || !oneBond(h2)) continue;
                        for (int r = start[h2]; r < start[h2 + 1]; ++r) {
                            const int k2 = at[size_t(r)];
                            const size_t c2 = other(k2, h2);
                            if (c2 == c || taken[size_t(k2)] || (charges(c2, h2) && room[c2] <= 0)) continue;
                            taken[size_t(kc)] = 0;
                            taken[size_t(k2)] = 1;
                            room[c2] -= charges(c2, h2);
                            taken[size_t(k)] = 1;
                            room[h] -= 1;
                            moved = true;
                            break;
                        }
                    }
                }
            }
        }
    }
    for (size_t k = 0; k < contested.size(); ++k)
        if (taken[k]) kept.emplace_back(contested[k].i, contested[k].j);
    std::sort(kept.begin(), kept.end());
    return kept;
}

}  // namespace vx
