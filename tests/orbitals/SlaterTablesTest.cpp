// Slater AO octant tables: values, normalisation, shapes and the keyed store.
#include <gtest/gtest.h>

#include <cmath>

#include "DirectSlater.h"
#include "orbitals/GridBox.h"
#include "orbitals/SlaterTables.h"

using namespace vx;
using vxtest::Ang;

namespace {

// M and H come from MakeGridParams, the same source the density evaluation's grid uses; limit 2
// with 8 points per Angstrom gives M = 16 and H = 0.125.
TableGrid SlaterGrid(const std::string& method, int limit, int perAngstrom) {
    const GridParams p = MakeGridParams(limit, perAngstrom);
    return {method, p.GridPointsPerAxis, p.GridStep};
}

AOTables SlaterBuild(const TableGrid& g, std::vector<std::string> elements) {
    AOTables t;
    BuildSemiEmpTables(t, g, elements);
    return t;
}

// The key takes M and H straight from g, so the lookup uses the same double for the step as the
// build did. Null means the store has no such table.
const TGridBoxArray* SlaterTable(const AOTables& t, const TableGrid& g, const std::string& el, int shell, AOKind k) {
    return t.Find({g.Method, el, shell, k, g.M, g.H});
}

// The cast works only while Ang and AOKind list their functions in the same order; a new or moved
// enumerator in one needs the same change in the other.
Ang AngOf(AOKind k) { return Ang(int(k)); }

// h^3 times the sum of T^2 over the eight mirror images of the octant.
double MirroredNorm(const TGridBoxArray& t, double hBohr) {
    double sum = 0;
    for (int i = 0; i < t.M; ++i)
        for (int j = 0; j < t.M; ++j)
            for (int k = 0; k < t.M; ++k) {
                const double v = t.At(i, j, k);
                // A point on a mirror plane is its own image and must not be counted twice: (0, 0,
                // 0) has weight 1, (0, 3, 5) weight 4 and (2, 3, 5) weight 8. Signs that differ
                // between octants drop out in the square.
                sum += double((i ? 2 : 1) * (j ? 2 : 1) * (k ? 2 : 1)) * v * v;
            }
    return sum * hBohr * hBohr * hBohr;
}

const char* const kSlaterAll[] = {"H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si",
                            "P",  "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni",
                            "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo",
                            "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba",
                            "La", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi"};

}  // namespace

TEST(SlaterTables, ValuesAtGridLimit2And8PointsPerAngstrom) {
    struct Case {
        const char *method, *el;
        int shell;
        AOKind kind;
        int i, j, k;
        double value, tol;  // half a unit of the last digit given
    } cases[] = {
        {"PM3", "H", 1, AOKind::S, 0, 0, 0, 0.5371656, 5e-8},
        {"MNDO", "H", 1, AOKind::S, 0, 0, 0, 0.8672918, 5e-8},
        {"AM1", "N", 2, AOKind::Px, 8, 0, 0, 0.1235681, 5e-8},
        {"MNDO", "I", 5, AOKind::S, 8, 0, 0, 0.10657, 5e-6},
        {"PM6", "Xe", 5, AOKind::S, 8, 0, 0, 0.11211, 5e-6},
        {"PM6", "I", 5, AOKind::Px, 8, 0, 0, 0.14175, 5e-6},
        {"PM6", "I", 5, AOKind::Py, 8, 0, 0, 0, 0},
        {"PM6", "I", 5, AOKind::Pz, 8, 0, 0, 0, 0},
        {"PM6", "I", 5, AOKind::Dxy, 4, 4, 0, 0.10722, 5e-6},
        {"PM3", "Hg", 6, AOKind::S, 8, 0, 0, 0.0217567, 5e-8},
        {"PM3", "Hg", 6, AOKind::Px, 8, 0, 0, 0.164462, 5e-7},
        {"MNDO", "Pb", 6, AOKind::S, 8, 0, 0, 0.0962172, 5e-8},
    };
    // Index 8 is 1 Angstrom from the nucleus at this spacing, and (4, 4, 0) lies on the diagonal
    // between x and y, where xy is not zero.
    for (const Case& c : cases) {
        const TableGrid g = SlaterGrid(c.method, 2, 8);
        ASSERT_EQ(g.M, 16);
        const AOTables t = SlaterBuild(g, {c.el});
        const TGridBoxArray* tb = SlaterTable(t, g, c.el, c.shell, c.kind);
        ASSERT_TRUE(tb) << c.method << " " << c.el;
        const double v = tb->At(c.i, c.j, c.k);
        // An expected 0 stands for a nodal plane, such as p(y) on the x axis, and has to be met
        // exactly.
        if (c.value == 0) {
            EXPECT_EQ(v, 0.0) << c.method << " " << c.el;
        } else {
            EXPECT_NEAR(v, c.value, c.tol) << c.method << " " << c.el;
        }
    }
}

TEST(SlaterTables, EveryTableIsNormalisedOnTheMirroredCube) {
    // Grid Limit 5, 16 points per Angstrom. A diffuse shell that the cube
    // cuts off, or a tight one the grid resolves coarsely, is held to the
    // sum of the independent evaluator over the same points.
    const double hBohr = 0.0625 / 0.529177249;
    for (const char* method : {"MNDO", "AM1", "PM3", "PM6"}) {
        const TableGrid g = SlaterGrid(method, 5, 16);
        for (const std::string el : kSlaterAll) {
            // The store goes out of scope after each element, which keeps memory low: a table has
            // 80^3 = 512000 doubles.
            const AOTables t = SlaterBuild(g, {el});  // one element at a time: 4 MB a table
            // An element the method does not cover has an empty AO list, so the full symbol list
            // can be run under all four methods.
            for (const SlaterAO& ao : SemiEmpAOs(method, el)) {
                const TGridBoxArray* tb = t.Find(SemiEmpKey(g, el, ao));
                ASSERT_TRUE(tb) << method << " " << el;
                const double norm = MirroredNorm(*tb, hBohr);
                // Most of the cost is in the direct sum, 512000 evaluations for one AO, so it is
                // run only where the norm is off by more than 1e-3.
                if (std::abs(norm - 1) <= 1e-3) continue;
                double direct = 0;
                for (int i = 0; i < g.M; ++i)
                    for (int j = 0; j < g.M; ++j)
                        for (int k = 0; k < g.M; ++k) {
                            const double v = vxtest::DirectAO(AngOf(ao.Kind), ao.N, ao.Zeta, i * hBohr, j * hBohr, k * hBohr);
                            direct += double((i ? 2 : 1) * (j ? 2 : 1) * (k ? 2 : 1)) * v * v;
                        }
                direct *= hBohr * hBohr * hBohr;
                // Here the table need not integrate to 1, but it must lose or gain exactly what
                // the exact function does on the same points. The ratio isolates errors of the
                // table from those of the grid.
                EXPECT_NEAR(norm / direct, 1.0, 1e-9) << method << " " << el << " " << int(ao.Kind);
            }
        }
    }
    // The values checked by hand.
    struct Spot {
        const char *method, *el;
        int shell;
        AOKind kind;
        double norm;
    } spots[] = {{"PM3", "H", 1, AOKind::S, 1.00003},   {"AM1", "N", 2, AOKind::S, 1.00000},
                 {"AM1", "N", 2, AOKind::Pz, 1.00000},  {"PM6", "O", 2, AOKind::S, 0.99949},
                 {"PM6", "Cl", 3, AOKind::Dxy, 1.00000}, {"PM6", "Fe", 3, AOKind::Dz2, 0.99993},
                 {"PM6", "Xe", 5, AOKind::S, 1.00000}};
    for (const Spot& s : spots) {
        const TableGrid g = SlaterGrid(s.method, 5, 16);
        const AOTables t = SlaterBuild(g, {s.el});
        const TGridBoxArray* tb = SlaterTable(t, g, s.el, s.shell, s.kind);
        ASSERT_TRUE(tb) << s.el;
        // 6e-6 is a little over half a unit of the fifth decimal given for the spots.
        EXPECT_NEAR(MirroredNorm(*tb, hBohr), s.norm, 6e-6) << s.method << " " << s.el;
    }
}

TEST(SlaterTables, ShapesNodesAndPrincipalNumbers) {
    const TableGrid g = SlaterGrid("PM6", 2, 8);
    const double hBohr = g.H / 0.529177249;
    const AOTables t = SlaterBuild(g, {"C", "Cl", "Br", "I", "Fe", "Au", "Ne", "Ar", "Kr"});
    for (const std::string el : {"C", "Cl", "Br", "I", "Fe", "Au"}) {
        for (const SlaterAO& ao : SemiEmpAOs("PM6", el)) {
            const TGridBoxArray& T = *t.Find(SemiEmpKey(g, el, ao));
            if (ao.Kind != AOKind::S) { EXPECT_EQ(T.At(0, 0, 0), 0.0) << el; }
            for (int a = 0; a < g.M; ++a)
                for (int b = 0; b < g.M; ++b) {
                    // These checks are exact, so the kernels must form the angular factor from the
                    // coordinates themselves; a small remainder on a nodal plane would fail.
                    if (ao.Kind == AOKind::Px || ao.Kind == AOKind::Dxz) { EXPECT_EQ(T.At(0, a, b), 0.0) << el; }
                    if (ao.Kind == AOKind::Dxz) { EXPECT_EQ(T.At(a, b, 0), 0.0) << el; }
                    // Both indices are a, so x = y and x^2 - y^2 has to cancel completely.
                    if (ao.Kind == AOKind::Dx2y2) { EXPECT_EQ(T.At(a, a, b), 0.0) << el; }
                    if (ao.Kind == AOKind::Dxy) { EXPECT_EQ(T.At(a, 0, b), 0.0) << el; }
                }
        }
        const std::vector<SlaterAO> aos = SemiEmpAOs("PM6", el);
        // Fewer than nine AOs means no d shell, as for carbon with its four, and the lookups below
        // would run past the end of the list.
        if (aos.size() < 9) continue;
        // The AO kind doubles as the position in the list, which relies on nine-AO elements
        // listing their AOs in enumerator order.
        const auto T = [&](AOKind k) { return t.Find(SemiEmpKey(g, el, aos[size_t(k)])); };
        // d(z2) on the z axis: 2 N z^2 r^(n-3) e^(-zeta z); xz, yz, xy are
        // one another's axis permutations.
        const SlaterAO& dz2 = aos[size_t(AOKind::Dz2)];
        // Starts at 1 because the expected value is a divisor and is 0 at the nucleus.
        for (int k = 1; k < g.M; ++k) {
            const double z = k * hBohr;
            // On the z axis 2z^2 - x^2 - y^2 is 2z^2. The power n - 3 is the radial r^(n-1) with
            // r^2 taken out for the angular part, so for n = 3 it is 1.
            const double want = 2 * vxtest::DirectNorm(Ang::Z2, dz2.N, dz2.Zeta) * z * z * std::pow(z, dz2.N - 3) *
                                std::exp(-dz2.Zeta * z);
            EXPECT_NEAR(T(AOKind::Dz2)->At(0, 0, k) / want, 1.0, 1e-12) << el << " " << k;
        }
        for (int a = 0; a < g.M; ++a)
            for (int b = 0; b < g.M; ++b)
                for (int c = 0; c < g.M; ++c) {
                    const double xz = T(AOKind::Dxz)->At(a, b, c);
                    // Swapping x and y turns xz into yz, and swapping y and z turns it into xy,
                    // hence the reordered indices. The added 1e-300 keeps the tolerance positive
                    // on the nodal planes.
                    EXPECT_NEAR(T(AOKind::Dyz)->At(b, a, c), xz, 1e-14 * std::abs(xz) + 1e-300) << el;
                    EXPECT_NEAR(T(AOKind::Dxy)->At(a, c, b), xz, 1e-14 * std::abs(xz) + 1e-300) << el;
                }
    }
    // Noble gases under PM6: the s shell has the next row's n (zero at the
    // nucleus, rising as r^(n-1)); the p shell keeps its own.
    struct Noble {
        const char* el;
        int shell, n;
    } nobles[] = {{"Ne", 2, 3}, {"Ar", 3, 4}, {"Kr", 4, 5}};
    for (const Noble& nb : nobles) {
        // The table is still filed under the valence shell number although its radial part uses
        // the higher n: neon's s table has key shell 2 and n = 3.
        const TGridBoxArray& s = *SlaterTable(t, g, nb.el, nb.shell, AOKind::S);
        const double zeta = SlaterExponent("PM6", nb.el, 's');
        EXPECT_EQ(s.At(0, 0, 0), 0.0) << nb.el;
        for (int i = 1; i < 4; ++i) {
            const double x = i * hBohr;
            // Dividing by the closed form at three points checks the power of r as well as the
            // norm; a wrong n could match at one point but not at all three.
            EXPECT_NEAR(s.At(i, 0, 0) / (vxtest::DirectNorm(Ang::S, nb.n, zeta) * std::pow(x, nb.n - 1) * std::exp(-zeta * x)),
                        1.0, 1e-12) << nb.el;
        }
        const TGridBoxArray& px = *SlaterTable(t, g, nb.el, nb.shell, AOKind::Px);
        const double zp = SlaterExponent("PM6", nb.el, 'p');
        const double x = 3 * hBohr;
        // For p the radial power is split into x^(n-2) and the factor x, with n equal to the shell
        // number; the point is 0.375 Angstrom out on the x axis.
        EXPECT_NEAR(px.At(3, 0, 0) / (vxtest::DirectNorm(Ang::X, nb.shell, zp) * std::pow(x, nb.shell - 2) * x *
                                      std::exp(-zp * x)),
                    1.0, 1e-12) << nb.el;
    }
}

TEST(SlaterTables, KeyedStoreServesOnlyItsMethodAndGrid) {
    // Elements a method does not cover get no table.
    struct Missing {
        const char *method, *el;
    } missing[] = {{"PM3", "B"}, {"AM1", "Be"}, {"MNDO", "Be"}, {"AM1", "Li"}, {"PM3", "He"},
                   {"AM1", "Ga"}, {"MNDO", "Na"}, {"PM3", "Fe"}, {"AM1", "Sn"}, {"PM6", "Ce"}};
    for (const Missing& m : missing) {
        EXPECT_TRUE(SemiEmpAOs(m.method, m.el).empty()) << m.method << " " << m.el;
        const TableGrid g = SlaterGrid(m.method, 2, 4);
        const AOTables t = SlaterBuild(g, {m.el});
        // A build for an uncovered element is not an error; it simply stores nothing, checked here
        // for the s tables of shells 2 to 5.
        EXPECT_FALSE(t.Has({m.method, m.el, 2, AOKind::S, g.M, g.H}) || t.Has({m.method, m.el, 4, AOKind::S, g.M, g.H}) ||
                     t.Has({m.method, m.el, 3, AOKind::S, g.M, g.H}) || t.Has({m.method, m.el, 5, AOKind::S, g.M, g.H}))
            << m.method << " " << m.el;
    }
    // A PM3 build, then an AM1 build in the same store: no PM3 table is
    // reachable under AM1, and the AM1 tables are AM1's own.
    AOTables t;
    // The two grids have the same M and H, so the method name alone keeps their tables apart.
    const TableGrid pm3 = SlaterGrid("PM3", 2, 4), am1 = SlaterGrid("AM1", 2, 4);
    const std::vector<std::string> els = {"Ga", "As", "Se", "Br"};
    BuildSemiEmpTables(t, pm3, els);
    for (const char* el : {"Ga", "As", "Se"}) EXPECT_TRUE(SlaterTable(t, pm3, el, 4, AOKind::S)) << el;
    // KeepOnly drops the tables of other methods or grids. Without it the PM3 tables would stay in
    // the store and the second check below would find them.
    t.KeepOnly("AM1", am1.M, am1.H);
    BuildSemiEmpTables(t, am1, els);
    for (const char* el : {"Ga", "As", "Se"}) {
        // AM1 covers neither Ga, As nor Se here, so nothing may be found under its key even though
        // PM3 tables for them existed a moment ago.
        EXPECT_FALSE(SlaterTable(t, am1, el, 4, AOKind::S)) << el;
        EXPECT_FALSE(SlaterTable(t, pm3, el, 4, AOKind::S)) << el;
    }
    const double zBr = SlaterExponent("AM1", "Br", 's');
    EXPECT_EQ(zBr, 3.064133);
    const double x = am1.H / 0.529177249;
    // One step is 0.25 Angstrom, about 0.472 bohr. Br has n = 4, so the radial part is x^3 times
    // the exponential, which a leftover PM3 exponent would not reproduce.
    EXPECT_NEAR(SlaterTable(t, am1, "Br", 4, AOKind::S)->At(1, 0, 0),
                vxtest::DirectNorm(Ang::S, 4, zBr) * x * x * x * std::exp(-zBr * x), 1e-14);
    // d tables carry the PM6 exponents under every method.
    AOTables d;
    for (const char* method : {"MNDO", "PM6"}) {
        const TableGrid g = SlaterGrid(method, 2, 4);
        const std::vector<std::string> fe = {"Fe"};
        // Called directly and not through BuildSemiEmpTables, so that d tables are filed under
        // MNDO too. Both methods share one store, and the two keys differ only in the name.
        CalcSemiEmpGrid3dScCu(d, g, fe);
    }
    EXPECT_EQ(d.Find({"MNDO", "Fe", 3, AOKind::Dxy, 8, 0.25})->Values, d.Find({"PM6", "Fe", 3, AOKind::Dxy, 8, 0.25})->Values);
    // m = 0: empty tables.
    AOTables z;
    const std::vector<std::string> h = {"H"};
    // With no points the table must still be entered under its key, so that Find returns an object
    // with no values and not null.
    CalcSemiEmpGrid1s(z, {"PM3", 0, 0}, h);
    EXPECT_TRUE(z.Find({"PM3", "H", 1, AOKind::S, 0, 0})->Values.empty());
}

TEST(SlaterTables, SymbolsAsLoadersWriteThem) {
    struct Case {
        const char *symbol, *canonical;
    } cases[] = {{"C", "C"}, {"CL", "Cl"}, {"Cl", "Cl"}, {"He", "He"}, {"HE", ""}, {"c", ""},
                 {"cl", ""}, {"cL", ""},   {"Du", ""},   {"Xx", ""},   {"Po", ""}, {"", ""}};
    // An empty result means the symbol is not accepted. Capitals are taken for CL but not for HE,
    // which differs from the STO-3G tables, where HE gives helium's table; a symbol valid for one
    // set may be refused by the other.
    for (const Case& c : cases) EXPECT_EQ(CanonicalElement(c.symbol), c.canonical) << c.symbol;
}
