// Frames per second of the main view's scene and the time of one click, for
// the generated protein of the load benchmark (about 90 000 atoms), a cut of
// its first 5 000 atoms and a real protein (pdb/1DRF.pdb of the shared data
// in a block of 50 copies, 89 400 atom records; BenchModel.h), in ball and
// stick, CPK and stick, drawn into an 800 x 600 off-screen frame buffer, each
// model centred and filling the view as a user's first load shows it. Run
// under a virtual X server with the
// software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/bench/frame_timing [frames] [selection] [fixed]
// The mirror mode times one TMainForm.FormPaint on a 2 000-atom cut in ball
// and stick: the main view (800 x 600), then ten multi-file display windows
// (180 x 180) and four local structure viewers (386 x 356) showing the whole
// cut, each on its own scene context, against the main view alone:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/bench/frame_timing mirror [frames]
// The lobe mode times the main view turning with orbital lobes of 200 000
// points and 10^6 mesh segments on a 200-atom cut in ball and stick, as
// points, as mesh (also after passes that left wide smoothed lines in force)
// and marbled:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/bench/frame_timing lobes [frames] [style]
// (style: one of the names printed, e.g. "mesh", to time that one alone, or
// "" for all; a fourth argument "all" draws every lobe point instead of only
// those that can change a pixel). Each style also compares the frames drawn
// both ways pixel for pixel at three turns.
// The multi mode times one TMainForm.FormPaint with the MO multi display
// open: the main view (800 x 600) with orbital lobes, then twenty MO
// thumbnails (180 x 180), each drawing a slot of 20 000 lobe points and a
// benzene-sized model (12 atoms) on its own scene context, and counts the
// allocations of the timed paints:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/bench/frame_timing multi [frames]
// The window mode starts the program itself on each model, the generated
// protein (about 90 000 atoms) and the block of the real protein (89 400
// atom records, which the program centres as it loads it, AutoCentering=1,
// and PyMOL's window is shown turning about the same point), with its main
// view at 830 x 690, picks each style from the
// Models menu by the keyboard and turns the model by a mouse drag through the
// X server, counting the frames the window presents at its buffer swaps
// (frame_swaps preloaded); PyMOL's window shows the same file in the same
// style at the same size and is dragged alike, the two alternating `rounds`
// times, each round also timing the scene's frames in an off-screen frame
// buffer of the view's size, for the window's cost over them. With VEXIL_WINDOW_SHOTS
// naming a folder, the model and pictures of both windows before and during
// each drag go there (PPM):
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/frame_timing window
//     [seconds] [rounds] [style] [model]
// (model: "generated" or "real" to time that one alone; both by default).
// Each style is timed with the shaders (when the context has them) and, unless
// the third argument is 0, with the fixed-function path; a click is timed on
// the CPU and, when the second argument is 1, also by the selection pass of
// OpenGL. Where Debian's python3 has PyMOL (python3-pymol), PyMOL turns the
// same file (the generated protein and the real one) in the same styles in an
// 800 x 600 window (gl/pymol_frames.py), and its frame rates follow ours with
// the ratio of the two.
#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <vector>
#include <unistd.h>

#include "BenchModel.h"
#include "WindowFrames.h"
#include "common/FileText.h"
#include "io/PdbLoader.h"
#include "render/ScenePick.h"
#include "render/StyleCommands.h"
#include "session/Session.h"
#include "render/LocalStructureViewers.h"
#include "render/MultiFileState.h"
#include "render/gl/MirrorScene.h"
#include "render/gl/Scene.h"

using namespace vx;

// Every allocation through operator new is counted (the multi mode checks
// that a paint makes none).
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

// One paint of viewer n as its window draws it: the list refilled in place,
// the projection and the frame on the viewer's own scene context.
void PaintViewer(Session& s, SceneContext& ctx, int n, MirrorDrawList& list, int w, int h) {
    const LocalViewerState& v = s.Scene.LocalViewers[size_t(n - 1)];
    ListLocalStructure(s, n, list);
    glViewport(0, 0, w, h);
    SetMirrorProjection(s.View.OrthoProjection, v.ViewerZoom, w, h);
    DrawMirrorScene(ctx, s.Set, s.View, v.ViewerZoom, v.Snap, list);
}

