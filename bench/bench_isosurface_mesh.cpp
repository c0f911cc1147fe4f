// The wire meshes of the density and potential viewer, side by side with
// the rule of testing every pair:
//
// (a) the isosurface mesh (0.17 < d < 0.4 Angstrom) of 200,000 grid points
//     of a spherical shell 0.25 bohr apart, in scan order; the all-pairs
//     rule timed on its first 20,000 points (scale by (200000 / 20000)^2);
// (b) the surface segments (d < 0.4 Angstrom) of 300,000 vertices spread
//     over a sphere about 0.2 Angstrom apart; all pairs on 20,000 of them
//     (scale by (300000 / 20000)^2).
// Before timing, both ways must give the same pair list on 5,000 points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "results/surfaces/ElDensPot.h"

using namespace vx;

namespace {

struct IsoBenchPoints {
    std::vector<double> X, Y, Z;
    IsoBenchPoints First(size_t n) const {
        IsoBenchPoints p;
        n = std::min(n, X.size());
        p.X.assign(X.begin(), X.begin() + std::ptrdiff_t(n));
        p.Y.assign(Y.begin(), Y.begin() + std::ptrdiff_t(n));
        p.Z.assign(Z.begin(), Z.begin() + std::ptrdiff_t(n));
        return p;
    }
};

// Grid points (0.25 bohr) of a shell one step thick, in scan order, cut at `count`.
IsoBenchPoints ShellPoints(size_t count) {
    const double h = 0.25 * kIsoBohrToAngstrom, r = std::sqrt(double(count) * h * h / (4 * M_PI));
    const int n = int(std::ceil((r + 2 * h) / h));
    IsoBenchPoints p;
    for (int i = -n; i <= n && p.X.size() < count; ++i)
        for (int j = -n; j <= n; ++j)
            for (int k = -n; k <= n; ++k) {
                const double x = i * h, y = j * h, z = k * h, d = std::sqrt(x * x + y * y + z * z);
                if (r < d && d < r + h) {
                    p.X.push_back(x);
                    p.Y.push_back(y);
                    p.Z.push_back(z);
                }
            }
    return p;
}

// Vertices on a sphere by the golden-angle spiral, about `spacing` apart.
IsoBenchPoints SphereVertices(size_t count, double spacing) {
    const double r = std::sqrt(double(count) * spacing * spacing / (4 * M_PI));
    IsoBenchPoints p;
    for (size_t v = 0; v < count; ++v) {
        const double h = -1 + 2.0 * (double(v) + 0.5) / double(count), c = std::sqrt(1 - h * h);
        const double phi = double(v) * 2.399963229728653;
        p.X.push_back(r * c * std::cos(phi));
        p.Y.push_back(r * c * std::sin(phi));
        p.Z.push_back(r * h);
    }
    return p;
}

std::vector<std::pair<int, int>> IsoBenchAllPairs(const IsoBenchPoints& p, double lower, double upper) {
    std::vector<std::pair<int, int>> out;
    const size_t n = p.X.size();
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            const double dx = p.X[b] - p.X[a], dy = p.Y[b] - p.Y[a], dz = p.Z[b] - p.Z[a];
            const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (lower < d && d < upper) out.emplace_back(int(a), int(b));
        }
    return out;
}

void IsoBenchSame(const IsoBenchPoints& p, double lower, double upper, const char* what) {
    const IsoBenchPoints s = p.First(5000);
    if (NearPointPairs(s.X, s.Y, s.Z, lower, upper) != IsoBenchAllPairs(s, lower, upper)) {
        std::fprintf(stderr, "%s: the pair lists differ\n", what);
        std::abort();
    }
}

const IsoBenchPoints& Shell() {
    static const IsoBenchPoints p = [] {
        IsoBenchPoints q = ShellPoints(200000);
        IsoBenchSame(q, 0.17, 0.4, "isosurface mesh");
        return q;
    }();
    return p;
}

const IsoBenchPoints& Surface() {
    static const IsoBenchPoints p = [] {
        IsoBenchPoints q = SphereVertices(300000, 0.2);
        IsoBenchSame(q, -1.0, 0.4, "surface segments");
        return q;
    }();
    return p;
}

void BM_IsoMeshCells(benchmark::State& st) {
    const IsoBenchPoints& p = Shell();
    size_t pairs = 0;
    for (auto _ : st) pairs = NearPointPairs(p.X, p.Y, p.Z, 0.17, 0.4, 1).size();
    st.counters["points"] = double(p.X.size());
    st.counters["pairs"] = double(pairs);
}
BENCHMARK(BM_IsoMeshCells)->Unit(benchmark::kMillisecond);

void BM_IsoMeshAllPairs20k(benchmark::State& st) {
    const IsoBenchPoints p = Shell().First(20000);
    for (auto _ : st) benchmark::DoNotOptimize(IsoBenchAllPairs(p, 0.17, 0.4).size());
}
BENCHMARK(BM_IsoMeshAllPairs20k)->Unit(benchmark::kMillisecond);

void BM_SesSegmentsCells(benchmark::State& st) {
    const IsoBenchPoints& p = Surface();
    size_t pairs = 0;
    for (auto _ : st) pairs = NearPointPairs(p.X, p.Y, p.Z, -1.0, 0.4, 1).size();
    st.counters["vertices"] = double(p.X.size());
    st.counters["segments"] = double(pairs);
}
BENCHMARK(BM_SesSegmentsCells)->Unit(benchmark::kMillisecond);

void BM_SesSegmentsAllPairs20k(benchmark::State& st) {
    const IsoBenchPoints p = Surface().First(20000);
    for (auto _ : st) benchmark::DoNotOptimize(IsoBenchAllPairs(p, -1.0, 0.4).size());
}
BENCHMARK(BM_SesSegmentsAllPairs20k)->Unit(benchmark::kMillisecond);

}  // namespace
