#pragma once
// A uniform cell grid over atom coordinates for neighbour searches within a
// cut-off. Cells are as wide as the cut-off (a bond-length scale), whatever
// the spread of the coordinates: one atom far away makes no cell wider. Only
// occupied cells are stored (rows of cells in a hash table), so a sparse or
// spread-out set costs no more than a compact one. Cell numbers are 64-bit;
// coordinates so large that no two distinct values there lie within the
// cut-off share cells by their exact value. Atoms with non-finite coordinates
// are left out (no distance to them is below anything).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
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
        for (int i : members) {
            const size_t si = size_t(i);
            if (std::isfinite(x[si]) && std::isfinite(y[si]) && std::isfinite(z[si])) placed.push_back(i);
        }
        if (!(cutoff > 0) || !std::isfinite(cutoff)) {
            // One cell holding every atom: still correct, only slow.
            single_ = true;
            sorted_ = std::move(placed);
            return;
        }
        cell_ = cutoff;
        cutoff_ = cutoff;
        struct Keyed {
            int64_t z, y, x;
            int atom;
            bool operator<(const Keyed& o) const { return std::tie(z, y, x, atom) < std::tie(o.z, o.y, o.x, o.atom); }
        };
        std::vector<Keyed> keyed;
        keyed.reserve(placed.size());
        for (int i : placed) {
            const size_t si = size_t(i);
            keyed.push_back({Index(z[si]), Index(y[si]), Index(x[si]), i});
        }
        // A merge sort: the coordinates of a model come in long runs already in
        // cell order (chains, layers), which defeat the quicksort's pivots. The
        // atom in the key makes the order total: both sorts give the same one.
        std::stable_sort(keyed.begin(), keyed.end());
        sorted_.resize(keyed.size());
        cellX_.resize(keyed.size());
        size_t rows = 0;
        for (size_t k = 0; k < keyed.size(); ++k) {
            sorted_[k] = keyed[k].atom;
            cellX_[k] = keyed[k].x;
            if (k == 0 || keyed[k].y != keyed[k - 1].y || keyed[k].z != keyed[k - 1].z) ++rows;
        }
        // Cells are ordered by z, then y, then x: the cells of one row (same
        // y and z) stand together, so neighbouring cells of a row are one range.
        size_t cap = 16;
        while (cap < 2 * rows) cap <<= 1;
        mask_ = cap - 1;
        slots_.assign(cap, Slot{});
        for (size_t k = 0; k < keyed.size();) {
            size_t e = k + 1;
            while (e < keyed.size() && keyed[e].y == keyed[k].y && keyed[e].z == keyed[k].z) ++e;
            size_t h = Hash(keyed[k].y, keyed[k].z) & mask_;
            while (slots_[h].end != 0) h = (h + 1) & mask_;
            slots_[h] = {keyed[k].y, keyed[k].z, int(k), int(e)};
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
        const Axis ax(*this, px), ay(*this, py), az(*this, pz);
        if (!cacheValid_ || !(ax == cache_[0]) || !(ay == cache_[1]) || !(az == cache_[2])) {
            ranges_.clear();
            for (int b = 0; b < az.n; ++b)
                for (int a = 0; a < ay.n; ++a) {
                    const int64_t iy = ay.v[a], iz = az.v[b];
                    for (size_t h = Hash(iy, iz) & mask_; slots_[h].end != 0; h = (h + 1) & mask_) {
                        if (slots_[h].y != iy || slots_[h].z != iz) continue;
                        const auto rb = cellX_.begin() + slots_[h].begin, re = cellX_.begin() + slots_[h].end;
                        if (ax.range) {
                            const auto lo = std::lower_bound(rb, re, ax.v[0]);
                            const auto hi = std::upper_bound(lo, re, ax.v[ax.n - 1]);
                            if (lo != hi) ranges_.emplace_back(int(lo - cellX_.begin()), int(hi - cellX_.begin()));
                        } else {
                            for (int c = 0; c < ax.n; ++c) {
                                const auto lo = std::lower_bound(rb, re, ax.v[c]);
                                const auto hi = std::upper_bound(lo, re, ax.v[c]);
                                if (lo != hi) ranges_.emplace_back(int(lo - cellX_.begin()), int(hi - cellX_.begin()));
                            }
                        }
                        break;
                    }
                }
            cache_ = {ax, ay, az};
            cacheValid_ = true;
        }
        for (const auto& [b, e] : ranges_)
            for (int k = b; k < e; ++k) f(k);
    }

    // The placed atoms grouped by cell: the fastest order for queries.
    const std::vector<int>& Order() const { return sorted_; }

private:
    static constexpr double kHuge = 4.0e18;  // cell numbers beyond this are not counted on

    struct Slot {
        int64_t y = 0, z = 0;
        int begin = 0, end = 0;  // end 0: empty slot
    };

    // The cell number of a coordinate. Beyond kHuge cells from the origin the
    // doubles are so far apart that values within the cut-off are equal: the
    // number is then a code of the exact value, out of the range of the
    // ordinary numbers (two such values may share a code; that only adds
    // candidates).
    int64_t Index(double v) const {
        const double q = std::floor(v / cell_);
        if (std::fabs(q) < kHuge) return int64_t(q);
        uint64_t bits;
        std::memcpy(&bits, &q, sizeof bits);
        const int64_t code = int64_t(uint64_t(5e18) + (bits % uint64_t(1e18)));
        return q > 0 ? code : -code;
    }

    // The cell numbers to look at on one axis for a query point: those of
    // p - cutoff to p + cutoff (rounding can only widen that range).
    struct Axis {
        int64_t v[9] = {};
        int n = 0;
        bool range = true;  // v[0] .. v[n-1] is one ascending run of consecutive numbers
        Axis() = default;
        Axis(const CellGrid& g, double p) {
            const int64_t lo = g.Index(p - g.cutoff_), mid = g.Index(p), hi = g.Index(p + g.cutoff_);
            const bool ordinary = std::fabs(double(lo)) < kHuge && std::fabs(double(hi)) < kHuge;
            if (ordinary && hi >= lo && hi - lo < 9) {
                for (int64_t c = lo; c <= hi; ++c) v[n++] = c;
                return;
            }
            range = false;
            for (int64_t c : {lo, mid, hi})
                if (std::find(v, v + n, c) == v + n) v[n++] = c;
            std::sort(v, v + n);
        }
        bool operator==(const Axis& o) const {
            return n == o.n && range == o.range && std::equal(v, v + n, o.v);
        }
    };

    static size_t Hash(int64_t y, int64_t z) {
        uint64_t k = uint64_t(y) * 0x9e3779b97f4a7c15ull ^ (uint64_t(z) + 0x632be59bd9b4e019ull);
        k ^= k >> 30;
        k *= 0xbf58476d1ce4e5b9ull;
        k ^= k >> 27;
        k *= 0x94d049bb133111ebull;
        k ^= k >> 31;
        return size_t(k);
    }

    double cell_ = 1, cutoff_ = 1;
    bool single_ = false;
    std::vector<int> sorted_;
    std::vector<int64_t> cellX_;  // the x cell number of each entry of sorted_
    std::vector<Slot> slots_;     // rows (y, z) and their ranges in sorted_
    size_t mask_ = 0;
    // The neighbourhood of the last query and the cells it spans.
    mutable bool cacheValid_ = false;
    mutable std::array<Axis, 3> cache_{};
    mutable std::vector<std::pair<int, int>> ranges_;
};

}  // namespace vx
