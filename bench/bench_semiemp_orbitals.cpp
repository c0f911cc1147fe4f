// Semi-empirical orbitals on a grid: the AO octant tables at m = 80 (Grid
// Limit 5, 16 points per Angstrom) and one orbital of a 300-atom molecule
// summed into its box, against the direct evaluation (every AO evaluated at
// every point of its atom's cube) and against rebuilding a builder's whole
// element group once per centre.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "LatticeMolecule.h"
#include "common/Log.h"
#include "model/Molecule.h"
#include "orbitals/MOAccumulation.h"
#include "orbitals/OrbitalState.h"

using namespace vx;

namespace {

// 240 x 4 + 10 x 9 + 50 = 1,100 AOs under PM6.
Molecule BenchMolecule() { return vxbench::LatticeMolecule(); }

// The coefficient vector is sized by this sum, so it must agree with the AO lists that the
// evaluation walks atom by atom.
int AOs(const Molecule& m) {
    int n = 0;
    for (const std::string& e : m.AtomElement) n += SemiEmpAOCount("PM6", e);
    return n;
}

void Orbital(OrbitalState& o, const Molecule& m) {
    // The fixed seed gives the same coefficients on each call, so the benchmarks that build their
    // own state work on the same orbital.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-0.3, 0.3);
    o.MOBasisName = "PM6";
    o.NumAO = AOs(m);
    // One orbital, index 0, with one coefficient per AO; NumAO has to be set before this line.
    o.MOCoef.assign(1, std::vector<double>(size_t(o.NumAO)));
    for (double& c : o.MOCoef[0]) c = u(rng);
}

// Every AO of every atom evaluated at each point of the atom's cube.
void DirectEvaluation(BoxGrid& box, const GridBox& b, const Molecule& mol, const std::vector<double>& coef, int m,
                      int atoms) {
    // The box step is in Angstrom and the Slater functions take bohr, hence the conversion.
    const double hb = box.Step / kBohrInAngstrom;
    // Index of the current atom's first coefficient. It advances by the atom's AO count, so atoms
    // must be visited from 0 without gaps: after a four-AO carbon at 0, the next atom starts at 4.
    size_t c = 0;
    for (int a = 0; a < atoms; ++a) {
        const std::vector<SlaterAO> aos = SemiEmpAOs("PM6", CanonicalElement(mol.AtomElement[size_t(a)]));
        std::vector<double> norms;
        for (const SlaterAO& ao : aos) norms.push_back(SlaterNormalisation(ao.Kind, ao.N, ao.Zeta));
        const int X0 = b.GridAtomIX[size_t(a)], Y0 = b.GridAtomIY[size_t(a)], Z0 = b.GridAtomIZ[size_t(a)];
        // For m = 80 the offsets run from -79 to 79, so 159 points a side and about 4.02 million
        // per atom. There is no bounds test, so the box must hold the whole cube around each of
        // these atoms.
        for (int i = -(m - 1); i < m; ++i)
            for (int j = -(m - 1); j < m; ++j)
                for (int k = -(m - 1); k < m; ++k) {
                    double& v = box.Values[box.Index(X0 + i, Y0 + j, Z0 + k)];
                    for (size_t q = 0; q < aos.size(); ++q)
                        v += coef[c + q] * SlaterValue(aos[q].Kind, aos[q].N, aos[q].Zeta, norms[q], i * hb, j * hb, k * hb);
                }
        c += aos.size();
    }
}

// ---- the tables --------------------------------------------------------------------

void BM_PM6TablesOfCHNOS(benchmark::State& state) {
    // The 22 tables of the label are one for H, four each for C, N and O, and nine for S with its
    // d functions.
    const std::vector<std::string> els = {"H", "C", "N", "O", "S"};
    for (auto _ : state) {
        // A new store in each pass, so that no table is found ready from the pass before.
        AOTables t;
        // 80 points at 0.0625 Angstrom (1/16) correspond to a limit of 5 Angstrom at 16 points per
        // Angstrom.
        BuildSemiEmpTables(t, {"PM6", 80, 0.0625, int(state.range(0))}, els);
        benchmark::DoNotOptimize(t.Size());
    }
    state.SetLabel(std::to_string(state.range(0)) + " thread(s), 22 tables");
}
BENCHMARK(BM_PM6TablesOfCHNOS)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

const std::vector<std::string> kMetals4 = {"Fe", "Co", "Ni", "Cu"};
const std::vector<std::string> kMetals6 = {"Fe", "Co", "Ni", "Cu", "I", "Hg"};

void BM_PM6TablesOfMetals(benchmark::State& state) {
    const std::vector<std::string>& els = state.range(1) ? kMetals6 : kMetals4;
    for (auto _ : state) {
        AOTables t;
        BuildSemiEmpTables(t, {"PM6", 80, 0.0625, int(state.range(0))}, els);
        benchmark::DoNotOptimize(t.Size());
    }
    state.SetLabel(std::to_string(state.range(0)) + " thread(s), " + (state.range(1) ? "Fe Co Ni Cu I Hg" : "Fe Co Ni Cu"));
}
// The first number is the thread argument, the second picks the element set: 0 for the four
// metals, 1 for the six elements.
BENCHMARK(BM_PM6TablesOfMetals)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1})->Unit(benchmark::kMillisecond);

