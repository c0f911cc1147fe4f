/*
 * Computes where a hydrogen added to an atom lands, from the points of that atom and its bonded
 * neighbours. The position routines build a BondFrame on the bond P-Q, take a fixed offset from Q
 * in it, in some cases turned about the bond to follow a third atom, and map the result back to
 * model coordinates. PlaceHydrogen collects the partners, works out Kind and a default point, then
 * picks a routine by partner count and angle or keeps the default. The model is only read, and
 * nothing is kept between calls.
 */
#include "edit/HydrogenPlacement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/Connectivity.h"
#include "model/Molecule.h"

namespace vx {

namespace {

// Rounding can carry a cosine just past 1, where acos gives NaN; the clamp turns 1.0000001 into an
// angle of 0.
double Acos(double c) { return std::acos(std::clamp(c, -1.0, 1.0)); }


// The frame on the bond from P to Q: u along the bond, el across it in the XZ
// plane, eb completing the set; local points (l, a, b) are P + l el + a u + b eb.
struct BondFrame {
    // The origin is P, not Q, so callers add dlen to the along-bond coordinate to start from Q.
    Point3 p, u, el, eb;
    double dlen = 0;

    BondFrame(const Point3& from, const Point3& to) : p(from) {
        const Point3 d = Sub(to, from);
        dlen = std::sqrt(Dot(d, d));
        // Acos yields 0 to 180 degrees and loses the sign of d.x, so h carries it: d = (-1, 0, 0)
        // gives t1 = t2 = 90 degrees and u.x = h * s2 * s1 = -1.
        const double h = d.x < 0 ? -1 : 1;
        double rho = std::sqrt(d.x * d.x + d.z * d.z);
        // A bond parallel to Y has no direction in the XZ plane; the substitute makes the ratio 0,
        // so t1 is 90 degrees, el is -Z and the frame stays complete.
        if (rho == 0) rho = 1e-4;
        const double t1 = Acos(d.z / rho);
        const double t2 = Acos(d.y / (dlen == 0 ? 1e-4 : dlen));
        const double s1 = std::sin(t1), c1 = std::cos(t1), s2 = std::sin(t2), c2 = std::cos(t2);
        u = {h * s2 * s1, c2, s2 * c1};
        el = {c1, 0, -h * s1};
        eb = {h * c2 * s1, -s2, c2 * c1};
    }
    Point3 Global(double l, double a, double b) const {
        return {p.x + l * el.x + a * u.x + b * eb.x, p.y + l * el.y + a * u.y + b * eb.y,
                p.z + l * el.z + a * u.z + b * eb.z};
    }
    // The angle that turns the frame so that S lies along +eb, and its side.
    void TurnTowards(const Point3& s, double& phi, double& j) const {
        const Point3 g = Sub(s, p);
        const double ls = Dot(g, el), bs = Dot(g, eb);
        double root = std::sqrt(ls * ls + bs * bs);
        // S on the bond line has no side; the substitute then gives phi = 90 degrees and j = 1
        // instead of a division by zero.
        if (root == 0) root = 1e-4;
        phi = Acos(bs / root);
        j = ls < 0 ? -1 : 1;
    }
};

Point3 OnBond(const Point3& p, const Point3& q, double l0, double a0, double b0) {
    const BondFrame f(p, q);
    return f.Global(l0, f.dlen + a0, b0);
}

// The offset is written as if S lay along +b, then turned by phi to the side j. With l0 = 0 and b0
// = 1 it becomes (j sin phi, cos phi), the direction of S, so a negative b0 points away from S.
Point3 Turned(const Point3& p, const Point3& q, const Point3& s, double l0, double a0, double b0) {
    const BondFrame f(p, q);
    double phi = 0, j = 1;
    f.TurnTowards(s, phi, j);
    const double l = l0 * std::cos(phi) + b0 * j * std::sin(phi);
    const double b = -l0 * j * std::sin(phi) + b0 * std::cos(phi);
    return f.Global(l, f.dlen + a0, b);
}

}  // namespace

// The offset (-0.9, 0.37, -0.52) is about 1.10 long, and its 0.37 beyond Q makes an angle of about
// 109.6 degrees with the bond back to P.
Point3 CalcHydrogenPosition(const Point3& p, const Point3& q) { return OnBond(p, q, -0.9, 0.37, -0.52); }
Point3 CalcHydrogenPosition2(const Point3& p, const Point3& q) { return OnBond(p, q, 0.9, 0.37, -0.52); }
Point3 CalcHydrogenPosition3(const Point3& p, const Point3& q) { return OnBond(p, q, 0, 0.37, 1.04); }

Point3 CalcHydrogenPosition4(const Point3& p, const Point3& q, const Point3& s) {
    return Turned(p, q, s, -0.88, 0.38, -0.55);
}
Point3 CalcHydrogenPosition5(const Point3& p, const Point3& q, const Point3& s) {
    return Turned(p, q, s, 0.88, 0.38, -0.55);
}
Point3 CalcHydrogenPosition7(const Point3& p, const Point3& q, const Point3& s) {
    // With l0 = 0 the point stays in the plane of P, Q and S; 0.53 along and 0.95 across give a
    // length of about 1.09 and an angle near 119 degrees.
    return Turned(p, q, s, 0, 0.53, -0.95);
}

Point3 CalcHydrogenPosition6(const Point3& p, const Point3& q, const Point3& s, const Point3& t) {
    const BondFrame f(p, q);
    double phi = 0, j = 1;
    f.TurnTowards(s, phi, j);
    const double c = std::cos(phi), sn = std::sin(phi);
    // T in the turned frame, measured along the bond from Q.
    const Point3 g = Sub(t, p);
    const double lt = Dot(g, f.el), at = Dot(g, f.u) - f.dlen, bt = Dot(g, f.eb);
    // This is the inverse of the turn applied to l0 and b0 below, so T can be compared with
    // untwisted offsets.
    const double lt2 = lt * c - bt * j * sn, bt2 = lt * j * sn + bt * c;
    auto dist = [&](double l, double a, double b) {
        return std::sqrt((lt2 - l) * (lt2 - l) + (at - a) * (at - a) + (bt2 - b) * (bt2 - b));
    };
    const double d1 = dist(0.93, 0.35, -0.53), d2 = dist(-1.2, 0.53, -0.77);
    // The hydrogen takes the side whose sample point is farther from T. T at (1.2, 0.5, -0.8) has
    // d1 near 0.4 and d2 near 2.4, so l0 is -0.93; a tie gives +0.93.
    const double l0 = d2 > d1 ? -0.93 : 0.93, b0 = -0.53;
    const double l = l0 * c + b0 * j * sn;
    const double b = -l0 * j * sn + b0 * c;
    return f.Global(l, f.dlen + 0.35, b);
}

HydrogenPlacement PlaceHydrogen(const Molecule& m, int atom) {
    // The shortest array bounds n, and a negative MaxAtmNum counts as 0 before the cast, so any
    // number that passes valid() can be given to point().
    const size_t n = std::min({size_t(std::max(m.MaxAtmNum, 0)), m.AtomX.size(), m.AtomY.size(), m.AtomZ.size()});
    auto point = [&](int k) { return Point3{m.AtomX[size_t(k - 1)], m.AtomY[size_t(k - 1)], m.AtomZ[size_t(k - 1)]}; };
    auto valid = [&](int k) { return k >= 1 && size_t(k) <= n; };

    HydrogenPlacement r;
    Point3 a{};
    std::vector<int> partners;
    if (valid(atom)) {
        a = point(atom);
        const int col = ConRecColumn(m, atom);
        if (col >= 0 && m.ConRec.size() >= 9 && size_t(col) < m.ConRec[0].size()) {
            for (size_t row = 1; row <= 8; ++row) {
                const int p = m.ConRec[row][size_t(col)];
                // A zero ends the partner list, while a partner number out of range is skipped and
                // the reading goes on.
                if (p == 0) break;
                if (valid(p)) partners.push_back(p);
            }
        }
    }
    const size_t count = partners.size();

    // 1-2: classify, and the point the hydrogen points away from.
    double angle = 0;
    // These values stand for no partners and for more than three; the position is then the
    // default, pointing away from the coordinate origin.
    r.Kind = "NONE";
    r.Reference = {0, 0, 0};
    if (count == 1) {
        r.Kind = "SP";
        r.Reference = point(partners[0]);
    } else if (count == 2) {
        const Point3 p1 = point(partners[0]), p2 = point(partners[1]);
        const Point3 v1 = Sub(p1, a), v2 = Sub(p2, a);
        double root = std::sqrt(Dot(v2, v2) * Dot(v1, v1));
        // A partner lying on the atom gives a cosine of 0, hence 90 degrees and "SP3".
        if (root == 0) root = 1e-4;
        angle = Acos(Dot(v2, v1) / root) * 180 / 3.141592653589793;
        // The limit lies between the tetrahedral 109.5 and the trigonal 120 degrees. The choice of
        // routine below tests the same angle, not Kind, so the two limits must stay equal.
        r.Kind = angle > 116 ? "SP2" : "SP3";
        // With two partners the midpoint stands in for the centroid of three.
        r.Reference = {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2};
    } else if (count == 3) {
        r.Kind = "SP3";
        const Point3 p1 = point(partners[0]), p2 = point(partners[1]), p3 = point(partners[2]);
        r.Reference = {(p1.x + p2.x + p3.x) / 3, (p1.y + p2.y + p3.y) / 3, (p1.z + p2.z + p3.z) / 3};
    }

    // 3: 1.1 Angstrom from the atom, away from the reference point.
    const Point3 away = Sub(a, r.Reference);
    const double len = std::sqrt(Dot(away, away));
    // The reference can fall on the atom itself, as with two partners on opposite sides at equal
    // distance; +X then serves as the direction.
    if (len == 0) r.Default = {a.x + 1.1, a.y, a.z};
    else r.Default = {a.x + 1.1 * away.x / len, a.y + 1.1 * away.y / len, a.z + 1.1 * away.z / len};

    // 4: nudged off any partner sharing a coordinate.
    Point3& h = r.Default;
    for (int p : partners) {
        const Point3 q = point(p);
        if (std::fabs(q.x - h.x) < 0.1) h.x += 0.2;
        if (std::fabs(q.y - h.y) < 0.1) h.y += 0.2;
        if (std::fabs(q.z - h.z) < 0.1) h.z += 0.2;
    }

    // 5: the choice.
    r.Position = r.Default;
    if (count == 3) {
        r.Position = CalcHydrogenPosition6(point(partners[0]), a, point(partners[1]), point(partners[2]));
    } else if (count == 2) {
        // When either partner is a hydrogen the default stays. An element list shorter than n is
        // not read, and the partners then count as other elements.
        const bool hydrogen = m.AtomElement.size() >= n &&
                              (m.AtomElement[size_t(partners[0] - 1)] == "H" ||
                               m.AtomElement[size_t(partners[1] - 1)] == "H");
        if (!hydrogen)
            r.Position = angle > 116 ? CalcHydrogenPosition7(point(partners[0]), a, point(partners[1]))
                                     : CalcHydrogenPosition4(point(partners[0]), a, point(partners[1]));
    } else if (count == 1) {
        r.Position = CalcHydrogenPosition(point(partners[0]), a);
    }
    return r;
}

}  // namespace vx
