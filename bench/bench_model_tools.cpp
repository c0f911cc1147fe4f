// Utilities > Find > "Small Interatomic Distance" on the generated protein
// of about 90 000 atoms (alanine strands with hydrogens and a block of
// water): the whole command, the close-contact search and its log lines.
#include <benchmark/benchmark.h>

#include "ProteinText.h"
#include "app/ModelTools.h"
#include "session/Session.h"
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

}  // namespace
