// Bonds by element and distance on a solvated protein (four-site waters and
// ions) repeated along the edges of its periodic box and cut at a number of
// atoms: the search of every loader of a format without bonds. Reads
// pdb/cobrotoxin.pdb from the shared real-file folder beside the clone
// (VEXIL_SHARED_DATA names another); skips when it is absent. A variant adds
// a pile of atoms at one place and an atom with too many partners, so that
// the eight-partner limit decides. A second benchmark takes the partners a
// rewrite by distance gives, in rows, and a third the CONECT lines of the
// bonds. `threads` 0 lets the search choose how many threads to run on; 1
// keeps it on one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "SolvatedProtein.h"
#include "model/BondRule.h"
#include "session/Settings.h"

namespace {

using Box = vxbench::TiledProtein;

// The box repeated along its edges and cut at `atoms` atoms; with `capped`,
// a pile and a crowded iron. Empty, with the benchmark skipped, where the
// real file is absent.
Box TiledOrSkip(benchmark::State& state, int atoms, bool capped) {
    static const Box cell = vxbench::ReadProteinCell(vxbench::ProteinCellPath());
    Box r = vxbench::TileCell(cell, atoms);
    if (r.e.empty()) state.SkipWithError("pdb/cobrotoxin.pdb not found (set VEXIL_SHARED_DATA)");
    else if (capped) vxbench::PileAndCrowd(r);
    return r;
}

void BM_FindBondsByRule(benchmark::State& state) {
    const int atoms = int(state.range(0));
    const Box r = TiledOrSkip(state, atoms, state.range(1) != 0);
    if (r.e.empty()) return;
    const vx::Settings set;
    size_t bonds = 0;
    for (auto _ : state) {
        const auto pairs = vx::FindBondsByRule(set, r.e, r.x, r.y, r.z, nullptr, int(state.range(2)));
        bonds = pairs.size();
        benchmark::DoNotOptimize(bonds);
    }
    state.counters["bonds"] = double(bonds);
    state.SetItemsProcessed(int64_t(state.iterations()) * atoms);
}
BENCHMARK(BM_FindBondsByRule)
    ->ArgNames({"atoms", "capped", "threads"})
    ->Args({16384, 0, 0})
    ->Args({16385, 0, 0})
    ->Args({17000, 0, 0})
    ->Args({99999, 0, 0})
    ->Args({17000, 1, 0})
    ->Args({99999, 1, 0})
    ->Args({10000, 0, 1})
    ->Args({10000, 0, 0})
    ->Args({100000, 0, 1})
    ->Args({100000, 0, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The partners a rewrite by distance gives: the search without long bonds
// on the elements as a model holds them, then the partners in rows.
void BM_DistancePartnerRows(benchmark::State& state) {
    const int atoms = int(state.range(0));
    const Box r = TiledOrSkip(state, atoms, false);
    if (r.e.empty()) return;
    const vx::TextColumn element(r.e);
    const vx::Settings set;
    const int threads = int(state.range(1));
    size_t partners = 0;
    for (auto _ : state) {
        const auto pairs = vx::FindBondsWithinCriterion(set, element, r.x, r.y, r.z, nullptr, threads);
        const auto rows = vx::PartnerRowsOfPairs(size_t(atoms), pairs);
        partners = rows.adj.size();
        benchmark::DoNotOptimize(partners);
    }
    state.counters["partners"] = double(partners);
    state.SetItemsProcessed(int64_t(state.iterations()) * atoms);
}
BENCHMARK(BM_DistancePartnerRows)
    ->ArgNames({"atoms", "threads"})
    ->Args({10000, 0})
    ->Args({99999, 1})
    ->Args({99999, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The CONECT lines of the bonds found, as a loader writes them.
void BM_ConectLinesOfBonds(benchmark::State& state) {
    const int atoms = int(state.range(0));
    const Box r = TiledOrSkip(state, atoms, false);
    if (r.e.empty()) return;
    const auto bonds = vx::FindBondsByRule(vx::Settings{}, r.e, r.x, r.y, r.z);
    const int threads = int(state.range(1));
    for (auto _ : state) {
        const vx::StringList lines = vx::ConectLinesOfBonds(size_t(atoms), bonds, 0, threads);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * atoms);
}
BENCHMARK(BM_ConectLinesOfBonds)
    ->ArgNames({"atoms", "threads"})
    ->Args({10000, 0})
    ->Args({99999, 1})
    ->Args({99999, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
