// MINI orbitals on a grid at Grid Limit 5, 16 points per Angstrom (m = 80):
// the tables of radon (49) and lanthanum (40), one radon atom walked on one
// core, and one orbital of a generated 40-atom Pb/I/C/H cluster, against the
// direct evaluation (the contracted Gaussians of every AO at every point of
// its atom's cube), whose values the walk must reproduce to print precision.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "LatticeMolecule.h"
#include "common/Log.h"
#include "model/Molecule.h"
#include "orbitals/MINITables.h"
#include "orbitals/MinimalBasisMO.h"
#include "orbitals/OrbitalState.h"

using namespace vx;

namespace {

// Both constants must agree with the limit 5 and the 16 points per Angstrom passed to
// EvaluateMinimalBasisMO: 5 x 16 = 80 and 1 / 16 = 0.0625. Walk reuses the tables and box of that
// call with these values.
constexpr int kM = 80;
constexpr double kStep = 0.0625;

// 4 Pb, 8 I, 16 C and 12 H atoms on a jittered lattice 2 Angstrom apart:
// 4 x 49 + 8 x 29 + 16 x 5 + 12 = 520 AOs.
Molecule Cluster() {
    return vxbench::JitteredLattice(40, 23, 4, 4, 2.0, [](int n) {
        // The tests apply in order. For n ending in 7, 8 or 9 the last one decides: multiples of 3
        // give H, the others C.
        return n % 10 == 0 ? "PB" : n % 5 == 1 ? "I" : n % 10 < 6 ? "C" : n % 3 ? "C" : "H";
    });
}

// Sets up a single orbital with one random coefficient per AO, atom after atom. The count comes
// from MINIColumnAOs, the same list DirectEvaluation steps through, so its running index ends
// exactly at the end of the coefficients. The fixed seed repeats the orbital in each run.
void RandomOrbital(OrbitalState& o, const Molecule& m) {
    int n = 0;
    for (const std::string& e : m.AtomElement) n += int(MINIColumnAOs(MINITableElement(e)).size());
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-0.3, 0.3);
    o.MOBasisName = kMINIBasis;
    o.NumAO = n;
    o.MOCoef.assign(1, std::vector<double>(size_t(n)));
    for (double& c : o.MOCoef[0]) c = u(rng);
}

