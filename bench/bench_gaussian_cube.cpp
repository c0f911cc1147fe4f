// Load speed of the Gaussian cube readers on generated files: an orbital
// cube of 160 x 160 x 160 points and 2 orbitals (about 107 MB) and a density
// cube of the same grid. The whole load (header, atoms, one rebuild, every
// value into the grid); the counter "bytes_per_second" is the figure to read.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "common/FileText.h"
#include "results/readers/GaussianCube.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPoints = 160;

std::string CubeText(bool orbitals) {
    const int k = orbitals ? 2 : 1;
    std::string t;
    // Each value takes 13 characters and at most one line break, hence 14; the 4096 bytes are for
    // the header and atoms.
    t.reserve(size_t(kPoints) * kPoints * kPoints * size_t(k) * 14 + 4096);
    t += orbitals ? " benzene mo=20,21\n Alpha MO coefficients\n" : " benzene density\n Electron density\n";
    char b[128];
    // In the cube format a negative atom count announces a list of orbitals after the atoms, so
    // only the orbital cube writes -12.
    std::snprintf(b, sizeof b, "%5d%12.6f%12.6f%12.6f\n", orbitals ? -12 : 12, -9.0, -9.0, -9.0);
    t += b;
    // One step vector per axis, x, y, then z. From the origin at -9, 160 points 0.1125 apart end
    // at 8.8875, so the grid encloses the whole molecule.
    for (int a = 0; a < 3; ++a) {
        std::snprintf(b, sizeof b, "%5d%12.6f%12.6f%12.6f\n", kPoints, a == 0 ? 0.1125 : 0.0, a == 1 ? 0.1125 : 0.0,
                      a == 2 ? 0.1125 : 0.0);
        t += b;
    }
    // Six carbons at radius 2.64, then six hydrogens at 4.68. The angle uses i % 6, so atom 7 lies
    // on the same ray as atom 1, further out.
    for (int i = 0; i < 12; ++i) {
        const double r = i < 6 ? 2.64 : 4.68, w = 3.14159265358979 / 3 * (i % 6);
        std::snprintf(b, sizeof b, "%5d%12.6f%12.6f%12.6f%12.6f\n", i < 6 ? 6 : 1, i < 6 ? 6.0 : 1.0, r * std::cos(w),
                      r * std::sin(w), 0.0);
        t += b;
    }
    if (orbitals) t += "    2   20   21\n";
    // The format's order: x outermost, z fastest, and the values of all orbitals at one point side
    // by side. The count n restarts for every x, y pair, so each run along z begins on a new line:
    // 320 orbital values make 53 full lines and one of 2.
    for (int x = 0; x < kPoints; ++x)
        for (int y = 0; y < kPoints; ++y) {
            int n = 0;
            for (int z = 0; z < kPoints; ++z)
                for (int m = 0; m < k; ++m) {
                    // Adding m shifts the phase, so the two orbitals hold different values.
                    const double v = std::sin(0.05 * x + 0.07 * y + 0.03 * z + m) * std::exp(-0.001 * (x + y + z));
                    std::snprintf(b, sizeof b, "%13.5E", v);
                    t += b;
                    if (++n % 6 == 0) t += '\n';
                }
            if (n % 6) t += '\n';
        }
    return t;
}

void Load(benchmark::State& state, bool orbitals, void (*reader)(vx::Session&)) {
    vxbench::BenchFolder folder(orbitals ? "cube-mo" : "cube-density");
    const fs::path file = folder.dir / "grid.cube";
    size_t bytes = 0;
    {
        const std::string text = CubeText(orbitals);
        bytes = text.size();
        vx::WriteWholeFileAtomic(file, text);
    }
    fs::create_directories(folder.dir / "home");
    vx::Session s{folder.dir / "home"};
    for (auto _ : state) {
        // The reader takes its file name from the scripted answers, so one is queued for each
        // call.
        s.scripted().fileNames.push_back(file.string());
        reader(s);
        if (s.Mol.MaxAtmNum != 12) state.SkipWithError("the cube did not load");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_OrbitalCube(benchmark::State& state) { Load(state, true, vx::LoadGaussianCube4MO); }
BENCHMARK(BM_OrbitalCube)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DensityCube(benchmark::State& state) { Load(state, false, vx::LoadGaussianCube4ElDens); }
BENCHMARK(BM_DensityCube)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
