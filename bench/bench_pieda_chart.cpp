// The PIEDA chart on 2 000 fragments (1 999 000 pairs with every term,
// dispersion included): its creation (one pass over the pairs for the maxima
// and the stacked maximum) and one paint's display list with every slot drawn
// (stacked, thresholds and labels on).
#include <benchmark/benchmark.h>

#include <memory>

#include "fmo/analysis/ChartDrawing.h"
#include "fmo/analysis/PiedaChart.h"
#include "session/Session.h"

namespace {

constexpr int kFragments = 2000;

// Resizes every matrix before the first Set, then writes only j < i, so each pair is stored once
// and the diagonal is left alone: 2000 * 1999 / 2 = 1 999 000 pairs.
void Fill(vx::FmoAnalysisData& d) {
    const size_t n = kFragments;
    d.PIEDANumFrag = kFragments;
    for (auto* m : {&d.PairR, &d.PairQ, &d.PairTot, &d.PairEEE, &d.PairdDV, &d.PairEes, &d.PairEex, &d.PairEctmix,
                    &d.PairGsol, &d.PairEdisp})
        m->Resize(n);
    d.PairZ.Resize(n);
    d.FragDeltaQ.assign(n, 0.01);
    for (size_t i = 0; i < n; ++i) {
        d.PIEDAFragName.push_back("RES" + std::to_string(i + 1));
        for (size_t j = 0; j < i; ++j) {
            // The remainder is 0 to 96, so v runs from -48 to 48; i = 1, j = 0 gives 7 - 48 = -41.
            // The cast comes before the subtraction because size_t would wrap below zero.
            const double v = double((i * 7 + j * 13) % 97) - 48.0;
            // Pairs whose indices sum to a multiple of 5, such as 4 and 1, get distance 0.
            d.PairR.Set(i, j, (i + j) % 5 ? 1.5 : 0.0);
            d.PairTot.Set(i, j, v);
            // Ees and Eex take opposite signs whenever v is not 0: v = 10 gives 6 and -2.
            d.PairEes.Set(i, j, v * 0.6);
            d.PairEex.Set(i, j, -v * 0.2);
            d.PairEctmix.Set(i, j, v * 0.1);
            d.PairEdisp.Set(i, j, -0.3);
            d.PairGsol.Set(i, j, 0.05 * v);
            d.PairQ.Set(i, j, 0.0001 * v);
        }
    }
}

struct Chart {
    vx::Session s;
    Chart() { Fill(s.FmoData); }
};

Chart& Shared() {
    // Built on the first call and then shared by both benchmarks, so the fill stays outside their
    // timed loops.
    static Chart c;
    return c;
}

void BM_PiedaChartCreation2000(benchmark::State& state) {
    Chart& c = Shared();
    for (auto _ : state) {
        // A fresh form per iteration, so its construction and destruction are timed too.
        vx::PiedaChartForm f(c.s);
        f.FormCreate("");
        benchmark::DoNotOptimize(f.MaxStackCol);
    }
}
BENCHMARK(BM_PiedaChartCreation2000)->Unit(benchmark::kMillisecond);

void BM_PiedaChartDisplayList2000(benchmark::State& state) {
    Chart& c = Shared();
    vx::PiedaChartForm f(c.s);
    f.FormCreate("");
    f.SetPosition(2, 2);
    f.SetCheck(8, true);
    f.SetPosition(5, 100);
    f.SetCheck(11, true);
    // Declared outside the loop so that the counter can read the last iteration's list.
    vx::ChartDisplayList list;
    for (auto _ : state) {
        vx::BuildPiedaChart(f, c.s.FmoData, c.s.Fmo.Colors, false, list);
        benchmark::DoNotOptimize(list.Ops.data());
    }
    state.counters["ops"] = double(list.Ops.size());
}
BENCHMARK(BM_PiedaChartDisplayList2000)->Unit(benchmark::kMillisecond);

}  // namespace

