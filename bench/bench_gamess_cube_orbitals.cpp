// Read speed of the $CUBE orbital reader on a generated punch file with four
// orbitals on a grid of 100 x 100 x 100 points (about 50 MB): the values
// reader over the line buffer (bytes: the values' share of the file), and the
// whole load (bytes: the file), so the figures read as MB/s.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/FileText.h"
#include "io/GamessCubeOrbitals.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kN = 100;
constexpr int kM = 4;

struct Fixture {
    fs::path dir = fs::temp_directory_path() / ("vexil-bench-cubemo-" + std::to_string(::getpid()));
    fs::path file = dir / "orbitals.pun";
    size_t bytes = 0, valueBytes = 0;
    Fixture() {
        fs::create_directories(dir);
        std::string t = " $DATA\ncarbon\nC1       0\nC           6.0      0.0000000000      0.0000000000      0.0000000000\n"
                        "   STO     3\n        \n $END\n $CUBE\n orbitals\n Orbitals #     1    2    3    4\n";
        char l[128];
        std::snprintf(l, sizeof l, "%4d%13.6f%13.6f%13.6f\n", 1, -5.0, -5.0, -5.0);
        t += l;
        for (int k = 0; k < 3; ++k) {
            std::snprintf(l, sizeof l, "%4d%11.6f%11.6f%11.6f\n", kN, k == 0 ? 0.1 : 0.0, k == 1 ? 0.1 : 0.0,
                          k == 2 ? 0.1 : 0.0);
            t += l;
        }
        t += "   6    6.0000     0.000000     0.000000     0.000000\n";
        const size_t head = t.size();
        t.reserve(head + size_t(kN) * kN * (kN * kM * 13 + 80));
        for (int x = 0; x < kN; ++x)
            for (int y = 0; y < kN; ++y) {
                int n = 0;
                for (int z = 0; z < kN; ++z)
                    for (int m = 0; m < kM; ++m) {
                        std::snprintf(l, sizeof l, "%13.5E", (m % 2 ? -1.0 : 1.0) / (1 + x * x + y * y + z * z + m));
                        t += l;
                        if (++n % 6 == 0) t += '\n';
                    }
                if (n % 6) t += '\n';
            }
        valueBytes = t.size() - head;
        t += " $END\n";
        bytes = t.size();
        vx::WriteWholeFileAtomic(file, t);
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
        vx::Session s{f.dir};
        s.Load.CurrentFileName = f.file.string();
        vx::LoadGamessPunchCubeMO(s);
        if (s.Orbitals.CubeMOGrid.size() != size_t(kN) * kN * kN * kM) state.SkipWithError("the orbitals were not read");
        benchmark::DoNotOptimize(s.Orbitals.CubeMOGrid.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}
BENCHMARK(BM_CubeOrbitalLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
