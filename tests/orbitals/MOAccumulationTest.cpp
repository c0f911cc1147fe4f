// A semi-empirical molecular orbital summed into the grid box from the AO
// octant tables, against an independent direct evaluation.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>

#include "DirectSlater.h"
#include "TestSupport.h"
#include "common/Log.h"
#include "gamess/GamessOrbitals.h"
#include "model/Molecule.h"
#include "orbitals/MOAccumulation.h"
#include "orbitals/OrbitalState.h"
#include "OrbitalTestModels.h"
#include "session/Session.h"

using namespace vx;
using vxtest::Atoms;
using vxtest::Mol;
using vxtest::MaxAbs;
using vxtest::MaxDiff;
using vxtest::DirectAtom;

namespace {

// An orbital set of `numAO` columns and `rows` rows of spread coefficients.
void AccumOrbitals(OrbitalState& o, const std::string& method, int numAO, int rows, unsigned seed = 7) {
    // The engine is seeded from the argument and nowhere else, so two calls with the same sizes
    // and seed fill identical coefficients. The test that sets a fresh state against a reused one
    // depends on this.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    o.MOBasisName = method;
    o.NumAO = numAO;
    // The outer index is the orbital's row and the inner one the AO column, so MOCoef[row][column]
    // is read with the atoms' columns laid end to end.
    o.MOCoef.assign(size_t(rows), std::vector<double>(size_t(numAO)));
    for (auto& r : o.MOCoef)
        for (double& c : r) c = u(rng);
}

// The box as the described walk leaves it: every atom in atom order, every
// point of its cube once, the terms in column order with the sign of each
// odd axis, a term left out where its AO vanishes by symmetry.
std::vector<double> DescribedWalk(const OrbitalState& o, const Molecule& mol, int row) {
    // The box layout, grid and tables are read from what the last evaluation left in the state, so
    // EvaluateSemiEmpiricalMO must have succeeded for this molecule first. The walk itself starts
    // from zeros and does not read the evaluated values.
    const BoxGrid& g = o.MOBoxGrid;
    const int m = o.Grid.GridPointsPerAxis;
    std::vector<double> box(g.Values.size(), 0.0);
    // First column of the current atom. It moves on by the atom's number of AOs after its cube is
    // done, and a dummy atom leaves it where it is.
    int c = 0;
    for (int atom = 0; atom < mol.MaxAtmNum; ++atom) {
        const std::string& sym = mol.AtomElement[size_t(atom)];
        if (sym == "Du") continue;
        const std::string el = CanonicalElement(sym);
        const std::vector<SlaterAO> aos = SemiEmpAOs(o.MOBasisName, el);
        const int X0 = o.Box.GridAtomIX[size_t(atom)], Y0 = o.Box.GridAtomIY[size_t(atom)],
                  Z0 = o.Box.GridAtomIZ[size_t(atom)];
        // Offsets stop at m - 1 because the tables hold one octant with indices 0 to m - 1. With m
        // = 12 they run from -11 to 11, which is 23 points along an axis.
        for (int a = -(m - 1); a < m; ++a)
            for (int b = -(m - 1); b < m; ++b)
                for (int d = -(m - 1); d < m; ++d) {
                    double& v = box[g.Index(X0 + a, Y0 + b, Z0 + d)];
                    for (size_t t = 0; t < aos.size(); ++t) {
                        const AOKind k = aos[t].Kind;
                        // The three flags name the axes in which the function changes sign. Dxy is
                        // odd in x and in y, so both flags are set and its two signs multiply.
                        const bool ox = k == AOKind::Px || k == AOKind::Dxz || k == AOKind::Dxy;
                        const bool oy = k == AOKind::Py || k == AOKind::Dyz || k == AOKind::Dxy;
                        const bool oz = k == AOKind::Pz || k == AOKind::Dxz || k == AOKind::Dyz;
                        // An odd function is zero on the plane where its odd coordinate is zero.
                        // The term is left out there instead of adding a table value, which could
                        // otherwise alter the bits of the sum.
                        if ((ox && a == 0) || (oy && b == 0) || (oz && d == 0)) continue;
                        // This skips the z axis alone. The other zeros of x2 - y2, where a and b
                        // have equal size, still go through the table.
                        if (k == AOKind::Dx2y2 && a == 0 && b == 0) continue;
                        if (k == AOKind::Dz2 && a == 0 && b == 0 && d == 0) continue;
                        // One factor of -1 for each odd axis with a negative offset. For Dxy, a =
                        // -2 and b = 3 give -1, while a = -2 and b = -3 give +1.
                        const double s = ((ox && a < 0) ? -1.0 : 1.0) * ((oy && b < 0) ? -1.0 : 1.0) * ((oz && d < 0) ? -1.0 : 1.0);
                        const TGridBoxArray& T = *o.Tables.Find(
                            {o.MOBasisName, el, aos[t].Shell, k, m, o.Grid.GridStep});
                        // The order of the operations is part of the check: sign times table
                        // value, then times coefficient, then added to the running sum. Grouping
                        // them another way can round differently and break the bitwise comparison.
                        v = v + s * T.At(std::abs(a), std::abs(b), std::abs(d)) * o.MOCoef[size_t(row)][size_t(c) + t];
                    }
                }
        c += int(aos.size());
    }
    return box;
}

// AM1 parameters of planar NH3 and PM6 ones of CH3Cl, typed from the tables.
std::vector<vxtest::DirectAOSpec> AM1N() { return vxtest::DirectSP(2, 2.31541, 2.15794); }
// Hydrogen brings a single function. With the four of nitrogen this makes 4 + 3 = 7 columns for
// ammonia, the NumAO the punch test asks for.
std::vector<vxtest::DirectAOSpec> AM1H() { return {{vxtest::Ang::S, 1, 1.188078}}; }

}  // namespace

