// STO-3G molecular orbitals summed into the grid box from the AO octant
// tables, against contracted Gaussians evaluated point by point and the
// analytic overlap of the basis.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <random>

#include "DirectGaussian.h"
#include "TestSupport.h"
#include "common/Log.h"
#include "gamess/GamessOrbitals.h"
#include "model/Molecule.h"
#include "orbitals/MinimalBasisMO.h"
#include "orbitals/OrbitalState.h"
#include "OrbitalTestModels.h"
#include "session/Session.h"

using namespace vx;
using vxtest::Atoms;
using vxtest::Mol;
using vxtest::MaxAbs;
using vxtest::MaxDiff;
using vxtest::GaussAtom;

namespace {

// Sets just the basis name, the column count and the coefficients, so a caller that wants another
// basis name or a preset grid must assign it afterwards. The constant default seed gives a build
// the same coefficients on each run, and numAO = 0 gives rows without coefficients.
void MinimalOrbitals(OrbitalState& o, int numAO, int rows, unsigned seed = 3) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    o.MOBasisName = "STO3";
    o.NumAO = numAO;
    o.MOCoef.assign(size_t(rows), std::vector<double>(size_t(numAO)));
    for (auto& r : o.MOCoef)
        for (double& c : r) c = u(rng);
}

// The atoms of a molecule on the box as the evaluation laid it.
std::vector<GaussAtom> OnBox(const OrbitalState& o, const Molecule& mol) {
    // The order of the atoms here is the order in which the coefficients are consumed, so it has
    // to follow the molecule. A dummy is skipped without a gap, but the box arrays keep an entry
    // for it, hence the lookup by molecule index a.
    std::vector<GaussAtom> atoms;
    for (int a = 0; a < mol.MaxAtmNum; ++a) {
        const std::string& e = mol.AtomElement[size_t(a)];
        if (e == "Du") continue;
        // Takes the integer node indices the evaluation snapped the nuclei to, not the input
        // coordinates; with the latter the reference would be off by up to part of a step and the
        // tight bounds could not hold.
        atoms.push_back({o.Box.GridAtomIX[size_t(a)], o.Box.GridAtomIY[size_t(a)], o.Box.GridAtomIZ[size_t(a)],
                         vxtest::TypedAOs(e)});
    }
    return atoms;
}

// The overlap matrix of the molecule's AOs at the given centres (bohr).
std::vector<std::vector<double>> OverlapMatrix(const Molecule& mol, const std::vector<std::array<double, 3>>& at) {
    // Flattens the basis into one list of function and centre, atom by atom, so index i is also
    // the coefficient column of an orbital row. `at` needs an entry for each atom of the molecule,
    // as it is indexed by atom number.
    std::vector<std::pair<vxtest::GaussAO, std::array<double, 3>>> aos;
    for (int a = 0; a < mol.MaxAtmNum; ++a)
        for (const vxtest::GaussAO& f : vxtest::TypedAOs(mol.AtomElement[size_t(a)])) aos.push_back({f, at[size_t(a)]});
    std::vector<std::vector<double>> s(aos.size(), std::vector<double>(aos.size()));
    // The overlap is symmetric, so the lower triangle is computed and mirrored: 60 functions take
    // 60 * 61 / 2 = 1830 integrals instead of 3600.
    for (size_t i = 0; i < aos.size(); ++i)
        for (size_t j = 0; j <= i; ++j)
            s[i][j] = s[j][i] = vxtest::GaussOverlap(aos[i].first, aos[i].second, aos[j].first, aos[j].second);
    return s;
}

// Evaluates a S b, the overlap of two orbitals given by their coefficients; with a equal to b it
// is the orbital's norm. The size comes from s, so both vectors must have at least as many entries
// as s has rows.
double Quadratic(const std::vector<std::vector<double>>& s, const std::vector<double>& a, const std::vector<double>& b) {
    double q = 0;
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = 0; j < s.size(); ++j) q += a[i] * s[i][j] * b[j];
    return q;
}

