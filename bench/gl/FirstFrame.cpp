// The first drawn frame of a large file, whole process: the program started
// as a user starts it, with the file named on its command line, timed from
// the moment it is started until its window presents the frame that shows
// the molecule; beside it PyMOL's window (Debian's python3 -m pymol) started
// the same way on the same file. Rounds alternate the two programs.
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/first_frame [ROUNDS] [FORMATS] [DIR]
//
// FORMATS is a comma list of pdb, xyz, mol2, mol2typed (SYBYL atom types,
// double carbonyls), cif (all by default); with DIR
// the files are written there and kept (else to a scratch folder); the model
// is the tiled solvated protein of SolvatedProtein.h (99 999 atoms, needs
// pdb/cobrotoxin.pdb of the shared data). frame_swaps is preloaded into both
// programs and notes every buffer swap; the frame that shows the molecule is
// the last one presented before the window rests (nothing presented for
// five seconds, longer than either program's read of the file, during which
// PyMOL's window, shown early, presents nothing): both programs draw the
// model once it is read and then stop.
// Each program's first round is a warm-up (file cache, fonts) and is not
// counted. Each round prints ours / PyMOL's; the summary gives the medians in
// seconds, the median of the rounds' ratios and the worst round's. With
// VEXIL_FIRST_FRAME_SHOTS naming a folder the windows' pictures go there once
// they rest; VEXIL_FIRST_FRAME_PROGRAM names another build of the program to
// time in place of this one (a build before a change, say).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/FileText.h"
#include "../SolvatedProtein.h"
#include "BenchChild.h"
#include "XImagePpm.h"
#include "BenchIni.h"

namespace {

namespace fs = std::filesystem;

double FirstFrameNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

struct FirstFrameSwap {
    double T = 0;
    unsigned long Drawable = 0;
    double Took = 0;
};

std::vector<FirstFrameSwap> FirstFrameSwaps(const fs::path& log) {
    std::vector<FirstFrameSwap> swaps;
    std::ifstream in(log);
    FirstFrameSwap s;
    while (in >> s.T >> s.Drawable >> s.Took) swaps.push_back(s);
    return swaps;
}

// The picture of the window that presented last, as a PPM file.
void FirstFrameShot(unsigned long window, const fs::path& path) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return;
    Window root = 0, child = 0;
    int gx = 0, gy = 0, x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (XGetGeometry(d, window, &root, &gx, &gy, &w, &h, &border, &depth) &&
        XTranslateCoordinates(d, window, root, 0, 0, &x, &y, &child))
        if (XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, w, h, AllPlanes, ZPixmap)) {
            vxbench::WriteXImagePpm(img, int(w), int(h), path);
            XDestroyImage(img);
        }
    XCloseDisplay(d);
}

struct FirstFrameResult {
    double First = -1;  // the first frame presented (the window shown)
    double Model = -1;  // the last frame before the window rested
    int Frames = 0;
};