TEST(SemiEmpiricalMO, PlanarAmmoniaFromItsPunch) {
    if (!std::filesystem::exists(vxtest::SharedData("gamess/nh3_ts_ir.dat")))
        GTEST_SKIP() << "gamess/nh3_ts_ir.dat is not in the shared data";
    vxtest::TempDir home;
    Session s{home.path()};
    s.Load.CurrentFileName = vxtest::SharedData("gamess/nh3_ts_ir.dat").string();
    LoadGamessPunch4MO(s);
    OrbitalState& o = s.Orbitals;
    ASSERT_EQ(o.MOBasisName, "AM1");
    ASSERT_EQ(o.NumAO, 7);
    // Row 3 counts from zero, so this is orbital 4. A limit of 2 with 8 points per Angstrom gives
    // 2 * 8 = 16 table points per axis and a step of 1/8 = 0.125, the key used to find the table
    // below.
    ASSERT_TRUE(EvaluateSemiEmpiricalMO(o, s.Mol, 3, 2, 8, s.log));
    const BoxGrid& g = o.MOBoxGrid;
    const int m = 16;
    // Orbital 4 is the nitrogen 2pz alone: the mirrored table, odd in z.
    const TGridBoxArray& pz = *o.Tables.Find({"AM1", "N", 2, AOKind::Pz, m, 0.125});
    const int X0 = o.Box.GridAtomIX[0], Y0 = o.Box.GridAtomIY[0], Z0 = o.Box.GridAtomIZ[0];
    double worst = 0, odd = 0;
    for (int i = 0; i < g.NX; ++i)
        for (int j = 0; j < g.NY; ++j)
            for (int k = 0; k < g.NZ; ++k) {
                const int a = i - X0, b = j - Y0, d = k - Z0;
                double want = 0;
                // Outside the nitrogen's cube the expected value stays zero, so the loop also
                // proves that the hydrogens add nothing to this orbital.
                if (std::abs(a) < m && std::abs(b) < m && std::abs(d) < m)
                    want = (d < 0 ? -1 : 1) * pz.At(std::abs(a), std::abs(b), std::abs(d));
                // The table value is compared without a coefficient, so the check also requires
                // the 2pz coefficient of this orbital to be 1 within the tolerance.
                worst = std::max(worst, std::abs(g.At(i, j, k) - want));
                // Z0 - d is the mirror of k = Z0 + d in the nitrogen's plane: with Z0 = 20 and k =
                // 23, d is 3 and the mirror is 17. The bounds test drops points whose mirror lies
                // outside the box.
                if (Z0 - d >= 0 && Z0 - d < g.NZ) odd = std::max(odd, std::abs(g.At(i, j, k) + g.At(i, j, Z0 - d)));
            }
    EXPECT_LE(worst, 1e-15);
    EXPECT_LE(odd, 1e-15);
    // A box of zeros would pass the symmetry check, so the orbital must also have a real amplitude
    // somewhere.
    EXPECT_GT(MaxAbs(g.Values), 0.1);

    // Every other orbital against the direct evaluation.
    std::vector<DirectAtom> atoms;
    // The centres are taken as grid indices from the first evaluation. They stay valid in the loop
    // below because it uses the same molecule, limit and spacing.
    for (int a = 0; a < 4; ++a)
        atoms.push_back({o.Box.GridAtomIX[size_t(a)], o.Box.GridAtomIY[size_t(a)], o.Box.GridAtomIZ[size_t(a)],
                         a == 0 ? AM1N() : AM1H()});
    for (int row = 0; row < 7; ++row) {
        if (row == 3) continue;
        ASSERT_TRUE(EvaluateSemiEmpiricalMO(o, s.Mol, row, 2, 8, s.log));
        const std::vector<double> direct = vxtest::DirectOrbital(o.MOBoxGrid, m, atoms, o.MOCoef[size_t(row)]);
        // The direct sum takes another arithmetic path, so equality is asked to 1e-12 of the
        // orbital's largest value and not to the bit.
        EXPECT_LE(MaxDiff(o.MOBoxGrid.Values, direct), 1e-12 * MaxAbs(direct)) << row;
    }
}

