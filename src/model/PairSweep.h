#pragma once
// Every pair of atoms in neighbouring cells of a uniform grid, found row by
// row: the atoms are sorted by cell (z, y, x) with a radix sort, and each row
// of cells (same y and z) is swept in x order against itself and its four
// rows ahead ((y+1, z), (y-1..y+1, z+1)) with pointers that only move
// forward: no hashing and no search per atom, and rows that lie apart cost
// nothing. Cells are a hair wider than the cut-off, so that two atoms whose
// computed distance is below the cut-off always lie in neighbouring cells,
// whatever the rounding of the cell numbers. That holds while cell numbers
// stay well inside 32 bits; for coordinates beyond that (or a cut-off near
// the limits of a double, or cells spread over more than 2^63 of them) the
// sweep declines (`Ok()` false) and the caller searches with CellGrid.
// Atoms with a non-finite coordinate are left out.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace vx {

// Sorts the cell numbers `key` ascending, with `order` along: a radix sort,
// least significant digit first, over as many digits as `top` (the largest
// number) needs, one digit where the numbers are few beside the atoms (a
// counting sort). Each pass is stable: equal numbers keep their order.
inline void SortByCellNumber(std::vector<uint64_t>& key, std::vector<uint32_t>& order, uint64_t top) {
    constexpr int kDigitBits = 11;
    const size_t n = key.size();
    int bits = 0;
    for (; top != 0; top >>= 1) ++bits;
    int passes = (bits + kDigitBits - 1) / kDigitBits;
    // The cells of a compact box: one counting pass over them all.
    if (bits <= 26 && (uint64_t(1) << bits) <= 16 * uint64_t(n) + 128) passes = std::min(passes, 1);
    if (n < 2 || passes == 0) return;
    const int width = (bits + passes - 1) / passes;
    const uint64_t mask = (uint64_t(1) << width) - 1;
    std::vector<uint64_t> keyTo(n);
    std::vector<uint32_t> orderTo(n);
    std::vector<uint32_t> count;
    for (int p = 0; p < passes; ++p) {
        const int shift = p * width;
        count.assign(size_t(mask) + 2, 0);
        for (size_t k = 0; k < n; ++k) ++count[size_t((key[k] >> shift) & mask) + 1];
        if (count[size_t((key[0] >> shift) & mask) + 1] == n) continue;  // one digit for all
        for (size_t d = 1; d < count.size(); ++d) count[d] += count[d - 1];
        for (size_t k = 0; k < n; ++k) {
            const size_t to = count[size_t((key[k] >> shift) & mask)]++;
            keyTo[to] = key[k];
            orderTo[to] = order[k];
        }
        key.swap(keyTo);
        order.swap(orderTo);
    }
}

class PairSweep {
public:
    // `members`: the atom indices to place; `cutoff`: the search radius.
    PairSweep(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
              const std::vector<int>& members, double cutoff) {
        if (!(cutoff >= 1e-150 && cutoff <= 1e150)) return;
        const double inv = 1.0 / (cutoff * (1 + kGuard));
        const size_t n = members.size();
        // Cell numbers and atom of each placed member.
        struct Placed {
            int32_t c[3];
            int atom;
        };
        const std::unique_ptr<Placed[]> placed(new Placed[n]);
        int32_t lo0 = INT32_MAX, lo1 = INT32_MAX, lo2 = INT32_MAX, hi0 = INT32_MIN, hi1 = INT32_MIN, hi2 = INT32_MIN;
        size_t m = 0;
        for (int i : members) {
            const size_t si = size_t(i);
            const double t0 = x[si] * inv, t1 = y[si] * inv, t2 = z[si] * inv;
            if (!(std::fabs(t0) < kLimit && std::fabs(t1) < kLimit && std::fabs(t2) < kLimit)) {
                if (std::isfinite(x[si]) && std::isfinite(y[si]) && std::isfinite(z[si])) return;  // too far out
                continue;  // close to nothing
            }
            Placed& p = placed[m++];
            p.c[0] = Floor(t0);
            p.c[1] = Floor(t1);
            p.c[2] = Floor(t2);
            p.atom = i;
            lo0 = std::min(lo0, p.c[0]);
            lo1 = std::min(lo1, p.c[1]);
            lo2 = std::min(lo2, p.c[2]);
            hi0 = std::max(hi0, p.c[0]);
            hi1 = std::max(hi1, p.c[1]);
            hi2 = std::max(hi2, p.c[2]);
        }
        int32_t lo[3] = {lo0, lo1, lo2}, hi[3] = {hi0, hi1, hi2};
        if (m == 0) lo[0] = lo[1] = lo[2] = hi[0] = hi[1] = hi[2] = 0;
        // Cells numbered from the lowest corner: key = (z * ny + y) * nx + x.
        const uint64_t nx = uint64_t(int64_t(hi[0]) - lo[0]) + 1, ny = uint64_t(int64_t(hi[1]) - lo[1]) + 1,
                       nz = uint64_t(int64_t(hi[2]) - lo[2]) + 1;
        if (double(nx) * double(ny) * double(nz) >= 0x1p63) return;
        ny_ = ny;
        std::vector<uint64_t> key(m);
        std::vector<uint32_t> at(m);
        for (size_t k = 0; k < m; ++k) {
            const int32_t* c = placed[k].c;
            key[k] = (uint64_t(int64_t(c[2]) - lo[2]) * ny + uint64_t(int64_t(c[1]) - lo[1])) * nx +
                     uint64_t(int64_t(c[0]) - lo[0]);
            at[k] = uint32_t(k);
        }
        // Equal keys keep the order of `members`.
        SortByCellNumber(key, at, nx * ny * nz - 1);
        order_.resize(m);
        x_.resize(m);
        y_.resize(m);
        z_.resize(m);
        cellX_.resize(m);
        int* order = order_.data();
        double *sx = x_.data(), *sy = y_.data(), *sz = z_.data();
        uint32_t* cellX = cellX_.data();
        uint32_t rowY = 0, rowZ = 0;
        for (size_t k = 0; k < m; ++k) {
            const Placed& from = placed[at[k]];
            const size_t i = size_t(from.atom);
            order[k] = int(i);
            sx[k] = x[i];
            sy[k] = y[i];
            sz[k] = z[i];
            cellX[k] = uint32_t(from.c[0] - lo[0]);
            const uint32_t cy = uint32_t(from.c[1] - lo[1]), cz = uint32_t(from.c[2] - lo[2]);
            if (k == 0 || cy != rowY || cz != rowZ) {
                if (k != 0) rows_.back().end = uint32_t(k);
                rows_.push_back({uint64_t(cz) * ny + cy, cy, cz, uint32_t(k), uint32_t(m)});
                rowY = cy;
                rowZ = cz;
            }
        }
        ok_ = true;
    }

