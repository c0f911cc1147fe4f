#pragma once
// A uniform cell grid over atom coordinates for neighbour searches within a
// cut-off. Cells are at least as wide as the cut-off, so every atom within the
// cut-off of a point lies in the 27 cells around the point's cell. Atoms with
// non-finite coordinates are left out (no distance to them is below anything).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vx {

class CellGrid {
public:
    // `members`: the atom indices to place; `cutoff`: the search radius.
    CellGrid(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
             const std::vector<int>& members, double cutoff)
        : x_(x), y_(y), z_(z) {
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        bool any = false;
        for (int i : members) {
            const double p[3] = {x[size_t(i)], y[size_t(i)], z[size_t(i)]};
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
            for (int k = 0; k < 3; ++k) {
                if (!any || p[k] < lo[k]) lo[k] = p[k];
                if (!any || p[k] > hi[k]) hi[k] = p[k];
            }
            any = true;
        }
        bool finiteExtent = true;
        for (int k = 0; k < 3; ++k) finiteExtent = finiteExtent && std::isfinite(hi[k] - lo[k]);
        if (!any || !(cutoff > 0) || !std::isfinite(cutoff) || !finiteExtent) {
            cell_ = 1;
            n_[0] = n_[1] = n_[2] = 1;
            start_.assign(2, 0);
            for (int i : members)
                if (std::isfinite(x[size_t(i)]) && std::isfinite(y[size_t(i)]) && std::isfinite(z[size_t(i)]))
                    sorted_.push_back(i);
            start_[1] = int(sorted_.size());
            single_ = true;
            return;
        }
        cell_ = cutoff;
        // Keep the number of cells in proportion to the atoms: widen the cells
        // of a sparse or very spread-out set (still correct, only coarser).
        const double limit = std::max(64.0, 4.0 * double(members.size()));
        for (;;) {
            double cells = 1;
            for (int k = 0; k < 3; ++k) cells *= std::floor((hi[k] - lo[k]) / cell_) + 1;
            if (cells <= limit || !std::isfinite(cell_)) break;
            cell_ *= std::max(1.1, std::cbrt(cells / limit));
        }
        for (int k = 0; k < 3; ++k) {
            lo_[k] = lo[k];
            n_[k] = int(std::floor((hi[k] - lo[k]) / cell_)) + 1;
        }
        const size_t total = size_t(n_[0]) * size_t(n_[1]) * size_t(n_[2]);
        start_.assign(total + 1, 0);
        std::vector<int> cellOf;
        cellOf.reserve(members.size());
        std::vector<int> placed;
        placed.reserve(members.size());
        for (int i : members) {
            const double p[3] = {x[size_t(i)], y[size_t(i)], z[size_t(i)]};
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
            const int c = CellIndex(Coord(p[0], 0), Coord(p[1], 1), Coord(p[2], 2));
            cellOf.push_back(c);
            placed.push_back(i);
            ++start_[size_t(c) + 1];
        }
        for (size_t c = 0; c < total; ++c) start_[c + 1] += start_[c];
        sorted_.assign(placed.size(), 0);
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        for (size_t k = 0; k < placed.size(); ++k) sorted_[size_t(fill[size_t(cellOf[k])]++)] = placed[k];
    }

    // Calls f(atomIndex) for every placed atom in the cells around the point
    // (a superset of the atoms within the cut-off; order unspecified).
    template <class F>
    void ForEachNear(double px, double py, double pz, F&& f) const {
        if (single_) {
            for (int k = start_[0]; k < start_[1]; ++k) f(sorted_[size_t(k)]);
            return;
        }
        if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(pz)) return;
        const int c[3] = {Coord(px, 0), Coord(py, 1), Coord(pz, 2)};
        for (int ix = std::max(c[0] - 1, 0); ix <= std::min(c[0] + 1, n_[0] - 1); ++ix)
            for (int iy = std::max(c[1] - 1, 0); iy <= std::min(c[1] + 1, n_[1] - 1); ++iy)
                for (int iz = std::max(c[2] - 1, 0); iz <= std::min(c[2] + 1, n_[2] - 1); ++iz) {
                    const size_t cell = size_t(CellIndex(ix, iy, iz));
                    for (int k = start_[cell]; k < start_[cell + 1]; ++k) f(sorted_[size_t(k)]);
                }
    }

private:
    // Cell coordinate of a value on axis k, clamped one cell beyond the grid.
    int Coord(double v, int k) const {
        const double t = std::floor((v - lo_[k]) / cell_);
        if (t < -1) return -2;
        if (t > n_[k]) return n_[k] + 1;
        return int(t);
    }
    int CellIndex(int ix, int iy, int iz) const { return (ix * n_[1] + iy) * n_[2] + iz; }

    const std::vector<double>& x_;
    const std::vector<double>& y_;
    const std::vector<double>& z_;
    double cell_ = 1;
    double lo_[3] = {0, 0, 0};
    int n_[3] = {1, 1, 1};
    bool single_ = false;
    std::vector<int> start_;
    std::vector<int> sorted_;
};

}  // namespace vx
