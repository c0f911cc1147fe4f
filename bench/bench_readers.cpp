// Load speed of the readers of other programs' structure files: a generated
// box of 33 333 waters (99 999 atoms, the most the atom records number) as a
// free-formatted XYZ file, a Mol2 file with its O-H bonds and a CIF file in
// a cubic cell, each read from a temporary folder and rebuilt (bonds by
// distance on the cell grid for XYZ and CIF); and XYZ files of copies of a
// protein spaced on a grid, mostly empty space.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "app/MemoryPolicy.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "io/CifReader.h"
#include "io/Mol2Reader.h"
#include "io/XyzReader.h"
#include "SolvatedProtein.h"

namespace {

namespace fs = std::filesystem;

// The loads run under the program's allocator settings: without them every
// large array of a load is fresh pages again, which on some machines costs
// more than the reading itself and is not what the program does.
[[maybe_unused]] const bool kReadersAllocator = (vx::KeepFreedMemoryInProcess(), true);

constexpr int kWaters = 33333;
constexpr double kSpacing = 3.1;  // Angstrom between neighbouring oxygens
constexpr int kSide = 33;         // waters along x and y
constexpr double kCell = 110.0;   // the CIF's cubic cell, Angstrom

struct Water {
    double x[3], y[3], z[3];  // O, H, H
};

Water WaterAt(int k) {
    const double ox = (k % kSide) * kSpacing, oy = ((k / kSide) % kSide) * kSpacing, oz = (k / (kSide * kSide)) * kSpacing;
    return {{ox, ox + 0.9572, ox - 0.2400}, {oy, oy, oy + 0.9266}, {oz, oz, oz}};
}

const char* kSymbol[3] = {"O", "H", "H"};

// The first `atoms` atoms of the waters.
std::string XyzOf(int atoms) {
    std::string t = std::to_string(atoms) + "\n\n";
    for (int n = 0; n < atoms; ++n) {
        const Water w = WaterAt(n / 3);
        const int a = n % 3;
        t += vx::Format("%-2s %14.8f %14.8f %14.8f\n", {kSymbol[a], w.x[a], w.y[a], w.z[a]});
    }
    return t;
}

std::string Xyz() { return XyzOf(3 * kWaters); }

std::string Mol2() {
    std::string t = "@<TRIPOS>MOLECULE\nwaters\n" + std::to_string(3 * kWaters) + " " + std::to_string(2 * kWaters) +
                    " 0 0 0\nSMALL\nUSER_CHARGES\n\n@<TRIPOS>ATOM\n";
    const char* type[3] = {"O.3", "H", "H"};
    const char* name[3] = {"OW", "HW1", "HW2"};
    for (int k = 0; k < kWaters; ++k) {
        const Water w = WaterAt(k);
        for (int a = 0; a < 3; ++a)
            t += vx::Format("%7d %-4s %10.4f %10.4f %10.4f %-5s %5d WAT%-5d %8.4f\n",
                            {3 * k + a + 1, name[a], w.x[a], w.y[a], w.z[a], type[a], k + 1, k + 1,
                             a == 0 ? -0.834 : 0.417});
    }
    t += "@<TRIPOS>BOND\n";
    for (int k = 0; k < kWaters; ++k)
        for (int a = 1; a < 3; ++a) t += vx::Format("%7d %6d %6d 1\n", {2 * k + a, 3 * k + 1, 3 * k + 1 + a});
    return t;
}

std::string Cif() {
    std::string t = "data_waters\n";
    for (const char* tag : {"_cell_length_a", "_cell_length_b", "_cell_length_c"})
        t += std::string(tag) + "   " + vx::FloatToStr(kCell) + "(2)\n";
    for (const char* tag : {"_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"})
        t += std::string(tag) + "   90\n";
    t += "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
         "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n";
    for (int k = 0; k < kWaters; ++k) {
        const Water w = WaterAt(k);
        for (int a = 0; a < 3; ++a)
            t += vx::Format("%s%d %s %.6f(3) %.6f(3) %.6f(3) 0.05\n",
                            {kSymbol[a], k + 1, kSymbol[a], w.x[a] / kCell, w.y[a] / kCell, w.z[a] / kCell});
    }
    return t;
}

struct TempFolder {
    fs::path path;
    TempFolder() {
        path = fs::temp_directory_path() / ("vexil-bench-readers-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

template <void (*Load)(vx::Session&)>
void BM_Reader(benchmark::State& state, std::string (*make)(), const char* name) {
    TempFolder dir;
    const fs::path file = dir.path / name;
    if (!vx::WriteWholeFileAtomic(file, make())) {
        state.SkipWithError("cannot write the file");
        return;
    }
    int atoms = 0, bonds = 0;
    auto once = [&] {
        state.PauseTiming();
        auto s = std::make_unique<vx::Session>(dir.path);
        s->Load.CurrentFileName = file.string();
        state.ResumeTiming();
        Load(*s);
        atoms = s->Mol.MaxAtmNum;
        bonds = s->Mol.BondCount;
        benchmark::DoNotOptimize(bonds);
        // Freeing the model is not part of the load.
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    };
    for (auto _ : state) once();
    if (atoms != 3 * kWaters || bonds != 2 * kWaters) state.SkipWithError("the waters did not load whole");
    state.counters["atoms"] = atoms;
    state.counters["bonds"] = bonds;
    state.SetItemsProcessed(int64_t(state.iterations()) * atoms);
}

void BM_LoadFFXYZ(benchmark::State& state) { BM_Reader<vx::LoadFFXYZ>(state, Xyz, "waters.xyz"); }
void BM_LoadTriposMol2(benchmark::State& state) { BM_Reader<vx::LoadTriposMol2>(state, Mol2, "waters.mol2"); }
void BM_LoadCIF(benchmark::State& state) { BM_Reader<vx::LoadCIF>(state, Cif, "waters.cif"); }

BENCHMARK(BM_LoadFFXYZ)->Unit(benchmark::kMillisecond);

// The XYZ load at sizes around the points where the rebuild and the bond
// search change how they run (threads, a search started ahead), and at
// 10 000 and 99 999 atoms for the growth: neighbouring sizes should cost
// about the same.
void BM_LoadXYZAtoms(benchmark::State& state) {
    const int atoms = int(state.range(0));
    TempFolder dir;
    const fs::path file = dir.path / "waters.xyz";
    if (!vx::WriteWholeFileAtomic(file, XyzOf(atoms))) {
        state.SkipWithError("cannot write the file");
        return;
    }
    int loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<vx::Session>(dir.path);
        s->Load.CurrentFileName = file.string();
        state.ResumeTiming();
        vx::LoadFFXYZ(*s);
        loaded = s->Mol.MaxAtmNum;
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    if (loaded != atoms) state.SkipWithError("the atoms did not load whole");
    state.SetItemsProcessed(int64_t(state.iterations()) * atoms);
}
BENCHMARK(BM_LoadXYZAtoms)
    ->ArgName("atoms")
    ->Arg(8191)
    ->Arg(8193)
    ->Arg(10000)
    ->Arg(16383)
    ->Arg(16384)
    ->Arg(16385)
    ->Arg(16386)
    ->Arg(32768)
    ->Arg(32769)
    ->Arg(99999)
    ->Unit(benchmark::kMillisecond);
// The XYZ load of copies of a protein spaced on a grid (SolvatedProtein.h),
// two sizes side by side: 10 000 and 99 999 atoms for the growth, and the
// sizes on both sides of the atom where a new row or layer of copies begins
// (the box then widens at once while the atoms grow by one). The two files
// are read in turn, 15 times each after a warm-up, fresh sessions; the
// figures are the medians and the second over the first.
void BM_LoadSpacedXYZ(benchmark::State& state) {
    const int sizes[2] = {int(state.range(0)), int(state.range(1))};
    TempFolder dir;
    fs::path files[2];
    for (int k = 0; k < 2; ++k) {
        const auto m = vxbench::MakeSpacedProtein(sizes[k]);
        files[k] = dir.path / ("spaced-" + std::to_string(sizes[k]) + ".xyz");
        if (int(m.Size()) != sizes[k] || !vx::WriteWholeFileAtomic(files[k], vxbench::TiledXyz(m)))
            return state.SkipWithError("pdb/1DRF.pdb not found (set VEXIL_SHARED_DATA)");
    }
    std::vector<double> ms[2];
    for (auto _ : state) {
        for (int r = 0; r < 16; ++r)
            for (int k = 0; k < 2; ++k) {
                auto s = std::make_unique<vx::Session>(dir.path);
                s->Load.CurrentFileName = files[k].string();
                const auto t0 = std::chrono::steady_clock::now();
                vx::LoadFFXYZ(*s);
                const auto t1 = std::chrono::steady_clock::now();
                if (s->Mol.MaxAtmNum != sizes[k]) return state.SkipWithError("the atoms did not load whole");
                if (r > 0) ms[k].push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
        state.SetIterationTime(0);
    }
    double median[2];
    for (int k = 0; k < 2; ++k) {
        std::sort(ms[k].begin(), ms[k].end());
        median[k] = ms[k][ms[k].size() / 2];
    }
    state.counters["first_ms"] = median[0];
    state.counters["second_ms"] = median[1];
    state.counters["second_over_first"] = median[1] / median[0];
}
BENCHMARK(BM_LoadSpacedXYZ)
    ->ArgNames({"atoms", "and"})
    ->Apply([](benchmark::internal::Benchmark* b) {
        b->Args({10000, vxbench::kTiledProteinAtoms});
        // Three rows and the second layer, then the third layer.
        const auto starts = vxbench::SpacedRowStarts();
        for (size_t k = 0; k < starts.size() && k < 4; ++k) b->Args({starts[k], starts[k] + 1});
        if (starts.size() > 7) b->Args({starts[7], starts[7] + 1});
    })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTriposMol2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCIF)->Unit(benchmark::kMillisecond);

}  // namespace
