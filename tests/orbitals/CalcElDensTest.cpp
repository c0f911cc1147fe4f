// The density button and its $CUBE export: every node of a real AM1 density
// against sums of analytic Slater AOs, what the button leaves behind, the
// symbols it takes or refuses, the text of the export, and the file read
// back by a plain script and by the program's own punch reader.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "DirectSlater.h"
#include "OrbitalTestModels.h"
#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Log.h"
#include "common/Process.h"
#include "common/Text.h"
#include "gamess/GamessCube.h"
#include "gamess/GamessOrbitals.h"
#include "model/Molecule.h"
#include "orbitals/CalcElDens.h"
#include "orbitals/MOAccumulation.h"
#include "orbitals/OrbitalState.h"
#include "orbitals/SemiEmpDensity.h"
#include "orbitals/VecMOViewer.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;
using vxtest::Ang;
using vxtest::DirectAOSpec;
using vxtest::Mol;

namespace {

// AM1 exponents (inverse bohr) of the atoms these tests use.
std::vector<DirectAOSpec> AM1(const std::string& el) {
    // Matches on the exact spelling of the symbol. An element without exponents here throws, so a
    // test that uses a new atom stops instead of comparing against a density that lacks it.
    if (el == "H") return {{Ang::S, 1, 1.188078}};
    if (el == "C") return vxtest::DirectSP(2, 1.808665, 1.685116);
    if (el == "N") return vxtest::DirectSP(2, 2.31541, 2.15794);
    if (el == "O") return vxtest::DirectSP(2, 3.108032, 2.524039);
    throw std::logic_error("no AM1 exponents here for " + el);
}

// rho = sum over rows i < occupied, atoms and their AOs of 2 (c phi)^2, each
// AO evaluated from its formula at every node of its atom's cube.
std::vector<double> DirectDensity(const OrbitalState& o, const Molecule& mol, int occupied) {
    // The box and its step come from the finished run, so this reference checks the values on the
    // nodes and takes the box itself as given; the box is checked by the tests that count its
    // nodes.
    const BoxGrid& g = o.DensityBoxGrid;
    const int m = o.Grid.GridPointsPerAxis;
    // The step is in Angstrom and the exponents in inverse bohr, so the offsets passed to the
    // formula are turned into bohr first.
    const double h = g.Step / 0.529177249;
    std::vector<double> out(g.Values.size(), 0.0);
    // First coefficient column of the current atom. Columns follow the atom order of the molecule,
    // so skipping an atom's AOs would shift those of every later atom.
    size_t col = 0;
    for (int a = 0; a < mol.MaxAtmNum; ++a) {
        const std::vector<DirectAOSpec> aos = AM1(mol.AtomElement[size_t(a)]);
        // Offsets are counted from the grid node the atom was snapped to, not from its true
        // coordinates. A methane H at 0.629 sits at 0.625 on a grid of 8 per Angstrom, and using
        // 0.629 here would break the tight comparison.
        const int X = o.Box.GridAtomIX[size_t(a)], Y = o.Box.GridAtomIY[size_t(a)], Z = o.Box.GridAtomIZ[size_t(a)];
        std::vector<double> phi(aos.size());
        // An atom reaches at most m - 1 nodes to each side of its own node, cut off at the box.
        // With m = 5 and X = 3, i runs from 0 to 7. Nodes outside this cube get nothing from the
        // atom, however small the AO value would be.
        for (int i = std::max(0, X - m + 1); i <= std::min(g.NX - 1, X + m - 1); ++i)
            for (int j = std::max(0, Y - m + 1); j <= std::min(g.NY - 1, Y + m - 1); ++j)
                for (int k = std::max(0, Z - m + 1); k <= std::min(g.NZ - 1, Z + m - 1); ++k) {
                    // The AO values depend on the node alone, so they are computed once and reused
                    // for each occupied row.
                    for (size_t q = 0; q < aos.size(); ++q)
                        phi[q] = vxtest::DirectAO(aos[q].a, aos[q].n, aos[q].zeta, (i - X) * h, (j - Y) * h,
                                                  (k - Z) * h);
                    double v = 0;
                    // Each term is squared by itself, with no cross terms between AOs. Two AOs of
                    // value 1 with coefficients 0.5 give 2 * (0.25 + 0.25) = 1, whereas squaring
                    // their sum would give 2.
                    for (int r = 0; r < occupied; ++r)
                        for (size_t q = 0; q < aos.size(); ++q) {
                            const double t = o.MOCoef[size_t(r)][col + q] * phi[q];
                            v += 2 * t * t;
                        }
                    // Adds instead of assigning, because the cubes of neighbouring atoms overlap
                    // and a shared node needs the parts of both.
                    out[g.Index(i, j, k)] += v;
                }
        col += aos.size();
    }
    return out;
}

// Fills the orbitals with coefficients that depend on the seed alone, so two states built with the
// same arguments hold the same numbers. The rows are neither normalised nor orthogonal, so their
// density has no electron count to check; the occupied count and the grid are left to the caller.
void RandomOrbitals(OrbitalState& o, const std::string& method, int numAO, int rows, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-0.6, 0.6);
    o.MOBasisName = method;
    o.NumAO = numAO;
    // One row per orbital and one column per AO. Rows may be more than the AOs (two spin sets) or
    // fewer (a partial listing).
    o.MOCoef.assign(size_t(rows), std::vector<double>(size_t(numAO)));
    for (auto& r : o.MOCoef)
        for (double& c : r) c = u(rng);
}