// One paint of multi-file display window n as its window draws it: the
// whole snapshot in ball and stick at the main view's zoom.
void PaintDisplay(Session& s, SceneContext& ctx, int n, MirrorDrawList& list, int w, int h) {
    const DisplaySnapshot& snap = s.MultiFile.Slot(n).Snapshot;
    ListWholeSnapshot(snap, s.Elements, s.Set.Bond_Color, false, list);
    glViewport(0, 0, w, h);
    SetMirrorProjection(s.View.OrthoProjection, s.View.Zoom, w, h);
    DrawMirrorScene(ctx, s.Set, s.View, s.View.Zoom, snap, list);
}

// PyMOL's frames per second per style for `file`, empty when Debian's python3
// has no PyMOL.
std::map<std::string, double> PymolFrames(const fs::path& file, int frames) {
    std::map<std::string, double> fps;
    if (std::system("/usr/bin/python3 -c 'import pymol' >/dev/null 2>&1") != 0) return fps;
    const std::string cmd = "LD_PRELOAD='" VEXIL_FRAME_SWAPS "' /usr/bin/python3 '" VEXIL_PYMOL_FRAMES "' '" +
                            file.string() + "' " + std::to_string(frames) + " 2>/dev/null";
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, p)) {
            std::string l(line);
            if (l.rfind("pymol ", 0) != 0) continue;
            const size_t last = l.find_last_of(' ');
            fps[l.substr(6, last - 6)] = std::atof(l.c_str() + last + 1);
        }
        ::pclose(p);
    }
    return fps;
}

int MirrorMode(const fs::path& dir, int frames) {
    const int w = 800, h = 600, vw = 386, vh = 356, dw = 180, dh = 180;
    vxbench::OffscreenFrame frame(w, h);
    if (!frame.Ok()) return 1;
    Session s{dir / "home"};
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    if (!Load(s, dir, 2000)) {
        std::fprintf(stderr, "the model did not load\n");
        return 1;
    }
    BallAndStick1Click(s);
    SceneContext main;
    main.InitGL(s.Set);
    SceneContext viewers[kLocalViewers];
    MirrorDrawList lists[kLocalViewers];
    for (int n = 1; n <= kLocalViewers; ++n) {
        OpenLocalViewer(s, n);
        s.Fmo.LSVRanges[size_t(n - 1)].LastAtom = s.Mol.MaxAtmNum;
        MoveSelectedAtomsToCenter(s, n);
        s.Scene.LocalViewers[size_t(n - 1)].ViewerZoom = 50;
        InitMirrorGL(viewers[n - 1], s.Set);
    }
    SceneContext displays[kMultiDispSlots];
    MirrorDrawList displayLists[kMultiDispSlots];
    for (int n = 1; n <= kMultiDispSlots; ++n) {
        TakeSnapshot(s.MultiFile.Slot(n).Snapshot, s.Mol, s.Elements, SnapRadius::Display);
        InitMirrorGL(displays[n - 1], s.Set);
    }
    // The main view as far away as the viewers, so that it too shows every atom.
    s.View.Zoom = 50;
    s.View.ViewShiftX = s.View.ViewShiftY = 0;
    std::printf("mirror mode: %d atoms, %d bonds, main view %dx%d, 10 display windows %dx%d, 4 viewers %dx%d, "
                "%d frames, shaders %s\n",
                s.Mol.MaxAtmNum, s.Mol.BondCount, w, h, dw, dh, vw, vh, frames,
                main.ImpostorsAvailable() ? "yes" : "no");
    for (bool fixed : {false, true}) {
        main.ForceFixedFunction = fixed;
        for (SceneContext& c : viewers) c.ForceFixedFunction = fixed;
        for (SceneContext& c : displays) c.ForceFixedFunction = fixed;
        auto turn = [&](int f) {
            const double c = std::cos(0.02 * f), sn = std::sin(0.02 * f);
            s.View.ViewRotation = {c, 0, -sn, 0, 0, 1, 0, 0, sn, 0, c, 0, 0, 0, 0, 1};
        };
        auto paintMain = [&] {
            glViewport(0, 0, w, h);
            SetProjectionGL(s.View, w, h);
            DrawScene(s, main);
        };
        // Warm: lists and programs built, list storage grown.
        paintMain();
        for (int n = 1; n <= kMultiDispSlots; ++n) PaintDisplay(s, displays[n - 1], n, displayLists[n - 1], dw, dh);
        for (int n = 1; n <= kLocalViewers; ++n) PaintViewer(s, viewers[n - 1], n, lists[n - 1], vw, vh);
        glFinish();
        size_t capacity = 0;
        for (const MirrorDrawList& l : lists) capacity += l.Atoms.capacity() + l.Bonds.capacity();
        for (const MirrorDrawList& l : displayLists) capacity += l.Atoms.capacity() + l.Bonds.capacity();

        auto t0 = Clock::now();
        for (int f = 0; f < frames; ++f) {
            turn(f);
            paintMain();
        }
        glFinish();
        const double mainOnly = Seconds(t0) / frames;
        t0 = Clock::now();
        for (int f = 0; f < frames; ++f) {
            turn(f);
            PaintViewer(s, viewers[0], 1, lists[0], vw, vh);
        }
        glFinish();
        const double oneViewer = Seconds(t0) / frames;
        t0 = Clock::now();
        for (int f = 0; f < frames; ++f) {
            turn(f);
            PaintDisplay(s, displays[0], 1, displayLists[0], dw, dh);
        }
        glFinish();
        const double oneDisplay = Seconds(t0) / frames;
        t0 = Clock::now();
        for (int f = 0; f < frames; ++f) {
            turn(f);
            paintMain();
            for (int n = 1; n <= kMultiDispSlots; ++n)
                PaintDisplay(s, displays[n - 1], n, displayLists[n - 1], dw, dh);
            for (int n = 1; n <= kLocalViewers; ++n) PaintViewer(s, viewers[n - 1], n, lists[n - 1], vw, vh);
        }
        glFinish();
        const double formPaint = Seconds(t0) / frames;
        size_t after = 0;
        for (const MirrorDrawList& l : lists) after += l.Atoms.capacity() + l.Bonds.capacity();
        for (const MirrorDrawList& l : displayLists) after += l.Atoms.capacity() + l.Bonds.capacity();
        std::printf("%-15s main view %7.1f ms, one display window %7.1f ms, one viewer %7.1f ms, "
                    "FormPaint (main + 10 display windows + 4 viewers) %7.1f ms; list storage %s\n",
                    fixed ? "fixed function" : "shaders", 1000 * mainOnly, 1000 * oneDisplay, 1000 * oneViewer,
                    1000 * formPaint, after == capacity ? "unchanged" : "grew");
    }
    for (SceneContext& c : displays) c.Release();
    for (SceneContext& c : viewers) c.Release();
    main.Release();
    return 0;
}

