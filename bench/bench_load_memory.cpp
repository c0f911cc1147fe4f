// Memory of a load: the resident memory a 99 999-atom load adds at its peak,
// per format (PDB without CONECT records, XYZ, Mol2 with its bonds, CIF), for
// the tiled solvated protein of SolvatedProtein.h; skips when
// pdb/cobrotoxin.pdb is absent. Each figure is one load in a fresh
// session of a child process (PeakMemory.h); the counters are in MiB and kB
// per atom.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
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

}  // namespace
