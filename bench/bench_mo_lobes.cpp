// Lobes and density of orbitals on the grid box.
//
// (a) The lobe extraction with its mesh on a 300^3 box whose two lobes hold
//     about 10^5 points, against the all-pairs mesh (every unordered pair of
//     a lobe's points tested) with the same segments in the same order.
// (b) The semi-empirical density of a 150-atom PM6 molecule with 300
//     occupied orbitals at Grid Limit 3, 8 points per Angstrom, against the
//     members called orbital by orbital and atom by atom.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "LatticeMolecule.h"
#include "common/Log.h"
#include "model/Molecule.h"
#include "orbitals/GridBox.h"
#include "orbitals/MOAccumulation.h"
#include "orbitals/MOLobes.h"
#include "orbitals/OrbitalState.h"
#include "orbitals/SemiEmpDensity.h"
#include "render/SceneState.h"

using namespace vx;

namespace {

// ---- (a) lobes -------------------------------------------------------------------------

// Two shells of radius R steps: the value falls by 0.005 per step across
// each, so the band 0.03 .. 0.042 is about 2.4 steps thick; the second
// shell is negative. Zero elsewhere.
BoxGrid ShellGrid() {
    const int n = 300;
    // With r in steps from a centre, the value 0.036 - 0.005 (r - 45) is 0.042 at r = 43.8 and
    // 0.03 at r = 46.2. Such a shell holds about 4 pi 45^2 x 2.4 = 61 000 grid points, the two
    // lobes together about 122 000.
    const double R = 45;
    BoxGrid g;
    g.NX = g.NY = g.NZ = n;
    g.Step = 0.125;
    g.OriginX = -18.7;
    g.OriginY = -18.3;
    g.OriginZ = -18.1;
    g.Values.assign(size_t(n) * n * n, 0.0);
    // The centres are 140 steps apart and the values end within R + 8 = 53 steps, so the shells
    // neither overlap nor reach the box faces (80 - 53 = 27).
    const double centres[2][3] = {{80, 150, 150}, {220, 150, 150}};
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k) {
                    const double r = std::sqrt((i - centres[c][0]) * (i - centres[c][0]) +
                                               (j - centres[c][1]) * (j - centres[c][1]) +
                                               (k - centres[c][2]) * (k - centres[c][2]));
                    // The slope reaches zero at r = 52.2, so the outer cut loses nothing. The
                    // inner one drops the value from 0.136 to 0 at r = 25; both lie outside the
                    // band, so no lobe points arise there.
                    if (r < R - 20 || r > R + 8) continue;
                    const double v = std::max(0.0, 0.036 - 0.005 * (r - R));
                    g.Values[g.Index(i, j, k)] = c == 0 ? v : -v;
                }
    return g;
}

const BoxGrid& Shells() {
    // Built on first use, before the timed loops, and shared by both lobe benchmarks: 27 million
    // doubles, about 216 MB.
    static const BoxGrid g = ShellGrid();
    return g;
}

