/*
 * Computes probe positions as plain functions of their arguments, with no shared state.
 * VertexCentroid supplies the centre that ExpandedSurfacePoints keeps fixed, while the other two
 * functions space points along a straight line.
 */
#include "nbo/ProbePositions.h"

#include <algorithm>

namespace vx {

ProbePoint VertexCentroid(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
                          int count) {
    // A negative count becomes 0 before the cast, which would otherwise make it huge.
    const size_t n = std::min({size_t(std::max(count, 0)), x.size(), y.size(), z.size()});
    ProbePoint c{0, 0, 0};
    if (n == 0) return c;
    for (size_t i = 0; i < n; ++i) {
        c[0] += x[i];
        c[1] += y[i];
        c[2] += z[i];
    }
    for (double& v : c) v /= double(n);
    return c;
}

// With x values 1 and 3, centroid 2 and ratio 2, scaling gives 2 and 6 with mean 4; taking off 4 -
// 2 leaves 0 and 4.
std::vector<ProbePoint> ExpandedSurfacePoints(const std::vector<double>& x, const std::vector<double>& y,
                                              const std::vector<double>& z, int count, const ProbePoint& centroid,
                                              double ratio) {
    const size_t n = std::min({size_t(std::max(count, 0)), x.size(), y.size(), z.size()});
    std::vector<ProbePoint> out(n);
    ProbePoint mean{0, 0, 0};
    for (size_t i = 0; i < n; ++i) {
        out[i] = {x[i] * ratio, y[i] * ratio, z[i] * ratio};
        for (int a = 0; a < 3; ++a) mean[size_t(a)] += out[i][size_t(a)];
    }
    if (n == 0) return out;
    for (double& v : mean) v /= double(n);
    for (ProbePoint& p : out)
        for (size_t a = 0; a < 3; ++a) p[a] -= mean[a] - centroid[a];
    return out;
}

// Ratios 1 and 2.5 with 10 points run from u to 3.5 * u in steps of 2.5 / 9 * u.
std::vector<ProbePoint> ExpansionDirectionPoints(const ProbePoint& u, double minRatio, double maxRatio, int count) {
    std::vector<ProbePoint> out;
    if (count < 2) return out;
    out.reserve(size_t(count));
    for (int k = 0; k < count; ++k) {
        ProbePoint p;
        for (size_t a = 0; a < 3; ++a)
            p[a] = minRatio * u[a] + k * ((1 - minRatio) * u[a] + maxRatio * u[a]) / (count - 1);
        out.push_back(p);
    }
    return out;
}

std::vector<ProbePoint> LinePoints(const ProbePoint& from, const ProbePoint& to, int count) {
    std::vector<ProbePoint> out;
    // One point would divide by zero below, so fewer than two give an empty list.
    if (count < 2) return out;
    out.reserve(size_t(count));
    for (int k = 0; k < count; ++k) {
        ProbePoint p;
        for (size_t a = 0; a < 3; ++a) p[a] = from[a] + k * (to[a] - from[a]) / (count - 1);
        out.push_back(p);
    }
    return out;
}

}  // namespace vx