// A session of its own for each test. The folder is declared before the session, so it exists when
// the session is constructed and is removed only after the session is gone.
struct Bench {
    vxtest::TempDir home;
    Session s{home.path()};
    // The ammonia of the AM1 punch with its four occupied orbitals.
    bool LoadAmmonia() {
        // Returns false when the shared data lacks the file, which callers turn into a skip and
        // not a failure.
        const fs::path f = vxtest::SharedData("gamess/nh3_ts_ir.dat");
        if (!fs::exists(f)) return false;
        s.Load.CurrentFileName = f.string();
        LoadGamessPunch4MO(s);
        // Eight valence electrons in four doubly occupied orbitals. Set after the load, so that
        // this count holds whatever the reader put there.
        s.Orbitals.NumOccupiedMO = 4;
        return true;
    }
    // Compares whole lines, so a message with one character more or less counts as not logged.
    bool Logged(const std::string& line) const {
        const auto& l = s.log.Lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
};

// The hydrogens are off the grid nodes on purpose: at 8 per Angstrom, 0.629 * 8 = 5.03 snaps to 5
// steps, or 0.625.
const Molecule kMethane = Mol({{"C", 0, 0, 0},
                               {"H", 0.629, 0.629, 0.629},
                               {"H", -0.629, -0.629, 0.629},
                               {"H", -0.629, 0.629, -0.629},
                               {"H", 0.629, -0.629, -0.629}});

// Splits at CR LF pairs only, so a bare line feed stays inside its line and makes the text
// comparisons fail. A final CR LF adds no empty line, which is why the last element of an export
// is its " $END".
std::vector<std::string> DensSplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t e = text.find("\r\n", at);
        // Text after the last CR LF is kept as a line, so an unterminated ending is not lost.
        if (e == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, e - at));
        at = e + 2;
    }
    return lines;
}

}  // namespace

// Checks the density node by node against the direct sum, then its integral against the number of
// electrons.
TEST(CalcElDens, AmmoniaEveryNodeIsTheSumOfSquaredSlaterTerms) {
    Bench b;
    if (!b.LoadAmmonia()) GTEST_SKIP() << "gamess/nh3_ts_ir.dat is not in the shared data";
    OrbitalState& o = b.s.Orbitals;
    ASSERT_EQ(o.MOBasisName, "AM1");
    ASSERT_EQ(o.NumAO, 7);
    // A wide and fine grid (5 Angstrom around the atoms, 16 nodes per Angstrom), so that the
    // cut-off tails and the coarse sum near the nuclei stay within the tolerance of the integral
    // below.
    o.Grid = MakeGridParams(5, 16);
    ASSERT_TRUE(CalculateElDensWithSemiEmpMO(b.s));
    const BoxGrid& g = o.DensityBoxGrid;
    const std::vector<double> want = DirectDensity(o, b.s.Mol, 4);
    // The tolerance is relative, so a node that no atom reaches, where the reference is 0, must be
    // exactly 0.
    for (size_t n = 0; n < want.size(); ++n)
        ASSERT_LE(std::abs(g.Values[n] - want[n]), 1e-10 * want[n]) << n;
    // The density is per cubic bohr, so the volume of a node is the cube of the step in bohr.
    const double h = g.Step / 0.529177249;
    double sum = 0;
    for (double v : g.Values) sum += v;
    // Without cross terms, a row whose squared coefficients add up to 1 contributes 2 electrons: 4
    // rows give 8. The margin of 0.1 covers the finite box and the step.
    EXPECT_NEAR(sum * h * h * h, 8.0, 0.1);
    EXPECT_EQ(o.CubeGrid, std::vector<double>(g.Values.begin(), g.Values.end()));
}

// Follows the state around the density: what it replaces, what it enables, and what a later lobe
// run must leave alone.
TEST(CalcElDens, MethaneFillsTheCubeGridWithItsOwnBoxAndOpensTheViewer) {
    Bench b;
    b.s.Mol = kMethane;
    OrbitalState& o = b.s.Orbitals;
    // Eight AOs: four on carbon and one on each hydrogen.
    RandomOrbitals(o, "AM1", 8, 8, 3);
    o.NumOccupiedMO = 4;
    // What an earlier cube file and a potential left.
    o.CubeNX = o.CubeNY = o.CubeNZ = 2;
    // Eight values for the 2 x 2 x 2 header above, so that the leftover cube is consistent in
    // itself and only the new run can change it.
    o.CubeGrid.assign(8, 1.0);
    o.PotentialGrid.assign(8, 1.0);
    o.PotentialLoaded = true;
    // The grid of the last lobe run.
    ASSERT_TRUE(EvaluateSemiEmpiricalMO(o, b.s.Mol, 0, 2, 8, b.s.log));
    // Takes no grid arguments: it works on the grid the lobe run left in the state, 2 Angstrom at
    // 8 per Angstrom.
    ASSERT_TRUE(CalculateElDensWithSemiEmpMO(b.s));

    // The last two fields of a table key are the nodes along the reach, 2 * 8 = 16, and the step,
    // 1 / 8 = 0.125 Angstrom. A table stored under another grid would not be found.
    for (const auto& [el, shell, kind] : std::vector<std::tuple<std::string, int, AOKind>>{
             {"H", 1, AOKind::S}, {"C", 2, AOKind::S}, {"C", 2, AOKind::Px}, {"C", 2, AOKind::Pz}})
        EXPECT_TRUE(o.Tables.Has({"AM1", el, shell, kind, 16, 0.125})) << el;
    const BoxGrid& g = o.DensityBoxGrid;
    // 16 nodes of margin on either side make 32, the hydrogens at -5 and +5 steps span 10, and the
    // closing node adds 1: 43 in all.
    EXPECT_EQ(g.NX, 4 * 8 + 10 + 1);  // snapped H at +-0.625
    EXPECT_EQ(o.CubeNX, g.NX);
    EXPECT_EQ(o.CubeNZ, g.NZ);
    // The box is kept in Angstrom but the cube header in bohr, as in a punch, so the origin and
    // the step are converted on the way.
    EXPECT_DOUBLE_EQ(o.CubeOriginY, g.OriginY / 0.529177249);
    EXPECT_DOUBLE_EQ(o.CubeStepX, 0.125 / 0.529177249);
    EXPECT_TRUE(o.CubeDensityLoaded);
    // The earlier potential belonged to another grid and must not be shown with the new density.
    EXPECT_FALSE(o.PotentialLoaded);
    EXPECT_TRUE(b.s.Menu.Enabled("ElDensandElPot1"));
    EXPECT_TRUE(b.s.Menu.Enabled("IsosurfaceProperties1"));
    const std::vector<double> want = DirectDensity(o, b.s.Mol, 4);
    for (size_t n = 0; n < want.size(); ++n) ASSERT_LE(std::abs(g.Values[n] - want[n]), 1e-10 * want[n]) << n;

    // A later lobe run on another grid leaves the density, its cube header
    // and the export as they were.
    const std::string text = ElDensCubeText(g, b.s.Mol, b.s.log);
    const std::vector<double> cube = o.CubeGrid;
    // Another reach and step, 3 Angstrom at 4 per Angstrom, so the lobe box must change.
    ASSERT_TRUE(EvaluateSemiEmpiricalMO(o, b.s.Mol, 1, 3, 4, b.s.log));
    // Makes sure the lobe run really moved its box; otherwise the checks below would pass without
    // testing anything.
    EXPECT_NE(o.Box.GridBoxNX, g.NX);
    EXPECT_EQ(o.CubeGrid, cube);
    EXPECT_EQ(o.CubeNX, g.NX);
    EXPECT_EQ(ElDensCubeText(o.DensityBoxGrid, b.s.Mol, b.s.log), text);

    // No occupied orbital: a zero density on the same box.
    o.Grid = MakeGridParams(2, 8);
    // With nothing occupied the run still succeeds and must overwrite the old values with zeros.
    // The grid is set back to 2 and 8 first, so the box, and with it the number of values, matches
    // the earlier cube.
    o.NumOccupiedMO = 0;
    ASSERT_TRUE(CalculateElDensWithSemiEmpMO(b.s));
    EXPECT_EQ(o.CubeGrid, std::vector<double>(cube.size(), 0.0));
}

// Two sessions with equal orbitals, one of them marked unrestricted, show which of the two density
// arrays is halved.
TEST(CalcElDens, UnrestrictedCopyIsHalvedAndTheExportIsNot) {
    Bench closed, open;
    for (Bench* b : {&closed, &open}) {
        b->s.Mol = kMethane;
        // Sixteen rows over eight AOs leave room for two spin sets. The same seed in both sessions
        // makes the unrestricted flag their only difference.
        RandomOrbitals(b->s.Orbitals, "PM3", 8, 16, 9);
        b->s.Orbitals.NumOccupiedMO = 5;  // an odd electron count, rounded up
        b->s.Orbitals.Grid = MakeGridParams(2, 6);
    }
    open.s.Orbitals.MOIsUHF = true;
    ASSERT_TRUE(CalculateElDensWithSemiEmpMO(closed.s));
    ASSERT_TRUE(CalculateElDensWithSemiEmpMO(open.s));
    const OrbitalState& c = closed.s.Orbitals;
    const OrbitalState& u = open.s.Orbitals;
    // The box grid keeps the full density in both cases; the halving touches only the copy in
    // CubeGrid.
    EXPECT_EQ(u.DensityBoxGrid.Values, c.DensityBoxGrid.Values);
    // Exact equality is fair here, since dividing by 2 loses no digits in binary floating point.
    for (size_t n = 0; n < u.CubeGrid.size(); ++n) ASSERT_EQ(u.CubeGrid[n], c.DensityBoxGrid.Values[n] / 2) << n;
    // The export is built from the box grid, so it carries the full density for an unrestricted
    // set as well.
    EXPECT_EQ(ElDensCubeText(u.DensityBoxGrid, open.s.Mol, open.s.log),
              ElDensCubeText(c.DensityBoxGrid, closed.s.Mol, closed.s.log));
}

TEST(CalcElDens, SymbolsTheAccumulatorsTakeOrRefuse) {
    struct Case {
        const char* method;
        vxtest::Atoms atoms;
        int numAO;
        std::vector<std::string> refusal;  // empty: computed
    } cases[] = {
        {"AM1", {{"CL", 0, 0, 0}, {"H", 1.3, 0, 0}}, 5, {}},
        {"AM1", {{"Cl", 0, 0, 0}, {"H", 1.3, 0, 0}}, 5, {}},
        {"AM1", {{"cl", 0, 0, 0}, {"H", 1.3, 0, 0}}, 5, {"Orbital grid: no AM1 parameters for cl."}},
        // A dummy atom takes no coefficient.
        {"AM1", {{"H", 0, 0, 0}, {"Du", 5, 5, 5}, {"H", 0.74, 0, 0}}, 2, {}},
        // Zinc has no d AOs under PM6.
        {"PM6", {{"Zn", 0, 0, 0}, {"H", 1.5, 0, 0}}, 5, {}},
        {"PM6",
         {{"Zn", 0, 0, 0}, {"H", 1.5, 0, 0}},
         10,
         {"Orbital grid: the atoms take 5 orbital coefficients, the orbitals have 10."}},
        {"PM3", {{"Fe", 0, 0, 0}, {"H", 1.5, 0, 0}}, 5, {"Orbital grid: no PM3 parameters for Fe."}},
    };
    // Each case runs in a fresh session, so the menu state and the log lines belong to that case
    // alone.
    for (const Case& c : cases) {
        Bench b;
        b.s.Mol = Mol(c.atoms);
        OrbitalState& o = b.s.Orbitals;
        // As many rows as AOs, so in the mismatch case only the width disagrees with the atoms:
        // zinc takes 4 and hydrogen 1, which makes 5 against 10.
        RandomOrbitals(o, c.method, c.numAO, c.numAO, 4);
        o.NumOccupiedMO = 1;
        o.Grid = MakeGridParams(2, 4);
        // A marker cube of one value, 7. A refused run has to leave it in place, so checks must
        // come before anything is written.
        o.CubeGrid = {7};
        o.CubeNX = o.CubeNY = o.CubeNZ = 1;
        const std::string what = std::string(c.method) + " " + std::get<0>(c.atoms[0]);
        const bool ok = CalculateElDensWithSemiEmpMO(b.s);
        EXPECT_EQ(ok, c.refusal.empty()) << what;
        if (!ok) {
            // The refusal's own lines (a newer check may put a warning first).
            for (const std::string& line : c.refusal) EXPECT_TRUE(b.Logged(line)) << what << ": " << line;
            EXPECT_EQ(o.CubeGrid, std::vector<double>{7}) << what;
            EXPECT_FALSE(b.s.Menu.Enabled("ElDensandElPot1")) << what;
            continue;
        }
        // The node of the first atom also lies within reach of the second hydrogen, at most 1.5
        // Angstrom away on a 2 Angstrom reach. The value is therefore positive even for Cl or Zn,
        // whose Slater s and p functions vanish at their own centre.
        EXPECT_GT(o.CubeGrid[o.DensityBoxGrid.Index(o.Box.GridAtomIX[0], o.Box.GridAtomIY[0], o.Box.GridAtomIZ[0])],
                  0)
            << what;
        // At 2 Angstrom and 4 per Angstrom the keys end in 8 nodes and 0.25. The 4p table must
        // exist, and no d table may have been built under shell 3 or shell 4.
        if (std::string(c.method) == "PM6") {
            EXPECT_TRUE(o.Tables.Has({"PM6", "Zn", 4, AOKind::Pz, 8, 0.25}));
            EXPECT_FALSE(o.Tables.Has({"PM6", "Zn", 3, AOKind::Dxy, 8, 0.25}));
            EXPECT_FALSE(o.Tables.Has({"PM6", "Zn", 4, AOKind::Dxy, 8, 0.25}));
        }
    }
}

// Checks header, atom lines and values of an export whose sizes can be worked out by hand.
TEST(CalcElDens, CarbonMonoxideCubeText) {
    Bench b;
    b.s.Mol = Mol({{"C", 0, 0, 0}, {"O", 0, 0, 1.128}});
    OrbitalState& o = b.s.Orbitals;
    RandomOrbitals(o, "AM1", 8, 8, 1);
    o.NumOccupiedMO = 5;
    // Bond length 1.128 * 8 = 9.02 snaps to 9 steps, so z has 32 + 9 + 1 = 42 nodes while x and y
    // have 33.
    o.Grid = MakeGridParams(2, 8);
    ASSERT_TRUE(CalculateElDensWithSemiEmpMO(b.s));
    Log log;
    const std::string text = ElDensCubeText(o.DensityBoxGrid, b.s.Mol, log);
    // Both symbols are known, so the export has nothing to report.
    EXPECT_TRUE(log.Lines().empty());
    const std::vector<std::string> L = DensSplitLines(text);
    // 7 header lines, 2 atoms, 33 * 33 rows of 42 values at 7 lines each (7623) and the closing
    // line: 7633.
    ASSERT_EQ(L.size(), 7633u);
    EXPECT_EQ(L[0], " $CUBE");
    EXPECT_EQ(L[1], " Job title: Calculated electron density with semiempirical MOs by Vexil");
    EXPECT_EQ(L[2], " RHF density");
    // The box starts 2 Angstrom below the carbon on each axis: -2 / 0.529177249 = -3.779452 bohr.
    EXPECT_EQ(L[3], "   2    -3.779452    -3.779452    -3.779452");
    EXPECT_EQ(L[4], "  33   0.236216   0.000000   0.000000");
    EXPECT_EQ(L[5], "  33   0.000000   0.236216   0.000000");
    EXPECT_EQ(L[6], "  42   0.000000   0.000000   0.236216");
    EXPECT_EQ(L[7], "   6    6.0000     0.000000     0.000000     0.000000");
    // The atom lines carry the true coordinate, 1.128 Angstrom = 2.131611 bohr. The snapped node
    // at 1.125 would read 2.125943.
    EXPECT_EQ(L[8], "   8    8.0000     0.000000     0.000000     2.131611");
    EXPECT_EQ(L.back(), " $END");
    // The splitter hides whether the last line was terminated, so the final CR LF is checked on
    // the text itself. A group appended after this one relies on it.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Every value line holds six values of 13 columns; the values follow the
    // grid, z fastest.
    size_t n = 0;
    // Starts after the 7 header lines and 2 atom lines and stops before " $END". Since 42 is a
    // multiple of 6, each of these lines is full.
    for (size_t k = 9; k + 1 < L.size(); ++k) {
        ASSERT_EQ(L[k].size(), 78u) << k;
        double v[6];
        ASSERT_EQ(ReadCubeValueLine(L[k], 6, v), 6u) << k;
        for (double x : v) {
            const double want = o.DensityBoxGrid.Values[n++];
            // Five decimals of a mantissa of at least 1 are rounded by at most 5e-6 of the value.
            ASSERT_LE(std::abs(x - want), 5e-6 * want) << k;
        }
    }
    // Guards against a short file: every value read could agree while the last ones are absent.
    EXPECT_EQ(n, o.DensityBoxGrid.Values.size());
}

TEST(CalcElDens, ValueLinesAndAtomLines) {
    // Exact text of a small grid: zero, rounding, a three-digit exponent, a
    // dummy atom and an element only PM6 knows.
    BoxGrid g;
    g.NX = 1;
    g.NY = 2;
    g.NZ = 7;
    g.OriginX = -1;
    g.OriginY = 0.5;
    g.OriginZ = 0;
    g.Step = 0.25;
    // Two rows of seven, one for each y. Each row fills a line of six and starts a new line for
    // its seventh value, so the second row does not continue on the first row's short line.
    g.Values = {0, 1.234564e-3, 9.999996, 2.5e-120, 1, 123456.7, 3e-7, 0.5, 0.25, 0, 0, 0, 0, 1e-10};
    const Molecule mol = Mol({{"Na", 0, 0, 0}, {"Du", -1, 0.5, 2}, {"Fe", 0.25, 0, 0}, {"cl", 0, 0, 0}});
    Log log;
    // 9.999996 rounds up into the next power of ten, 1.00000E+01. The value with a three-digit
    // exponent still has two blanks before it, so its field is 14 characters wide and that line is
    // one longer than a usual full line.
    EXPECT_EQ(ElDensCubeText(g, mol, log),
              " $CUBE\r\n"
              " Job title: Calculated electron density with semiempirical MOs by Vexil\r\n"
              " RHF density\r\n"
              "   4    -1.889726     0.944863     0.000000\r\n"
              "   1   0.472431   0.000000   0.000000\r\n"
              "   2   0.000000   0.472431   0.000000\r\n"
              "   7   0.000000   0.000000   0.472431\r\n"
              "  11   11.0000     0.000000     0.000000     0.000000\r\n"
              "   0    0.0000    -1.889726     0.944863     3.779452\r\n"
              "  26   26.0000     0.472431     0.000000     0.000000\r\n"
              "   0    0.0000     0.000000     0.000000     0.000000\r\n"
              "  0.00000E+00  1.23456E-03  1.00000E+01  2.50000E-120  1.00000E+00  1.23457E+05\r\n"
              "  3.00000E-07\r\n"
              "  5.00000E-01  2.50000E-01  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00\r\n"
              "  1.00000E-10\r\n"
              " $END\r\n");
    // One message per unknown symbol, in atom order. Such atoms still get a line, with number 0,
    // so that the atom count in the header stays true.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"*** Unrecognizable atom name [Du] was found! ***",
                                                     "*** Unrecognizable atom name [cl] was found! ***"}));

    // Lines per (ix, iy): full lines of six and one shorter line for the rest.
    struct Case {
        int nz;
        std::vector<size_t> widths;
    } cases[] = {{42, {6, 6, 6, 6, 6, 6, 6}}, {41, {6, 6, 6, 6, 6, 6, 5}}, {5, {5}}, {6, {6}}};
    // Here 42 and 6 divide evenly and must not produce an empty extra line; 41 ends in a line of
    // five, and 5 fits in one short line.
    for (const Case& c : cases) {
        BoxGrid z;
        z.NX = 2;
        z.NY = 3;
        z.NZ = c.nz;
        z.Step = 0.1;
        // NX * NY = 2 * 3 = 6 rows of nz values.
        z.Values.assign(size_t(6 * c.nz), 0.5);
        const std::vector<std::string> L = DensSplitLines(ElDensCubeText(z, Mol({}), log));
        // 7 header lines, no atom lines for the empty molecule, 6 rows of value lines and " $END".
        // For nz = 41 that is 7 + 42 + 1 = 50.
        ASSERT_EQ(L.size(), 7 + 6 * c.widths.size() + 1) << c.nz;
        for (size_t k = 7; k + 1 < L.size(); ++k)
            EXPECT_EQ(L[k].size(), 13 * c.widths[(k - 7) % c.widths.size()]) << c.nz << " line " << k;
    }
}

// Covers the three outcomes of a save: nothing to write, a file written, and a folder that cannot
// take it.
TEST(CalcElDens, SaveWritesTheFileOrSaysWhyNot) {
    Bench b;
    vxtest::TempDir dir;
    const fs::path file = dir / "CalcElDens.txt";
    // Nothing computed yet.
    EXPECT_FALSE(SaveCalculatedElDens(b.s, dir.path()));
    EXPECT_TRUE(b.Logged("No electron density has been calculated yet."));
    EXPECT_FALSE(fs::exists(file));

    b.s.Mol = kMethane;
    RandomOrbitals(b.s.Orbitals, "MNDO", 8, 8, 2);
    b.s.Orbitals.NumOccupiedMO = 4;
    b.s.Orbitals.Grid = MakeGridParams(2, 4);
    ASSERT_TRUE(CalculateElDensWithSemiEmpMO(b.s));
    // An older file of the same name must be replaced as a whole; text left from it would break
    // the equality below.
    vxtest::WriteText(file, "an older file");
    b.s.log.Clear();
    ASSERT_TRUE(SaveCalculatedElDens(b.s, dir.path()));
    // Methane has no unknown symbols, so building this text adds no line to the log that is
    // compared next.
    EXPECT_EQ(vxtest::ReadAll(file), ElDensCubeText(b.s.Orbitals.DensityBoxGrid, b.s.Mol, b.s.log));
    EXPECT_EQ(b.s.log.Lines(), (std::vector<std::string>{"Calculated ElDens has been saved to 'CalcElDens.txt'",
                                                        "in GAMESS Cube format.",
                                                        "Therefore, it can be merged to the pertinet punch file."}));
    // A folder that cannot take the file: one line, no success lines.
    b.s.log.Clear();
    EXPECT_FALSE(SaveCalculatedElDens(b.s, dir / "missing"));
    // A single line shows that the success messages are held back until the write has worked.
    ASSERT_EQ(b.s.log.Lines().size(), 1u);
    EXPECT_NE(b.s.log.Lines()[0].find("'CalcElDens.txt' could not be written"), std::string::npos);
}

// Reads the saved file in two ways that do not use the text builder: by column position in a
// script, and by the reader for density groups in a punch.
TEST(CalcElDens, AmmoniaFileReadBackByAScriptAndByThePunchReader) {
    Bench b;
    if (!b.LoadAmmonia()) GTEST_SKIP() << "gamess/nh3_ts_ir.dat is not in the shared data";
    OrbitalState& o = b.s.Orbitals;
    // A coarser grid than in the node test keeps the file small.
    o.Grid = MakeGridParams(2, 8);
    ASSERT_TRUE(CalculateElDensWithSemiEmpMO(b.s));
    const BoxGrid d = o.DensityBoxGrid;
    vxtest::TempDir dir;
    ASSERT_TRUE(SaveCalculatedElDens(b.s, dir.path()));
    const fs::path file = dir / "CalcElDens.txt";

    // Without an interpreter the script half is passed over and the punch half still runs.
    const std::string python = FindExecutable("python3");
    if (!python.empty()) {
        // Header fields by position, values split on blanks.
        const fs::path script = dir / "read.py", out = dir / "read.txt";
        // The header is cut at fixed columns, so a field that is shifted but still readable fails.
        // newline='' keeps Python from translating CR LF, and the asserts end in a non-zero exit
        // code.
        vxtest::WriteText(script,
                          "import sys\n"
                          "L = open(sys.argv[1], newline='').read().split('\\r\\n')\n"
                          "n = int(L[3][0:4])\n"
                          "head = [L[3][0:4], L[3][4:17], L[3][17:30], L[3][30:43]]\n"
                          "for k in (4, 5, 6): head += [L[k][0:4], L[k][4:15], L[k][15:26], L[k][26:37]]\n"
                          "v = ' '.join(L[7 + n:-2]).split()\n"
                          "assert L[-2] == ' $END' and L[-1] == ''\n"
                          "open(sys.argv[2], 'w').write('\\n'.join([str(float(x)) for x in head + v]))\n");
        ASSERT_EQ(RunAndWait(python, {script.string(), file.string(), out.string()}).exitCode, 0);
        StringList got;
        ASSERT_TRUE(LoadLines(out, got));
        // 16 header numbers come first: the atom count with the origin, then three lines of a node
        // count and a step vector.
        ASSERT_EQ(got.size(), 16 + d.Values.size());
        const double s = d.Step / 0.529177249;
        const double head[16] = {4, d.OriginX / 0.529177249, d.OriginY / 0.529177249, d.OriginZ / 0.529177249,
                                 double(d.NX), s, 0, 0, double(d.NY), 0, s, 0, double(d.NZ), 0, 0, s};
        // Half a unit of the sixth decimal is the most that rounding in the header can take away.
        for (size_t k = 0; k < 16; ++k) EXPECT_NEAR(*ParseFloat(got[k]), head[k], 5e-7) << k;
        for (size_t k = 0; k < d.Values.size(); ++k)
            ASSERT_LE(std::abs(*ParseFloat(got[16 + k]) - d.Values[k]), 5e-6 * d.Values[k]) << k;
    }

    // The punch with the group appended, through the $CUBE density reader.
    const fs::path punch = dir / "nh3_with_density.dat";
    // The export follows the complete original punch, the use its success message describes.
    vxtest::WriteText(punch, vxtest::ReadAll(vxtest::SharedData("gamess/nh3_ts_ir.dat")) + vxtest::ReadAll(file));
    // A second session, so nothing of the computed density can stand in for what the reader finds.
    Bench r;
    r.s.Load.CurrentFileName = punch.string();
    LoadGamessPunchElDensElPot(r.s);
    ASSERT_TRUE(r.Logged("Extraction of ElDens/ElPot : Done")) << JoinLines(r.s.log.Lines(), "\n");
    const OrbitalState& ro = r.s.Orbitals;
    EXPECT_EQ(ro.CubeNX, d.NX);
    EXPECT_EQ(ro.CubeNY, d.NY);
    EXPECT_EQ(ro.CubeNZ, d.NZ);
    EXPECT_NEAR(ro.CubeOriginZ, d.OriginZ / 0.529177249, 5e-7);
    EXPECT_NEAR(ro.CubeStepY, d.Step / 0.529177249, 5e-7);
    ASSERT_EQ(ro.CubeGrid.size(), d.Values.size());
    for (size_t k = 0; k < d.Values.size(); ++k) ASSERT_LE(std::abs(ro.CubeGrid[k] - d.Values[k]), 5e-6 * d.Values[k]);
    ASSERT_EQ(r.s.Mol.MaxAtmNum, b.s.Mol.MaxAtmNum);
    // The atoms must agree with the molecule loaded earlier, so the added group, which has atom
    // lines of its own in bohr, does not disturb them.
    for (int a = 0; a < r.s.Mol.MaxAtmNum; ++a) {
        EXPECT_EQ(r.s.Mol.AtomElement[size_t(a)], b.s.Mol.AtomElement[size_t(a)]);
        EXPECT_NEAR(r.s.Mol.AtomX[size_t(a)], b.s.Mol.AtomX[size_t(a)], 1e-6);
    }
}

