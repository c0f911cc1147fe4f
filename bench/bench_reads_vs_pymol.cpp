// Reads side by side with PyMOL: the tiled solvated protein of
// SolvatedProtein.h as PDB, XYZ, Mol2 and CIF, and its copies of a protein
// spaced on a grid (InProcess/Spaced, mostly empty space) as PDB, XYZ and
// Mol2, at 10 000 and 99 999 atoms.
//
// In process: each round loads the file once as a File menu load does (a
// session whose start-up ran, the format's reader, the rebuild, the distance
// check; building the session and freeing the model are not timed) and then
// lets PyMOL's cmd.load read it in one long-running python3 (pymol_load.py).
// Counters: the medians (ms), the ratio ours / PyMOL, and for 99 999 atoms the
// growth over the 10 000-atom median of the same format (ours and PyMOL's).
//
// Whole process: each round runs vexil_headless_load FILE (start-up with the
// settings read, the load through the load dispatch, the summary line
// printed) and then `pymol -cq FILE`, at 99 999 atoms; wall time from fork to
// exit.
//
// Skips with a message where pdb/cobrotoxin.pdb, pdb/1DRF.pdb or Debian's
// python3-pymol is absent. Rounds alternate the two programs so that a change of the machine's
// load falls on both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/MainFormCreate.h"
#include "common/FileText.h"
#include "app/MemoryPolicy.h"
#include "io/CifReader.h"
#include "io/Mol2Reader.h"
#include "io/PdbLoader.h"
#include "io/XyzReader.h"
#include "session/MenuTable.h"
#include "session/Session.h"
#include "BenchFolder.h"
#include "SolvatedProtein.h"
#include "process/RunProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSmall = 10000;
constexpr int kLarge = vxbench::kTiledProteinAtoms;
constexpr const char* kPython = "/usr/bin/python3";

double Seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

using vxbench::Median;

bool PymolAvailable() {
    static const bool yes = std::system("/usr/bin/python3 -c 'import pymol' >/dev/null 2>&1") == 0;
    return yes;
}

struct Format {
    const char* ext;
    std::string (*text)(const vxbench::TiledProtein&);
    void (*load)(vx::Session&);
};

const std::map<std::string, Format>& Formats() {
    static const std::map<std::string, Format> f{
        {"PDB", {"pdb", vxbench::TiledPdb, vx::LoadPDB}},
        {"XYZ", {"xyz", vxbench::TiledXyz, vx::LoadFFXYZ}},
        {"Mol2", {"mol2", vxbench::TiledMol2, vx::LoadTriposMol2}},
        {"CIF", {"cif", vxbench::TiledCif, vx::LoadCIF}},
    };
    return f;
}

// The layouts: the tiled box ("" in the names) and the spaced copies.
vxbench::TiledProtein MakeLayout(const std::string& layout, int atoms) {
    return layout.empty() ? vxbench::MakeTiledProtein(atoms) : vxbench::MakeSpacedProtein(atoms);
}

// The generated files, written once: FILES/protein-ATOMS.EXT and
// FILES/Spaced-ATOMS.EXT, and a program folder FILES/home for our sessions.
struct Files {
    vxbench::BenchFolder dir{"reads-vs-pymol"};
    bool ok = false, spacedOk = false;
    Files() {
        fs::create_directories(dir.dir / "home");
        ok = Write("");
        spacedOk = Write("Spaced");
    }
    bool Write(const std::string& layout) {
        for (int atoms : {kSmall, kLarge}) {
            const auto m = MakeLayout(layout, atoms);
            if (int(m.Size()) != atoms) return false;
            for (const auto& [name, f] : Formats())
                if ((layout.empty() || name != "CIF") && !vx::WriteWholeFileAtomic(Path(atoms, f, layout), f.text(m)))
                    return false;
        }
        return true;
    }
    fs::path Path(int atoms, const Format& f, const std::string& layout = "") const {
        return dir.dir / ((layout.empty() ? "protein" : layout) + "-" + std::to_string(atoms) + "." + f.ext);
    }
    fs::path Home() const { return dir.dir / "home"; }
};

