// The Z-matrix of "PES Scan": the nearest-neighbour reference search (on a
// cell grid of the earlier atoms) with the bonds, angles and torsions, for a
// water box of 2 000 and 20 000 atoms in file order (molecule by molecule)
// and in a shuffled order (each atom's earlier neighbours far and few).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "gamess/ZMatrix.h"

namespace {

struct Cloud {
    std::vector<double> x, y, z;
};

// Water molecules on a 3.1 Angstrom lattice, each turned at random.
Cloud WaterBox(int atoms, bool shuffled) {
    std::mt19937 rng(86);
    std::uniform_real_distribution<double> turn(0, 6.283185307179586);
    Cloud c;
    const int molecules = atoms / 3, side = int(std::ceil(std::cbrt(double(molecules))));
    for (int k = 0; k < molecules; ++k) {
        const double ox = 3.1 * (k % side), oy = 3.1 * (k / side % side), oz = 3.1 * (k / side / side);
        const double a = turn(rng), b = turn(rng);
        const double h[2][3] = {{0.9572, 0, 0}, {-0.24, 0.9266, 0}};
        c.x.push_back(ox);
        c.y.push_back(oy);
        c.z.push_back(oz);
        for (const auto& v : h) {
            const double x1 = v[0] * std::cos(a) - v[1] * std::sin(a), y1 = v[0] * std::sin(a) + v[1] * std::cos(a);
            c.x.push_back(ox + x1 * std::cos(b));
            c.y.push_back(oy + y1);
            c.z.push_back(oz + x1 * std::sin(b));
        }
    }
    if (shuffled) {
        std::vector<size_t> order(c.x.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        Cloud s;
        for (size_t i : order) {
            s.x.push_back(c.x[i]);
            s.y.push_back(c.y[i]);
            s.z.push_back(c.z[i]);
        }
        return s;
    }
    return c;
}

void Run(benchmark::State& state, bool shuffled) {
    const Cloud c = WaterBox(int(state.range(0)), shuffled);
    const int n = int(c.x.size());
    for (auto _ : state) {
        const std::vector<vx::ZMatrixRow> rows = vx::BuildZMatrix(c.x, c.y, c.z, n);
        benchmark::DoNotOptimize(rows.back().NC);
    }
    state.counters["atoms"] = n;
}

void BM_ZMatrixFileOrder(benchmark::State& state) { Run(state, false); }
void BM_ZMatrixShuffled(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_ZMatrixFileOrder)->Arg(2001)->Arg(20001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZMatrixShuffled)->Arg(2001)->Arg(20001)->Unit(benchmark::kMillisecond);
