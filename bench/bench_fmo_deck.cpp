// "Make FMO Input" of the FMO 5.5 panel on ../shared/data/pdb/pbc.pdb (51,983
// atoms) with one fragment per residue ("Peptide"): the whole run, from the
// derived values through every group to the file written in one piece, with
// the partition analysis by PDB segments so that $PDB copies the file too.
// The loader refuses the file's five-digit residue numbers, so the bench
// loads a copy with those lines moved back (as the definition bench does).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "BenchFolder.h"
#include "common/FileText.h"
#include "fmo/deck/FmoInputWriter.h"
#include "fmo/panels/FmoPanelForm.h"
#include "fmo/fragments/AutomaticFinders.h"
#include "io/PdbLoader.h"
#include "session/Session.h"

namespace fs = std::filesystem;

namespace {

fs::path SharedData() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    if (env && *env) return env;
    return fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "data";
}

void BM_FmoDeckPbc(benchmark::State& state) {
    vxbench::BenchFolder home("fmo-deck");
    vx::Session s{home.dir};
    const fs::path file = SharedData() / "pdb" / "pbc.pdb";
    vx::StringList lines;
    if (!fs::exists(file) || !vx::LoadLines(file, lines)) return state.SkipWithError("no ../shared/data/pdb/pbc.pdb");
    for (std::string& l : lines)
        if ((l.starts_with("ATOM") || l.starts_with("HETATM")) && l.size() == 79) l.erase(26, 1);
    const fs::path copy = home.dir / "pbc.pdb";
    vx::SaveLines(copy, lines);
    s.Load.CurrentFileName = copy.string();
    vx::LoadPDB(s);
    s.Windows.FMOPanelOpen = true;
    vx::FmoPanelForm* f = vx::OpenFmoPanel(s, "Form156");
    if (!f || s.Mol.MaxAtmNum < 1) return state.SkipWithError("the model did not load");
    f->InitStep();
    vx::PeptideButton4Click(*f);
    if (s.Fmo.NumFrag < 2) return state.SkipWithError("no fragments");
    f->CheckBox23.Checked = true;
    f->ComboBox40.ItemIndex = 2;
    s.Set.Gamess = home.dir.string();
    const fs::path deck = home.dir / "pbc.inp";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(deck);
        s.log.Clear();
        s.scripted().fileNames = {deck.string()};
        state.ResumeTiming();
        vx::MakeFmoInput(*f);
    }
    if (!fs::exists(deck) || s.log.Lines().empty() || s.log.Lines().back() != "Make FMO Input : Done")
        state.SkipWithError("no deck was written");
    state.counters["atoms"] = s.Mol.MaxAtmNum;
    state.counters["fragments"] = s.Fmo.NumFrag;
    state.counters["bytes"] = double(fs::exists(deck) ? fs::file_size(deck) : 0);
}
BENCHMARK(BM_FmoDeckPbc)->Unit(benchmark::kMillisecond);

}  // namespace
