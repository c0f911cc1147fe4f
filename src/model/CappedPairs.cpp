/*
 * Finds the bonded pairs of a set of atoms while no atom gets more than a given number of
 * partners. Atoms with identical coordinates are first gathered into sites and, within a site,
 * into runs of one class, so the rule is asked per pair of classes and not per pair of atoms.
 * Pairs inside a site are taken first, then the pairs between sites go through a ranking by
 * distance. Both stages count partners in the same degree array, so the order of the stages
 * decides who is refused.
 */
#include "model/CappedPairs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <queue>
#include <tuple>
#include <unordered_map>

#include "model/CellGrid.h"
#include "model/OpenList.h"

namespace vx {

namespace {

// Atoms at one place, grouped by class: members[begin, end) sorted by
// (class, atom); `groups` are the (class, begin, end) runs.
struct Site {
    double x, y, z;
    std::vector<int> members;  // by class, then atom
    std::vector<std::tuple<int, int, int>> groups;
};

// Holds the bit patterns from Bits, not the coordinates, so equality is exact: atoms differing in
// the last bit of x are two places a tiny distance apart.
struct PlaceKey {
    uint64_t x, y, z;
    bool operator==(const PlaceKey&) const = default;
};
// Round coordinates such as 1.0 have only zeros in their low bits, and so do their products; the
// final shift folds high bits down. A different multiplier for each axis keeps swapped coordinates
// apart.
struct PlaceHash {
    size_t operator()(const PlaceKey& k) const {
        uint64_t h = k.x * 0x9e3779b97f4a7c15ull;
        h ^= (k.y + 0x632be59bd9b4e019ull) * 0xbf58476d1ce4e5b9ull;
        h ^= (k.z + 0x94d049bb133111ebull) * 0x2545f4914f6cdd1dull;
        return size_t(h ^ (h >> 31));
    }
};

uint64_t Bits(double v) {
    v += 0.0;  // -0 and +0 are one place
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

}  // namespace

// `bonded` gets two classes and a distance, and must be symmetric, since the class order follows
// the numbering of atoms or sites. Atoms of negative kind or with a non-finite coordinate take no
// part, and a cut-off that is zero, negative or NaN gives no pairs.
CappedPairs FindCappedPairs(const std::vector<double>& x, const std::vector<double>& y,
                            const std::vector<double>& z, const std::vector<int>& kind, double cutoff,
                            const std::function<bool(int, int, double)>& bonded, int cap) {
    CappedPairs out;
    const int n = int(std::min({x.size(), y.size(), z.size(), kind.size()}));
    if (!(cutoff > 0) || cap <= 0) return out;

    // ---- sites: the atoms of each place, in atom order ---------------------------
    std::vector<Site> sites;
    sites.reserve(size_t(n));  // at most one per atom: the list never grows anew
    std::vector<int> siteOf(size_t(n), -1);
    {
        std::unordered_map<PlaceKey, int, PlaceHash> index;
        index.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            const size_t si = size_t(i);
            if (kind[si] < 0 || !std::isfinite(x[si]) || !std::isfinite(y[si]) || !std::isfinite(z[si])) continue;
            // The value offered is the index the new site will have, so it must be read before the
            // push_back below.
            const auto [it, fresh] = index.emplace(PlaceKey{Bits(x[si]), Bits(y[si]), Bits(z[si])}, int(sites.size()));
            if (fresh) sites.push_back(Site{x[si], y[si], z[si], {}, {}});
            Site& site = sites[size_t(it->second)];
            // Tested only when a site gets its second atom: atoms arrive ascending, so these two
            // are its lowest pair, and the smallest over all sites is kept.
            if (!fresh && site.members.size() == 1 &&
                (out.Coincident.first < 0 || std::make_pair(site.members[0], i) < out.Coincident))
                out.Coincident = {site.members[0], i};
            site.members.push_back(i);
            siteOf[si] = it->second;
        }
    }
    for (Site& site : sites) {
        // Stability keeps the atoms ascending within a class, which the upper_bound below relies
        // on.
        if (site.members.size() > 1)
            std::stable_sort(site.members.begin(), site.members.end(),
                             [&](int a, int b) { return kind[size_t(a)] < kind[size_t(b)]; });
        // For example, atoms 4 and 7 of class 0 and atom 2 of class 1 give members {4, 7, 2} and
        // groups (0, 0, 2), (1, 2, 3).
        for (size_t b = 0; b < site.members.size();) {
            size_t e = b + 1;
            while (e < site.members.size() && kind[size_t(site.members[e])] == kind[size_t(site.members[b])]) ++e;
            site.groups.emplace_back(kind[size_t(site.members[b])], int(b), int(e));
            b = e;
        }
    }

