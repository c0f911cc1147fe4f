#pragma once
// A uniform cell grid over atom coordinates for neighbour searches within a
// cut-off. Cells are at least as wide as the cut-off, so every atom within the
// cut-off of a point lies in the 27 cells around the point's cell. Only
// occupied cells are stored (in a hash table), so a sparse or spread-out set
// costs no more than a compact one. Atoms with non-finite coordinates are
// left out (no distance to them is below anything).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace vx {

class CellGrid {
public:
    // `members`: the atom indices to place; `cutoff`: the search radius.
    CellGrid(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
             const std::vector<int>& members, double cutoff) {
        std::vector<int> placed;
        placed.reserve(members.size());
        bool any = false;
        for (int i : members) {
            const double p[3] = {x[size_t(i)], y[size_t(i)], z[size_t(i)]};
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
            for (int k = 0; k < 3; ++k) {
                if (!any || p[k] < lo_[k]) lo_[k] = p[k];
                if (!any || p[k] > hi_[k]) hi_[k] = p[k];
            }
            any = true;
            placed.push_back(i);
        }
        cell_ = cutoff;
        bool usable = any && cutoff > 0 && std::isfinite(cutoff);
        for (int k = 0; k < 3 && usable; ++k) {
            const double extent = hi_[k] - lo_[k];
            if (!std::isfinite(extent)) usable = false;
            else cell_ = std::max(cell_, extent / double(kMaxCoord - 2));  // cell coordinates fit 21 bits
        }
        if (!usable || !std::isfinite(cell_)) {
            // One cell holding every atom: still correct, only slow.
            single_ = true;
            sorted_ = std::move(placed);
            return;
        }
        std::vector<std::pair<uint64_t, int>> keyed;
        keyed.reserve(placed.size());
        for (int i : placed)
            keyed.emplace_back(Key(Coord(x[size_t(i)], 0), Coord(y[size_t(i)], 1), Coord(z[size_t(i)], 2)), i);
        std::sort(keyed.begin(), keyed.end());
        sorted_.resize(keyed.size());
        keys_.resize(keyed.size());
        size_t rows = 0;
        for (size_t k = 0; k < keyed.size(); ++k) {
            sorted_[k] = keyed[k].second;
            keys_[k] = keyed[k].first;
            if (k == 0 || RowOf(keyed[k].first) != RowOf(keyed[k - 1].first)) ++rows;
        }
        // Cells are ordered by z, then y, then x: the cells of one row (same
        // y and z) stand together, so three neighbouring cells of a row are
        // one range.
        size_t cap = 16;
        while (cap < 2 * rows) cap <<= 1;
        mask_ = cap - 1;
        slots_.assign(cap, Slot{});
        for (size_t k = 0; k < keys_.size();) {
            const uint64_t row = RowOf(keys_[k]);
            size_t e = k + 1;
            while (e < keys_.size() && RowOf(keys_[e]) == row) ++e;
            size_t h = Hash(row) & mask_;
            while (slots_[h].end != 0) h = (h + 1) & mask_;
            slots_[h] = {row, int(k), int(e)};
            k = e;
        }
    }

    // Calls f(atomIndex) for every placed atom in the cells around the point
    // (a superset of the atoms within the cut-off; order unspecified).
    // Successive queries from one cell reuse its neighbourhood, so querying
    // in Order() is fastest.
    template <class F>
    void ForEachNear(double px, double py, double pz, F&& f) const {
        ForEachNearPosition(px, py, pz, [&](int k) { f(sorted_[size_t(k)]); });
    }

