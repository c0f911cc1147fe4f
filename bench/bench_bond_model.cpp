// The bond phase of a PDB load on a large solvated protein (pdb/cobrotoxin.pdb
// of the shared real-file folder beside the clone, or VEXIL_SHARED_DATA:
// 19 385 atoms, four-site waters and ions) and on a membrane box
// (pdb/BaceCgSystemAtomistic.pdb: 52 661 atoms, a protein in a DPPC bilayer
// with waters, no element columns), beside a peer's bond perception.
// BondsOfLoad: the bond model alone (model/DistanceBonds.h) on the loaded
// atoms, every pair by distance and the metals' and long bonds, no bond held.
// WholeLoad: our whole load of the file, the bond phase among its steps.
// ObabelPerceive: Open Babel reading the same file (its bonds by distance
// and their orders) and writing an SD file, as a process; skipped where
// obabel is absent. Compare WholeLoad with ObabelPerceive (each reads the
// file and builds its model), BondsOfLoad for the share of the bond model.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "BenchFolder.h"
#include "SolvatedProtein.h"
#include "io/LoadDispatch.h"
#include "model/DistanceBonds.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

vxbench::BenchFolder& Folder() {
    static vxbench::BenchFolder f("bond-model");
    return f;
}

void Load(vx::Session& s, const std::string& path) {
    s.Load.CurrentFileName = path;
    vx::SelectLoadEngine(s);
}

// The membrane box of the shared folder.
std::string MembranePath() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    return std::string(env && *env ? env : "../shared/data") + "/pdb/BaceCgSystemAtomistic.pdb";
}

void BM_BondsOfLoad(benchmark::State& state, std::string (*file)()) {
    const std::string path = file();
    if (!fs::exists(path)) return state.SkipWithError((path + " not found (set VEXIL_SHARED_DATA)").c_str());
    vx::Session s(Folder().dir);
    Load(s, path);
    const vx::Molecule& m = s.Mol;
    size_t bonds = 0;
    for (auto _ : state) {
        const auto pairs = vx::BondsOfLoad(s.Set, m, m.MaxAtmNum, {}, {}, int(state.range(0)));
        bonds = pairs.size();
        benchmark::DoNotOptimize(bonds);
    }
    state.counters["atoms"] = m.MaxAtmNum;
    state.counters["bonds"] = double(bonds);
}

void BM_WholeLoad(benchmark::State& state, std::string (*file)()) {
    const std::string path = file();
    if (!fs::exists(path)) return state.SkipWithError((path + " not found (set VEXIL_SHARED_DATA)").c_str());
    for (auto _ : state) {
        vx::Session s(Folder().dir);
        Load(s, path);
        benchmark::DoNotOptimize(s.Mol.BondCount);
    }
}

void BM_ObabelPerceive(benchmark::State& state) {
    if (std::system("command -v obabel >/dev/null 2>&1") != 0) return state.SkipWithError("obabel is not installed");
    const std::string path = vxbench::ProteinCellPath();
    if (!fs::exists(path)) return state.SkipWithError("pdb/cobrotoxin.pdb not found (set VEXIL_SHARED_DATA)");
    const std::string cmd =
        "obabel '" + path + "' -osdf -O '" + (Folder().dir / "obabel.sdf").string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (std::system(cmd.c_str()) != 0) return state.SkipWithError("obabel failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_BondsOfLoad, protein, &vxbench::ProteinCellPath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BondsOfLoad, membrane, &MembranePath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeLoad, protein, &vxbench::ProteinCellPath)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeLoad, membrane, &MembranePath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObabelPerceive)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
