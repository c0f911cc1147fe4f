// A second molecule of 45 000 atoms: merged after a first of 45 000 atoms
// (both written out as text, joined and rebuilt), and one step of a
// translation bar and of a tilt bar of the placement window on it (atoms,
// their bonds and the atom lines; no repaint).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "common/FileText.h"
#include "common/Text.h"
#include "io/PdbLoader.h"
#include "io/SecondMolecule.h"
#include "io/SecondPlacement.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;
constexpr int kAtoms = 45000;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("vexil-bench-second-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path / "home"); }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Carbon rows 1.5 A apart on a lattice; each atom bonded to the next in its row.
fs::path WriteChain(const fs::path& folder) {
    const int side = int(std::lround(std::cbrt(double(kAtoms)))) + 1;
    vx::StringList t;
    for (int i = 0; i < kAtoms; ++i)
        t.push_back("HETATM" + vx::FormatInt(i + 1, 5) + "  C   UNK     1    " +
                    vx::FormatFixed(1.5 * (i % side), 8, 3) + vx::FormatFixed(1.5 * (i / side % side), 8, 3) +
                    vx::FormatFixed(1.5 * (i / (side * side)), 8, 3) + "  1.00  0.00           C");
    for (int i = 0; i + 1 < kAtoms; ++i)
        if ((i + 1) % side != 0) t.push_back("CONECT" + vx::FormatInt(i + 1, 5) + vx::FormatInt(i + 2, 5));
    t.push_back("END");
    const fs::path p = folder / "chain.pdb";
    vx::SaveLines(p, t);
    return p;
}

struct Loaded {
    Folder folder;
    vx::Session s{folder.path / "home"};
    explicit Loaded(bool merged) {
        s.Load.CurrentFileName = WriteChain(folder.path).string();
        vx::LoadPDB(s);
        if (merged) {
            const vx::FirstMolecule first = vx::TakeFirstMolecule(s);
            vx::TakeSecondMolecule(s, first, s.Load.CurrentFileName);
        }
    }
};

void BM_MergeTwoMolecules(benchmark::State& state) {
    Loaded l(false);
    const vx::Molecule one = l.s.Mol;
    for (auto _ : state) {
        const vx::FirstMolecule first = vx::TakeFirstMolecule(l.s);
        vx::TakeSecondMolecule(l.s, first, l.s.Load.CurrentFileName);
        benchmark::DoNotOptimize(l.s.Mol.BondCount);
        state.PauseTiming();
        l.s.Mol = one;
        l.s.log.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kAtoms);
}
BENCHMARK(BM_MergeTwoMolecules)->Unit(benchmark::kMillisecond);

void BM_PlacementBarStep(benchmark::State& state) {
    Loaded l(true);
    vx::AdjustRelativeDistance1Click(l.s);
    const int bar = int(state.range(0));
    int p = 0;
    for (auto _ : state) {
        p = p == 0 ? 1 : 0;
        vx::PlacementBarChange(l.s, bar, p);
    }
    state.SetItemsProcessed(state.iterations() * kAtoms);
}
BENCHMARK(BM_PlacementBarStep)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
