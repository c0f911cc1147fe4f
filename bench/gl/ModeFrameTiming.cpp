// A normal-mode frame of the solvated protein of the shared data
// (pdb/BaceCgSystemAtomistic.pdb, 52 661 atoms) with a generated mode: the
// milliseconds to make one frame on demand against the milliseconds to draw
// that frame in ball and stick (the impostor path where the context has the
// shaders) into an 800 x 600 off-screen frame buffer, and the bytes the
// frames keep for 5 and for 401 frames. Run under a virtual X server with the
// software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/bench/mode_frame_timing [frames]
#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

#include "../GeneratedMode.h"
#include "BenchModel.h"
#include "io/LoadDispatch.h"
#include "model/FrameState.h"
#include "render/StyleCommands.h"
#include "render/gl/Scene.h"
#include "results/viewers/NormalModeFrames.h"

using namespace vx;
using vxbench::Clock;
using vxbench::Seconds;

namespace {

namespace fs = std::filesystem;

// The bytes the frames keep: what they are made from and the cached frames.
size_t KeptBytes(const FrameState& f) {
    const ModeFrameSource& m = f.Mode;
    size_t b = 8 * (m.RestX.capacity() * 6) + 4 * m.BondFrom.capacity() * 2;
    for (const AnimationFrame& e : f.FrameCacheEntries)
        b += 8 * (e.X.capacity() * 3 + e.BondLength.capacity() * 3);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    vxbench::SetBenchFormat();
    QGuiApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const fs::path protein = vxbench::ModeBenchProtein();
    if (protein.empty()) {
        std::fprintf(stderr, "pdb/BaceCgSystemAtomistic.pdb is not in the shared data\n");
        return 1;
    }
    const int w = 800, h = 600;
    vxbench::OffscreenFrame frame(w, h);
    if (!frame.Ok()) return 1;
    const fs::path dir = fs::temp_directory_path() / ("vexil-bench-modes-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Session s{dir};
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    s.Set.AutoZoom = true;
    s.Load.CurrentFileName = protein.string();
    SelectLoadEngine(s);
    if (s.Mol.MaxAtmNum <= 0 || !vxbench::BuildGeneratedModeFrames(s, 5)) return 1;
    const size_t kept5 = (AnimationFrameAt(s.Frames, s.Mol, 0), KeptBytes(s.Frames));
    if (!vxbench::BuildGeneratedModeFrames(s, 401)) return 1;
    SceneContext ctx;
    ctx.InitGL(s.Set);
    BallAndStick1Click(s);
    SetProjectionGL(s.View, w, h);
    s.Frames.MultiFrameMode = true;
    s.Frames.StopFrameByFrame = true;
    s.Frames.CurrentFrame = 100;
    DrawScene(s, ctx);  // first frame: lists and programs
    glFinish();

    // Making a frame: a new frame each time, past the cache.
    auto t0 = Clock::now();
    int made = 0;
    for (int r = 0; r < repeats; ++r)
        for (int i : {0, 57, 133, 200, 271, 345, 400}) {
            ClearFrameCache(s.Frames);
            if (AnimationFrameAt(s.Frames, s.Mol, i)) ++made;
        }
    const double make = 1000 * Seconds(t0) / made;
    // Drawing the frame on show (cached).
    t0 = Clock::now();
    for (int r = 0; r < repeats; ++r) {
        DrawScene(s, ctx);
        glFinish();
    }
    const double draw = 1000 * Seconds(t0) / repeats;
    std::printf("model: %d atoms, %d bonds, shaders %s\n", s.Mol.MaxAtmNum, s.Mol.BondCount,
                ctx.ImpostorsAvailable() ? "yes" : "no");
    std::printf("one frame made on demand %.2f ms; drawn %.1f ms; ratio %.3f\n", make, draw, make / draw);
    std::printf("kept bytes: %zu for 5 frames, %zu for 401 frames (stored whole: %zu)\n", kept5,
                KeptBytes(s.Frames), size_t(401) * 8 * (3 * size_t(s.Mol.MaxAtmNum) + 3 * size_t(s.Mol.BondCount)));
    ctx.Release();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