TEST(SemiEmpiricalMO, ChloromethaneUnderPM6WithItsDShell) {
    // A dummy atom first, which takes no column.
    const Molecule mol = Mol({{"Du", 0, 0, 0},
                              {"Cl", 0.1, -0.2, 0.05},
                              {"C", 1.87, -0.2, 0.05},
                              {"H", 2.23, 0.83, 0.05},
                              {"H", 2.23, -0.71, 0.94},
                              {"H", 2.23, -0.71, -0.84}});
    OrbitalState o;
    // Nine columns for chlorine with its d shell, four for carbon and one for each of three
    // hydrogens make 16. The dummy atom has none.
    AccumOrbitals(o, "PM6", 9 + 4 + 3, 3);
    const std::vector<vxtest::DirectAOSpec> cl = vxtest::DirectSPD(3, 2.63705, 2.118146, 3, 1.324033),
                                            c = vxtest::DirectSP(2, 2.047558, 1.702841),
                                            h = {{vxtest::Ang::S, 1, 1.268641}};
    for (int row = 0; row < 3; ++row) {
        Log log;
        ASSERT_TRUE(EvaluateSemiEmpiricalMO(o, mol, row, 2, 6, log));
        std::vector<DirectAtom> atoms;
        // Starting at 1 passes over the dummy atom, so the first coefficient belongs to chlorine
        // in the direct sum as well.
        for (int a = 1; a < 6; ++a)
            atoms.push_back({o.Box.GridAtomIX[size_t(a)], o.Box.GridAtomIY[size_t(a)], o.Box.GridAtomIZ[size_t(a)],
                             a == 1 ? cl : a == 2 ? c : h});
        // The 12 is the table size of this evaluation, limit 2 times 6 points per Angstrom, and
        // has to follow if those arguments change.
        const std::vector<double> direct = vxtest::DirectOrbital(o.MOBoxGrid, 12, atoms, o.MOCoef[size_t(row)]);
        EXPECT_LE(MaxDiff(o.MOBoxGrid.Values, direct), 1e-12 * MaxAbs(direct)) << row;
        // The described walk gives the same numbers, bit for bit.
        const std::vector<double> described = DescribedWalk(o, mol, row);
        // Comparing bytes is stricter than comparing doubles: even a zero of the opposite sign
        // counts as a difference.
        EXPECT_EQ(0, std::memcmp(described.data(), o.MOBoxGrid.Values.data(), described.size() * sizeof(double))) << row;
    }
}

