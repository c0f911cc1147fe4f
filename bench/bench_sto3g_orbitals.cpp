// STO-3G orbitals on a grid at Grid Limit 5, 16 points per Angstrom (m = 80):
// the HOMO of divinylbenzene (shared data gamess/dvb_sp.dat, box 319 x 237 x
// 161) and one orbital of a generated 200-atom C/H/N/O/Fe molecule, each
// against the direct evaluation (the contracted Gaussians of every AO at
// every point of its atom's cube), whose values the walk must reproduce to
// print precision.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "LatticeMolecule.h"
#include "common/Log.h"
#include "gamess/GamessOrbitals.h"
#include "model/Molecule.h"
#include "orbitals/MinimalBasisMO.h"
#include "orbitals/OrbitalState.h"
#include "session/Session.h"

using namespace vx;

namespace {

// 20 Fe, 140 C/N/O and 40 H atoms on a jittered lattice 1.5 Angstrom apart:
// 20 x 19 + 140 x 5 + 40 = 1,120 AOs.
Molecule BenchMolecule() {
    return vxbench::JitteredLattice(200, 17, 6, 6, 1.5, [](int n) {
        const char* heavy[] = {"C", "N", "O"};
        // Index endings 9 (Fe) and 2 or 7 (H) never overlap, so the order of the tests does not
        // matter. Atoms 0 to 19 already hold 2 Fe, 4 H and 14 C/N/O, so the runs on the first 20
        // atoms cover d shells too.
        return n % 10 == 9 ? "Fe" : n % 5 == 2 ? "H" : heavy[n % 3];
    });
}

void RandomOrbital(OrbitalState& o, const Molecule& m) {
    int n = 0;
    // The coefficient count follows the elements: a row shorter than this sum would be read past
    // its end, since columns are handed out atom by atom. The fixed seed repeats the same orbital
    // on each run.
    for (const std::string& e : m.AtomElement) n += int(STO3GAOs(e).size());
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-0.3, 0.3);
    o.MOBasisName = kSTO3GBasis;
    o.NumAO = n;
    o.MOCoef.assign(1, std::vector<double>(size_t(n)));
    for (double& c : o.MOCoef[0]) c = u(rng);
}