// Approximates the integral of the squared orbital by a sum over the nodes times the cell volume.
// The step is in Angstrom and is converted to bohr, the unit of the overlap centres, before
// cubing: a step of 0.0625 Angstrom is 0.1181 bohr, a cell of about 0.00165 cubic bohr.
double GridNorm(const BoxGrid& g) {
    double sum = 0;
    for (double v : g.Values) sum += v * v;
    const double h = g.Step / 0.529177249;
    return sum * h * h * h;
}

// The directory is declared before the session because members are built in that order and the
// session takes its path; on destruction the session goes first. Load must return true before a
// test reads the orbitals, and false lets the test skip where the data is absent.
struct Divinylbenzene {
    vxtest::TempDir home;
    Session s{home.path()};
    bool Load() {
        if (!std::filesystem::exists(vxtest::SharedData("gamess/dvb_sp.dat"))) return false;
        s.Load.CurrentFileName = vxtest::SharedData("gamess/dvb_sp.dat").string();
        LoadGamessPunch4MO(s);
        return true;
    }
};

}  // namespace

TEST(STO3GOrbital, DivinylbenzeneAgainstPointByPointGaussians) {
    Divinylbenzene d;
    if (!d.Load()) GTEST_SKIP() << "gamess/dvb_sp.dat is not in the shared data";
    OrbitalState& o = d.s.Orbitals;
    ASSERT_EQ(o.MOBasisName, "STO3");
    // Ten carbons with five functions each and ten hydrogens with one make 60 columns on 20 atoms.
    ASSERT_EQ(o.NumAO, 60);
    ASSERT_EQ(d.s.Mol.MaxAtmNum, 20);
    // Zero in nx marks a grid whose box size is not checked, as in the first entry.
    struct Grid {
        int limit, per, nx, ny, nz;
    } grids[] = {{2, 8, 0, 0, 0}, {5, 16, 319, 237, 161}};
    for (const Grid& g : grids) {
        // Rows count from zero. With 35 doubly occupied orbitals, 34 is the highest occupied one,
        // 35 the lowest empty one and 0 the lowest of all.
        for (int row : {0, 34, 35}) {
            ASSERT_TRUE(EvaluateMinimalBasisMO(o, d.s.Mol, row, g.limit, g.per, d.s.log)) << row;
            if (g.nx) {
                EXPECT_EQ(o.MOBoxGrid.NX, g.nx);
                EXPECT_EQ(o.MOBoxGrid.NY, g.ny);
                EXPECT_EQ(o.MOBoxGrid.NZ, g.nz);
            }
            // Has to come after the evaluation, because OnBox reads the snapped atoms from the box
            // that this very call laid, and the box changes with the grid settings.
            const std::vector<double> direct =
                vxtest::DirectGaussOrbital(o.MOBoxGrid, o.Grid.GridPointsPerAxis, OnBox(o, d.s.Mol), o.MOCoef[size_t(row)]);
            // Guards the next check: with an all-zero reference the relative bound would be zero
            // too, and an all-zero grid would pass.
            EXPECT_GT(MaxAbs(direct), 0.1);
            EXPECT_LE(MaxDiff(o.MOBoxGrid.Values, direct), 1e-12 * MaxAbs(direct)) << g.limit << " " << g.per << " " << row;
        }
    }
}

