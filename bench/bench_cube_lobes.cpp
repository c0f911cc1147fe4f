// Lobes of one orbital of a cube set: an analytic 2pz orbital, z exp(-r/2)
// in bohr, on an 80 x 80 x 80 grid 0.1 Angstrom apart, with a band chosen so
// that each lobe holds about 10^4 points.
//
// (a) the scan and the points; (b) the points and the stencil mesh at the
// criterion 0.4 Angstrom; (c) the all-pairs mesh on a 40^3 grid of the same
// orbital, for reference, beside the stencil mesh on that grid.
#include <benchmark/benchmark.h>

#include <cmath>

#include "orbitals/CubeMOLobes.h"

using namespace vx;

namespace {

CubeColumn Orbital2pz(int n) {
    CubeColumn g;
    g.NX = g.NY = g.NZ = n;
    const double step = 0.1 / kBohrToAngstrom * (80.0 / n);
    g.StepX = g.StepY = g.StepZ = step;
    g.OriginX = g.OriginY = g.OriginZ = -step * (n - 1) / 2;
    g.Values.resize(size_t(n) * size_t(n) * size_t(n));
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            for (int c = 0; c < n; ++c) {
                const double x = g.OriginX + a * step, y = g.OriginY + b * step, z = g.OriginZ + c * step;
                g.Values[g.Index(a, b, c)] = z * std::exp(-std::sqrt(x * x + y * y + z * z) / 2);
            }
    return g;
}

// The thickness that gives about `points` points in the positive lobe.
CubeLobeParams Band(const CubeColumn& g, size_t points) {
    CubeLobeParams p;
    p.Iso = 0.05;
    p.Crit = 0.4;
    double lo = 0, hi = 1;
    CubeLobe plus, minus;
    for (int k = 0; k < 50; ++k) {
        p.Thick = (lo + hi) / 2;
        ScanCubeLobes(g, p.Iso, p.Thick, plus, minus);
        (plus.Size() < points ? lo : hi) = p.Thick;
    }
    return p;
}

void BM_CubePoints(benchmark::State& st) {
    const CubeColumn g = Orbital2pz(80);
    const CubeLobeParams p = Band(g, 10000);
    CubeLobe plus, minus;
    for (auto _ : st) {
        ScanCubeLobes(g, p.Iso, p.Thick, plus, minus);
        benchmark::DoNotOptimize(plus.X.data());
    }
    st.counters["plus"] = double(plus.Size());
    st.counters["minus"] = double(minus.Size());
}
BENCHMARK(BM_CubePoints)->Unit(benchmark::kMillisecond);

void BM_CubePointsAndMesh(benchmark::State& st) {
    const CubeColumn g = Orbital2pz(80);
    const CubeLobeParams p = Band(g, 10000);
    CubeLobeResult r;
    for (auto _ : st) {
        ExtractCubeLobes(g, p, [] { return true; }, r);
        benchmark::DoNotOptimize(r.PlusMesh.data());
    }
    st.counters["points"] = double(r.Plus.Size() + r.Minus.Size());
    st.counters["segments"] = double(r.PlusMesh.size() + r.MinusMesh.size());
}
BENCHMARK(BM_CubePointsAndMesh)->Unit(benchmark::kMillisecond);

void MeshOn40(benchmark::State& st, bool allPairs) {
    const CubeColumn g = Orbital2pz(40);
    const CubeLobeParams p = Band(g, 10000 / 8);
    CubeLobe plus, minus;
    ScanCubeLobes(g, p.Iso, p.Thick, plus, minus);
    size_t n = 0;
    for (auto _ : st) {
        const CubeMeshPairs m = allPairs ? CubeMeshAllPairs(plus, p.Crit * 2) : CubeMeshStencil(g, plus, p.Crit * 2);
        n = m.size();
        benchmark::DoNotOptimize(m.data());
    }
    st.counters["points"] = double(plus.Size());
    st.counters["segments"] = double(n);
}
void BM_CubeMesh40AllPairs(benchmark::State& st) { MeshOn40(st, true); }
void BM_CubeMesh40Stencil(benchmark::State& st) { MeshOn40(st, false); }
BENCHMARK(BM_CubeMesh40AllPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubeMesh40Stencil)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