// Two lobes of 100 000 points each on spheres of radius 3 either side of the
// model, each with 500 000 short segments.
void FillLobes(LobeSet& l) {
    std::mt19937 rng(11);
    std::normal_distribution<double> n(0, 1);
    auto lobe = [&](double cx, std::vector<double>& X, std::vector<double>& Y, std::vector<double>& Z,
                    LobeSet::Rows& mx, LobeSet::Rows& my, LobeSet::Rows& mz) {
        const size_t points = 100000, segments = 500000;
        X.resize(points);
        Y.resize(points);
        Z.resize(points);
        for (size_t p = 0; p < points; ++p) {
            double x = n(rng), y = n(rng), z = n(rng);
            const double r = std::sqrt(x * x + y * y + z * z) / 3;
            X[p] = cx + x / r;
            Y[p] = y / r;
            Z[p] = z / r;
        }
        for (int e = 0; e < 2; ++e) {
            mx[size_t(e)].resize(segments);
            my[size_t(e)].resize(segments);
            mz[size_t(e)].resize(segments);
        }
        for (size_t k = 0; k < segments; ++k) {
            const size_t p = k % points, q = (k * 7 + 1) % points;
            mx[0][k] = X[p];
            my[0][k] = Y[p];
            mz[0][k] = Z[p];
            mx[1][k] = 0.9 * X[p] + 0.1 * X[q];
            my[1][k] = 0.9 * Y[p] + 0.1 * Y[q];
            mz[1][k] = 0.9 * Z[p] + 0.1 * Z[q];
        }
    };
    std::vector<double> X, Y, Z;
    LobeSet::Rows mx, my, mz;
    lobe(-4, X, Y, Z, mx, my, mz);
    l.ReplacePlusMesh(mx, my, mz, int(mx[0].size()));
    l.ReplacePlusPoints(X, Y, Z);
    lobe(4, X, Y, Z, mx, my, mz);
    l.ReplaceMinusMesh(mx, my, mz, int(mx[0].size()));
    l.ReplaceMinusPoints(X, Y, Z);
}