TEST(SemiEmpiricalMO, ThreadsGiveTheSameBoxBitForBit) {
    const Molecule mol = Mol({{"Fe", 0, 0, 0}, {"S", 1.1, 0.7, -0.4}, {"H", -0.9, 0.2, 0.6}, {"O", 0.3, -1.2, 0.9}});
    OrbitalState o;
    // Iron and sulfur take nine columns each under PM6, hydrogen one and oxygen four, 23 in all.
    AccumOrbitals(o, "PM6", 9 + 9 + 1 + 4, 1);
    Log log;
    // The last argument is the number of threads, and the run with one thread is the reference.
    // The atoms sit closer together than the reach of their cubes, so several add to the same
    // point and a changed order of adding could show in the last bits.
    ASSERT_TRUE(EvaluateSemiEmpiricalMO(o, mol, 0, 3, 4, log, 1));
    // A copy is needed because the next evaluation writes into the same box.
    const std::vector<double> one(o.MOBoxGrid.Values.begin(), o.MOBoxGrid.Values.end());
    for (int threads : {2, 5, 8}) {
        ASSERT_TRUE(EvaluateSemiEmpiricalMO(o, mol, 0, 3, 4, log, threads));
        // The sizes must agree before memcmp, which reads one.size() doubles from both buffers.
        ASSERT_EQ(o.MOBoxGrid.Values.size(), one.size());
        EXPECT_EQ(0, std::memcmp(one.data(), o.MOBoxGrid.Values.data(), one.size() * sizeof(double))) << threads;
    }
}

TEST(SemiEmpiricalMO, ABoxOnTheLastBoxsStorageEqualsAFreshOne) {
    const Molecule mol = Mol({{"Fe", 0, 0, 0}, {"S", 1.1, 0.7, -0.4}, {"H", -0.9, 0.2, 0.6}, {"O", 0.3, -1.2, 0.9}});
    OrbitalState kept;
    AccumOrbitals(kept, "PM6", 9 + 9 + 1 + 4, 2);
    Log log;
    // Larger, smaller, larger again, and another orbital on the same box.
    const struct {
        // Limit times points per Angstrom gives table sizes of 12, 8, 12, 12 and 16. The third and
        // fourth runs differ in the row alone, so values left over from the orbital before would
        // show there.
        int limit, perAngstrom, row;
    } runs[] = {{3, 4, 1}, {2, 4, 0}, {3, 4, 0}, {3, 4, 1}, {2, 8, 1}};
    for (const auto& r : runs) {
        OrbitalState fresh;
        // The default seed gives this state the same coefficients as the kept one, which leaves
        // the history of the storage as the difference between the two.
        AccumOrbitals(fresh, "PM6", 9 + 9 + 1 + 4, 2);
        ASSERT_TRUE(EvaluateSemiEmpiricalMO(fresh, mol, r.row, r.limit, r.perAngstrom, log));
        ASSERT_TRUE(EvaluateSemiEmpiricalMO(kept, mol, r.row, r.limit, r.perAngstrom, log));
        ASSERT_EQ(kept.MOBoxGrid.Values.size(), fresh.MOBoxGrid.Values.size());
        EXPECT_EQ(0, std::memcmp(fresh.MOBoxGrid.Values.data(), kept.MOBoxGrid.Values.data(),
                                 fresh.MOBoxGrid.Values.size() * sizeof(double)))
            << r.limit << " " << r.perAngstrom << " " << r.row;
    }
}