// The builders as described: every centre of Sc to Cu calls the 4s, 4p and
// 3d builders, each of which reallocates and fills every element of its
// group, one exponential per table and point.
void GroupRebuild(std::map<std::pair<std::string, int>, std::vector<double>>& out, int centres) {
    const int m = 80;
    const double h = 0.0625;
    std::vector<std::string> group;
    for (const char* e : {"K", "Ca", "Sc", "Ti", "V", "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As",
                          "Se", "Br", "Kr"})
        group.push_back(e);
    const std::vector<std::string> dGroup = {"Sc", "Ti", "V", "Cr", "Mn", "Fe", "Co", "Ni", "Cu"};
    // Each centre repeats the same work whatever its element: 18 elements for s, 18 for p and nine
    // for d, so 45 element visits per centre and 180 for four.
    for (int centre = 0; centre < centres; ++centre)
        for (char shell : {'s', 'p', 'd'})
            for (const std::string& el : shell == 'd' ? dGroup : group) {
                const std::vector<SlaterAO> all = SemiEmpAOs("PM6", el);
                for (const SlaterAO& ao : all) {
                    // The d test relies on the enum order, with the d kinds from Dx2y2 upward. An
                    // AO that is neither s nor d counts as p: it fails the comparison in the 's'
                    // and 'd' passes and is kept only in the 'p' pass.
                    const bool s = ao.Kind == AOKind::S, d = int(ao.Kind) >= int(AOKind::Dx2y2);
                    if ((shell == 's') != s || (shell == 'd') != d) continue;
                    // Keyed by element and kind, so a later centre overwrites the same tables and
                    // the map does not grow with the number of centres.
                    std::vector<double>& t = out[{el, int(ao.Kind)}];
                    t.assign(size_t(m) * m * m, 0.0);
                    const double norm = SlaterNormalisation(ao.Kind, ao.N, ao.Zeta);
                    // Only offsets from zero upward are stored, one octant of 80 x 80 x 80 =
                    // 512,000 values, with k running fastest.
                    for (int i = 0; i < m; ++i)
                        for (int j = 0; j < m; ++j)
                            for (int k = 0; k < m; ++k)
                                t[(size_t(i) * m + j) * m + k] = SlaterValue(ao.Kind, ao.N, ao.Zeta, norm, i * h / kBohrInAngstrom,
                                                                             j * h / kBohrInAngstrom, k * h / kBohrInAngstrom);
                }
            }
}

void BM_GroupRebuildPerCentre(benchmark::State& state) {
    std::map<std::pair<std::string, int>, std::vector<double>> tables;
    for (auto _ : state) GroupRebuild(tables, 4);
    // Same tables, bit for bit, as the keyed store's.
    AOTables t;
    // The same step and size as in GroupRebuild, without which the exact comparison below could
    // not hold.
    const TableGrid g{"PM6", 80, 0.0625, 0};
    BuildSemiEmpTables(t, g, kMetals4);
    for (const std::string& el : kMetals4)
        for (const SlaterAO& ao : SemiEmpAOs("PM6", el))
            if (tables[{el, int(ao.Kind)}] != t.Find(SemiEmpKey(g, el, ao))->Values) state.SkipWithError("tables differ");
    state.SetLabel("4 centres Fe Co Ni Cu, 1 thread");
}
BENCHMARK(BM_GroupRebuildPerCentre)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the orbital -----------------------------------------------------------------------

void BM_EvaluateOrbital300Atoms(benchmark::State& state) {
    const Molecule mol = BenchMolecule();
    OrbitalState o;
    Orbital(o, mol);
    Log log;
    for (auto _ : state) {
        // Emptying the store makes each pass build its tables again, so the time covers both the
        // tables and the sum into the box.
        o.Tables.Clear();
        // Orbital 0 with Grid Limit 5 and 16 points per Angstrom, which gives the m = 80 tables.
        if (!EvaluateSemiEmpiricalMO(o, mol, 0, 5, 16, log, int(state.range(0)))) state.SkipWithError("refused");
    }
    state.SetLabel(std::to_string(state.range(0)) + " thread(s), " + std::to_string(o.NumAO) + " AOs, box " +
                   std::to_string(o.MOBoxGrid.NX) + "x" + std::to_string(o.MOBoxGrid.NY) + "x" +
                   std::to_string(o.MOBoxGrid.NZ));
}
BENCHMARK(BM_EvaluateOrbital300Atoms)->Arg(1)->Arg(0)->Iterations(2)->Unit(benchmark::kMillisecond);

