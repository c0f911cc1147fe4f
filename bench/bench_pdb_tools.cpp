// The PDB file tools on real systems of ../shared/data:
// - the contacting-water search on pdb/pbc.pdb split into its solute (14,033
//   atoms that are not SOL) and its waters (12,650 SOL triplets) at 3.5
//   Angstrom, on the cell grid and by the brute-force search of the tests
//   (every water atom against every solute atom, in order, with the early
//   exit); "half": the first half of the solute and of the waters;
// - the TER deletion with renumbering of pdb/BaceCgSystemAtomistic.pdb
//   (52,661 atoms) with CONECT records added for its first 10,000 atoms, and
//   the program's PDB load of that file for comparison; "half": the first
//   half of the atom records and the CONECT records among them.
//
// Expected: ContactWaters/grid/whole at least 20 x faster than
// ContactWaters/brute/whole; TerRenumber/whole at most 1 x PdbLoad; each
// half at most 0.6 x its whole.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "prep/ContactWaters.h"
#include "prep/PdbSerials.h"
#include "common/FileText.h"
#include "common/Log.h"
#include "io/PdbLoader.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

fs::path PdbToolsSharedData() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    if (env && *env) return env;
    return fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "data";
}

struct PdbToolsWaters {
    vx::ContactAtoms Solute, Water;
};

const PdbToolsWaters* Waters(bool half) {
    static PdbToolsWaters cache[2];
    static bool read[2] = {false, false};
    PdbToolsWaters& c = cache[half ? 1 : 0];
    if (read[half ? 1 : 0]) return c.Water.Records.empty() ? nullptr : &c;
    read[half ? 1 : 0] = true;
    vx::StringList lines, solute, water;
    if (!vx::LoadLines(PdbToolsSharedData() / "pdb" / "pbc.pdb", lines)) return nullptr;
    for (std::string l : lines) {
        if (l.rfind("ATOM  ", 0) != 0 && l.rfind("HETATM", 0) != 0) continue;
        // The ions' five-digit residue numbers push their coordinates one column right.
        if (!vx::ParseFloat(vx::TrimView(vx::ColView(l, 39, 46))) && l.size() > 27 && l[27] == ' ') l.erase(27, 1);
        (l.substr(17, 3) == "SOL" ? water : solute).push_back(l);
    }
    if (half) {
        solute.resize(solute.size() / 2);
        water.resize(water.size() / 6 * 3);
    }
    c.Solute = vx::ReadContactAtoms(solute);
    c.Water = vx::ReadContactAtoms(water);
    return &c;
}

std::vector<int> BruteForce(const vx::ContactAtoms& solute, const vx::ContactAtoms& water, double c) {
    std::vector<int> found;
    for (size_t k = 0; k < water.Records.size() / 3; ++k) {
        bool contact = false;
        for (size_t a = 3 * k; a < 3 * k + 3 && !contact; ++a)
            for (size_t i = 0; i < solute.X.size() && !contact; ++i) {
                const double dx = water.X[a] - solute.X[i], dy = water.Y[a] - solute.Y[i],
                             dz = water.Z[a] - solute.Z[i];
                contact = std::sqrt(dx * dx + dy * dy + dz * dz) < c;
            }
        if (contact) found.push_back(int(k));
    }
    return found;
}

void BM_ContactWaters(benchmark::State& state) {
    const bool brute = state.range(0) != 0, half = state.range(1) != 0;
    const PdbToolsWaters* w = Waters(half);
    if (!w) {
        state.SkipWithError("shared data pdb/pbc.pdb absent");
        return;
    }
    for (auto _ : state) {
        std::vector<int> found = brute ? BruteForce(w->Solute, w->Water, 3.5)
                                       : vx::FindContactingWaters(w->Solute, w->Water, 3.5);
        benchmark::DoNotOptimize(found);
    }
}

// The system's lines with CONECT records for its first 10,000 atoms (each to
// the next), before the closing records; `half`: the first half of the atoms.
const vx::StringList* TerInput(bool half) {
    static vx::StringList cache[2];
    vx::StringList& c = cache[half ? 1 : 0];
    if (!c.empty()) return &c;
    vx::StringList lines;
    if (!vx::LoadLines(PdbToolsSharedData() / "pdb" / "BaceCgSystemAtomistic.pdb", lines)) return nullptr;
    std::vector<std::string> serials;
    size_t keep = lines.size();
    int atoms = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("ATOM  ", 0) != 0 && lines[i].rfind("HETATM", 0) != 0) continue;
        ++atoms;
        if (serials.size() < 10000) serials.push_back(lines[i].substr(6, 5));
    }
    const int limit = half ? atoms / 2 : atoms;
    atoms = 0;
    for (size_t i = 0; i < lines.size() && keep == lines.size(); ++i) {
        const bool atom = lines[i].rfind("ATOM  ", 0) == 0 || lines[i].rfind("HETATM", 0) == 0;
        if (atom && ++atoms > limit) keep = i;
    }
    for (size_t i = 0; i < keep; ++i)
        if (lines[i].rfind("TER", 0) != 0 && lines[i].rfind("END", 0) != 0) c.push_back(lines[i]);
    const size_t conects = half ? serials.size() / 2 : serials.size();
    for (size_t k = 0; k + 1 < conects; ++k) c.push_back("CONECT" + serials[k] + serials[k + 1]);
    c.push_back("TER");
    c.push_back("END");
    return &c;
}

void BM_TerRenumber(benchmark::State& state) {
    const vx::StringList* in = TerInput(state.range(0) != 0);
    if (!in) {
        state.SkipWithError("shared data pdb/BaceCgSystemAtomistic.pdb absent");
        return;
    }
    for (auto _ : state) {
        vx::Log log;
        vx::SerialRewrite r = vx::DeleteTerSerials(*in, true, log);
        benchmark::DoNotOptimize(r);
    }
}

void BM_PdbLoad(benchmark::State& state) {
    const fs::path file = PdbToolsSharedData() / "pdb" / "BaceCgSystemAtomistic.pdb";
    if (!fs::exists(file)) {
        state.SkipWithError("shared data pdb/BaceCgSystemAtomistic.pdb absent");
        return;
    }
    const fs::path home = fs::temp_directory_path() / "vexil-bench-pdb-tools-home";
    fs::create_directories(home);
    for (auto _ : state) {
        vx::Session s{home};
        s.Load.CurrentFileName = file.string();
        vx::LoadPDB(s);
        benchmark::DoNotOptimize(s.Mol.MaxAtmNum);
    }
}

}  // namespace

BENCHMARK(BM_ContactWaters)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->ArgNames({"brute", "half"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_TerRenumber)->Arg(0)->Arg(1)->ArgName("half")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PdbLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