// The contracted Gaussians of every AO of the first `atoms` atoms at each
// point of the atom's cube, one shell's exponentials shared by its AOs.
void DirectEvaluation(BoxGrid& box, const GridBox& b, const Molecule& mol, const std::vector<double>& coef, int m,
                      int atoms) {
    constexpr double pi = 3.141592653589793;
    // The exponents are per square Bohr, so distances are too: 0.0625 Angstrom becomes about 0.118
    // Bohr.
    const double hb = box.Step / kBohrInAngstrom;
    // First coefficient column of the current atom. It advances atom by atom, so the atoms must be
    // taken from 0 without gaps.
    size_t c = 0;
    for (int a = 0; a < atoms; ++a) {
        const std::string el = MinimalBasisElement(mol.AtomElement[size_t(a)]);
        struct Shell {
            STO3GShell type;
            std::array<double, 3> a, s, pd, xy;  // exponents; c N of s, of p or xx, of xy
            size_t column;
        };
        std::vector<Shell> shells;
        size_t column = c;
        // Columns follow the storage order 1s 2sp 3sp 3d 4sp 4d 5sp.
        std::vector<STO3GShell> order = STO3GShellsOf(el);
        // Ranks 2.5 and 3.5 put 3d between 3sp and 4sp, and 4d between 4sp and 5sp. This relies on
        // the numeric values of the sp enumerators; a wrong order would pair shells with other
        // shells' coefficients.
        std::stable_sort(order.begin(), order.end(), [](STO3GShell x, STO3GShell y) {
            const auto rank = [](STO3GShell s) { return s == STO3GShell::D3 ? 2.5 : s == STO3GShell::D4 ? 3.5 : double(s); };
            return rank(x) < rank(y);
        });
        for (STO3GShell t : order) {
            Shell sh{t, STO3GExponents(el, t), {}, {}, {}, column};
            const bool d = t == STO3GShell::D3 || t == STO3GShell::D4;
            // Both sets are fetched for every shell, but the branches in the point loop read only
            // those that apply: s alone for 1s, the d set alone for 3d and 4d.
            const auto cs = STO3GContraction(t, 's'), cp = STO3GContraction(t, d ? 'd' : 'p');
            for (size_t p = 0; p < 3; ++p) {
                const double al = sh.a[p];
                sh.s[p] = cs[p] * std::pow(2 * al / pi, 0.75);
                // Contraction coefficient times the norm of a primitive. The 9 under the fourth
                // root makes the xx, yy and zz norm smaller than the xy, xz and yz norm by a
                // factor of sqrt(3), hence the separate xy array.
                sh.pd[p] = d ? cp[p] * std::pow(2048 * std::pow(al, 7) / (9 * pi * pi * pi), 0.25)
                             : cp[p] * std::pow(128 * std::pow(al, 5) / (pi * pi * pi), 0.25);
                sh.xy[p] = d ? cp[p] * std::pow(2048 * std::pow(al, 7) / (pi * pi * pi), 0.25) : 0;
            }
            // Six Cartesian d functions, or s with three p. Fe takes 1 + 4 + 4 + 6 + 4 = 19
            // columns.
            column += t == STO3GShell::S1 ? 1 : d ? 6 : 4;
            shells.push_back(sh);
        }
        const int X0 = b.GridAtomIX[size_t(a)], Y0 = b.GridAtomIY[size_t(a)], Z0 = b.GridAtomIZ[size_t(a)];
        // Offsets run from -79 to 79 for m = 80, so the cube has 159 points a side and ends at
        // 4.9375 Angstrom. The atom is taken to sit on its grid point, and nothing is clipped: the
        // box must contain each atom's whole cube.
        for (int i = -(m - 1); i < m; ++i)
            for (int j = -(m - 1); j < m; ++j)
                for (int k = -(m - 1); k < m; ++k) {
                    const double x = i * hb, y = j * hb, z = k * hb, r2 = x * x + y * y + z * z;
                    double v = 0;
                    for (const Shell& sh : shells) {
                        const double e[3] = {std::exp(-sh.a[0] * r2), std::exp(-sh.a[1] * r2), std::exp(-sh.a[2] * r2)};
                        const double rs = sh.s[0] * e[0] + sh.s[1] * e[1] + sh.s[2] * e[2];
                        const double rp = sh.pd[0] * e[0] + sh.pd[1] * e[1] + sh.pd[2] * e[2];
                        const double* cf = &coef[sh.column];
                        if (sh.type == STO3GShell::S1) {
                            v += cf[0] * rs;
                        } else if (sh.type == STO3GShell::D3 || sh.type == STO3GShell::D4) {
                            const double rx = sh.xy[0] * e[0] + sh.xy[1] * e[1] + sh.xy[2] * e[2];
                            // Coefficient order within a d shell is xx, yy, zz, xy, xz, yz.
                            v += cf[0] * x * x * rp + cf[1] * y * y * rp + cf[2] * z * z * rp + cf[3] * x * y * rx +
                                 cf[4] * x * z * rx + cf[5] * y * z * rx;
                        } else {
                            v += cf[0] * rs + cf[1] * x * rp + cf[2] * y * rp + cf[3] * z * rp;
                        }
                    }
                    // Cubes of neighbouring atoms overlap, so values are added; the caller has to
                    // zero the box first.
                    box.Values[box.Index(X0 + i, Y0 + j, Z0 + k)] += v;
                }
        c = column;
    }
}

// A case evaluated once, for the direct evaluation's box and its check.
struct Case {
    // Null for Big(), which loads no file. For Dvb() it outlives the copied molecule, whose
    // AtomColor pointers refer to records of the session's element table.
    std::unique_ptr<Session> s;
    Molecule mol;
    OrbitalState o;
    int row = 0;
    // Stays false on an early return or a refused evaluation, and each benchmark then skips.
    bool ok = false;
};

