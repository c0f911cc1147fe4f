// The semi-empirical electron density on the grid box: the integral of a
// real AM1 punch, the one-pass sum against the orbital-by-orbital members,
// the squares' symmetry, unrestricted orbitals and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <tuple>

#include "TestSupport.h"
#include "common/Log.h"
#include "gamess/GamessOrbitals.h"
#include "model/Molecule.h"
#include "orbitals/MOAccumulation.h"
#include "orbitals/OrbitalState.h"
#include "OrbitalTestModels.h"
#include "orbitals/SemiEmpDensity.h"
#include "session/Session.h"

using namespace vx;
using vxtest::Atoms;
using vxtest::Mol;

namespace {

// The rows are neither normalised nor orthogonal, which is enough for comparing two ways of
// summing the same orbitals. The caller still has to set the occupation and the grid before
// evaluating.
void SemiEmpOrbitals(OrbitalState& o, const std::string& method, int numAO, int rows, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-0.6, 0.6);
    o.MOBasisName = method;
    o.NumAO = numAO;
    o.MOCoef.assign(size_t(rows), std::vector<double>(size_t(numAO)));
    for (auto& r : o.MOCoef)
        for (double& c : r) c = u(rng);
}

// Electrons: the grid sum times the cell volume in bohr^3.
double Electrons(const OrbitalState& o) {
    double sum = 0;
    for (double v : o.CubeGrid) sum += v;
    return sum * o.CubeStepX * o.CubeStepY * o.CubeStepZ;
}

// The members called orbital by orbital, atom by atom, on the box the
// evaluation laid and with its tables.
std::vector<double> MemberLoop(const OrbitalState& o, const Molecule& mol, const std::vector<int>& rows) {
    // Works on a copy of the laid box, so the state under test keeps its own grid.
    // EvaluateSemiEmpiricalDensity must have run on o first: the box, the atoms' grid positions
    // and the tables all come from it.
    BoxGrid d = o.DensityBoxGrid;
    std::fill(d.Values.begin(), d.Values.end(), 0.0);
    const TableGrid tg{o.MOBasisName, o.Grid.GridPointsPerAxis, o.Grid.GridStep};
    DensityAccumulation a{o.Tables, tg, mol, o.Box, o.MOCoef, d, 0};
    for (int row : rows) {
        // The index is the column in the orbital's row. It is reset here for each row and not
        // moved in this function, so the members have to advance it past each atom's AOs; atoms
        // must therefore be visited in model order.
        a.RunningAOIndex = 0;
        for (int i = 0; i < mol.MaxAtmNum; ++i) {
            const std::string& sym = mol.AtomElement[size_t(i)];
            // A dummy atom has no AOs and takes no column, so skipping it must leave the index
            // alone.
            if (sym == "Du") continue;
            // Hydrogen is tested first because it has a single s column under every method. Only
            // PM6 then separates atoms with d functions (9 columns) from those with s and p (4).
            if (sym == "H") AddSemiEmpElDensH(a, i, row);
            else if (o.MOBasisName != "PM6") AddSemiEmpElDensSP(a, i, row);
            else if (ContainsDOrbital(sym)) AddSemiEmpElDensPM6SPD(a, i, row);
            else AddSemiEmpElDensPM6SP(a, i, row);
        }
    }
    return std::vector<double>(d.Values.begin(), d.Values.end());
}

// The worst difference is divided by the largest value of b, not point by point, so rounding in
// the tiny tail values does not dominate: a difference of 1e-13 against a peak of 0.5 gives 2e-13.
// If b is all zero, the absolute difference is returned. The vectors must be of equal length.
double MaxRelDiff(const std::vector<double>& a, const std::vector<double>& b) {
    double worst = 0, top = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        worst = std::max(worst, std::abs(a[i] - b[i]));
        top = std::max(top, std::abs(b[i]));
    }
    return top > 0 ? worst / top : worst;
}

