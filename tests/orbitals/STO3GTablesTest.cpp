// STO-3G AO octant tables: kernel values, exponents, contraction sets, the
// elements' table sets, and the basis against an independent basis file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "orbitals/STO3GTables.h"

using namespace vx;

namespace {

// The step is the quotient limit / (limit * perAngstrom), so (2, 8) gives 16 points 0.125 Angstrom
// apart and (3, 1) gives 3 points 1 Angstrom apart. Points count from index 0, which puts the last
// one a step short of the limit. Neither argument may be zero, as their product is the divisor.
TableGrid Sto3gGrid(int limit, int perAngstrom) {
    return {kSTO3GBasis, limit * perAngstrom, double(limit) / (limit * perAngstrom), 0};
}

// The grid is part of the key, so a lookup has to pass the grid the tables were built on. A null
// result means the store holds no such table; the tests below use that to check for shells an
// element lacks.
const TGridBoxArray* Sto3gTable(const AOTables& t, const TableGrid& g, const char* el, int shell, AOKind kind) {
    return t.Find(MinimalBasisKey(kSTO3GBasis, g, el, {shell, kind}));
}

}  // namespace

TEST(STO3GTables, KernelValuesNodesAndSizes) {
    const TableGrid g = Sto3gGrid(2, 8);  // 16 points, 0.125 Angstrom
    TGridBoxArray s;
    CalcSTO3GGrid1s(s, g, 3.425251, 0.6239137, 0.1688554);
    ASSERT_EQ(s.M, 16);
    EXPECT_NEAR(s.At(0, 0, 0), 0.6282469, 5e-8);
    EXPECT_NEAR(s.At(8, 0, 0), 0.0745326, 5e-8);
    // An s function depends on the distance alone, so swapping axes must not change it. The
    // comparison is exact: the kernel has to treat x and z alike down to the last bit.
    EXPECT_EQ(s.At(8, 0, 0), s.At(0, 0, 8));

    // An sp and a d shell (the Fe exponents): p and d vanish at the nucleus
    // and on the planes of their factors; xy is sqrt(3) xx where x = y.
    TGridBoxArray t2s, px, py, pz;
    CalcSTO3GGrid4sp(t2s, px, py, pz, g, 0.455849, 0.1682369, 0.07429521);
    std::array<TGridBoxArray, 6> d;
    CalcSTO3GGrid3d(d[0], d[1], d[2], d[3], d[4], d[5], g, 7.197402, 2.256756, 0.8790621);
    struct Factor {
        const TGridBoxArray* t;
        // The flags name the coordinates each function has as a factor, and so fix the order of
        // the d outputs: xx, yy, zz, xy, xz, yz. The s table is not listed because it has no such
        // factor.
        bool x, y, z;
    } factors[] = {{&px, 1, 0, 0},   {&py, 0, 1, 0},   {&pz, 0, 0, 1},   {&d[0], 1, 0, 0}, {&d[1], 0, 1, 0},
                   {&d[2], 0, 0, 1}, {&d[3], 1, 1, 0}, {&d[4], 1, 0, 1}, {&d[5], 0, 1, 1}};
    for (size_t f = 0; f < std::size(factors); ++f) {
        const Factor& c = factors[f];
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j)
                for (int k = 0; k < 16; ++k) {
                    // Index 0 on an axis is the plane through the nucleus where that coordinate is
                    // 0. For xy (d[3]), point (0, 5, 2) must be exactly 0, while (1, 1, 0) must
                    // not be, since z is no factor of it.
                    const bool node = (c.x && i == 0) || (c.y && j == 0) || (c.z && k == 0);
                    if (node) {
                        EXPECT_EQ(c.t->At(i, j, k), 0.0) << f << " " << i << j << k;
                    } else {
                        // Nonzero holds out to the corner of the cube: (15, 15, 15) is about 6.14
                        // bohr from the nucleus, where the most diffuse d primitive is still near
                        // exp(-33), far above underflow.
                        EXPECT_NE(c.t->At(i, j, k), 0.0) << f << " " << i << j << k;
                    }
                }
    }
    // Starting at 1 skips the planes where both sides are 0 and the ratio would go untested.
    for (int i = 1; i < 16; i += 3)
        for (int k = 0; k < 16; k += 5) {
            // The tolerance is relative, a few units of double rounding, because the values fall
            // by many orders of magnitude across the cube. The 1e-300 keeps it above zero should a
            // value vanish.
            EXPECT_NEAR(d[3].At(i, i, k), std::sqrt(3.0) * d[0].At(i, i, k), 1e-15 * std::abs(d[3].At(i, i, k)) + 1e-300);
            EXPECT_NEAR(d[4].At(i, k, i), std::sqrt(3.0) * d[2].At(i, k, i), 1e-15 * std::abs(d[4].At(i, k, i)) + 1e-300);
        }

    // Grid Limit 2, 2 points per Angstrom: 4 x 4 x 4, the last point 1.5
    // Angstrom out; a second call at another size leaves nothing of the first.
    CalcSTO3GGrid1s(s, Sto3gGrid(2, 2), 3.425251, 0.6239137, 0.1688554);
    ASSERT_EQ(s.M, 4);
    // The first call left 16^3 = 4096 values in the same object, so this fails if the kernel only
    // overwrites the front of the array instead of resizing it.
    ASSERT_EQ(s.Values.size(), 64u);
    TGridBoxArray s16;
    CalcSTO3GGrid1s(s16, Sto3gGrid(3, 1), 3.425251, 0.6239137, 0.1688554);  // step 1 Angstrom
    EXPECT_EQ(s.At(2, 0, 0), s16.At(1, 0, 0));  // both 1 Angstrom out
    EXPECT_NEAR(s.At(3, 0, 0), 0.0232757, 5e-8);  // 2.834589 bohr out
}

TEST(STO3GTables, ExponentsAsTheBasisHoldsThem) {
    struct Row {
        const char* el;
        STO3GShell shell;
        std::array<double, 3> a;
    } rows[] = {
        {"H", STO3GShell::S1, {3.425251, 0.6239137, 0.1688554}},
        {"He", STO3GShell::S1, {6.362421, 1.158923, 0.3136498}},
        {"C", STO3GShell::S1, {71.61684, 13.0451, 3.530512}},
        {"C", STO3GShell::SP2, {2.941249, 0.6834831, 0.2222899}},
        {"O", STO3GShell::S1, {130.7093, 23.80887, 6.443608}},
        {"O", STO3GShell::SP2, {5.033151, 1.169596, 0.380389}},
        {"Cl", STO3GShell::SP2, {38.96042, 9.053563, 2.9445}},
        {"Cl", STO3GShell::SP3, {2.211279, 0.6169411, 0.2414666}},
        {"K", STO3GShell::SP4, {0.5039823, 0.1860011, 0.08214007}},
        {"Fe", STO3GShell::S1, {1447.4, 263.6458, 71.35284}},
        {"Fe", STO3GShell::D3, {7.197402, 2.256756, 0.8790621}},
        {"Fe", STO3GShell::SP4, {0.455849, 0.1682369, 0.07429521}},
        {"V", STO3GShell::D3, {3.812023, 1.195265, 0.4655853}},
        {"Br", STO3GShell::D3, {22.36575, 7.012814, 2.731664}},
        {"Br", STO3GShell::SP4, {1.396037, 0.5152256, 0.2275291}},
        {"Y", STO3GShell::D3, {5.660043, 1.774715, 0.6912952}},
        {"Y", STO3GShell::D4, {2.128212, 0.9625941, 0.4728609}},
        {"Ag", STO3GShell::SP3, {52.32598, 14.59882, 5.713877}},
        {"Ag", STO3GShell::D4, {2.4866, 1.124694, 0.55249}},
        {"Ag", STO3GShell::SP5, {0.3453466, 0.1859484, 0.08213658}},
        {"Xe", STO3GShell::S1, {6264.585, 1141.102, 308.8267}},
        {"Xe", STO3GShell::D3, {83.80991, 26.27872, 10.23621}},
        {"Xe", STO3GShell::D4, {6.021555, 2.72356, 1.337911}},
        {"Xe", STO3GShell::SP5, {0.8910076, 0.4797542, 0.2119156}},
    };
    // The arrays are compared without a tolerance, so the function must return the very doubles
    // these decimals denote. An exponent that is right but carries more digits fails.
    for (const Row& r : rows) EXPECT_EQ(STO3GExponents(r.el, r.shell), r.a) << r.el << " " << int(r.shell);
    // Pairs with the same 4sp zeta; shells an element does not have.
    EXPECT_EQ(STO3GExponents("Fe", STO3GShell::SP4), STO3GExponents("Ca", STO3GShell::SP4));
    EXPECT_EQ(STO3GExponents("Ni", STO3GShell::SP4), STO3GExponents("K", STO3GShell::SP4));
    // An absent shell or an uncovered element is reported as three zeros, not as an error, so
    // callers have to test for that. Sr has a 5sp shell but no 4d.
    EXPECT_EQ(STO3GExponents("Sr", STO3GShell::D4), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(STO3GExponents("Cs", STO3GShell::S1), (std::array<double, 3>{0, 0, 0}));
}

TEST(STO3GTables, EveryContractionSetIsNormalised) {
    // One-centre self-overlap of a contraction of normalised primitives.
    using S = STO3GShell;
    for (S shell : {S::S1, S::SP2, S::SP3, S::SP4, S::SP5, S::D3, S::D4}) {
        // The unscaled exponents are enough here: the overlap below depends only on their ratios,
        // so multiplying all three by the same zeta^2 would leave it unchanged.
        const std::array<double, 3> a = STO3GExpansion(shell);
        for (char f : {'s', 'p', 'd'}) {
            const std::array<double, 3> c = STO3GContraction(shell, f);
            // Three zeros mean the shell has no function of this type; its self-overlap would be 0
            // and fail the check for no reason.
            if (c == std::array<double, 3>{0, 0, 0}) continue;
            const int l = f == 's' ? 0 : f == 'p' ? 1 : 2;
            double self = 0;
            // Terms with p = q have a factor of 1 and add c^2; the others add the overlap of two
            // different primitives. Exponents 1 and 4 give 2 * 2 / 5 = 0.8, raised to 1.5 for s,
            // 2.5 for p and 3.5 for d.
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q)
                    self += c[size_t(p)] * c[size_t(q)] *
                            std::pow(2 * std::sqrt(a[size_t(p)] * a[size_t(q)]) / (a[size_t(p)] + a[size_t(q)]), l + 1.5);
            EXPECT_NEAR(self, 1.0, 1e-6) << int(shell) << f;
        }
    }
    EXPECT_EQ(STO3GContraction(STO3GShell::S1, 'p'), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(STO3GContraction(STO3GShell::D3, 's'), (std::array<double, 3>{0, 0, 0}));
}

TEST(STO3GTables, TheTablesOfEachCentre) {
    const TableGrid g = Sto3gGrid(2, 2);
    struct Case {
        std::vector<std::string> centres;
        size_t tables;
    } cases[] = {
        {{"C", "H", "O"}, 11}, {{"BR"}, 19}, {{"Sr"}, 23}, {{"XE"}, 29}, {{"He"}, 1}, {{"HE"}, 1},
        {{"he", "CS", "Cs", "C1", "", "Cl "}, 0}, {{"K", "Ca"}, 26}, {{"V", "Y", "I"}, 19 + 29 + 29},
    };
    // The counts add 1 for 1s, 4 for each sp shell and 6 for each Cartesian d shell. Br has 1 + 4
    // + 4 + 6 + 4 = 19 and Sr, with a 5sp shell, 23. All-capital symbols are accepted, but a
    // lower-case first letter, a digit or a trailing blank yields no table.
    for (const Case& c : cases) {
        // A new store for each case, so that Size counts the tables of these centres alone.
        AOTables t;
        CalcSTO3G(t, g, c.centres);
        EXPECT_EQ(t.Size(), c.tables) << c.centres[0];
    }
    AOTables t;
    CalcSTO3G(t, g, std::vector<std::string>{"Sr", "Xe", "Fe", "Ca", "Ni", "K"});
    EXPECT_TRUE(Sto3gTable(t, g, "Sr", 3, AOKind::Dxy));
    // Shell numbers may have gaps: Sr has tables for 3d and 5p but none for 4d.
    EXPECT_FALSE(Sto3gTable(t, g, "Sr", 4, AOKind::Dxy));
    EXPECT_TRUE(Sto3gTable(t, g, "Sr", 5, AOKind::Pz));
    EXPECT_TRUE(Sto3gTable(t, g, "Xe", 4, AOKind::Dzz));
    // Equal exponents give equal tables.
    EXPECT_EQ(Sto3gTable(t, g, "Fe", 4, AOKind::Px)->Values, Sto3gTable(t, g, "Ca", 4, AOKind::Px)->Values);
    EXPECT_EQ(Sto3gTable(t, g, "Ni", 4, AOKind::S)->Values, Sto3gTable(t, g, "K", 4, AOKind::S)->Values);
    // The column order of an element's AOs, shell by shell.
    const std::vector<MinimalAO> ag = STO3GAOs("Ag");
    // The 29 columns run 1s (0), 2sp (1-4), 3sp (5-8), 3d (9-14), 4sp (15-18), 4d (19-24) and 5sp
    // (25-28). Orbital coefficients are matched to AOs by this position, so the d shell must stay
    // behind the sp shell of its own number.
    ASSERT_EQ(ag.size(), 29u);
    EXPECT_EQ(ag[9].Shell, 3);
    EXPECT_EQ(ag[9].Kind, AOKind::Dxx);
    EXPECT_EQ(ag[15].Shell, 4);
    EXPECT_EQ(ag[15].Kind, AOKind::S);
    EXPECT_EQ(ag[19].Kind, AOKind::Dxx);
    EXPECT_EQ(ag[25].Shell, 5);

    // A new grid rebuilds the listed element at its size and leaves the others.
    const TableGrid g2 = Sto3gGrid(2, 4);
    CalcSTO3G(t, g2, std::vector<std::string>{"K"});
    EXPECT_EQ(Sto3gTable(t, g2, "K", 4, AOKind::S)->M, 8);
    EXPECT_EQ(Sto3gTable(t, g, "Ca", 4, AOKind::S)->M, 4);
}

// The exponents and coefficients of H to Ne, K and Ca against the STO-3G
// file of the Debian package psi4-data.
TEST(STO3GTables, AgreesWithAnIndependentBasisFile) {
    const std::filesystem::path file = "/usr/share/psi4/basis/sto-3g.gbs";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is absent (Debian package psi4-data)";
    std::ifstream in(file);
    std::string line, element;
    // Per element, its shells in file order: type, exponents, s and p or d coefficients.
    struct Shell {
        std::string type;
        std::array<double, 3> a{}, c1{}, c2{};
    };
    std::map<std::string, std::vector<Shell>> basis;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string first, second;
        ls >> first >> second;
        if (first.empty() || first[0] == '!' || first == "spherical") continue;
        if (first == "****") {
            element.clear();
            continue;
        }
        // An element opens with a line such as "H 0". The name must still be empty, so such a line
        // counts only at the start or after the **** that closes the previous element.
        if (element.empty() && second == "0") {
            element = first;
            continue;
        }
        if (first == "S" || first == "SP" || first == "D") {
            Shell sh{first};
            // The primitive lines are read here, into the same variable, so the outer loop never
            // sees them. Three are taken whatever the header says, which fits this basis only.
            for (int p = 0; p < 3 && std::getline(in, line); ++p) {
                std::istringstream ps(line);
                ps >> sh.a[size_t(p)] >> sh.c1[size_t(p)];
                if (first == "SP") ps >> sh.c2[size_t(p)];
            }
            basis[element].push_back(sh);
        }
    }
    // None of these elements has a d shell in STO-3G, which lets the type check below expect S for
    // the first shell and SP for the rest.
    const char* elements[] = {"H", "He", "Li", "Be", "B", "C", "N", "O", "F", "Ne", "K", "Ca"};
    for (const char* el : elements) {
        const std::vector<STO3GShell> shells = STO3GShellsOf(el);
        // An element the file lacks gets an empty list from operator[], and the size check then
        // stops the test before any index is used.
        const std::vector<Shell>& ref = basis[el];
        ASSERT_EQ(shells.size(), ref.size()) << el;
        for (size_t n = 0; n < shells.size(); ++n) {
            const std::array<double, 3> a = STO3GExponents(el, shells[n]);
            const std::array<double, 3> cs = STO3GContraction(shells[n], 's'), cp = STO3GContraction(shells[n], 'p');
            EXPECT_EQ(ref[n].type, n == 0 ? "S" : "SP") << el;
            for (size_t p = 0; p < 3; ++p) {
                // Exponents are compared by ratio because they span several orders of magnitude;
                // the coefficients are all of order one or less, so an absolute tolerance serves
                // for them.
                EXPECT_NEAR(a[p] / ref[n].a[p], 1.0, 6e-7) << el << " shell " << n;
                EXPECT_NEAR(cs[p], ref[n].c1[p], 1e-6) << el << " shell " << n;
                if (n > 0) { EXPECT_NEAR(cp[p], ref[n].c2[p], 1e-6) << el << " shell " << n; }
            }
        }
    }
}
