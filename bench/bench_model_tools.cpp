// Utilities > Find > "Small Interatomic Distance" on the generated protein
// of about 90 000 atoms (alanine strands with hydrogens and a block of
// water): the whole command, the close-contact search and its log lines.
// And the load's close-contact check (the first pair closer than 0.7) on
// that protein and on 90 000 carbons 1.5 Angstrom apart on a lattice.
#include <benchmark/benchmark.h>

#include "ProteinText.h"
#include "app/ModelTools.h"
#include "session/Session.h"
#include "model/BondRule.h"
#include "model/Rebuild.h"

namespace {

void BM_SmallInteratomicDistance(benchmark::State& state) {
    int atoms = 0;
    vx::Session s;
    s.Mol.PdbRecordList = vxbench::MakeProteinWithWaters(true, &atoms);
    vx::ExtractPDBdata(s);
    vx::ResetArrays(s);
    vx::BuildMoleculeFromPDB(s);
    // A limit that finds the bonded neighbours too, so the report is long.
    s.Set.NearMissLength = state.range(0) / 100.0;
    size_t lines = 0;
    for (auto _ : state) {
        s.log.Clear();
        vx::SmallInteratomicDistance1Click(s);
        lines = s.log.Count();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["atoms"] = s.Mol.MaxAtmNum;
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_SmallInteratomicDistance)->Arg(70)->Arg(120)->Unit(benchmark::kMillisecond);

void BM_FirstCloseContact(benchmark::State& state) {
    vx::Molecule m;
    if (state.range(0) == 0) {
        // The chain of the group-edit benchmark: rows and layers back and forth.
        constexpr int kSide = 45;
        for (int i = 0; i < kSide * kSide * kSide; ++i) {
            const int row = i / kSide, layer = row / kSide;
            int x = i % kSide, y = row % kSide;
            if (row % 2) x = kSide - 1 - x;
            if (layer % 2) y = kSide - 1 - y;
            m.AtomElement.push_back("C");
            m.AtomX.push_back(1.5 * x);
            m.AtomY.push_back(1.5 * y);
            m.AtomZ.push_back(1.5 * layer);
        }
        m.MaxAtmNum = int(m.AtomX.size());
    } else {
        vx::Session s;
        int atoms = 0;
        s.Mol.PdbRecordList = vxbench::MakeProteinWithWaters(true, &atoms);
        vx::ExtractPDBdata(s);
        vx::ResetArrays(s);
        vx::BuildMoleculeFromPDB(s);
        m = s.Mol;
    }
    for (auto _ : state) benchmark::DoNotOptimize(vx::FindFirstCloseContact(m, 0.7));
    state.SetItemsProcessed(state.iterations() * m.MaxAtmNum);
}
BENCHMARK(BM_FirstCloseContact)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
