// "Find Neighboring Fragments" on a protein-sized model: 20 000 atoms in 1 300
// compact fragments on a 5 Angstrom lattice, a 30-atom reference fragment in
// the middle, 3 to 8 Angstrom in between. The search as built (a bounding-box
// reject per fragment, three-decimal rounding only where it decides) against
// the plain reading (every distance written with "%8.3f" and read back).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/Text.h"
#include "fmo/local/NeighborFragments.h"
#include "model/Molecule.h"

namespace {

// Builds one synthetic protein model and times two neighbor searches over it with the same
// reference fragment and limits. The model is made on first use and then shared read-only by both
// benchmarks. The library search is also compared row by row with the plain reading, outside its
// timed loop, so a speed gain that changes a result shows up as an error.
struct Model {
    vx::Molecule m;
    std::vector<std::vector<int>> frags;
    int ref = 0;
};

const Model& Protein() {
    static const Model model = [] {
        Model p;
        constexpr int kFrags = 1300, kAtoms = 20000, kSide = 11;
        p.ref = kFrags / 2;
        uint64_t seed = 12345;
        const auto next = [&seed] {
            // The fixed seed and wrapping 64-bit arithmetic repeat the same coordinates in every
            // run; the top 53 bits divided by 2^53 give a value in [0, 1).
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            return double(seed >> 11) / double(1ULL << 53);
        };
        p.frags.resize(kFrags);
        int atom = 0;
        for (int j = 0; j < kFrags; ++j) {
            // The division leaves a remainder: 19970 / 1299 is 15 with 485 over, so fragments 0 to
            // 484 get 16 atoms and the others 15, making 20000 with the reference.
            const int size = j == p.ref ? 30 : (kAtoms - 30) / (kFrags - 1) + (j < (kAtoms - 30) % (kFrags - 1) ? 1 : 0);
            const double cx = 5.0 * (j % kSide), cy = 5.0 * (j / kSide % kSide), cz = 5.0 * (j / (kSide * kSide));
            const double spread = j == p.ref ? 4.0 : 2.6;
            for (int k = 0; k < size; ++k) {
                p.m.AtomX.push_back(cx + spread * (next() - 0.5));
                p.m.AtomY.push_back(cy + spread * (next() - 0.5));
                p.m.AtomZ.push_back(cz + spread * (next() - 0.5));
                // Atom numbers start at 1, while the coordinate arrays start at 0.
                p.frags[size_t(j)].push_back(++atom);
            }
        }
        p.m.MaxAtmNum = atom;
        return p;
    }();
    return model;
}

vx::NfResult Plain(const vx::Molecule& m, const std::vector<std::vector<int>>& frags, int ref, double minD, double maxD) {
    vx::NfResult r;
    std::vector<char> selected(frags.size(), 0);
    std::vector<double> distW;
    for (int s : frags[size_t(ref)])
        for (size_t j = 0; j < frags.size(); ++j) {
            // An empty fragment has no minimum or maximum to dereference below.
            if (int(j) == ref || frags[j].empty()) continue;
            distW.clear();
            for (int k : frags[j]) {
                const size_t a = size_t(s - 1), b = size_t(k - 1);
                const double dx = m.AtomX[b] - m.AtomX[a], dy = m.AtomY[b] - m.AtomY[a], dz = m.AtomZ[b] - m.AtomZ[a];
                // Rounding comes before the test: 3.0004 becomes 3.000 and fails the strict lower
                // limit.
                distW.push_back(vx::StrToFloat(vx::FormatFixed(std::sqrt(dx * dx + dy * dy + dz * dz), 8, 3)));
            }
            const auto [lo, hi] = std::minmax_element(distW.begin(), distW.end());
            // Every atom of the fragment must lie within the limits of this one reference atom.
            // The mark then stays, so later reference atoms add rows even at distances outside the
            // limits, while earlier ones add none.
            if (*lo > minD && *hi < maxD) selected[j] = 1;
            if (selected[j])
                for (size_t k = 0; k < frags[j].size(); ++k) r.Rows.push_back({s, frags[j][k], int(j) + 1, distW[k]});
        }
    return r;
}

void BM_FindNeighborFragments(benchmark::State& state) {
    const Model& p = Protein();
    size_t rows = 0;
    for (auto _ : state) {
        const vx::NfResult r = vx::FindNeighborFragments(p.m, p.frags, p.ref, 3, 8, true);
        rows = r.Rows.size();
        benchmark::DoNotOptimize(r.Rows.data());
    }
    state.counters["rows"] = double(rows);
    // Row order counts too.
    if (Plain(p.m, p.frags, p.ref, 3, 8).Rows != vx::FindNeighborFragments(p.m, p.frags, p.ref, 3, 8, true).Rows)
        state.SkipWithError("the search differs from the plain reading");
}
BENCHMARK(BM_FindNeighborFragments)->Unit(benchmark::kMillisecond);

void BM_PlainReading(benchmark::State& state) {
    const Model& p = Protein();
    for (auto _ : state) {
        const vx::NfResult r = Plain(p.m, p.frags, p.ref, 3, 8);
        benchmark::DoNotOptimize(r.Rows.data());
    }
}
BENCHMARK(BM_PlainReading)->Unit(benchmark::kMillisecond);

}  // namespace
