// A click on the main view: the name found at a point of an 800 x 600 view
// of the generated protein with waters (about 90 000 atoms, every bond listed),
// as the main window finds it before it acts on the pick. Atoms picked (the
// default) and bonds picked, in ball and stick and in CPK (large spheres, many
// under the pick box); each iteration is one click, in turn at the nine
// points of a small grid around the centre of the view.
#include <benchmark/benchmark.h>

#include "BenchFolder.h"
#include "ProteinText.h"
#include "common/FileText.h"
#include "io/PdbLoader.h"
#include "render/ScenePick.h"
#include "render/StyleCommands.h"
#include "session/Session.h"

namespace {

void BM_Click(benchmark::State& state) {
    vxbench::BenchFolder dir("pick");
    int generated = 0;
    vx::StringList text = vxbench::MakeProteinWithWaters(true, &generated);
    text.push_back("END");
    const auto file = dir.dir / "protein.pdb";
    if (!vx::SaveLines(file, text)) {
        state.SkipWithError("cannot write the PDB file");
        return;
    }
    std::filesystem::create_directories(dir.dir / "home");
    vx::Session s{dir.dir / "home"};
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    s.Set.AutoZoom = true;
    s.Load.CurrentFileName = file.string();
    vx::LoadPDB(s);
    if (state.range(1)) vx::CPK1Click(s);
    else vx::BallAndStick1Click(s);
    s.View.PickAtomsNotBonds = state.range(0) != 0;
    const int w = 800, h = 600;
    int named = 0, clicks = 0;
    for (auto _ : state) {
        const int k = clicks++ % 9;
        named += vx::ScenePickName(s, w / 2 - 40 + 40 * (k % 3), h / 2 - 40 + 40 * (k / 3), w, h, vx::PickFont{}) != 0;
    }
    state.counters["atoms"] = s.Mol.MaxAtmNum;
    state.counters["named"] = clicks ? double(named) / clicks : 0;
}
BENCHMARK(BM_Click)
    ->ArgNames({"atoms", "cpk"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
