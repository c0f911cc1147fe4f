#pragma once
// Test-only contracted Gaussians, independent of the tables: a basis typed
// from the published STO-3G numbers, each AO evaluated at each point from its
// primitives, and the analytic overlap of two AOs by the one-dimensional
// recurrence of Gaussian products.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "orbitals/GridBox.h"

namespace vxtest {

// One contracted Cartesian function x^lx y^ly z^lz sum c_p N_p exp(-a_p r^2),
// N_p the norm of the primitive alone.
struct GaussAO {
    int lx, ly, lz;
    std::array<double, 3> a, c;
};

inline double DoubleFactorial(int n) { return n <= 1 ? 1.0 : n * DoubleFactorial(n - 2); }

inline double PrimitiveNorm(int lx, int ly, int lz, double a) {
    const int L = lx + ly + lz;
    return std::pow(2 * a / std::numbers::pi, 0.75) * std::pow(4 * a, L / 2.0) /
           std::sqrt(DoubleFactorial(2 * lx - 1) * DoubleFactorial(2 * ly - 1) * DoubleFactorial(2 * lz - 1));
}

// The basis of the elements the tests use, typed from the STO-3G tables:
// exponents per shell, contraction sets per shell type.
struct GaussShell {
    char type;  // 's' (1s), 'p' (an sp shell), 'd'
    int n;      // principal number, for the contraction set
    std::array<double, 3> a;
};

inline const std::map<std::string, std::vector<GaussShell>>& TypedBasis() {
    static const std::map<std::string, std::vector<GaussShell>> b = {
        {"H", {{'s', 1, {3.425251, 0.6239137, 0.1688554}}}},
        {"C", {{'s', 1, {71.61684, 13.0451, 3.530512}}, {'p', 2, {2.941249, 0.6834831, 0.2222899}}}},
        {"O", {{'s', 1, {130.7093, 23.80887, 6.443608}}, {'p', 2, {5.033151, 1.169596, 0.380389}}}},
        {"Cl",
         {{'s', 1, {601.3456, 109.5359, 29.64468}},
          {'p', 2, {38.96042, 9.053563, 2.9445}},
          {'p', 3, {2.211279, 0.6169411, 0.2414666}}}},
        {"K",
         {{'s', 1, {771.5104, 140.5316, 38.03333}},
          {'p', 2, {52.40204, 12.17711, 3.960373}},
          {'p', 3, {3.651584, 1.018783, 0.3987446}},
          {'p', 4, {0.5039823, 0.1860011, 0.08214007}}}},
        {"Fe",
         {{'s', 1, {1447.4, 263.6458, 71.35284}},
          {'p', 2, {111.9195, 26.00768, 8.458505}},
          {'p', 3, {9.052983, 2.525759, 0.988565}},
          {'d', 3, {7.197402, 2.256756, 0.8790621}},
          {'p', 4, {0.455849, 0.1682369, 0.07429521}}}},
        {"Ag",
         {{'s', 1, {4744.522, 864.2205, 233.8918}},
          {'p', 2, {414.9652, 96.42899, 31.3617}},
          {'p', 3, {52.32598, 14.59882, 5.713877}},
          {'d', 3, {11.84791, 3.714931, 1.447057}},
          {'p', 4, {5.58415, 2.060903, 0.9101163}},
          {'d', 4, {2.4866, 1.124694, 0.55249}},
          {'p', 5, {0.3453466, 0.1859484, 0.08213658}}}},
    };
    return b;
}

// The AOs of an element of TypedBasis in column order: an sp shell as s, x,
// y, z; a d shell as xx, yy, zz, xy, xz, yz.
inline std::vector<GaussAO> TypedAOs(const std::string& element) {
    static const std::array<double, 3> s1 = {0.154329, 0.5353281, 0.4446345};
    static const std::array<std::array<double, 3>, 6> sS = {{{0, 0, 0},
                                                             {0, 0, 0},
                                                             {-0.09996723, 0.3995128, 0.7001155},
                                                             {-0.2196204, 0.2255954, 0.9003984},
                                                             {-0.3088441, 0.01960641, 1.131034},
                                                             {-0.3842625, -0.1972562, 1.375495}}};
    static const std::array<std::array<double, 3>, 6> sP = {{{0, 0, 0},
                                                             {0, 0, 0},
                                                             {0.1559163, 0.6076837, 0.3919574},
                                                             {0.0105876, 0.595167, 0.462001},
                                                             {-0.1215469, 0.5715228, 0.5498949},
                                                             {-0.3481694, 0.6290327, 0.6662838}}};
    static const std::array<std::array<double, 3>, 6> sD = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.1686596, 0.5847985, 0.405678}, {0.2308553, 0.6042409, 0.2595769}, {0, 0, 0}}};
    std::vector<GaussAO> out;
    for (const GaussShell& sh : TypedBasis().at(element)) {
        if (sh.type == 's') {
            out.push_back({0, 0, 0, sh.a, s1});
        } else if (sh.type == 'p') {
            out.push_back({0, 0, 0, sh.a, sS[size_t(sh.n)]});
            for (int q = 0; q < 3; ++q) out.push_back({q == 0, q == 1, q == 2, sh.a, sP[size_t(sh.n)]});
        } else {
            const int d[6][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
            for (const auto& l : d) out.push_back({l[0], l[1], l[2], sh.a, sD[size_t(sh.n)]});
        }
    }
    return out;
}

