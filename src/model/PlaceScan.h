#pragma once
// The scan of the bond model's pair sweep: every pair of atoms at distinct
// places closer than a cut-off, found on a grid of cells in slabs run at once,
// atoms at one place searched as one; the atoms within reach of a few centres;
// the places of the atoms in one piece and read ahead.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "common/ParallelSlabs.h"
#include "model/CellGrid.h"
#include "model/PairSweep.h"

namespace vx {

// The distance of atoms i and j.
inline double AtomDistance(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
                           size_t i, size_t j) {
    const double dx = x[j] - x[i], dy = y[j] - y[i], dz = z[j] - z[i];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The places of the first n atoms, each in one piece.
std::vector<std::array<double, 3>> PlacesOf(const std::vector<double>& x, const std::vector<double>& y,
                                            const std::vector<double>& z, size_t n);

// Pairs read ahead of the one at hand.
constexpr size_t kPrefetchPairsAhead = 8;
inline void PrefetchPlace(const std::vector<std::array<double, 3>>& at, size_t n, int i) {
    if (size_t(i) < n) __builtin_prefetch(at.data() + i);
}

// The atoms of `candidates` (ascending) that may lie within `reach` of an
// atom of `centers` (some of the candidates): those in the cells around a
// center's cell, cells a little wider than `reach`. A long bond needs an atom
// of the long-bond set, and a model holds few of them: the search for long
// bonds then looks at a small part of the model. All candidates where the
// centers spread over more cells than the candidates are worth.
std::vector<int> WithinReachOf(const std::vector<double>& x, const std::vector<double>& y,
                               const std::vector<double>& z, const std::vector<int>& candidates,
                               const std::vector<int>& centers, double reach);

// Atoms of a scan placed by exact place: entry k of the scan stands for the
// atoms member[from[k] .. from[k + 1]) (ascending) when `from` is filled, and
// for its own atom alone otherwise (no two atoms share a place, the common
// case). -0 and +0 are one place.
struct PlaceGroups {
    std::vector<int> from, member;
    bool Shared() const { return !from.empty(); }
};

// Orders the entries [b, e) of one cell by place, then atom, and tells
// whether two of them share a place. Cells hold a handful of atoms.
inline bool SortCellByPlace(double* sx, double* sy, double* sz, int* atom, size_t b, size_t e) {
    auto less = [&](size_t p, size_t q) {
        if (sx[p] != sx[q]) return sx[p] < sx[q];
        if (sy[p] != sy[q]) return sy[p] < sy[q];
        if (sz[p] != sz[q]) return sz[p] < sz[q];
        return atom[p] < atom[q];
    };
    if (e - b > 24) {
        // A crowded cell (a pile of atoms, say): sorted through an index.
        std::vector<size_t> idx(e - b);
        for (size_t k = 0; k < idx.size(); ++k) idx[k] = b + k;
        std::sort(idx.begin(), idx.end(), less);
        std::vector<double> tx(idx.size()), ty(idx.size()), tz(idx.size());
        std::vector<int> ta(idx.size());
        for (size_t k = 0; k < idx.size(); ++k) {
            tx[k] = sx[idx[k]];
            ty[k] = sy[idx[k]];
            tz[k] = sz[idx[k]];
            ta[k] = atom[idx[k]];
        }
        std::copy(tx.begin(), tx.end(), sx + b);
        std::copy(ty.begin(), ty.end(), sy + b);
        std::copy(tz.begin(), tz.end(), sz + b);
        std::copy(ta.begin(), ta.end(), atom + b);
    } else {
        for (size_t k = b + 1; k < e; ++k)
            for (size_t j = k; j > b && less(j, j - 1); --j) {
                std::swap(sx[j], sx[j - 1]);
                std::swap(sy[j], sy[j - 1]);
                std::swap(sz[j], sz[j - 1]);
                std::swap(atom[j], atom[j - 1]);
            }
    }
    for (size_t k = b + 1; k < e; ++k)
        if (sx[k] == sx[k - 1] && sy[k] == sy[k - 1] && sz[k] == sz[k - 1]) return true;
    return false;
}

// Atoms per worker of the dense sweep: a worker takes about as long to start
// and to be waited for on a busy machine (tens of microseconds, far more when
// the cores are shared) as the sweep of a few thousand atoms, and below about
// twelve thousand atoms per worker the split gains nothing. Measured with 8
// cores shared with builds: 6 000 atoms 0.85 ms on one thread, 0.9-1.1 ms on
// two or four; 12 000 atoms 1.9 ms on one, 1.6-1.9 ms on two, 2.6-8 ms on
// eight; 24 000 atoms 4.0 ms on one, 3.1 ms on two; 48 000 atoms 8.0 ms on
// one, 6 ms on two, 4.6-10 ms on four; 100 000 atoms 17 ms on one, 8-11 ms on
// eight.
constexpr size_t kSweepAtomsPerThread = 12000;

// The number of slabs the dense sweep of `entries` atoms runs in: `threads`
// when given (> 0), else one per kSweepAtomsPerThread atoms, at most the
// workers of the machine.
inline int SweepSlabs(size_t entries, int threads) {
    if (threads <= 0)
        threads = int(std::clamp<size_t>(entries / kSweepAtomsPerThread, 1, size_t(DefaultWorkerCount())));
    return int(std::max<size_t>(1, std::min(size_t(threads), entries)));
}

// Appends to `pairs`, as (lower, higher), every pair of atoms of `members`
// at different places closer than `cutoff` (within rounding: `accept(i, j,
// d)` tests d exactly and may be called from several threads at once) of
// which at least one answers `query`, in the order of the cell sweep; and
// calls shared(atoms, count) once for every place that holds more than one of
// them (atoms ascending). Atoms with a non-finite coordinate take no part.
// Atoms at one place are searched as one, so a pile of them costs time in
// proportion to the atoms, not to their pairs. A compact set of atoms is
// searched on a dense grid of cells as wide as the cut-off, each cell against
// itself and its 13 neighbours ahead, in `threads` slabs of consecutive cells
// (<= 0: by the size; see SweepSlabs), each slab collecting its own pairs and
// the slabs joined in order: the same pairs in the same order for any number
// of threads. The sorting of each cell (with the query of its atoms) runs in
// as many slabs, so `query` too may be called from several threads at once.
// Only occupied cells are kept and visited, so the time follows the atoms
// whatever the size of their box. A set spread over too many cells for
// their numbers is searched on the hashed grid on this thread.
template <class Query, class Accept, class Shared>
void ScanPairs(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
               const std::vector<int>& members, double cutoff, int threads, Query&& query, Accept&& accept,
               Shared&& shared, std::vector<std::pair<int, int>>& pairs, bool keepRejected = false) {
    const double cut2 = cutoff * cutoff * (1 + 1e-9);
    std::vector<int> placed(members.size());
    size_t placedCount = 0;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (int i : members) {
        const double p[3] = {x[size_t(i)], y[size_t(i)], z[size_t(i)]};
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
        for (int k = 0; k < 3; ++k) {
            if (placedCount == 0 || p[k] < lo[k]) lo[k] = p[k];
            if (placedCount == 0 || p[k] > hi[k]) hi[k] = p[k];
        }
        placed[placedCount++] = i;
    }
    placed.resize(placedCount);
    if (placed.empty()) return;
    PlaceGroups places;
    // Entry pairs (a, b) closer than the cut-off: every atom of a with every
    // atom of b.
    // (a pair `accept` refuses is kept the other way round, higher atom
    // first, where asked for)
    auto expand = [&](std::vector<std::pair<int, int>>& out, int ea, int eb, int ia, int ib, double d) {
        if (!places.Shared()) {
            if (accept(ia, ib, d)) out.emplace_back(std::min(ia, ib), std::max(ia, ib));
            else if (keepRejected) out.emplace_back(std::max(ia, ib), std::min(ia, ib));
            return;
        }
        for (int p = places.from[size_t(ea)]; p < places.from[size_t(ea) + 1]; ++p)
            for (int q = places.from[size_t(eb)]; q < places.from[size_t(eb) + 1]; ++q) {
                const int i = places.member[size_t(p)], j = places.member[size_t(q)];
                if (accept(i, j, d)) out.emplace_back(std::min(i, j), std::max(i, j));
                else if (keepRejected) out.emplace_back(std::max(i, j), std::min(i, j));
            }
    };
    auto reportShared = [&] {
        for (size_t k = 0; k + 1 < places.from.size(); ++k) {
            const int b = places.from[k], e = places.from[k + 1];
            if (e - b > 1) shared(places.member.data() + b, size_t(e - b));
        }
    };
    double dims[3];
    for (int k = 0; k < 3; ++k) dims[k] = std::floor((hi[k] - lo[k]) / cutoff) + 1;
    // Cell numbers are counted from the box's lowest corner; on an axis of
    // more cells than kMostCellsOnAxis their rounding could part two atoms
    // within the cut-off by two cells.
    constexpr double kMostCellsOnAxis = 0x1p24;
    if (!(dims[0] < kMostCellsOnAxis && dims[1] < kMostCellsOnAxis && dims[2] < kMostCellsOnAxis &&
          dims[0] * dims[1] * dims[2] < 0x1p62)) {
        // Spread beyond that: atoms grouped by place through a hash, then
        // the hashed grid around every place that queries.
        std::vector<int> reps;
        {
            struct Key {
                double x, y, z;
                bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
            };
            struct Hash {
                size_t operator()(const Key& k) const {
                    auto bits = [](double v) {
                        v += 0.0;  // -0 and +0 are one place
                        uint64_t b;
                        std::memcpy(&b, &v, sizeof b);
                        return b;
                    };
                    uint64_t h = bits(k.x) * 0x9e3779b97f4a7c15ull;
                    h ^= (bits(k.y) + 0x632be59bd9b4e019ull) * 0xbf58476d1ce4e5b9ull;
                    h ^= (bits(k.z) + 0x94d049bb133111ebull) * 0x2545f4914f6cdd1dull;
                    return size_t(h ^ (h >> 31));
                }
            };
            std::unordered_map<Key, int, Hash> index;
            index.reserve(placed.size());
            std::vector<int> placeOf(placed.size());
            for (size_t k = 0; k < placed.size(); ++k) {
                const size_t i = size_t(placed[k]);
                const auto [it, fresh] = index.emplace(Key{x[i], y[i], z[i]}, int(reps.size()));
                if (fresh) reps.push_back(placed[k]);
                placeOf[k] = it->second;
            }
            if (reps.size() < placed.size()) {
                places.from.assign(reps.size() + 1, 0);
                for (int p : placeOf) ++places.from[size_t(p) + 1];
                for (size_t k = 1; k < places.from.size(); ++k) places.from[k] += places.from[k - 1];
                places.member.resize(placed.size());
                std::vector<int> fill(places.from.begin(), places.from.end() - 1);
                for (size_t k = 0; k < placed.size(); ++k)  // `placed` ascends: members do too
                    places.member[size_t(fill[size_t(placeOf[k])]++)] = placed[k];
            }
        }
        reportShared();
        // Whether any atom of each place queries.
        std::vector<char> q(reps.size());
        for (size_t k = 0; k < reps.size(); ++k) {
            if (!places.Shared()) {
                q[k] = query(reps[k]) ? 1 : 0;
            } else {
                for (int p = places.from[k]; p < places.from[k + 1] && !q[k]; ++p)
                    q[k] = query(places.member[size_t(p)]) ? 1 : 0;
            }
        }
        std::vector<int> entries(reps.size());
        for (size_t k = 0; k < reps.size(); ++k) entries[k] = int(k);
        std::vector<double> rx(reps.size()), ry(reps.size()), rz(reps.size());
        for (size_t k = 0; k < reps.size(); ++k) {
            rx[k] = x[size_t(reps[k])];
            ry[k] = y[size_t(reps[k])];
            rz[k] = z[size_t(reps[k])];
        }
        CellGrid grid(rx, ry, rz, entries, cutoff);
        const std::vector<int>& order = grid.Order();
        for (size_t a = 0; a < order.size(); ++a) {
            const int ea = order[a];
            if (!q[size_t(ea)]) continue;
            const double xi = rx[size_t(ea)], yi = ry[size_t(ea)], zi = rz[size_t(ea)];
            grid.ForEachNearPosition(xi, yi, zi, [&](int b) {
                const int eb = order[size_t(b)];
                if (eb == ea || (q[size_t(eb)] && eb < ea)) return;
                const double dx = rx[size_t(eb)] - xi, dy = ry[size_t(eb)] - yi, dz = rz[size_t(eb)] - zi;
                const double d2 = dx * dx + dy * dy + dz * dz;
                if (d2 <= cut2) expand(pairs, ea, eb, reps[size_t(ea)], reps[size_t(eb)], std::sqrt(d2));
            });
        }
        return;
    }
    const size_t nx = size_t(dims[0]), ny = size_t(dims[1]), nz = size_t(dims[2]);
    auto cellIndex = [&](size_t k, double v, size_t n) { return std::min(n - 1, size_t((v - lo[k]) / cutoff)); };
    // Atoms sorted by cell number, (z * ny + y) * nx + x from the box's
    // lowest corner, with their data in that order; only the occupied cells
    // are listed, so the empty space between the parts of a spread-out
    // model costs nothing.
    size_t m = placed.size();
    std::vector<uint64_t> key(m);
    std::vector<uint32_t> order(m);
    for (size_t k = 0; k < m; ++k) {
        const size_t i = size_t(placed[k]);
        key[k] = (uint64_t(cellIndex(2, z[i], nz)) * ny + cellIndex(1, y[i], ny)) * nx + cellIndex(0, x[i], nx);
        order[k] = uint32_t(k);
    }
    SortByCellNumber(key, order, uint64_t(nx) * ny * nz - 1);
    const auto atom = std::make_unique_for_overwrite<int[]>(m);
    const auto sx = std::make_unique_for_overwrite<double[]>(m), sy = std::make_unique_for_overwrite<double[]>(m),
               sz = std::make_unique_for_overwrite<double[]>(m);
    // Per occupied cell its number, its place in the box and its first entry
    // (start holds one more: the end of the last cell).
    std::vector<uint64_t> cellKey;
    std::vector<std::array<uint32_t, 3>> cellAt;
    std::vector<int> start;
    cellKey.reserve(m);
    cellAt.reserve(m);
    start.reserve(m + 1);
    for (size_t to = 0; to < m; ++to) {
        const int i = placed[order[to]];
        atom[to] = i;
        sx[to] = x[size_t(i)];
        sy[to] = y[size_t(i)];
        sz[to] = z[size_t(i)];
        if (to == 0 || key[to] != key[to - 1]) {
            cellKey.push_back(key[to]);
            cellAt.push_back({uint32_t(cellIndex(0, sx[to], nx)), uint32_t(cellIndex(1, sy[to], ny)),
                              uint32_t(cellIndex(2, sz[to], nz))});
            start.push_back(int(to));
        }
    }
    start.push_back(int(m));
    const size_t cells = cellKey.size();
    std::vector<uint64_t>().swap(key);
    std::vector<uint32_t>().swap(order);
    // The work is split by atoms: slab s of the entries [b, e) takes the
    // cells whose first entry lies there.
    auto cellsOf = [&](int64_t b, int64_t e, size_t entries) {
        const auto first = [&](int64_t k) {
            return size_t(std::lower_bound(start.begin(), start.begin() + long(cells), int(k)) - start.begin());
        };
        return std::make_pair(first(b), size_t(e) == entries ? cells : first(e));
    };
    // Atoms at one place lie in one cell: sort each cell by place and fold
    // every place into one entry. Whether each entry queries is had on the
    // way (again after a fold).
    const int sortSlabs = SweepSlabs(m, threads);
    std::vector<char> sq(m);
    std::vector<char> sharedIn(size_t(sortSlabs), 0);
    ForEachNumberedSlab(int64_t(m), sortSlabs, [&](int slab, int64_t eb, int64_t ee) {
        const auto [cb, ce] = cellsOf(eb, ee, m);
        bool any = false;
        for (size_t c = cb; c < ce; ++c) {
            const size_t b = size_t(start[c]), e = size_t(start[c + 1]);
            if (e - b >= 2 && SortCellByPlace(sx.get(), sy.get(), sz.get(), atom.get(), b, e)) any = true;
        }
        for (size_t k = size_t(start[cb]); k < size_t(start[ce]); ++k) sq[k] = query(atom[k]) ? 1 : 0;
        sharedIn[size_t(slab)] = any;
    });
    const bool anyShared = std::find(sharedIn.begin(), sharedIn.end(), 1) != sharedIn.end();
    if (anyShared) {
        places.member.assign(atom.get(), atom.get() + m);
        size_t to = 0;
        int cellFrom = 0;
        for (size_t c = 0; c < cells; ++c) {
            const size_t b = size_t(cellFrom), e = size_t(start[c + 1]);
            cellFrom = start[c + 1];
            start[c] = int(to);
            for (size_t k = b; k < e; ++k) {
                if (k > b && sx[k] == sx[k - 1] && sy[k] == sy[k - 1] && sz[k] == sz[k - 1]) continue;
                places.from.push_back(int(k));
                sx[to] = sx[k];
                sy[to] = sy[k];
                sz[to] = sz[k];
                atom[to] = atom[k];
                ++to;
            }
        }
        start.back() = int(to);
        places.from.push_back(int(m));
        m = to;
        // Within a place the atoms ascend already (sorted by place, then atom).
        reportShared();
        for (size_t k = 0; k < m; ++k) {
            sq[k] = 0;
            for (int p = places.from[k]; p < places.from[k + 1] && !sq[k]; ++p)
                sq[k] = query(places.member[size_t(p)]) ? 1 : 0;
        }
    }
    auto pairsWith = [&](std::vector<std::pair<int, int>>& out, size_t a, size_t from, size_t to) {
        const double xa = sx[a], ya = sy[a], za = sz[a];
        const bool qa = sq[a];
        for (size_t b = from; b < to; ++b) {
            if (!qa && !sq[b]) continue;
            const double dx = sx[b] - xa, dy = sy[b] - ya, dz = sz[b] - za;
            const double d2 = dx * dx + dy * dy + dz * dz;
            if (d2 <= cut2) expand(out, int(a), int(b), atom[a], atom[b], std::sqrt(d2));
        }
    };
    // The cells [cb, ce) in order, each against itself and the 13
    // neighbouring cells ahead (each pair of cells once): the next cell of
    // the row, and the three cells around x of four rows ahead, each three
    // one run of atoms. The first cell of each row ahead is found by a
    // pointer that only moves forward (the rows ahead of a later cell lie
    // no earlier).
    constexpr int kRowsAhead[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};  // (dy, dz)
    auto sweep = [&](size_t cb, size_t ce, std::vector<std::pair<int, int>>& out) {
        if (cb >= ce) return;
        size_t next[4];
        for (size_t& p : next) p = cb;
        for (size_t c = cb; c < ce; ++c) {
            const size_t b0 = size_t(start[c]), e0 = size_t(start[c + 1]);
            const size_t ix = cellAt[c][0], iy = cellAt[c][1], iz = cellAt[c][2];
            size_t runFrom[5], runTo[5], runs = 0;
            if (ix + 1 < nx && c + 1 < cells && cellKey[c + 1] == cellKey[c] + 1) {
                runFrom[runs] = size_t(start[c + 1]);
                runTo[runs++] = size_t(start[c + 2]);
            }
            const size_t xLo = ix ? ix - 1 : 0, xHi = std::min(ix + 1, nx - 1);
            for (int o = 0; o < 4; ++o) {
                const size_t jy = iy + size_t(kRowsAhead[o][0]), jz = iz + size_t(kRowsAhead[o][1]);
                if (jy >= ny || jz >= nz) continue;  // also wraps below 0
                const uint64_t row = (uint64_t(jz) * ny + jy) * nx, from = row + xLo, to = row + xHi;
                size_t& p = next[o];
                while (p < cells && cellKey[p] < from) ++p;
                size_t q = p;
                while (q < cells && cellKey[q] <= to) ++q;
                if (q == p) continue;
                runFrom[runs] = size_t(start[p]);
                runTo[runs++] = size_t(start[q]);
            }
            for (size_t a = b0; a < e0; ++a) {
                pairsWith(out, a, a + 1, e0);
                for (size_t r = 0; r < runs; ++r) pairsWith(out, a, runFrom[r], runTo[r]);
            }
        }
    };
    const int sweepSlabs = SweepSlabs(m, threads);
    if (sweepSlabs == 1) {
        sweep(0, cells, pairs);
        return;
    }
    // Slab 0 appends to `pairs` itself, the others' pairs follow in slab
    // order.
    std::vector<std::vector<std::pair<int, int>>> found(static_cast<size_t>(sweepSlabs));
    ForEachNumberedSlab(int64_t(m), sweepSlabs, [&](int slab, int64_t eb, int64_t ee) {
        const auto [cb, ce] = cellsOf(eb, ee, m);
        auto& out = slab == 0 ? pairs : found[size_t(slab)];
        out.reserve(out.size() + size_t(ee - eb) + size_t(ee - eb) / 4);
        sweep(cb, ce, out);
    });
    size_t total = pairs.size();
    for (const auto& f : found) total += f.size();
    pairs.reserve(total);
    for (const auto& f : found) pairs.insert(pairs.end(), f.begin(), f.end());
}

}  // namespace vx