// Every AO of the first `atoms` atoms at each point of its atom's cube, the
// exponentials of a shell shared by its components.
void DirectEvaluation(BoxGrid& box, const GridBox& b, const Molecule& mol, const std::vector<double>& coef, int atoms) {
    constexpr double pi = 3.141592653589793;
    // The grid step is turned from Angstrom into bohr, the unit in which the distances below meet
    // the exponents.
    const double hb = box.Step / kBohrInAngstrom;
    // Index of the current atom's first coefficient; it moves on by the atom's AO count after each
    // atom.
    size_t c = 0;
    for (int a = 0; a < atoms; ++a) {
        const std::string el = MINITableElement(mol.AtomElement[size_t(a)]);
        const std::vector<MinimalAO> cols = MINIColumnAOs(el);
        struct Shell {
            const MINIShellRow* r;
            // There is room for four primitives, here and in e below, so r->Primitives must not
            // exceed 4.
            double cn[3][4];              // c N per component type
            std::vector<size_t> columns;  // of its components, in component order
        };
        std::vector<Shell> shells;
        for (const MINIShellRow* r : MINIShellsOf(el)) {
            Shell sh{r, {}, {}};
            const int l = r->L == 's' ? 0 : r->L == 'p' ? 1 : r->L == 'd' ? 2 : 3;
            for (int p = 0; p < r->Primitives; ++p) {
                const double al = r->Exponents[size_t(p)], base = std::pow(2 * al / pi, 0.75) * std::pow(4 * al, l / 2.0);
                // Double factorials of the Gaussian norm by component type: [0] a pure power, [1]
                // a square times another axis, [2] all axes different. So xx is divided by sqrt(3)
                // and xy by 1, while xxx, xxy and xyz take sqrt(15), sqrt(3) and 1.
                const double df[3] = {l == 0 ? 1.0 : l == 1 ? 1.0 : l == 2 ? 3.0 : 15.0, l == 3 ? 3.0 : 1.0, 1.0};
                for (int t = 0; t < 3; ++t) sh.cn[t][p] = r->Coefficients[size_t(p)] * base / std::sqrt(df[t]);
            }
            // Picks the AOs with this shell's number and type. A d shell has no test of its own:
            // it matches the kinds that are not S, P or F. This relies on Px to Pz being adjacent
            // in AOKind and on the F kinds coming last.
            for (size_t q = 0; q < cols.size(); ++q)
                if (cols[q].Shell == r->N && (cols[q].Kind == AOKind::S) == (r->L == 's') &&
                    ((cols[q].Kind >= AOKind::Px && cols[q].Kind <= AOKind::Pz) == (r->L == 'p')) &&
                    ((cols[q].Kind >= AOKind::Fxxx) == (r->L == 'f')))
                    sh.columns.push_back(c + q);
            shells.push_back(sh);
        }
        const int X0 = b.GridAtomIX[size_t(a)], Y0 = b.GridAtomIY[size_t(a)], Z0 = b.GridAtomIZ[size_t(a)];
        // The cube runs from -79 to 79 on each axis, 159 x 159 x 159 = 4 019 679 points, all of
        // which must lie inside the box.
        for (int i = -(kM - 1); i < kM; ++i)
            for (int j = -(kM - 1); j < kM; ++j)
                for (int k = -(kM - 1); k < kM; ++k) {
                    // Distances are counted from the atom's grid point, not from its own
                    // coordinates.
                    const double x = i * hb, y = j * hb, z = k * hb, r2 = x * x + y * y + z * z;
                    double v = 0;
                    for (const Shell& sh : shells) {
                        double e[4];
                        for (int p = 0; p < sh.r->Primitives; ++p) e[p] = std::exp(-sh.r->Exponents[size_t(p)] * r2);
                        double rad[3] = {0, 0, 0};
                        for (int t = 0; t < 3; ++t)
                            for (int p = 0; p < sh.r->Primitives; ++p) rad[t] += sh.cn[t][p] * e[p];
                        const size_t* q = sh.columns.data();
                        // The order of sh.columns fixes which power each coefficient multiplies:
                        // x, y, z for p; xx, yy, zz, xy, xz, yz for d; and for f the cubes, the
                        // six mixed terms and xyz last.
                        switch (sh.r->L) {
                            case 's': v += coef[q[0]] * rad[0]; break;
                            case 'p': v += (coef[q[0]] * x + coef[q[1]] * y + coef[q[2]] * z) * rad[0]; break;
                            case 'd':
                                v += (coef[q[0]] * x * x + coef[q[1]] * y * y + coef[q[2]] * z * z) * rad[0] +
                                     (coef[q[3]] * x * y + coef[q[4]] * x * z + coef[q[5]] * y * z) * rad[2];
                                break;
                            default:
                                v += (coef[q[0]] * x * x * x + coef[q[1]] * y * y * y + coef[q[2]] * z * z * z) * rad[0] +
                                     (coef[q[3]] * x * x * y + coef[q[4]] * x * x * z + coef[q[5]] * y * y * x +
                                      coef[q[6]] * y * y * z + coef[q[7]] * z * z * x + coef[q[8]] * z * z * y) *
                                         rad[1] +
                                     coef[q[9]] * x * y * z * rad[2];
                        }
                    }
                    // Cubes of neighbouring atoms overlap, so values are added and the caller must
                    // zero the box first.
                    box.Values[box.Index(X0 + i, Y0 + j, Z0 + k)] += v;
                }
        c += cols.size();
    }
}

struct Case {
    Molecule mol;
    OrbitalState o;
    bool ok = false;
};

// The evaluation here is untimed. It leaves the tables, Box and MOBoxGrid in k.o, which Walk and
// Direct then depend on.
Case& Make(Case& k, Molecule mol) {
    k.mol = std::move(mol);
    RandomOrbital(k.o, k.mol);
    Log log;
    k.ok = EvaluateMinimalBasisMO(k.o, k.mol, 0, 5, 16, log);
    return k;
}

// Built on first use and then shared by the three cluster benchmarks, which also write to its
// tables and grid.
Case& PbCluster() {
    static Case c;
    static bool made = false;
    if (!made) Make(c, Cluster()), made = true;
    return c;
}

Case& Radon() {
    static Case c;
    static bool made = false;
    if (!made) {
        Molecule m;
        m.AtomElement = {"RN"};
        m.AtomX = m.AtomY = m.AtomZ = {0.0};
        m.MaxAtmNum = 1;
        Make(c, m), made = true;
    }
    return c;
}

void Tables(benchmark::State& state, const char* element) {
    const TableGrid g{kMINIBasis, kM, kStep, int(state.range(0))};
    AOTables t;
    const std::vector<std::string> centres = {element};
    for (auto _ : state) {
        // Clearing inside the loop makes each pass build the tables from nothing.
        t.Clear();
        CalcMINI(t, g, centres);
    }
    state.SetLabel(std::string(element) + ", " + std::to_string(t.Size()) + " tables, " +
                   std::to_string(state.range(0)) + " thread(s) (0: one per core)");
}