int LobeMode(const fs::path& dir, int frames, const std::string& only, bool all) {
    const int w = 800, h = 600;
    vxbench::OffscreenFrame frame(w, h);
    if (!frame.Ok()) return 1;
    Session s{dir / "home"};
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    if (!Load(s, dir, 200)) {
        std::fprintf(stderr, "the model did not load\n");
        return 1;
    }
    BallAndStick1Click(s);
    SceneState& sc = s.Scene;
    FillLobes(sc.Lobes);
    sc.ShowMOLobes = true;
    s.View.Zoom = 20;
    s.View.ViewShiftX = s.View.ViewShiftY = 0;
    SceneContext ctx;
    ctx.InitGL(s.Set);
    if (all) std::printf("every lobe point drawn\n");
    std::printf("lobe mode: %d atoms, %zu points, %d segments, %dx%d pixels, %d frames\n", s.Mol.MaxAtmNum,
                sc.Lobes.PlusPoints() + sc.Lobes.MinusPoints(), sc.Lobes.MeshPlusCount + sc.Lobes.MeshMinusCount, w,
                h, frames);
    struct Style {
        const char* name;
        bool mesh, marbled, size2;
        bool lobes = true;
        bool leftLines = false;  // wide smoothed lines left in force by earlier passes
    } styles[] = {{"model alone", false, false, false, false}, {"points", false, false, false}, {"points size 2", false, false, true},
                  {"mesh", true, false, false}, {"mesh wide left", true, false, false, true, true},
                  {"marbled", false, true, false}};
    for (const Style& st : styles) {
        if (!only.empty() && only != st.name) continue;
        sc.ShowMesh = st.mesh;
        sc.ShowLobePlus = st.marbled;
        sc.ShowLobeMinus = st.size2;
        sc.ShowMOLobes = st.lobes;
        // The coordinate axes leave width 2 and the box and wire drawers
        // their smoothing in force for the passes after them.
        glLineWidth(st.leftLines ? 2.0f : 1.0f);
        if (st.leftLines) glEnable(GL_LINE_SMOOTH);
        else glDisable(GL_LINE_SMOOTH);
        double first = 0;
        ctx.CullHiddenLobes = !all;
        const double fps = TimeFrames(s, ctx, frames, w, h, &first);
        std::printf("%-15s first frame %8.1f ms, then %8.1f ms per frame", st.name, 1000 * first, 1000 / fps);
        if (st.lobes && !st.marbled && !st.mesh && !all) {
            const auto& kept = ctx.LobeCache.Kept;
            std::printf(", %zu of %zu points drawn", kept.size() == 2 ? kept[0].size() + kept[1].size() : 0,
                        sc.Lobes.PlusPoints() + sc.Lobes.MinusPoints());
        }
        // The frames with and without leaving out what cannot show, read
        // back and compared pixel for pixel at a few turns.
        long differ = 0;
        std::vector<uint32_t> culled(size_t(w) * h), full(size_t(w) * h);
        for (int f = 0; f < 3; ++f) {
            const double c = std::cos(0.7 * f), sn = std::sin(0.7 * f);
            s.View.ViewRotation = {c, 0, -sn, 0, 0, 1, 0, 0, sn, 0, c, 0, 0, 0, 0, 1};
            for (bool cull : {true, false}) {
                ctx.CullHiddenLobes = cull;
                DrawScene(s, ctx);
                glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, (cull ? culled : full).data());
            }
            ctx.CullHiddenLobes = true;
            for (size_t k = 0; k < culled.size(); ++k) differ += culled[k] != full[k];
        }
        s.View.ViewRotation = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::printf("; %ld pixels differ from drawing all\n", differ);
    }
    ctx.Release();
    return 0;
}