// Drives the form as a user would, with one odd and one even electron count.
TEST(CalcElDens, TheViewerButtonsOnTheGridOfTheLastLobeRun) {
    struct Case {
        int electrons, rows;  // an odd count counts its half-filled orbital
    } cases[] = {{7, 4}, {6, 3}};
    for (const Case& c : cases) {
        Bench b;
        if (!b.LoadAmmonia()) GTEST_SKIP() << "gamess/nh3_ts_ir.dat is not in the shared data";
        // Replaced before the form opens, because opening derives the occupied count from it: 7
        // gives 4 rows and 6 gives 3. The loader had set 4, so the second case shows that the
        // count is computed anew.
        b.s.Orbitals.NumMOsInVec = c.electrons;
        VecMOViewerForm& f = OpenVecMOViewer(b.s);
        EXPECT_EQ(b.s.Orbitals.NumOccupiedMO, c.rows);
        f.ComboBox2.Choose(0);  // Grid Limit 2
        f.ComboBox1.Choose(1);  // 4 per Angstrom
        // The lobe run puts the chosen grid into the state and enables the density button.
        f.Button1Click(b.s);
        ASSERT_TRUE(f.Button3Enabled);
        EXPECT_FALSE(f.Button4Enabled);  // no density yet
        // A copy, taken before the spacing box is changed, so the step that was really used can be
        // compared later.
        const GridParams lobes = b.s.Orbitals.Grid;
        f.ComboBox1.Choose(7);  // 16 per Angstrom, without a new lobe run
        f.Button3Click(b.s);
        EXPECT_TRUE(f.Button1Enabled && f.Button3Enabled && f.Button4Enabled);
        EXPECT_TRUE(b.s.Menu.Enabled("ElDensandElPot1"));
        const OrbitalState& o = b.s.Orbitals;
        // The density keeps the 0.25 Angstrom step of the lobe run; the newly chosen spacing has
        // no effect until another lobe run.
        EXPECT_EQ(o.DensityBoxGrid.Step, lobes.GridStep);
        const std::vector<double> want = DirectDensity(o, b.s.Mol, c.rows);
        for (size_t n = 0; n < want.size(); ++n)
            ASSERT_LE(std::abs(o.CubeGrid[n] - want[n]), 1e-10 * want[n]) << c.electrons << " " << n;
        // A later lobe run keeps the save button.
        f.Button1Click(b.s);
        EXPECT_TRUE(f.Button4Enabled);
        // Closes what OpenVecMOViewer opened while the session still exists.
        ReleaseVecMOViewer(b.s);
    }
}

// The occupied rows and the basis width differ, so code that takes NumAO for the width of a row
// would misread the coefficients.
TEST(CalcElDens, MopacListingOfTheFirstOrbitalsOnly) {
    // Orbitals 1 to 4 of a basis of 6 (VECTORS, not ALLVEC): the rows are as
    // wide as the basis, NumAO counts the orbitals listed.
    Bench b;
    b.s.Mol = Mol({{"O", 0, 0, 0}, {"H", 0.96, 0, 0}, {"H", -0.24, 0.93, 0}});
    OrbitalState& o = b.s.Orbitals;
    RandomOrbitals(o, "PM3", 6, 4, 8);
    o.NumAO = 4;
    // A beta selection with a row offset is in place to show that it does not move the density:
    // the comparison state below has it switched off.
    o.MOBetaSelected = true;
    o.MOBetaRowOffset = 1;
    // AOs of each atom: 4 + 1 + 1 = 6, the width of the rows.
    o.MOAtomAORows = {4, 1, 1};
    o.NumOccupiedMO = 4;
    o.Grid = MakeGridParams(2, 4);
    ASSERT_TRUE(CalculateElDensWithSemiEmpMO(b.s)) << JoinLines(b.s.log.Lines(), "\n");
    // A copy with the full basis width in NumAO and the same coefficients, atoms and grid, so the
    // original state stays as the button left it.
    OrbitalState full = o;
    full.NumAO = 6;
    full.MOBetaSelected = false;
    Log log;
    ASSERT_TRUE(EvaluateSemiEmpiricalDensity(full, b.s.Mol, log));
    EXPECT_EQ(o.CubeGrid, full.CubeGrid);
    // One occupied orbital more than listed.
    o.NumOccupiedMO = 5;
    // Four rows cannot supply five occupied orbitals, so the run must refuse and not read past the
    // last row.
    EXPECT_FALSE(CalculateElDensWithSemiEmpMO(b.s));
}