std::string SharedDvb() {
    for (const char* dir : {"../shared/data", "../../shared/data", "../../../shared/data"})
        if (std::filesystem::exists(std::string(dir) + "/gamess/dvb_sp.dat")) return std::string(dir) + "/gamess/dvb_sp.dat";
    // Used only when none of the relative folders has the file. The path is not checked here;
    // Dvb() does that.
    if (const char* env = std::getenv("VEXIL_SHARED_DATA")) return std::string(env) + "/gamess/dvb_sp.dat";
    return {};
}

Case& Dvb() {
    // Built at the first call and shared by the benchmarks of this molecule, so the box, the grid
    // and the tables carry over from one to the next.
    static Case c = [] {
        Case k;
        const std::string path = SharedDvb();
        if (path.empty() || !std::filesystem::exists(path)) return k;
        k.s = std::make_unique<Session>(std::filesystem::temp_directory_path() / "vexil-bench-sto3g");
        k.s->Load.CurrentFileName = path;
        LoadGamessPunch4MO(*k.s);
        k.mol = k.s->Mol;
        k.o = k.s->Orbitals;
        // Zero-based, so this is orbital 35: C10H10 has 70 electrons in 35 doubly occupied
        // orbitals.
        k.row = 34;  // the HOMO
        Log log;
        k.ok = EvaluateMinimalBasisMO(k.o, k.mol, k.row, 5, 16, log);
        return k;
    }();
    return c;
}

Case& Big() {
    static Case c = [] {
        Case k;
        k.mol = BenchMolecule();
        RandomOrbital(k.o, k.mol);
        Log log;
        k.ok = EvaluateMinimalBasisMO(k.o, k.mol, 0, 5, 16, log);
        return k;
    }();
    return c;
}

std::string Shape(const OrbitalState& o) {
    return std::to_string(o.NumAO) + " AOs, box " + std::to_string(o.MOBoxGrid.NX) + "x" +
           std::to_string(o.MOBoxGrid.NY) + "x" + std::to_string(o.MOBoxGrid.NZ);
}

// The whole evaluation (tables from scratch, box, walk).
void Evaluate(benchmark::State& state, Case& c) {
    if (!c.ok) {
        state.SkipWithError("no case (dvb_sp.dat absent or the evaluation refused)");
        return;
    }
    Log log;
    for (auto _ : state) {
        // Clearing inside the timed loop makes each iteration pay for the tables again. The
        // evaluation after it refills them for later walks on the same case.
        c.o.Tables.Clear();
        if (!EvaluateMinimalBasisMO(c.o, c.mol, c.row, 5, 16, log, int(state.range(0)))) state.SkipWithError("refused");
    }
    state.SetLabel(std::to_string(state.range(0)) + " thread(s) (0: one per core), " + Shape(c.o));
}

