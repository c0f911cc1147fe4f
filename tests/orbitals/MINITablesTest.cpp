// The MINI basis data, its octant tables and the MINI molecular orbital on the
// grid box: the data against a public basis-set file and the known rows, the
// tables against their formula, and the box against a point-by-point
// evaluation of the contracted Gaussians.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "DirectGaussian.h"
#include "TestSupport.h"
#include "common/Log.h"
#include "model/Molecule.h"
#include "model/Rebuild.h"
#include "orbitals/MINITables.h"
#include "orbitals/MinimalBasisMO.h"
#include "orbitals/OrbitalState.h"

using namespace vx;

namespace {

// Splits at commas and lets std::stod read the pieces; it skips leading blanks, so the text needs
// no trimming. A piece without a number makes stod throw, which fails the test.
std::vector<double> MiniNumbers(const std::string& text) {
    std::vector<double> out;
    std::istringstream in(text);
    for (std::string w; std::getline(in, w, ',');) out.push_back(std::stod(w));
    return out;
}

// Looks a shell up by principal number and letter. An element without that shell gives null, so
// the data tests assert on the pointer before they read the row.
const MINIShellRow* Shell(const std::string& element, int n, char l) {
    for (const MINIShellRow* r : MINIShellsOf(element))
        if (r->N == n && r->L == l) return r;
    return nullptr;
}

int LOf(char l) { return l == 's' ? 0 : l == 'p' ? 1 : l == 'd' ? 2 : 3; }

// Describes an octant grid: MiniGrid(2, 4) has M = 8 points per axis at steps of 0.25 Angstrom, so
// the indices run from 0 to 7 and the last point lies at 1.75, one step short of the limit.
TableGrid MiniGrid(int gridLimit, int perAngstrom) {
    return {kMINIBasis, gridLimit * perAngstrom, 1.0 / perAngstrom, 0};
}

// Fetches a table that a test expects to be there. gtest's ASSERT macros cannot be used in a
// function that returns a value, so a missing table is reported by EXPECT and a static empty one
// is returned, which keeps the reference valid after the call.
const TGridBoxArray& MiniTable(const AOTables& t, const TableGrid& g, const std::string& el, int n, AOKind k) {
    const TGridBoxArray* p = t.Find(MinimalBasisKey(kMINIBasis, g, el, {n, k}));
    EXPECT_NE(p, nullptr) << el << " " << n;
    static const TGridBoxArray empty;
    return p ? *p : empty;
}

// The Cartesian powers of an AO kind.
std::array<int, 3> Powers(AOKind k) {
    switch (k) {
        case AOKind::S: return {0, 0, 0};
        case AOKind::Px: return {1, 0, 0};
        case AOKind::Py: return {0, 1, 0};
        case AOKind::Pz: return {0, 0, 1};
        case AOKind::Dxx: return {2, 0, 0};
        case AOKind::Dyy: return {0, 2, 0};
        case AOKind::Dzz: return {0, 0, 2};
        case AOKind::Dxy: return {1, 1, 0};
        case AOKind::Dxz: return {1, 0, 1};
        case AOKind::Dyz: return {0, 1, 1};
        case AOKind::Fxxx: return {3, 0, 0};
        case AOKind::Fyyy: return {0, 3, 0};
        case AOKind::Fzzz: return {0, 0, 3};
        case AOKind::Fxxy: return {2, 1, 0};
        case AOKind::Fxxz: return {2, 0, 1};
        case AOKind::Fyyx: return {1, 2, 0};
        case AOKind::Fyyz: return {0, 2, 1};
        case AOKind::Fzzx: return {1, 0, 2};
        case AOKind::Fzzy: return {0, 1, 2};
        case AOKind::Fxyz: return {1, 1, 1};
        default: return {0, 0, 0};
    }
}

// A test-only contracted Cartesian Gaussian, any number of primitives.
struct MiniAO {
    std::array<int, 3> l;
    std::vector<double> a, c;
};

// Gives an element's AOs in the order of the orbital coefficient columns, which for lanthanum
// differs from the shell order of MINIAOs. DirectBox walks the coefficients with it, so the order
// decides which number multiplies which AO.
std::vector<MiniAO> ColumnAOs(const std::string& el) {
    std::vector<MiniAO> out;
    for (const MinimalAO& ao : MINIColumnAOs(el)) {
        const char type = "spdf"[Powers(ao.Kind)[0] + Powers(ao.Kind)[1] + Powers(ao.Kind)[2]];
        const MINIShellRow* r = Shell(el, ao.Shell, type);
        out.push_back({Powers(ao.Kind), {r->Exponents.begin(), r->Exponents.begin() + r->Primitives},
                       {r->Coefficients.begin(), r->Coefficients.begin() + r->Primitives}});
    }
    return out;
}

// The value of an AO at (x, y, z) bohr from its nucleus, straight from the formula.
double Direct(const MiniAO& f, double x, double y, double z) {
    double ang = 1;
    for (int n = 0; n < f.l[0]; ++n) ang *= x;
    for (int n = 0; n < f.l[1]; ++n) ang *= y;
    for (int n = 0; n < f.l[2]; ++n) ang *= z;
    // The norm depends on the powers as well as on the exponent, so it is taken per primitive and
    // per component: xx and xy of one shell get different factors.
    double rad = 0;
    for (size_t p = 0; p < f.a.size(); ++p)
        rad += f.c[p] * vxtest::PrimitiveNorm(f.l[0], f.l[1], f.l[2], f.a[p]) *
               std::exp(-f.a[p] * (x * x + y * y + z * z));
    return ang * rad;
}

Molecule MiniMol(const std::vector<std::tuple<std::string, double, double, double>>& atoms) {
    Molecule m;
    for (const auto& [el, x, y, z] : atoms) {
        m.AtomElement.push_back(el);
        m.AtomX.push_back(x);
        m.AtomY.push_back(y);
        m.AtomZ.push_back(z);
    }
    m.MaxAtmNum = int(atoms.size());
    return m;
}

// Sets up a MINI orbital set with coefficients between -1 and 1. The same seed gives the same
// numbers, so two states of equal size can be compared point by point. Twice as many rows as AOs
// stand for an unrestricted set.
void MiniOrbitals(OrbitalState& o, int numAO, int rows, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    o.MOBasisName = "MINI";
    o.NumAO = numAO;
    o.MOCoef.assign(size_t(rows), std::vector<double>(size_t(numAO)));
    for (auto& r : o.MOCoef)
        for (double& c : r) c = u(rng);
}

// The number of AO columns a molecule takes, which NumAO has to equal: LI has 1s and 2s and H has
// 1s, together 3.
int ColumnsOf(const Molecule& m) {
    int n = 0;
    for (const std::string& e : m.AtomElement) n += int(MINIColumnAOs(MINITableElement(e)).size());
    return n;
}

}  // namespace

// ---- the data --------------------------------------------------------------------

TEST(MINIBasisData, KnownRowsAreHeldExactly) {
    struct Row {
        const char* el;
        int n;
        char l;
        const char *a, *c;
    };
    const Row rows[] = {
        {"H", 1, 's', "7.034063, 1.064756, 0.2365594", "0.070452, 0.407826, 0.647752"},
        {"He", 1, 's', "13.62674, 1.999349, 0.382993", "0.080241, 0.409143, 0.657278"},
        {"C", 1, 's', "153.1723, 23.07303, 4.92329", "0.0707401, 0.3953804, 0.6633107"},
        {"C", 2, 's', "6.616612, 0.5258556, 0.1699578", "-0.0813805, 0.5748532, 0.5024128"},
        {"C", 2, 'p', "4.91292, 0.9976164, 0.2326851", "0.1099306, 0.4627127, 0.6275137"},
        {"S", 3, 's', "2.920526, 0.3921874, 0.142699", "0.1900423, -0.6855267, -0.4292724"},
        {"S", 3, 'p', "0.8876148, 0.111743, 0.3270997", "0.2294364, 0.3537001, 0.55296"},
        {"V", 3, 'd', "7.269847, 1.731443, 0.3867525", "0.1642244, 0.4967508, 0.6258979"},
        {"V", 4, 's', "0.6158319, 0.0724755, 0.02753023", "-0.1329102, 0.5794076, 0.5081949"},
        {"Y", 2, 'p', "464.6239, 107.5481, 31.65041", "0.08700019, 0.4370123, 0.6250957"},
        {"Y", 5, 's', "0.4686723, 0.04978055, 0.0204082", "-0.243898, 0.7576396, 0.3475036"},
        {"La", 4, 'f', "23.23103, 6.822167, 2.184354, 0.6250015", "0.0848026, 0.3185478, 0.5215605, 0.4458382"},
        {"La", 6, 's', "0.2133319, 0.0433102, 0.01832129", "-0.1919227, 0.70088, 0.4300542"},
        {"Eu", 6, 's', "0.8391512, 0.06491549, 0.02469337", "-0.0819894, -0.3165455, -0.6935623"},
        {"Xe", 5, 'p', "0.4784285, 0.1978129, 0.07915387", "-0.3900001, -0.5233464, -0.1906046"},
        {"Yb", 4, 'f', "48.31468, 14.8685, 4.921925, 1.424414", "0.0901533, 0.3403088, 0.5210745, 0.4128335"},
        {"Lu", 4, 'f', "31.79746, 9.14725, 2.494244", "0.1889543, 0.5299306, 0.5769141"},
        {"Rn", 1, 's', "38634.49, 5852.336, 1289.719", "0.0597563, 0.3617782, 0.6958837"},
        {"Rn", 4, 'p', "55.83591, 12.26575, 5.638979", "-0.114409, 0.5688023, 0.5191901"},
        {"Rn", 6, 'p', "0.381996, 0.160392, 0.0661157", "0.4321029, 0.5050096, 0.1595361"},
    };
    for (const Row& r : rows) {
        const MINIShellRow* s = Shell(r.el, r.n, r.l);
        ASSERT_NE(s, nullptr) << r.el << r.n << r.l;
        const std::vector<double> a = MiniNumbers(r.a), c = MiniNumbers(r.c);
        ASSERT_EQ(size_t(s->Primitives), a.size()) << r.el << r.n << r.l;
        for (size_t p = 0; p < a.size(); ++p) {
            EXPECT_EQ(s->Exponents[p], a[p]) << r.el << r.n << r.l << " " << p;
            EXPECT_EQ(s->Coefficients[p], c[p]) << r.el << r.n << r.l << " " << p;
        }
    }
}

