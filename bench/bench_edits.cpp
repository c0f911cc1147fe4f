// Edit speed on a generated protein of about 90 000 atoms with every bond
// listed: Delete Atom, Add Hydrogen and Make Bond (each with the rewrite of
// the model text and the rebuild), a mirror image (rewrite and rebuild) and
// the principal axes (coordinates in place and the bond list).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "session/Session.h"
#include "edit/AtomEdits.h"
#include "edit/PrincipalAxes.h"
#include "edit/WholeMolecule.h"
#include "model/Rebuild.h"
#include "ProteinText.h"

namespace {

using vx::StringList;

const StringList& Protein(int* atoms = nullptr) {
    static int count = 0;
    static const StringList text = vxbench::MakeProteinWithWaters(true, &count);
    if (atoms) *atoms = count;
    return text;
}

std::unique_ptr<vx::Session> Loaded() {
    auto s = std::make_unique<vx::Session>();
    s->Menu.SetChecked("SkipHydrogenBondDetection1", true);
    vx::Molecule& m = s->Mol;
    m.PdbRecordList = Protein();
    vx::ExtractPDBdata(*s);
    vx::ResetArrays(*s);
    vx::BuildMoleculeFromPDB(*s);
    vx::ResetProperties(*s);
    return s;
}

// Runs `edit` on a freshly loaded protein each iteration; only the edit is timed.
void RunEdit(benchmark::State& state, const std::function<void(vx::Session&)>& edit) {
    int atoms = 0;
    Protein(&atoms);
    for (auto _ : state) {
        state.PauseTiming();
        auto s = Loaded();
        state.ResumeTiming();
        edit(*s);
        benchmark::DoNotOptimize(s->Mol.MaxAtmNum);
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = atoms;
}

// Atom 2 is the first alpha carbon of the first strand.
void BM_DeleteAtom(benchmark::State& state) { RunEdit(state, [](vx::Session& s) { vx::ExecDeleteAtom(s, 2); }); }
void BM_AddHydrogen(benchmark::State& state) { RunEdit(state, [](vx::Session& s) { vx::ExecAddHydrogen(s, 3); }); }
void BM_MakeBond(benchmark::State& state) { RunEdit(state, [](vx::Session& s) { vx::ExecMakeBond(s, 1, 40); }); }
void BM_MirrorImage(benchmark::State& state) { RunEdit(state, vx::ConvertToEnantiomer); }
void BM_PrincipalAxes(benchmark::State& state) {
    bool done = false;
    RunEdit(state, [&](vx::Session& s) {
        vx::ToPrincipalAxes(s);
        done = s.log.Contains("Transformation of Principal Axes of Inertia Moment :  done");
    });
    state.counters["transformed"] = done;
}

BENCHMARK(BM_DeleteAtom)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AddHydrogen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MakeBond)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MirrorImage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PrincipalAxes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
