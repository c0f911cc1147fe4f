// Load speed of the GAMESS MD trajectory reader on a generated trajectory of
// 1 000 steps of 1 000 atoms: the whole load (read, parse, every step's bonds
// by the bond rule, 1 000 step files, one rebuild) and the per-step bonds
// alone. The counter "steps/s" is the figure to read. Then showing one step
// of a trajectory of 1 000 steps of 5 000 atoms as the MD viewer does (from
// the tables into the model arrays) side by side with loading that step's
// MD_<s>.pdb through the PDB loader; both give the same atoms and bonds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "app/ResultOpeners.h"
#include "common/FileText.h"
#include "gamess/GamessMdTrajectory.h"
#include "io/PdbLoader.h"
#include "results/viewers/TrajectoryViewer.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSteps = 1000;
constexpr int kAtoms = 1000;

// Chains of carbon atoms with a hydrogen now and then, 1.4 Angstrom apart
// along X and 3 Angstrom apart across, jiggled per step.
std::string Trajectory(int atoms = kAtoms) {
    std::string t;
    t.reserve(size_t(kSteps) * size_t(atoms + 2) * 52);
    for (int s = 0; s < kSteps; ++s) {
        t += vx::Format("%11d\n", {atoms});
        t += vx::Format("P=  %20.10f        K= %15.8f    T=  %10.3f t= %7.2f\n", {-382.05 - 0.0001 * s, 0.01, 300.0, 0.5 * s});
        for (int a = 0; a < atoms; ++a) {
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

// ---- showing a step: from the tables against loading its file ----------------

constexpr int kShowAtoms = 5000;

// The bonds of the model as sorted pairs.
std::vector<std::pair<int, int>> MdBenchBonds(const vx::Molecule& m) {
    std::vector<std::pair<int, int>> b;
    for (int k = 0; k < m.BondCount; ++k) {
        const int x = m.BondList[0][size_t(k)], y = m.BondList[1][size_t(k)];
        b.emplace_back(std::min(x, y), std::max(x, y));
    }
    std::sort(b.begin(), b.end());
    return b;
}

struct ShowFixture {
    vxbench::BenchFolder folder{"md-show"};
    vx::Session s{folder.dir};
    vx::TrajectoryViewerForm* viewer = nullptr;
    std::string error;
    ShowFixture() {
        const fs::path file = folder.dir / "show.trj";
        vx::WriteWholeFileAtomic(file, Trajectory(kShowAtoms));
        s.Load.CurrentFileName = file.string();
        vx::LoadGamessMdFile(s);
        s.recorded().Forms = {"Form157"};
        vx::GamessMDTrajectoryViewer1Click(s);
        viewer = vx::OpenTrajectoryViewer(s, vx::ViewerKind::Md);
        if (s.Md.MDStepCount != kSteps || !viewer) {
            error = "the trajectory did not load";
            return;
        }
        // The same atoms and bonds both ways, on a few steps.
        for (int k : {1, 500, 999}) {
            viewer->ScrollBar1Change(k);
            vx::Session other{folder.dir};
            other.Load.CurrentFileName = StepFile(k);
            vx::LoadPDB(other);
            const vx::Molecule &a = s.Mol, &b = other.Mol;
            if (a.MaxAtmNum != b.MaxAtmNum || MdBenchBonds(a) != MdBenchBonds(b)) error = "the bonds differ";
            for (int i = 0; i < a.MaxAtmNum && error.empty(); ++i)
                if (std::abs(a.AtomX[size_t(i)] - b.AtomX[size_t(i)]) > 6e-4 ||
                    std::abs(a.AtomY[size_t(i)] - b.AtomY[size_t(i)]) > 6e-4 ||
                    std::abs(a.AtomZ[size_t(i)] - b.AtomZ[size_t(i)]) > 6e-4)
                    error = "the atoms differ";
        }
    }
    std::string StepFile(int k) const { return (fs::path(s.Md.MDFileName) / ("MD_" + std::to_string(k) + ".pdb")).string(); }
};

ShowFixture& ShowShared() {
    static ShowFixture f;
    return f;
}

void BM_MdShowStepFromTables(benchmark::State& state) {
    ShowFixture& f = ShowShared();
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    int k = 0;
    for (auto _ : state) {
        f.viewer->ScrollBar1Change(k);
        benchmark::DoNotOptimize(f.s.Mol.BondCount);
        k = (k + 7) % kSteps;
    }
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MdShowStepFromTables)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MdShowStepByLoadPDB(benchmark::State& state) {
    ShowFixture& f = ShowShared();
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    vx::Session other{f.folder.dir};
    int k = 0;
    for (auto _ : state) {
        other.Load.CurrentFileName = f.StepFile(k);
        vx::LoadPDB(other);
        benchmark::DoNotOptimize(other.Mol.BondCount);
        k = (k + 7) % kSteps;
    }
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MdShowStepByLoadPDB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