TEST(SemiEmpiricalMO, ColumnsOfTheAccumulators) {
    struct Case {
        const char* method;
        Atoms atoms;
        // The running column expected before each atom, with `end` the value after the last. Water
        // under PM3 starts its atoms at 0, 4 and 5 and ends at 6. Under PM6 the symbol HE moves
        // the index from 18 to 22, four columns.
        std::vector<int> firstColumns;
        int end;
    } cases[] = {
        {"PM3", {{"O", 0, 0, 0}, {"H", 0.96, 0, 0}, {"H", -0.24, 0.93, 0}}, {0, 4, 5}, 6},
        {"PM6", {{"Cl", 0, 0, 0}, {"C", 1.78, 0, 0}, {"H", 2.1, 1, 0}}, {0, 9, 13}, 14},
        {"PM6", {{"CL", 0, 0, 0}, {"Fe", 1.78, 0, 0}, {"HE", 2.1, 1, 0}, {"Na", 3, 0, 0}}, {0, 9, 18, 22}, 26},
        {"AM1", {{"Li", 0, 0, 0}, {"c", 1, 0, 0}, {"C", 2, 0, 0}}, {0, 4, 8}, 12},
    };
    for (const Case& c : cases) {
        const Molecule mol = Mol(c.atoms);
        const GridParams p = MakeGridParams(2, 2);
        const TableGrid tg{c.method, p.GridPointsPerAxis, p.GridStep};
        AOTables tables;
        std::vector<std::string> els;
        for (const auto& a : c.atoms)
            if (const std::string e = CanonicalElement(std::get<0>(a)); !e.empty()) els.push_back(e);
        BuildSemiEmpTables(tables, tg, els);
        GridBox box;
        ASSERT_TRUE(LayGridBox(box, mol, p));
        // Each coefficient equals its own column number, so a term's coefficient tells which
        // column it was read from. The 40 entries exceed the largest end, 26.
        std::vector<double> coef(40);
        for (size_t i = 0; i < coef.size(); ++i) coef[i] = double(i);
        MOAccumulation acc{tables, tg, mol, box, coef, 0, {}};
        for (int atom = 0; atom < mol.MaxAtmNum; ++atom) {
            // The index is checked before the atom is added, so a wrong step by one atom is
            // reported at the atom after it.
            EXPECT_EQ(acc.RunningAOIndex, c.firstColumns[size_t(atom)]) << c.method << " " << atom;
            const std::string& sym = mol.AtomElement[size_t(atom)];
            const size_t before = acc.Shares.size();
            // Hydrogen is taken out first, whatever the method, because it has one column. The d
            // shell test counts under PM6 alone: chlorine takes nine columns there, and under the
            // other methods heavy atoms go through the four-column path.
            if (sym == "H") AddSemiEmpMOH(acc, atom);
            else if (std::string(c.method) == "PM6" && ContainsDOrbital(sym)) AddSemiEmpMOPM6SPD(acc, atom);
            else if (std::string(c.method) == "PM6") AddSemiEmpMOPM6SP(acc, atom);
            else AddSemiEmpMOSP(acc, atom);
            // A covered symbol takes its own columns in order; another adds nothing.
            const bool covered = !SemiEmpAOs(c.method, CanonicalElement(sym)).empty();
            // Columns and shares are separate matters. Lithium has no AM1 parameters and adds no
            // share, yet the index still moves from 0 to 4 for the next atom.
            ASSERT_EQ(acc.Shares.size(), before + (covered ? 1 : 0)) << sym;
            if (covered) {
                // The terms must follow the columns without a gap. Carbon in chloromethane starts
                // at 9, so its four terms carry the coefficients 9, 10, 11 and 12.
                for (int t = 0; t < acc.Shares.back().Count; ++t) {
                    EXPECT_EQ(acc.Shares.back().Terms[size_t(t)].Coef, c.firstColumns[size_t(atom)] + t) << sym;
                }
            }
        }
        EXPECT_EQ(acc.RunningAOIndex, c.end) << c.method;
    }
    // The lookup depends on case: Cl and CL are both found, while cl in the next line is not.
    for (const char* s : {"Cl", "CL", "Fe", "FE", "I", "Au", "Sc"}) EXPECT_TRUE(ContainsDOrbital(s)) << s;
    for (const char* s : {"cl", "C", "Zn", "Se", "Ce", "H", "He", "Kr"}) EXPECT_FALSE(ContainsDOrbital(s)) << s;
}