TEST(STO3GOrbital, DivinylbenzeneIsNormalisedOnTheGrid) {
    Divinylbenzene d;
    if (!d.Load()) GTEST_SKIP() << "gamess/dvb_sp.dat is not in the shared data";
    OrbitalState& o = d.s.Orbitals;
    const Molecule& mol = d.s.Mol;
    // The analytic overlap at the run's geometry (the bohr table of its
    // output, to ten decimals): orthonormal orbitals, 70 electrons.
    std::vector<std::array<double, 3>> at;
    {
        std::ifstream out(vxtest::SharedData("gamess/dvb_sp.out"));
        std::string line;
        // Stops on the table's heading; the getline after the loop drops the one line between it
        // and the first atom. If the heading is absent the stream is at its end, no atom is read
        // and the size check below fails.
        while (std::getline(out, line) && line.find("COORDINATES (BOHR)") == std::string::npos) {
        }
        std::getline(out, line);
        for (int a = 0; a < 20 && std::getline(out, line); ++a) {
            std::istringstream ls(line);
            std::string label;
            double charge, x, y, z;
            ASSERT_TRUE(ls >> label >> charge >> x >> y >> z) << line;
            ASSERT_EQ(label, mol.AtomElement[size_t(a)]);
            // Confirms that row a of the table is atom a of the loaded molecule, since the overlap
            // pairs them by index. The table is in bohr and the molecule in Angstrom.
            ASSERT_NEAR(x * 0.529177249, mol.AtomX[size_t(a)], 1e-3);
            at.push_back({x, y, z});
        }
        ASSERT_EQ(at.size(), 20u);
    }
    const auto S = OverlapMatrix(mol, at);
    double worst = 0, electrons = 0;
    // The pairs with n above m are left out because S is symmetric. The target is 1 on the
    // diagonal and 0 off it.
    for (int m = 0; m < 60; ++m)
        for (int n = 0; n <= m; ++n)
            worst = std::max(worst, std::abs(Quadratic(S, o.MOCoef[size_t(m)], o.MOCoef[size_t(n)]) - (m == n ? 1 : 0)));
    // Each of the rows 0 to 34 holds two electrons, so norms of 1 add up to 2 * 35 = 70.
    for (int m = 0; m < 35; ++m) electrons += 2 * Quadratic(S, o.MOCoef[size_t(m)], o.MOCoef[size_t(m)]);
    EXPECT_LE(worst, 2e-7);
    EXPECT_NEAR(electrons, 70, 1e-5);

    // On the grid the atoms sit at their snapped places: the HOMO's integral
    // is its norm there.
    struct Case {
        // The spacing decides how far each nucleus is moved to reach a node, so the norm departs
        // from 1 by a different amount for each entry.
        int per;
        double integral;
    } cases[] = {{16, 0.992535}, {8, 0.998519}};
    for (const Case& c : cases) {
        ASSERT_TRUE(EvaluateMinimalBasisMO(o, mol, 34, 5, c.per, d.s.log));
        std::vector<std::array<double, 3>> snapped;
        // One centre per atom in molecule order, as OverlapMatrix expects, converted from Angstrom
        // to bohr.
        for (int a = 0; a < mol.MaxAtmNum; ++a)
            snapped.push_back({o.Box.GridAtomX[size_t(a)] / 0.529177249, o.Box.GridAtomY[size_t(a)] / 0.529177249,
                               o.Box.GridAtomZ[size_t(a)] / 0.529177249});
        const double analytic = Quadratic(OverlapMatrix(mol, snapped), o.MOCoef[34], o.MOCoef[34]);
        const double grid = GridNorm(o.MOBoxGrid);
        // The sum over the nodes is held against a stored number and against the analytic norm at
        // the same snapped centres, so a shift common to grid and analytic value still shows.
        EXPECT_NEAR(grid, c.integral, 5e-7) << c.per;
        EXPECT_NEAR(grid, analytic, 1e-6) << c.per;
        if (c.per == 16) { EXPECT_NEAR(analytic, 0.9925346, 5e-8); }
    }
    // The occupied density at 16 points per Angstrom.
    double density = 0;
    // The wide tolerance below allows for the snapped nuclei: the HOMO alone lacks 2 * (1 -
    // 0.992535), about 0.015 electrons.
    for (int m = 0; m < 35; ++m) {
        ASSERT_TRUE(EvaluateMinimalBasisMO(o, mol, m, 5, 16, d.s.log));
        density += 2 * GridNorm(o.MOBoxGrid);
    }
    EXPECT_NEAR(density, 70, 0.1);
}

