#include "WindowFrames.h"
#include "BenchChild.h"
#include "BenchIni.h"
#include "XImagePpm.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace vxbench {

namespace {

namespace fs = std::filesystem;

// The main window around its view: the scroll bars left and right and the
// menu bar above, the scroll bar below (Fusion style, default font).
constexpr int kWindowFramesChromeWidth = 32, kWindowFramesChromeHeight = 42;
constexpr int kWindowFramesMenuBarY = 11;  // the middle of the menu bar

double MonotonicNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void SleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

struct WindowFramesSwap {
    double T;
    unsigned long Drawable;
    double Took;  // in the swap itself
};

std::vector<WindowFramesSwap> ReadSwapLog(const fs::path& log) {
    std::vector<WindowFramesSwap> swaps;
    std::ifstream in(log);
    WindowFramesSwap s{};
    while (in >> s.T >> s.Drawable >> s.Took) swaps.push_back(s);
    return swaps;
}

// Waits until the window swapped at least once since `after` and then
// nothing for `quiet` seconds; false after `timeout` seconds.
bool WaitForQuiet(const fs::path& log, size_t after, double quiet, double timeout, pid_t child) {
    const double t0 = MonotonicNow();
    while (MonotonicNow() - t0 < timeout) {
        if (child > 0 && waitpid(child, nullptr, WNOHANG) == child) return false;
        const auto swaps = ReadSwapLog(log);
        if (swaps.size() > after && MonotonicNow() - swaps.back().T > quiet) return true;
        SleepFor(0.05);
    }
    return false;
}

// Mouse and keys through the X server's test extension, as a user's hand
// would give them.
class FakeInput {
public:
    FakeInput() {
        d_ = XOpenDisplay(nullptr);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (xtst_) {
            motion_ = reinterpret_cast<MotionFn>(dlsym(xtst_, "XTestFakeMotionEvent"));
            button_ = reinterpret_cast<ButtonFn>(dlsym(xtst_, "XTestFakeButtonEvent"));
            key_ = reinterpret_cast<ButtonFn>(dlsym(xtst_, "XTestFakeKeyEvent"));
        }
    }
    ~FakeInput() {
        if (d_) XCloseDisplay(d_);
        if (xtst_) dlclose(xtst_);
    }
    bool Ok() const { return d_ && motion_ && button_ && key_; }
    void MoveTo(int x, int y) {
        motion_(d_, -1, x, y, 0);
        XFlush(d_);
    }
    void Button(bool down) {
        button_(d_, 1, down, 0);
        XFlush(d_);
    }
    void Key(KeySym k) {
        const unsigned code = XKeysymToKeycode(d_, k);
        key_(d_, code, True, 0);
        key_(d_, code, False, 0);
        XFlush(d_);
        SleepFor(0.3);
    }
    // The window's place on the screen.
    bool Rect(unsigned long window, int& x, int& y, int& w, int& h) {
        Window root = 0, child = 0;
        int gx = 0, gy = 0;
        unsigned gw = 0, gh = 0, border = 0, depth = 0;
        if (!XGetGeometry(d_, window, &root, &gx, &gy, &gw, &gh, &border, &depth)) return false;
        if (!XTranslateCoordinates(d_, window, root, 0, 0, &x, &y, &child)) return false;
        w = int(gw);
        h = int(gh);
        return true;
    }

    // The top-level window that holds `window` (itself when it is one): a
    // view that draws into a native window of its own swaps that window,
    // while the menu bar and the window's place are the top level's.
    unsigned long TopLevel(unsigned long window) {
        Window w = window;
        for (;;) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned n = 0;
            if (!XQueryTree(d_, w, &root, &parent, &children, &n)) return window;
            if (children) XFree(children);
            if (parent == 0 || parent == root) return w;
            w = parent;
        }
    }

    // The window's picture as a binary PPM file.
    void Shot(unsigned long window, const fs::path& path) {
        int x = 0, y = 0, w = 0, h = 0;
        if (!Rect(window, x, y, w, h)) return;
        // From the screen: a GLUT window read by itself comes back black.
        XImage* img = XGetImage(d_, DefaultRootWindow(d_), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
        if (!img) return;
        WriteXImagePpm(img, w, h, path);
        XDestroyImage(img);
    }

private:
    using MotionFn = int (*)(Display*, int, int, int, unsigned long);
    using ButtonFn = int (*)(Display*, unsigned, Bool, unsigned long);
    Display* d_ = nullptr;
    void* xtst_ = nullptr;
    MotionFn motion_ = nullptr;
    ButtonFn button_ = nullptr, key_ = nullptr;
};

void Stop(BenchChild& c) {
    if (c.In >= 0) close(c.In);
    if (c.Out >= 0) close(c.Out);
    if (c.Pid <= 0) return;
    // PyMOL quits when its stdin closes; the program is ended.
    for (int k = 0; k < 50; ++k) {
        if (waitpid(c.Pid, nullptr, WNOHANG) == c.Pid) return;
        if (k == 10) kill(c.Pid, SIGTERM);
        SleepFor(0.1);
    }
    kill(c.Pid, SIGKILL);
    waitpid(c.Pid, nullptr, 0);
}

// Waits for a line of the child's stdout that starts with `word`.
bool WaitForLine(int fd, const std::string& word, double timeout) {
    std::string text;
    const double t0 = MonotonicNow();
    while (MonotonicNow() - t0 < timeout) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[512];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        text.append(buf, size_t(n));
        std::istringstream lines(text);
        for (std::string l; std::getline(lines, l);)
            if (l.rfind(word, 0) == 0) return true;
    }
    return false;
}