// The direct evaluation of the same orbital on the first `atoms` atoms, and
// its largest difference from the walk over the same atoms.
void Direct(benchmark::State& state, Case& c, int atoms) {
    if (!c.ok) {
        state.SkipWithError("no case (dvb_sp.dat absent or the evaluation refused)");
        return;
    }
    BoxGrid direct = c.o.MOBoxGrid;
    for (auto _ : state) {
        state.PauseTiming();
        // DirectEvaluation adds to what is there, so a second iteration would otherwise double the
        // values; the reset is kept out of the timing.
        std::fill(direct.Values.begin(), direct.Values.end(), 0.0);
        state.ResumeTiming();
        DirectEvaluation(direct, c.o.Box, c.mol, c.o.MOCoef[size_t(c.row)], 80, atoms);
    }
    BoxGrid walk = c.o.MOBoxGrid;
    std::fill(walk.Values.begin(), walk.Values.end(), 0.0);
    // The grid must match the evaluation that made the case: 5 Angstrom x 16 points gives 80, and
    // 1/16 gives 0.0625.
    const TableGrid tg{kSTO3GBasis, 80, 0.0625, 0};
    MinimalBasisAccumulation acc{c.o.Tables, tg, c.o.Box, c.o.MOCoef[size_t(c.row)], {}, 0, {}, {}, {}};
    // Elements are listed for the whole molecule even when fewer atoms are walked, so that an
    // atom's index finds its own entry.
    for (const std::string& e : c.mol.AtomElement) acc.Elements.push_back(MinimalBasisElement(e));
    for (int a = 0; a < atoms; ++a) AddSTO3GAtom(acc, a);
    // The walk's grid receives its values only here, from the shares gathered in acc.
    AccumulateAtomShares(walk, 80, acc.Shares);
    double worst = 0, top = 0;
    for (size_t i = 0; i < walk.Values.size(); ++i) {
        worst = std::max(worst, std::abs(walk.Values[i] - direct.Values[i]));
        top = std::max(top, std::abs(direct.Values[i]));
    }
    // The tolerance is relative to the largest direct value: a peak of 0.5 allows a difference of
    // 5e-13.
    if (worst > 1e-12 * top) state.SkipWithError("the walk and the direct evaluation differ");
    char label[120];
    std::snprintf(label, sizeof label, "1 thread, %d atoms, max diff %.1e of max %.4f", atoms, worst, top);
    state.SetLabel(label);
}

// The walk alone on the same atoms, tables built.
void Walk(benchmark::State& state, Case& c, int atoms) {
    if (!c.ok) {
        state.SkipWithError("no case (dvb_sp.dat absent or the evaluation refused)");
        return;
    }
    const TableGrid tg{kSTO3GBasis, 80, 0.0625, 0};
    for (auto _ : state) {
        state.PauseTiming();
        // The walk writes into the case's own grid and leaves the sum of just these atoms there.
        // Direct() is unaffected, as it takes only the grid's shape and zeroes its copies.
        std::fill(c.o.MOBoxGrid.Values.begin(), c.o.MOBoxGrid.Values.end(), 0.0);
        state.ResumeTiming();
        MinimalBasisAccumulation acc{c.o.Tables, tg, c.o.Box, c.o.MOCoef[size_t(c.row)], {}, 0, {}, {}, {}};
        for (const std::string& e : c.mol.AtomElement) acc.Elements.push_back(MinimalBasisElement(e));
        for (int a = 0; a < atoms; ++a) AddSTO3GAtom(acc, a);
        // The thread count reaches only this step; the loop adding the atoms runs on the calling
        // thread.
        AccumulateAtomShares(c.o.MOBoxGrid, 80, acc.Shares, int(state.range(0)));
    }
    state.SetLabel(std::to_string(state.range(0)) + " thread(s), " + std::to_string(atoms) + " atoms");
}

void BM_DvbHomoEvaluation(benchmark::State& s) { Evaluate(s, Dvb()); }
BENCHMARK(BM_DvbHomoEvaluation)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// Twenty atoms are the whole of divinylbenzene.
void BM_DvbHomoWalk(benchmark::State& s) { Walk(s, Dvb(), 20); }
BENCHMARK(BM_DvbHomoWalk)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_DvbHomoDirect(benchmark::State& s) { Direct(s, Dvb(), 20); }
// Registered without an Arg because Direct() never reads range(0); Evaluate() and Walk() need one.
BENCHMARK(BM_DvbHomoDirect)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Molecule200Evaluation(benchmark::State& s) { Evaluate(s, Big()); }
BENCHMARK(BM_Molecule200Evaluation)->Arg(1)->Arg(0)->Iterations(2)->Unit(benchmark::kMillisecond);
// The direct evaluation of all 200 atoms takes minutes: both on the first 20.
void BM_Molecule200WalkFirst20(benchmark::State& s) { Walk(s, Big(), 20); }
BENCHMARK(BM_Molecule200WalkFirst20)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_Molecule200DirectFirst20(benchmark::State& s) { Direct(s, Big(), 20); }
BENCHMARK(BM_Molecule200DirectFirst20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
