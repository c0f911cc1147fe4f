// Completion of missing hydrogens on ../shared/data/pdb/pbc.pdb with its
// hydrogens deleted (23 939 heavy atoms as HETATM lines, bonds by distance;
// "half": the first half of them), loaded once: the evaluation with the
// placement (ordered connectivity, counts, positions), the text of the
// completed model, the rebuild of the same model from its own rewritten
// text (what an edit's rewrite costs), the whole command (with its rebuild
// of the completed model), and Open Babel's "obabel -h" on the same file as a
// process (skipped where obabel is absent).
//
// Expected: EvaluateAndPlace/whole at most 0.5 x Rebuild/whole;
// Complete/whole at most ObabelAddH/whole; EvaluateAndPlace/half at most
// 0.6 x EvaluateAndPlace/whole.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "app/MemoryPolicy.h"
#include "prep/MissingHydrogens.h"
#include "common/FileText.h"
#include "edit/AtomEdits.h"
#include "io/PdbLoader.h"
#include "model/Rebuild.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

// VEXIL_SHARED_DATA in the environment names another folder, as for the tests.
fs::path SharedData() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    if (env && *env) return env;
    return fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "data";
}

vxbench::BenchFolder& Folder() {
    static vxbench::BenchFolder f("missing-h");
    return f;
}

// The stripped file: whole (half = false) or its first half of atom lines.
fs::path Stripped(bool half) {
    const fs::path out = Folder().dir / (half ? "half.pdb" : "whole.pdb");
    if (fs::exists(out)) return out;
    vx::StringList lines;
    if (!vx::LoadLines(SharedData() / "pdb" / "pbc.pdb", lines)) return {};
    // The file's residue numbers from 10000 on shift its columns: the atoms
    // are read by fields (x, y, z, occupancy, B factor, element last) and
    // written as HETATM lines without residue fields, numbered from 1.
    vx::StringList heavy;
    for (const std::string& l : lines) {
        if (l.rfind("ATOM", 0) != 0 && l.rfind("HETATM", 0) != 0) continue;
        std::istringstream in(l);
        std::vector<std::string> t;
        for (std::string w; in >> w;) t.push_back(w);
        if (t.size() < 8 || t.back() == "H") continue;
        const size_t n = t.size();
        char line[96];
        // The element again in columns 77-78, where obabel reads it.
        std::snprintf(line, sizeof line, "%6s%5d%3s%16s%8.3f%8.3f%8.3f  1.00  0.00          %2s", "HETATM",
                      int(heavy.size() + 1), t.back().c_str(), "", std::stod(t[n - 6]), std::stod(t[n - 5]),
                      std::stod(t[n - 4]), t.back().c_str());
        heavy.emplace_back(line);
    }
    if (half) heavy.resize(heavy.size() / 2);
    std::ofstream f(out, std::ios::binary);
    for (const std::string& l : heavy) f << l << "\n";
    f << "END\n";
    return out;
}

struct Loaded {
    std::unique_ptr<vx::Session> s;
    vx::Molecule model;  // as loaded, put back before each run
};

const Loaded* Load(bool half) {
    static std::unique_ptr<Loaded> cache[2];
    auto& c = cache[half ? 1 : 0];
    if (c) return c.get();
    const fs::path file = Stripped(half);
    if (file.empty()) return nullptr;
    vx::KeepFreedMemoryInProcess();  // as the program runs
    c = std::make_unique<Loaded>();
    c->s = std::make_unique<vx::Session>(Folder().dir);
    vx::LoadMenuTable(c->s->Menu);
    c->s->Menu.SetChecked("SkipHydrogenBondDetection1", true);
    c->s->Load.CurrentFileName = file.string();
    vx::LoadPDB(*c->s);
    c->model = c->s->Mol;
    return c.get();
}

void BM_EvaluateAndPlace(benchmark::State& state) {
    const Loaded* l = Load(state.range(0) == 1);
    if (!l) return state.SkipWithError("../shared/data/pdb/pbc.pdb is absent");
    std::mt19937 draw(1);
    int added = 0;
    for (auto _ : state) {
        vx::MissingHEvaluation e;
        e.OrderedConRec = vx::CheckConRecOrdering(l->model);
        vx::EvaluateMissingHydrogens(l->model, e, false);
        const std::vector<vx::Point3d> placed = vx::PlaceMissingHydrogens(l->model, e, draw);
        added = int(placed.size());
        benchmark::DoNotOptimize(placed.data());
    }
    state.counters["atoms"] = l->model.MaxAtmNum;
    state.counters["added"] = added;
}

// The text of the completed model, which the command hands to the rebuild.
void BM_ModelText(benchmark::State& state) {
    const Loaded* l = Load(state.range(0) == 1);
    if (!l) return state.SkipWithError("../shared/data/pdb/pbc.pdb is absent");
    std::mt19937 draw(1);
    vx::MissingHEvaluation e;
    e.OrderedConRec = vx::CheckConRecOrdering(l->model);
    vx::EvaluateMissingHydrogens(l->model, e, false);
    const std::vector<vx::Point3d> placed = vx::PlaceMissingHydrogens(l->model, e, draw);
    for (auto _ : state) {
        const vx::StringList text = vx::CompletedModelText(l->model, e, placed);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_Rebuild(benchmark::State& state) {
    const Loaded* l = Load(state.range(0) == 1);
    if (!l) return state.SkipWithError("../shared/data/pdb/pbc.pdb is absent");
    vx::Session& s = *l->s;
    for (auto _ : state) {
        state.PauseTiming();
        s.Mol = l->model;
        vx::RewriteAtomRecordList(s.Mol);
        s.Mol.RebuildBuffer = s.Mol.AtomRecordList;
        state.ResumeTiming();
        vx::Refresh(s);
        benchmark::DoNotOptimize(s.Mol.BondCount);
    }
    state.counters["atoms"] = l->model.MaxAtmNum;
}

void BM_Complete(benchmark::State& state) {
    const Loaded* l = Load(state.range(0) == 1);
    if (!l) return state.SkipWithError("../shared/data/pdb/pbc.pdb is absent");
    vx::Session& s = *l->s;
    std::mt19937 draw(1);
    for (auto _ : state) {
        state.PauseTiming();
        s.Mol = l->model;
        state.ResumeTiming();
        vx::CompleteMissingHydrogens(s, false, &draw);
        benchmark::DoNotOptimize(s.Mol.MaxAtmNum);
    }
    state.counters["atoms"] = s.Mol.MaxAtmNum;
}

// The whole obabel process: read, perceive, add hydrogens, write.
void BM_ObabelAddH(benchmark::State& state) {
    if (std::system("command -v obabel >/dev/null 2>&1") != 0) return state.SkipWithError("obabel is not installed");
    const fs::path file = Stripped(state.range(0) == 1);
    if (file.empty()) return state.SkipWithError("../shared/data/pdb/pbc.pdb is absent");
    const std::string cmd = "obabel '" + file.string() + "' -h -opdb -O '" + (Folder().dir / "obabel.pdb").string() +
                            "' >/dev/null 2>&1";
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (std::system(cmd.c_str()) != 0) return state.SkipWithError("obabel failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

BENCHMARK(BM_EvaluateAndPlace)->Arg(0)->Arg(1)->ArgName("half")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ModelText)->Arg(0)->ArgName("half")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Rebuild)->Arg(0)->ArgName("half")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Complete)->Arg(0)->Arg(1)->ArgName("half")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ObabelAddH)->Arg(0)->ArgName("half")->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace
