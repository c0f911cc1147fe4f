// Counts the frames a program presents: preloaded (LD_PRELOAD) into a
// program that draws with GLX, it passes every glXSwapBuffers on and then
// notes the time the swap returned (CLOCK_MONOTONIC, seconds), the drawable
// and the seconds the swap itself took in the file that VEXIL_SWAP_LOG
// names, one line a swap. A program that loaded it can
// read the count so far through vexil_bench_swaps() (PyMOL's side reads it
// with ctypes). The X server's copy of the back buffer is done when the swap
// returns under the software renderer, so a line is a frame on the screen.
#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

using SwapBuffersFn = void (*)(void*, unsigned long);

std::atomic<long> gSwapCounterSwaps{0};
std::mutex gSwapCounterLogMutex;
std::FILE* gSwapCounterLog = nullptr;
bool gSwapCounterOpened = false;

}  // namespace

extern "C" {

long vexil_bench_swaps() { return gSwapCounterSwaps.load(); }

void glXSwapBuffers(void* display, unsigned long drawable) {
    // A program whose GL library came in with a plugin (RTLD_LOCAL, as
    // PyQt's) has it out of the global scope: then from the library itself.
    static const auto real = [] {
        void* f = dlsym(RTLD_NEXT, "glXSwapBuffers");
        if (!f)
            if (void* glx = dlopen("libGLX.so.0", RTLD_NOW)) f = dlsym(glx, "glXSwapBuffers");
        if (!f)
            if (void* gl = dlopen("libGL.so.1", RTLD_NOW)) f = dlsym(gl, "glXSwapBuffers");
        return reinterpret_cast<SwapBuffersFn>(f);
    }();
    timespec t0{}, t{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    if (real) real(display, drawable);
    clock_gettime(CLOCK_MONOTONIC, &t);
    ++gSwapCounterSwaps;
    std::lock_guard<std::mutex> lock(gSwapCounterLogMutex);
    if (!gSwapCounterOpened) {
        gSwapCounterOpened = true;
        if (const char* path = std::getenv("VEXIL_SWAP_LOG"); path && *path) gSwapCounterLog = std::fopen(path, "a");
    }
    if (gSwapCounterLog) {
        const double took = double(t.tv_sec - t0.tv_sec) + 1e-9 * double(t.tv_nsec - t0.tv_nsec);
        std::fprintf(gSwapCounterLog, "%ld.%09ld %lu %.6f\n", long(t.tv_sec), long(t.tv_nsec), drawable, took);
        std::fflush(gSwapCounterLog);
    }
}

}  // extern "C"

namespace {

// A line of the flush log: the time and what was called ("flush", "clear").
void SwapCounterNote(const char* what) {
    static std::FILE* log = [] {
        const char* path = std::getenv("VEXIL_FLUSH_LOG");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    if (!log) return;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::lock_guard<std::mutex> lock(gSwapCounterLogMutex);
    std::fprintf(log, "%ld.%09ld %s\n", long(t.tv_sec), long(t.tv_nsec), what);
    std::fflush(log);
}

}  // namespace

extern "C" {

// Where VEXIL_FLUSH_LOG names a file, every glFlush and glClear the program
// calls through the GL library (not through a looked-up pointer, as Qt's own
// drawing does) notes its time there: the main view starts each scene with a
// clear and ends it with a flush (it may flush runs of the scene before),
// which splits a window's frame into the scene and its presentation.
void glClear(unsigned mask) {
    using ClearFn = void (*)(unsigned);
    static const auto real = [] {
        void* f = dlsym(RTLD_NEXT, "glClear");
        if (!f)
            if (void* gl = dlopen("libGL.so.1", RTLD_NOW)) f = dlsym(gl, "glClear");
        return reinterpret_cast<ClearFn>(f);
    }();
    if (real) real(mask);
    SwapCounterNote("clear");
}

void glFlush() {
    using FlushFn = void (*)();
    static const auto real = [] {
        void* f = dlsym(RTLD_NEXT, "glFlush");
        if (!f)
            if (void* gl = dlopen("libGL.so.1", RTLD_NOW)) f = dlsym(gl, "glFlush");
        return reinterpret_cast<FlushFn>(f);
    }();
    if (real) real();
    SwapCounterNote("flush");
}

}  // extern "C"