// The scan and the all-pairs mesh as first described.
void AllPairsLobes(const BoxGrid& g, double iso, double top, int crit, SceneState& sc) {
    auto& px = sc.Lobes.LobePlusX;
    auto& py = sc.Lobes.LobePlusY;
    auto& pz = sc.Lobes.LobePlusZ;
    auto& mx = sc.Lobes.LobeMinusX;
    auto& my = sc.Lobes.LobeMinusY;
    auto& mz = sc.Lobes.LobeMinusZ;
    for (auto* v : {&px, &py, &pz, &mx, &my, &mz}) v->clear();
    for (int i = 0; i < g.NX; ++i)
        for (int j = 0; j < g.NY; ++j)
            for (int k = 0; k < g.NZ; ++k) {
                const double v = g.At(i, j, k);
                const double x = g.OriginX + g.Step * i, y = g.OriginY + g.Step * j, z = g.OriginZ + g.Step * k;
                // Both limits are exclusive and the minus lobe mirrors them: between 0.03 and
                // 0.042, a value of -0.035 goes to the minus lists and 0.05 to neither.
                if (iso < v && v < top) {
                    px.push_back(x);
                    py.push_back(y);
                    pz.push_back(z);
                } else if (-top < v && v < -iso) {
                    mx.push_back(x);
                    my.push_back(y);
                    mz.push_back(z);
                }
            }
    // Distances are compared squared, which spares a root per pair. crit counts tenths of a step,
    // so 25 gives 2.5 h. In units of h^2 the window is 2.89 to 6.25: offsets from (1,1,1) to
    // (2,1,1), squared lengths 3 to 6, are joined, while (1,1,0) and (2,2,0) are not.
    const double h = g.Step, lower = (h * 1.7) * (h * 1.7), up = double(crit) / 10 * h, upper = up * up;
    auto mesh = [&](const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
                    std::array<std::vector<double>, 2>& ax, std::array<std::vector<double>, 2>& ay,
                    std::array<std::vector<double>, 2>& az, int& count) {
        for (auto* a : {&ax, &ay, &az})
            for (auto& r : *a) r.clear();
        // Starting q above p takes each unordered pair once and orders the segments by first
        // point, then second; the comparison in BM_LobesAllPairs relies on that order. A lobe of
        // 61 000 points means about 1.9 billion pairs.
        for (size_t p = 0; p < x.size(); ++p)
            for (size_t q = p + 1; q < x.size(); ++q) {
                const double dx = x[q] - x[p], dy = y[q] - y[p], dz = z[q] - z[p];
                const double d2 = dx * dx + dy * dy + dz * dz;
                if (lower < d2 && d2 < upper) {
                    ax[0].push_back(x[p]);
                    ay[0].push_back(y[p]);
                    az[0].push_back(z[p]);
                    ax[1].push_back(x[q]);
                    ay[1].push_back(y[q]);
                    az[1].push_back(z[q]);
                }
            }
        count = int(ax[0].size());
    };
    mesh(px, py, pz, sc.Lobes.MeshPlusX, sc.Lobes.MeshPlusY, sc.Lobes.MeshPlusZ, sc.Lobes.MeshPlusCount);
    mesh(mx, my, mz, sc.Lobes.MeshMinusX, sc.Lobes.MeshMinusY, sc.Lobes.MeshMinusZ, sc.Lobes.MeshMinusCount);
}

// Vector equality is exact and positional: a segment list in another order, or with a coordinate
// off in its last bit, counts as different. ExtractMOLobePoints therefore has to keep the pair
// order and the rounding of the coordinates.
bool SameLobes(const SceneState& a, const SceneState& b) {
    return a.Lobes.LobePlusX == b.Lobes.LobePlusX && a.Lobes.LobePlusY == b.Lobes.LobePlusY && a.Lobes.LobePlusZ == b.Lobes.LobePlusZ &&
           a.Lobes.LobeMinusX == b.Lobes.LobeMinusX && a.Lobes.LobeMinusZ == b.Lobes.LobeMinusZ && a.Lobes.MeshPlusCount == b.Lobes.MeshPlusCount &&
           a.Lobes.MeshMinusCount == b.Lobes.MeshMinusCount && a.Lobes.MeshPlusX == b.Lobes.MeshPlusX && a.Lobes.MeshPlusY == b.Lobes.MeshPlusY &&
           a.Lobes.MeshPlusZ == b.Lobes.MeshPlusZ && a.Lobes.MeshMinusX == b.Lobes.MeshMinusX && a.Lobes.MeshMinusY == b.Lobes.MeshMinusY &&
           a.Lobes.MeshMinusZ == b.Lobes.MeshMinusZ;
}

std::string LobeLabel(const SceneState& sc) {
    return std::to_string(sc.Lobes.LobePlusX.size() + sc.Lobes.LobeMinusX.size()) + " points, " +
           std::to_string(sc.Lobes.MeshPlusCount + sc.Lobes.MeshMinusCount) + " segments";
}

void BM_LobesWithMesh(benchmark::State& state) {
    const BoxGrid& g = Shells();
    SceneState sc;
    Log log;
    for (auto _ : state)
        if (!ExtractMOLobePoints(g, "0.03", "0.012", 25, true, sc, log, int(state.range(0))))
            state.SkipWithError("refused");
    state.SetLabel(std::to_string(state.range(0)) + " thread(s), " + LobeLabel(sc));
}
BENCHMARK(BM_LobesWithMesh)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_LobesAllPairs(benchmark::State& state) {
    const BoxGrid& g = Shells();
    SceneState sc;
    for (auto _ : state) AllPairsLobes(g, 0.03, 0.03 + 0.012, 25, sc);
    // The check runs after the timed loop, so it adds nothing to the reported time.
    SceneState fast;
    Log log;
    ExtractMOLobePoints(g, "0.03", "0.012", 25, true, fast, log);
    if (!SameLobes(sc, fast)) state.SkipWithError("the segment lists differ");
    state.SetLabel(LobeLabel(sc) + ", identical");
}
BENCHMARK(BM_LobesAllPairs)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- (b) density ------------------------------------------------------------------------

