#include "gamess/ZMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <unordered_map>

namespace vx {

namespace {

using Coords = std::vector<double>;

double AcosDegrees(double c) { return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / std::numbers::pi; }

double NonZero(double length) { return length == 0 ? 0.01 : length; }

struct V3 {
    double x, y, z;
};
V3 At(const Coords& x, const Coords& y, const Coords& z, int i) {
    return {x[size_t(i)], y[size_t(i)], z[size_t(i)]};
}
V3 Sub(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(const V3& a, const V3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Norm(const V3& a) { return std::sqrt(Dot(a, a)); }

// The earlier atoms of the rule on a cell grid that grows as atoms are added.
// A query looks at the cells in shells of growing Chebyshev radius around the
// query point's cell and stops once no unseen atom can be nearer; where the
// shells would hold more cells than there are atoms it reads every atom
// instead. The answer is the direct search's: the nearest, ties to the
// higher-numbered atom.
class EarlierAtoms {
public:
    EarlierAtoms(const Coords& x, const Coords& y, const Coords& z, int n) : x_(x), y_(y), z_(z) {
        // Coordinates the cells cannot number are read directly.
        for (int i = 0; i < n && usable_; ++i)
            for (double v : {x[size_t(i)], y[size_t(i)], z[size_t(i)]})
                if (!std::isfinite(v) || std::fabs(v) > kLargest) usable_ = false;
        cells_.reserve(size_t(n));
    }

    void Add(int atom) {
        ++count_;
        if (usable_) cells_[Key(CellOf(x_[size_t(atom)]), CellOf(y_[size_t(atom)]), CellOf(z_[size_t(atom)]))].push_back(atom);
    }

    // The added atom other than `skip1` and `skip2` nearest to `atom`; -1 when none.
    int Nearest(int atom, int skip1, int skip2) const {
        const double px = x_[size_t(atom)], py = y_[size_t(atom)], pz = z_[size_t(atom)];
        int best = -1;
        double bestD = 0;
        auto consider = [&](int j) {
            if (j == skip1 || j == skip2) return;
            const double d = Dist(px, py, pz, j);
            if (best < 0 || d < bestD || (d == bestD && j > best)) {
                best = j;
                bestD = d;
            }
        };
        if (!usable_) {
            for (int j = count_ - 1; j >= 0; --j) consider(j);
            return best;
        }
        const int64_t cx = CellOf(px), cy = CellOf(py), cz = CellOf(pz);
        const double budget = 27.0 + 4.0 * count_;
        for (int64_t r = 0;; ++r) {
            const double side = double(2 * r + 1);
            if (side * side * side > budget) {
                // A sparse neighbourhood: every atom is cheaper than the cells.
                best = -1;
                for (int j = count_ - 1; j >= 0; --j) consider(j);
                return best;
            }
            for (int64_t dx = -r; dx <= r; ++dx)
                for (int64_t dy = -r; dy <= r; ++dy) {
                    const bool face = dx == -r || dx == r || dy == -r || dy == r;
                    const int64_t step = face || r == 0 ? 1 : 2 * r;
                    for (int64_t dz = -r; dz <= r; dz += step) {
                        const auto it = cells_.find(Key(cx + dx, cy + dy, cz + dz));
                        if (it == cells_.end()) continue;
                        for (int j : it->second) consider(j);
                    }
                }
            // Atoms beyond shell r lie at least r cells from the query point.
            if (best >= 0 && bestD < double(r) * kCell * (1 - 1e-12) - 1e-9) return best;
        }
    }

private:
    static constexpr double kCell = 2.0;        // Angstrom: a little over a bond
    static constexpr double kLargest = 1.0e12;  // beyond this the cells are not numbered

    static int64_t CellOf(double v) { return int64_t(std::floor(v / kCell)); }
    static uint64_t Key(int64_t x, int64_t y, int64_t z) {
        // 21 bits per axis hold the cell numbers of any realistic model; wider
        // numbers only share keys, which adds candidates but loses none.
        constexpr uint64_t mask = (uint64_t(1) << 21) - 1;
        return (uint64_t(x) & mask) | ((uint64_t(y) & mask) << 21) | ((uint64_t(z) & mask) << 42);
    }
    double Dist(double px, double py, double pz, int j) const {
        const double dx = px - x_[size_t(j)], dy = py - y_[size_t(j)], dz = pz - z_[size_t(j)];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    const Coords &x_, &y_, &z_;
    bool usable_ = true;
    int count_ = 0;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
};

}  // namespace

double ZDistance(const Coords& x, const Coords& y, const Coords& z, int i, int j) {
    const double dx = x[size_t(i)] - x[size_t(j)], dy = y[size_t(i)] - y[size_t(j)], dz = z[size_t(i)] - z[size_t(j)];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double ZAngle(const Coords& x, const Coords& y, const Coords& z, int a, int v, int b) {
    const V3 pv = At(x, y, z, v);
    const V3 u = Sub(At(x, y, z, a), pv), w = Sub(At(x, y, z, b), pv);
    return AcosDegrees(Dot(u, w) / (NonZero(Norm(u)) * NonZero(Norm(w))));
}

double ZTorsion(const Coords& x, const Coords& y, const Coords& z, int p1, int p2, int p3, int p4) {
    const V3 a1 = At(x, y, z, p1), a2 = At(x, y, z, p2), a3 = At(x, y, z, p3), a4 = At(x, y, z, p4);
    const V3 w1 = Cross(Sub(a1, a2), Sub(a3, a2));
    const V3 w2 = Cross(Sub(a2, a3), Sub(a4, a3));
    double phi = AcosDegrees(Dot(w1, w2) / (NonZero(Norm(w1)) * NonZero(Norm(w2))));
    if (Dot(Sub(a3, a2), Cross(Sub(a1, a2), Sub(a4, a3))) < 0) phi = -phi;
    return phi;
}

std::vector<ZMatrixRow> BuildZMatrix(const Coords& x, const Coords& y, const Coords& z, int n) {
    std::vector<ZMatrixRow> rows(size_t(std::max(n, 0)));
    if (n < 2) return rows;
    rows[1].NA = 1;
    rows[1].Bond = ZDistance(x, y, z, 1, 0);
    if (n < 3) return rows;
    {
        const int na = ZDistance(x, y, z, 2, 0) <= ZDistance(x, y, z, 2, 1) ? 0 : 1, nb = 1 - na;
        ZMatrixRow& r = rows[2];
        r.NA = na + 1;
        r.NB = nb + 1;
        r.Bond = ZDistance(x, y, z, 2, na);
        r.Angle = ZAngle(x, y, z, 2, na, nb);
    }
    EarlierAtoms earlier(x, y, z, n);
    for (int i = 0; i < 3; ++i) earlier.Add(i);
    for (int i = 3; i < n; ++i) {
        const int na = earlier.Nearest(i, -1, -1);
        const int nb = earlier.Nearest(na, na, -1);
        const int nc = earlier.Nearest(nb, na, nb);
        ZMatrixRow& r = rows[size_t(i)];
        r.NA = na + 1;
        r.NB = nb + 1;
        r.NC = nc + 1;
        r.Bond = ZDistance(x, y, z, i, na);
        r.Angle = ZAngle(x, y, z, i, na, nb);
        r.Torsion = ZTorsion(x, y, z, nc, nb, na, i);
        earlier.Add(i);
    }
    return rows;
}

}  // namespace vx
