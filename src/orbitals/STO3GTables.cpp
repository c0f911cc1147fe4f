/*
 * Tabulates the STO-3G atomic orbitals of an element on one octant of a cubic grid, so that
 * orbital sums can look values up instead of computing exponentials. CalcSTO3G turns each centre
 * label into an element symbol, lists its shells, scales the expansion exponents by the shell's
 * zeta squared and puts the filled tables into the store under a key of basis, element, shell,
 * kind and grid. All shell types go through one fill routine, which differs by shell only in
 * coefficients, normalization and the Cartesian factors. The constant tables are indexed by the
 * numeric value of STO3GShell, so their row order must match that enumeration.
 */
#include "orbitals/STO3GTables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "common/ParallelSlabs.h"

namespace vx {

namespace {

// Expansion exponents of each shell type for zeta = 1, in the order of
// STO3GShell.
constexpr double kExpansion[7][3] = {
    {2.22766059, 0.405771155, 0.109817512},     // 1s
    {0.994202724, 0.231031333, 0.0751385598},   // 2sp
    {0.482854081, 0.134715063, 0.0527265626},   // 3sp
    {0.246458141, 0.0909585536, 0.0401682564},  // 4sp
    {0.134901001, 0.0726361002, 0.0320846001},  // 5sp
    {0.522911218, 0.163959588, 0.0638663000},   // 3d
    {0.177771721, 0.0804064737, 0.0394985543},  // 4d
};

// Contraction coefficients: s, then p or d, per shell type.
constexpr double kCoefS[7][3] = {
    {0.154329, 0.5353281, 0.4446345},       {-0.09996723, 0.3995128, 0.7001155}, {-0.2196204, 0.2255954, 0.9003984},
    {-0.3088441, 0.01960641, 1.131034},     {-0.3842625, -0.1972562, 1.375495},  {0, 0, 0},
    {0, 0, 0},
};
// The 1s row is zero because that shell has no p part; the last two rows hold d coefficients, the
// others p coefficients. An s and p pair shares its exponents and differs only in these
// coefficients.
constexpr double kCoefPD[7][3] = {
    {0, 0, 0},
    {0.1559163, 0.6076837, 0.3919574},
    {0.0105876, 0.595167, 0.462001},
    {-0.1215469, 0.5715228, 0.5498949},
    {-0.3481694, 0.6290327, 0.6662838},
    {0.1686596, 0.5847985, 0.405678},
    {0.2308553, 0.6042409, 0.2595769},
};

// zeta per element and shell: 1s, 2sp, 3sp, 3d, 4sp, 4d, 5sp; 0: no shell.
struct ZetaRow {
    const char* Element;
    double S1, SP2, SP3, D3, SP4, D4, SP5;
};
// A zero is a marker as well as a number: the shell and orbital lists test the columns for it, so
// an entry set to 0 removes that shell from the element.
constexpr ZetaRow kZeta[] = {
    {"H", 1.24, 0, 0, 0, 0, 0, 0},
    {"He", 1.69, 0, 0, 0, 0, 0, 0},
    {"Li", 2.69, 0.80, 0, 0, 0, 0, 0},
    {"Be", 3.68, 1.15, 0, 0, 0, 0, 0},
    {"B", 4.68, 1.50, 0, 0, 0, 0, 0},
    {"C", 5.67, 1.72, 0, 0, 0, 0, 0},
    {"N", 6.67, 1.95, 0, 0, 0, 0, 0},
    {"O", 7.66, 2.25, 0, 0, 0, 0, 0},
    {"F", 8.65, 2.55, 0, 0, 0, 0, 0},
    {"Ne", 9.64, 2.88, 0, 0, 0, 0, 0},
    {"Na", 10.61, 3.48, 1.21, 0, 0, 0, 0},
    {"Mg", 11.59, 3.90, 1.28, 0, 0, 0, 0},
    {"Al", 12.56, 4.36, 1.39, 0, 0, 0, 0},
    {"Si", 13.53, 4.83, 1.55, 0, 0, 0, 0},
    {"P", 14.50, 5.31, 1.74, 0, 0, 0, 0},
    {"S", 15.47, 5.79, 1.93, 0, 0, 0, 0},
    {"Cl", 16.43, 6.26, 2.14, 0, 0, 0, 0},
    {"Ar", 17.40, 6.74, 2.33, 0, 0, 0, 0},
    {"K", 18.61, 7.26, 2.75, 0, 1.43, 0, 0},
    {"Ca", 19.58, 7.74, 3.01, 0, 1.36, 0, 0},
    {"Sc", 20.56, 8.22, 3.21, 2.33, 1.16, 0, 0},
    {"Ti", 21.54, 8.70, 3.44, 2.68, 1.21, 0, 0},
    {"V", 22.53, 9.18, 3.67, 2.70, 1.25, 0, 0},
    {"Cr", 23.52, 9.66, 3.89, 3.23, 1.29, 0, 0},
    {"Mn", 24.50, 10.13, 4.11, 3.49, 1.32, 0, 0},
    {"Fe", 25.49, 10.61, 4.33, 3.71, 1.36, 0, 0},
    {"Co", 26.47, 11.09, 4.55, 3.94, 1.40, 0, 0},
    {"Ni", 27.46, 11.56, 4.76, 4.16, 1.43, 0, 0},
    {"Cu", 28.44, 12.04, 4.98, 4.38, 1.46, 0, 0},
    {"Zn", 29.43, 12.52, 5.19, 4.61, 1.50, 0, 0},
    {"Ga", 30.42, 12.99, 5.26, 5.26, 1.80, 0, 0},
    {"Ge", 31.40, 13.47, 5.58, 5.58, 2.00, 0, 0},
    {"As", 32.39, 13.94, 5.90, 5.90, 2.12, 0, 0},
    {"Se", 33.37, 14.40, 6.22, 6.22, 2.22, 0, 0},
    {"Br", 34.36, 14.87, 6.54, 6.54, 2.38, 0, 0},
    {"Kr", 35.34, 15.34, 6.86, 6.86, 2.54, 0, 0},
    {"Rb", 36.32, 15.81, 7.18, 7.18, 3.02, 0, 1.90},
    {"Sr", 37.31, 16.28, 7.49, 7.49, 3.16, 0, 1.80},
    {"Y", 38.29, 16.72, 7.97, 3.29, 3.29, 3.46, 1.24},
    {"Zr", 39.27, 17.19, 8.21, 3.48, 3.48, 3.00, 1.29},
    {"Nb", 40.26, 17.66, 8.51, 3.67, 3.67, 2.92, 1.35},
    {"Mo", 41.24, 18.12, 8.82, 3.87, 3.87, 2.99, 1.40},
    {"Tc", 42.22, 18.59, 9.14, 4.05, 4.05, 3.12, 1.45},
    {"Ru", 43.21, 19.05, 9.45, 4.24, 4.24, 3.26, 1.49},
    {"Rh", 44.19, 19.51, 9.77, 4.41, 4.41, 3.42, 1.53},
    {"Pd", 45.17, 19.97, 10.09, 4.59, 4.59, 3.58, 1.57},
    {"Ag", 46.15, 20.43, 10.41, 4.76, 4.76, 3.74, 1.60},
    {"Cd", 47.14, 20.88, 10.74, 4.93, 4.93, 3.96, 1.63},
    {"In", 48.12, 21.33, 11.08, 11.08, 4.65, 4.65, 2.05},
    {"Sn", 49.10, 21.79, 11.39, 11.39, 4.89, 4.89, 2.15},
    {"Sb", 50.08, 22.25, 11.71, 11.71, 5.12, 5.12, 2.20},
    {"Te", 51.07, 22.71, 12.03, 12.03, 5.36, 5.36, 2.28},
    {"I", 52.05, 23.17, 12.35, 12.35, 5.59, 5.59, 2.42},
    {"Xe", 53.03, 23.63, 12.66, 12.66, 5.82, 5.82, 2.57},
};

// The match is exact in case and length, so labels have to pass through STO3GTableElement first.
// The pointer refers to the constant table and stays valid; null means the element has no STO-3G
// data here.
const ZetaRow* ZetaOf(std::string_view element) {
    for (const ZetaRow& r : kZeta)
        if (element == r.Element) return &r;
    return nullptr;
}

// Rounded to 7 significant figures through its decimal form.
double Round7(double v) {
    char buf[32];
    // One digit before the point and six after it make the seven figures, whatever the magnitude.
    // Printing and reading back follow the same locale, so the decimal sign agrees.
    std::snprintf(buf, sizeof buf, "%.6e", v);
    return std::strtod(buf, nullptr);
}

// These two orders fix the sequence of the functions within a shell in STO3GAOs, and they match
// the order in which the fill routine expects its tables.
constexpr AOKind kP[] = {AOKind::Px, AOKind::Py, AOKind::Pz};
constexpr AOKind kD[] = {AOKind::Dxx, AOKind::Dyy, AOKind::Dzz, AOKind::Dxy, AOKind::Dxz, AOKind::Dyz};

bool IsD(STO3GShell s) { return s == STO3GShell::D3 || s == STO3GShell::D4; }

// Fills the tables of one shell: `s` (may be null) and the p or d tables of
// `cart` (px, py, pz or xx .. yz), one pass over the octant with the three
// exponentials of each point shared by all of them.
void FillContracted(STO3GShell shell, TGridBoxArray* s, std::span<TGridBoxArray* const> cart, const TableGrid& g,
                    double a1, double a2, double a3) {
    // A negative count is taken as 0, which leaves empty tables and no work for the loop.
    const int m = std::max(g.M, 0);
    const size_t total = size_t(m) * size_t(m) * size_t(m);
    const auto size = [&](TGridBoxArray* t) {
        t->Values = {};
        t->M = m;
        t->Values.assign(total, 0.0);
    };
    // All tables get their full size before any worker starts, so the threads only write to
    // existing cells and never resize.
    if (s) size(s);
    for (TGridBoxArray* t : cart) size(t);

    constexpr double pi = 3.141592653589793;
    const double a[3] = {a1, a2, a3};
    const size_t type = size_t(shell);
    double cs[3], cc[3], cx[3];  // c_p N_p: s; p or d of xx type; d of xy type
    for (int p = 0; p < 3; ++p) {
        const double al = a[p];
        // Folding the norm of each primitive into its coefficient here keeps powers out of the
        // grid loop. For an s Gaussian the norm is (2a/pi)^(3/4).
        cs[p] = kCoefS[type][p] * std::pow(2 * al / pi, 0.75);
        if (IsD(shell)) {
            const double a7 = al * al * al * al * al * al * al;
            // The xx type carries a norm smaller than the xy type by the fourth root of 9, that is
            // the square root of 3 (about 1.732). This is why d shells need two sets of factors.
            cc[p] = kCoefPD[type][p] * std::pow(2048 * a7 / (9 * pi * pi * pi), 0.25);
            cx[p] = kCoefPD[type][p] * std::pow(2048 * a7 / (pi * pi * pi), 0.25);
        } else {
            // Norm of a p Gaussian, (128 a^5 / pi^3)^(1/4); the factor x, y or z is applied at
            // each grid point. p shells have no mixed products, so cx stays 0.
            cc[p] = kCoefPD[type][p] * std::pow(128 * al * al * al * al * al / (pi * pi * pi), 0.25);
            cx[p] = 0;
        }
    }
    const bool d = IsD(shell);
    // Small tables are not worth starting threads for: M = 16 gives 4096 points and runs on the
    // calling thread, M = 17 gives 4913 and uses g.Threads. Slabs split the first index, so no two
    // workers write the same cell.
    ForEachSlab(m, total > 4096 ? g.Threads : 1, [&](int i0, int i1) {
        for (int i = i0; i < i1; ++i) {
            // The grid step is in angstrom while the exponents are per bohr squared, so
            // coordinates are converted before use. Index 0 lies on the nucleus and only
            // non-negative coordinates are tabulated; signs for the other octants are left to the
            // reader of the tables.
            const double x = g.H * i / kBohrInAngstrom;
            for (int j = 0; j < m; ++j) {
                const double y = g.H * j / kBohrInAngstrom;
                // The last index runs fastest: with M = 10, the point (2, 3, 4) has row (2 * 10 +
                // 3) * 10 = 230 and lands at 234.
                const size_t row = (size_t(i) * size_t(m) + size_t(j)) * size_t(m);
                for (int k = 0; k < m; ++k) {
                    const double z = g.H * k / kBohrInAngstrom;
                    const double r2 = x * x + y * y + z * z;
                    const double e1 = std::exp(-a1 * r2), e2 = std::exp(-a2 * r2), e3 = std::exp(-a3 * r2);
                    const size_t at = row + size_t(k);
                    if (s) s->Values[at] = cs[0] * e1 + cs[1] * e2 + cs[2] * e3;
                    // The 1s shell passes no Cartesian tables, and indexing the empty span below
                    // would be out of bounds.
                    if (cart.empty()) continue;
                    // The radial part shared by px, py and pz, or by xx, yy and zz; only the
                    // Cartesian factor differs between them.
                    const double rc = cc[0] * e1 + cc[1] * e2 + cc[2] * e3;
                    if (!d) {
                        cart[0]->Values[at] = x * rc;
                        cart[1]->Values[at] = y * rc;
                        cart[2]->Values[at] = z * rc;
                    } else {
                        const double rx = cx[0] * e1 + cx[1] * e2 + cx[2] * e3;
                        cart[0]->Values[at] = x * x * rc;
                        cart[1]->Values[at] = y * y * rc;
                        cart[2]->Values[at] = z * z * rc;
                        // The mixed products take rx with the larger norm; swapping it with rc
                        // would scale these three functions wrongly against xx, yy and zz.
                        cart[3]->Values[at] = x * y * rx;
                        cart[4]->Values[at] = x * z * rx;
                        cart[5]->Values[at] = y * z * rx;
                    }
                }
            }
        }
    });
}

void FillSP(STO3GShell shell, TGridBoxArray& s, TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz,
            const TableGrid& g, double a1, double a2, double a3) {
    // The position in this array decides which factor a table gets, so the order must stay x, y,
    // z. The array is local, which is enough because the fill joins its workers before it returns.
    TGridBoxArray* const p[] = {&px, &py, &pz};
    FillContracted(shell, &s, p, g, a1, a2, a3);
}

void FillD(STO3GShell shell, TGridBoxArray& xx, TGridBoxArray& yy, TGridBoxArray& zz, TGridBoxArray& xy,
           TGridBoxArray& xz, TGridBoxArray& yz, const TableGrid& g, double a1, double a2, double a3) {
    TGridBoxArray* const d[] = {&xx, &yy, &zz, &xy, &xz, &yz};
    // A d shell has no s function, so the s table is null and its zero coefficients are never
    // used.
    FillContracted(shell, nullptr, d, g, a1, a2, a3);
}

// One shell of an element into the store.
void Tabulate(AOTables& t, const TableGrid& g, std::string_view element, STO3GShell shell) {
    // The shell must exist for this element. A missing one would give three zero exponents and so
    // tables of zeros; STO3GShellsOf keeps such shells out.
    const std::array<double, 3> a = STO3GExponents(element, shell);
    const int n = STO3GPrincipal(shell);
    const auto table = [&](AOKind kind) -> TGridBoxArray& {
        // Puts an empty table under its key and hands back a reference to be filled in place.
        // Several references are held while further tables are put, so this relies on the store
        // not moving its entries. 3sp and 3d share n = 3 but differ in kind, so their keys do not
        // clash.
        return t.Put(MinimalBasisKey(kSTO3GBasis, g, element, {n, kind}), {});
    };
    switch (shell) {
        case STO3GShell::S1: CalcSTO3GGrid1s(table(AOKind::S), g, a[0], a[1], a[2]); break;
        case STO3GShell::SP2:
        case STO3GShell::SP3:
        case STO3GShell::SP4:
        case STO3GShell::SP5: {
            TGridBoxArray& s = table(AOKind::S);
            TGridBoxArray& px = table(AOKind::Px);
            TGridBoxArray& py = table(AOKind::Py);
            TGridBoxArray& pz = table(AOKind::Pz);
            if (shell == STO3GShell::SP2) CalcSTO3GGrid2sp(s, px, py, pz, g, a[0], a[1], a[2]);
            else if (shell == STO3GShell::SP3) CalcSTO3GGrid3sp(s, px, py, pz, g, a[0], a[1], a[2]);
            else if (shell == STO3GShell::SP4) CalcSTO3GGrid4sp(s, px, py, pz, g, a[0], a[1], a[2]);
            else CalcSTO3GGrid5sp(s, px, py, pz, g, a[0], a[1], a[2]);
            break;
        }
        case STO3GShell::D3:
        case STO3GShell::D4: {
            TGridBoxArray& xx = table(AOKind::Dxx);
            TGridBoxArray& yy = table(AOKind::Dyy);
            TGridBoxArray& zz = table(AOKind::Dzz);
            TGridBoxArray& xy = table(AOKind::Dxy);
            TGridBoxArray& xz = table(AOKind::Dxz);
            TGridBoxArray& yz = table(AOKind::Dyz);
            if (shell == STO3GShell::D3) CalcSTO3GGrid3d(xx, yy, zz, xy, xz, yz, g, a[0], a[1], a[2]);
            else CalcSTO3GGrid4d(xx, yy, zz, xy, xz, yz, g, a[0], a[1], a[2]);
            break;
        }
    }
}

}  // namespace

std::array<double, 3> STO3GContraction(STO3GShell shell, char function) {
    const size_t type = size_t(shell);
    const bool d = IsD(shell);
    // Asking a d shell for 'p', or an sp shell for 'd', gives null and so zeros. An unknown letter
    // on an sp shell still picks a row here, which is why the next line checks the letter as well.
    const double* c = function == 's' ? kCoefS[type] : ((function == 'd') == d ? kCoefPD[type] : nullptr);
    if (!c || (function != 's' && function != 'p' && function != 'd')) return {0, 0, 0};
    return {c[0], c[1], c[2]};
}

std::array<double, 3> STO3GExpansion(STO3GShell shell) {
    const double* e = kExpansion[size_t(shell)];
    return {e[0], e[1], e[2]};
}

int STO3GPrincipal(STO3GShell shell) {
    switch (shell) {
        case STO3GShell::S1: return 1;
        case STO3GShell::SP2: return 2;
        case STO3GShell::SP3: case STO3GShell::D3: return 3;
        case STO3GShell::SP4: case STO3GShell::D4: return 4;
        case STO3GShell::SP5: return 5;
    }
    // Reached only for a value that none of the cases names.
    return 0;
}

double STO3GZeta(std::string_view element, STO3GShell shell) {
    const ZetaRow* r = ZetaOf(element);
    // An unknown element gives the same 0 as a shell the element lacks; callers that must tell
    // them apart have to look at the element first.
    if (!r) return 0;
    switch (shell) {
        case STO3GShell::S1: return r->S1;
        case STO3GShell::SP2: return r->SP2;
        case STO3GShell::SP3: return r->SP3;
        case STO3GShell::SP4: return r->SP4;
        case STO3GShell::SP5: return r->SP5;
        case STO3GShell::D3: return r->D3;
        case STO3GShell::D4: return r->D4;
    }
    return 0;
}

std::array<double, 3> STO3GExponents(std::string_view element, STO3GShell shell) {
    const double zeta = STO3GZeta(element, shell);
    // No shell, no exponents: three zeros let a caller detect this without a separate flag.
    if (zeta == 0) return {0, 0, 0};
    const std::array<double, 3> e = STO3GExpansion(shell);
    // Scaling a function by zeta multiplies its Gaussian exponents by zeta squared. For the first
    // 1s exponent of H, 1.24 * 1.24 * 2.22766059 = 3.4252509, which is rounded to 3.425251.
    return {Round7(zeta * zeta * e[0]), Round7(zeta * zeta * e[1]), Round7(zeta * zeta * e[2])};
}

std::vector<STO3GShell> STO3GShellsOf(std::string_view element) {
    const ZetaRow* r = ZetaOf(element);
    if (!r) return {};
    using S = STO3GShell;
    // Every element of the table has a 1s shell, so it is added without a test.
    std::vector<S> out = {S::S1};
    if (r->SP2) out.push_back(S::SP2);
    if (r->SP3) out.push_back(S::SP3);
    if (r->D4) {  // Y to Xe: 4sp, then 3d and 4d
        out.insert(out.end(), {S::SP4, S::D3, S::D4});
    } else {
        // Reached by H to Sr. From Sc on 3d comes before 4sp; K and Ca have no 3d and go straight
        // to 4sp.
        if (r->D3) out.push_back(S::D3);
        if (r->SP4) out.push_back(S::SP4);
    }
    if (r->SP5) out.push_back(S::SP5);
    return out;
}

std::vector<MinimalAO> STO3GAOs(std::string_view element) {
    const ZetaRow* r = ZetaOf(element);
    if (!r) return {};
    // One entry per basis function, where STO3GShellsOf gives one per shell. C has 1 + 4 = 5
    // entries; Fe has 1 + 4 + 4 + 6 + 4 = 19, since a d shell counts six Cartesian functions.
    std::vector<MinimalAO> out = {{1, AOKind::S}};
    const auto sp = [&](int n) {
        out.push_back({n, AOKind::S});
        for (AOKind k : kP) out.push_back({n, k});
    };
    const auto d = [&](int n) {
        for (AOKind k : kD) out.push_back({n, k});
    };
    if (r->SP2) sp(2);
    if (r->SP3) sp(3);
    // Here 3d precedes 4sp for every element that has it, also from Y on, where STO3GShellsOf puts
    // 4sp first. The two lists must therefore not be walked side by side.
    if (r->D3) d(3);
    if (r->SP4) sp(4);
    if (r->D4) d(4);
    if (r->SP5) sp(5);
    return out;
}

AOTableKey MinimalBasisKey(std::string_view basis, const TableGrid& g, std::string_view element, const MinimalAO& ao) {
    // Both point count and step are in the key, so a table made for another grid is not taken for
    // this one. The thread count is left out because it does not change the values.
    return {std::string(basis), std::string(element), ao.Shell, ao.Kind, g.M, g.H};
}

std::string STO3GTableElement(std::string_view e) {
    // The first letter must already be a capital and labels longer than two characters are
    // refused, so "c" and "Cl1" give an empty string.
    if (e.empty() || e.size() > 2 || e[0] < 'A' || e[0] > 'Z') return {};
    std::string c(e);
    if (c.size() == 2) {
        // Only the second letter is corrected: "CL" becomes "Cl", while "C1" is refused.
        if (c[1] >= 'A' && c[1] <= 'Z') c[1] = char(c[1] - 'A' + 'a');
        else if (c[1] < 'a' || c[1] > 'z') return {};
    }
    // A well-formed symbol without a zeta row, such as "Cs", also gives an empty string.
    return ZetaOf(c) ? c : std::string();
}

void CalcSTO3GGrid1s(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3) {
    // The exponents come from the caller but the coefficients are picked by the shell type, so a1
    // to a3 must be the scaled exponents of this same shell, in table order. That holds for the
    // six functions below too.
    FillContracted(STO3GShell::S1, &s, {}, g, a1, a2, a3);
}
void CalcSTO3GGrid2sp(TGridBoxArray& s, TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g,
                      double a1, double a2, double a3) {
    FillSP(STO3GShell::SP2, s, px, py, pz, g, a1, a2, a3);
}
void CalcSTO3GGrid3sp(TGridBoxArray& s, TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g,
                      double a1, double a2, double a3) {
    FillSP(STO3GShell::SP3, s, px, py, pz, g, a1, a2, a3);
}
void CalcSTO3GGrid4sp(TGridBoxArray& s, TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g,
                      double a1, double a2, double a3) {
    FillSP(STO3GShell::SP4, s, px, py, pz, g, a1, a2, a3);
}
void CalcSTO3GGrid5sp(TGridBoxArray& s, TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g,
                      double a1, double a2, double a3) {
    FillSP(STO3GShell::SP5, s, px, py, pz, g, a1, a2, a3);
}
void CalcSTO3GGrid3d(TGridBoxArray& xx, TGridBoxArray& yy, TGridBoxArray& zz, TGridBoxArray& xy, TGridBoxArray& xz,
                     TGridBoxArray& yz, const TableGrid& g, double a1, double a2, double a3) {
    FillD(STO3GShell::D3, xx, yy, zz, xy, xz, yz, g, a1, a2, a3);
}
void CalcSTO3GGrid4d(TGridBoxArray& xx, TGridBoxArray& yy, TGridBoxArray& zz, TGridBoxArray& xy, TGridBoxArray& xz,
                     TGridBoxArray& yz, const TableGrid& g, double a1, double a2, double a3) {
    FillD(STO3GShell::D4, xx, yy, zz, xy, xz, yz, g, a1, a2, a3);
}

void CalcSTO3G(AOTables& t, const TableGrid& g, std::span<const std::string> centres) {
    for (const std::string& entry : centres) {
        const std::string element = STO3GTableElement(entry);
        // Labels that name no element of the table are skipped silently, so the caller finds no
        // tables for them in the store.
        if (element.empty()) continue;
        // Nothing here looks for an earlier table: an element listed twice is computed twice,
        // under the same keys.
        for (STO3GShell shell : STO3GShellsOf(element)) Tabulate(t, g, element, shell);
    }
}

}  // namespace vx
