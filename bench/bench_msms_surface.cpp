// Reading an MSMS surface: a generated vertex file of 1 000 000 vertices
// (about 87 MB) through ReadMsmsVertices, side by side with the XYZ reader's
// parse of an XYZ text of the same size. Both read from memory; compare their
// bytes per second.
//
// Replacing a surface: Tools > "Load MSMS vertex" of the same file from disk
// into a session without a surface (first) and again into that session
// (second, the loaded surface replaced), under the program's allocator
// settings; rounds of the two in turn, each in a fresh session. Counters:
// the medians and ranges (ms) and the second over the first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "app/MemoryPolicy.h"
#include "common/FileText.h"
#include "common/Text.h"
#include "results/surfaces/MsmsVertexLoader.h"
#include "session/Session.h"
#include "results/surfaces/MsmsOutput.h"
#include "io/XyzReader.h"

namespace {

constexpr int kMsmsBenchVertices = 1000000;

// MSMS's own layout: six "%9.3f" fields separated by a blank, then the face,
// sphere and type numbers.
const std::string& MsmsBenchVertText() {
    static const std::string text = [] {
        std::string t = "# MSMS solvent excluded surface vertices for bench.xyzr\n"
                        "#vertex #sphere density probe_r\n" +
                        vx::FormatInt(kMsmsBenchVertices, 7) + "    5000  3.00  1.50\n";
        t.reserve(size_t(kMsmsBenchVertices) * 88);
        for (int k = 0; k < kMsmsBenchVertices; ++k) {
            const double a = k * 0.001, b = k * 0.0007;
            const double nx = std::cos(a) * std::sin(b), ny = std::sin(a) * std::sin(b), nz = std::cos(b);
            for (const double v : {80 * nx + k % 7, 80 * ny - k % 5, 80 * nz, nx, ny, nz}) {
                vx::AppendFixed(t, v, 9, 3);
                t += ' ';
            }
            t += vx::FormatInt(k % 9000 + 1, 7) + " " + vx::FormatInt(k % 5000 + 1, 7) + "  2 \n";
        }
        return t;
    }();
    return text;
}

// An XYZ text of at least as many bytes, without count and title lines.
const std::string& MsmsBenchXyzText() {
    static const std::string text = [] {
        const size_t size = MsmsBenchVertText().size();
        std::string t;
        t.reserve(size + 64);
        for (int k = 0; t.size() < size; ++k) {
            t += k % 3 == 0 ? "O " : "H ";
            vx::AppendFixed(t, (k % 100) * 3.1, 14, 8);
            t += ' ';
            vx::AppendFixed(t, ((k / 100) % 100) * 3.1, 14, 8);
            t += ' ';
            vx::AppendFixed(t, (k / 10000) * 3.1, 14, 8);
            t += '\n';
        }
        return t;
    }();
    return text;
}

void BM_ReadMsmsVertices(benchmark::State& state) {
    const std::string& text = MsmsBenchVertText();
    size_t read = 0;
    for (auto _ : state) {
        vx::MsmsSurface surface;
        const std::string why = vx::ReadMsmsVertices(text, 3, {}, "bench.vert", surface);
        read = why.empty() ? surface.X.size() : 0;
        benchmark::DoNotOptimize(surface.X.data());
    }
    if (read != size_t(kMsmsBenchVertices)) state.SkipWithError("the vertices did not read whole");
    state.counters["vertices"] = double(read);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ParseXyzSameSize(benchmark::State& state) {
    const std::string& text = MsmsBenchXyzText();
    size_t atoms = 0;
    for (auto _ : state) {
        vx::ImportResult r = vx::ParseFreeFormattedXyz(text);
        atoms = r.Structure.X.size();
        benchmark::DoNotOptimize(atoms);
    }
    if (atoms == 0) state.SkipWithError("the XYZ text did not read");
    state.counters["atoms"] = double(atoms);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ReplaceMsmsSurface(benchmark::State& state) {
    vx::KeepFreedMemoryInProcess();
    vxbench::BenchFolder dir("msms-replace");
    const auto file = dir.dir / "bench.vert";
    if (!vx::WriteWholeFileAtomic(file, MsmsBenchVertText())) return state.SkipWithError("cannot write the file");
    using Clock = std::chrono::steady_clock;
    auto load = [&](vx::Session& s) {
        const auto t0 = Clock::now();
        const bool ok = vx::LoadMsmsVertexFile(s, file.string()) && s.Scene.Styles.PAAVertexCount == kMsmsBenchVertices;
        return ok ? std::chrono::duration<double, std::milli>(Clock::now() - t0).count() : -1.0;
    };
    std::vector<double> first, second;
    for (auto _ : state) {
        for (int round = 0; round < 7; ++round) {
            vx::Session s{dir.dir};
            const double a = load(s), b = load(s);
            if (a < 0 || b < 0) return state.SkipWithError("the surface did not load");
            if (round == 0) continue;  // warms the file and the allocator
            first.push_back(a);
            second.push_back(b);
        }
        state.SetIterationTime(0);
    }
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    const double f = first[first.size() / 2], g = second[second.size() / 2];
    state.counters["first_ms"] = f;
    state.counters["first_lo"] = first.front();
    state.counters["first_hi"] = first.back();
    state.counters["second_ms"] = g;
    state.counters["second_lo"] = second.front();
    state.counters["second_hi"] = second.back();
    state.counters["second_over_first"] = g / f;
}

BENCHMARK(BM_ReadMsmsVertices)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReplaceMsmsSurface)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseXyzSameSize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
