// The band grid of the 2D pair map on 2 000 fragments: a full recomputation
// (new data, quantity, levels, mode, threshold or range) and the unchanged
// case that every repaint meets.
#include <benchmark/benchmark.h>

#include "PairMapData.h"
#include "fmo/analysis/PairMap.h"

using namespace vx;

namespace {

BandGridKey Key(int n) {
    BandGridKey k;
    k.N = n;
    k.Quantity = MapQuantity::Tot;
    k.Levels = DefaultMapLevels().Set[kTotSet];
    k.ToX = k.ToY = n - 1;
    k.Revision = 1;
    return k;
}

void BM_PairMapGridRebuild(benchmark::State& state) {
    const int n = int(state.range(0));
    const FmoAnalysisData d = PairMapData(n);
    BandGrid g;
    BandGridKey k = Key(n);
    for (auto _ : state) {
        k.Threshold = !k.Threshold;  // a changed input: everything again
        k.TH_M = -0.5;
        k.TH_P = 0.5;
        benchmark::DoNotOptimize(UpdateBandGrid(k, d, g));
    }
    state.SetLabel(std::to_string(n) + " fragments");
}
BENCHMARK(BM_PairMapGridRebuild)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_PairMapGridUnchanged(benchmark::State& state) {
    const int n = int(state.range(0));
    const FmoAnalysisData d = PairMapData(n);
    BandGrid g;
    const BandGridKey k = Key(n);
    UpdateBandGrid(k, d, g);
    for (auto _ : state) benchmark::DoNotOptimize(UpdateBandGrid(k, d, g));
}
BENCHMARK(BM_PairMapGridUnchanged)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
