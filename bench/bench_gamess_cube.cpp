// Read speed of the $CUBE density and potential reader on a generated punch
// file with two grids of 100 x 100 x 100 points (about 28 MB): the values
// reader over the line buffer, and the whole load. Bytes processed are the
// file's size (the values' share for the reader), so the figures read as MB/s.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/FileText.h"
#include "io/GamessCube.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kN = 100;

std::string Group(const char* title) {
    std::string t = " $CUBE\n " + std::string(title) + "\n\n";
    char l[128];
    std::snprintf(l, sizeof l, "%5d%12.6f%12.6f%12.6f\n", 1, -5.0, -5.0, -5.0);
    t += l;
    for (int k = 0; k < 3; ++k) {
        std::snprintf(l, sizeof l, "%5d%12.6f%12.6f%12.6f\n", kN, k == 0 ? 0.1 : 0.0, k == 1 ? 0.1 : 0.0,
                      k == 2 ? 0.1 : 0.0);
        t += l;
    }
    t += "    6    6.000000    0.000000    0.000000    0.000000\n";
    t.reserve(t.size() + size_t(kN) * kN * (kN * 13 + 20));
    for (int x = 0; x < kN; ++x)
        for (int y = 0; y < kN; ++y)
            for (int z = 0; z < kN; ++z) {
                std::snprintf(l, sizeof l, "%13.5E", 1.0 / (1 + x * x + y * y + z * z));
                t += l;
                if (z % 6 == 5 || z == kN - 1) t += '\n';
            }
    return t + " $END\n";
}

struct Fixture {
    fs::path dir = fs::temp_directory_path() / ("vexil-bench-cube-" + std::to_string(::getpid()));
    fs::path file = dir / "grid.pun";
    size_t bytes = 0;
    Fixture() {
        fs::create_directories(dir);
        const std::string text = Group("ELECTRON DENSITY") + Group("ES POTENTIAL");
        bytes = text.size();
        vx::WriteWholeFileAtomic(file, text);
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(dir, ec);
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
        vx::Session s{f.dir};
        s.Load.CurrentFileName = f.file.string();
        vx::LoadGamessPunchElDensElPot(s);
        benchmark::DoNotOptimize(s.Orbitals.CubeGrid.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}
BENCHMARK(BM_CubeLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
