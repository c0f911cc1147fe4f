// Read speed of the $CUBE orbital reader on a generated punch file with four
// orbitals on a grid of 100 x 100 x 100 points (about 50 MB): the values
// reader over the line buffer (bytes: the values' share of the file), and the
// whole load (bytes: the file), so the figures read as MB/s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "CubePunchText.h"
#include "common/FileText.h"
#include "gamess/GamessCubeOrbitals.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kN = 100;
constexpr int kM = 4;

struct Fixture {
    vxbench::BenchFolder folder{"cubemo"};
    fs::path file = folder.dir / "orbitals.pun";
    size_t bytes = 0, valueBytes = 0;
    Fixture() {
        std::string t = " $DATA\ncarbon\nC1       0\nC           6.0      0.0000000000      0.0000000000      0.0000000000\n"
                        "   STO     3\n        \n $END\n $CUBE\n orbitals\n Orbitals #     1    2    3    4\n";
        vxbench::AppendCubeAxes(t, kN, "%4d%13.6f%13.6f%13.6f\n", "%4d%11.6f%11.6f%11.6f\n");
        t += "   6    6.0000     0.000000     0.000000     0.000000\n";
        const size_t head = t.size();
        vxbench::AppendCubeValues(t, kN, kM);
        valueBytes = t.size() - head;
        t += " $END\n";
        bytes = t.size();
        vx::WriteWholeFileAtomic(file, t);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_CubeOrbitalValues(benchmark::State& state) {
    Fixture& f = Shared();
    vx::StringList lines;
    vx::LoadLines(f.file, lines);
    vx::CubeOrbitalPunch punch;
    std::string why;
    for (auto _ : state) {
        if (!vx::ParseGamessPunch4CubeMO(lines, 7, kM, 1, punch, why)) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(punch.Grid.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.valueBytes));
}
BENCHMARK(BM_CubeOrbitalValues)->Unit(benchmark::kMillisecond);

void BM_CubeOrbitalLoad(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        vx::Session s{f.folder.dir};
        s.Load.CurrentFileName = f.file.string();
        vx::LoadGamessPunchCubeMO(s);
        if (s.Orbitals.CubeMOGrid.size() != size_t(kN) * kN * kN * kM) state.SkipWithError("the orbitals were not read");
        benchmark::DoNotOptimize(s.Orbitals.CubeMOGrid.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}
BENCHMARK(BM_CubeOrbitalLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
