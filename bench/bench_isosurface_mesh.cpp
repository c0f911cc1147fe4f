// The wire meshes of the density and potential viewer, side by side with a
// peer and with the rule of testing every pair:
//
// (a) the isosurface mesh (0.17 < d < 0.4 Angstrom) of 200,000 grid points
//     of a spherical shell 0.25 bohr apart, in scan order;
// (b) the surface segments (d < 0.4 Angstrom) of 300,000 vertices spread
//     over a sphere about 0.2 Angstrom apart.
//
// The peer (*VsScipy) is SciPy's k-d tree (cKDTree.query_pairs, one
// thread, bench/pair_peer.py with Debian's python3-scipy; skipped where it is
// absent) finding the same pairs in the same points, timed warm inside its
// process; three alternated rounds, our run one thread too; the counters are
// the medians and ranges in ms and ours over SciPy's time, and the pair
// lists must agree (count and checksum).
// The all-pairs rule (*AllPairsRule20k) is timed on the first 20,000 points
// (scale by (200000 / 20000)^2 and (300000 / 20000)^2): not a peer, the
// naive bound. Before timing, both ways must give the same pair list on
// 5,000 points.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "BenchFolder.h"
#include "process/RunProcess.h"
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

void BM_IsoMeshAllPairsRule20k(benchmark::State& st) {
    const IsoBenchPoints p = Shell().First(20000);
    for (auto _ : st) benchmark::DoNotOptimize(IsoBenchAllPairs(p, 0.17, 0.4).size());
}
BENCHMARK(BM_IsoMeshAllPairsRule20k)->Unit(benchmark::kMillisecond);

void BM_SesSegmentsCells(benchmark::State& st) {
    const IsoBenchPoints& p = Surface();
    size_t pairs = 0;
    for (auto _ : st) pairs = NearPointPairs(p.X, p.Y, p.Z, -1.0, 0.4, 1).size();
    st.counters["vertices"] = double(p.X.size());
    st.counters["segments"] = double(pairs);
}
BENCHMARK(BM_SesSegmentsCells)->Unit(benchmark::kMillisecond);

void BM_SesSegmentsAllPairsRule20k(benchmark::State& st) {
    const IsoBenchPoints p = Surface().First(20000);
    for (auto _ : st) benchmark::DoNotOptimize(IsoBenchAllPairs(p, -1.0, 0.4).size());
}
BENCHMARK(BM_SesSegmentsAllPairsRule20k)->Unit(benchmark::kMillisecond);

// Ours and SciPy's k-d tree on the same points, alternated for three rounds.
void IsoBenchVsScipy(benchmark::State& st, const IsoBenchPoints& p, double lower, double upper) {
#ifndef VEXIL_PAIR_PEER
    (void)p, (void)lower, (void)upper;
    return st.SkipWithError("built without the peer's script");
#else
    if (std::system("/usr/bin/python3 -c 'import scipy.spatial' >/dev/null 2>&1") != 0)
        return st.SkipWithError("SciPy is not available to Debian's python3 (python3-scipy)");
    vxbench::BenchFolder dir("isosurface-peer");
    const std::filesystem::path file = dir.dir / "points.bin";
    {
        std::vector<double> xyz;
        for (size_t k = 0; k < p.X.size(); ++k) xyz.insert(xyz.end(), {p.X[k], p.Y[k], p.Z[k]});
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(xyz.data()), std::streamsize(xyz.size() * sizeof(double)));
        if (!out) return st.SkipWithError("cannot write the points");
    }
    std::vector<double> ours, theirs;
    std::string text;
    for (auto _ : st) {
        for (int round = 0; round < 3; ++round) {
            const auto t0 = std::chrono::steady_clock::now();
            const auto pairs = NearPointPairs(p.X, p.Y, p.Z, lower, upper, 1);
            ours.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            if (vxbench::RunProcess({"/usr/bin/python3", VEXIL_PAIR_PEER, file.string(), std::to_string(lower),
                                     std::to_string(upper)},
                                    &text) < 0)
                return st.SkipWithError("the peer failed");
            unsigned long long count = 0, sum = 0;
            double seconds = -1;
            const size_t at = text.find("pairs "), sat = text.find("seconds ");
            if (at == std::string::npos || sat == std::string::npos ||
                std::sscanf(text.c_str() + at, "pairs %llu %llu", &count, &sum) != 2 ||
                std::sscanf(text.c_str() + sat, "seconds %lf", &seconds) != 1)
                return st.SkipWithError("the peer printed no pairs");
            uint64_t mine = 0;
            for (const auto& [a, b] : pairs)
                mine += uint64_t(std::min(a, b)) * 1000003u + uint64_t(std::max(a, b));
            if (count != pairs.size() || sum != mine) return st.SkipWithError("the pair lists differ from the peer's");
            theirs.push_back(seconds);
            st.SetIterationTime(ours.back());
        }
    }
    const auto [lo, hi] = std::minmax_element(ours.begin(), ours.end());
    const auto [plo, phi] = std::minmax_element(theirs.begin(), theirs.end());
    st.counters["points"] = double(p.X.size());
    st.counters["ours_ms"] = vxbench::Median(ours) * 1e3;
    st.counters["ours_min_ms"] = *lo * 1e3;
    st.counters["ours_max_ms"] = *hi * 1e3;
    st.counters["scipy_ms"] = vxbench::Median(theirs) * 1e3;
    st.counters["scipy_min_ms"] = *plo * 1e3;
    st.counters["scipy_max_ms"] = *phi * 1e3;
    st.counters["ratio"] = vxbench::Median(ours) / vxbench::Median(theirs);
    st.SetLabel("peer: SciPy cKDTree.query_pairs");
#endif
}

void BM_IsoMeshVsScipy(benchmark::State& st) { IsoBenchVsScipy(st, Shell(), 0.17, 0.4); }
BENCHMARK(BM_IsoMeshVsScipy)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SesSegmentsVsScipy(benchmark::State& st) { IsoBenchVsScipy(st, Surface(), -1.0, 0.4); }
BENCHMARK(BM_SesSegmentsVsScipy)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
