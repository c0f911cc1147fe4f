// Memory of a load: the resident memory a 99 999-atom load adds at its peak,
// per format (PDB without CONECT records, XYZ, Mol2 with its bonds, CIF), for
// the tiled solvated protein of SolvatedProtein.h; skips when
// pdb/cobrotoxin.pdb is absent. Each figure is one load in a fresh
// session of a child process (PeakMemory.h); the counters are in MiB and kB
// per atom.
//
// The Window benchmarks measure the program as a user starts it, under an X
// server (skipped without one):
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_load_memory
// the resident memory of the program at an empty start, and what opening the
// file named on its command line and drawing it adds, once the process has
// settled; beside them the same two figures of PyMOL's window (Debian's
// python3-pymol) on the same file. Rounds alternate the two programs; the
// counters are medians in MiB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/FileText.h"
#include "io/CifReader.h"
#include "io/Mol2Reader.h"
#include "io/PdbLoader.h"
#include "io/XyzReader.h"
#include "model/BondRule.h"
#include "session/Session.h"
#include "BenchFolder.h"
#include "PeakMemory.h"
#include "SolvatedProtein.h"

namespace {

constexpr int kAtoms = vxbench::kTiledProteinAtoms;
using Model = vxbench::TiledProtein;

const Model& Protein() {
    static const Model model = vxbench::MakeTiledProtein();
    return model;
}

// One load in a child process: the atoms and bonds of the model, and the
// memory (kB) the load adds at its peak.
struct Measured {
    long peakKb = -1;
    int atoms = 0, bonds = 0;
};

template <void (*Load)(vx::Session&)>
Measured LoadInChild(const std::filesystem::path& home, const std::filesystem::path& file) {
    return vxbench::PeakInChild<Measured>([&](Measured& r) {
        vx::Session s{home};
        s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
        s.Load.CurrentFileName = file.string();
        Load(s);
        r.atoms = s.Mol.MaxAtmNum;
        r.bonds = s.Mol.BondCount;
    });
}

template <void (*Load)(vx::Session&)>
void BM_LoadMemory(benchmark::State& state, std::string (*make)(const Model&), const char* name) {
    const Model& m = Protein();
    if (m.e.size() != size_t(kAtoms)) {
        state.SkipWithError("pdb/cobrotoxin.pdb not found (set VEXIL_SHARED_DATA)");
        return;
    }
    vxbench::BenchFolder dir("memory");
    const auto file = dir.dir / name;
    if (!vx::WriteWholeFileAtomic(file, make(m))) {
        state.SkipWithError("cannot write the file");
        return;
    }
    Measured r;
    for (auto _ : state) r = LoadInChild<Load>(dir.dir, file);
    if (r.atoms != kAtoms) state.SkipWithError("the model did not load whole");
    state.counters["atoms"] = r.atoms;
    state.counters["bonds"] = r.bonds;
    state.counters["peak_MiB"] = double(r.peakKb) / 1024;
    state.counters["peak_kB_per_atom"] = double(r.peakKb) / kAtoms;
}

void BM_MemoryPDB(benchmark::State& s) { BM_LoadMemory<vx::LoadPDB>(s, vxbench::TiledPdb, "protein.pdb"); }
void BM_MemoryXYZ(benchmark::State& s) { BM_LoadMemory<vx::LoadFFXYZ>(s, vxbench::TiledXyz, "protein.xyz"); }
void BM_MemoryMol2(benchmark::State& s) { BM_LoadMemory<vx::LoadTriposMol2>(s, vxbench::TiledMol2, "protein.mol2"); }
void BM_MemoryCIF(benchmark::State& s) { BM_LoadMemory<vx::LoadCIF>(s, vxbench::TiledCif, "protein.cif"); }
BENCHMARK(BM_MemoryPDB)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryXYZ)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryMol2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryCIF)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the program's window -------------------------------------------------------

using WindowClock = std::chrono::steady_clock;

double MedianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

long ResidentKbOf(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    for (std::string l; std::getline(f, l);)
        if (l.rfind("VmRSS:", 0) == 0) return std::atol(l.c_str() + 6);
    return -1;
}

