// Working out which lobe points and mesh segments can change a pixel of an
// 800 x 600 main view, for the frame tool's lobes: two spheres of radius 3
// Angstrom either side of the model, 100 000 points and 500 000 short
// segments each, seen from the default camera at zoom 20, on one thread and
// on all cores (points walked in SpatialOrder, as the drawing keeps them).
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
    std::vector<float> Points[2], Segments[2];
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
            const size_t points = 100000, segments = 500000;
            std::vector<float>& p = o.Points[k];
            for (size_t q = 0; q < points; ++q) {
                const double x = n(rng), y = n(rng), z = n(rng), r = std::sqrt(x * x + y * y + z * z) / 3;
                p.insert(p.end(), {float((k ? 4 : -4) + x / r), float(y / r), float(z / r)});
            }
            for (size_t s = 0; s < segments; ++s) {
                const size_t a = s % points, b = (s * 7 + 1) % points;
                for (int c = 0; c < 3; ++c) o.Segments[k].push_back(p[3 * a + size_t(c)]);
                for (int c = 0; c < 3; ++c)
                    o.Segments[k].push_back(float(0.9 * p[3 * a + size_t(c)] + 0.1 * p[3 * b + size_t(c)]));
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

void BM_KeepVisibleSegments(benchmark::State& state) {
    const Lobes& l = MakeLobes();
    const std::span<const float> runs[2] = {l.Segments[0], l.Segments[1]};
    std::vector<std::vector<uint32_t>> keep;
    LobeCullScratch scratch;
    for (auto _ : state) {
        KeepVisibleSegments(l.Raster, runs, keep, scratch, int(state.range(0)));
        benchmark::DoNotOptimize(keep.data());
    }
    state.counters["drawn"] = double(keep[0].size() + keep[1].size()) / 2;
}
BENCHMARK(BM_KeepVisibleSegments)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