// The order of the members matters: the session is constructed from the directory's path, and it
// is destroyed before the directory is.
struct Ammonia {
    vxtest::TempDir home;
    Session s{home.path()};
    bool Load() {
        if (!std::filesystem::exists(vxtest::SharedData("gamess/nh3_ts_ir.dat"))) return false;
        s.Load.CurrentFileName = vxtest::SharedData("gamess/nh3_ts_ir.dat").string();
        LoadGamessPunch4MO(s);
        // Set after loading, so that it holds whatever the loader stored. Four doubly occupied
        // orbitals carry the eight valence electrons of ammonia.
        s.Orbitals.NumOccupiedMO = 4;
        return true;
    }
};

}  // namespace

TEST(SemiEmpDensity, AmmoniaHoldsEightValenceElectronsInTheCubeGrid) {
    Ammonia d;
    if (!d.Load()) GTEST_SKIP() << "gamess/nh3_ts_ir.dat is not in the shared data";
    OrbitalState& o = d.s.Orbitals;
    ASSERT_EQ(o.MOBasisName, "AM1");
    // Four AOs on N and one on each of the three H.
    ASSERT_EQ(o.NumAO, 7);
    for (const auto& row : o.MOCoef) {
        double norm = 0;
        // AM1 neglects the overlap between different AOs, so a normalised orbital has squared
        // coefficients that sum to 1 without an overlap matrix.
        for (double c : row) norm += c * c;
        EXPECT_NEAR(norm, 1.0, 1e-7);
    }
    struct Case {
        int limit, per;
        double electrons;
    } cases[] = {{5, 16, 8.0001}, {2, 8, 7.9949}};
    // The finer and larger grid comes within 1e-4 of 8 electrons. The one with limit 2 loses about
    // 0.005, a share the test pins down as well, so a change in cut-off or box layout shows up.
    for (const Case& c : cases) {
        o.Grid = MakeGridParams(c.limit, c.per);
        ASSERT_TRUE(EvaluateSemiEmpiricalDensity(o, d.s.Mol, d.s.log));
        ASSERT_TRUE(o.CubeDensityLoaded);
        const BoxGrid& g = o.DensityBoxGrid;
        EXPECT_EQ(o.CubeNX, g.NX);
        EXPECT_EQ(o.CubeNY, g.NY);
        EXPECT_EQ(o.CubeNZ, g.NZ);
        EXPECT_EQ(o.CubeGrid.size(), g.Values.size());
        // The box is laid in Angstrom and the cube grid is in bohr, hence the division by
        // 0.529177249 Angstrom per bohr.
        EXPECT_DOUBLE_EQ(o.CubeOriginX, g.OriginX / 0.529177249);
        EXPECT_DOUBLE_EQ(o.CubeStepZ, g.Step / 0.529177249);
        EXPECT_NEAR(Electrons(o), c.electrons, 1e-4) << c.limit << " " << c.per;
        // The one pass equals the members run orbital by orbital.
        EXPECT_LE(MaxRelDiff(o.CubeGrid, MemberLoop(o, d.s.Mol, {0, 1, 2, 3})), 1e-12);
    }
    // A second run gives the same grid.
    const std::vector<double> first = o.CubeGrid;
    // Equality on the second run shows that the grid is started from zero again and not added to.
    ASSERT_TRUE(EvaluateSemiEmpiricalDensity(o, d.s.Mol, d.s.log));
    EXPECT_EQ(o.CubeGrid, first);
}

TEST(SemiEmpDensity, OnePassEqualsTheMembersUnderPM6WithDShells) {
    const Molecule mol = Mol({{"Du", 0, 0, 0},
                              {"S", 0.1, -0.2, 0.05},
                              {"C", 1.87, -0.2, 0.05},
                              {"H", 2.23, 0.83, 0.05},
                              {"Cl", -1.2, 1.1, 0.3},
                              {"H", 2.23, -0.71, 0.94}});
    OrbitalState o;
    // 24 columns: S 9, C 4, H 1, Cl 9, H 1. The leading dummy atom takes none, so an evaluation
    // that gave it a column would shift every coefficient after it.
    SemiEmpOrbitals(o, "PM6", 9 + 4 + 1 + 9 + 1, 24, 5);
    o.NumOccupiedMO = 11;
    o.Grid = MakeGridParams(2, 6);
    // The result must agree with the serial member loop whether one thread or three share the
    // work.
    for (int threads : {1, 3}) {
        Log log;
        ASSERT_TRUE(EvaluateSemiEmpiricalDensity(o, mol, log, threads));
        std::vector<int> rows(11);
        for (int r = 0; r < 11; ++r) rows[size_t(r)] = r;
        EXPECT_LE(MaxRelDiff(o.CubeGrid, MemberLoop(o, mol, rows)), 1e-12) << threads;
    }
}