TEST(MINIBasisData, EveryShellIsNormalisedSignedAsKnownAndSourced) {
    // The signs known for a shell, tested in an order that matters: 4s and 6p leave at the second
    // line, so the later n == 4 test sees 4p alone and the last line is left with 6s. Sulphur's
    // 3s, z = 16, gives +--, as its coefficients 0.19, -0.69, -0.43 have it.
    const auto expected = [](int z, int n, char l) -> std::string {
        if (l != 's' && l != 'p') return "+++";
        if (n == 1 || n == 2 || (n == 4 && l == 's') || (n == 6 && l == 'p')) return l == 's' && n != 1 ? "-++" : "+++";
        if (n == 3 && l == 's') return (z == 16 || z == 17 || z == 18 || z == 31) ? "+--" : "-++";
        if (n == 3) return z <= 42 ? "+++" : "-++";
        if (n == 4) return z == 86 ? "-++" : "+++";
        if (n == 5 && l == 's') return (z == 37 || z == 38 || z == 53) ? "+--" : z == 65 ? "+++" : "-++";
        if (n == 5) return (z == 63 || z == 64) ? "-++" : z == 54 ? "---" : "+++";
        return z == 63 ? "---" : (z >= 64 && z <= 75) ? "+++" : "-++";
    };
    int elements = 0, last = 0;
    for (const MINIShellRow& r : MINIRows()) {
        // Counts an element whenever Z changes, so the rows of one element have to stand together;
        // the starting 0 is no atomic number.
        if (r.Z != last) ++elements, last = r.Z;
        double sum = 0;
        for (int i = 0; i < r.Primitives; ++i)
            for (int j = 0; j < r.Primitives; ++j) {
                // The self-overlap of a contraction of normalised primitives is the double sum of
                // c_i c_j (2 sqrt(a_i a_j) / (a_i + a_j))^(l + 3/2). For i = j the bracket is 1
                // and the term is c_i squared; for a p shell the power is 2.5. A wrong digit in a
                // leading place moves the sum off 1.
                const double ai = r.Exponents[size_t(i)], aj = r.Exponents[size_t(j)];
                sum += r.Coefficients[size_t(i)] * r.Coefficients[size_t(j)] *
                       std::pow(2 * std::sqrt(ai * aj) / (ai + aj), LOf(r.L) + 1.5);
            }
        // A row of the six-decimal table (helium's) is as near 1 as its digits allow.
        EXPECT_NEAR(sum, 1.0, r.Source == 1 ? 2.5e-6 : 1e-6) << r.Z << " " << r.N << r.L;
        std::string signs;
        for (int p = 0; p < 3; ++p) signs += r.Coefficients[size_t(p)] > 0 ? '+' : '-';
        EXPECT_EQ(signs, expected(r.Z, r.N, r.L)) << r.Z << " " << r.N << r.L;
        ASSERT_LT(size_t(r.Source), MINISources().size());
    }
    // Every element of hydrogen to radon is held.
    EXPECT_EQ(elements, 86);
    EXPECT_EQ(MINIShellsOf("He").size(), 1u);
    // Cartesian components count, 6 for d and 10 for f: lanthanum has six s, four p and two d
    // shells and one f, 6 + 12 + 12 + 10 = 40. Lutetium's 5d adds 6, and radon's 6p another 3.
    EXPECT_EQ(MINIAOs("La").size(), 40u);
    EXPECT_EQ(MINIAOs("Lu").size(), 46u);
    EXPECT_EQ(MINIAOs("Rn").size(), 49u);
    // In shell order 1s, 2s, 2p, 3s, 3p, 3d, 4s, 4p and 4d come before 4f, which is entry 9 and
    // has a fourth primitive.
    EXPECT_EQ(MINIShellsOf("La")[9]->Primitives, 4);
}

TEST(MINIBasisData, LithiumToRadonAgreeWithTheBasisSetFile) {
    const auto path = vxtest::SharedData("basis/MINI-scaled_andzelm1984a.json");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "basis/MINI-scaled_andzelm1984a.json is not in the shared data";
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads the number list that follows a key and moves the position behind it, so successive
    // calls walk through one shell. The closing bracket is sought after the first digit or minus
    // sign; with nested lists this ends the body at the first inner one.
    const auto list = [&](size_t& at, const std::string& key) {
        at = text.find(key, at);
        const size_t open = text.find('[', at), close = text.find(']', text.find_first_of("0123456789-", open));
        std::string body = text.substr(open, close - open);
        for (char& ch : body)
            if (ch == '"' || ch == '[' || ch == '\n' || ch == ' ') ch = ' ';
        at = close;
        return MiniNumbers(body);
    };
    int compared = 0;
    for (int z = 3; z <= 86; ++z) {
        const size_t start = text.find("\"" + std::to_string(z) + "\": {");
        ASSERT_NE(start, std::string::npos) << z;
        // An element's text ends where the key of the next number begins. Without such a key, end
        // is npos and the search runs to the end of the text.
        const size_t end = text.find("\"" + std::to_string(z + 1) + "\": {", start);
        size_t at = start;
        std::array<int, 4> seen{};
        for (;;) {
            const size_t k = text.find("\"shell_angular_momentum\"", at);
            if (k == std::string::npos || k > end) break;
            at = k;
            const int l = int(list(at, "\"shell_angular_momentum\"")[0]);
            const std::vector<double> a = list(at, "\"shell_exponents\""), c = list(at, "\"shell_coefficients\"");
            // The principal number is counted: the first shell of momentum l is n = l + 1, so the
            // first d gets 1 + 2 = 3. This needs the shells of one l to stand in rising n in the
            // file.
            const int n = ++seen[size_t(l)] + l;
            const MINIShellRow* r = Shell(AtomicNumberToAtomName(z), n, "spdf"[l]);
            ASSERT_NE(r, nullptr) << z << " " << n << "spdf"[l];
            for (size_t p = 0; p < a.size(); ++p) {
                // Seven significant figures, or the digits the file has.
                EXPECT_NEAR(r->Exponents[p], a[p], 5e-7 * a[p] + 5e-8) << z << " " << n << "spdf"[l];
                EXPECT_NEAR(r->Coefficients[p], c[p], 5e-7 * std::abs(c[p])) << z << " " << n << "spdf"[l];
            }
            ++compared;
        }
    }
    EXPECT_EQ(compared, 812 - 2);  // every row but hydrogen's and helium's
}

// ---- the tables ------------------------------------------------------------------

TEST(MINITables, NucleusValuesAndWhichEntriesFillTables) {
    const TableGrid g = MiniGrid(2, 4);
    AOTables t;
    // The list mixes spellings: LA and HE are found as La and He, while cl, Ne with a trailing
    // blank, Du, U, X and the empty name fill nothing.
    CalcMINI(t, g, std::vector<std::string>{"H", "LA", "Eu", "Rn", "cl", "Du", "Ne ", "U", "X", "", "HE"});
    // At the nucleus an s function is the sum of c (2a / pi)^(3/4). Hydrogen's three primitives
    // give 0.2169 + 0.3047 + 0.1566, about 0.678.
    EXPECT_NEAR(MiniTable(t, g, "H", 1, AOKind::S).At(0, 0, 0), 0.6781329, 5e-8);
    EXPECT_NEAR(MiniTable(t, g, "He", 1, AOKind::S).At(0, 0, 0), 1.1239524, 5e-8);
    EXPECT_NEAR(MiniTable(t, g, "La", 1, AOKind::S).At(0, 0, 0), 212.7105, 5e-5);
    // Europium's three 6s coefficients are negative, and so is the value: the tables keep the sign
    // of the data.
    EXPECT_NEAR(MiniTable(t, g, "Eu", 6, AOKind::S).At(0, 0, 0), -0.1110383, 5e-8);
    // H 1, La 40, Eu 40, Rn 49, He 1; nothing for the other entries.
    EXPECT_EQ(t.Size(), 131u);
    for (const std::string el : {"La", "Rn"})
        for (const MinimalAO& ao : MINIAOs(el)) {
            const TGridBoxArray& x = MiniTable(t, g, el, ao.Shell, ao.Kind);
            EXPECT_EQ(x.Values.size(), size_t(g.M * g.M * g.M));
            // p, d and f components carry at least one factor x, y or z, which is exactly 0 at the
            // nucleus.
            if (ao.Kind != AOKind::S) {
                EXPECT_EQ(x.At(0, 0, 0), 0.0) << el << ao.Shell << int(ao.Kind);
            }
        }
}