// `points` lobe points, half on a sphere of radius 2 either side of the model.
void FillSlot(LobeSet& l, size_t points, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> n(0, 1);
    auto lobe = [&](double cx, std::vector<double>& X, std::vector<double>& Y, std::vector<double>& Z) {
        X.resize(points / 2);
        Y.resize(points / 2);
        Z.resize(points / 2);
        for (size_t p = 0; p < X.size(); ++p) {
            double x = n(rng), y = n(rng), z = n(rng);
            const double r = std::sqrt(x * x + y * y + z * z) / 2;
            X[p] = cx + x / r;
            Y[p] = y / r;
            Z[p] = z / r;
        }
    };
    std::vector<double> X, Y, Z;
    lobe(-2.5, X, Y, Z);
    l.ReplacePlusPoints(X, Y, Z);
    lobe(2.5, X, Y, Z);
    l.ReplaceMinusPoints(X, Y, Z);
}

int MultiMode(const fs::path& dir, int frames) {
    const int w = 800, h = 600, tw = 180, th = 180;
    vxbench::OffscreenFrame frame(w, h);
    if (!frame.Ok()) return 1;
    Session s{dir / "home"};
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    // Benzene: six carbons 1.39 Angstrom from the middle, six hydrogens
    // 2.47 Angstrom, with its twelve bonds.
    StringList benzene;
    char line[96];
    for (int k = 0; k < 12; ++k) {
        const double r = k < 6 ? 1.39 : 2.47, a = (k % 6) * M_PI / 3;
        std::snprintf(line, sizeof line, "HETATM%5d %-4s BNZ A   1    %8.3f%8.3f%8.3f  1.00  0.00          %2s",
                      k + 1, k < 6 ? "C" : "H", r * std::cos(a), r * std::sin(a), 0.0, k < 6 ? "C" : "H");
        benzene.push_back(line);
    }
    for (int k = 0; k < 6; ++k) {
        std::snprintf(line, sizeof line, "CONECT%5d%5d%5d%5d", k + 1, (k + 1) % 6 + 1, (k + 5) % 6 + 1, k + 7);
        benzene.push_back(line);
        std::snprintf(line, sizeof line, "CONECT%5d%5d", k + 7, k + 1);
        benzene.push_back(line);
    }
    benzene.push_back("END");
    const fs::path file = dir / "benzene.pdb";
    if (!SaveLines(file, benzene)) return 1;
    s.Load.CurrentFileName = file.string();
    LoadPDB(s);
    if (s.Mol.MaxAtmNum != 12) {
        std::fprintf(stderr, "the model did not load\n");
        return 1;
    }
    BallAndStick1Click(s);
    SceneState& sc = s.Scene;
    for (size_t k = 0; k < size_t(kMultiMOSlots); ++k) FillSlot(sc.MultiMOLobes[k], 20000, unsigned(k + 1));
    sc.Lobes.CopyFrom(sc.MultiMOLobes[0]);
    sc.ShowMOLobes = true;
    s.View.Zoom = 8;
    s.View.ViewShiftX = s.View.ViewShiftY = 0;
    SceneContext main;
    main.InitGL(s.Set);
    SceneContext thumbs[kMultiMOSlots];
    MirrorDrawList lists[kMultiMOSlots];
    for (SceneContext& c : thumbs) InitMirrorGL(c, s.Set);
    // The model the thumbnails share, taken again once per paint as they do.
    DisplaySnapshot model;
    std::printf("multi mode: %d atoms, %d bonds, main view %dx%d, 20 thumbnails %dx%d with %zu lobe points each, "
                "%d frames, shaders %s\n",
                s.Mol.MaxAtmNum, s.Mol.BondCount, w, h, tw, th,
                sc.MultiMOLobes[0].PlusPoints() + sc.MultiMOLobes[0].MinusPoints(), frames,
                main.ImpostorsAvailable() ? "yes" : "no");
    auto formPaint = [&](int f) {
        const double c = std::cos(0.02 * f), sn = std::sin(0.02 * f);
        s.View.ViewRotation = {c, 0, -sn, 0, 0, 1, 0, 0, sn, 0, c, 0, 0, 0, 0, 1};
        glViewport(0, 0, w, h);
        SetProjectionGL(s.View, w, h);
        DrawScene(s, main);
        TakeSnapshot(model, s.Mol, s.Elements, SnapRadius::Display);
        for (size_t k = 0; k < size_t(kMultiMOSlots); ++k) {
            ListWholeSnapshot(model, s.Elements, s.Set.Bond_Color, false, lists[k]);
            glViewport(0, 0, tw, th);
            SetMirrorProjection(s.View.OrthoProjection, s.View.Zoom, tw, th);
            DrawMirrorScene(thumbs[k], s.Set, s.View, s.View.Zoom, model, lists[k], &sc.MultiMOLobes[k], &sc);
        }
    };
    struct Style {
        const char* name;
        bool fixed, size2;
    } styles[] = {{"shaders", false, false}, {"shaders, size 2", false, true}, {"fixed function", true, false}};
    for (const Style& st : styles) {
        main.ForceFixedFunction = st.fixed;
        for (SceneContext& c : thumbs) c.ForceFixedFunction = st.fixed;
        sc.ShowLobeMinus = st.size2;
        // Warm: buffers uploaded, lists and programs built, storage grown
        // (over a few turns, as the gathered sets vary with the view).
        for (int f = 0; f < frames; ++f) formPaint(f + 1);
        glFinish();
        const long before = gAllocations.load();
        auto t0 = Clock::now();
        for (int f = 0; f < frames; ++f) formPaint(f + 1);
        glFinish();
        const double paint = Seconds(t0) / frames;
        const long allocations = gAllocations.load() - before;
        t0 = Clock::now();
        for (int f = 0; f < frames; ++f) {
            const double c = std::cos(0.02 * f), sn = std::sin(0.02 * f);
            s.View.ViewRotation = {c, 0, -sn, 0, 0, 1, 0, 0, sn, 0, c, 0, 0, 0, 0, 1};
            glViewport(0, 0, w, h);
            SetProjectionGL(s.View, w, h);
            DrawScene(s, main);
        }
        glFinish();
        const double mainOnly = Seconds(t0) / frames;
        std::printf("%-16s FormPaint (main + 20 thumbnails) %7.1f ms, main view alone %7.1f ms; "
                    "%.1f allocations per paint\n",
                    st.name, 1000 * paint, 1000 * mainOnly, double(allocations) / frames);
    }
    for (SceneContext& c : thumbs) c.Release();
    main.Release();
    return 0;
}

