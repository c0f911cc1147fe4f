// The geometry tools on a protein of 6 468 atoms (../shared/data/pdb/7DDO.pdb)
// loaded twice as a two-molecule model: the "Geometric Information" report
// (pairs by position, the mapped table, bonds, angles, dihedrals and the
// report's lines), the pairing by proximity, and the RMS fit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BenchFolder.h"
#include "io/LoadDispatch.h"
#include "io/SecondMolecule.h"
#include "session/Session.h"
#include "tools/GeometryDump.h"
#include "tools/QuaternionFit.h"

namespace {

namespace fs = std::filesystem;

fs::path SharedData() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    // An empty variable counts as unset. The fallback is built from the path the compiler was
    // given for this source, two levels above its folder, so it depends on the source tree staying
    // in place.
    if (env && *env) return env;
    return fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "data";
}

// The member order matters: the session is constructed from folder.dir, so the folder must come
// first, and it is also destroyed last.
struct TwoCopies {
    vxbench::BenchFolder folder{"geometry"};
    vx::Session s{folder.dir};
    bool ok = false;
    TwoCopies() {
        const fs::path file = SharedData() / "pdb" / "7DDO.pdb";
        if (!fs::exists(file)) return;
        s.Load.CurrentFileName = file.string();
        vx::SelectLoadEngine(s);
        // The merge is tried only when the first load produced atoms. An absent file or a failure
        // of either step leaves ok false, which each benchmark checks before timing.
        ok = s.Mol.MaxAtmNum > 0 && vx::LoadAndMergeSecond(s, file.string());
    }
};

TwoCopies& Model() {
    // Built on the first call and then shared by all the benchmarks here, so the loading stays
    // outside their timed loops.
    static TwoCopies t;
    return t;
}

void BM_GeometricInformationReport(benchmark::State& state) {
    TwoCopies& t = Model();
    if (!t.ok) {
        state.SkipWithError("../shared/data/pdb/7DDO.pdb is absent");
        return;
    }
    const vx::Molecule& m = t.s.Mol;
    size_t lines = 0;
    for (auto _ : state) {
        const vx::PairResult p = vx::BuildAtomPairs(m, true, 0.5);
        const vx::ConnectivityTable table = vx::BuildMappedConRec(m, p.Pairs);
        vx::GeometryReportHead head;
        head.Information = true;
        head.ByConnectivity = true;
        // The bond, angle and dihedral lists are computed as arguments of this call, so their cost
        // is part of the timed pass along with composing the report.
        const vx::GeometryReport r =
            vx::ComposeGeometryReport(head, m.AtomElement, vx::ListBonds(m, p.Pairs, table),
                                      vx::ListBondAngles(m, p.Pairs, table), vx::ListDihedralAngles(m, p.Pairs, table));
        lines = r.Lines.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["atoms"] = double(m.MaxAtmNum);
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_GeometricInformationReport)->Unit(benchmark::kMillisecond);

void BM_PairsByProximity(benchmark::State& state) {
    TwoCopies& t = Model();
    if (!t.ok) {
        state.SkipWithError("../shared/data/pdb/7DDO.pdb is absent");
        return;
    }
    // Same threshold as the report's pairing, but with the flag false to pair by proximity.
    for (auto _ : state) benchmark::DoNotOptimize(vx::BuildAtomPairs(t.s.Mol, false, 0.5).Pairs.First.size());
}
BENCHMARK(BM_PairsByProximity)->Unit(benchmark::kMillisecond);

void BM_RmsFit(benchmark::State& state) {
    TwoCopies& t = Model();
    if (!t.ok) {
        state.SkipWithError("../shared/data/pdb/7DDO.pdb is absent");
        return;
    }
    for (auto _ : state) {
        vx::LeastSquaresFit(t.s);
        // The log is emptied with the clock stopped, so entries cannot pile up over the passes and
        // the clearing is not charged to the fit.
        state.PauseTiming();
        t.s.log.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RmsFit)->Unit(benchmark::kMillisecond);

}  // namespace
