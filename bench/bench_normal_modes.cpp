// Normal-mode frames and spectra. The frames of a generated mode of the
// solvated protein of the shared data (pdb/BaceCgSystemAtomistic.pdb, 52 661
// atoms): one frame made on demand (counters: atoms, bonds, and the bytes kept
// for 401 frames against whole stored frames). The fine text grid (42 000
// points) of 9 000 IR bands, summed on 1 and on 4 threads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GeneratedMode.h"
#include "io/LoadDispatch.h"
#include "model/FrameState.h"
#include "results/viewers/NormalModeFrames.h"
#include "results/viewers/IrRamanPlot.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

struct NormalModeBenchModel {
    vx::Session s{fs::temp_directory_path().string()};
    bool ok = false;
    NormalModeBenchModel() {
        const fs::path p = vxbench::ModeBenchProtein();
        if (p.empty()) return;
        s.Load.CurrentFileName = p.string();
        vx::SelectLoadEngine(s);
        if (s.Mol.MaxAtmNum <= 0) return;
        ok = vxbench::BuildGeneratedModeFrames(s, 401);
    }
};

NormalModeBenchModel& BenchProteinModel() {
    static NormalModeBenchModel m;
    return m;
}

void BM_FrameOnDemand(benchmark::State& state) {
    NormalModeBenchModel& m = BenchProteinModel();
    if (!m.ok) {
        state.SkipWithError("pdb/BaceCgSystemAtomistic.pdb is not in the shared data");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // Each frame a new one: past the cache every time.
        const vx::AnimationFrame* f = vx::AnimationFrameAt(m.s.Frames, m.s.Mol, i);
        benchmark::DoNotOptimize(f);
        i = (i + 7) % 401;
    }
    const vx::ModeFrameSource& src = m.s.Frames.Mode;
    const double atoms = double(src.RestX.size()), bonds = double(src.BondFrom.size());
    state.counters["atoms"] = atoms;
    state.counters["bonds"] = bonds;
    double kept = 8 * 6 * atoms + 4 * 2 * bonds;  // what the frames are made from
    for (const vx::AnimationFrame& e : m.s.Frames.FrameCacheEntries)
        kept += 8 * double(e.X.size() * 3 + e.BondLength.size() * 3);
    state.counters["kept_bytes"] = kept;
    state.counters["stored_bytes_401"] = 401 * 8 * (3 * atoms + 3 * bonds);
}
BENCHMARK(BM_FrameOnDemand)->Unit(benchmark::kMillisecond);

void BM_SpectrumFineGrid(benchmark::State& state) {
    std::vector<double> freq, h;
    for (int i = 0; i < 9000; ++i) {
        freq.push_back(20 + 0.46 * i);
        h.push_back(100 * std::fabs(std::sin(i)));
    }
    const vx::SpectrumShape shape{20, 0.9614, 1};
    const int threads = int(state.range(0));
    const std::vector<double> serial = vx::GridSums(freq, h, shape, vx::SpectrumGrid::Fine, 1);
    bool same = true;
    for (auto _ : state) {
        const std::vector<double> sum = vx::GridSums(freq, h, shape, vx::SpectrumGrid::Fine, threads);
        same = same && sum == serial;
        benchmark::DoNotOptimize(sum.data());
    }
    if (!same) state.SkipWithError("the threaded sums differ from the serial sums");
}
BENCHMARK(BM_SpectrumFineGrid)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
