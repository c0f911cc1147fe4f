// Load speed: File > "Load New PDB File" end to end on a generated protein of
// about 90 000 atoms with waters, written to a temporary folder: reading and
// preparing the records, extraction, the rebuild and the distance check, as
// a default load does (not quiet). Variants: without CONECT records (the
// waters then get their bonds by distance through one nested rebuild) and
// with every bond listed; hydrogen-bond detection skipped (the default) or run;
// the element columns stated, or blank as molecular-dynamics programs leave
// them (each atom's element then read from its atom and residue names).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "session/Session.h"
#include "common/FileText.h"
#include "io/PdbLoader.h"
#include "ProteinText.h"

namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path;
    TempFolder() {
        path = fs::temp_directory_path() / ("vexil-bench-load-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void LoadOnce(const fs::path& home, const fs::path& file, bool hbonds, int* atoms, int* bonds) {
    vx::Session s{home};
    // The load reaches the distance check as from the main window.
    s.Menu.SetEnabled("SummarizeEnergyChangesDuring1", true);
    s.Menu.SetEnabled("IRCDataViewer1", false);
    s.Menu.SetChecked("SkipHydrogenBondDetection1", !hbonds);
    s.Load.CurrentFileName = file.string();
    vx::LoadPDB(s);
    *atoms = s.Mol.MaxAtmNum;
    *bonds = s.Mol.BondCount;
}

void BM_LoadPDB(benchmark::State& state) {
    const bool conect = state.range(0) != 0, hbonds = state.range(1) != 0, columns = state.range(2) != 0;
    TempFolder dir;
    int generated = 0;
    vx::StringList text = vxbench::MakeProteinWithWaters(conect, &generated);
    if (!columns)
        for (std::string& line : text)
            if ((line.starts_with("ATOM") || line.starts_with("HETATM")) && line.size() > 76) line.resize(76);
    text.push_back("END");
    const fs::path file = dir.path / "protein.pdb";
    if (!vx::SaveLines(file, text)) {
        state.SkipWithError("cannot write the PDB file");
        return;
    }
    const fs::path home = dir.path / "home";
    fs::create_directories(home);
    int atoms = 0, bonds = 0;
    LoadOnce(home, file, hbonds, &atoms, &bonds);  // untimed warm-up
    for (auto _ : state) {
        LoadOnce(home, file, hbonds, &atoms, &bonds);
        benchmark::DoNotOptimize(bonds);
    }
    state.counters["atoms"] = atoms;
    state.counters["bonds"] = bonds;
    state.SetItemsProcessed(int64_t(state.iterations()) * atoms);
}
BENCHMARK(BM_LoadPDB)
    ->ArgNames({"conect", "hbonds", "columns"})
    ->Args({0, 0, 1})
    ->Args({0, 1, 1})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Args({1, 0, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