// The models the window and default modes draw: the generated protein, or
// the block of the real one written beside it (false where that fails,
// with the reason printed). With `centre` the model is moved to the middle
// of the view as it loads (AutoCentering), and `origin` takes the file's
// point that went to the origin.
bool LoadModel(Session& s, const fs::path& dir, bool real, fs::path& file, bool centre = false,
               std::array<double, 3>* origin = nullptr) {
    s.Menu.SetChecked("AutoCentering", centre);
    if (!real) {
        file = dir / "protein.pdb";
        return Load(s, dir, 0);
    }
    const fs::path source = vxbench::RealProteinSource();
    if (source.empty()) {
        std::printf("real protein: pdb/1DRF.pdb is not in the shared data (set VEXIL_SHARED_DATA)\n");
        return false;
    }
    file = dir / "real-protein.pdb";
    if (vxbench::WriteRealProteinBlock(source, file) == 0) {
        std::printf("real protein: %s could not be written\n", file.c_str());
        return false;
    }
    if (!vxbench::LoadFile(s, file)) return false;
    if (origin) {
        // The first atom as the file holds it, less where it is now.
        *origin = {0, 0, 0};
        StringList lines;
        LoadLines(file, lines);
        for (const std::string& l : lines)
            if ((l.rfind("ATOM  ", 0) == 0 || l.rfind("HETATM", 0) == 0) && l.size() >= 54) {
                *origin = {std::atof(l.substr(30, 8).c_str()) - s.Mol.AtomX[0],
                           std::atof(l.substr(38, 8).c_str()) - s.Mol.AtomY[0],
                           std::atof(l.substr(46, 8).c_str()) - s.Mol.AtomZ[0]};
                break;
            }
    }
    return true;
}