TEST(STO3GOrbital, EveryMemberAgainstPointByPointGaussians) {
    // Fe (Sc-Kr), Ag (Y-Xe), K (K, Ca), Cl (Na-Ar), O (Li-Ne), H, with a
    // dummy atom that takes no column, and symbols in every letter case.
    const Molecule mol = Mol({{"FE", 0, 0, 0},
                              {"Du", 5, 5, 5},
                              {"ag", 2.1, 0.4, -0.3},
                              {"K", -1.2, 2.2, 0.5},
                              {"cL", 0.6, -2.0, 1.1},
                              {"O", -1.5, -0.7, -1.2},
                              {"H", 1.1, 1.3, 1.4}});
    OrbitalState o;
    // 76 columns, one summand per real atom in molecule order: Fe 19, Ag 29, K 13, Cl 9, O 5, H 1.
    MinimalOrbitals(o, 19 + 29 + 13 + 9 + 5 + 1, 2);
    Log log;
    for (int row = 0; row < 2; ++row) {
        ASSERT_TRUE(EvaluateMinimalBasisMO(o, mol, row, 2, 4, log, 1)) << (log.Lines().empty() ? "" : log.Lines()[0]);
        // The same atoms in the usual spelling, for the reference basis. The empty entry holds the
        // dummy's place, so that index a still fits the box arrays.
        const char* typed[] = {"Fe", "", "Ag", "K", "Cl", "O", "H"};
        std::vector<GaussAtom> atoms;
        for (size_t a = 0; a < 7; ++a)
            if (*typed[a])
                atoms.push_back({o.Box.GridAtomIX[a], o.Box.GridAtomIY[a], o.Box.GridAtomIZ[a], vxtest::TypedAOs(typed[a])});
        // The 8 is the points per axis of this grid, limit 2 times 4 points per Angstrom.
        const std::vector<double> direct = vxtest::DirectGaussOrbital(o.MOBoxGrid, 8, atoms, o.MOCoef[size_t(row)]);
        EXPECT_LE(MaxDiff(o.MOBoxGrid.Values, direct), 1e-12 * MaxAbs(direct)) << row;
        // Any number of threads gives the same box, bit for bit.
        const std::vector<double> one(o.MOBoxGrid.Values.begin(), o.MOBoxGrid.Values.end());
        for (int threads : {3, 8}) {
            ASSERT_TRUE(EvaluateMinimalBasisMO(o, mol, row, 2, 4, log, threads));
            // Comparing bytes also tells 0.0 from -0.0, which == on doubles would treat as equal.
            EXPECT_EQ(0, std::memcmp(one.data(), o.MOBoxGrid.Values.data(), one.size() * sizeof(double))) << threads;
        }
    }
}

