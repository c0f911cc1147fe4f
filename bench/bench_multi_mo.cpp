// One run of the MO multi display without pictures: twenty orbitals of a
// cube set on a 55 x 55 x 40 grid (0.3 bohr apart, the size of a benzene
// cube), each extracted with the default isosurface settings and the mesh
// into the main set and its slot, the main view asked to repaint and the
// thumbnail opened (a session without windows records both).
//
// The orbitals are pi orbitals of a six-membered ring: sum over six centres
// 1.4 Angstrom from the middle of cos(m phi_i + d) z exp(-|r - R_i|), m and d
// differing from orbital to orbital.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "app/ResultOpeners.h"
#include "orbitals/CubeMOViewer.h"
#include "session/Session.h"

using namespace vx;

namespace {

void FillRingOrbitals(OrbitalState& o, int orbitals) {
    const int nx = 55, ny = 55, nz = 40;
    const double step = 0.3;
    o.CubeNX = nx;
    o.CubeNY = ny;
    o.CubeNZ = nz;
    o.CubeStepX = o.CubeStepY = o.CubeStepZ = step;
    o.CubeOriginX = -step * (nx - 1) / 2;
    o.CubeOriginY = -step * (ny - 1) / 2;
    o.CubeOriginZ = -step * (nz - 1) / 2;
    o.CubeMOIndex.clear();
    for (int k = 0; k < orbitals; ++k) o.CubeMOIndex.push_back(k + 11);
    o.CubeMOFound = true;
    const double R = 1.4 / 0.529177249;
    o.CubeMOGrid.assign(size_t(nx) * ny * nz * size_t(orbitals), 0.0);
    size_t at = 0;
    for (int a = 0; a < nx; ++a)
        for (int b = 0; b < ny; ++b)
            for (int c = 0; c < nz; ++c) {
                const double x = o.CubeOriginX + a * step, y = o.CubeOriginY + b * step, z = o.CubeOriginZ + c * step;
                double near[6];
                for (int i = 0; i < 6; ++i) {
                    const double phi = i * M_PI / 3, dx = x - R * std::cos(phi), dy = y - R * std::sin(phi);
                    near[i] = z * std::exp(-std::sqrt(dx * dx + dy * dy + z * z));
                }
                for (int k = 0; k < orbitals; ++k) {
                    const int m = k % 4;
                    const double d = 0.4 * (k / 4);
                    double v = 0;
                    for (int i = 0; i < 6; ++i) v += std::cos(m * i * M_PI / 3 + d) * near[i];
                    o.CubeMOGrid[at++] = 0.12 * v;
                }
            }
}

void BM_MultiDisplayRun(benchmark::State& st) {
    const auto home = std::filesystem::temp_directory_path() / ("vexil-bench-multimo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    {
        Session s{home};
        s.recorded().Forms.insert("Form31");
        FillRingOrbitals(s.Orbitals, 20);
        CUBEMOViewer1Click(s);
        CubeMOViewer& f = OpenCubeMOViewer(s);
        size_t points = 0, segments = 0;
        for (auto _ : st) {
            f.Button3Click(s);
            benchmark::DoNotOptimize(s.Scene.MultiMOLobes[19].PlusPoints());
        }
        for (const LobeSet& l : s.Scene.MultiMOLobes) {
            points += l.PlusPoints() + l.MinusPoints();
            segments += size_t(l.MeshPlusCount + l.MeshMinusCount);
        }
        st.counters["points per orbital"] = double(points) / 20;
        st.counters["segments per orbital"] = double(segments) / 20;
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}
BENCHMARK(BM_MultiDisplayRun)->Unit(benchmark::kMillisecond);

}  // namespace
