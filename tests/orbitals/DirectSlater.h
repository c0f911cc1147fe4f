#pragma once
// A test-only Slater evaluator, independent of the tables: normalisations
// from the closed forms N^2 = c zeta^(2n+1) / (d pi), each AO evaluated at
// each point from scratch.
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "orbitals/GridBox.h"

namespace vxtest {

enum class Ang { S, X, Y, Z, X2Y2, XZ, Z2, YZ, XY };

// N^2 = Num zeta^(2n+1) / (Den pi) per principal number and angular form.
inline double DirectNorm(Ang a, int n, double zeta) {
    struct Row {
        double s[2], p[2], dOff[2], dX2Y2[2], dZ2[2];
    };
    static const Row rows[] = {
        {{1, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},
        {{1, 3}, {1, 1}, {0, 1}, {0, 1}, {0, 1}},
        {{2, 45}, {2, 15}, {2, 3}, {1, 6}, {1, 18}},
        {{1, 315}, {1, 105}, {1, 21}, {1, 84}, {1, 252}},
        {{2, 14175}, {2, 4725}, {2, 945}, {1, 1890}, {1, 5670}},
        {{2, 467775}, {2, 155925}, {0, 1}, {0, 1}, {0, 1}},
    };
    const Row& r = rows[n - 1];
    const double* f = a == Ang::S                                 ? r.s
                      : (a == Ang::X || a == Ang::Y || a == Ang::Z) ? r.p
                      : a == Ang::X2Y2                            ? r.dX2Y2
                      : a == Ang::Z2                              ? r.dZ2
                                                                  : r.dOff;
    if (f[0] == 0) throw std::logic_error("no closed form");
    return std::sqrt(f[0] * std::pow(zeta, 2 * n + 1) / (f[1] * std::numbers::pi));
}

inline int DirectL(Ang a) { return a == Ang::S ? 0 : (a == Ang::X || a == Ang::Y || a == Ang::Z) ? 1 : 2; }

// The AO at (x, y, z) bohr from its nucleus.
inline double DirectAO(Ang a, int n, double zeta, double x, double y, double z) {
    const double r2 = x * x + y * y + z * z, r = std::sqrt(r2);
    double ang = 1;
    switch (a) {
        case Ang::S: ang = 1; break;
        case Ang::X: ang = x; break;
        case Ang::Y: ang = y; break;
        case Ang::Z: ang = z; break;
        case Ang::X2Y2: ang = x * x - y * y; break;
        case Ang::XZ: ang = x * z; break;
        case Ang::Z2: ang = 3 * z * z - r2; break;
        case Ang::YZ: ang = y * z; break;
        case Ang::XY: ang = x * y; break;
    }
    return DirectNorm(a, n, zeta) * std::pow(r, n - 1 - DirectL(a)) * ang * std::exp(-zeta * r);
}

struct DirectAOSpec {
    Ang a;
    int n;
    double zeta;
};

// The AOs of one atom in column order, and where it sits on the box.
struct DirectAtom {
    int IX, IY, IZ;
    std::vector<DirectAOSpec> aos;
};

// The orbital at every point of a box of the given shape, each atom summed
// over its cube of (2m - 1)^3 points; coefficients in column order.
inline std::vector<double> DirectOrbital(const vx::BoxGrid& shape, int m, const std::vector<DirectAtom>& atoms,
                                         const std::vector<double>& coef) {
    std::vector<double> out(shape.Values.size(), 0.0);
    size_t c = 0;
    const double h = shape.Step / 0.529177249;
    for (const DirectAtom& at : atoms) {
        for (int i = std::max(0, at.IX - m + 1); i <= std::min(shape.NX - 1, at.IX + m - 1); ++i)
            for (int j = std::max(0, at.IY - m + 1); j <= std::min(shape.NY - 1, at.IY + m - 1); ++j)
                for (int k = std::max(0, at.IZ - m + 1); k <= std::min(shape.NZ - 1, at.IZ + m - 1); ++k) {
                    double v = 0;
                    for (size_t q = 0; q < at.aos.size(); ++q)
                        v += coef[c + q] *
                             DirectAO(at.aos[q].a, at.aos[q].n, at.aos[q].zeta, (i - at.IX) * h, (j - at.IY) * h,
                                      (k - at.IZ) * h);
                    out[shape.Index(i, j, k)] += v;
                }
        c += at.aos.size();
    }
    return out;
}

inline std::vector<DirectAOSpec> DirectSP(int n, double zs, double zp) {
    return {{Ang::S, n, zs}, {Ang::X, n, zp}, {Ang::Y, n, zp}, {Ang::Z, n, zp}};
}
inline std::vector<DirectAOSpec> DirectSPD(int n, double zs, double zp, int nd, double zd) {
    auto v = DirectSP(n, zs, zp);
    for (Ang a : {Ang::X2Y2, Ang::XZ, Ang::Z2, Ang::YZ, Ang::XY}) v.push_back({a, nd, zd});
    return v;
}

}  // namespace vxtest