int WindowMode(const fs::path& dir, double seconds, int rounds, const std::string& only, bool real) {
#ifndef VEXIL_PROGRAM
    (void)dir, (void)seconds, (void)rounds, (void)only, (void)real;
    std::fprintf(stderr, "window mode: built without the program\n");
    return 1;
#else
    vxbench::WindowRun run;
    run.Program = VEXIL_PROGRAM;
    run.Swaps = VEXIL_FRAME_SWAPS;
    run.PymolScript = VEXIL_PYMOL_FRAMES;
    run.ShippedIni = VEXIL_SHIPPED_INI;
    run.Dir = dir;
    run.Seconds = seconds;
    const int w = run.ViewWidth, h = run.ViewHeight;
    struct Style {
        const char* name;
        void (*apply)(Session&);
    } styles[] = {{"ball and stick", BallAndStick1Click}, {"stick", Stick1Click}, {"CPK", CPK1Click}};
    // The off-screen frames in this process, taken in each round beside the
    // windows' so that a busy moment of the machine touches all three alike.
    vxbench::OffscreenFrame frame(w, h);
    if (!frame.Ok()) return 1;
    Session s{dir / "home"};
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    // The real model's block lies far from the origin: both windows show
    // it centred and filling the view, as a user's first load with
    // AutoCentering does (the generated protein lies about the origin).
    run.Centre = real;
    std::array<double, 3> origin{0, 0, 0};
    if (!LoadModel(s, dir, real, run.File, run.Centre, &origin)) {
        std::fprintf(stderr, "the model did not load\n");
        return 1;
    }
    if (const char* shots = std::getenv("VEXIL_WINDOW_SHOTS"); shots && *shots) {
        std::error_code ec;
        fs::copy_file(run.File, fs::path(shots) / run.File.filename(), fs::copy_options::overwrite_existing, ec);
    }
    {
        // PyMOL is shown the model as our view shows it.
        const ViewState& v = s.View;
        const Projection p = SetProjection(v, w, h);
        char camera[512];
        std::snprintf(camera, sizeof camera, "%.9g %.9g %.9g %.9g %.9g %.9g", v.EyeDistance + v.Zoom, v.FieldOfViewY,
                      p.Near, p.Far, v.ViewShiftX, v.ViewShiftY);
        run.Camera = camera;
        for (double e : v.ViewRotation) run.Camera += " " + std::to_string(e);
        for (double e : origin) run.Camera += " " + std::to_string(e);
        std::printf("our camera (distance, field of view, near, far, shift, turn): %s\n", run.Camera.c_str());
    }
    SceneContext ctx;
    ctx.InitGL(s.Set);
    std::printf("window mode, %s: %d atoms, %d bonds, view %dx%d, drag %.1f s (the first 0.5 s not counted), "
                "%d rounds%s\n",
                real ? "real protein (1DRF block)" : "generated protein", s.Mol.MaxAtmNum, s.Mol.BondCount, w, h,
                seconds, rounds, run.Centre ? ", centred (AutoCentering=1) and zoomed to fill the view" : "");
    std::map<std::string, std::vector<double>> offscreen, ours, pymol;
    for (int r = 0; r < rounds; ++r)
        for (const Style& st : styles) {
            if (!only.empty() && only != st.name) continue;
            st.apply(s);
            TimeFrames(s, ctx, 3, w, h, nullptr);
            const double o = TimeFrames(s, ctx, 20, w, h, nullptr);
            const double a = vxbench::OurWindowFrames(run, st.name);
            const double b = vxbench::PymolWindowFrames(run, st.name);
            offscreen[st.name].push_back(o);
            ours[st.name].push_back(a);
            pymol[st.name].push_back(b);
            std::printf("round %d %-15s off screen %6.2f, ours %6.2f, PyMOL %6.2f frames/s\n", r + 1, st.name, o, a, b);
            std::fflush(stdout);
        }
    ctx.Release();
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    for (const Style& st : styles) {
        if (!only.empty() && only != st.name) continue;
        const double a = median(ours[st.name]), b = median(pymol[st.name]), off = median(offscreen[st.name]);
        std::printf("%s %-15s window %6.2f frames/s (off screen %6.2f, the window's frame %.2f times the off-screen "
                    "frame); PyMOL's window %6.2f frames/s, ours %.2f times that (medians)\n",
                    real ? "real" : "generated", st.name, a, off, a > 0 ? off / a : 0.0, b, b > 0 ? a / b : 0.0);
        const auto [lo, hi] = std::minmax_element(ours[st.name].begin(), ours[st.name].end());
        const auto [plo, phi] = std::minmax_element(pymol[st.name].begin(), pymol[st.name].end());
        if (lo != ours[st.name].end() && plo != pymol[st.name].end())
            std::printf("%s %-15s ranges: ours %.2f-%.2f, PyMOL %.2f-%.2f frames/s\n", real ? "real" : "generated",
                        st.name, *lo, *hi, *plo, *phi);
    }
    return 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    vxbench::SetBenchFormat();
    QGuiApplication app(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "lobes") {
        const fs::path dir = fs::temp_directory_path() / ("vexil-bench-gl-" + std::to_string(::getpid()));
        fs::create_directories(dir / "home");
        const int rc = LobeMode(dir, argc > 2 ? std::max(1, std::atoi(argv[2])) : 5, argc > 3 ? argv[3] : "",
                                argc > 4 && std::string(argv[4]) == "all");
        std::error_code ec;
        fs::remove_all(dir, ec);
        return rc;
    }
    if (argc > 1 && std::string(argv[1]) == "multi") {
        const fs::path dir = fs::temp_directory_path() / ("vexil-bench-gl-" + std::to_string(::getpid()));
        fs::create_directories(dir / "home");
        const int rc = MultiMode(dir, argc > 2 ? std::max(1, std::atoi(argv[2])) : 10);
        std::error_code ec;
        fs::remove_all(dir, ec);
        return rc;
    }
    if (argc > 1 && std::string(argv[1]) == "window") {
        const fs::path dir = fs::temp_directory_path() / ("vexil-bench-gl-" + std::to_string(::getpid()));
        fs::create_directories(dir / "home");
        const std::string model = argc > 5 ? argv[5] : "";
        int rc = 0;
        for (const bool real : {false, true}) {
            if (!model.empty() && model != (real ? "real" : "generated")) continue;
            rc |= WindowMode(dir, argc > 2 ? std::max(1.0, std::atof(argv[2])) : 6,
                             argc > 3 ? std::max(1, std::atoi(argv[3])) : 2, argc > 4 ? argv[4] : "", real);
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
        return rc;
    }
    if (argc > 1 && std::string(argv[1]) == "mirror") {
        const fs::path dir = fs::temp_directory_path() / ("vexil-bench-gl-" + std::to_string(::getpid()));
        fs::create_directories(dir / "home");
        const int rc = MirrorMode(dir, argc > 2 ? std::max(1, std::atoi(argv[2])) : 5);
        std::error_code ec;
        fs::remove_all(dir, ec);
        return rc;
    }
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bool selection = argc > 2 && std::atoi(argv[2]) == 1;
    const bool fixedToo = !(argc > 3 && std::atoi(argv[3]) == 0);

    const int w = 800, h = 600;
    vxbench::OffscreenFrame frame(w, h);
    if (!frame.Ok()) return 1;

    const fs::path dir = fs::temp_directory_path() / ("vexil-bench-gl-" + std::to_string(::getpid()));
    fs::create_directories(dir / "home");
    // The generated protein, its cut, and the real protein's block (-1).
    for (int cut : {0, 5000, -1}) {
        std::map<std::string, double> ours;
        Session s{dir / "home"};
        s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
        const auto t0 = Clock::now();
        fs::path file = dir / "protein.pdb";
        if (cut >= 0 ? !Load(s, dir, cut) : !LoadModel(s, dir, true, file, true)) {
            if (cut < 0) continue;
            std::fprintf(stderr, "the model did not load\n");
            return 1;
        }
        const double load = Seconds(t0);
        SceneContext ctx;
        ctx.InitGL(s.Set);
        std::printf("model (%s): %d atoms, %d bonds (loaded in %.2f s), %dx%d pixels, %d frames per figure, "
                    "shaders %s\n",
                    cut < 0 ? "real protein, 1DRF block" : cut > 0 ? "generated protein, cut" : "generated protein",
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
            ours[st.name] = shaders;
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
        if (cut <= 0) {
            const auto pymol = PymolFrames(file, frames);
            for (const auto& [name, fps] : pymol)
                std::printf("PyMOL %-15s %8.2f frames/s; ours with shaders %.2f times that\n", name.c_str(), fps,
                            fps > 0 ? ours[name] / fps : 0.0);
            if (pymol.empty()) std::printf("PyMOL: not available to Debian's python3 (python3-pymol)\n");
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
