// The pair map's painter on 2 000 fragments at pitch 4 (an 8 000-pixel map):
// one frame of an exposed window-sized part, and a 4 000-pixel extract
// painted off screen and saved as PNG.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include "../PairMapData.h"
#include "fmo/analysis/ui/MapPainter.h"

using namespace vx;

namespace {

struct Map {
    FmoAnalysisData d;
    BandGrid g;
    MapPicture pic;
    Map(int n, int ps) : d(PairMapData(n)) {
        BandGridKey k;
        k.N = n;
        k.Quantity = MapQuantity::Tot;
        k.Levels = DefaultMapLevels().Set[kTotSet];
        k.ToX = k.ToY = n - 1;
        UpdateBandGrid(k, d, g);
        pic.Grid = &g;
        for (int b = 0; b < kBandCount; ++b) pic.Colors[size_t(b)] = 0x010101 * (b * 17);
        pic.ps = ps;
        pic.Cursor = true;
        pic.cur_x = pic.cur_y = n / 2;
    }
};

void BM_PairMapPaintExposed(benchmark::State& state) {
    Map m(2000, 4);
    QImage screen(900, 800, QImage::Format_RGB32);
    int k = 0;
    for (auto _ : state) {
        QPainter p(&screen);
        // The scrolled view: the exposed part moves over the map.
        const int at = (k++ * 797) % (8000 - 900);
        p.translate(-at, -at);
        PaintPairMap(p, m.pic, QRect(at, at, 900, 800));
    }
    state.SetLabel("8000 px map, 900 x 800 exposed");
}
BENCHMARK(BM_PairMapPaintExposed)->Unit(benchmark::kMillisecond);

void BM_PairMapExtractPng(benchmark::State& state) {
    Map m(1000, 4);  // 4 000 pixels square
    QTemporaryDir dir;
    for (auto _ : state) {
        const QImage img = RenderPairMap(m.pic);
        benchmark::DoNotOptimize(img.save(dir.filePath("extract.png"), "PNG"));
    }
    state.SetLabel("4000 x 4000 px to PNG");
}
BENCHMARK(BM_PairMapExtractPng)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
