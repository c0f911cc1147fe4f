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
// the memory of the program at an empty start, and what opening the file
// named on its command line and drawing it adds, two ways: the peak (the
// process's high-water mark of resident memory, VmHWM, from its start until
// it settled: "peak" counters) and the resident memory once it has settled
// ("settled" counters); beside them the same figures of PyMOL's window
// (Debian's python3-pymol) on the same file. Rounds alternate the two
// programs; the counters are medians in MiB. Each settled figure is also
// split into the process's own pages (anon: heap, stacks, and with a software
// renderer every GL buffer and binned frame) and the pages of mapped files
// (file: program and libraries' code touched, shared with other processes).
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

// The resident memory of a process (kB): the whole, its own pages and the
// pages of mapped files (shared memory counted with the files), and its
// high-water mark since it started.
struct Resident {
    long kb = -1, anonKb = 0, fileKb = 0, peakKb = 0;
};

Resident ResidentOf(pid_t pid) {
    Resident r;
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    for (std::string l; std::getline(f, l);) {
        const auto value = [&l](const char* key) -> long {
            const size_t n = std::char_traits<char>::length(key);
            return l.compare(0, n, key) == 0 ? std::atol(l.c_str() + n) : -1;
        };
        if (const long v = value("VmRSS:"); v >= 0) r.kb = v;
        else if (const long h = value("VmHWM:"); h >= 0) r.peakKb = h;
        else if (const long a = value("RssAnon:"); a >= 0) r.anonKb = a;
        else if (const long fk = value("RssFile:"); fk >= 0) r.fileKb += fk;
        else if (const long sh = value("RssShmem:"); sh >= 0) r.fileKb += sh;
    }
    return r;
}

// A settled process's memory in MiB (negative when it ended or never
// settled), and its peak until then.
struct SettledMemory {
    double total = -1, anon = 0, file = 0, peak = 0;
};

// Starts argv, waits until its resident memory has stayed within 1 MiB for
// two seconds (the window drawn, the file shown), and ends it: that memory,
// with the high-water mark the process reached until then.
SettledMemory SettledMiB(const std::vector<std::string>& argv) {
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
    if (pid < 0) return {};
    const auto start = WindowClock::now();
    auto steady = start;
    long kb = -1;
    Resident settled;
    while (WindowClock::now() - start < std::chrono::seconds(120)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return {};
        const Resident now = ResidentOf(pid);
        if (kb < 0 || std::labs(now.kb - kb) > 1024) {
            kb = now.kb;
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
    if (settled.kb < 0) return {};
    return {double(settled.kb) / 1024, double(settled.anonKb) / 1024, double(settled.fileKb) / 1024,
            double(settled.peakKb) / 1024};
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
    // Per program: the whole, anon, file and peak figures at the empty start
    // and with the file drawn.
    struct Runs {
        std::vector<double> v[2][4];
        void Add(const SettledMemory& e, const SettledMemory& l) {
            for (int k = 0; k < 2; ++k) {
                const SettledMemory& m = k ? l : e;
                v[k][0].push_back(m.total);
                v[k][1].push_back(m.anon);
                v[k][2].push_back(m.file);
                v[k][3].push_back(m.peak);
            }
        }
        bool Empty() const { return v[0][0].empty(); }
        double Start(int part) const { return MedianOf(v[0][part]); }
        // The least and the most of the rounds at the empty start.
        double StartLeast(int part) const { return *std::min_element(v[0][part].begin(), v[0][part].end()); }
        double StartMost(int part) const { return *std::max_element(v[0][part].begin(), v[0][part].end()); }
        double Added(int part) const { return MedianOf(v[1][part]) - MedianOf(v[0][part]); }
    } mine, pymolRuns;
    auto with = [&](std::vector<std::string> argv) {
        argv.push_back(file.string());
        return argv;
    };
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            const SettledMemory e = SettledMiB(ours), l = SettledMiB(with(ours));
            if (e.total < 0 || l.total < 0) return state.SkipWithError("the program ended or never settled");
            mine.Add(e, l);
            if (pymol) {
                const SettledMemory pe = SettledMiB(theirs), pl = SettledMiB(with(theirs));
                if (pe.total >= 0 && pl.total >= 0) pymolRuns.Add(pe, pl);
            }
        }
    }
    const auto put = [&state](const std::string& prefix, const Runs& r) {
        state.counters[prefix + "empty_peak_MiB"] = r.Start(3);
        state.counters[prefix + "empty_peak_least_MiB"] = r.StartLeast(3);
        state.counters[prefix + "empty_peak_most_MiB"] = r.StartMost(3);
        state.counters[prefix + "added_peak_MiB"] = r.Added(3);
        state.counters[prefix + "empty_settled_MiB"] = r.Start(0);
        state.counters[prefix + "added_settled_MiB"] = r.Added(0);
        state.counters[prefix + "empty_anon_MiB"] = r.Start(1);
        state.counters[prefix + "empty_file_MiB"] = r.Start(2);
        state.counters[prefix + "added_anon_MiB"] = r.Added(1);
        state.counters[prefix + "added_file_MiB"] = r.Added(2);
    };
    put("", mine);
    if (pymolRuns.Empty()) return state.SetLabel("PyMOL not available to Debian's python3 (python3-pymol)");
    put("pymol_", pymolRuns);
    state.counters["added_peak_ratio"] = mine.Added(3) / pymolRuns.Added(3);
    state.counters["added_settled_ratio"] = mine.Added(0) / pymolRuns.Added(0);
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