TEST(SemiEmpDensity, SquaresIgnoreSignAndTheNucleusTakesTheSTermAlone) {
    const Molecule mol = Mol({{"N", 0.02, -0.03, 0.01}});
    OrbitalState o;
    o.MOBasisName = "AM1";
    o.NumAO = 4;
    // Row 1 is row 0 with every sign reversed and row 2 is zero. Only row 0 is occupied; the
    // evaluation is run to lay the box and build the tables for the member calls.
    o.MOCoef = {{0.3, 0.5, -0.4, 0.7}, {-0.3, -0.5, 0.4, -0.7}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    o.Grid = MakeGridParams(2, 4);
    o.NumOccupiedMO = 1;
    Log log;
    ASSERT_TRUE(EvaluateSemiEmpiricalDensity(o, mol, log));
    const std::vector<std::vector<double>> grids = {MemberLoop(o, mol, {0}), MemberLoop(o, mol, {1})};
    EXPECT_EQ(grids[0], grids[1]);
    const TGridBoxArray& s = *o.Tables.Find({"AM1", "N", 2, AOKind::S, 8, 0.25});
    const BoxGrid& g = o.DensityBoxGrid;
    // The atom's position in the box is a grid index, so its own grid point reads entry (0, 0, 0)
    // of each table although the atom has odd coordinates.
    const size_t nucleus = g.Index(o.Box.GridAtomIX[0], o.Box.GridAtomIY[0], o.Box.GridAtomIZ[0]);
    const double t = s.At(0, 0, 0) * 0.3;
    // The p tables are 0 at this point. The coefficient goes into the table value before squaring,
    // and the 2 is the double occupation; the equality is exact, so the members must multiply in a
    // way that rounds the same.
    EXPECT_EQ(grids[0][nucleus], (t * 2) * t);
    // A zero row adds nothing.
    EXPECT_EQ(MemberLoop(o, mol, {2}), std::vector<double>(g.Values.size(), 0.0));
}

TEST(SemiEmpDensity, UnrestrictedOrbitalsCountEachSpinOnce) {
    const Molecule mol = Mol({{"H", 0, 0, 0}, {"H", 0.74, 0, 0}});
    OrbitalState closed;
    closed.MOBasisName = "MNDO";
    closed.NumAO = 2;
    closed.MOCoef = {{0.55, 0.55}, {0.9, -0.9}};
    closed.NumOccupiedMO = 1;
    closed.Grid = MakeGridParams(3, 6);
    Log log;
    ASSERT_TRUE(EvaluateSemiEmpiricalDensity(closed, mol, log));

    // Alpha and beta in the same orbital: the closed-shell density.
    OrbitalState open = closed;
    open.MOIsUHF = true;
    // The alpha rows come first and the beta rows follow, here from row 2 on.
    open.MOCoef = {{0.55, 0.55}, {0.9, -0.9}, {0.55, 0.55}, {0.9, -0.9}};
    open.NumOccupiedBetaMO = 1;
    ASSERT_TRUE(EvaluateSemiEmpiricalDensity(open, mol, log));
    EXPECT_EQ(open.CubeGrid, closed.CubeGrid);
    // No beta electron: half of it.
    open.NumOccupiedBetaMO = 0;
    ASSERT_TRUE(EvaluateSemiEmpiricalDensity(open, mol, log));
    // Halving a double is exact here, so no tolerance is needed.
    for (size_t i = 0; i < open.CubeGrid.size(); ++i) ASSERT_EQ(open.CubeGrid[i], closed.CubeGrid[i] / 2) << i;
    // A beta electron in the other orbital adds that orbital's squares.
    open.NumOccupiedBetaMO = 2;
    open.MOCoef[2] = {0.9, -0.9};
    open.MOCoef[3] = {0.55, 0.55};
    ASSERT_TRUE(EvaluateSemiEmpiricalDensity(open, mol, log));
    // Occupied are alpha row 0 and beta rows 2 and 3. The members count each orbital twice, as for
    // a closed shell, so their sum is halved to one electron per spin orbital.
    std::vector<double> members = MemberLoop(open, mol, {0, 2, 3});
    for (double& v : members) v /= 2;
    EXPECT_LE(MaxRelDiff(open.CubeGrid, members), 1e-12);
}

TEST(SemiEmpDensity, RefusalsLeaveTheCubeGridAsItWas) {
    const Molecule water = Mol({{"O", 0, 0, 0}, {"H", 0.96, 0, 0}, {"H", -0.24, 0.93, 0}});
    struct Case {
        const char* what;
        std::function<void(OrbitalState&)> change;
        const char* line;
        const char* line2 = nullptr;
    } cases[] = {
        {"listing from #3", [](OrbitalState& o) { o.MOBetaSelected = true; o.MOBetaRowOffset = 3; },
         "Electron density not calculated: it takes every occupied orbital, and the output lists orbitals from #3 "
         "only; run MOPAC with the keyword ALLVEC."},
        {"no grid", [](OrbitalState& o) { o.Grid = {}; }, "Orbital grid: no grid is chosen yet; calculate an MO lobe first."},
        {"columns", [](OrbitalState& o) { o.NumAO = 5; }, "Warning: the orbitals do not match the model on the screen.",
         "Orbital grid: the atoms take 6 orbital coefficients, the orbitals have 5."},
        {"method", [](OrbitalState& o) { o.MOBasisName = "STO3"; },
         "Orbital grid: \"STO3\" is not MNDO, AM1, PM3 or PM6."},
        {"occupied rows", [](OrbitalState& o) { o.NumOccupiedMO = 7; },
         "Orbital grid: the density takes 7 occupied orbitals; the loaded set has 6 rows."},
        {"beta rows", [](OrbitalState& o) { o.MOIsUHF = true; o.NumOccupiedBetaMO = 4; },
         "Orbital grid: the density takes 4 alpha and 4 beta occupied orbitals; the loaded set has 6 rows."},
    };
    // Each case starts from a state that fits water (4 + 1 + 1 = 6 columns, 6 rows) and spoils one
    // thing, so the logged lines belong to that change. In the beta case the 6 rows split into 3
    // per spin, too few for 4.
    for (const Case& c : cases) {
        OrbitalState o;
        SemiEmpOrbitals(o, "PM3", 6, 6, 2);
        o.NumOccupiedMO = 4;
        o.Grid = MakeGridParams(2, 4);
        // Marker values: a refused call must keep the earlier density and its sizes, not clear
        // them.
        o.CubeGrid = {1, 2, 3};
        o.CubeNX = 3;
        o.CubeNY = o.CubeNZ = 1;
        o.CubeDensityLoaded = true;
        c.change(o);
        Log log;
        EXPECT_FALSE(EvaluateSemiEmpiricalDensity(o, water, log)) << c.what;
        std::vector<std::string> lines{c.line};
        if (c.line2) lines.push_back(c.line2);
        EXPECT_EQ(log.Lines(), lines) << c.what;
        EXPECT_EQ(o.CubeGrid, (std::vector<double>{1, 2, 3})) << c.what;
        EXPECT_EQ(o.CubeNX, 3) << c.what;
        // The box grid is still empty, so the refusal comes before any box is laid.
        EXPECT_TRUE(o.DensityBoxGrid.Values.empty()) << c.what;
    }
    // An element the method does not cover.
    OrbitalState o;
    // Five columns leave four for Li and one for H, so that the missing parameters, not the column
    // count, are what gets logged.
    SemiEmpOrbitals(o, "AM1", 5, 5, 2);
    o.NumOccupiedMO = 1;
    o.Grid = MakeGridParams(2, 4);
    Log log;
    EXPECT_FALSE(EvaluateSemiEmpiricalDensity(o, Mol({{"Li", 0, 0, 0}, {"H", 1.6, 0, 0}}), log));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Orbital grid: no AM1 parameters for Li."});
    EXPECT_FALSE(o.CubeDensityLoaded);
}