// Starts argv, waits until its resident memory has stayed within 1 MiB for
// two seconds (the window drawn, the file shown), and ends it: that memory in
// MiB, or a negative number when it ended first or never settled.
double SettledMiB(const std::vector<std::string>& argv) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    if (pid < 0) return -1;
    const auto start = WindowClock::now();
    auto steady = start;
    long kb = -1, settled = -1;
    while (WindowClock::now() - start < std::chrono::seconds(120)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return -1;
        const long now = ResidentKbOf(pid);
        if (kb < 0 || std::labs(now - kb) > 1024) {
            kb = now;
            steady = WindowClock::now();
        } else if (WindowClock::now() - steady > std::chrono::seconds(2)) {
            settled = now;
            break;
        }
    }
    ::kill(pid, SIGTERM);
    for (int k = 0; k < 50 && ::waitpid(pid, nullptr, WNOHANG) != pid; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (::kill(pid, 0) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return settled < 0 ? -1 : double(settled) / 1024;
}

bool PymolInstalled() {
    static const bool yes = std::system("/usr/bin/python3 -c 'import pymol' >/dev/null 2>&1") == 0;
    return yes;
}

void BM_WindowMemory(benchmark::State& state, std::string (*make)(const Model&), const char* name) {
#ifndef VEXIL_PROGRAM
    (void)make;
    (void)name;
    return state.SkipWithError("built without the program");
#else
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return state.SkipWithError("no X display (run under xvfb-run)");
    const Model& m = Protein();
    if (m.e.size() != size_t(kAtoms)) return state.SkipWithError("pdb/cobrotoxin.pdb not found (set VEXIL_SHARED_DATA)");
    vxbench::BenchFolder dir("window-memory");
    const auto file = dir.dir / name;
    if (!vx::WriteWholeFileAtomic(file, make(m))) return state.SkipWithError("cannot write the file");
    std::filesystem::create_directories(dir.dir / "home");
    ::setenv("VEXIL_HOME", (dir.dir / "home").c_str(), 1);
    const bool pymol = PymolInstalled();
    const std::vector<std::string> ours{VEXIL_PROGRAM}, theirs{"/usr/bin/python3", "-m", "pymol"};
    std::vector<double> empty, loaded, pymolEmpty, pymolLoaded;
    auto with = [&](std::vector<std::string> argv) {
        argv.push_back(file.string());
        return argv;
    };
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round) {
            const double e = SettledMiB(ours), l = SettledMiB(with(ours));
            if (e < 0 || l < 0) return state.SkipWithError("the program ended or never settled");
            empty.push_back(e);
            loaded.push_back(l);
            if (pymol) {
                const double pe = SettledMiB(theirs), pl = SettledMiB(with(theirs));
                if (pe >= 0 && pl >= 0) {
                    pymolEmpty.push_back(pe);
                    pymolLoaded.push_back(pl);
                }
            }
        }
    }
    const double added = MedianOf(loaded) - MedianOf(empty);
    state.counters["empty_MiB"] = MedianOf(empty);
    state.counters["added_MiB"] = added;
    if (pymolEmpty.empty()) return state.SetLabel("PyMOL not available to Debian's python3 (python3-pymol)");
    const double pymolAdded = MedianOf(pymolLoaded) - MedianOf(pymolEmpty);
    state.counters["pymol_empty_MiB"] = MedianOf(pymolEmpty);
    state.counters["pymol_added_MiB"] = pymolAdded;
    state.counters["added_ratio"] = added / pymolAdded;
#endif
}

void BM_WindowPDB(benchmark::State& s) { BM_WindowMemory(s, vxbench::TiledPdb, "protein.pdb"); }
void BM_WindowXYZ(benchmark::State& s) { BM_WindowMemory(s, vxbench::TiledXyz, "protein.xyz"); }
void BM_WindowMol2(benchmark::State& s) { BM_WindowMemory(s, vxbench::TiledMol2, "protein.mol2"); }
void BM_WindowCIF(benchmark::State& s) { BM_WindowMemory(s, vxbench::TiledCif, "protein.cif"); }
BENCHMARK(BM_WindowPDB)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowXYZ)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowMol2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowCIF)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