// The processor time a process has taken so far, all its threads, in
// seconds (0 when it cannot be read).
double ProcessorSeconds(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", long(pid));
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command name, which may hold spaces, in brackets.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    unsigned long long user = 0, system = 0;
    for (int k = 3; k <= 15 && fields >> f; ++k) {
        if (k == 14) user = std::strtoull(f.c_str(), nullptr, 10);
        if (k == 15) system = std::strtoull(f.c_str(), nullptr, 10);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// Turns the model by a drag about the window's middle for `seconds` and
// returns the frames per second the window presented, from half a second
// after the button went down until it came up.
// With VEXIL_WINDOW_SHOTS naming a folder, the window's picture goes there
// (`name`.ppm) before the drag and halfway through it.
double DragAndCount(FakeInput& x, const fs::path& log, const fs::path& flushLog, unsigned long window, int cx, int cy,
                    double seconds, const std::string& name, pid_t pid) {
    const char* shots = std::getenv("VEXIL_WINDOW_SHOTS");
    if (shots && *shots) x.Shot(window, fs::path(shots) / (name + "-before.ppm"));
    x.MoveTo(cx, cy);
    SleepFor(0.2);
    x.Button(true);
    const double t0 = MonotonicNow();
    double now = t0, cpu0 = -1;
    bool shot = !(shots && *shots);
    while ((now = MonotonicNow()) - t0 < seconds) {
        if (cpu0 < 0 && now - t0 >= 0.5) cpu0 = ProcessorSeconds(pid);
        if (!shot && now - t0 > seconds / 2) {
            x.Shot(window, fs::path(shots) / (name + "-during.ppm"));
            shot = true;
        }
        // Back and forth along x, slowly along y: the view never rests.
        const double t = now - t0;
        x.MoveTo(cx + int(std::lround(100 * std::sin(2 * M_PI * t / 2.0))),
                 cy + int(std::lround(30 * std::sin(2 * M_PI * t / 3.1))));
        SleepFor(0.004);
    }
    const double t1 = MonotonicNow(), cpu1 = ProcessorSeconds(pid);
    x.Button(false);
    SleepFor(0.5);
    const double from = t0 + 0.5;
    int frames = 0;
    double inSwaps = 0;
    for (const WindowFramesSwap& s : ReadSwapLog(log))
        if (s.Drawable == window && s.T >= from && s.T <= t1) {
            ++frames;
            inSwaps += s.Took;
        }
    if (frames > 0)
        std::printf("    %d frames in %.2f s, %.1f ms a frame of which %.1f ms in the buffer swap; the process's "
                    "threads used %.1f ms of processor time a frame\n",
                    frames, t1 - from, 1000 * (t1 - from) / frames, 1000 * inSwaps / frames,
                    cpu0 >= 0 ? 1000 * (cpu1 - cpu0) / frames : 0.0);
    // With the scene's clears and flushes noted: from the last swap to the
    // end of the next scene (its last flush before the swap: the mouse event
    // and the scene drawn), and from there to the next swap (the frame
    // composed into the window, waiting for the renderer to finish it); a
    // clear starts a scene.
    std::ifstream flushes(flushLog);
    std::vector<double> f, clears;
    double t = 0;
    for (std::string what; flushes >> t >> what;) (what == "clear" ? clears : f).push_back(t);
    if (!f.empty()) {
        const auto swaps = ReadSwapLog(log);
        double scene = 0, compose = 0;
        int n = 0;
        for (size_t k = 1; k < swaps.size(); ++k) {
            const WindowFramesSwap &a = swaps[k - 1], &b = swaps[k];
            if (a.Drawable != window || b.Drawable != window || a.T < from || b.T > t1) continue;
            // The last flush between swap a and swap b: the end of frame b's scene.
            const auto it = std::upper_bound(f.begin(), f.end(), b.T - b.Took);
            if (it == f.begin() || *std::prev(it) <= a.T) continue;
            const double end = *std::prev(it);
            scene += end - a.T;
            compose += (b.T - b.Took) - end;
            ++n;
        }
        const long scenes =
            std::count_if(clears.begin(), clears.end(), [&](double c) { return c >= from && c <= t1; });
        if (n > 0)
            std::printf("    a frame: %.1f ms to the end of the scene, %.1f ms from there to the swap; %.2f scenes drawn "
                        "a frame presented\n",
                        1000 * scene / n, 1000 * compose / n, double(scenes) / std::max(frames, 1));
    }
    return frames / (t1 - from);
}

}  // namespace

double OurWindowFrames(const WindowRun& run, const std::string& style) {
    FakeInput x;
    if (!x.Ok()) {
        std::printf("window mode: no X display with the test extension (libXtst.so.6)\n");
        return 0;
    }
    const fs::path home = run.Dir / "window-home", log = run.Dir / "swaps-ours.log",
                   flushLog = run.Dir / "flushes-ours.log";
    std::error_code ec;
    fs::remove_all(home, ec);
    fs::remove(log, ec);
    fs::remove(flushLog, ec);
    if (!WriteBenchIni(run.ShippedIni, home, run.ViewWidth + kWindowFramesChromeWidth,
                       run.ViewHeight + kWindowFramesChromeHeight, run.Centre)) {
        std::printf("window mode: %s could not be copied\n", run.ShippedIni.c_str());
        return 0;
    }
    BenchChild c = SpawnBenchChild({run.Program.string(), run.File.string()},
                                {{"LD_PRELOAD", run.Swaps.string()},
                                 {"VEXIL_SWAP_LOG", log.string()},
                                 {"VEXIL_FLUSH_LOG", flushLog.string()},
                                 {"VEXIL_HOME", home.string()},
                                 {"QT_QPA_PLATFORM", "xcb"}},
                                run.Dir / "ours.err", false);
    double fps = 0;
    int wx = 0, wy = 0, ww = 0, wh = 0;
    if (!WaitForQuiet(log, 0, 1.5, 300, c.Pid)) {
        std::printf("window mode: the program showed no frame (see %s)\n", (run.Dir / "ours.err").c_str());
    } else {
        // Frames are counted on the drawable the view swaps; the menu and
        // the drag are placed by the main window around it.
        const unsigned long window = ReadSwapLog(log).back().Drawable, top = x.TopLevel(window);
        if (!x.Rect(top, wx, wy, ww, wh)) {
            std::printf("window mode: the program's window is gone\n");
        } else {
            if (style != "ball and stick") {
                // Models, from the File menu two to the right, then the item
                // (Stick opens its submenu on its first item, Plain).
                x.MoveTo(wx + 16, wy + kWindowFramesMenuBarY);
                SleepFor(0.2);
                x.Button(true);
                x.Button(false);
                SleepFor(0.5);
                x.Key(XK_Right);
                x.Key(XK_Right);
                x.Key(XK_Home);  // Ball and Stick
                x.Key(XK_Down);  // CPK
                if (style == "stick") {
                    x.Key(XK_Down);
                    x.Key(XK_Right);
                    x.Key(XK_Home);
                }
                x.Key(XK_Return);
                const size_t before = ReadSwapLog(log).size();
                WaitForQuiet(log, before > 0 ? before - 1 : 0, 1.5, 300, c.Pid);
            }
            // The view's middle: below the menu bar, between the scroll bars.
            fps = DragAndCount(x, log, flushLog, window, wx + ww / 2, wy + (kWindowFramesMenuBarY * 2 + wh - 16) / 2,
                               run.Seconds, "ours-" + style, c.Pid);
        }
    }
    Stop(c);
    return fps;
}

double PymolWindowFrames(const WindowRun& run, const std::string& style) {
    if (std::system("/usr/bin/python3 -c 'import pymol' >/dev/null 2>&1") != 0) return -1;
    FakeInput x;
    if (!x.Ok()) return 0;
    const fs::path log = run.Dir / "swaps-pymol.log";
    std::error_code ec;
    fs::remove(log, ec);
    BenchChild c = SpawnBenchChild({"/usr/bin/python3", run.PymolScript.string(), run.File.string(), "window", style,
                                 std::to_string(run.ViewWidth), std::to_string(run.ViewHeight), run.Camera},
                                {{"LD_PRELOAD", run.Swaps.string()}, {"VEXIL_SWAP_LOG", log.string()}},
                                run.Dir / "pymol.err", true);
    double fps = 0;
    int wx = 0, wy = 0, ww = 0, wh = 0;
    if (!WaitForLine(c.Out, "ready", 300) || !WaitForQuiet(log, 0, 1.0, 60, c.Pid)) {
        std::printf("window mode: PyMOL showed no frame (see %s)\n", (run.Dir / "pymol.err").c_str());
    } else {
        const unsigned long window = ReadSwapLog(log).back().Drawable;
        if (x.Rect(window, wx, wy, ww, wh))
            fps = DragAndCount(x, log, {}, window, wx + ww / 2, wy + wh / 2, run.Seconds, "pymol-" + style, c.Pid);
    }
    Stop(c);
    return fps;
}

}  // namespace vxbench
