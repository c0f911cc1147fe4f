// Load speed of the GAMESS MD trajectory reader on a generated trajectory of
// 1 000 steps of 1 000 atoms: the whole load (read, parse, every step's bonds
// by the bond rule, 1 000 step files, one rebuild) and the per-step bonds
// alone. The counter "steps/s" is the figure to read.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "common/FileText.h"
#include "gamess/GamessMdTrajectory.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSteps = 1000;
constexpr int kAtoms = 1000;

// Chains of carbon atoms with a hydrogen now and then, 1.4 Angstrom apart
// along X and 3 Angstrom apart across, jiggled per step.
std::string Trajectory() {
    std::string t;
    t.reserve(size_t(kSteps) * (kAtoms + 2) * 52);
    for (int s = 0; s < kSteps; ++s) {
        t += vx::Format("%11d\n", {kAtoms});
        t += vx::Format("P=  %20.10f        K= %15.8f    T=  %10.3f t= %7.2f\n", {-382.05 - 0.0001 * s, 0.01, 300.0, 0.5 * s});
        for (int a = 0; a < kAtoms; ++a) {
            const double w = 0.01 * s + 0.7 * a;
            t += vx::Format("%3d %15.10f%15.10f%15.10f\n",
                            {a % 5 == 4 ? 1 : 6, 1.4 * (a % 10) + 0.05 * std::sin(w), 3.0 * ((a / 10) % 10) + 0.1 * std::cos(w),
                             3.0 * (a / 100)});
        }
    }
    return t;
}

struct Fixture {
    vxbench::BenchFolder folder{"md"};
    fs::path dir = folder.dir;
    fs::path file = dir / "big.trj";
    Fixture() { vx::WriteWholeFileAtomic(file, Trajectory()); }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_MdTrajectoryLoad(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        vx::Session s{f.dir};
        s.Load.CurrentFileName = f.file.string();
        vx::LoadGamessMdFile(s);
        if (s.Md.MDStepCount != kSteps) state.SkipWithError("the trajectory did not load");
    }
    state.counters["steps/s"] = benchmark::Counter(double(kSteps) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MdTrajectoryLoad)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_MdStepBonds(benchmark::State& state) {
    Fixture& f = Shared();
    vx::StringList lines;
    vx::LoadLines(f.file, lines);
    vx::MdTrajectory traj;
    std::string why;
    vx::ParseGamessMdTrajectory(lines, traj, why);
    vx::Settings set;
    size_t k = 0;
    for (auto _ : state) {
        const auto b = vx::ComputeMdStepBonds(set, traj.Element, traj.Tables.MDX[k], traj.Tables.MDY[k], traj.Tables.MDZ[k]);
        benchmark::DoNotOptimize(b.Pairs.size());
        k = (k + 1) % size_t(kSteps);
    }
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MdStepBonds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
