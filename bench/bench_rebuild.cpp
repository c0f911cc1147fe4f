// Rebuild speed: a generated protein of alanine strands with hydrogens and a
// block of water, about 90 000 atoms, rebuilt from its PDB text as a loader
// does (extraction, reset, six phases). Variants: without CONECT records
// (waters then get their bonds by distance through one nested rebuild) and
// with every bond listed; hydrogen-bond detection skipped or run.
#include <benchmark/benchmark.h>

#include <memory>

#include "session/Session.h"
#include "model/Rebuild.h"
#include "ProteinText.h"

namespace {

using vx::StringList;
using vxbench::MakeProteinWithWaters;

// (Kept out of line: profiles then show the load as one entry.)
__attribute__((noinline)) void Load(vx::Session& s, const StringList& text) {
    vx::Molecule& m = s.Mol;
    m.PdbRecordList = text;
    m.AtomRecordCount = m.TerRecordCount = m.HetatmRecordCount = m.ConectRecordCount = 0;
    m.ProteinPDB = false;
    vx::ExtractPDBdata(s);
    if (m.MaxAtmNum != 0) {
        vx::ResetArrays(s);
        vx::BuildMoleculeFromPDB(s);
    }
    vx::ResetProperties(s);
}

void BM_Rebuild(benchmark::State& state) {
    const bool conect = state.range(0) != 0, hbonds = state.range(1) != 0;
    int atoms = 0;
    const StringList text = MakeProteinWithWaters(conect, &atoms);
    int bonds = 0;
    {
        // One untimed load first: the first touch of fresh memory is not
        // part of the rebuild.
        vx::Session warm;
        warm.Menu.SetChecked("SkipHydrogenBondDetection1", !hbonds);
        Load(warm, text);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<vx::Session>();
        s->Menu.SetChecked("SkipHydrogenBondDetection1", !hbonds);
        state.ResumeTiming();
        Load(*s, text);
        bonds = s->Mol.BondCount;
        benchmark::DoNotOptimize(bonds);
        // Freeing the model is not part of the rebuild.
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.counters["bonds"] = bonds;
    state.SetItemsProcessed(int64_t(state.iterations()) * atoms);
    state.counters["atoms"] = atoms;
}
BENCHMARK(BM_Rebuild)
    ->ArgNames({"conect", "hbonds"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
