#include "edit/PrincipalAxes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "session/ModelNeeded.h"
#include "session/Session.h"
#include "edit/AtomEdits.h"
#include "model/ModelGeometry.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

struct MassRow {
    const char* Symbol;
    double Mass;
};

constexpr MassRow kMasses[] = {
    {"H", 1.007825},     {"He", 4.002603},    {"Li", 7.016005},    {"Be", 9.012183},    {"B", 11.009305},
    {"C", 12},           {"N", 14.003074},    {"O", 15.994915},    {"F", 18.998403},    {"Ne", 19.992439},
    {"Na", 22.98977},    {"Mg", 23.985045},   {"Al", 26.981538},   {"Si", 27.976928},   {"P", 30.973763},
    {"S", 31.972072},    {"Cl", 34.968853},   {"Ar", 39.962383},   {"K", 38.963708},    {"Ca", 39.962591},
    {"Sc", 44.955914},   {"Ti", 47.947947},   {"V", 50.943963},    {"Cr", 51.94051},    {"Mn", 54.938046},
    {"Fe", 55.934939},   {"Co", 58.933198},   {"Ni", 57.935347},   {"Cu", 62.929599},   {"Zn", 63.929145},
    {"Ga", 68.925581},   {"Ge", 73.921179},   {"As", 74.921596},   {"Se", 79.916521},   {"Br", 78.918336},
    {"Kr", 83.911506},   {"Rb", 84.9118},     {"Sr", 87.905625},   {"Y", 88.905856},    {"Zr", 89.904708},
    {"Nb", 92.906378},   {"Mo", 97.905405},   {"Tc", 98},          {"Ru", 101.904348},  {"Rh", 102.905503},
    {"Pd", 105.903475},  {"Ag", 106.905095},  {"Cd", 113.903361},  {"In", 114.903875},  {"Sn", 119.902199},
    {"Sb", 120.903824},  {"Te", 129.906229},  {"I", 126.904477},   {"Xe", 131.904148},  {"Cs", 132.905433},
    {"Ba", 137.905236},  {"La", 138.906355},  {"Ce", 139.905442},  {"Pr", 140.907657},  {"Nd", 141.907731},
    {"Pm", 145},         {"Sm", 151.919741},  {"Eu", 152.921243},  {"Gd", 157.924111},  {"Tb", 158.92535},
    {"Dy", 163.929183},  {"Ho", 164.930332},  {"Er", 165.930305},  {"Tm", 168.934225},  {"Yb", 173.938873},
    {"Lu", 174.940785},  {"Hf", 179.946561},  {"Ta", 180.948014},  {"W", 183.950953},   {"Re", 186.955765},
    {"Os", 191.961487},  {"Ir", 192.962942},  {"Pt", 194.964785},  {"Au", 196.96656},   {"Hg", 201.970632},
    {"Tl", 204.97441},   {"Pb", 207.976641},  {"Bi", 208.980388},  {"Po", 209},         {"At", 210},
    {"Rn", 222},
};

using Vec3 = std::array<double, 3>;

struct Tensor {
    double xx = 0, yy = 0, zz = 0, xy = 0, xz = 0, yz = 0;
    Vec3 Apply(const Vec3& v) const {
        return {xx * v[0] + xy * v[1] + xz * v[2], xy * v[0] + yy * v[1] + yz * v[2],
                xz * v[0] + yz * v[1] + zz * v[2]};
    }
};

double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Tensor InertiaTensor(const std::vector<double>& w, const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<double>& z, const std::vector<std::string>& element) {
    Tensor t;
    for (size_t i = 0; i < w.size(); ++i) {
        if (element[i] == "Du") continue;
        const double wi = w[i], xi = x[i], yi = y[i], zi = z[i];
        t.xx += wi * (yi * yi + zi * zi);
        t.yy += wi * (xi * xi + zi * zi);
        t.zz += wi * (xi * xi + yi * yi);
        t.xy -= wi * xi * yi;
        t.xz -= wi * xi * zi;
        t.yz -= wi * yi * zi;
    }
    return t;
}

// The exchange of axes that puts the diagonal of the tensor in ascending
// order: new coordinate k is old coordinate From[k]. An odd exchange is a
// reflection; the new Z is then negated too, so the molecule is only ever
// rotated.
struct AxisExchange {
    std::array<int, 3> From{0, 1, 2};
    bool NegateZ = false;
    Vec3 Apply(const Vec3& p) const {
        Vec3 r{p[size_t(From[0])], p[size_t(From[1])], p[size_t(From[2])]};
        if (NegateZ) r[2] = -r[2];
        return r;
    }
};

}  // namespace