    // False when the sweep declined: nothing is placed then.
    bool Ok() const { return ok_; }

    // The placed atoms in sweep order, and their coordinates in that order.
    const std::vector<int>& Order() const { return order_; }
    const std::vector<double>& X() const { return x_; }
    const std::vector<double>& Y() const { return y_; }
    const std::vector<double>& Z() const { return z_; }

    // Calls f(a, b) with positions in Order() for every pair of atoms in the
    // same or neighbouring cells (a superset of the pairs closer than the
    // cut-off), each pair once, in no particular orientation.
    template <class F>
    void ForEachPair(F&& f) const {
        // The rows ahead: (dy, dz).
        constexpr int kAhead[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        size_t next[4] = {0, 0, 0, 0};
        const size_t rows = rows_.size();
        for (size_t r = 0; r < rows; ++r) {
            const Row& row = rows_[r];
            for (uint32_t a = row.begin; a < row.end; ++a) {
                const uint32_t reach = cellX_[a] + 1;
                for (uint32_t b = a + 1; b < row.end && cellX_[b] <= reach; ++b) f(size_t(a), size_t(b));
            }
            for (int o = 0; o < 4; ++o) {
                const int dy = kAhead[o][0], dz = kAhead[o][1];
                if ((dy < 0 && row.y == 0) || (dy > 0 && uint64_t(row.y) + 1 >= ny_)) continue;
                const uint64_t target = row.key + uint64_t(dz) * ny_ + uint64_t(int64_t(dy));
                size_t& p = next[o];
                while (p < rows && rows_[p].key < target) ++p;
                if (p == rows || rows_[p].key != target) continue;
                const Row& other = rows_[p];
                uint32_t from = other.begin;
                for (uint32_t a = row.begin; a < row.end; ++a) {
                    const uint32_t cx = cellX_[a];
                    while (from < other.end && cellX_[from] + 1 < cx) ++from;
                    for (uint32_t b = from; b < other.end && cellX_[b] <= cx + 1; ++b) f(size_t(a), size_t(b));
                }
            }
        }
    }

private:
    // Cells this much wider than the cut-off: two atoms whose computed
    // distance is below the cut-off lie less than (1 + 1e-15) / (1 + kGuard)
    // cells apart on each axis, and each computed cell coordinate (below
    // kLimit) is off by less than 2^-22: their cell numbers differ by one at most.
    static constexpr double kGuard = 1e-5;
    static constexpr double kLimit = 0x1p30;   // cell numbers beyond this are left to CellGrid

    // floor(t) for |t| < kLimit.
    static int32_t Floor(double t) {
        const int32_t c = int32_t(t);  // towards zero
        return double(c) > t ? c - 1 : c;
    }

    struct Row {
        uint64_t key;     // z * ny + y
        uint32_t y, z;    // cell numbers from the lowest corner
        uint32_t begin, end;  // positions in Order()
    };

    bool ok_ = false;
    uint64_t ny_ = 1;
    std::vector<int> order_;
    std::vector<double> x_, y_, z_;
    std::vector<uint32_t> cellX_;
    std::vector<Row> rows_;
};

}  // namespace vx