TEST(MINITables, ComponentsAreTheFormulaWithTheirNormRatios) {
    const TableGrid g = MiniGrid(2, 4);
    AOTables t;
    CalcMINI(t, g, std::vector<std::string>{"Rn"});
    // Every component of every shell against the formula at a few points.
    const std::vector<MinimalAO> aos = MINIAOs("Rn");
    // Built from aos, in shell order, so that entry q of both lists is the same AO; ColumnAOs
    // would give the column order instead.
    const std::vector<MiniAO> direct = [&] {
        std::vector<MiniAO> out;
        for (const MinimalAO& ao : aos) {
            const std::array<int, 3> l = Powers(ao.Kind);
            const MINIShellRow* r = Shell("Rn", ao.Shell, "spdf"[l[0] + l[1] + l[2]]);
            out.push_back({l, {r->Exponents.begin(), r->Exponents.begin() + 3}, {r->Coefficients.begin(), r->Coefficients.begin() + 3}});
        }
        return out;
    }();
    // The grid step is in Angstrom, the formula works in bohr: 0.25 becomes about 0.472.
    const double h = g.H / kBohrInAngstrom;
    for (size_t q = 0; q < aos.size(); ++q) {
        const TGridBoxArray& x = MiniTable(t, g, "Rn", aos[q].Shell, aos[q].Kind);
        // The three turns of 1, 2, 3 tell the axes apart, so swapped components show. 7, 7, 7 is
        // the outermost point of this 8-point octant, and at 0, 4, 1 the components with a power
        // of x vanish.
        for (const auto& [i, j, k] : std::vector<std::array<int, 3>>{{1, 2, 3}, {3, 1, 2}, {2, 3, 1}, {7, 7, 7}, {0, 4, 1}}) {
            const double want = Direct(direct[q], i * h, j * h, k * h);
            EXPECT_NEAR(x.At(i, j, k), want, 1e-12 * std::max(1.0, std::abs(want))) << q << " " << i << j << k;
        }
    }
    // sqrt 3 for xy against xx and xyz against xxy; sqrt 5 for xxy against xxx.
    const auto& xx = MiniTable(t, g, "Rn", 5, AOKind::Dxx);
    const auto& xy = MiniTable(t, g, "Rn", 5, AOKind::Dxy);
    const auto& fxxx = MiniTable(t, g, "Rn", 4, AOKind::Fxxx);
    const auto& fxxy = MiniTable(t, g, "Rn", 4, AOKind::Fxxy);
    const auto& fxyz = MiniTable(t, g, "Rn", 4, AOKind::Fxyz);
    // At (2, 2, 1) x equals y, so xy and xx share the product of coordinates and the radial part,
    // and the quotient is the ratio of their norms. These go as 1 / sqrt of the double factorials
    // (2l - 1)!! of the powers: 3 for xx against 1 for xy, 15 for xxx against 3 for xxy.
    EXPECT_NEAR(xy.At(2, 2, 1) / xx.At(2, 2, 1), std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(fxxy.At(2, 2, 1) / fxxx.At(2, 2, 1), std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(fxyz.At(2, 2, 2) / fxxy.At(2, 2, 2), std::sqrt(3.0), 1e-12);
}

TEST(MINITables, FourPrimitiveFWithoutItsFourthIsTheThreePrimitiveF) {
    const TableGrid g = MiniGrid(2, 4);
    std::array<TGridBoxArray, 10> three, four;
    FTables p3, p4;
    for (size_t q = 0; q < 10; ++q) p3[q] = &three[q], p4[q] = &four[q];
    four[0].Values.assign(5, 1.0);  // old content goes
    CalcMINIGrid4f(p3, g, 23.23103, 6.822167, 2.184354, 0.0848026, 0.3185478, 0.5215605);
    // The fourth exponent is lanthanum's own but its coefficient is 0, so its term adds exactly
    // nothing and the two routines must agree to the last bit.
    CalcMINIGrid4fFour(p4, g, 23.23103, 6.822167, 2.184354, 0.6250015, 0.0848026, 0.3185478, 0.5215605, 0);
    for (size_t q = 0; q < 10; ++q) EXPECT_EQ(three[q].Values, four[q].Values) << q;
}

// The norm of every table of one element of each group at Grid Limit 5 and
// 16 points per Angstrom: the table's grid sum equals the test's own sum of
// the formula, and is 1 for shells the grid resolves and holds.
TEST(MINITables, GridNormsAgreeWithTheFormulaAndAreOneForCompactShells) {
    const TableGrid g = MiniGrid(5, 16);
    const double h = g.H / kBohrInAngstrom, reach = (g.M - 1) * h;
    for (const std::string el : {"Li", "V", "Y", "La", "Pb"}) {
        // Declared inside the loop so that one element's tables are freed before the next: 80
        // cubed doubles are about 4 MB a table, and lead has 49.
        AOTables t;
        CalcMINI(t, g, std::vector<std::string>{el});
        const std::vector<MinimalAO> aos = MINIAOs(el);
        for (const MinimalAO& ao : aos) {
            const std::array<int, 3> l = Powers(ao.Kind);
            const MINIShellRow* r = Shell(el, ao.Shell, "spdf"[l[0] + l[1] + l[2]]);
            const TGridBoxArray& x = MiniTable(t, g, el, ao.Shell, ao.Kind);
            // The whole cube from the octant: a point off a plane counts twice per axis.
            double fromTable = 0, direct = 0;
            std::vector<double> g1[4], pw[3];
            // A Gaussian of r squared is the product of one factor per axis. With the factors
            // tabulated, the 512000 points cost multiplications instead of exponentials.
            for (int p = 0; p < r->Primitives; ++p)
                for (int i = 0; i < g.M; ++i) g1[p].push_back(std::exp(-r->Exponents[size_t(p)] * (i * h) * (i * h)));
            for (int d = 0; d < 3; ++d)
                for (int i = 0; i < g.M; ++i) pw[d].push_back(std::pow(i * h, l[size_t(d)]));
            double cn[4];
            for (int p = 0; p < r->Primitives; ++p)
                cn[p] = r->Coefficients[size_t(p)] * vxtest::PrimitiveNorm(l[0], l[1], l[2], r->Exponents[size_t(p)]);
            for (int i = 0; i < g.M; ++i)
                for (int j = 0; j < g.M; ++j)
                    for (int k = 0; k < g.M; ++k) {
                        // A point off the three planes stands for 8 points of the cube, one with i
                        // = 0 alone for 4, the nucleus for 1. The mirrored values differ at most
                        // in sign, which the square removes.
                        const double w = (i ? 2 : 1) * (j ? 2 : 1) * (k ? 2 : 1);
                        const double v = x.At(i, j, k);
                        fromTable += w * v * v;
                        double rad = 0;
                        for (int p = 0; p < r->Primitives; ++p)
                            rad += cn[p] * g1[p][size_t(i)] * g1[p][size_t(j)] * g1[p][size_t(k)];
                        const double d = pw[0][size_t(i)] * pw[1][size_t(j)] * pw[2][size_t(k)] * rad;
                        direct += w * d * d;
                    }
            fromTable *= h * h * h;
            direct *= h * h * h;
            EXPECT_NEAR(fromTable, direct, 1e-10 * direct) << el << ao.Shell << int(ao.Kind);
            // The largest exponent is taken from the first primitive, but the smallest is
            // searched: sulphur's 3p row shows that it need not stand last.
            const double amax = r->Exponents[0], amin = *std::min_element(r->Exponents.begin(), r->Exponents.begin() + r->Primitives);
            // Norm 1 can be expected when the grid is fine enough for the sharpest primitive and
            // wide enough for the flattest. With h about 0.118 and reach about 9.33 bohr this
            // means exponents below about 35.8 and above about 0.46; lanthanum's 6s, which goes
            // down to 0.018, fails the second test.
            if (amax * h * h < 0.5 && amin * reach * reach > 40) {
                EXPECT_NEAR(fromTable, 1.0, 1e-3) << el << ao.Shell << int(ao.Kind);
            }
        }
    }
}

// ---- the orbital on the box --------------------------------------------------------

namespace {

// The orbital of `row` at every box point, straight from the contracted
// Gaussians of every atom within m - 1 steps of its grid point.
std::vector<double> DirectBox(const OrbitalState& o, const Molecule& mol, int row) {
    // Needs the state as an evaluation left it: the box, the atom indices and the grid come from
    // there, while the values are computed anew.
    const BoxGrid& b = o.MOBoxGrid;
    const int m = o.Grid.GridPointsPerAxis;
    const double h = b.Step / kBohrInAngstrom;
    std::vector<double> out(b.Values.size(), 0.0);
    // First coefficient column of the current atom. It advances by the atom's AO count, so the
    // atoms must be taken in molecule order.
    size_t col = 0;
    for (int at = 0; at < mol.MaxAtmNum; ++at) {
        const std::vector<MiniAO> aos = ColumnAOs(MINITableElement(mol.AtomElement[size_t(at)]));
        const int X = o.Box.GridAtomIX[size_t(at)], Y = o.Box.GridAtomIY[size_t(at)], Z = o.Box.GridAtomIZ[size_t(at)];
        // The tables end at index m - 1, so an atom reaches no farther. Real atoms sit at least m
        // points from the faces, which keeps these ranges inside the box without a test.
        for (int i = X - m + 1; i <= X + m - 1; ++i)
            for (int j = Y - m + 1; j <= Y + m - 1; ++j)
                for (int k = Z - m + 1; k <= Z + m - 1; ++k) {
                    double v = 0;
                    for (size_t q = 0; q < aos.size(); ++q)
                        v += o.MOCoef[size_t(row)][col + q] * Direct(aos[q], (i - X) * h, (j - Y) * h, (k - Z) * h);
                    out[b.Index(i, j, k)] += v;
                }
        col += aos.size();
    }
    return out;
}

using MiniAtoms = std::vector<std::tuple<std::string, double, double, double>>;

}  // namespace

TEST(MINIOrbital, MoleculesAgainstPointByPointGaussians) {
    const std::vector<MiniAtoms> molecules = {
        {{"LI", 0, 0, 0}, {"H", 0, 0, 1.6}},
        {{"HE", 0, 0, 0}, {"H", 0, 0.2, 0.75}},
        {{"NA", 0, 0, 0}, {"CL", 1.2, 1.6, 0.4}},
        {{"CA", 0, 0, 0}, {"O", 0.3, 0, 1.8}},
        {{"SC", 0, 0, 0}},
        {{"Y", 0.1, 0.2, 0}},
        {{"CS", 0, 0, 0}, {"I", 0, 2.1, 2.2}},
        {{"LA", 0, 0, 0}, {"F", 2.1, 0, 0}, {"F", -1.0, 1.8, 0}, {"F", -1.0, -1.8, 0.3}},
        {{"Cl", -2.3, 0, 0}, {"HG", 0, 0, 0}, {"CL", 2.3, 0, 0}},
        {{"Rn", 0, 0, 0}},
    };
    for (const MiniAtoms& atoms : molecules) {
        const Molecule mol = MiniMol(atoms);
        OrbitalState o;
        MiniOrbitals(o, ColumnsOf(mol), ColumnsOf(mol), 11);
        Log log;
        const int row = o.NumAO / 2;
        ASSERT_TRUE(EvaluateMinimalBasisMO(o, mol, row, 2, 6, log)) << std::get<0>(atoms[0]);
        const std::vector<double> want = DirectBox(o, mol, row);
        double peak = 0, worst = 0;
        for (size_t p = 0; p < want.size(); ++p) {
            peak = std::max(peak, std::abs(want[p]));
            worst = std::max(worst, std::abs(want[p] - o.MOBoxGrid.Values[p]));
        }
        // The bound scales with the largest value of the orbital, as rounding errors do; the check
        // of peak below keeps an orbital of zeros from passing.
        EXPECT_LE(worst, 1e-12 * peak) << std::get<0>(atoms[0]);
        EXPECT_GT(peak, 0) << std::get<0>(atoms[0]);
    }
}

TEST(MINIOrbital, OneAOAtATimeIsItsTableMirroredAroundTheAtom) {
    for (const std::string el : {"CS", "La", "RN"}) {
        const Molecule mol = MiniMol({{el, 0.3, -0.2, 0.1}});
        const std::string canon = MINITableElement(el);
        const std::vector<MinimalAO> columns = MINIColumnAOs(canon);
        OrbitalState o;
        o.MOBasisName = "MINI";
        o.NumAO = int(columns.size());
        o.MOCoef.assign(columns.size(), std::vector<double>(columns.size(), 0.0));
        // The unit matrix: orbital c is AO c alone with coefficient 1, so the box holds the table
        // values unscaled and exact equality can be asked.
        for (size_t c = 0; c < columns.size(); ++c) o.MOCoef[c][c] = 1;
        Log log;
        for (size_t c = 0; c < columns.size(); ++c) {
            ASSERT_TRUE(EvaluateMinimalBasisMO(o, mol, int(c), 2, 2, log));
            const int m = o.Grid.GridPointsPerAxis;
            const TGridBoxArray* t = o.Tables.Find(MinimalBasisKey(kMINIBasis, {kMINIBasis, m, o.Grid.GridStep, 0}, canon, columns[c]));
            ASSERT_NE(t, nullptr);
            const std::array<int, 3> l = Powers(columns[c].Kind);
            bool same = true;
            for (int a = 1 - m; a < m; ++a)
                for (int b = 1 - m; b < m; ++b)
                    for (int d = 1 - m; d < m; ++d) {
                        // The table covers the octant of non-negative offsets. A negative offset
                        // flips the sign when the power on that axis is odd: for xxy at (-1, -1,
                        // 1) the x factor stays, the y factor turns, and the value is minus the
                        // entry at (1, 1, 1).
                        const double sign = ((a < 0 && l[0] % 2) ? -1 : 1) * ((b < 0 && l[1] % 2) ? -1 : 1) * ((d < 0 && l[2] % 2) ? -1 : 1);
                        const double got = o.MOBoxGrid.At(o.Box.GridAtomIX[0] + a, o.Box.GridAtomIY[0] + b, o.Box.GridAtomIZ[0] + d);
                        same = same && got == sign * t->At(std::abs(a), std::abs(b), std::abs(d));
                    }
            EXPECT_TRUE(same) << el << " column " << c;
        }
    }
    // Lanthanum's columns: 5s and 5p before the 4f, 6s last.
    const std::vector<MinimalAO> la = MINIColumnAOs("La");
    // The 25 functions from 1s to 4d fill columns 0 to 24; then come 5s at 25, 5p at 26 to 28, the
    // ten 4f at 29 to 38 and 6s at 39.
    EXPECT_EQ(la[25].Shell, 5);
    EXPECT_EQ(la[25].Kind, AOKind::S);
    EXPECT_EQ(la[29].Kind, AOKind::Fxxx);
    EXPECT_EQ(la[39].Shell, 6);
}

TEST(MINIOrbital, ColumnsOfConsecutiveAtoms) {
    const TableGrid g = MiniGrid(1, 2);
    AOTables t;
    CalcMINI(t, g, std::vector<std::string>{"Na", "Li", "Cs", "Ba"});
    const Molecule mol = MiniMol({{"NA", 0, 0, 0}, {"Li", 2, 0, 0}, {"CS", 0, 3, 0}, {"BA", 0, 0, 3}});
    GridBox box;
    LayGridBox(box, mol, MakeGridParams(1, 2));
    std::vector<double> coef(8 + 60);
    // Distinct values, so a coefficient names its column: column 8, the first of Cs, holds 9.
    for (size_t c = 0; c < coef.size(); ++c) coef[c] = double(c) + 1;
    MinimalBasisAccumulation acc{t, g, box, coef, {"Na", "Li", "Cs", "Ba"}, 0, {}, {}, {}};
    const int ends[] = {6, 8, 38, 68};
    for (int a = 0; a < 4; ++a) {
        ASSERT_TRUE(AddMINIAtom(acc, a));
        EXPECT_EQ(acc.RunningAOIndex, ends[a]);
        const AtomShare& s = acc.Shares.back();
        // An atom's terms start where the atom before it ended, so ends[a - 1] is the first column
        // of atom a.
        for (int q = 0; q < s.Count; ++q) EXPECT_EQ(s.Terms[size_t(q)].Coef, coef[size_t((a ? ends[a - 1] : 0) + q)]);
    }
}

TEST(MINIOrbital, LanthanumFOnlyLeavesTheNucleusAndSixSReachesIt) {
    const Molecule mol = MiniMol({{"LA", 0, 0, 0}});
    OrbitalState o;
    o.MOBasisName = "MINI";
    o.NumAO = 40;
    o.MOCoef.assign(2, std::vector<double>(40, 0.0));
    o.MOCoef[0][29] = 1;  // 4f xxx
    o.MOCoef[1][39] = 1;  // 6s
    Log log;
    ASSERT_TRUE(EvaluateMinimalBasisMO(o, mol, 0, 2, 4, log));
    const int X = o.Box.GridAtomIX[0], Y = o.Box.GridAtomIY[0], Z = o.Box.GridAtomIZ[0];
    EXPECT_EQ(o.MOBoxGrid.At(X, Y, Z), 0.0);
    // x cubed is negative on this side, and lanthanum's four 4f coefficients are positive.
    EXPECT_LT(o.MOBoxGrid.At(X - 2, Y, Z), 0.0);
    ASSERT_TRUE(EvaluateMinimalBasisMO(o, mol, 1, 2, 4, log));
    EXPECT_EQ(o.MOBoxGrid.At(X, Y, Z), MiniTable(o.Tables, {kMINIBasis, o.Grid.GridPointsPerAxis, o.Grid.GridStep, 0}, "La", 6, AOKind::S).At(0, 0, 0));
}

TEST(MINIOrbital, MixedCaseSymbolsCountAsCapitals) {
    const auto box = [](const MiniAtoms& atoms) {
        const Molecule mol = MiniMol(atoms);
        OrbitalState o;
        // Both calls draw the same coefficients from the default seed, so the spelling of the
        // symbols is the sole difference.
        MiniOrbitals(o, ColumnsOf(mol), ColumnsOf(mol));
        Log log;
        EXPECT_TRUE(EvaluateMinimalBasisMO(o, mol, 1, 2, 2, log));
        return std::vector<double>(o.MOBoxGrid.Values.begin(), o.MOBoxGrid.Values.end());
    };
    EXPECT_EQ(box({{"Li", 0, 0, 0}, {"Cs", 2, 0, 0}, {"H", 0, 2, 0}}), box({{"LI", 0, 0, 0}, {"CS", 2, 0, 0}, {"H", 0, 2, 0}}));
}

TEST(MINIOrbital, RefusalsLeaveTheBoxAsItWas) {
    struct Case {
        MiniAtoms atoms;
        int numAO, rows, row;
        const char* line;
    };
    // Rows count from 0 and the message from 1, so row 6 is reported as row 7. The symbol li is
    // refused for its small first letter.
    const std::vector<Case> cases = {
        {{{"FR", 0, 0, 0}}, 1, 1, 0, "Orbital grid: no MINI basis for FR."},
        {{{"li", 0, 0, 0}, {"H", 1, 0, 0}}, 3, 3, 0, "Orbital grid: no MINI basis for li."},
        {{{"U", 0, 0, 0}}, 1, 1, 0, "Orbital grid: no MINI basis for U."},
        // An unrestricted set: rows 0 to 2 NumAO - 1 exist, the next does not.
        {{{"LI", 0, 0, 0}, {"H", 1.6, 0, 0}}, 3, 6, 6, "Orbital grid: there is no orbital in row 7 of 6."},
        {{{"LI", 0, 0, 0}, {"H", 1.6, 0, 0}}, 5, 5, 0, "Orbital grid: the atoms take 3 orbital coefficients, the orbitals have 5."},
    };
    for (const Case& c : cases) {
        const Molecule mol = MiniMol(c.atoms);
        OrbitalState o;
        MiniOrbitals(o, c.numAO, c.rows);
        // A marker value: a refusal has to come before the grid is resized or written.
        o.MOBoxGrid.Values = {4.0};
        Log log;
        EXPECT_FALSE(EvaluateMinimalBasisMO(o, mol, c.row, 2, 2, log)) << c.line;
        EXPECT_NE(log.Text().find(c.line), std::string::npos) << log.Text();
        EXPECT_EQ(o.MOBoxGrid.Values, HugePageVector<double>{4.0});
    }
    // The beta orbital just below the end is evaluated.
    const Molecule mol = MiniMol({{"LI", 0, 0, 0}, {"H", 1.6, 0, 0}});
    OrbitalState o;
    MiniOrbitals(o, 3, 6);
    Log log;
    EXPECT_TRUE(EvaluateMinimalBasisMO(o, mol, 5, 2, 2, log));
}

// ---- the heavy-element selectors ---------------------------------------------------

namespace {

// Tables of caesium to radon for the selector tests. Grid limit 1 with 1 point per Angstrom gives
// M = 1, so a table is the one value at the nucleus; that is enough, as these tests compare table
// pointers and not values.
struct HeavyStore {
    TableGrid g = MiniGrid(1, 1);
    AOTables t;
    GridBox box;
    std::vector<double> coef = std::vector<double>(49, 1.0);
    HeavyStore() {
        std::vector<std::string> all;
        for (int z = 55; z <= 86; ++z) all.push_back(AtomicNumberToAtomName(z));
        CalcMINI(t, g, all);
    }
    // Starts an accumulation for the given symbols, turned to table spelling. No box is laid; the
    // atom indices are filled with zeros, one per atom, in the store's own box, which a later call
    // sets anew.
    MinimalBasisAccumulation Acc(std::vector<std::string> symbols) {
        std::vector<std::string> els;
        for (const std::string& s : symbols) els.push_back(MINITableElement(s));
        box.GridAtomIX.assign(els.size(), 0);
        box.GridAtomIY.assign(els.size(), 0);
        box.GridAtomIZ.assign(els.size(), 0);
        return {t, g, box, coef, els, 0, {}, {}, {}};
    }
    // The element's k-th table in shell order.
    const TGridBoxArray* Nth(const std::string& el, size_t k) {
        // Shell order, not column order: for La k = 25 is 4f xxx, whereas its column 25 is 5s.
        return t.Find(MinimalBasisKey(kMINIBasis, g, el, MINIAOs(el)[k]));
    }
};

std::vector<int> SetSlots(const MinimalBasisAccumulation& a) {
    std::vector<int> out;
    for (int s = 0; s < kAOSlots; ++s)
        if (a.CurrentAtomAOTables[size_t(s)]) out.push_back(s);
    return out;
}

// Slots a to b, both included, followed by the extra ones as given; Range(0, 38, {45}) has 40
// entries.
std::vector<int> Range(int a, int b, std::vector<int> more = {}) {
    std::vector<int> out;
    for (int s = a; s <= b; ++s) out.push_back(s);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

}  // namespace

TEST(MINISelectors, SymbolsAndTheSlotsTheyFill) {
    HeavyStore h;
    struct Case {
        const char* symbol;
        bool (*select)(MinimalBasisAccumulation&, int);
        std::vector<int> slots;
    };
    // Slots have the same meaning across the groups: 0 to 24 are 1s to 4d, 25 to 34 the 4f, 35 the
    // 5s, 36 to 38 the 5p, 39 to 44 the 5d, 45 the 6s and 46 to 48 the 6p. La to Yb leave out 5d
    // and 6p, Cs and Ba also the 4f.
    const std::vector<int> laYb = Range(0, 38, {45});
    const std::vector<Case> cases = {
        {"CS", SelectMINIGridsCsBa, Range(0, 24, {35, 36, 37, 38, 45})},
        {"Cs", SelectMINIGridsCsBa, Range(0, 24, {35, 36, 37, 38, 45})},
        {"Ba", SelectMINIGridsCsBa, Range(0, 24, {35, 36, 37, 38, 45})},
        {"cs", SelectMINIGridsCsBa, {}},
        {"Hg", SelectMINIGridsCsBa, {}},
        {"LA", SelectMINIGridsLaYb, laYb}, {"Ce", SelectMINIGridsLaYb, laYb}, {"PR", SelectMINIGridsLaYb, laYb},
        {"Nd", SelectMINIGridsLaYb, laYb}, {"PM", SelectMINIGridsLaYb, laYb}, {"Sm", SelectMINIGridsLaYb, laYb},
        {"EU", SelectMINIGridsLaYb, laYb}, {"Gd", SelectMINIGridsLaYb, laYb}, {"TB", SelectMINIGridsLaYb, laYb},
        {"Dy", SelectMINIGridsLaYb, laYb}, {"HO", SelectMINIGridsLaYb, laYb}, {"Er", SelectMINIGridsLaYb, laYb},
        {"TM", SelectMINIGridsLaYb, laYb}, {"Yb", SelectMINIGridsLaYb, laYb},
        {"W", SelectMINIGridsLuHg, Range(0, 45)}, {"Lu", SelectMINIGridsLuHg, Range(0, 45)},
        {"TL", SelectMINIGridsTlRn, Range(0, 48)}, {"Pb", SelectMINIGridsTlRn, Range(0, 48)},
        {"BI", SelectMINIGridsTlRn, Range(0, 48)}, {"Po", SelectMINIGridsTlRn, Range(0, 48)},
        {"AT", SelectMINIGridsTlRn, Range(0, 48)}, {"Rn", SelectMINIGridsTlRn, Range(0, 48)},
    };
    for (const Case& c : cases) {
        MinimalBasisAccumulation a = h.Acc({c.symbol});
        // An empty list marks a symbol the selector must refuse: cs for its small letter, Hg
        // because it belongs to another group.
        EXPECT_EQ(c.select(a, 0), !c.slots.empty()) << c.symbol;
        EXPECT_EQ(SetSlots(a), c.slots) << c.symbol;
        // The element's tables in shell order, in the group's slots in slot order.
        for (size_t k = 0; k < c.slots.size(); ++k)
            EXPECT_EQ(a.CurrentAtomAOTables[size_t(c.slots[k])], h.Nth(MINITableElement(c.symbol), k)) << c.symbol << " " << k;
    }
}

TEST(MINISelectors, SlotsKeepEarlierAtomsAndNameTheirTables) {
    HeavyStore h;
    const auto at = [&](const std::string& el, int shell, AOKind k) {
        return h.t.Find(MinimalBasisKey(kMINIBasis, h.g, el, {shell, k}));
    };
    MinimalBasisAccumulation a = h.Acc({"LU", "CS", "CS", "La", "Rn"});
    SelectMINIGridsLuHg(a, 0);
    EXPECT_EQ(a.CurrentAtomAOTables[39], at("Lu", 5, AOKind::Dxx));
    SelectMINIGridsCsBa(a, 1);
    const auto first = a.CurrentAtomAOTables;
    // Cs writes 30 slots, and the 4f and 5d places still hold lutetium's tables. A non-null slot
    // therefore does not show that the current atom has that AO; the group's slot list does.
    for (int s : Range(25, 34, Range(39, 44))) EXPECT_EQ(first[size_t(s)], h.Nth("Lu", size_t(s))) << s;
    EXPECT_EQ(first[0], at("Cs", 1, AOKind::S));
    SelectMINIGridsCsBa(a, 2);
    EXPECT_EQ(a.CurrentAtomAOTables, first);
    SelectMINIGridsLaYb(a, 3);
    EXPECT_EQ(a.CurrentAtomAOTables[25], at("La", 4, AOKind::Fxxx));
    EXPECT_EQ(a.CurrentAtomAOTables[35], at("La", 5, AOKind::S));
    EXPECT_EQ(a.CurrentAtomAOTables[45], at("La", 6, AOKind::S));
    SelectMINIGridsTlRn(a, 4);
    EXPECT_EQ(a.CurrentAtomAOTables[46], at("Rn", 6, AOKind::Px));
}

TEST(MINISelectors, AnElementWithoutTablesIsRefusedNotReadFromAnEarlierAtom) {
    HeavyStore h;
    AOTables onlyCs;
    CalcMINI(onlyCs, h.g, std::vector<std::string>{"Cs"});
    MinimalBasisAccumulation a = h.Acc({"CS", "BA"});
    // The same two atoms with tables for Cs alone, so Ba is an element of the right group whose
    // tables cannot be found.
    MinimalBasisAccumulation b{onlyCs, h.g, a.Box, a.Coef, a.Elements, 0, {}, {}, {}};
    AddMINIMOCsBa(b, 0);
    const auto after = b.CurrentAtomAOTables;
    AddMINIMOCsBa(b, 1);
    // The slots still hold caesium's tables. Reading them would give Ba the functions of Cs, so no
    // share may be added for it.
    EXPECT_EQ(b.CurrentAtomAOTables, after);
    EXPECT_EQ(b.Shares.size(), 1u);
    // The index still moves past barium's columns, 30 + 30 = 60, which keeps a following atom on
    // its own coefficients.
    EXPECT_EQ(b.RunningAOIndex, 60);
    EXPECT_EQ(b.Unfilled, std::vector<std::string>{"Ba"});
}