TEST(STO3GOrbital, MirrorImagesAndSigns) {
    const GridParams p = MakeGridParams(2, 2);  // m = 4
    const TableGrid tg{"STO3", p.GridPointsPerAxis, p.GridStep, 1};
    AOTables tables;
    CalcSTO3G(tables, tg, std::vector<std::string>{"H", "C", "Fe"});
    // Runs the steps of an evaluation by hand: lay the box, collect one share per atom in molecule
    // order, then sum the shares into the zeroed grid with one thread. The box is returned too,
    // since the checks need the nuclei's node indices.
    const auto run = [&](const Molecule& mol, const std::vector<double>& coef) {
        GridBox box;
        EXPECT_TRUE(LayGridBox(box, mol, p));
        BoxGrid g = ZeroBoxGrid(box, p);
        MinimalBasisAccumulation acc{tables, tg, box, coef, {}, 0, {}, {}, {}};
        for (const std::string& e : mol.AtomElement) acc.Elements.push_back(MinimalBasisElement(e));
        for (int a = 0; a < mol.MaxAtmNum; ++a) AddSTO3GAtom(acc, a);
        AccumulateAtomShares(g, tg.M, acc.Shares, 1);
        return std::make_pair(box, g);
    };
    const auto T = [&](const char* el, int shell, AOKind k) {
        return tables.Find(MinimalBasisKey("STO3", tg, el, {shell, k}));
    };

    // One H atom: every image holds c T[|i|][|j|][|k|]; nothing beyond m - 1.
    {
        const auto [box, g] = run(Mol({{"H", 0.3, -0.2, 0.1}}), {0.5});
        const int X = box.GridAtomIX[0], Y = box.GridAtomIY[0], Z = box.GridAtomIZ[0];
        for (int i = 0; i < g.NX; ++i)
            for (int j = 0; j < g.NY; ++j)
                for (int k = 0; k < g.NZ; ++k) {
                    const int a = std::abs(i - X), b = std::abs(j - Y), c = std::abs(k - Z);
                    // With m = 4 the offsets 0 to 3 on an axis lie inside the table and offset 4
                    // is already outside. The comparison is exact, since one atom with one
                    // function gives a single product per node.
                    const double want = (a < 4 && b < 4 && c < 4) ? 0.5 * T("H", 1, AOKind::S)->At(a, b, c) : 0.0;
                    EXPECT_EQ(g.At(i, j, k), want) << i << " " << j << " " << k;
                }
    }
    // C with its 2px alone: odd in x, zero on the plane through the nucleus.
    {
        const auto [box, g] = run(Mol({{"C", 0, 0, 0}}), {0, 0, 1, 0, 0});
        const int X = box.GridAtomIX[0], Y = box.GridAtomIY[0], Z = box.GridAtomIZ[0];
        // The single coefficient is 1, so the grid must equal the table itself on the positive
        // side and its negative on the other. The offset i = 0 is left to the plane check in the
        // loop.
        for (int i = 1; i < 4; ++i)
            for (int j = -3; j < 4; ++j)
                for (int k = -3; k < 4; ++k) {
                    EXPECT_EQ(g.At(X + i, Y + j, Z + k), -g.At(X - i, Y + j, Z + k));
                    EXPECT_EQ(g.At(X + i, Y + j, Z + k), T("C", 2, AOKind::Px)->At(i, std::abs(j), std::abs(k)));
                    EXPECT_EQ(g.At(X, Y + j, Z + k), 0.0);
                }
    }
    // Fe with d coefficients alone: nothing at its nucleus; xy takes the
    // sign of x y, xx none.
    {
        std::vector<double> coef(19, 0.0);
        coef[9] = 1;    // xx
        coef[12] = 2;   // xy
        const auto [box, g] = run(Mol({{"Fe", 0, 0, 0}}), coef);
        const int X = box.GridAtomIX[0], Y = box.GridAtomIY[0], Z = box.GridAtomIZ[0];
        EXPECT_EQ(g.At(X, Y, Z), 0.0);
        const double xx = T("Fe", 3, AOKind::Dxx)->At(2, 1, 3), xy = T("Fe", 3, AOKind::Dxy)->At(2, 1, 3);
        // The sign of xy follows the x and y offsets and ignores z: (2, 1) and (-2, -1) give plus,
        // (-2, 1) gives minus. Its coefficient is 2 and that of xx is 1.
        EXPECT_EQ(g.At(X + 2, Y + 1, Z - 3), xx + 2 * xy);
        EXPECT_EQ(g.At(X - 2, Y + 1, Z + 3), xx - 2 * xy);
        EXPECT_EQ(g.At(X - 2, Y - 1, Z - 3), xx + 2 * xy);
        EXPECT_EQ(g.At(X, Y + 1, Z + 3), 0.0);  // both vanish where x is 0
    }
}