double MostAbundantIsotopeMass(std::string_view symbol) {
    for (const MassRow& r : kMasses) {
        const std::string_view e = r.Symbol;
        if (symbol == e) return r.Mass;
        if (e.size() == 2 && symbol.size() == 2 && symbol[0] == e[0] && symbol[1] == char(e[1] - 'a' + 'A'))
            return r.Mass;
    }
    return 0;
}

void ToPrincipalAxes(Session& s) {
    Molecule& m = s.Mol;
    const size_t n = size_t(std::max(m.MaxAtmNum, 0));
    if (n == 0 || m.AtomX.size() < n || m.AtomY.size() < n || m.AtomZ.size() < n || m.AtomElement.size() < n)
        return;
    Log& log = s.log;
    auto put = [&](const std::string& label, double v) { log.Add(label + FloatToStr(v)); };

    // 1. The molecule as it is, kept for the refusal.
    KeepUndoCopy(m);

    // The work is done on copies; the model changes only when it succeeds.
    std::vector<double> x(m.AtomX.begin(), m.AtomX.begin() + long(n));
    std::vector<double> y(m.AtomY.begin(), m.AtomY.begin() + long(n));
    std::vector<double> z(m.AtomZ.begin(), m.AtomZ.begin() + long(n));
    const std::vector<std::string> element(m.AtomElement.begin(), m.AtomElement.begin() + long(n));
    Vec3 shift{0, 0, 0};
    bool markerMoves = false;
    AxisExchange exchange;
    std::array<Vec3, 3> rotation{Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};

    auto refuse = [&] {
        log.Add("Eigen values of Inertia Tensor are in degenerate.");
        log.Add("Transformation of principal axes are NOT performed!");
        // Nothing of the model was changed: it stays as it was.
        s.Menu.SetCaption("Undo1", "Undo");
        s.Menu.SetEnabled("Undo1", false);
        s.FormPaint();
    };
    auto commit = [&] {
        for (size_t i = 0; i < n; ++i) {
            m.AtomX[i] = x[i];
            m.AtomY[i] = y[i];
            m.AtomZ[i] = z[i];
        }
        if (markerMoves) {
            m.CenterPointX -= shift[0];
            m.CenterPointY -= shift[1];
            m.CenterPointZ -= shift[2];
        }
        ForEachValidSideSet(s, [&](std::vector<double>& sx, std::vector<double>& sy, std::vector<double>& sz) {
            for (size_t i = 0; i < sx.size() && i < sy.size() && i < sz.size(); ++i) {
                const Vec3 p = exchange.Apply({sx[i] - shift[0], sy[i] - shift[1], sz[i] - shift[2]});
                sx[i] = Dot(rotation[0], p);
                sy[i] = Dot(rotation[1], p);
                sz[i] = Dot(rotation[2], p);
            }
        });
        ParseRegularCONECT(s);
    };

    // 2. Centre of mass.
    std::vector<double> w(n);
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
        w[i] = MostAbundantIsotopeMass(element[i]) / 1.6605402 * 10 / 6.0221367;
        total += w[i];
    }
    if (n < 2) {
        shift = {x[0], y[0], z[0]};
        x[0] = y[0] = z[0] = 0;
    } else {
        if (!(total > 0)) return refuse();
        Vec3 c{0, 0, 0};
        for (size_t i = 0; i < n; ++i) {
            c[0] += w[i] * x[i];
            c[1] += w[i] * y[i];
            c[2] += w[i] * z[i];
        }
        shift = {c[0] / total, c[1] / total, c[2] / total};
        markerMoves = true;
        for (size_t i = 0; i < n; ++i) {
            x[i] -= shift[0];
            y[i] -= shift[1];
            z[i] -= shift[2];
        }
    }

    // 3-4. Axis exchange so that the diagonal ascends.
    Tensor t = InertiaTensor(w, x, y, z, element);
    const double a = t.xx, b = t.yy, c = t.zz;
    if (a < b && b < c) {
    } else if (a < c && c < b) {
        exchange = {{0, 2, 1}, true};
        log.Add("Axes Exchanged : Z -> Y  Y -> Z");
    } else if (b < a && a < c) {
        exchange = {{1, 0, 2}, true};
        log.Add("Axes Exchanged : Y -> X  X -> Y");
    } else if (c < a && a < b) {
        exchange = {{2, 0, 1}, false};
        log.Add("Axes Exchanged : Z -> X  X -> Y  Y -> Z");
    } else if (b < c && c < a) {
        exchange = {{1, 2, 0}, false};
        log.Add("Axes Exchanged : Y -> X  Z -> Y  X -> Z");
    } else if (c < b && b < a) {
        exchange = {{2, 1, 0}, true};
        log.Add("Axes Exchanged : Z -> X  X -> Z");
    } else {
        log.Add("Ixx=Iyy, Iyy=Izz, Ixx=Izz, or Ixx=Iyy=Izz");
    }
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = exchange.Apply({x[i], y[i], z[i]});
        x[i] = p[0];
        y[i] = p[1];
        z[i] = p[2];
    }

    // 5-6. The tensor of the exchanged axes.
    t = InertiaTensor(w, x, y, z, element);
    if (!(t.xx < t.yy && t.yy < t.zz)) log.Add("NOT (Ixx < Iyy < Izz)");
    log.Add("   ");
    log.Add("=== Initial Inertia Tensor ===");
    put("Ixx: ", t.xx);
    put("Iyy: ", t.yy);
    put("Izz: ", t.zz);
    put("Ixy: ", t.xy);
    put("Ixz: ", t.xz);
    put("Iyz: ", t.yz);

    // 7.
    if (t.xy == 0 && t.xz == 0 && t.yz == 0) {
        log.Add("*** Inertia Tensor is already diagonalized!");
        return commit();
    }

    // 8. The characteristic polynomial.
    const double A = -(t.xx + t.yy + t.zz);
    const double B = t.xx * t.yy + t.xx * t.zz + t.yy * t.zz - t.xy * t.xy - t.xz * t.xz - t.yz * t.yz;
    const double C = t.xx * t.yz * t.yz + t.yy * t.xz * t.xz + t.zz * t.xy * t.xy - t.xx * t.yy * t.zz -
                     2 * t.xy * t.xz * t.yz;
    auto f = [&](double v) { return ((v + A) * v + B) * v + C; };
    auto df = [&](double v) { return (3 * v + 2 * A) * v + B; };
    log.Add("   ");
    log.Add("*** Characteristic Polynomial of Inertia Tensor ***");
    log.Add("f(x) = x^3 + Ax^2 + Bx+ C");
    log.Add("where ");
    put("A = ", A);
    put("B = ", B);
    put("C = ", C);

    // 9. Critical points.
    const double D = 4 * A * A - 12 * B;
    if (D < 0) log.Add("*** WARNING: Determinant is NEGATIVE! ***");
    const double S1 = (-2 * A - std::sqrt(D)) / 6, S2 = (-2 * A + std::sqrt(D)) / 6;
    if (f(S1) * f(S2) > 0) {
        log.Add("*** WARNING: f(S1)*f(S2) > 0 ***");
        log.Add("There may be imaginary eigen values.");
    }
    log.Add("---------------------------------");
    put("S1: ", S1);
    put("S2: ", S2);
    log.Add("where f'(S1)=0 and f'(S2)=0");
    log.Add("  ");
    log.Add("*** Eigen values of Inertia Tensor ***");

    // 10. One root by Newton's method, the other two by deflation.
    auto newton = [&](double v) {
        for (int k = 0; k < 10000; ++k) {
            const double next = v - f(v) / df(v);
            if (!std::isfinite(next)) return 0.0;
            if (std::fabs(next - v) < 1e-11) return next;
            v = next;
        }
        return 0.0;
    };
    auto deflate = [&](double r, double& lo, double& hi) {
        const double sum = -A - r, prod = -C / r;
        const double root = std::sqrt(sum * sum - 4 * prod);
        lo = (sum - root) / 2;
        hi = (sum + root) / 2;
    };
    double alpha = 0, beta = 0, gamma = 0;
    beta = newton((S1 + S2) / 2);
    if (beta != 0) {
        deflate(beta, alpha, gamma);
    } else if ((alpha = newton(S1 - 1)) != 0) {
        deflate(alpha, beta, gamma);
    } else if ((gamma = newton(S2 + 1)) != 0) {
        deflate(gamma, alpha, beta);
    } else {
        log.Add("All the eigen values are ZERO.");
    }

    // 11.
    put("Alpha = ", alpha);
    put("Beta = ", beta);
    put("Gamma = ", gamma);
    log.Add("   ");
    put("f(Alpha)= ", f(alpha));
    put("f(Beta)= ", f(beta));
    put("f(Gamma)= ", f(gamma));

    // 12. Equal moments, or moments that are not real numbers.
    if (alpha == beta || beta == gamma || alpha == gamma || !std::isfinite(alpha) || !std::isfinite(beta) ||
        !std::isfinite(gamma))
        return refuse();

    // 13. Eigenvectors.
    auto eigenvector = [&](double m1, double m2) {
        Tensor s1 = t, s2 = t;
        s1.xx -= m1, s1.yy -= m1, s1.zz -= m1;
        s2.xx -= m2, s2.yy -= m2, s2.zz -= m2;
        const Vec3 columns[3] = {{s2.xx, s2.xy, s2.xz}, {s2.xy, s2.yy, s2.yz}, {s2.xz, s2.yz, s2.zz}};
        Vec3 v{};
        double len = 0;
        for (const Vec3& col : columns) {
            v = s1.Apply(col);
            len = std::sqrt(Dot(v, v));
            if (!(len < 1e-5)) break;
        }
        return std::pair<Vec3, double>{Vec3{v[0] / len, v[1] / len, v[2] / len}, len};
    };
    const std::pair<Vec3, double> vectors[3] = {eigenvector(beta, gamma), eigenvector(alpha, gamma),
                                                eigenvector(alpha, beta)};
    const char* names[3] = {"Alpha", "Beta", "Gamma"};
    for (int k = 0; k < 3; ++k) {
        const std::string v = "V" + std::to_string(k + 1);
        log.Add("-------------------------------------");
        log.Add(std::string("Eigen Vector for ") + names[k]);
        put(v + "x : ", vectors[k].first[0]);
        put(v + "y : ", vectors[k].first[1]);
        put(v + "z : ", vectors[k].first[2]);
        put("norm : ", vectors[k].second);
    }
    std::array<Vec3, 3> T{vectors[0].first, vectors[1].first, vectors[2].first};

    // 14.
    log.Add("----------------------------");
    log.Add("checking T^-1*T = E");
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) put("t" + std::to_string(3 * i + j + 1) + " : ", Dot(T[size_t(i)], T[size_t(j)]));
    log.Add("");

    // Axes that are not orthonormal (a vector of zero length, or moments so
    // close that their vectors mix) would distort the molecule.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double d = Dot(T[size_t(i)], T[size_t(j)]) - (i == j ? 1 : 0);
            if (!(std::fabs(d) <= 1e-6)) return refuse();
        }

    // 15. A rotation, never a reflection.
    const double det = T[0][0] * (T[1][1] * T[2][2] - T[1][2] * T[2][1]) -
                       T[0][1] * (T[1][0] * T[2][2] - T[1][2] * T[2][0]) +
                       T[0][2] * (T[1][0] * T[2][1] - T[1][1] * T[2][0]);
    if (det > 0) {
        log.Add("Det(T) > 0");
    } else {
        log.Add("Det(T) < 0");
        for (Vec3& v : T)
            for (double& e : v) e = -e;
        log.Add("T(i,j) => -T(i,j) to keep the molecular configuration.");
    }

    // 16.
    log.Add("  ");
    log.Add("=== Diagonalized Inertia Tensor ===");
    log.Add("(values are in amu*Angstrom**2)");
    put("Ixx : ", Dot(T[0], t.Apply(T[0])));
    put("Iyy : ", Dot(T[1], t.Apply(T[1])));
    put("Izz : ", Dot(T[2], t.Apply(T[2])));
    put("Ixy : ", Dot(T[0], t.Apply(T[1])));
    put("Ixz : ", Dot(T[0], t.Apply(T[2])));
    put("Iyz : ", Dot(T[1], t.Apply(T[2])));

    // 17-18.
    rotation = T;
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p{x[i], y[i], z[i]};
        x[i] = Dot(T[0], p);
        y[i] = Dot(T[1], p);
        z[i] = Dot(T[2], p);
    }
    log.Add("Transformation of Principal Axes of Inertia Moment :  done");
    commit();
}

void ToPrincipalAxesClick(Session& s) {
    if (!ModelLoadedFor(s, "moving the whole molecule")) return;
    ToPrincipalAxes(s);
}

}  // namespace vx
