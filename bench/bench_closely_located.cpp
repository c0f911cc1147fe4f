// "Closely Located Atoms" on a solvated protein of 51 983 atoms (the atoms of
// ../shared/data/pdb/pbc.pdb, loaded as an XYZ file so that the bonds come by
// distance): the search at 20 Angstrom around an atom in the middle of the
// file and the viewer's snapshot of what it found, as one scroll step of
// "Move Atom" runs them.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "BenchFolder.h"
#include "common/FileText.h"
#include "io/LoadDispatch.h"
#include "session/Session.h"
#include "tools/CloselyLocatedAtoms.h"

namespace {

namespace fs = std::filesystem;

fs::path SharedData() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    if (env && *env) return env;
    return fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "data";
}

void BM_FindAndRefreshCLA(benchmark::State& state) {
    const fs::path file = SharedData() / "pdb" / "pbc.pdb";
    if (!fs::exists(file)) {
        state.SkipWithError("../shared/data/pdb/pbc.pdb is absent");
        return;
    }
    vxbench::BenchFolder folder("cla");
    vx::StringList pdb, xyz{""};
    vx::LoadLines(file, pdb);
    for (const std::string& l : pdb) {
        if (!l.starts_with("ATOM") && !l.starts_with("HETATM")) continue;
        // Read by fields: residue numbers of five digits shift the columns.
        std::vector<std::string> t;
        std::istringstream in(l);
        for (std::string w; in >> w;) t.push_back(w);
        if (t.size() < 9) continue;
        const bool named = std::isalpha(static_cast<unsigned char>(t.back()[0]));
        const size_t x = t.size() - (named ? 6 : 5);
        // The element column, else the first letter of the atom name (waters: "OW", "HW1").
        const std::string element = named ? t.back() : t[2].substr(0, 1);
        xyz.push_back(element + " " + t[x] + " " + t[x + 1] + " " + t[x + 2]);
    }
    xyz[0] = vx::IntToStr(int64_t(xyz.size() - 1));
    xyz.insert(xyz.begin() + 1, "pbc");
    const fs::path converted = folder.dir / "pbc.xyz";
    vx::SaveLines(converted, xyz);
    vx::Session s{folder.dir};
    s.Load.CurrentFileName = converted.string();
    vx::SelectLoadEngine(s);
    if (s.Mol.MaxAtmNum <= 0) {
        state.SkipWithError(("the converted file did not load: " + s.log.Text()).c_str());
        return;
    }
    vx::FindCloselyLocatedAtoms1Click(s);
    vx::ClaReferenceChange(s, vx::IntToStr(s.Mol.MaxAtmNum / 2));
    vx::ClaScrollBarChange(s, 2000);
    vx::ClaIncludeBonded(s, true);
    for (auto _ : state) {
        vx::FindCLA(s);
        benchmark::DoNotOptimize(s.Tools.Viewer.Snapshot.SnapBondCount);
    }
    state.counters["atoms"] = double(s.Mol.MaxAtmNum);
    state.counters["bonds"] = double(s.Mol.BondCount);
    state.counters["found"] = double(vx::ClaForm(s) ? vx::ClaForm(s)->Found : 0);
}
BENCHMARK(BM_FindAndRefreshCLA)->Unit(benchmark::kMillisecond);

}  // namespace