// Starts `args` with frame_swaps preloaded and times its frames from the
// start; the program is ended once its window rested.
FirstFrameResult TimeFirstFrame(const std::vector<std::string>& args, const std::vector<std::string>& env,
                                const fs::path& log, const fs::path& errors, const std::string& shot) {
    std::error_code ec;
    fs::remove(log, ec);
    const double t0 = FirstFrameNow();
    std::vector<std::pair<std::string, std::string>> vars;
    for (const std::string& kv : env) {
        const size_t eq = kv.find('=');
        vars.emplace_back(kv.substr(0, eq), eq == std::string::npos ? "" : kv.substr(eq + 1));
    }
    const pid_t pid = vxbench::SpawnBenchChild(args, vars, errors, false).Pid;
    FirstFrameResult r;
    if (pid < 0) return r;
    std::vector<FirstFrameSwap> swaps;
    while (FirstFrameNow() - t0 < 120) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return r;
        swaps = FirstFrameSwaps(log);
        if (!swaps.empty() && FirstFrameNow() - swaps.back().T > 5.0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!swaps.empty()) {
        r.First = swaps.front().T - t0;
        r.Model = swaps.back().T - t0;
        r.Frames = int(swaps.size());
        if (!shot.empty()) FirstFrameShot(swaps.back().Drawable, shot);
    }
    kill(pid, SIGTERM);
    for (int k = 0; k < 50 && waitpid(pid, nullptr, WNOHANG) != pid; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (kill(pid, 0) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return r;
}

double FirstFrameMedian(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

bool FirstFrameHome(const fs::path& home) {
    // The main window at the size the frame benchmarks use (an 830 x 690 view).
    return vxbench::WriteBenchIni(VEXIL_SHIPPED_INI, home, 862, 732);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string formats = argc > 2 ? argv[2] : "pdb,xyz,mol2,mol2typed,cif";
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "first_frame: no X display (run under xvfb-run)\n");
        return 1;
    }
    const vxbench::TiledProtein m = vxbench::MakeTiledProtein();
    if (m.e.size() != size_t(vxbench::kTiledProteinAtoms)) {
        std::fprintf(stderr, "first_frame: pdb/cobrotoxin.pdb not found (set VEXIL_SHARED_DATA)\n");
        return 1;
    }
    const bool keep = argc > 3;
    const fs::path dir = keep ? fs::path(argv[3]) : fs::temp_directory_path() / ("vexil-first-frame-" + std::to_string(getpid()));
    const fs::path home = dir / "home";
    if (!FirstFrameHome(home)) {
        std::fprintf(stderr, "first_frame: cannot write the settings\n");
        return 1;
    }
    const bool pymol = std::system("/usr/bin/python3 -c 'import pymol' >/dev/null 2>&1") == 0;
    const char* shots = std::getenv("VEXIL_FIRST_FRAME_SHOTS");
    struct Format {
        const char* name;
        std::string (*make)(const vxbench::TiledProtein&);
        const char* file;
    } all[] = {{"pdb", vxbench::TiledPdb, "protein.pdb"},
               {"xyz", vxbench::TiledXyz, "protein.xyz"},
               {"mol2", vxbench::TiledMol2, "protein.mol2"},
               {"mol2typed", vxbench::TiledMol2Typed, "protein-typed.mol2"},
               {"cif", vxbench::TiledCif, "protein.cif"}};
    std::printf("first frame of %d atoms, whole process, %d rounds (after one warm-up), seconds\n",
                vxbench::kTiledProteinAtoms, rounds);
    const std::string preload = std::string("LD_PRELOAD=") + VEXIL_FRAME_SWAPS;
    const char* other = std::getenv("VEXIL_FIRST_FRAME_PROGRAM");
    const std::string program = other && *other ? other : VEXIL_PROGRAM;
    for (const Format& f : all) {
        if (("," + formats + ",").find(std::string(",") + f.name + ",") == std::string::npos) continue;
        const fs::path file = dir / f.file;
        if (!vx::WriteWholeFileAtomic(file, f.make(m))) {
            std::fprintf(stderr, "first_frame: cannot write %s\n", file.c_str());
            return 1;
        }
        std::vector<double> ours, theirs, oursShown, theirsShown, ratios;
        for (int r = 0; r <= rounds; ++r) {
            const std::string shotOurs = shots && *shots && r == rounds ? std::string(shots) + "/ours-" + f.name + ".ppm" : "";
            const std::string shotTheirs = shots && *shots && r == rounds ? std::string(shots) + "/pymol-" + f.name + ".ppm" : "";
            const FirstFrameResult a =
                TimeFirstFrame({program, file.string()},
                               {preload, "VEXIL_SWAP_LOG=" + (dir / "swaps-ours.log").string(),
                                "VEXIL_HOME=" + home.string(), "QT_QPA_PLATFORM=xcb"},
                               dir / "swaps-ours.log", dir / "ours.err", shotOurs);
            FirstFrameResult b;
            if (pymol)
                b = TimeFirstFrame({"/usr/bin/python3", "-m", "pymol", "-W", "830", "-H", "690", file.string()},
                                   {preload, "VEXIL_SWAP_LOG=" + (dir / "swaps-pymol.log").string()},
                                   dir / "swaps-pymol.log", dir / "pymol.err", shotTheirs);
            const double ratio = a.Model > 0 && b.Model > 0 ? a.Model / b.Model : 0.0;
            std::printf("%-4s round %d: ours %.2f (window shown %.2f, %d frames), PyMOL %.2f (window shown %.2f, %d "
                        "frames), ratio %.2f%s\n",
                        f.name, r, a.Model, a.First, a.Frames, b.Model, b.First, b.Frames, ratio,
                        r == 0 ? " warm-up" : "");
            std::fflush(stdout);
            if (r == 0) continue;
            if (a.Model > 0) ours.push_back(a.Model), oursShown.push_back(a.First);
            if (b.Model > 0) theirs.push_back(b.Model), theirsShown.push_back(b.First);
            if (ratio > 0) ratios.push_back(ratio);
        }
        const double o = FirstFrameMedian(ours), p = FirstFrameMedian(theirs);
        std::printf("%-4s first frame with the molecule: ours %.2f s (window shown %.2f s), PyMOL %.2f s (window shown "
                    "%.2f s), ours %.2f times PyMOL's (medians)\n",
                    f.name, o, FirstFrameMedian(oursShown), p, FirstFrameMedian(theirsShown), p > 0 ? o / p : 0.0);
        std::string each;
        for (const double q : ratios) each += (each.empty() ? "" : ", ") + vx::FloatToStrF(q, 2);
        std::printf("%-4s ours / PyMOL's by round: %s; median %.2f, worst %.2f\n", f.name, each.c_str(),
                    FirstFrameMedian(ratios), ratios.empty() ? 0.0 : *std::max_element(ratios.begin(), ratios.end()));
        std::fflush(stdout);
    }
    std::error_code ec;
    if (!keep) fs::remove_all(dir, ec);
    return 0;
}