TEST(SemiEmpiricalMO, RefusedWithALineAndNothingChanged) {
    const Atoms water = {{"O", 0, 0, 0}, {"H", 0.96, 0, 0}, {"H", -0.24, 0.93, 0}};
    struct Case {
        const char* method;
        Atoms atoms;
        // The first two numbers shape the orbital set and the last three are arguments of the
        // evaluation. Rows count from zero but are reported from one, so row 6 is named row 7. For
        // the distant hydrogens an axis needs 300 * 16 + 2 * 80 + 1 = 4961 points, and 4961 cubed
        // is the 122097755681 of the message.
        int numAO, rows, row, limit, per;
        std::vector<std::string> lines;
    } cases[] = {
        {"AM1", {{"Li", 0, 0, 0}, {"H", 1, 0, 0}, {"Li", 2, 0, 0}}, 9, 9, 0, 2, 8, {"Orbital grid: no AM1 parameters for Li."}},
        {"PM3", {{"HE", 0, 0, 0}, {"B", 1, 0, 0}, {"cl", 2, 0, 0}}, 12, 12, 0, 2, 8,
         {"Orbital grid: no PM3 parameters for HE.", "Orbital grid: no PM3 parameters for B.",
          "Orbital grid: no PM3 parameters for cl."}},
        {"AM1", {{"Be", 0, 0, 0}, {"Ga", 1, 0, 0}}, 8, 8, 0, 2, 8,
         {"Orbital grid: no AM1 parameters for Be.", "Orbital grid: no AM1 parameters for Ga."}},
        {"MNDO", {{"Fe", 0, 0, 0}}, 4, 4, 0, 2, 8, {"Orbital grid: no MNDO parameters for Fe."}},
        {"PM6", {{"Ce", 0, 0, 0}}, 4, 4, 0, 2, 8, {"Orbital grid: no PM6 parameters for Ce."}},
        {"PM3", water, 7, 7, 0, 2, 8, {"Warning: the orbitals do not match the model on the screen.", "Orbital grid: the atoms take 6 orbital coefficients, the orbitals have 7."}},
        {"PM3", water, 6, 6, 6, 2, 8, {"Orbital grid: there is no orbital in row 7 of 6."}},
        {"PM3", water, 6, 6, -1, 2, 8, {"Orbital grid: there is no orbital in row 0 of 6."}},
        {"PM3", water, 6, 6, 0, 0, 8, {"Orbital grid: Grid Limit and Grid Points per Angstrom must be 1 or more."}},
        {"PM3", water, 6, 6, 0, 2, 0, {"Orbital grid: Grid Limit and Grid Points per Angstrom must be 1 or more."}},
        {"PM3", {{"Du", 0, 0, 0}}, 0, 1, 0, 2, 8, {"Orbital grid: there is no atom."}},
        {"STO3", water, 6, 6, 0, 2, 8, {"Orbital grid: \"STO3\" is not MNDO, AM1, PM3 or PM6."}},
        {"PM3", {{"H", 0, 0, 0}, {"H", 300, 300, 300}}, 2, 2, 0, 5, 16,
         {"Orbital grid: a box of 122097755681 points is too large; reduce Grid Points per Angstrom or Grid Limit."}},
    };
    for (const Case& c : cases) {
        OrbitalState o;
        AccumOrbitals(o, c.method, c.numAO, c.rows);
        // The box is given a recognisable content beforehand, so that a refusal which clears or
        // resizes it is noticed.
        o.MOBoxGrid.NX = 1;
        o.MOBoxGrid.Values = {42.0};
        Log log;
        EXPECT_FALSE(EvaluateSemiEmpiricalMO(o, Mol(c.atoms), c.row, c.limit, c.per, log)) << c.lines[0];
        // The whole log is compared, so an extra line or a changed order fails too. PM3 names its
        // three unknown symbols in atom order.
        EXPECT_EQ(log.Lines(), c.lines);
        EXPECT_EQ(o.MOBoxGrid.Values, HugePageVector<double>{42.0}) << c.lines[0];
        // No table may exist after a refusal, which means the checks have to come before the
        // tables are built.
        EXPECT_EQ(o.Tables.Size(), 0u) << c.lines[0];
    }
}

