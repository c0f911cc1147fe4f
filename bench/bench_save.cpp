// Saving and reading back: a generated model of 90 000 atoms (30 000 water
// molecules on a 3 Angstrom grid, every bond listed, full-precision
// coordinates) written as PDB, ".cc2", WebLab ".xyz" and ".vcc" (lines built
// and the file written), and the ".vcc", ".cc2" and PDB files read back into
// a new model, rebuild included.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "session/Session.h"
#include "common/FileText.h"
#include "io/CartesianReaders.h"
#include "io/PdbLoader.h"
#include "io/StructureWriters.h"

namespace {

namespace fs = std::filesystem;

// Three atoms and two bonds each: 90,000 atoms and 60,000 bonds, the totals that the read
// benchmark checks.
constexpr int kWaters = 30000;

// Owns a temporary directory for the length of the run; the process id in its name keeps
// simultaneous runs apart.
struct Folder {
    fs::path path;
    Folder() {
        path = fs::temp_directory_path() / ("vexil-bench-save-" + std::to_string(::getpid()));
        fs::create_directories(path / "home");
    }
    ~Folder() {
        // With an error code remove_all reports a failure there instead of throwing, which would
        // end the program from inside a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The ".vcc" text of the water grid: O, H, H with O-H bonds.
vx::StringList WaterGrid() {
    // The header line is followed by the atom count, then one line per atom.
    vx::StringList lines{"Vexil Cartesian Coordinate : generated", vx::IntToStr(3 * kWaters)};
    lines.reserve(3 * kWaters + 2);
    // Waters fill x first, then y, then z, with 32 x 32 = 1024 to a layer. Water 1000 has x index
    // 8, y index 31 and layer 0, so it sits near (24, 93, 0); the last of the 30 layers is partly
    // filled.
    const int side = 32;
    for (int w = 0; w < kWaters; ++w) {
        // The odd offsets put digits in all ten decimals of x and y, so the number formatting and
        // parsing work on long values.
        const double x = 3.0 * (w % side) + 0.0123456789, y = 3.0 * ((w / side) % side) - 0.0987654321,
                     z = 3.0 * (w / (side * side));
        // Atom numbers are 1-based: water 1 has oxygen 4 and hydrogens 5 and 6. Each bond is
        // listed from both ends, the oxygen naming both hydrogens and each hydrogen naming its
        // oxygen.
        const int o = 3 * w + 1;
        lines.push_back(vx::Format("%3s%7d%17.10f%17.10f%17.10f%7d%7d", {"O", o, x, y, z, o + 1, o + 2}));
        lines.push_back(vx::Format("%3s%7d%17.10f%17.10f%17.10f%7d", {"H", o + 1, x + 0.9572, y, z, o}));
        lines.push_back(vx::Format("%3s%7d%17.10f%17.10f%17.10f%7d", {"H", o + 2, x - 0.24, y + 0.9266, z, o}));
    }
    return lines;
}

void Load(const fs::path& home, const fs::path& file, void (*loader)(vx::Session&), vx::Session& s) {
    (void)home;
    // The loaders take only the session, so the file to read must be set in it before the call.
    s.Load.CurrentFileName = file.string();
    loader(s);
}

// The folder is declared before the model because the model's initialiser uses its path.
// Destruction runs in reverse, so the session is gone before the directory is removed.
struct Fixture {
    Folder dir;
    fs::path vcc, cc2, pdb, xyz;
    vx::Session model{dir.path / "home"};
    Fixture() {
        vcc = dir.path / "grid.vcc";
        cc2 = dir.path / "grid.cc2";
        pdb = dir.path / "grid.pdb";
        xyz = dir.path / "grid.xyz";
        // Only the .vcc text is generated directly. It is loaded into the model first, and the
        // .cc2 and PDB files are then written from that model, so these steps must keep their
        // order.
        vx::SaveLines(vcc, WaterGrid());
        Load(dir.path, vcc, &vx::LoadVCC, model);
        const vx::CoordinateArrays c = vx::PreferredCoordinates(model.Mol);
        vx::SaveLines(cc2, vx::MakeCc2Lines(model.Mol, c));
        vx::SaveLines(pdb, vx::MakePdbLines(model.Mol, vx::DisplayCoordinates(model.Mol), false));
    }
};

Fixture& Shared() {
    // Built at the first call, which both benchmarks make before their timed loops, and then
    // shared, so its cost is not measured.
    static Fixture f;
    return f;
}

void BM_Write(benchmark::State& state) {
    Fixture& f = Shared();
    const vx::Molecule& m = f.model.Mol;
    if (m.MaxAtmNum != 3 * kWaters) {
        state.SkipWithError("the generated model did not load");
        return;
    }
    const int format = int(state.range(0));
    const fs::path out = f.dir.path / "out.txt";
    for (auto _ : state) {
        // Choosing the coordinates, building the lines and writing them are all inside the timing;
        // every pass writes to the same output path.
        const vx::CoordinateArrays c = vx::PreferredCoordinates(m);
        vx::StringList lines;
        switch (format) {
            case 0: lines = vx::MakePdbLines(m, vx::DisplayCoordinates(m), false); break;
            case 1: lines = vx::MakeCc2Lines(m, c); break;
            case 2: lines = vx::MakeWebLabXyzLines(m, c); break;
            default: lines = vx::MakeVccLines(m, c, "generated"); break;
        }
        if (!vx::SaveLines(out, lines)) state.SkipWithError("cannot write");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * m.MaxAtmNum);
    state.SetLabel(format == 0 ? "pdb" : format == 1 ? "cc2" : format == 2 ? "xyz" : "vcc");
}
BENCHMARK(BM_Write)->ArgName("format")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Read(benchmark::State& state) {
    Fixture& f = Shared();
    const int format = int(state.range(0));
    // The file and the loader are picked by the same number and must stay paired, as must the
    // label at the end: 0 is PDB, 1 is .cc2 and 2 is .vcc.
    const fs::path& file = format == 0 ? f.pdb : format == 1 ? f.cc2 : f.vcc;
    void (*loader)(vx::Session&) = format == 0 ? &vx::LoadPDB : format == 1 ? &vx::LoadCC12 : &vx::LoadVCC;
    int atoms = 0, bonds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The inner block bounds the session's life. Construction happens while the clock is
            // stopped, and it stops again before the closing brace so that freeing the model is
            // not timed either.
            vx::Session s{f.dir.path / "home"};
            state.ResumeTiming();
            Load(f.dir.path, file, loader, s);
            atoms = s.Mol.MaxAtmNum;
            bonds = s.Mol.BondCount;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    // A short load would look like a fast one, so the last pass must give exactly 90,000 atoms and
    // 60,000 bonds.
    if (atoms != 3 * kWaters || bonds != 2 * kWaters) state.SkipWithError("the file did not load whole");
    state.counters["atoms"] = atoms;
    state.counters["bonds"] = bonds;
    state.SetItemsProcessed(int64_t(state.iterations()) * atoms);
    state.SetLabel(format == 0 ? "pdb" : format == 1 ? "cc2" : "vcc");
}
BENCHMARK(BM_Read)->ArgName("format")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
