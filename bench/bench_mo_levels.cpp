// The MO level windows on a generated Gaussian output of 10 000 orbitals
// (5 000 occupied, 5 000 virtual, printed in a shuffled order so the sort has
// work to do): reading the file and building the diagram, and the display
// list one paint draws.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchFolder.h"
#include "common/FileText.h"
#include "orbitals/MOLevelReaders.h"
#include "orbitals/MOLevels.h"
#include "session/Session.h"

namespace {

constexpr int kOrbitals = 10000;

std::string Field(double v) {
    std::string t = vx::FloatToStrF(v, 5);
    return std::string(10 - t.size(), ' ') + t;
}

// Energies in a scrambled but fixed order, many of them degenerate in pairs.
double Energy(int i) { return -20.0 + 0.0025 * double((i * 7919) % kOrbitals / 2 * 2); }

std::string Output() {
    std::string t = " Entering Gaussian System\n Gaussian 16:  ES64L-G16RevA.03\n";
    t += "     Population analysis using the SCF density.\n";
    for (int first = 0; first < kOrbitals; first += 5) {
        t += first < kOrbitals / 2 ? " Alpha  occ. eigenvalues --" : " Alpha virt. eigenvalues --";
        t += ' ';
        for (int j = 0; j < 5; ++j) t += Field(Energy(first + j));
        t += '\n';
    }
    return t + " Condensed to atoms (all electrons):\n";
}

void BM_ReadGaussianLevelsAndBuildDiagram(benchmark::State& state) {
    vxbench::BenchFolder folder("molevels");
    const auto path = folder.dir / "levels.log";
    vx::WriteWholeFileAtomic(path, Output());
    vx::LevelDiagram d;
    for (auto _ : state) {
        vx::StringList lines;
        vx::LoadLines(path, lines);
        vx::GaussianLevelRead r = vx::ReadGaussianLevels(lines, vx::Spin::Alpha);
        vx::BuildLevelDiagram(r.Energies, 1.0, -1.0, 250.0, d);
        benchmark::DoNotOptimize(d.Levels.data());
        if (r.Energies.size() != size_t(kOrbitals)) state.SkipWithError("not every orbital was read");
    }
}
BENCHMARK(BM_ReadGaussianLevelsAndBuildDiagram)->Unit(benchmark::kMillisecond);

void BM_LevelDisplayList(benchmark::State& state) {
    vx::Session s;
    vx::MOLevelsForm& f = vx::OpenMOLevelsForm(s, vx::Spin::Alpha);
    std::vector<double> levels(kOrbitals);
    for (int i = 0; i < kOrbitals; ++i) levels[size_t(i)] = -1.0 + 2.0 * i / kOrbitals;
    f.ShowLoadedLevels(s, std::move(levels), kOrbitals / 2);
    std::vector<vx::LevelSpan> spans;
    for (auto _ : state) {
        f.FillDisplayList(s, spans);
        benchmark::DoNotOptimize(spans.data());
    }
}
BENCHMARK(BM_LevelDisplayList)->Unit(benchmark::kMicrosecond);

}  // namespace