// The walk over arbitrary shares: 49 terms of every symmetry on random
// tables (non-zero on the planes where a term is left out), overlapping
// atoms, a cube touching the box's faces, odd and even table sizes. Every
// point must hold, bit for bit, the sum taken point by point: the atoms in
// order, each atom's terms in column order.
TEST(AtomShareWalk, EqualsThePointByPointSumBitForBit) {
    // The 22 kinds are dealt out in turn over the terms of an atom, so with 49 terms each kind
    // appears at least twice, with different tables and coefficients.
    const AOKind kinds[] = {AOKind::S,    AOKind::Px,   AOKind::Py,   AOKind::Pz,   AOKind::Dxx,  AOKind::Dyy,
                            AOKind::Dzz,  AOKind::Dxy,  AOKind::Dxz,  AOKind::Dyz,  AOKind::Dz2,  AOKind::Dx2y2,
                            AOKind::Fxxx, AOKind::Fyyy, AOKind::Fzzz, AOKind::Fxxy, AOKind::Fxxz, AOKind::Fyyx,
                            AOKind::Fyyz, AOKind::Fzzx, AOKind::Fzzy, AOKind::Fxyz};
    for (int m : {7, 8, 10}) {
        std::mt19937 rng{unsigned(m)};
        std::uniform_real_distribution<double> u(-1, 1);
        // Each term has a table of its own, so reading a neighbour's table changes the result.
        std::vector<TGridBoxArray> tables(kMaxAOTerms);
        for (TGridBoxArray& t : tables) {
            t.M = m;
            t.Values.resize(size_t(m) * size_t(m) * size_t(m));
            for (double& v : t.Values) v = u(rng);
        }
        BoxGrid box;
        // The box just holds the three cubes. For m = 7 it is 17 by 13 by 15: along x the atoms at
        // 6, 10 and 8 reach from 0 to 16, and along y each cube fills the whole width.
        box.NX = 2 * m + 3, box.NY = 2 * m - 1, box.NZ = 2 * m + 1;
        const int atoms[][3] = {{m - 1, m - 1, m - 1}, {m + 3, m - 1, m}, {m + 1, m - 1, m + 1}};
        std::vector<AtomShare> shares;
        for (const auto& at : atoms) {
            AtomShare s;
            s.IX = at[0], s.IY = at[1], s.IZ = at[2];
            s.Count = kMaxAOTerms;
            for (int q = 0; q < kMaxAOTerms; ++q)
                s.Terms[size_t(q)] = MakeAOTerm(kinds[size_t(q) % std::size(kinds)], tables[size_t(q)], u(rng));
            shares.push_back(s);
        }
        // Starting from random values instead of zeros makes sure the walk adds to what the box
        // holds and does not overwrite it.
        std::vector<double> start(size_t(box.NX) * size_t(box.NY) * size_t(box.NZ));
        for (double& v : start) v = u(rng);
        std::vector<double> expected = start;
        for (const AtomShare& s : shares)
            for (int a = -(m - 1); a < m; ++a)
                for (int b = -(m - 1); b < m; ++b)
                    for (int d = -(m - 1); d < m; ++d) {
                        double& v = expected[box.Index(s.IX + a, s.IY + b, s.IZ + d)];
                        // A bit is set for each axis on which the point lies level with the atom.
                        const uint8_t zero = uint8_t((a == 0 ? kAxisX : 0) | (b == 0 ? kAxisY : 0) | (d == 0 ? kAxisZ : 0));
                        for (int q = 0; q < s.Count; ++q) {
                            const AOTerm& t = s.Terms[size_t(q)];
                            // A term is left out if it is odd in an axis whose offset is zero, or
                            // if the offsets of all its VanishOn axes are zero. With VanishOn set
                            // to x and y, a point with a = 0 and b = 1 is kept, and one with a = b
                            // = 0 is skipped.
                            if ((t.Odd & zero) || (t.VanishOn && (t.VanishOn & ~zero) == 0)) continue;
                            const uint8_t negative = uint8_t((a < 0 ? kAxisX : 0) | (b < 0 ? kAxisY : 0) | (d < 0 ? kAxisZ : 0));
                            // Only the parity of the negative odd axes matters: two of them cancel
                            // to +1, and one or three give -1.
                            const double sign = std::popcount(unsigned(t.Odd & negative)) % 2 ? -1.0 : 1.0;
                            // The tables are stored with z running fastest. For m = 7 the offsets
                            // 1, -2, 3 read entry (1 * 7 + 2) * 7 + 3 = 66.
                            const size_t i = (size_t(std::abs(a)) * size_t(m) + size_t(std::abs(b))) * size_t(m) + size_t(std::abs(d));
                            v = v + sign * t.Table[i] * t.Coef;
                        }
                    }
        for (int threads : {1, 3}) {
            // The accumulation works in place, so the starting values have to be put back before
            // each thread count.
            box.Values.assign(start.begin(), start.end());
            AccumulateAtomShares(box, m, shares, threads);
            EXPECT_EQ(0, std::memcmp(expected.data(), box.Values.data(), expected.size() * sizeof(double)))
                << "m " << m << ", " << threads << " thread(s)";
        }
    }
}