// One atom on the box (its grid indices) with its AOs in column order.
struct GaussAtom {
    int IX, IY, IZ;
    std::vector<GaussAO> aos;
};

// The orbital at every box point within m - 1 steps of each atom, the atoms
// one after the other. On the grid a primitive factors into one-dimensional
// Gaussians, exp(-a r^2) = g(i) g(j) g(k) with g(i) = exp(-a (i h)^2), so
// each is taken from three short tables.
inline std::vector<double> DirectGaussOrbital(const vx::BoxGrid& shape, int m, const std::vector<GaussAtom>& atoms,
                                              const std::vector<double>& coef) {
    std::vector<double> out(shape.Values.size(), 0.0);
    const double h = shape.Step / 0.529177249;
    size_t c = 0;
    for (const GaussAtom& at : atoms) {
        struct Prim {
            size_t ao;
            double cn;                // coefficient times primitive norm
            std::vector<double> g;    // exp(-a (i h)^2), i = 0 .. m - 1
        };
        std::vector<Prim> prims;
        for (size_t q = 0; q < at.aos.size(); ++q) {
            const GaussAO& f = at.aos[q];
            for (size_t p = 0; p < 3; ++p) {
                Prim pr{q, f.c[p] * PrimitiveNorm(f.lx, f.ly, f.lz, f.a[p]), std::vector<double>(size_t(m))};
                for (int i = 0; i < m; ++i) pr.g[size_t(i)] = std::exp(-f.a[p] * (i * h) * (i * h));
                prims.push_back(std::move(pr));
            }
        }
        std::vector<double> radial(at.aos.size());
        for (int i = std::max(0, at.IX - m + 1); i <= std::min(shape.NX - 1, at.IX + m - 1); ++i)
            for (int j = std::max(0, at.IY - m + 1); j <= std::min(shape.NY - 1, at.IY + m - 1); ++j)
                for (int k = std::max(0, at.IZ - m + 1); k <= std::min(shape.NZ - 1, at.IZ + m - 1); ++k) {
                    const int a = i - at.IX, b = j - at.IY, d = k - at.IZ;
                    const size_t ia = size_t(std::abs(a)), ib = size_t(std::abs(b)), id = size_t(std::abs(d));
                    std::fill(radial.begin(), radial.end(), 0.0);
                    for (const Prim& pr : prims) radial[pr.ao] += pr.cn * pr.g[ia] * pr.g[ib] * pr.g[id];
                    const double x = a * h, y = b * h, z = d * h;
                    double v = 0;
                    for (size_t q = 0; q < at.aos.size(); ++q) {
                        const GaussAO& f = at.aos[q];
                        double ang = 1;
                        for (int n = 0; n < f.lx; ++n) ang *= x;
                        for (int n = 0; n < f.ly; ++n) ang *= y;
                        for (int n = 0; n < f.lz; ++n) ang *= z;
                        v += coef[c + q] * ang * radial[q];
                    }
                    out[shape.Index(i, j, k)] += v;
                }
        c += at.aos.size();
    }
    return out;
}

// The overlap of two primitives' one-dimensional factors x^i exp(-a (x-A)^2)
// and x^j exp(-b (x-B)^2), without the common Gaussian prefactor.
inline double Overlap1D(int i, int j, double a, double b, double A, double B) {
    const double p = a + b, P = (a * A + b * B) / p;
    double s[4][4] = {};
    s[0][0] = std::sqrt(std::numbers::pi / p);
    for (int u = 0; u <= i; ++u)
        for (int v = 0; v <= j; ++v) {
            if (u == 0 && v == 0) continue;
            if (u > 0) {
                s[u][v] = (P - A) * s[u - 1][v] + ((u - 1) * (u >= 2 ? s[u - 2][v] : 0) + v * (v >= 1 ? s[u - 1][v - 1] : 0)) / (2 * p);
            } else {
                s[u][v] = (P - B) * s[u][v - 1] + (v - 1) * (v >= 2 ? s[u][v - 2] : 0) / (2 * p);
            }
        }
    return s[i][j];
}

// The overlap of two AOs at centres A and B (bohr).
inline double GaussOverlap(const GaussAO& f, const std::array<double, 3>& A, const GaussAO& g, const std::array<double, 3>& B) {
    double total = 0;
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) {
            const double a = f.a[size_t(p)], b = g.a[size_t(q)];
            double r2 = 0;
            for (int d = 0; d < 3; ++d) r2 += (A[size_t(d)] - B[size_t(d)]) * (A[size_t(d)] - B[size_t(d)]);
            const double pre = std::exp(-a * b / (a + b) * r2);
            const double sx = Overlap1D(f.lx, g.lx, a, b, A[0], B[0]);
            const double sy = Overlap1D(f.ly, g.ly, a, b, A[1], B[1]);
            const double sz = Overlap1D(f.lz, g.lz, a, b, A[2], B[2]);
            total += f.c[size_t(p)] * g.c[size_t(q)] * PrimitiveNorm(f.lx, f.ly, f.lz, a) *
                     PrimitiveNorm(g.lx, g.ly, g.lz, b) * pre * sx * sy * sz;
        }
    return total;
}

}  // namespace vxtest
