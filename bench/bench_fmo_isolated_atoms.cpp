// The isolated-atom test of the FMO deck's $FMOPRP group on 50,000 atoms, all
// bonded but the last (an ion): the one pass over the connectivity records.
#include <benchmark/benchmark.h>

#include "fmo/deck/FmoDeckMethodGroups.h"
#include "model/Molecule.h"

namespace {

vx::Molecule Model(int atoms) {
    vx::Molecule m;
    m.MaxAtmNum = atoms;
    m.ConRec.assign(9, std::vector<int>(size_t(atoms), 0));
    for (int a = 1; a < atoms; ++a) m.ConRec[0][size_t(a - 1)] = a;
    return m;
}

void BM_FirstIsolatedAtom(benchmark::State& state) {
    const vx::Molecule m = Model(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(vx::FirstIsolatedAtom(m));
}
BENCHMARK(BM_FirstIsolatedAtom)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
