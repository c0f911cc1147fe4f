// The density button and its export: the AM1 density of the ammonia punch
// (../shared/data/gamess/nh3_ts_ir.dat) at Grid Limit 5 and 16 points per
// Angstrom, a 100-atom PM6 molecule at the viewer's defaults (Grid Limit 2,
// 8 per Angstrom), both on two workers, the same molecule summed orbital by
// orbital with the per-atom members (the plain reading of the sum), and the
// $CUBE text of a large grid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "common/Log.h"
#include "gamess/GamessOrbitals.h"
#include "model/Molecule.h"
#include "orbitals/CalcElDens.h"
#include "orbitals/MOAccumulation.h"
#include "orbitals/OrbitalState.h"
#include "orbitals/SemiEmpDensity.h"
#include "session/Session.h"
#include "BenchFolder.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

fs::path SharedData() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    if (env && *env) return env;
    return fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "data";
}

// 100 atoms on a jittered lattice 1.5 Angstrom apart: C, N, O, S, Fe and H,
// 9 AOs for S and Fe under PM6; half the AOs occupied.
void PM6Molecule(Molecule& m, OrbitalState& o) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2), coef(-0.3, 0.3);
    const char* kinds[] = {"C", "N", "H", "O", "C", "H", "C", "S", "H", "Fe"};
    for (int n = 0; n < 100; ++n) {
        m.AtomElement.push_back(kinds[n % 10]);
        m.AtomX.push_back(1.5 * (n % 5) + jitter(rng));
        m.AtomY.push_back(1.5 * ((n / 5) % 5) + jitter(rng));
        m.AtomZ.push_back(1.5 * (n / 25) + jitter(rng));
    }
    m.MaxAtmNum = 100;
    o.MOBasisName = "PM6";
    o.NumAO = 0;
    for (const std::string& e : m.AtomElement) o.NumAO += SemiEmpAOCount("PM6", e);
    o.MOCoef.assign(size_t(o.NumAO), std::vector<double>(size_t(o.NumAO)));
    for (auto& row : o.MOCoef)
        for (double& c : row) c = coef(rng);
    o.NumOccupiedMO = o.NumAO / 2;
    o.Grid = MakeGridParams(2, 8);
}

void BM_AmmoniaAM1Density(benchmark::State& state) {
    const fs::path file = SharedData() / "gamess" / "nh3_ts_ir.dat";
    if (!fs::exists(file)) {
        state.SkipWithError("../shared/data/gamess/nh3_ts_ir.dat is absent");
        return;
    }
    vxbench::BenchFolder home("density");
    Session s(home.dir);
    s.Load.CurrentFileName = file.string();
    LoadGamessPunch4MO(s);
    s.Orbitals.NumOccupiedMO = 4;
    s.Orbitals.Grid = MakeGridParams(5, 16);
    for (auto _ : state) {
        s.Orbitals.Tables.Clear();  // the tables are part of every press
        if (!CalculateElDensWithSemiEmpMO(s, 2)) state.SkipWithError("the density was refused");
    }
    state.counters["points"] = double(s.Orbitals.DensityBoxGrid.Values.size());
}
BENCHMARK(BM_AmmoniaAM1Density)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PM6Density100Atoms(benchmark::State& state) {
    vxbench::BenchFolder home("density");
    Session s(home.dir);
    PM6Molecule(s.Mol, s.Orbitals);
    for (auto _ : state) {
        s.Orbitals.Tables.Clear();
        if (!CalculateElDensWithSemiEmpMO(s, 2)) state.SkipWithError("the density was refused");
    }
    state.counters["AOs"] = s.Orbitals.NumAO;
}
BENCHMARK(BM_PM6Density100Atoms)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same density with the per-atom members, orbital by orbital.
void BM_PM6Density100AtomsOrbitalByOrbital(benchmark::State& state) {
    vxbench::BenchFolder home("density");
    Session s(home.dir);
    PM6Molecule(s.Mol, s.Orbitals);
    OrbitalState& o = s.Orbitals;
    CalculateElDensWithSemiEmpMO(s, 1);  // tables and box
    const TableGrid tg{"PM6", o.Grid.GridPointsPerAxis, o.Grid.GridStep};
    for (auto _ : state) {
        std::fill(o.DensityBoxGrid.Values.begin(), o.DensityBoxGrid.Values.end(), 0.0);
        DensityAccumulation a{o.Tables, tg, s.Mol, o.Box, o.MOCoef, o.DensityBoxGrid, 0};
        for (int row = 0; row < o.NumOccupiedMO; ++row) {
            a.RunningAOIndex = 0;
            for (int j = 0; j < s.Mol.MaxAtmNum; ++j) {
                const std::string& el = s.Mol.AtomElement[size_t(j)];
                if (el == "H") AddSemiEmpElDensH(a, j, row);
                else if (ContainsDOrbital(el)) AddSemiEmpElDensPM6SPD(a, j, row);
                else AddSemiEmpElDensPM6SP(a, j, row);
            }
        }
        benchmark::DoNotOptimize(o.DensityBoxGrid.Values.data());
    }
}
BENCHMARK(BM_PM6Density100AtomsOrbitalByOrbital)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The $CUBE text of a 160^3 grid of densities spread over many decades.
void BM_ElDensCubeText(benchmark::State& state) {
    BoxGrid g;
    g.NX = g.NY = g.NZ = 160;
    g.Step = 0.0625;
    g.Values.resize(size_t(g.NX) * size_t(g.NY) * size_t(g.NZ));
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> e(-12, 2);
    for (double& v : g.Values) v = std::pow(10.0, e(rng));
    Molecule mol;
    Log log;
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = ElDensCubeText(g, mol, log);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_ElDensCubeText)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same text written as "CalcElDens.txt".
void BM_SaveCalculatedElDens(benchmark::State& state) {
    vxbench::BenchFolder home("density");
    Session s(home.dir);
    BoxGrid& g = s.Orbitals.DensityBoxGrid;
    g.NX = g.NY = g.NZ = 160;
    g.Step = 0.0625;
    g.Values.assign(size_t(g.NX) * size_t(g.NY) * size_t(g.NZ), 0.0123);
    size_t bytes = 0;
    for (auto _ : state) {
        if (!SaveCalculatedElDens(s, home.dir)) state.SkipWithError("the file was not written");
        bytes = size_t(fs::file_size(home.dir / kCalcElDensFile));
        s.log.Clear();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_SaveCalculatedElDens)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
