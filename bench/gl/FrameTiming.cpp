// Frames per second of the main view's scene and the time of one click, for
// the generated protein of the load benchmark (about 90 000 atoms) and for a
// cut of its first 5 000 atoms, in ball and stick, CPK and stick, drawn into
// an 800 x 600 off-screen frame buffer. Run under a virtual X server with the
// software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/bench/frame_timing [frames] [selection] [fixed]
// Each style is timed with the shaders (when the context has them) and, unless
// the third argument is 0, with the fixed-function path; a click is timed on
// the CPU and, when the second argument is 1, also by the selection pass of
// OpenGL.
#include <QGuiApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "BenchModel.h"
#include "common/FileText.h"
#include "io/PdbLoader.h"
#include "render/ScenePick.h"
#include "render/StyleCommands.h"
#include "session/Session.h"
#include "render/gl/Scene.h"

using namespace vx;

namespace {

namespace fs = std::filesystem;
using vxbench::Clock;
using vxbench::Load;
using vxbench::Seconds;
long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Frames per second over `frames` frames after one untimed frame; the time
// of that first frame goes to `first`.
double TimeFrames(Session& s, SceneContext& ctx, int frames, int w, int h, double* first) {
    SetProjectionGL(s.View, w, h);
    auto t0 = Clock::now();
    DrawScene(s, ctx);
    glFinish();
    if (first) *first = Seconds(t0);
    const TRotmat start = s.View.ViewRotation;
    t0 = Clock::now();
    for (int f = 0; f < frames; ++f) {
        // A small turn about Y per frame, as a drag gives.
        const double c = std::cos(0.02 * f), sn = std::sin(0.02 * f);
        s.View.ViewRotation = {c, 0, -sn, 0, 0, 1, 0, 0, sn, 0, c, 0, 0, 0, 0, 1};
        DrawScene(s, ctx);
    }
    glFinish();
    s.View.ViewRotation = start;
    return frames / Seconds(t0);
}

}  // namespace

int main(int argc, char** argv) {
    vxbench::SetBenchFormat();
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bool selection = argc > 2 && std::atoi(argv[2]) == 1;
    const bool fixedToo = !(argc > 3 && std::atoi(argv[3]) == 0);

    const int w = 800, h = 600;
    vxbench::OffscreenFrame frame(w, h);
    if (!frame.Ok()) return 1;

    const fs::path dir = fs::temp_directory_path() / ("vexil-bench-gl-" + std::to_string(::getpid()));
    fs::create_directories(dir / "home");
    for (int cut : {0, 5000}) {
        Session s{dir / "home"};
        s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
        const auto t0 = Clock::now();
        if (!Load(s, dir, cut)) {
            std::fprintf(stderr, "the model did not load\n");
            return 1;
        }
        const double load = Seconds(t0);
        SceneContext ctx;
        ctx.InitGL(s.Set);
        std::printf("model: %d atoms, %d bonds (loaded in %.2f s), %dx%d pixels, %d frames per figure, shaders %s\n",
                    s.Mol.MaxAtmNum, s.Mol.BondCount, load, w, h, frames, ctx.ImpostorsAvailable() ? "yes" : "no");
        struct Style {
            const char* name;
            void (*apply)(Session&);
        } styles[] = {{"ball and stick", BallAndStick1Click}, {"CPK", CPK1Click}, {"stick", Stick1Click}};
        for (const Style& st : styles) {
            st.apply(s);
            double firstShaders = 0, firstFixed = 0;
            const double shaders = TimeFrames(s, ctx, frames, w, h, &firstShaders);
            double fixed = 0;
            if (fixedToo) {
                ctx.ForceFixedFunction = true;
                fixed = TimeFrames(s, ctx, frames, w, h, &firstFixed);
                ctx.ForceFixedFunction = false;
            }

            // Clicks on a small grid around the centre.
            const long before = ResidentKb();
            const PickFont font{&ctx.GlyphTriangles, &ctx.GlyphAdvance};
            auto t1 = Clock::now();
            int named = 0, clicks = 0;
            for (int y = h / 2 - 40; y <= h / 2 + 40; y += 40)
                for (int x = w / 2 - 40; x <= w / 2 + 40; x += 40, ++clicks)
                    named += ScenePickName(s, x, y, w, h, font) != 0;
            const double click = Seconds(t1) / clicks;
            const long grown = ResidentKb() - before;
            std::printf("%-15s %8.2f frames/s with shaders (first %.2f s), %8.2f frames/s fixed function (first "
                        "%.2f s); click %.1f ms (%d of %d named, resident memory %+ld kB)\n",
                        st.name, shaders, firstShaders, fixed, firstFixed, 1000 * click, named, clicks, grown);
            if (selection) {
                const long before2 = ResidentKb();
                t1 = Clock::now();
                const int hit = GetSelectBufferHit(s, ctx, w / 2, h / 2, w, h);
                std::printf("%-15s selection pass click %.1f ms (name %d, resident memory %+ld kB)\n", st.name,
                            1000 * Seconds(t1), hit, ResidentKb() - before2);
                glViewport(0, 0, w, h);
            }
        }
        ctx.Release();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