void Evaluate(benchmark::State& state, Case& c) {
    if (!c.ok) {
        state.SkipWithError("the evaluation refused");
        return;
    }
    Log log;
    for (auto _ : state) {
        // With the tables cleared, the time covers building them as well as the walk.
        c.o.Tables.Clear();
        if (!EvaluateMinimalBasisMO(c.o, c.mol, 0, 5, 16, log, int(state.range(0)))) state.SkipWithError("refused");
    }
    state.SetLabel(std::to_string(state.range(0)) + " thread(s), " + std::to_string(c.o.NumAO) + " AOs, box " +
                   std::to_string(c.o.MOBoxGrid.NX) + "x" + std::to_string(c.o.MOBoxGrid.NY) + "x" +
                   std::to_string(c.o.MOBoxGrid.NZ));
}

// The walk alone, tables built.
void Walk(benchmark::State& state, Case& c) {
    if (!c.ok) {
        state.SkipWithError("the evaluation refused");
        return;
    }
    const TableGrid tg{kMINIBasis, kM, kStep, 0};
    for (auto _ : state) {
        state.PauseTiming();
        // The shares are added to the grid, so it is zeroed before each pass, with the clock
        // stopped.
        std::fill(c.o.MOBoxGrid.Values.begin(), c.o.MOBoxGrid.Values.end(), 0.0);
        state.ResumeTiming();
        MinimalBasisAccumulation acc{c.o.Tables, tg, c.o.Box, c.o.MOCoef[0], {}, 0, {}, {}, {}};
        for (const std::string& e : c.mol.AtomElement) acc.Elements.push_back(MINITableElement(e));
        // The shares of all atoms are collected first; only the accumulation after this loop is
        // given the thread count.
        for (int a = 0; a < c.mol.MaxAtmNum; ++a) AddMINIAtom(acc, a);
        AccumulateAtomShares(c.o.MOBoxGrid, kM, acc.Shares, int(state.range(0)));
    }
    state.SetLabel(std::to_string(state.range(0)) + " thread(s), " + std::to_string(c.mol.MaxAtmNum) + " atoms");
}

// The direct evaluation, and its largest difference from the walk.
void Direct(benchmark::State& state, Case& c) {
    if (!c.ok) {
        state.SkipWithError("the evaluation refused");
        return;
    }
    Log log;
    // Refills the grid, which Walk may have left changed, and supplies the reference values as
    // well as the dimensions for the copy below.
    EvaluateMinimalBasisMO(c.o, c.mol, 0, 5, 16, log);
    BoxGrid direct = c.o.MOBoxGrid;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(direct.Values.begin(), direct.Values.end(), 0.0);
        state.ResumeTiming();
        DirectEvaluation(direct, c.o.Box, c.mol, c.o.MOCoef[0], c.mol.MaxAtmNum);
    }
    double worst = 0, top = 0;
    for (size_t i = 0; i < direct.Values.size(); ++i) {
        worst = std::max(worst, std::abs(c.o.MOBoxGrid.Values[i] - direct.Values[i]));
        top = std::max(top, std::abs(direct.Values[i]));
    }
    // The limit is relative to the largest value in the box, not to each point, so points where
    // the orbital nearly vanishes do not fail on rounding. A peak of 0.5 allows a difference of
    // 5e-13.
    if (worst > 1e-12 * top) state.SkipWithError("the walk and the direct evaluation differ");
    char label[120];
    std::snprintf(label, sizeof label, "1 thread, %d atoms, max diff %.1e of max %.4f", c.mol.MaxAtmNum, worst, top);
    state.SetLabel(label);
}

void BM_MINITablesRn(benchmark::State& s) { Tables(s, "Rn"); }
BENCHMARK(BM_MINITablesRn)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
void BM_MINITablesLa(benchmark::State& s) { Tables(s, "La"); }
BENCHMARK(BM_MINITablesLa)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_MINIRadonWalk(benchmark::State& s) { Walk(s, Radon()); }
BENCHMARK(BM_MINIRadonWalk)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MINICluster40Evaluation(benchmark::State& s) { Evaluate(s, PbCluster()); }
BENCHMARK(BM_MINICluster40Evaluation)->Arg(1)->Arg(0)->Iterations(2)->Unit(benchmark::kMillisecond);
void BM_MINICluster40Walk(benchmark::State& s) { Walk(s, PbCluster()); }
BENCHMARK(BM_MINICluster40Walk)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
void BM_MINICluster40Direct(benchmark::State& s) { Direct(s, PbCluster()); }
// One pass already evaluates 40 cubes of about 4 million points each, so the count is fixed at
// one.
BENCHMARK(BM_MINICluster40Direct)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
