// "Reset and Find Initial Fractioning Points" of the FMO 5.5 panel on the
// largest real PDB at hand: ../shared/data/pdb/pbc.pdb, 51,983 atoms (its
// waters and lipids make many thousands of domains). Its residue numbers from
// 10000 on take five columns and push the coordinates one column right, which
// the loader refuses; the bench loads a copy with those lines moved back.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "BenchFolder.h"
#include "common/FileText.h"
#include "fmo/panels/FmoPanelForm.h"
#include "io/PdbLoader.h"
#include "session/Session.h"

namespace fs = std::filesystem;

namespace {

fs::path SharedData() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    if (env && *env) return env;
    return fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "data";
}

void BM_FmoResetPbc(benchmark::State& state) {
    const fs::path file = SharedData() / "pdb" / "pbc.pdb";
    if (!fs::exists(file)) {
        state.SkipWithError("no ../shared/data/pdb/pbc.pdb");
        return;
    }
    vxbench::BenchFolder home("fmo-reset");
    vx::StringList lines;
    if (!vx::LoadLines(file, lines)) {
        state.SkipWithError("cannot read pbc.pdb");
        return;
    }
    for (std::string& l : lines)
        if ((l.starts_with("ATOM") || l.starts_with("HETATM")) && l.size() == 79) l.erase(26, 1);
    const fs::path copy = home.dir / "pbc.pdb";
    vx::SaveLines(copy, lines);
    vx::Session s{home.dir};
    s.Menu.SetEnabled("SummarizeEnergyChangesDuring1", true);
    s.Menu.SetEnabled("IRCDataViewer1", false);
    s.Load.CurrentFileName = copy.string();
    vx::LoadPDB(s);
    vx::FmoPanelForm* panel = vx::OpenFmoPanel(s, "Form156");
    if (!panel || s.Mol.MaxAtmNum < 1) {
        state.SkipWithError(("the model did not load: " + s.log.Text().substr(0, 1500)).c_str());
        return;
    }
    for (auto _ : state) {
        s.log.Clear();
        panel->InitStep();
        benchmark::DoNotOptimize(s.Fmo.NumFrag);
    }
    state.counters["atoms"] = s.Mol.MaxAtmNum;
    state.counters["domains"] = double(panel->DomList.size());
}
BENCHMARK(BM_FmoResetPbc)->Unit(benchmark::kMillisecond);

}  // namespace
