/*
 * Tabulates contracted Gaussian shells on one octant of a cubic grid and answers which shells and
 * AOs an element has in this basis. CalcMINI turns each centre entry into a canonical symbol,
 * looks up its rows by atomic number, and hands each row to Tabulate. That reserves one table per
 * Cartesian component in the store and calls the kernel matching the shell's label. The kernels
 * pack their arguments into arrays, and all of them end in FillShell, which does the arithmetic.
 * The component orders of kP, kD and kFOrder tie everything together: they decide which table
 * FillShell writes as well as the order of the AO lists.
 */
#include "orbitals/MINITables.h"

#include <algorithm>
#include <cmath>

#include "model/Rebuild.h"
#include "common/ParallelSlabs.h"
#include "common/Units.h"

namespace vx {

namespace {

// These three orders must agree with the table indices in FillShell's switch. Reordering one alone
// would file values under the wrong AO key without any error.
constexpr AOKind kP[] = {AOKind::Px, AOKind::Py, AOKind::Pz};
constexpr AOKind kD[] = {AOKind::Dxx, AOKind::Dyy, AOKind::Dzz, AOKind::Dxy, AOKind::Dxz, AOKind::Dyz};
// Fxxx has to stay first and the ten kinds together: MINIColumnAOs finds the f block by its Fxxx
// and moves it as ten entries.
constexpr AOKind kFOrder[] = {AOKind::Fxxx, AOKind::Fyyy, AOKind::Fzzz, AOKind::Fxxy, AOKind::Fxxz,
                              AOKind::Fyyx, AOKind::Fyyz, AOKind::Fzzx, AOKind::Fzzy, AOKind::Fxyz};

// The norm of a primitive of exponent a for the component types of a shell:
// type 0 the pure powers (s; p; xx; xxx), 1 the squares times a linear
// factor (xxy), 2 the products of distinct axes (xy; xyz).
double Norm(int l, int type, double a) {
    const double pi3 = kPi * kPi * kPi;
    // Each norm is written under a single fourth root. For l = 2, (2a/pi)^(3/4) * 4a is the fourth
    // root of 8a^3/pi^3 * 256a^4 = 2048a^7/pi^3, and the division by sqrt(3) for xx turns into the
    // 9 beneath it.
    switch (l) {
        case 0: return std::pow(2 * a / kPi, 0.75);
        case 1: return std::pow(128 * a * a * a * a * a / pi3, 0.25);
        case 2: {
            const double a7 = a * a * a * a * a * a * a;
            return std::pow(2048 * a7 / (type == 0 ? 9 * pi3 : pi3), 0.25);
        }
        // For l = 3 the divisors sqrt(15) of xxx and sqrt(3) of xxy become 225 and 9 under the
        // fourth root; xyz has none.
        default: {
            const double a9 = a * a * a * a * a * a * a * a * a;
            return std::pow(32768 * a9 / (type == 0 ? 225 * pi3 : type == 1 ? 9 * pi3 : pi3), 0.25);
        }
    }
}

// Fills the tables of one shell of angular number l (1, 3, 6 or 10 tables
// in component order), one pass over the octant with the exponentials of
// each point shared by all of them.
void FillShell(int l, std::span<TGridBoxArray* const> tables, const TableGrid& g, std::span<const double> a,
               std::span<const double> c) {
    // A negative M counts as 0: the tables then end up empty and the loops below do nothing.
    const int m = std::max(g.M, 0);
    const size_t total = size_t(m) * size_t(m) * size_t(m);
    for (TGridBoxArray* t : tables) {
        t->Values = {};
        t->M = m;
    }
    // All tables reach their full size before the workers start, so that these only write to
    // existing elements and no vector is resized while shared.
    for (TGridBoxArray* t : tables) t->Values.assign(total, 0.0);
    const size_t np = a.size();
    // Room for four primitives at most, as in e below, so a must not be longer than 4 and c must
    // be at least as long as a.
    double cn[3][4] = {};  // c_p N_p per component type
    for (int type = 0; type < 3; ++type)
        for (size_t p = 0; p < np; ++p) cn[type][p] = c[p] * Norm(l, type, a[p]);
    // Up to 4096 points (M = 16) one thread does the work; M = 17, with 4913 points, is the first
    // to use g.Threads. A worker writes only the points whose i lies in its slab, so the tables
    // need no lock.
    ForEachSlab(m, total > 4096 ? g.Threads : 1, [&](int i0, int i1) {
        // Declared inside the lambda so that each slab has its own exponentials.
        double e[4];
        for (int i = i0; i < i1; ++i) {
            // The grid step is in Angstrom but the exponents are in bohr^-2, so the coordinates
            // are converted before they enter r2 or the Cartesian factors.
            const double x = g.H * i / kBohrInAngstrom;
            for (int j = 0; j < m; ++j) {
                const double y = g.H * j / kBohrInAngstrom;
                // k runs fastest: with m = 10 the point (2, 3, 4) is at (2 * 10 + 3) * 10 + 4 =
                // 234. WalkPlanes in MOAccumulation.cpp reads its tables with this same layout.
                const size_t row = (size_t(i) * size_t(m) + size_t(j)) * size_t(m);
                for (int k = 0; k < m; ++k) {
                    const double z = g.H * k / kBohrInAngstrom;
                    const double r2 = x * x + y * y + z * z;
                    for (size_t p = 0; p < np; ++p) e[p] = std::exp(-a[p] * r2);
                    double rad[3] = {0, 0, 0};
                    // The components of an s or p shell share one norm, so one radial sum is
                    // enough; d and f shells need separate sums because their norms differ by
                    // component type.
                    for (int type = 0; type < (l == 0 || l == 1 ? 1 : 3); ++type)
                        for (size_t p = 0; p < np; ++p) rad[type] += cn[type][p] * e[p];
                    const size_t at = row + size_t(k);
                    switch (l) {
                        case 0: tables[0]->Values[at] = rad[0]; break;
                        case 1:
                            tables[0]->Values[at] = x * rad[0];
                            tables[1]->Values[at] = y * rad[0];
                            tables[2]->Values[at] = z * rad[0];
                            break;
                        // The squares take the type 0 sum and the mixed products the type 2 sum,
                        // in the order of kD.
                        case 2:
                            tables[0]->Values[at] = x * x * rad[0];
                            tables[1]->Values[at] = y * y * rad[0];
                            tables[2]->Values[at] = z * z * rad[0];
                            tables[3]->Values[at] = x * y * rad[2];
                            tables[4]->Values[at] = x * z * rad[2];
                            tables[5]->Values[at] = y * z * rad[2];
                            break;
                        // Tables 0 to 2 are the cubes, 3 to 8 a square times another axis, and 9
                        // is xyz, each group with the radial sum of its own norm.
                        default:
                            tables[0]->Values[at] = x * x * x * rad[0];
                            tables[1]->Values[at] = y * y * y * rad[0];
                            tables[2]->Values[at] = z * z * z * rad[0];
                            tables[3]->Values[at] = x * x * y * rad[1];
                            tables[4]->Values[at] = x * x * z * rad[1];
                            tables[5]->Values[at] = y * y * x * rad[1];
                            tables[6]->Values[at] = y * y * z * rad[1];
                            tables[7]->Values[at] = z * z * x * rad[1];
                            tables[8]->Values[at] = z * z * y * rad[1];
                            tables[9]->Values[at] = x * y * z * rad[2];
                            break;
                    }
                }
            }
        }
    });
}

// The local arrays only have to last for the FillShell call, which takes them as spans and sizes
// itself by the number of exponents.
void FillS(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3, double c1, double c2, double c3) {
    TGridBoxArray* const t[] = {&s};
    const double a[] = {a1, a2, a3}, c[] = {c1, c2, c3};
    FillShell(0, t, g, a, c);
}

void FillP(TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g, double a1, double a2,
           double a3, double c1, double c2, double c3) {
    TGridBoxArray* const t[] = {&px, &py, &pz};
    const double a[] = {a1, a2, a3}, c[] = {c1, c2, c3};
    FillShell(1, t, g, a, c);
}

void FillD(TGridBoxArray& xx, TGridBoxArray& yy, TGridBoxArray& zz, TGridBoxArray& xy, TGridBoxArray& xz,
           TGridBoxArray& yz, const TableGrid& g, double a1, double a2, double a3, double c1, double c2, double c3) {
    TGridBoxArray* const t[] = {&xx, &yy, &zz, &xy, &xz, &yz};
    const double a[] = {a1, a2, a3}, c[] = {c1, c2, c3};
    FillShell(2, t, g, a, c);
}

// Any letter other than s, p or d is taken as f, matching the default branch in Tabulate.
std::vector<AOKind> KindsOf(char l) {
    switch (l) {
        case 's': return {AOKind::S};
        case 'p': return {std::begin(kP), std::end(kP)};
        case 'd': return {std::begin(kD), std::end(kD)};
        default: return {std::begin(kFOrder), std::end(kFOrder)};
    }
}

// One shell of an element into the store, through the kernel of its label.
void Tabulate(AOTables& t, const TableGrid& g, std::string_view element, const MINIShellRow& r) {
    std::vector<TGridBoxArray*> tables;
    // The addresses are collected while further tables are still being put, so this relies on Put
    // leaving the tables already in the store where they are.
    for (AOKind k : KindsOf(r.L)) tables.push_back(&t.Put(MinimalBasisKey(kMINIBasis, g, element, {r.N, k}), {}));
    const auto& a = r.Exponents;
    const auto& c = r.Coefficients;
    using SKernel = void (*)(TGridBoxArray&, const TableGrid&, double, double, double, double, double, double);
    using PKernel = void (*)(TGridBoxArray&, TGridBoxArray&, TGridBoxArray&, const TableGrid&, double, double,
                             double, double, double, double);
    using DKernel = void (*)(TGridBoxArray&, TGridBoxArray&, TGridBoxArray&, TGridBoxArray&, TGridBoxArray&,
                             TGridBoxArray&, const TableGrid&, double, double, double, double, double, double);
    // The kernel arrays are indexed by the principal number, with nullptr where no such shell
    // exists, such as 1p or 2d. Nothing checks r.N, so a row must keep to 1 to 6 for s, 2 to 6 for
    // p and 3 to 5 for d.
    constexpr SKernel s[] = {nullptr,        CalcMINIGrid1s, CalcMINIGrid2s, CalcMINIGrid3s,
                             CalcMINIGrid4s, CalcMINIGrid5s, CalcMINIGrid6s};
    constexpr PKernel p[] = {nullptr,        nullptr,        CalcMINIGrid2p, CalcMINIGrid3p,
                             CalcMINIGrid4p, CalcMINIGrid5p, CalcMINIGrid6p};
    constexpr DKernel d[] = {nullptr, nullptr, nullptr, CalcMINIGrid3d, CalcMINIGrid4d, CalcMINIGrid5d};
    TGridBoxArray** q = tables.data();
    switch (r.L) {
        case 's': s[r.N](*q[0], g, a[0], a[1], a[2], c[0], c[1], c[2]); break;
        case 'p': p[r.N](*q[0], *q[1], *q[2], g, a[0], a[1], a[2], c[0], c[1], c[2]); break;
        case 'd': d[r.N](*q[0], *q[1], *q[2], *q[3], *q[4], *q[5], g, a[0], a[1], a[2], c[0], c[1], c[2]); break;
        // Every f row goes to a 4f kernel whatever its N. Only here is Primitives consulted; s, p
        // and d shells use the first three exponents and coefficients.
        default: {
            FTables f;
            std::copy_n(q, 10, f.begin());
            if (r.Primitives == 4) CalcMINIGrid4fFour(f, g, a[0], a[1], a[2], a[3], c[0], c[1], c[2], c[3]);
            else CalcMINIGrid4f(f, g, a[0], a[1], a[2], c[0], c[1], c[2]);
        }
    }
}

}  // namespace

// The returned pointers refer to the rows behind MINIRows and not to copies, so they are valid
// only as long as that storage is.
std::vector<const MINIShellRow*> MINIShellsOf(std::string_view element) {
    std::vector<const MINIShellRow*> out;
    const int z = element.empty() ? 0 : AtomNameToAtomicNumber(std::string(element));
    if (z == 0) return out;
    const std::span<const MINIShellRow> rows = MINIRows();
    // The binary search needs the rows sorted by Z. If the element has no row, first stands at the
    // next heavier element or at the end, and the loop below stops at once with an empty result.
    const auto first = std::lower_bound(rows.begin(), rows.end(), z,
                                        [](const MINIShellRow& r, int v) { return r.Z < v; });
    for (auto it = first; it != rows.end() && it->Z == z; ++it) out.push_back(&*it);
    return out;
}

// Each shell is expanded into its components: the shells 1s 2s 2p give five AOs, 1s, 2s, 2px, 2py
// and 2pz. Tabulate uses the same KindsOf, so list and tables keep the same order.
std::vector<MinimalAO> MINIAOs(std::string_view element) {
    std::vector<MinimalAO> out;
    for (const MINIShellRow* r : MINIShellsOf(element))
        for (AOKind k : KindsOf(r->L)) out.push_back({r->N, k});
    return out;
}

std::vector<MinimalAO> MINIColumnAOs(std::string_view element) {
    std::vector<MinimalAO> out = MINIAOs(element);
    const int z = element.empty() ? 0 : AtomNameToAtomicNumber(std::string(element));
    // Atomic numbers 57 to 70 are lanthanum to ytterbium, the elements whose coefficient columns
    // depart from the tabulation order.
    if (z >= 57 && z <= 70) {
        // 1s .. 4d, then 5s 5p before the ten 4f.
        const auto f = std::find_if(out.begin(), out.end(), [](const MinimalAO& a) { return a.Kind == AOKind::Fxxx; });
        // The 14 entries are the ten 4f followed by 5s and the three 5p. With all earlier shells
        // present the 4f start at index 25; the rotation puts 5s 5p at 25 to 28 and the 4f at 29
        // to 38, leaving a later 6s in place. With fewer than 14 entries the order is left alone.
        if (f != out.end() && out.end() - f >= 14) std::rotate(f, f + 10, f + 14);
    }
    return out;
}

// Going to the atomic number and back gives one spelling per element, so "CS" and "Cs" lead to the
// same table keys.
std::string MINITableElement(std::string_view e) {
    const int z = AtomNameToAtomicNumber(std::string(e));
    return z ? AtomicNumberToAtomName(z) : std::string();
}

// The s kernels all compute the same sum. The principal number adds no power of r; 1s and 6s
// differ only in the exponents and coefficients passed in.
void CalcMINIGrid1s(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3) {
    FillS(s, g, a1, a2, a3, c1, c2, c3);
}
void CalcMINIGrid2s(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3) {
    FillS(s, g, a1, a2, a3, c1, c2, c3);
}
void CalcMINIGrid3s(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3) {
    FillS(s, g, a1, a2, a3, c1, c2, c3);
}
void CalcMINIGrid4s(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3) {
    FillS(s, g, a1, a2, a3, c1, c2, c3);
}
void CalcMINIGrid5s(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3) {
    FillS(s, g, a1, a2, a3, c1, c2, c3);
}
void CalcMINIGrid6s(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3) {
    FillS(s, g, a1, a2, a3, c1, c2, c3);
}
// As with s, the p kernels differ only by label, and each table is x, y or z times one shared
// radial sum.
void CalcMINIGrid2p(TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g, double a1,
                    double a2, double a3, double c1, double c2, double c3) {
    FillP(px, py, pz, g, a1, a2, a3, c1, c2, c3);
}
void CalcMINIGrid3p(TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g, double a1,
                    double a2, double a3, double c1, double c2, double c3) {
    FillP(px, py, pz, g, a1, a2, a3, c1, c2, c3);
}
void CalcMINIGrid4p(TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g, double a1,
                    double a2, double a3, double c1, double c2, double c3) {
    FillP(px, py, pz, g, a1, a2, a3, c1, c2, c3);
}
void CalcMINIGrid5p(TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g, double a1,
                    double a2, double a3, double c1, double c2, double c3) {
    FillP(px, py, pz, g, a1, a2, a3, c1, c2, c3);
}
void CalcMINIGrid6p(TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g, double a1,
                    double a2, double a3, double c1, double c2, double c3) {
    FillP(px, py, pz, g, a1, a2, a3, c1, c2, c3);
}
// The tables must be passed as xx, yy, zz, xy, xz, yz: the first three get the norm of a square,
// the last three that of a product.
void CalcMINIGrid3d(TGridBoxArray& xx, TGridBoxArray& yy, TGridBoxArray& zz, TGridBoxArray& xy, TGridBoxArray& xz,
                    TGridBoxArray& yz, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3) {
    FillD(xx, yy, zz, xy, xz, yz, g, a1, a2, a3, c1, c2, c3);
}
void CalcMINIGrid4d(TGridBoxArray& xx, TGridBoxArray& yy, TGridBoxArray& zz, TGridBoxArray& xy, TGridBoxArray& xz,
                    TGridBoxArray& yz, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3) {
    FillD(xx, yy, zz, xy, xz, yz, g, a1, a2, a3, c1, c2, c3);
}
void CalcMINIGrid5d(TGridBoxArray& xx, TGridBoxArray& yy, TGridBoxArray& zz, TGridBoxArray& xy, TGridBoxArray& xz,
                    TGridBoxArray& yz, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3) {
    FillD(xx, yy, zz, xy, xz, yz, g, a1, a2, a3, c1, c2, c3);
}
// All ten pointers must be set, since FillShell writes through each of them.
void CalcMINIGrid4f(const FTables& f, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3) {
    const double a[] = {a1, a2, a3}, c[] = {c1, c2, c3};
    FillShell(3, f, g, a, c);
}
// Same sum as CalcMINIGrid4f with a fourth term; FillShell takes the count from the array length.
void CalcMINIGrid4fFour(const FTables& f, const TableGrid& g, double a1, double a2, double a3, double a4, double c1,
                        double c2, double c3, double c4) {
    const double a[] = {a1, a2, a3, a4}, c[] = {c1, c2, c3, c4};
    FillShell(3, f, g, a, c);
}

// An element listed twice is tabulated twice under the same keys, which costs time but gives the
// same values.
void CalcMINI(AOTables& t, const TableGrid& g, std::span<const std::string> centres) {
    for (const std::string& entry : centres) {
        const std::string element = MINITableElement(entry);
        // Entries that name no element are skipped here, while an element without rows passes and
        // simply adds no table.
        if (element.empty()) continue;
        for (const MINIShellRow* r : MINIShellsOf(element)) Tabulate(t, g, element, *r);
    }
}

}  // namespace vx