    std::vector<int> degree(size_t(n), 0);
    std::vector<std::pair<int, int>>& pairs = out.Pairs;

    // ---- distance 0: the atoms of one place, in the order of the pairs --------------
    for (Site& site : sites) {
        if (site.members.size() < 2) continue;
        const auto& g = site.groups;
        OpenList open(site.members.size());
        // Atoms of the place in atom order, with the position in `members`.
        std::vector<std::pair<int, int>> byAtom;
        for (int p = 0; p < int(site.members.size()); ++p) byAtom.emplace_back(site.members[size_t(p)], p);
        std::sort(byAtom.begin(), byAtom.end());
        std::vector<int> groupOf(site.members.size());
        for (size_t k = 0; k < g.size(); ++k)
            for (int p = std::get<1>(g[k]); p < std::get<2>(g[k]); ++p) groupOf[size_t(p)] = int(k);
        using Candidate = std::pair<int, int>;  // (atom, position)
        // With cap 2 and atoms 0 to 3 all bonding, atom 0 takes 1 and 2, atom 1 takes 2, and atom
        // 3 is left without a partner.
        for (const auto& [i, pi] : byAtom) {
            if (degree[size_t(i)] >= cap) continue;
            const int gi = std::get<0>(g[size_t(groupOf[size_t(pi)])]);
            // The next open atom above i of every class that bonds to i's here.
            std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> next;
            auto push = [&](size_t k, int from) {
                const int end = std::get<2>(g[k]);
                // The open list spans the whole site, so a find can land in a later class; the
                // test against `end` drops that.
                const int p = from < end ? open.Find(from) : end;
                if (p < end) next.emplace(site.members[size_t(p)], p);
            };
            for (size_t k = 0; k < g.size(); ++k) {
                if (!bonded(gi, std::get<0>(g[k]), 0.0)) continue;
                const int b = std::get<1>(g[k]), e = std::get<2>(g[k]);
                // Starting above i, in its own class too, rules out self-pairs and gives each pair
                // once.
                const int from = int(std::upper_bound(site.members.begin() + b, site.members.begin() + e, i) -
                                     site.members.begin());
                push(k, from);
            }
            while (!next.empty() && degree[size_t(i)] < cap) {
                const auto [j, pj] = next.top();
                next.pop();
                pairs.emplace_back(i, j);
                ++degree[size_t(i)];
                // Only j is closed: later atoms look only above themselves, so a full i is not met
                // again.
                if (++degree[size_t(j)] >= cap) open.Close(pj);
                // Each class has at most one candidate queued, so the one taken is replaced by the
                // next of its class, and the queue's top stays the lowest open atom.
                push(size_t(groupOf[size_t(pj)]), pj + 1);
            }
        }
    }

    // ---- places apart: candidates within the cut-off, nearest first -------------------
    std::vector<RankedPair> far;
    {
        std::vector<double> sx(sites.size()), sy(sites.size()), sz(sites.size());
        std::vector<int> all(sites.size());
        for (size_t k = 0; k < sites.size(); ++k) {
            sx[k] = sites[k].x;
            sy[k] = sites[k].y;
            sz[k] = sites[k].z;
            all[k] = int(k);
        }
        // The grid holds sites, not atoms, so its indices are positions in `sites`.
        const CellGrid grid(sx, sy, sz, all, cutoff);
        for (int a : grid.Order()) {
            const Site& A = sites[size_t(a)];
            grid.ForEachNear(A.x, A.y, A.z, [&](int b) {
                // Keeps each pair of sites once and leaves out the site itself, whose pairs were
                // dealt with above.
                if (b <= a) return;
                const Site& B = sites[size_t(b)];
                const double dx = B.x - A.x, dy = B.y - A.y, dz = B.z - A.z;
                const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
                if (!(d < cutoff)) return;
                for (const auto& [ka, ab, ae] : A.groups)
                    for (const auto& [kb, bb, be] : B.groups) {
                        if (!bonded(ka, kb, d)) continue;
                        for (int p = ab; p < ae; ++p) {
                            const int i = A.members[size_t(p)];
                            // Degrees do not change during this scan; the test only spares the
                            // ranking pairs of atoms already filled at distance 0.
                            if (degree[size_t(i)] >= cap) continue;
                            for (int q = bb; q < be; ++q) {
                                const int j = B.members[size_t(q)];
                                if (degree[size_t(j)] >= cap) continue;
                                far.push_back({d, std::min(i, j), std::max(i, j)});
                            }
                        }
                    }
            });
        }
    }
    // Has to come after the distance-0 stage, as it goes on from the partner counts left there.
    TakeNearestWithinCap(far, degree, cap, pairs);
    std::sort(pairs.begin(), pairs.end());
    return out;
}

}  // namespace vx
