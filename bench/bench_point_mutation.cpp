// One point mutation of a hydrogenated protein: ../shared/data/pdb/7DDO.pdb
// (first model, alternate location blank or A, its own hydrogens left out)
// with its HETATM and CONECT records, hydrogenated by the protein hydrogen
// adder (about 12,500 atoms). Side by side: the mutation over the lines (a
// lysine of the middle of the file to alanine; "half": the same on the first
// half of the file), and the program's PDB load of the same hydrogenated file.
//
// Expected: Mutation/whole at most 2 x Load; Mutation/half at most
// 0.6 x Mutation/whole.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "prep/PointMutation.h"
#include "prep/ProteinHydrogens.h"
#include "common/FileText.h"
#include "common/Log.h"
#include "io/PdbLoader.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

fs::path PmBenchShared() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    if (env && *env) return env;
    return fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "data";
}

vxbench::BenchFolder& PmBenchFolder() {
    static vxbench::BenchFolder f("point-mutation");
    return f;
}

// The hydrogenated file's lines, whole or cut after half of its atom records.
const vx::StringList* PmBenchLines(bool half) {
    static vx::StringList cache[2];
    vx::StringList& c = cache[half ? 1 : 0];
    if (!c.empty()) return &c;
    vx::StringList lines, in;
    if (!vx::LoadLines(PmBenchShared() / "pdb" / "7DDO.pdb", lines)) return nullptr;
    for (std::string l : lines) {
        if (l.rfind("ENDMDL", 0) == 0) break;
        const bool atom = l.rfind("ATOM  ", 0) == 0, het = l.rfind("HETATM", 0) == 0;
        if (atom || het) {
            if (l.size() < 54 || (l[16] != ' ' && l[16] != 'A')) continue;
            if (l.size() >= 78 && l.substr(76, 2) == " H") continue;
            l[16] = ' ';
        } else if (l.rfind("TER", 0) != 0 && l.rfind("SSBOND", 0) != 0 && l.rfind("CONECT", 0) != 0) {
            continue;
        }
        in.push_back(l);
    }
    in.push_back("END");
    vx::Log log;
    vx::AddHQuestions ask;
    vx::AddHRun run = vx::AddHydrogenByATOMRecord(in, "7DDO.pdb", vx::AddHOptions{}, ask, log, vx::Settings{});
    if (run.Stop != vx::AddHStop::Done) return nullptr;
    c = std::move(run.Text);
    if (half) {
        size_t atoms = 0, kept = 0;
        for (const std::string& l : c) atoms += l.rfind("ATOM", 0) == 0 ? 1 : 0;
        vx::StringList cut;
        for (const std::string& l : c) {
            if (l.rfind("ATOM", 0) == 0 && ++kept > atoms / 2) break;
            cut.push_back(l);
        }
        for (const std::string& l : c)
            if (l.rfind("CONECT", 0) == 0) cut.push_back(l);
        cut.push_back("END");
        c = std::move(cut);
    }
    return &c;
}

// A lysine near the middle of the atom records of the half file.
std::string PmBenchKey(const vx::StringList& lines) {
    size_t atoms = 0;
    for (const std::string& l : lines) atoms += l.rfind("ATOM", 0) == 0 ? 1 : 0;
    size_t k = 0;
    for (const std::string& l : lines) {
        if (l.rfind("ATOM", 0) != 0) continue;
        if (++k > atoms / 4 && l.substr(17, 3) == "LYS") return l.substr(17, 9);
    }
    return {};
}

void BM_Mutation(benchmark::State& state) {
    const vx::StringList* whole = PmBenchLines(false);
    const vx::StringList* lines = PmBenchLines(state.range(0) == 1);
    if (!whole || !lines) return state.SkipWithError("../shared/data/pdb/7DDO.pdb is absent");
    const vx::MutationRequest req{PmBenchKey(*PmBenchLines(true)), "ALA", 0, {}};
    size_t written = 0;
    for (auto _ : state) {
        const vx::MutationOutcome o = vx::MakeMutation(*lines, req);
        if (o.Stop != vx::MutationStop::Done) return state.SkipWithError(o.Message.c_str());
        written = o.Lines.size();
        benchmark::DoNotOptimize(o.Lines.data());
    }
    state.counters["lines"] = double(written);
}

void BM_Load(benchmark::State& state) {
    const vx::StringList* whole = PmBenchLines(false);
    if (!whole) return state.SkipWithError("../shared/data/pdb/7DDO.pdb is absent");
    const fs::path file = PmBenchFolder().dir / "7DDO_H.pdb";
    if (!fs::exists(file)) vx::SaveLines(file, *whole, "\r\n");
    vx::Session s(PmBenchFolder().dir);
    vx::LoadMenuTable(s.Menu);
    for (auto _ : state) {
        s.Load.CurrentFileName = file.string();
        vx::LoadPDB(s);
        benchmark::DoNotOptimize(s.Mol.MaxAtmNum);
    }
    state.counters["atoms"] = double(s.Mol.MaxAtmNum);
}

}  // namespace

BENCHMARK(BM_Mutation)->Arg(0)->Arg(1)->ArgNames({"half"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
