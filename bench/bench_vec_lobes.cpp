// "Calculate MO Lobe and Show" of the $VEC orbital viewer from the click to
// the main lobe set: divinylbenzene's HOMO (gamess/dvb_sp.dat, STO-3G) with
// the viewer's defaults (Grid Limit 2, 8 points per Angstrom, mesh on) and
// with Grid Limit 5 at 16 points per Angstrom, the tables built afresh each
// time, on two worker threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gamess/GamessOrbitals.h"
#include "orbitals/VecMOViewer.h"
#include "session/Session.h"

using namespace vx;

namespace {

std::string SharedDvb() {
    for (const char* dir : {"../shared/data", "../../shared/data", "../../../shared/data"})
        if (std::filesystem::exists(std::string(dir) + "/gamess/dvb_sp.dat")) return std::string(dir) + "/gamess/dvb_sp.dat";
    if (const char* env = std::getenv("VEXIL_SHARED_DATA")) return std::string(env) + "/gamess/dvb_sp.dat";
    return {};
}

Session* Dvb() {
    static std::unique_ptr<Session> s = [] {
        std::unique_ptr<Session> k;
        const std::string path = SharedDvb();
        if (path.empty()) return k;
        k = std::make_unique<Session>(std::filesystem::temp_directory_path() / "vexil-bench-vec-lobes");
        k->Load.CurrentFileName = path;
        LoadGamessPunch4MO(*k);
        if (k->Orbitals.MOCoef.empty()) k.reset();
        return k;
    }();
    return s.get();
}

void Click(benchmark::State& state, int limitItem, int perItem) {
    Session* s = Dvb();
    if (!s) {
        state.SkipWithError("gamess/dvb_sp.dat is not in the shared data");
        return;
    }
    VecMOViewerForm& v = OpenVecMOViewer(*s);  // opens at the HOMO, 35
    v.ComboBox2.Choose(limitItem);
    v.ComboBox1.Choose(perItem);
    for (auto _ : state) {
        s->Orbitals.Tables.Clear();
        v.BeginLobeRun(*s);
        v.Running->Threads = 2;
        v.Running->Run();
        v.FinishLobeRun(*s);
    }
    const LobeSet& l = s->Scene.Lobes;
    state.SetLabel(std::to_string(l.PlusPoints() + l.MinusPoints()) + " points, " +
                   std::to_string(l.MeshPlusCount + l.MeshMinusCount) + " segments, box " +
                   std::to_string(s->Orbitals.MOBoxGrid.NX) + "x" + std::to_string(s->Orbitals.MOBoxGrid.NY) + "x" +
                   std::to_string(s->Orbitals.MOBoxGrid.NZ));
}

void BM_VecLobesDefaults(benchmark::State& state) { Click(state, 0, 3); }
void BM_VecLobesLimit5Per16(benchmark::State& state) { Click(state, 3, 7); }

}  // namespace

BENCHMARK(BM_VecLobesDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VecLobesLimit5Per16)->Unit(benchmark::kMillisecond)->Iterations(3);
