// Load speed of Tinker XYZ files: a generated box of 33 333 waters (99 999
// atoms, the most the atom records number) with their O-H partners, and the
// solvated protein ../shared/data/tinker/ubiquitin.xyz, each read from disk,
// converted and rebuilt in a fresh session.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "common/FileText.h"
#include "io/TinkerReader.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaters = 33333;
constexpr double kSpacing = 3.1;
// 33 cubed is 35,937, so a cube of this side has room for all 33,333 molecules.
constexpr int kSide = 33;

std::string TinkerWaters() {
    std::string t = std::to_string(3 * kWaters) + "  water box\n";
    for (int k = 0; k < kWaters; ++k) {
        // The index is split into column, row and layer: k = 1100 gives 11, 0 and 1, so the oxygen
        // lies at 34.1, 0, 3.1.
        const double ox = (k % kSide) * kSpacing, oy = ((k / kSide) % kSide) * kSpacing,
                     oz = (k / (kSide * kSide)) * kSpacing;
        const int o = 3 * k + 1;
        // After the coordinates come the atom type and the serials of the bonded atoms. Each bond
        // is listed from both ends, and serials start at 1, ending with 99999.
        t += vx::Format("%6d  OW %11.6f %11.6f %11.6f %5d %5d %5d\n", {o, ox, oy, oz, 1, o + 1, o + 2});
        t += vx::Format("%6d  HW %11.6f %11.6f %11.6f %5d %5d\n", {o + 1, ox + 0.9572, oy, oz, 2, o});
        t += vx::Format("%6d  HW %11.6f %11.6f %11.6f %5d %5d\n", {o + 2, ox - 0.24, oy + 0.9266, oz, 2, o});
    }
    return t;
}

fs::path SharedData() {
    // An empty variable counts as unset. The fallback starts from this source file's path, not
    // from the working directory's.
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    if (env && *env) return env;
    return fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "data";
}

struct TempFolder {
    fs::path path;
    TempFolder() {
        // The process id keeps runs at the same time from sharing, and deleting, one folder.
        path = fs::temp_directory_path() / ("vexil-bench-tinker-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload reports a failure without throwing, which a destructor must not
        // do.
        fs::remove_all(path, ec);
    }
};

void LoadFile(benchmark::State& state, const fs::path& file, const fs::path& home, int wantAtoms) {
    int atoms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new session per iteration keeps one load from reusing another's state; building and
        // destroying it are left out of the timing.
        auto s = std::make_unique<vx::Session>(home);
        s->Load.CurrentFileName = file.string();
        state.ResumeTiming();
        vx::LoadTinker(*s);
        atoms = s->Mol.MaxAtmNum;
        benchmark::DoNotOptimize(s->Mol.BondCount);
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    // Checks the last iteration's count, so a truncated load is not reported as a fast one.
    if (atoms != wantAtoms) state.SkipWithError("the file did not load whole");
    state.counters["atoms"] = atoms;
    state.SetItemsProcessed(int64_t(state.iterations()) * atoms);
}

void BM_LoadTinkerWaters(benchmark::State& state) {
    TempFolder dir;
    const fs::path file = dir.path / "waters.xyz";
    if (!vx::WriteWholeFileAtomic(file, TinkerWaters())) {
        state.SkipWithError("cannot write the file");
        return;
    }
    // The folder also serves as the session's home, so dir has to live until the loads are done.
    LoadFile(state, file, dir.path, 3 * kWaters);
}

void BM_LoadTinkerUbiquitin(benchmark::State& state) {
    const fs::path file = SharedData() / "tinker" / "ubiquitin.xyz";
    if (!fs::exists(file)) {
        state.SkipWithError("../shared/data/tinker/ubiquitin.xyz is absent");
        return;
    }
    TempFolder dir;
    LoadFile(state, file, dir.path, 9737);
}

BENCHMARK(BM_LoadTinkerWaters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTinkerUbiquitin)->Unit(benchmark::kMillisecond);

}  // namespace