Files& TheFiles() {
    static Files files;
    return files;
}

// PyMOL's python3 running pymol_load.py: one file path in, "loaded SECONDS
// ATOMS" out. Between its loads the process is stopped: PyMOL's launched
// main loop keeps a core busy while it waits, which would take that core
// from our loads running meanwhile.
class PymolLoader {
public:
    PymolLoader() {
        int in[2], out[2];
        if (::pipe(in) != 0) return;
        if (::pipe(out) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            ::execl(kPython, kPython, VEXIL_PYMOL_LOAD, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = ::fdopen(in[1], "w");
        from_ = ::fdopen(out[0], "r");
        char line[1024];
        while (pid_ > 0 && to_ && from_ && !ready_ && std::fgets(line, sizeof line, from_))
            ready_ = std::string(line).rfind("ready", 0) == 0;
        if (ready_) ::kill(pid_, SIGSTOP);
    }
    ~PymolLoader() {
        if (pid_ > 0) ::kill(pid_, SIGCONT);
        if (to_) std::fclose(to_);
        if (from_) std::fclose(from_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    PymolLoader(const PymolLoader&) = delete;
    PymolLoader& operator=(const PymolLoader&) = delete;

    bool Ready() const { return ready_; }
    // Seconds of cmd.load, or a negative number when PyMOL did not answer.
    double Load(const fs::path& file, int* atoms) {
        if (!ready_) return -1;
        ::kill(pid_, SIGCONT);
        std::fprintf(to_, "%s\n", file.c_str());
        std::fflush(to_);
        char line[1024];
        while (std::fgets(line, sizeof line, from_)) {
            double seconds = -1;
            if (std::sscanf(line, "loaded %lf %d", &seconds, atoms) == 2) {
                ::kill(pid_, SIGSTOP);
                return seconds;
            }
        }
        ready_ = false;
        return -1;
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    bool ready_ = false;
};

PymolLoader& ThePymol() {
    static PymolLoader p;
    return p;
}

// One File menu load in a fresh session that ran the program's start-up.
double OurLoad(const fs::path& home, const fs::path& file, const Format& f, int* atoms) {
    auto s = std::make_unique<vx::Session>(home);
    vx::LoadMenuTable(s->Menu);
    vx::MainFormCreate(*s, 0);
    s->Load.CurrentFileName = file.string();
    const auto t0 = Clock::now();
    f.load(*s);
    const double seconds = Seconds(t0);
    *atoms = s->Mol.MaxAtmNum;
    return seconds;
}

// Every 10 000-atom load of each side, over all repetitions: the growth to
// 99 999 atoms divides by their median.
struct SmallLoads {
    std::vector<double> ours, theirs;
};
std::map<std::string, SmallLoads>& SmallTimes() {
    static std::map<std::string, SmallLoads> m;
    return m;
}

void BM_InProcess(benchmark::State& state, const std::string& layout, const std::string& name, int atoms,
                  int rounds) {
    Files& files = TheFiles();
    if (!(layout.empty() ? files.ok : files.spacedOk))
        return state.SkipWithError("pdb/cobrotoxin.pdb or pdb/1DRF.pdb not found (set VEXIL_SHARED_DATA)");
    const Format& f = Formats().at(name);
    const fs::path file = files.Path(atoms, f, layout);
    PymolLoader* pymol = PymolAvailable() ? &ThePymol() : nullptr;
    std::vector<double> ours, theirs;
    int loaded = 0, pymolAtoms = 0;
    OurLoad(files.Home(), file, f, &loaded);  // untimed warm-up, both sides
    if (pymol) pymol->Load(file, &pymolAtoms);
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            ours.push_back(OurLoad(files.Home(), file, f, &loaded));
            if (pymol && pymol->Ready()) {
                const double t = pymol->Load(file, &pymolAtoms);
                if (t >= 0) theirs.push_back(t);
            }
        }
        state.SetIterationTime(Median(ours));
    }
    if (loaded != atoms) return state.SkipWithError("the model did not load whole");
    const double our = Median(ours) * 1e3, their = Median(theirs) * 1e3;
    state.counters["atoms"] = loaded;
    state.counters["ours_ms"] = our;
    if (!theirs.empty()) {
        state.counters["pymol_ms"] = their;
        state.counters["pymol_atoms"] = pymolAtoms;
        state.counters["ratio"] = our / their;
    } else {
        state.SetLabel("PyMOL not available to Debian's python3 (python3-pymol)");
    }
    if (atoms == kSmall) {
        SmallLoads& all = SmallTimes()[layout + name];
        all.ours.insert(all.ours.end(), ours.begin(), ours.end());
        all.theirs.insert(all.theirs.end(), theirs.begin(), theirs.end());
    }
    if (atoms == kLarge && SmallTimes().count(layout + name)) {
        const SmallLoads& all = SmallTimes()[layout + name];
        const double small = Median(all.ours) * 1e3;
        const double pymolSmall = all.theirs.empty() ? 0 : Median(all.theirs) * 1e3;
        state.counters["growth"] = our / small;
        if (pymolSmall > 0 && their > 0) state.counters["pymol_growth"] = their / pymolSmall;
    }
}

using vxbench::RunProcess;

// `pymol -cq FILE`: the pymol command where installed, else the same through
// Debian's python3.
std::vector<std::string> PymolCommand(const fs::path& file) {
    if (std::system("command -v pymol >/dev/null 2>&1") == 0) return {"pymol", "-cq", file.string()};
    return {kPython, "-m", "pymol", "-cq", file.string()};
}

void BM_WholeProcess(benchmark::State& state, const std::string& name, int rounds) {
    Files& files = TheFiles();
    if (!files.ok) return state.SkipWithError("pdb/cobrotoxin.pdb not found (set VEXIL_SHARED_DATA)");
    const fs::path file = files.Path(kLarge, Formats().at(name));
    ::setenv("VEXIL_HOME", files.Home().c_str(), 1);
    const bool pymol = PymolAvailable();
    std::vector<double> ours, theirs;
    std::string summary, text;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            const double t = RunProcess({VEXIL_HEADLESS_LOAD, file.string()}, &summary);
            if (t < 0) return state.SkipWithError("vexil_headless_load failed");
            ours.push_back(t);
            if (pymol) {
                const double u = RunProcess(PymolCommand(file), &text);
                if (u >= 0) theirs.push_back(u);
            }
        }
        state.SetIterationTime(Median(ours));
    }
    if (summary.find(" " + std::to_string(kLarge) + " atoms") == std::string::npos)
        return state.SkipWithError(("the summary line does not name every atom: " + summary).c_str());
    const double our = Median(ours) * 1e3, their = Median(theirs) * 1e3;
    state.counters["ours_ms"] = our;
    if (!theirs.empty()) {
        state.counters["pymol_ms"] = their;
        state.counters["ratio"] = our / their;
    } else {
        state.SetLabel("PyMOL not available to Debian's python3 (python3-pymol)");
    }
}

const int kRegistered = [] {
    // Our loads run under the program's allocator settings.
    vx::KeepFreedMemoryInProcess();
    for (const std::string layout : {"", "Spaced"})
        for (int atoms : {kSmall, kLarge})
            for (const std::string name : {"PDB", "XYZ", "Mol2", "CIF"}) {
                if (!layout.empty() && name == "CIF") continue;  // a cell of copies says nothing new
                benchmark::RegisterBenchmark(
                    ("InProcess/" + (layout.empty() ? "" : layout + "/") + name + "/" + std::to_string(atoms)).c_str(),
                    [=](benchmark::State& s) { BM_InProcess(s, layout, name, atoms, atoms == kSmall ? 15 : 7); })
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
    for (const char* name : {"PDB", "XYZ", "Mol2", "CIF"})
        benchmark::RegisterBenchmark(("WholeProcess/" + std::string(name) + "/99999").c_str(),
                                     [=](benchmark::State& s) { BM_WholeProcess(s, name, 5); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace
