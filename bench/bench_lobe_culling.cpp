// Working out which lobe points can change a pixel of an 800 x 600 main
// view, for the frame tool's lobes: two spheres of radius 3 Angstrom either
// side of the model, 100 000 points each, seen from the default camera at
// zoom 20, on one thread and on all cores (points walked in SpatialOrder, as
// the drawing keeps them).
// The counters give how many are left to draw.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "render/LobeCulling.h"
#include "render/SceneTransform.h"
#include "render/ViewState.h"

using namespace vx;

namespace {

struct Lobes {
    std::vector<float> Points[2];
    std::vector<float> Sorted[2];  // the points in SpatialOrder
    std::vector<uint32_t> Orders[2];
    LobeRaster Raster;
};

const Lobes& MakeLobes() {
    static const Lobes l = [] {
        Lobes o;
        std::mt19937 rng(11);
        std::normal_distribution<double> n(0, 1);
        for (int k = 0; k < 2; ++k) {
            const size_t points = 100000;
            std::vector<float>& p = o.Points[k];
            for (size_t q = 0; q < points; ++q) {
                const double x = n(rng), y = n(rng), z = n(rng), r = std::sqrt(x * x + y * y + z * z) / 3;
                p.insert(p.end(), {float((k ? 4 : -4) + x / r), float(y / r), float(z / r)});
            }
        }
        for (int k = 0; k < 2; ++k) {
            SpatialOrder(o.Points[k], o.Orders[k]);
            for (uint32_t q : o.Orders[k])
                o.Sorted[k].insert(o.Sorted[k].end(), o.Points[k].begin() + 3 * q, o.Points[k].begin() + 3 * q + 3);
        }
        ViewState v;
        v.Zoom = 20;
        o.Raster.ModelView = ViewModelMatrix(v);
        o.Raster.Projection = ProjectionMatrix(SetProjection(v, 800, 600));
        o.Raster.Viewport = {0, 0, 800, 600};
        return o;
    }();
    return l;
}

void BM_KeepVisiblePoints(benchmark::State& state) {
    const Lobes& l = MakeLobes();
    const std::span<const float> runs[2] = {l.Sorted[0], l.Sorted[1]};
    const std::span<const uint32_t> orders[2] = {l.Orders[0], l.Orders[1]};
    std::vector<std::vector<uint32_t>> keep;
    LobeCullScratch scratch;
    for (auto _ : state) {
        KeepVisiblePoints(l.Raster, runs, orders, int(state.range(1)), keep, scratch, int(state.range(0)));
        benchmark::DoNotOptimize(keep.data());
    }
    state.counters["drawn"] = double(keep[0].size() + keep[1].size());
}
BENCHMARK(BM_KeepVisiblePoints)->Args({1, 1})->Args({0, 1})->Args({0, 2})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
