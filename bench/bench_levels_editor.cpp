// The levels editor's rows under a stream of 100 000 random user events:
// scroll-bar moves (which the order rules may correct, re-entering the
// row's handler) and typed levels committed with Enter, over the signed
// total-interaction set and the distance set, with the store and the
// repaint request of every change.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "common/Text.h"
#include "fmo/analysis/LevelsEditor.h"

namespace {

struct Event {
    bool enter;
    int row, position;
    std::string text;
};

std::vector<Event> Events(int n) {
    std::mt19937 rng(62);
    std::uniform_int_distribution<int> row(1, 10), position(0, 100000), kind(0, 3);
    std::uniform_real_distribution<double> level(-120, 120);
    std::vector<Event> ev;
    ev.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        Event e{kind(rng) == 0, row(rng), position(rng), {}};
        if (e.enter) e.text = vx::FloatToStrF(level(rng), 4);
        ev.push_back(std::move(e));
    }
    return ev;
}

void BM_RandomScrollAndEnter(benchmark::State& state) {
    const std::vector<Event> events = Events(100000);
    const bool distance = state.range(0) != 0;
    for (auto _ : state) {
        vx::MapLevels levels = vx::DefaultMapLevels();
        bool loading = false;
        int repaints = 0;
        vx::QuantitySelection sel;
        (distance ? sel.R : sel.Tot) = true;
        vx::LevelsEditorBinding b;
        b.Levels = &levels;
        b.Loading = &loading;
        b.Selection = [&sel] { return sel; };
        b.Repaint = [&repaints] { ++repaints; };
        vx::LevelsEditorForm f(vx::Form126Profile(), b);
        f.LoadLevels(distance ? vx::kRSet : vx::kTotSet);
        for (const Event& e : events) {
            if (e.enter) {
                f.Edit[size_t(e.row)] = e.text;
                f.EditEnter(e.row);
            } else {
                f.SetPosition(e.row, e.position);
            }
        }
        benchmark::DoNotOptimize(levels);
        benchmark::DoNotOptimize(repaints);
    }
}
BENCHMARK(BM_RandomScrollAndEnter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
