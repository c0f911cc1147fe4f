// Hard inputs against ordinary ones of the same size, loaded end to end as
// File > "Load New PDB File" does (written to a temporary folder first):
// - a carbon lattice 1.5 A apart with one atom at 99999999 in every
//   coordinate, against the lattice alone (50 000 atoms);
// - carbons piled at one place, against the lattice (20 000 atoms; both go
//   through bonds by distance);
// - an alanine chain with HELIX records over it, against the chain without
//   them (19 000 residues, 95 000 atoms, 2 000 records).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "session/Session.h"
#include "common/FileText.h"
#include "common/Text.h"
#include "io/PdbLoader.h"

namespace {

namespace fs = std::filesystem;
using vx::Format;
using vx::StringList;

// The process id in the name keeps simultaneous runs apart. Creating `home` creates the parent
// folder as well, and the error code keeps a failed removal from throwing out of the destructor.
struct TempFolder {
    fs::path path;
    TempFolder() {
        path = fs::temp_directory_path() / ("vexil-bench-bad-" + std::to_string(::getpid()));
        fs::create_directories(path / "home");
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// x, y and z must each be exactly eight characters, because they are joined without separators to
// fill columns 31 to 54. The serial wraps at 100 000 to stay within its five columns.
std::string Carbon(int serial, const std::string& x, const std::string& y, const std::string& z) {
    return "HETATM" + vx::FormatInt(serial % 100000, 5) + "  C   UNK     1    " + x + y + z +
           "  1.00  0.00           C";
}

StringList Lattice(int n, bool farAtom) {
    // The added 1 makes side cubed at least n even when the cube root rounds down: 50 000 gives 37
    // + 1 = 38. Atom i = 1500 then sits at x = 1.5 * 18, y = 1.5 * 1, z = 1.5 * 1.
    const int side = int(std::lround(std::cbrt(double(n)))) + 1;
    StringList t;
    for (int i = 0; i < n; ++i)
        t.push_back(Carbon(i + 1, vx::FormatFixed(1.5 * (i % side), 8, 3),
                           vx::FormatFixed(1.5 * (i / side % side), 8, 3),
                           vx::FormatFixed(1.5 * (i / (side * side)), 8, 3)));
    // The far atom is one more than the n lattice atoms. Its coordinates fill all eight columns
    // with digits, while the lattice itself spans less than 60 Angstrom on each axis.
    if (farAtom) t.push_back(Carbon(n + 1, "99999999", "99999999", "99999999"));
    t.push_back("END");
    return t;
}

StringList Pile(int n) {
    StringList t;
    for (int i = 0; i < n; ++i) t.push_back(Carbon(i + 1, "   0.000", "   0.000", "   0.000"));
    t.push_back("END");
    return t;
}

StringList HelixChain(int residues, int helices) {
    StringList t;
    for (int h = 0; h < helices; ++h) {
        // Each helix covers five residues and starts seven after the one before, so h = 0 gives 1
        // to 5 and h = 1 gives 8 to 12. The max keeps the divisor positive for chains of five
        // residues or fewer.
        const int a = 1 + (h * 7) % std::max(1, residues - 5);
        t.push_back(Format("HELIX  %3d %3d ALA A %4d  ALA A %4d  1", {h % 999 + 1, h % 999 + 1, a % 10000,
                                                                      (a + 4) % 10000}));
    }
    const char* names[] = {" N  ", " CA ", " C  ", " O  ", " CB "};
    int serial = 1;
    for (int r = 1; r <= residues; ++r)
        for (int k = 0; k < 5; ++k) {
            // Residues fill rows of 200 along x, so r = 401 starts at x = 3.8, y = 7.6. Up to 39
            // 999 residues z stays 0. Residue numbers wrap at 10 000 here just as in the HELIX
            // records.
            const double x = 3.8 * (r % 200) + 0.5 * k, y = 3.8 * (r / 200 % 200), z = 3.8 * (r / 40000);
            t.push_back(Format("ATOM  %5d %s ALA A%4d    %8.3f%8.3f%8.3f  1.00  0.00",
                               {serial++ % 100000, names[k], r % 10000, x, y, z}));
        }
    t.push_back(Format("TER   %5d      ALA A%4d", {serial % 100000, residues % 10000}));
    t.push_back("END");
    return t;
}

// The text is built and written before the timed loop, so only the session's lifetime, its menu
// settings and the load are measured. A new Session in each pass keeps one load from starting on
// the previous model. The counters report the last pass.
void Load(benchmark::State& state, const StringList& text) {
    TempFolder dir;
    const fs::path file = dir.path / "model.pdb";
    if (!vx::SaveLines(file, text)) {
        state.SkipWithError("cannot write the PDB file");
        return;
    }
    int atoms = 0, bonds = 0;
    for (auto _ : state) {
        vx::Session s{dir.path / "home"};
        s.Menu.SetEnabled("SummarizeEnergyChangesDuring1", true);
        s.Menu.SetEnabled("IRCDataViewer1", false);
        s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
        s.Load.CurrentFileName = file.string();
        vx::LoadPDB(s);
        atoms = s.Mol.MaxAtmNum;
        bonds = s.Mol.BondCount;
        benchmark::DoNotOptimize(bonds);
    }
    state.counters["atoms"] = atoms;
    state.counters["bonds"] = bonds;
}

void BM_FarAtom(benchmark::State& state) { Load(state, Lattice(50000, state.range(0) != 0)); }
BENCHMARK(BM_FarAtom)->ArgName("far")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both variants have 20 000 atoms, so the difference in time comes from where they lie.
void BM_Coincident(benchmark::State& state) {
    Load(state, state.range(0) != 0 ? Pile(20000) : Lattice(20000, false));
}
BENCHMARK(BM_Coincident)->ArgName("piled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The atom records are the same for both arguments; only the number of HELIX lines ahead of them
// changes.
void BM_HelixRecords(benchmark::State& state) { Load(state, HelixChain(19000, int(state.range(0)))); }
BENCHMARK(BM_HelixRecords)->ArgName("helices")->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
