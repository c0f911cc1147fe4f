// Load speed of the GAMESS output loader on a generated optimisation output of
// 1 000 steps of 1 000 atoms (about 100 MB): the marker scans over the line
// buffer alone, and the whole load with its 999 step files. Bytes processed
// are the output's size, so the figures read as MB/s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "common/FileText.h"
#include "gamess/GamessOutput.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSteps = 1000;
constexpr int kAtoms = 1000;

// Carbon atoms on a 10 x 10 x 10 grid 1.5 Angstrom apart, shifted per step.
std::string Output() {
    std::string t = " EXECUTION OF GAMESS BEGUN Mon Aug  5 12:54:31 2019\n";
    t.reserve(size_t(kSteps) * kAtoms * 100);
    for (int s = 0; s < kSteps; ++s) {
        t += "\n NSERCH:  " + std::to_string(s) + "  E=     -382.0506677654\n";
        // Padding the size of a real step's orbital and gradient print.
        for (int k = 0; k < kAtoms / 2; ++k)
            t += "     1  C            1  C     0.0000000   0.0000000   0.0000000   0.0000000\n";
        t += " COORDINATES OF ALL ATOMS ARE (ANGS)\n   ATOM   CHARGE       X              Y              Z\n"
             " ------------------------------------------------------------\n";
        const double shift = 0.0001 * s;
        for (int a = 0; a < kAtoms; ++a)
            t += vx::Format(" C           6.0 %14.10f %14.10f %14.10f\n",
                            {1.5 * (a % 10) + shift, 1.5 * ((a / 10) % 10), 1.5 * (a / 100)});
        t += "\n FINAL RHF ENERGY IS     -382.0506677654 AFTER   8 ITERATIONS\n";
        t += " MAXIMUM GRADIENT =  0.0012345    RMS GRADIENT = 0.0004567\n";
    }
    return t + "      ***** EQUILIBRIUM GEOMETRY LOCATED *****\n";
}

struct Fixture {
    vxbench::BenchFolder folder{"gamess"};
    fs::path dir = folder.dir;
    fs::path file = dir / "opt.out";
    size_t bytes = 0;
    Fixture() {
        const std::string text = Output();
        bytes = text.size();
        vx::WriteWholeFileAtomic(file, text);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_GamessOutputScans(benchmark::State& state) {
    Fixture& f = Shared();
    vx::StringList lines;
    vx::LoadLines(f.file, lines);
    for (auto _ : state) {
        const vx::GamessGeometry g = vx::ParseAllGamessGeom(lines, true, false, false, false);
        benchmark::DoNotOptimize(g.Steps.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}
BENCHMARK(BM_GamessOutputScans)->Unit(benchmark::kMillisecond);

void BM_GamessOutputLoad(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        vx::Session s{f.dir};
        s.Load.CurrentFileName = f.file.string();
        vx::LoadGAMESS(s);
        benchmark::DoNotOptimize(s.Mol.MaxAtmNum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}
BENCHMARK(BM_GamessOutputLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
