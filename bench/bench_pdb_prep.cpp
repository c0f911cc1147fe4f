// The file-to-file PDB preparation tools on ../shared/data/pdb/pbc.pdb
// (51,983 atoms), each as the whole command from the open dialog to the
// written file, beside File > "Load New PDB File" of the same file:
// "PDB Atom Name Field Converter" (version down), and "Delete Alternate
// Location ( Atom Variant ) of PDB" on a copy whose atom records all carry
// the indicator A (every record kept, its column 17 blanked).
//
// Expected: NameVersionDown and DeleteAltLoc each at most LoadPDB.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "BenchFolder.h"
#include "prep/AlternateLocations.h"
#include "prep/AtomNameConverter.h"
#include "common/FileText.h"
#include "io/PdbLoader.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

fs::path PrepSharedData() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    if (env && *env) return env;
    return fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "data";
}

vxbench::BenchFolder& PrepFolder() {
    static vxbench::BenchFolder f("pdb-prep");
    return f;
}

fs::path PbcFile() { return PrepSharedData() / "pdb" / "pbc.pdb"; }

// pbc.pdb with the indicator A on every atom record.
fs::path IndicatedFile() {
    const fs::path p = PrepFolder().dir / "indicated.pdb";
    if (fs::exists(p)) return p;
    vx::StringList lines;
    if (!vx::LoadLines(PbcFile(), lines)) return {};
    for (std::string& l : lines)
        if ((l.rfind("ATOM  ", 0) == 0 || l.rfind("HETATM", 0) == 0) && l.size() > 16) l[16] = 'A';
    vx::SaveLines(p, lines, "\n");
    return p;
}

void BM_LoadPDB(benchmark::State& state) {
    if (!fs::exists(PbcFile())) return state.SkipWithError("../shared/data/pdb/pbc.pdb is absent");
    const fs::path home = PrepFolder().dir / "home";
    fs::create_directories(home);
    for (auto _ : state) {
        vx::Session s{home};
        s.Load.CurrentFileName = PbcFile().string();
        vx::LoadPDB(s);
        benchmark::DoNotOptimize(s.Mol.MaxAtmNum);
    }
}

template <class Command>
void PrepCommand(benchmark::State& state, const fs::path& in, Command run) {
    const fs::path out = PrepFolder().dir / "out.pdb";
    vx::Session s(PrepFolder().dir);
    vx::LoadMenuTable(s.Menu);
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(out, ec);
        s.scripted().fileNames = {in.string(), out.string()};
        const vx::PdbFileTool t = run(s);
        if (t.OutputPath.empty()) return state.SkipWithError("nothing written");
        s.log.Clear();
    }
}

void BM_NameVersionDown(benchmark::State& state) {
    if (!fs::exists(PbcFile())) return state.SkipWithError("../shared/data/pdb/pbc.pdb is absent");
    PrepCommand(state, PbcFile(),
                [](vx::Session& s) { return vx::RepairAtomNameField(s, vx::NameFieldDirection::Down); });
}

void BM_DeleteAltLoc(benchmark::State& state) {
    const fs::path in = IndicatedFile();
    if (in.empty()) return state.SkipWithError("../shared/data/pdb/pbc.pdb is absent");
    PrepCommand(state, in, [](vx::Session& s) { return vx::DeleteAltLoc(s); });
}

BENCHMARK(BM_LoadPDB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NameVersionDown)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DeleteAltLoc)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