// 105 C/N/O, 10 S and 35 H atoms on a jittered lattice 1.5 Angstrom apart:
// 105 x 4 + 10 x 9 + 35 = 545 AOs under PM6.
Molecule DensityMolecule() {
    // c advances only for a heavy atom, so C, N and O take turns whatever falls between them. The
    // S test comes first: atoms 59 and 119 pass both tests and become S, leaving 35 of the 37
    // atoms with n % 4 == 3 as H.
    int c = 0;
    return vxbench::JitteredLattice(150, 23, 6, 5, 1.5, [&c](int n) {
        const char* heavy[] = {"C", "N", "O"};
        return n % 15 == 14 ? "S" : n % 4 == 3 ? "H" : heavy[c++ % 3];
    });
}

struct DensityCase {
    Molecule mol = DensityMolecule();
    OrbitalState o;
    Log log;
    // The fixed seed gives the same coefficients in each run. MOCoef is square, 545 orbitals of
    // 545 AOs, and the first 300 rows are the occupied ones.
    DensityCase() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(-0.2, 0.2);
        o.MOBasisName = "PM6";
        o.NumAO = 0;
        for (const std::string& e : mol.AtomElement) o.NumAO += SemiEmpAOCount("PM6", e);
        o.MOCoef.assign(size_t(o.NumAO), std::vector<double>(size_t(o.NumAO)));
        for (auto& r : o.MOCoef)
            for (double& c : r) c = u(rng);
        o.NumOccupiedMO = 300;
        o.Grid = MakeGridParams(3, 8);
    }
};
DensityCase& Density() {
    static DensityCase c;
    return c;
}

void BM_DensityOnePass(benchmark::State& state) {
    DensityCase& c = Density();
    for (auto _ : state)
        if (!EvaluateSemiEmpiricalDensity(c.o, c.mol, c.log, int(state.range(0)))) state.SkipWithError("refused");
    const BoxGrid& g = c.o.DensityBoxGrid;
    state.SetLabel(std::to_string(state.range(0)) + " thread(s), " + std::to_string(c.o.NumAO) + " AOs, box " +
                   std::to_string(g.NX) + "x" + std::to_string(g.NY) + "x" + std::to_string(g.NZ));
}
BENCHMARK(BM_DensityOnePass)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DensityOrbitalByOrbital(benchmark::State& state) {
    DensityCase& c = Density();
    EvaluateSemiEmpiricalDensity(c.o, c.mol, c.log);  // tables, box and the one-pass result
    // The copy takes over the box dimensions, while the one-pass result stays in c.o for the
    // comparison below.
    BoxGrid d = c.o.DensityBoxGrid;
    const TableGrid tg{"PM6", c.o.Grid.GridPointsPerAxis, c.o.Grid.GridStep};
    for (auto _ : state) {
        std::fill(d.Values.begin(), d.Values.end(), 0.0);
        DensityAccumulation a{c.o.Tables, tg, c.mol, c.o.Box, c.o.MOCoef, d, 0};
        for (int row = 0; row < c.o.NumOccupiedMO; ++row) {
            // The AO index runs on through the atoms of one orbital, so it returns to 0 before the
            // next row is walked from the first atom again.
            a.RunningAOIndex = 0;
            for (int i = 0; i < c.mol.MaxAtmNum; ++i) {
                const std::string& e = c.mol.AtomElement[size_t(i)];
                if (e == "H") AddSemiEmpElDensH(a, i, row);
                else if (ContainsDOrbital(e)) AddSemiEmpElDensPM6SPD(a, i, row);
                else AddSemiEmpElDensPM6SP(a, i, row);
            }
        }
    }
    double worst = 0, top = 0;
    for (size_t i = 0; i < d.Values.size(); ++i) {
        worst = std::max(worst, std::abs(d.Values[i] - c.o.DensityBoxGrid.Values[i]));
        top = std::max(top, std::abs(d.Values[i]));
    }
    // The allowance leaves room for rounding when the terms are summed in another order. It is
    // relative to the largest value in the box, so a point where the density is almost zero is not
    // held to its own tiny scale.
    if (worst > 1e-12 * top) state.SkipWithError("the densities differ");
    char rel[32];
    std::snprintf(rel, sizeof rel, "%.1e", worst / top);
    state.SetLabel(std::string("1 thread, largest difference ") + rel + " of the largest value");
}
BENCHMARK(BM_DensityOrbitalByOrbital)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