TEST(STO3GOrbital, ColumnsAndWorkSlots) {
    const GridParams p = MakeGridParams(2, 2);
    const TableGrid tg{"STO3", p.GridPointsPerAxis, p.GridStep, 1};
    AOTables tables;
    CalcSTO3G(tables, tg, std::vector<std::string>{"O", "H", "Sr", "Sc", "Cl"});
    struct Case {
        Atoms atoms;
        // Expected column of each atom's first function, one entry per atom. In the last case Sr
        // takes 23, Sc 19 and each Cl 9, which gives 0, 23, 42, 51, 60 and the end 69.
        std::vector<int> firstColumns;  // -1: no accumulator, no column
        int end;
    } cases[] = {
        {{{"O", 0, 0, 0}, {"H", 0.96, 0, 0}, {"H", -0.24, 0.93, 0}}, {0, 5, 6}, 7},
        {{{"H", 0, 0, 0}, {"Du", 1, 0, 0}, {"O", 2, 0, 0}}, {0, -1, 1}, 6},
        {{{"Sr", 0, 0, 0}, {"Sc", 2, 0, 0}, {"Cl", 4, 0, 0}, {"CL", 0, 2, 0}, {"cl", 0, 0, 2}}, {0, 23, 42, 51, 60}, 69},
    };
    for (const Case& c : cases) {
        const Molecule mol = Mol(c.atoms);
        GridBox box;
        ASSERT_TRUE(LayGridBox(box, mol, p));
        // Each coefficient equals its own index, so the value found in a term names the column it
        // was read from. 80 entries cover the largest case, which needs 69.
        std::vector<double> coef(80);
        for (size_t i = 0; i < coef.size(); ++i) coef[i] = double(i);
        MinimalBasisAccumulation acc{tables, tg, box, coef, {}, 0, {}, {}, {}};
        for (const auto& a : c.atoms) acc.Elements.push_back(MinimalBasisElement(std::get<0>(a)));
        for (int atom = 0; atom < mol.MaxAtmNum; ++atom) {
            const int first = c.firstColumns[size_t(atom)];
            const size_t before = acc.Shares.size();
            EXPECT_EQ(AddSTO3GAtom(acc, atom), first >= 0);
            if (first < 0) {
                EXPECT_EQ(acc.Shares.size(), before);
                continue;
            }
            ASSERT_EQ(acc.Shares.size(), before + 1);
            const AtomShare& s = acc.Shares.back();
            for (int t = 0; t < s.Count; ++t) EXPECT_EQ(s.Terms[size_t(t)].Coef, first + t);
        }
        EXPECT_EQ(acc.RunningAOIndex, c.end);

        // Strontium, then scandium: slots 0-18 are scandium's, 35-38 still
        // strontium's 5s and 5p, read from column 19 on.
        if (c.atoms.size() == 5) {
            // A fresh accumulation that starts again at column 0 and handles just the first two
            // atoms, so the work slots can be looked at between the calls.
            MinimalBasisAccumulation two{tables, tg, box, coef, acc.Elements, 0, {}, {}, {}};
            AddSTO3GMORbSr(two, 0);
            ASSERT_EQ(two.Shares.size(), 1u);
            EXPECT_EQ(two.Shares[0].Terms[19].Coef, 19);
            // The term points into the table's own storage, so the tables must outlive the shares.
            EXPECT_EQ(two.Shares[0].Terms[19].Table, tables.Find(MinimalBasisKey("STO3", tg, "Sr", {5, AOKind::S}))->Values.data());
            AddSTO3GMOScKr(two, 1);
            for (int slot = 0; slot < 19; ++slot)
                EXPECT_EQ(two.CurrentAtomAOTables[size_t(slot)], tables.Find(MinimalBasisKey("STO3", tg, "Sc", SlotAO(slot))));
            for (int slot = 35; slot < 39; ++slot)
                EXPECT_EQ(two.CurrentAtomAOTables[size_t(slot)], tables.Find(MinimalBasisKey("STO3", tg, "Sr", SlotAO(slot))));
            // A selector of another range changes nothing.
            const auto slots = two.CurrentAtomAOTables;
            // Atom 1 is scandium and atom 2 chlorine, both outside the range of the selector they
            // are handed to.
            SelectSTO3GGridsYXe(two, 1);
            SelectSTO3GGridsRbSr(two, 2);
            EXPECT_EQ(two.CurrentAtomAOTables, slots);
        }
    }
    // Letter case is normalised, while a digit, a trailing blank, the dummy and an empty symbol
    // give an empty name. Rn is a valid symbol here although the evaluation has no basis for it.
    for (const auto& [symbol, element] : std::vector<std::pair<const char*, const char*>>{
             {"Cl", "Cl"}, {"CL", "Cl"}, {"cl", "Cl"}, {"LI", "Li"}, {"fe", "Fe"}, {"Rn", "Rn"}, {"Du", ""}, {"C1", ""},
             {"Cl ", ""}, {"", ""}})
        EXPECT_EQ(MinimalBasisElement(symbol), element) << symbol;
}

