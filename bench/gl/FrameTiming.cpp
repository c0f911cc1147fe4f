// Frames per second of the main view's scene for a generated 90 000-atom
// model in the ball-and-stick and CPK styles, drawn into an off-screen frame
// buffer. Run under a virtual X server with the software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/bench/frame_timing [frames] [atoms]
// Each style is timed with the sphere and cylinder display lists and with a
// GLU call per object (as the selection pass draws).
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "session/Session.h"
#include "model/ModelGeometry.h"
#include "render/gl/Scene.h"

using namespace vx;

namespace {

// Chains of atoms along X on a square lattice of rows, 1.5 A apart, bonded
// along each row: a protein-sized model with one bond per atom.
void BuildModel(Session& s, int atoms) {
    Molecule& m = s.Mol;
    const char* symbols[] = {"C", "N", "C", "O", "H", "C", "S", "H"};
    const int side = int(std::ceil(std::cbrt(double(atoms))));
    m.MaxAtmNum = atoms;
    m.BondCapacity = 4 * atoms;
    m.BondList = {std::vector<int>(size_t(m.BondCapacity)), std::vector<int>(size_t(m.BondCapacity))};
    m.BondAngles = {std::vector<double>(size_t(m.BondCapacity)), std::vector<double>(size_t(m.BondCapacity))};
    m.BondLength.assign(size_t(m.BondCapacity), 0);
    for (int i = 0; i < atoms; ++i) {
        const int x = i % side, y = (i / side) % side, z = i / (side * side);
        const double h = (side - 1) * 1.5 / 2;
        m.AtomX.push_back(x * 1.5 - h);
        m.AtomY.push_back(y * 1.5 - h);
        m.AtomZ.push_back(z * 1.5 - h);
        const char* sym = symbols[i % 8];
        m.AtomElement.push_back(sym);
        ElementProps& e = s.Elements.Of(sym);
        m.AtomBallRadius.push_back(e.Ball);
        m.AtomCPKRadius.push_back(e.CPK);
        m.AtomColor.push_back(&e.Color);
        if (x > 0) {
            const size_t b = size_t(m.BondCount++);
            m.BondList[0][b] = i;  // atom numbers count from 1: i is the previous atom
            m.BondList[1][b] = i + 1;
            m.BondLength[b] = 1.5;
            m.BondAngles[0][b] = 90;
            m.BondAngles[1][b] = 0;
        }
    }
    m.AtomRadius = m.AtomBallRadius;
    SetAutoZoom(s);
}

double TimeFrames(Session& s, SceneContext& ctx, int frames, int w, int h) {
    SetProjectionGL(s.View, w, h);
    DrawScene(s, ctx);  // warm-up: builds the lists
    glFinish();
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) DrawScene(s, ctx);
    glFinish();
    const double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return frames / sec;
}

}  // namespace

int main(int argc, char** argv) {
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setVersion(2, 1);
    f.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(f);
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int atoms = argc > 2 ? std::max(2, std::atoi(argv[2])) : 90000;

    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext gl;
    if (!gl.create() || !gl.makeCurrent(&surface)) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    const int w = 800, h = 600;
    QOpenGLFramebufferObject fbo(w, h, QOpenGLFramebufferObject::Depth);
    fbo.bind();
    glViewport(0, 0, w, h);

    Session s;
    BuildModel(s, atoms);
    SceneContext ctx;
    ctx.InitGL(s.Set);
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("model: %d atoms, %d bonds, %dx%d pixels, %d frames per figure\n", s.Mol.MaxAtmNum, s.Mol.BondCount,
                w, h, frames);

    struct Style {
        const char* name;
        void (*apply)(Session&);
    } styles[] = {{"ball and stick", SetBallAndStickRadii}, {"CPK", SetCPKRadii}};
    for (const Style& st : styles) {
        st.apply(s);
        const double lists = TimeFrames(s, ctx, frames, w, h);
        ctx.Direct = true;
        const double direct = TimeFrames(s, ctx, frames, w, h);
        ctx.Direct = false;
        std::printf("%-15s (%2dx%2d): %7.3f frames/s with display lists, %7.3f frames/s with a GLU call per object\n",
                    st.name, s.Set.SphereSlices, s.Set.SphereStacks, lists, direct);
    }
    ctx.Release();
    fbo.release();
    gl.doneCurrent();
    return 0;
}
