#include "model/PlaceScan.h"

namespace vx {

// The places of the first n atoms, each in one piece.
std::vector<std::array<double, 3>> PlacesOf(const std::vector<double>& x, const std::vector<double>& y,
                                            const std::vector<double>& z, size_t n) {
    std::vector<std::array<double, 3>> at(n);
    for (size_t i = 0; i < n; ++i) at[i] = {x[i], y[i], z[i]};
    return at;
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

}  // namespace vx
