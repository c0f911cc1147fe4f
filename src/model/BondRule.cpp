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
#include "model/CappedPairs.h"
#include "model/IonTable.h"
#include "model/Rebuild.h"
#include "model/CellGrid.h"
#include "model/OpenList.h"
#include "model/PairSweep.h"

namespace vx {

namespace {

// Elements that may bond up to BondLimit (standard and upper-case forms).
constexpr std::array<std::string_view, 50> kLongBondElements = {
    "Be", "B",  "Al", "Si", "P",  "S",  "Cl", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga",
    "Ge", "As", "Se", "Br", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb",
    "Te", "I",  "La", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi"};

bool InLongBondSet(std::string_view e) {
    for (std::string_view k : kLongBondElements) {
        if (e == k) return true;
        if (k.size() == 2 && e.size() == 2 && e[0] == k[0] && e[1] == char(k[1] - 'a' + 'A')) return true;
    }
    return false;
}

double Distance(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, size_t i,
                size_t j) {
    const double dx = x[j] - x[i], dy = y[j] - y[i], dz = z[j] - z[i];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The places of the first n atoms, each in one piece.
std::vector<std::array<double, 3>> PlacesOf(const std::vector<double>& x, const std::vector<double>& y,
                                            const std::vector<double>& z, size_t n) {
    std::vector<std::array<double, 3>> at(n);
    for (size_t i = 0; i < n; ++i) at[i] = {x[i], y[i], z[i]};
    return at;
}

// Pairs read ahead of the one at hand.
constexpr size_t kPrefetchPairsAhead = 8;
void PrefetchPlace(const std::vector<std::array<double, 3>>& at, size_t n, int i) {
    if (size_t(i) < n) __builtin_prefetch(at.data() + i);
}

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
bool SortCellByPlace(double* sx, double* sy, double* sz, int* atom, size_t b, size_t e) {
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
int SweepSlabs(size_t entries, int threads) {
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

// The atoms of `candidates` (ascending) that may lie within `reach` of an
// atom of `centers` (some of the candidates): those in the cells around a
// center's cell, cells a little wider than `reach`. A long bond needs an atom
// of the long-bond set, and a model holds few of them: the search for long
// bonds then looks at a small part of the model. All candidates where the
// centers spread over more cells than the candidates are worth.
std::vector<int> WithinReachOf(const std::vector<double>& x, const std::vector<double>& y,
                               const std::vector<double>& z, const std::vector<int>& candidates,
                               const std::vector<int>& centers, double reach) {
    const double w = reach * (1 + 1e-6);
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    for (int i : centers) {
        const double p[3] = {x[size_t(i)], y[size_t(i)], z[size_t(i)]};
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
        for (int k = 0; k < 3; ++k) {
            if (!any || p[k] < lo[k]) lo[k] = p[k];
            if (!any || p[k] > hi[k]) hi[k] = p[k];
        }
        any = true;
    }
    if (!any) return {};
    // Cell numbers from one cell below the lowest center: a center's
    // neighbouring cells are in range, and the numbers of the atoms that
    // matter are not negative (a truncation is their floor).
    double dims[3];
    for (int k = 0; k < 3; ++k) dims[k] = std::floor((hi[k] - lo[k]) / w) + 3;
    if (!(dims[0] * dims[1] * dims[2] <= 8.0 * double(candidates.size()) + 64)) return candidates;
    const size_t nx = size_t(dims[0]), ny = size_t(dims[1]), nz = size_t(dims[2]);
    const double inv = 1 / w;
    auto cell = [&](int k, double v) { return (v - lo[k]) * inv + 1; };
    std::vector<char> near(nx * ny * nz, 0);
    for (int i : centers) {
        const double cx = cell(0, x[size_t(i)]), cy = cell(1, y[size_t(i)]), cz = cell(2, z[size_t(i)]);
        if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(cz)) continue;
        const size_t ix = size_t(cx), iy = size_t(cy), iz = size_t(cz);
        for (size_t jz = iz - 1; jz <= iz + 1; ++jz)
            for (size_t jy = iy - 1; jy <= iy + 1; ++jy)
                for (size_t jx = ix - 1; jx <= ix + 1; ++jx) near[(jz * ny + jy) * nx + jx] = 1;
    }
    std::vector<int> kept;
    kept.reserve(centers.size() * 16);
    for (int i : candidates) {
        const double cx = cell(0, x[size_t(i)]), cy = cell(1, y[size_t(i)]), cz = cell(2, z[size_t(i)]);
        // Also false for a non-finite coordinate.
        if (!(cx >= 0 && cx < dims[0] && cy >= 0 && cy < dims[1] && cz >= 0 && cz < dims[2])) continue;
        if (near[(size_t(cz) * ny + size_t(cy)) * nx + size_t(cx)]) kept.push_back(i);
    }
    return kept;
}

constexpr char kH = 1, kLong = 2;  // atom kinds: hydrogen, an element of the long-bond set

// The bond rule on atom kinds (BondedByRule with the elements' kinds).
bool RuleOnKinds(double crit, double hx, double limit, double d, char a, char b) {
    const bool ha = a & kH, hb = b & kH;
    if (d < crit) return (!ha && !hb) || (ha != hb && d < hx);
    return d < limit && !ha && !hb && ((a | b) & kLong);
}

}  // namespace

bool CheckBond(double /*d*/, std::string_view A1, std::string_view A2) {
    if (A1 == "H" || A2 == "H") return false;
    return InLongBondSet(A1) || InLongBondSet(A2);
}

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

bool BondedByCriteria(double crit, double hx, double limit, double d, std::string_view a, std::string_view b) {
    const bool ha = a == "H", hb = b == "H";
    if (d < crit) {
        if (!ha && !hb) return true;
        if (ha != hb) return d < hx;
        return false;
    }
    return d < limit && CheckBond(d, a, b);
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
        return char((e == "H" ? kH : 0) | (InLongBondSet(e) ? kLong : 0));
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
        anyLong = anyLong || (k & kLong);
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
            if (!(kind[size_t(i)] & kH)) heavy.push_back(i);
            if (kind[size_t(i)] & kLong) centers.push_back(i);
        }
        if (centers.size() * 4 < heavy.size()) heavy = WithinReachOf(x, y, z, heavy, centers, limit);
        ScanPairs(
            x, y, z, heavy, limit, threads, [&](int i) { return (kind[size_t(i)] & kLong) != 0; },
            [&](int i, int j, double d) {
                return d >= crit && d < limit && ((kind[size_t(i)] | kind[size_t(j)]) & kLong);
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
    struct Far {
        double d;
        int i, j;
        bool operator<(const Far& o) const { return std::tie(d, i, j) < std::tie(o.d, o.i, o.j); }
    };
    std::vector<Far> far;
    for (const auto& [i, j] : pairs) {
        if (ranked[size_t(i)] || ranked[size_t(j)])
            far.push_back({Distance(x, y, z, size_t(i), size_t(j)), i, j});
        else
            taken.emplace_back(i, j);
    }
    std::sort(far.begin(), far.end());
    for (const Far& f : far) {
        if (degree[size_t(f.i)] >= cap || degree[size_t(f.j)] >= cap) continue;
        taken.emplace_back(f.i, f.j);
        ++degree[size_t(f.i)];
        ++degree[size_t(f.j)];
    }
    SortPairsByAtom(taken, size_t(n));
    return taken;
}

}  // namespace

bool BondedByRule(const Settings& set, double d, std::string_view a, std::string_view b) {
    return BondedByCriteria(set.BondCriterion, set.HX_Max, set.BondLimit, d, a, b);
}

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


namespace {

// Covalent radii (Angstrom) by atomic number, 0 for none; the noble gases
// take none, as they bond to nothing here.
constexpr double kCovalentRadius[87] = {
    0,    0.31, 0,    1.28, 0.96, 0.84, 0.76, 0.71, 0.66, 0.57, 0,    1.66, 1.41, 1.21, 1.11, 1.07, 1.05, 1.02,
    0,    2.03, 1.76, 1.70, 1.60, 1.53, 1.39, 1.39, 1.32, 1.26, 1.24, 1.32, 1.22, 1.22, 1.20, 1.19, 1.20, 1.20,
    0,    2.20, 1.95, 1.90, 1.75, 1.64, 1.54, 1.47, 1.46, 1.42, 1.39, 1.45, 1.44, 1.42, 1.39, 1.39, 1.38, 1.39,
    0,    2.44, 2.15, 2.07, 2.04, 2.03, 2.01, 1.99, 1.98, 1.98, 1.96, 1.94, 1.92, 1.92, 1.89, 1.90, 1.87, 1.87,
    1.75, 1.70, 1.62, 1.51, 1.44, 1.41, 1.36, 1.36, 1.32, 1.45, 1.46, 1.48, 1.40, 1.50, 0};

}  // namespace

double CovalentRadius(int z) { return z > 0 && z < 87 ? kCovalentRadius[z] : 0; }

namespace {

constexpr int kNumbers = kUnknownElement + 1;  // the numbers of the reach table

bool DonorElement(int z) { return z == 7 || z == 8 || z == 16 || z == 9 || z == 17 || z == 35 || z == 53; }

bool LongBondNumber(int z) {
    return z > 0 && z < 87 && InLongBondSet(AtomicNumberToAtomName(z));
}

// The reaches of every pair of atomic numbers below 87, made once for the
// settings' distances.
struct ReachTable {
    double crit = -1, hx = -1, limit = -1;
    std::vector<double> reach;  // [za * kNumbers + zb]
    bool longBond[kNumbers] = {};
    double Of(int a, int b) const {
        return a > 0 && b > 0 && a < kNumbers && b < kNumbers ? reach[size_t(a) * kNumbers + size_t(b)] : 0;
    }
};

double ReachOfPair(const Settings& set, const bool* longBond, int a, int b) {
    if (a == kUnknownElement || b == kUnknownElement) {
        const int other = a == kUnknownElement ? b : a;
        if (other == kVirtualSite || (other != kUnknownElement && other != 1 && CovalentRadius(other) <= 0)) return 0;
        return other == 1 ? std::min(set.HX_Max, set.BondCriterion) : set.BondCriterion;
    }
    if (a == kVirtualSite || b == kVirtualSite) {
        const int other = a == kVirtualSite ? b : a;
        return other != kVirtualSite && other != 1 && CovalentRadius(other) > 0 ? kVirtualSiteReach : 0;
    }
    const double ra = CovalentRadius(a), rb = CovalentRadius(b);
    if (ra <= 0 || rb <= 0) return 0;
    const double covalent = ra + rb + kCovalentTolerance;
    if (a == 1 || b == 1) {
        const int other = a == 1 ? b : a;
        if (other == 1 || MetalElement(AtomicNumberToAtomName(other))) return 0;
        return std::min({covalent, set.HX_Max, set.BondCriterion});
    }
    // A metal of the coordination table bonds its donors within its reach,
    // other atoms as an ordinary pair.
    bool coordinating = false;
    for (const auto& [metal, donor] : {std::pair{a, b}, std::pair{b, a}}) {
        if (CoordinationReach(metal, 8) <= 0) continue;
        coordinating = true;
        if (const double r = DonorElement(donor) ? CoordinationReach(metal, donor) : 0; r > 0) return r;
    }
    if (coordinating) return std::min(covalent, set.BondCriterion);
    if (longBond[a] || longBond[b]) return std::min(covalent, std::max(set.BondLimit, set.BondCriterion));
    return std::min(covalent, set.BondCriterion);
}

const ReachTable& ReachesFor(const Settings& set) {
    thread_local ReachTable t;
    if (t.crit != set.BondCriterion || t.hx != set.HX_Max || t.limit != set.BondLimit || t.reach.empty()) {
        t.crit = set.BondCriterion;
        t.hx = set.HX_Max;
        t.limit = set.BondLimit;
        for (int z = 1; z < 87; ++z) t.longBond[z] = LongBondNumber(z);
        t.reach.assign(size_t(kNumbers) * kNumbers, 0.0);
        for (int a = 1; a < kNumbers; ++a)
            for (int b = 1; b < kNumbers; ++b)
                t.reach[size_t(a) * kNumbers + size_t(b)] = ReachOfPair(set, t.longBond, a, b);
    }
    return t;
}

bool SameOrNoLetter(const std::vector<char>& alt, int i, int j) {
    if (alt.empty()) return true;
    return !OtherLocations(alt[size_t(i)], alt[size_t(j)]);
}

}  // namespace

double ChemicalBondReach(const Settings& set, int za, int zb) { return ReachesFor(set).Of(za, zb); }

std::vector<int> ChemistryNumbers(const TextColumn& element, size_t n) {
    n = std::min(n, element.size());
    std::vector<int> z(n, 0);
    // Few distinct texts in any file: each looked up once.
    std::vector<std::pair<SharedText, int>> seen;
    for (size_t i = 0; i < n; ++i) {
        const SharedText& e = element[i];
        int found = -1;
        for (const auto& [t, number] : seen)
            if (t == e) {
                found = number;
                break;
            }
        if (found < 0) {
            const std::string_view v = e;
            found = v == "D" ? 1 : v == "Du" ? 0 : AtomNameToAtomicNumber(std::string(v));
            if (found == 0 && !v.empty() && v != "Du") found = VirtualSiteElement(v) ? kVirtualSite : kUnknownElement;
            seen.emplace_back(e, found);
        }
        z[i] = found;
    }
    return z;
}

bool BondedByChemistry(const Settings& set, double d, int za, int zb, char altA, char altB) {
    if (OtherLocations(altA, altB)) return false;
    if (za != kVirtualSite && zb != kVirtualSite && d < kClashFraction * (CovalentRadius(za) + CovalentRadius(zb)))
        return false;
    if (za == 8 && zb == 8 && d < kShortestOxygenPair) return false;
    return d < ChemicalBondReach(set, za, zb);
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
    double farthest[kNumbers] = {};
    for (int a = 1; a < kVirtualSite; ++a) {
        if (!t.longBond[a] && CoordinationReach(a, 8) <= 0) continue;
        for (int b = 1; b < kNumbers; ++b) farthest[a] = std::max(farthest[a], t.Of(a, b));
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