    // The same, giving each atom's position in Order() instead of its index
    // (for callers that keep per-atom data in that order).
    template <class F>
    void ForEachNearPosition(double px, double py, double pz, F&& f) const {
        if (single_) {
            for (int k = 0; k < int(sorted_.size()); ++k) f(k);
            return;
        }
        if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(pz)) return;
        const int64_t c[3] = {Coord(px, 0), Coord(py, 1), Coord(pz, 2)};
        const bool inside = c[0] >= 0 && c[1] >= 0 && c[2] >= 0 && c[0] < kMaxCoord && c[1] < kMaxCoord &&
                            c[2] < kMaxCoord;
        const uint64_t here = inside ? Key(c[0], c[1], c[2]) : ~uint64_t(0);
        if (!inside || !cacheValid_ || here != cacheKey_) {
            nRanges_ = 0;
            for (int64_t iy = c[1] - 1; iy <= c[1] + 1; ++iy) {
                if (iy < 0 || iy >= kMaxCoord) continue;
                for (int64_t iz = c[2] - 1; iz <= c[2] + 1; ++iz) {
                    if (iz < 0 || iz >= kMaxCoord) continue;
                    const uint64_t row = RowOf(Key(0, iy, iz));
                    for (size_t h = Hash(row) & mask_; slots_[h].end != 0; h = (h + 1) & mask_)
                        if (slots_[h].key == row) {
                            const auto b = keys_.begin() + slots_[h].begin, e = keys_.begin() + slots_[h].end;
                            const int64_t x0 = std::clamp<int64_t>(c[0] - 1, 0, kMaxCoord - 1);
                            const int64_t x1 = std::clamp<int64_t>(c[0] + 1, 0, kMaxCoord - 1);
                            if (c[0] + 1 < 0 || c[0] - 1 >= kMaxCoord) break;
                            const auto lo = std::lower_bound(b, e, Key(x0, iy, iz));
                            const auto hi = std::upper_bound(lo, e, Key(x1, iy, iz));
                            if (lo != hi)
                                ranges_[nRanges_++] = {int(lo - keys_.begin()), int(hi - keys_.begin())};
                            break;
                        }
                }
            }
            cacheKey_ = here;
            cacheValid_ = inside;
        }
        for (int r = 0; r < nRanges_; ++r)
            for (int k = ranges_[size_t(r)].first; k < ranges_[size_t(r)].second; ++k) f(k);
    }

    // The placed atoms grouped by cell: the fastest order for queries.
    const std::vector<int>& Order() const { return sorted_; }

private:
    static constexpr int64_t kMaxCoord = int64_t(1) << 21;

    struct Slot {
        uint64_t key = 0;
        int begin = 0, end = 0;  // end 0: empty slot
    };

    // Cell coordinate on axis k; values far outside the placed atoms clamp to
    // a coordinate that matches no cell.
    int64_t Coord(double v, int k) const {
        const double t = std::floor((v - lo_[k]) / cell_);
        if (!(t > -4)) return -4;
        if (t > double(kMaxCoord + 4)) return kMaxCoord + 4;
        return int64_t(t);
    }
    static uint64_t Key(int64_t ix, int64_t iy, int64_t iz) {
        return uint64_t(ix) | (uint64_t(iy) << 21) | (uint64_t(iz) << 42);
    }
    static uint64_t RowOf(uint64_t key) { return key >> 21; }
    static size_t Hash(uint64_t k) {
        k ^= k >> 30;
        k *= 0xbf58476d1ce4e5b9ull;
        k ^= k >> 27;
        k *= 0x94d049bb133111ebull;
        k ^= k >> 31;
        return size_t(k);
    }

    double cell_ = 1;
    double lo_[3] = {0, 0, 0}, hi_[3] = {0, 0, 0};
    bool single_ = false;
    std::vector<int> sorted_;
    std::vector<uint64_t> keys_;  // the cell key of each entry of sorted_
    std::vector<Slot> slots_;     // rows (y, z) and their ranges in sorted_
    size_t mask_ = 0;
    // The neighbourhood of the last queried cell.
    mutable bool cacheValid_ = false;
    mutable uint64_t cacheKey_ = 0;
    mutable std::array<std::pair<int, int>, 9> ranges_{};
    mutable int nRanges_ = 0;
};

}  // namespace vx
