// Read speed of the $CUBE density and potential reader on a generated punch
// file with two grids of 100 x 100 x 100 points (about 28 MB): the values
// reader over the line buffer, and the whole load. Bytes processed are the
// file's size (the values' share for the reader), so the figures read as MB/s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "CubePunchText.h"
#include "PeakMemory.h"
#include "common/FileText.h"
#include "gamess/GamessCube.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kN = 100;

std::string Group(const char* title) {
    std::string t = " $CUBE\n " + std::string(title) + "\n\n";
    vxbench::AppendCubeAxes(t, kN, "%5d%12.6f%12.6f%12.6f\n", "%5d%12.6f%12.6f%12.6f\n");
    t += "    6    6.000000    0.000000    0.000000    0.000000\n";
    vxbench::AppendCubeValues(t, kN, 1);
    return t + " $END\n";
}

struct Fixture {
    vxbench::BenchFolder folder{"cube"};
    fs::path file = folder.dir / "grid.pun";
    size_t bytes = 0;
    Fixture() {
        const std::string text = Group("ELECTRON DENSITY") + Group("ES POTENTIAL");
        bytes = text.size();
        vx::WriteWholeFileAtomic(file, text);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_CubeValues(benchmark::State& state) {
    Fixture& f = Shared();
    vx::StringList lines;
    vx::LoadLines(f.file, lines);
    vx::CubeHeader h;
    std::string why;
    vx::ReadCubeHeader(lines, 0, h, why);
    std::vector<double> values;
    for (auto _ : state) {
        double lo, hi;
        vx::ReadCubeValues(lines, 8, h, values, lo, hi, why);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes / 2));
}
BENCHMARK(BM_CubeValues)->Unit(benchmark::kMillisecond);

void BM_CubeLoad(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        vx::Session s{f.folder.dir};
        s.Load.CurrentFileName = f.file.string();
        vx::LoadGamessPunchElDensElPot(s);
        benchmark::DoNotOptimize(s.Orbitals.CubeGrid.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}
BENCHMARK(BM_CubeLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// The memory of the whole load of two grids of n x n x n points, in a child
// process: the peak it adds (MiB) against the two grids' values alone.
void BM_CubeLoadMemory(benchmark::State& state) {
    const int n = int(state.range(0));
    vxbench::BenchFolder folder{"cube-memory"};
    const fs::path file = folder.dir / "grid.pun";
    {
        auto group = [&](const char* title) {
            std::string t = " $CUBE\n " + std::string(title) + "\n\n";
            vxbench::AppendCubeAxes(t, n, "%5d%12.6f%12.6f%12.6f\n", "%5d%12.6f%12.6f%12.6f\n");
            t += "    6    6.000000    0.000000    0.000000    0.000000\n";
            vxbench::AppendCubeValues(t, n, 1);
            return t + " $END\n";
        };
        vx::WriteWholeFileAtomic(file, group("ELECTRON DENSITY") + group("ES POTENTIAL"));
    }
    struct Out {
        long peakKb = -1;
        bool loaded = false;
    } r;
    for (auto _ : state)
        r = vxbench::PeakInChild<Out>([&](Out& o) {
            vx::Session s{folder.dir};
            s.Load.CurrentFileName = file.string();
            vx::LoadGamessPunchElDensElPot(s);
            o.loaded = s.Orbitals.PotentialLoaded && s.Orbitals.CubeGrid.size() == size_t(n) * n * n;
        });
    if (!r.loaded) state.SkipWithError("the grids did not load");
    state.counters["peak_MiB"] = double(r.peakKb) / 1024;
    state.counters["grids_MiB"] = 2.0 * n * n * n * sizeof(double) / (1 << 20);
}
BENCHMARK(BM_CubeLoadMemory)->Arg(150)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