TEST(STO3GOrbital, RefusedWithALineAndNothingChanged) {
    const Atoms water = {{"O", 0, 0, 0}, {"H", 0.96, 0, 0}, {"H", -0.24, 0.93, 0}};
    struct Case {
        const char* basis;
        Atoms atoms;
        int numAO, rows, row, limit, per;
        // The whole log in order, not a selection. An unknown symbol is named once even if two
        // atoms carry it, as C1 shows, and the row is reported counting from 1, so row 7 reads as
        // row 8 of 7. The large box has 300 * 16 + 2 * 80 + 1 = 4961 nodes per axis, cubed
        // 122097755681.
        std::vector<std::string> lines;
    } cases[] = {
        {"STO3", {{"Cs", 0, 0, 0}, {"H", 3, 0, 0}}, 2, 2, 0, 2, 8, {"Orbital grid: no STO-3G basis for Cs."}},
        {"STO3", {{"C1", 0, 0, 0}, {"RN", 3, 0, 0}, {"C1", 1, 0, 0}}, 2, 2, 0, 2, 8,
         {"Orbital grid: no STO-3G basis for C1.", "Orbital grid: no STO-3G basis for RN."}},
        {"STO3", water, 6, 6, 0, 2, 8, {"Warning: the orbitals do not match the model on the screen.", "Orbital grid: the atoms take 7 orbital coefficients, the orbitals have 6."}},
        {"STO3", water, 7, 7, 7, 2, 8, {"Orbital grid: there is no orbital in row 8 of 7."}},
        {"STO3", water, 7, 7, 0, 0, 8, {"Orbital grid: Grid Limit and Grid Points per Angstrom must be 1 or more."}},
        {"STO3", {{"Du", 0, 0, 0}}, 0, 1, 0, 2, 8, {"Orbital grid: there is no atom."}},
        {"N316", water, 7, 7, 0, 2, 8, {"Orbital grid: \"N316\" is neither the STO-3G (\"STO3\") nor the MINI basis."}},
        {"STO3", {{"H", 0, 0, 0}, {"H", 300, 300, 300}}, 2, 2, 0, 5, 16,
         {"Orbital grid: a box of 122097755681 points is too large; reduce Grid Points per Angstrom or Grid Limit."}},
    };
    for (const Case& c : cases) {
        OrbitalState o;
        MinimalOrbitals(o, c.numAO, c.rows);
        // After MinimalOrbitals, which would set the name back to STO3.
        o.MOBasisName = c.basis;
        o.MOBoxGrid.NX = 1;
        // A marker value in place of an earlier result: a refused call must leave it, and must
        // also give up before it stores any table.
        o.MOBoxGrid.Values = {42.0};
        Log log;
        EXPECT_FALSE(EvaluateMinimalBasisMO(o, Mol(c.atoms), c.row, c.limit, c.per, log)) << c.lines[0];
        EXPECT_EQ(log.Lines(), c.lines);
        EXPECT_EQ(o.MOBoxGrid.Values, HugePageVector<double>{42.0}) << c.lines[0];
        EXPECT_EQ(o.Tables.Size(), 0u) << c.lines[0];
    }
}