// The table walk and the direct evaluation on the first 12 atoms of the same
// molecule and box (the direct evaluation of all 300 takes minutes).
constexpr int kDirectAtoms = 12;

// Holds one evaluated orbital. The constructor's evaluation leaves the tables, the atoms' grid
// positions and the box that the two benchmarks below reuse, and it needs the coefficients set
// first.
struct DirectCase {
    Molecule mol = BenchMolecule();
    OrbitalState o;
    Log log;
    DirectCase() {
        Orbital(o, mol);
        EvaluateSemiEmpiricalMO(o, mol, 0, 5, 16, log);
    }
};
DirectCase& Case() {
    // Built on the first call and shared after that; callers fetch it before their loops, so the
    // full evaluation is not timed.
    static DirectCase c;
    return c;
}

void BM_TableWalkFirstAtoms(benchmark::State& state) {
    DirectCase& c = Case();
    // Must describe the grid the tables were built on, 5 x 16 = 80 points at 1/16 Angstrom, since
    // the lookup keys are made from it.
    const TableGrid tg{"PM6", 80, 0.0625, 0};
    for (auto _ : state) {
        state.PauseTiming();
        // Contributions are added to the box, so it is cleared before every pass, with the clock
        // stopped.
        std::fill(c.o.MOBoxGrid.Values.begin(), c.o.MOBoxGrid.Values.end(), 0.0);
        state.ResumeTiming();
        MOAccumulation acc{c.o.Tables, tg, c.mol, c.o.Box, c.o.MOCoef[0], 0, {}};
        // Atoms go in order from 0, as in the direct evaluation, so that both use the same
        // coefficients for each atom. The routine depends on the element: hydrogen first, then
        // elements with d functions, then the rest.
        for (int a = 0; a < kDirectAtoms; ++a) {
            const std::string& e = c.mol.AtomElement[size_t(a)];
            if (e == "H") AddSemiEmpMOH(acc, a);
            else if (ContainsDOrbital(e)) AddSemiEmpMOPM6SPD(acc, a);
            else AddSemiEmpMOPM6SP(acc, a);
        }
        // The box values are written here, from the shares the loop above collected.
        AccumulateAtomShares(c.o.MOBoxGrid, 80, acc.Shares, int(state.range(0)));
    }
    state.SetLabel(std::to_string(state.range(0)) + " thread(s), " + std::to_string(kDirectAtoms) + " atoms");
}
BENCHMARK(BM_TableWalkFirstAtoms)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DirectFirstAtoms(benchmark::State& state) {
    DirectCase& c = Case();
    // A copy has the same dimensions and origin, so the same atom positions index it, and the
    // shared box is left alone.
    BoxGrid direct = c.o.MOBoxGrid;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(direct.Values.begin(), direct.Values.end(), 0.0);
        state.ResumeTiming();
        DirectEvaluation(direct, c.o.Box, c.mol, c.o.MOCoef[0], 80, kDirectAtoms);
    }
    // Against the table walk on the same atoms (the box the last run left).
    BoxGrid walk = c.o.MOBoxGrid;
    // The walk is repeated on a cleared copy, so the check does not depend on whether the table
    // benchmark ran before.
    std::fill(walk.Values.begin(), walk.Values.end(), 0.0);
    const TableGrid tg{"PM6", 80, 0.0625, 0};
    MOAccumulation acc{c.o.Tables, tg, c.mol, c.o.Box, c.o.MOCoef[0], 0, {}};
    for (int a = 0; a < kDirectAtoms; ++a) {
        const std::string& e = c.mol.AtomElement[size_t(a)];
        if (e == "H") AddSemiEmpMOH(acc, a);
        else if (ContainsDOrbital(e)) AddSemiEmpMOPM6SPD(acc, a);
        else AddSemiEmpMOPM6SP(acc, a);
    }
    AccumulateAtomShares(walk, 80, acc.Shares);
    double worst = 0, top = 0;
    for (size_t i = 0; i < walk.Values.size(); ++i) {
        worst = std::max(worst, std::abs(walk.Values[i] - direct.Values[i]));
        top = std::max(top, std::abs(direct.Values[i]));
    }
    // The tolerance is relative to the largest direct value, because near a node a point's own
    // value can be almost zero. With a peak of 0.5 the limit is 5e-13.
    if (worst > 1e-12 * top) state.SkipWithError("the walk and the direct evaluation differ");
    char label[96];
    std::snprintf(label, sizeof label, "1 thread, %d atoms, max diff %.1e of max %.3f", kDirectAtoms, worst, top);
    state.SetLabel(label);
}
// One pass is enough: 12 atoms of about 4.02 million points each make some 48 million points, each
// summing all AOs of its atom.
BENCHMARK(BM_DirectFirstAtoms)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
