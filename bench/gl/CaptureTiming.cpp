// Milliseconds per frame of a spin drawn plainly and of a spin captured as
// numbered frames (draw, read back the frame buffer, write the file), for a
// cut of the generated protein of 20 000 atoms in ball and stick, drawn into
// an 800 x 600 off-screen frame buffer. Run under a virtual X server with the
// software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/bench/capture_timing [frames]
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

#include "BenchModel.h"
#include "render/Animation.h"
#include "render/Capture.h"
#include "render/StyleCommands.h"
#include "render/gl/Scene.h"

using namespace vx;
using vxbench::Clock;
using vxbench::Seconds;

namespace {

namespace fs = std::filesystem;

// The frame as the main window writes a frame of a series.
bool WriteFrame(int w, int h, const std::string& file, bool png) {
    QImage img(w, h, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.bits());
    const QImage picture = img.mirrored().convertToFormat(QImage::Format_RGB32);
    QSaveFile out(QString::fromStdString(file));
    return out.open(QIODevice::WriteOnly) && picture.save(&out, png ? "png" : "bmp") && out.commit();
}

// Milliseconds per spin frame over `frames` frames; with `folder` each frame
// is also written there as a numbered frame.
double SpinFrames(Session& s, SceneContext& ctx, int frames, int w, int h, const fs::path* folder, bool png) {
    s.View.AutoRotY = true;
    const auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f) {
        SpinStep(s.View, 1.0);
        DrawScene(s, ctx);
        if (folder) {
            const std::string file = SeriesFileName(folder->string(), f, DecimalDigits(frames - 1), png);
            if (!WriteFrame(w, h, file, png)) std::fprintf(stderr, "cannot write %s\n", file.c_str());
        } else {
            glFinish();
        }
    }
    return 1000 * Seconds(t0) / frames;
}

}  // namespace

int main(int argc, char** argv) {
    vxbench::SetBenchFormat();
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    const int w = 800, h = 600;
    vxbench::OffscreenFrame frame(w, h);
    if (!frame.Ok()) return 1;

    const fs::path dir = fs::temp_directory_path() / ("vexil-bench-capture-" + std::to_string(::getpid()));
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "frames");
    Session s{dir / "home"};
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    if (!vxbench::Load(s, dir, 20000)) {
        std::fprintf(stderr, "the model did not load\n");
        return 1;
    }
    SceneContext ctx;
    ctx.InitGL(s.Set);
    BallAndStick1Click(s);
    SetProjectionGL(s.View, w, h);
    DrawScene(s, ctx);  // first frame: lists and programs
    glFinish();
    std::printf("model: %d atoms, %d bonds, %dx%d pixels, %d frames per figure, shaders %s\n", s.Mol.MaxAtmNum,
                s.Mol.BondCount, w, h, frames, ctx.ImpostorsAvailable() ? "yes" : "no");
    const fs::path folder = dir / "frames";
    const double plain = SpinFrames(s, ctx, frames, w, h, nullptr, true);
    const double png = SpinFrames(s, ctx, frames, w, h, &folder, true);
    const double bmp = SpinFrames(s, ctx, frames, w, h, &folder, false);
    std::printf("plain frame %.1f ms; captured as PNG %.1f ms (+%.1f ms); as BMP %.1f ms (+%.1f ms)\n", plain, png,
                png - plain, bmp, bmp - plain);
    ctx.Release();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
