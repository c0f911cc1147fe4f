#pragma once
// Pair data of n fragments for the map benchmarks: distances and totals
// spread over every band, a tenth of the pairs bonded (distance 0).
#include <random>

#include "fmo/analysis/FmoAnalysis.h"

inline vx::FmoAnalysisData PairMapData(int n) {
    vx::FmoAnalysisData d;
    d.PIEDANumFrag = n;
    for (auto* m : {&d.PairR, &d.PairTot, &d.PairEEE, &d.PairdDV}) m->Resize(size_t(n));
    d.PairQ.Resize(size_t(n));
    d.FragDeltaQ.assign(size_t(n), 0.01);
    std::mt19937 rng(59);
    std::uniform_real_distribution<double> r(0, 12), e(-14, 14);
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            d.PairR.Set(size_t(i), size_t(j), (i + j) % 10 == 0 ? 0.0 : r(rng));
            d.PairTot.Set(size_t(i), size_t(j), e(rng));
        }
    d.Revision = 1;
    return d;
}
