#pragma once
// The text of generated $CUBE groups for the cube reader benchmarks: the grid
// lines and the values, one carbon atom at the origin.
#include <cstdio>
#include <string>

namespace vxbench {

// The origin line (one atom, the corner at -5 bohr on each axis) and the three
// axis lines of `n` points 0.1 bohr apart, each written by `fmt` (a count and
// three numbers).
inline void AppendCubeAxes(std::string& t, int n, const char* originFmt, const char* axisFmt) {
    char l[128];
    std::snprintf(l, sizeof l, originFmt, 1, -5.0, -5.0, -5.0);
    t += l;
    for (int k = 0; k < 3; ++k) {
        std::snprintf(l, sizeof l, axisFmt, n, k == 0 ? 0.1 : 0.0, k == 1 ? 0.1 : 0.0, k == 2 ? 0.1 : 0.0);
        t += l;
    }
}

// The values of `m` grids of n x n x n points, interleaved point by point (z
// fastest), six to a line, each (x, y) row ending its line; grid k holds
// +-1 / (1 + x^2 + y^2 + z^2 + k), the sign changing from grid to grid.
inline void AppendCubeValues(std::string& t, int n, int m) {
    t.reserve(t.size() + size_t(n) * n * (size_t(n) * m * 13 + 80));
    char l[32];
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            int c = 0;
            for (int z = 0; z < n; ++z)
                for (int k = 0; k < m; ++k) {
                    std::snprintf(l, sizeof l, "%13.5E", (k % 2 ? -1.0 : 1.0) / (1 + x * x + y * y + z * z + k));
                    t += l;
                    if (++c % 6 == 0) t += '\n';
                }
            if (c % 6) t += '\n';
        }
}

}  // namespace vxbench
