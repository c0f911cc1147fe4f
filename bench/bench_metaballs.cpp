// One frame of the "OpenGL Test" window without GL: the five balls moved,
// the field evaluated at every grid point and the surface polygonised, at
// the finest grid (50: 132 651 points, 125 000 cubes) and the start grid (31).
#include <benchmark/benchmark.h>

#include "render/MarchingCubes.h"

namespace {

void BM_MetaballFrame(benchmark::State& state) {
    vx::MetaballField field;  // the grid is allocated here, once
    field.InitGrid(int(state.range(0)));
    int t = 0;
    long triangles = 0;
    for (auto _ : state) {
        field.MoveBalls(t += 100);
        field.Evaluate();
        float sink = 0;
        field.Polygonise([&](const vx::TGLCoord& a, const vx::TGLCoord& b, const vx::TGLCoord& c) {
            sink += a.X + b.Y + c.Z;
            ++triangles;
        });
        benchmark::DoNotOptimize(sink);
    }
    state.counters["triangles/frame"] = double(triangles) / double(state.iterations());
}
BENCHMARK(BM_MetaballFrame)->Arg(50)->Arg(31)->Unit(benchmark::kMillisecond);

}  // namespace
