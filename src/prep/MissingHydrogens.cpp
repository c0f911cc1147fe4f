/*
 * Works out how many hydrogens each atom lacks and adds them to the session's model.
 * CompleteMissingHydrogens drives it: CheckConRecOrdering gives one bond column per atom,
 * EvaluateMissingHydrogens turns bond lengths, angles and neighbours into a count and a
 * hybridisation label, PlaceMissingHydrogens computes positions, and CompletedModelText writes the
 * new model as text for Refresh. Each step needs the result of the one before. Atom numbers start
 * at 1 and the arrays at 0; row 0 of a column is the atom itself, the rows after it are its
 * partners, and 0 means no partner.
 */
#include "prep/MissingHydrogens.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>

#include "common/FileText.h"
#include "common/Text.h"
#include "edit/AtomEdits.h"
#include "model/Extraction.h"
#include "model/Molecule.h"
#include "model/Rebuild.h"
#include "model/RecordLines.h"
#include "session/Session.h"

namespace vx {

namespace {

// Stands for the position of a number that is no atom.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDeg = 180.0 / std::numbers::pi;

// Tests the number against the coordinate arrays as well as MaxAtmNum, so a partner number
// pointing past the model is caught before it is used as an index.
bool IsAtomNumber(const Molecule& m, int a) {
    return a >= 1 && a <= m.MaxAtmNum && size_t(a) <= m.AtomX.size() && size_t(a) <= m.AtomY.size() &&
           size_t(a) <= m.AtomZ.size();
}

// For a number that is no atom the result is NaN. Distances and angles made from it are NaN too,
// and NaN fails each < and > test, so the rules below fall through to their last branch instead of
// reading out of range.
Point3d Pos(const Molecule& m, int a) {
    if (!IsAtomNumber(m, a)) return {kNaN, kNaN, kNaN};
    const size_t i = size_t(a - 1);
    return {m.AtomX[i], m.AtomY[i], m.AtomZ[i]};
}

Point3d operator-(Point3d a, Point3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3d operator+(Point3d a, Point3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3d operator*(double f, Point3d a) { return {f * a.x, f * a.y, f * a.z}; }
double Dot(Point3d a, Point3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(Point3d a) { return std::sqrt(Dot(a, a)); }
Point3d Cross(Point3d a, Point3d b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The angle in degrees between two vectors, a zero length taken as 0.01,
// the cosine unclamped.
double AngleBetween(Point3d u, Point3d v) {
    double lu = Length(u), lv = Length(v);
    if (lu == 0) lu = 0.01;
    if (lv == 0) lv = 0.01;
    return std::acos(Dot(u, v) / (lu * lv)) * kDeg;
}

// The lower bound is well below 180 to allow for imprecise coordinates: 172 counts as linear, 170
// does not.
bool Linear(double angle) { return angle > 170 && angle <= 180; }

// The element kinds the rules tell apart; symbols are compared exactly.
enum Kind : char { kOther, kH, kC, kN, kO, kP, kS };

// Two-letter elements and lower-case symbols become kOther, which gets no hydrogens.
Kind KindOf(std::string_view e) {
    if (e.size() != 1) return kOther;
    switch (e[0]) {
        case 'H': return kH;
        case 'C': return kC;
        case 'N': return kN;
        case 'O': return kO;
        case 'P': return kP;
        case 'S': return kS;
        default: return kOther;
    }
}

// The number of the last non-zero row among rows `from`..4.
int LastFilledRow(const OrderedColumn& c, int from = 1) {
    // The row number serves as the partner count, so it assumes that partners fill the rows from 1
    // without gaps: partners 5 and 9 in rows 1 and 2 give 2. Rows beyond 4 are not looked at.
    for (int r = 4; r >= from; --r)
        if (c[size_t(r)] != 0) return r;
    return 0;
}

// Holds the rules for each element. It keeps references to the molecule and the columns, so both
// must outlive it. Col and K accept a number that is no atom and answer with an empty column or
// kOther, so the rules need not check partners first.
struct Evaluator {
    const Molecule& m;
    const std::vector<OrderedColumn>& cols;
    std::vector<Kind> kinds;

    const OrderedColumn& Col(int a) const {
        // Static because a reference to it is returned.
        static const OrderedColumn none{};
        return a >= 1 && size_t(a) <= cols.size() ? cols[size_t(a - 1)] : none;
    }
    Kind K(int a) const { return a >= 1 && size_t(a) <= kinds.size() ? kinds[size_t(a - 1)] : kOther; }
    double D(int a, int b) const { return CalcAtomDistance(m, a, b); }
    bool AnyIs(std::initializer_list<int> atoms, Kind k) const {
        for (int a : atoms)
            if (K(a) == k) return true;
        return false;
    }

    // The angle at the single partner b of a carbon or nitrogen a.
    double AngleAtNeighbourCN(int a, int b) const {
        const OrderedColumn& cb = Col(b);
        // With two partners the one that is not `a` is taken, whichever row it is in; with three
        // or more just row 1 is considered. An angle of 0 is not linear, so the callers then
        // decide by bond length.
        const int n = LastFilledRow(cb);
        int x = 0;
        if (n == 2) x = cb[1] == a ? cb[2] : cb[1];
        else if (n >= 3) x = cb[1];
        // One partner only, none at all, or a itself again: an angle of 0.
        if (x == 0 || x == a) return 0;
        return CalcBondAngle(m, a, b, x);
    }
    // Takes the first partner of b other than `a` in rows 1 to 3. The fallback of 120 lies inside
    // the 114 to 135 range in Oxygen, so an oxygen whose neighbour has no other partner is still
    // judged by its bond length.
    double AngleAtNeighbourO(int a, int b) const {
        const OrderedColumn& cb = Col(b);
        for (int r = 1; r <= 3; ++r)
            if (cb[size_t(r)] != 0 && cb[size_t(r)] != a) return CalcBondAngle(m, a, b, cb[size_t(r)]);
        return 120;
    }
    // Looks at row 1 alone. The fallback of 0 is outside the range Sulfur accepts, so no hydrogen
    // is added then.
    double AngleAtNeighbourS(int a, int b) const {
        const int x = Col(b)[1];
        if (x == 0 || x == a) return 0;
        return CalcBondAngle(m, a, b, x);
    }

    // The number of hydrogens to add and the label that later picks the placement. The label views
    // a string literal, so it may be kept in the evaluation after the Evaluator is gone.
    struct Verdict {
        int count = 0;
        std::string_view config;
    };

    // Long bonds mean a saturated carbon that lacks more hydrogens, short ones a double or triple
    // bond. Which bond is measured depends on the hydrogens already present, as their short bonds
    // would mislead the test. A carbon without partners gets none.
    Verdict Carbon(int a, const OrderedColumn& c, int n) const {
        const int p1 = c[1], p2 = c[2], p3 = c[3];
        if (n == 4) return {0, "SP3"};
        if (n == 3) {
            const double d1 = D(a, p1), d2 = D(a, p2), d3 = D(a, p3);
            const int hs = int(K(p1) == kH) + int(K(p2) == kH) + int(K(p3) == kH);
            // With two hydrogens present the longest bond is the one to the heavy atom.
            if (hs >= 2) return std::max({d1, d2, d3}) > 1.39 ? Verdict{1, "SP3"} : Verdict{0, "SP2"};
            // The middle one of three lengths. With one hydrogen it is the shorter bond to a heavy
            // atom: for 1.09, 1.50 and 1.54 it is max(1.09, min(1.50, 1.54)) = 1.50, above 1.39.
            const double middle = std::max(std::min(d1, d2), std::min(std::max(d1, d2), d3));
            const bool longer = hs == 1 ? middle > 1.39 : std::min({d1, d2, d3}) > 1.38;
            // Length alone is not enough: a carbon lying in the plane of its three partners stays
            // SP2 even with long bonds.
            return longer && !AreFourAtomsCoplanar(m, a, p1, p2, p3) ? Verdict{1, "SP3"} : Verdict{0, "SP2"};
        }
        if (n == 2) {
            if (Linear(CalcBondAngle(m, p1, a, p2))) return {0, "SP"};
            const double d1 = D(a, p1), d2 = D(a, p2);
            // One partner is a hydrogen, so the longer bond is the telling one; with two heavy
            // partners the line below uses the shorter. Bonds of 1.53 and 1.33 give 1.33, hence
            // one hydrogen and SP2.
            if (AnyIs({p1, p2}, kH)) return std::max(d1, d2) > 1.4 ? Verdict{2, "SP3"} : Verdict{1, "SP2"};
            return std::min(d1, d2) > 1.41 ? Verdict{2, "SP3"} : Verdict{1, "SP2"};
        }
        if (n == 1) {
            const double d1 = D(a, p1);
            if (Linear(AngleAtNeighbourCN(a, p1))) return d1 < 1.2 ? Verdict{1, "SP"} : Verdict{2, "SP2"};
            // A single bond of 1.54 gives three hydrogens, a double bond of 1.34 two.
            return d1 > 1.38 ? Verdict{3, "SP3"} : Verdict{2, "SP2"};
        }
        return {};
    }

    // Whether partner p has three or more partners and an oxygen among its first three.
    bool NextToOxygen(int p) const {
        const OrderedColumn& cp = Col(p);
        return LastFilledRow(cp) >= 3 && AnyIs({cp[1], cp[2], cp[3]}, kO);
    }

    // Partners next to an oxygen are tested first, since they suggest an amide; after that come
    // nitrogens with a hydrogen, then the angle between the two partners.
    Verdict Nitrogen(int a, const OrderedColumn& c, int n) const {
        const int p1 = c[1], p2 = c[2];
        if (n >= 3) return {0, "SP3"};
        if (n == 2) {
            const double d1 = D(a, p1), d2 = D(a, p2);
            // In an amide the bond to the carbonyl carbon is about 1.33 and the other about 1.46,
            // which gives one hydrogen. If p1 matches, p2 is not tried, even when the lengths
            // fail.
            if (NextToOxygen(p1)) return d1 > 1.26 && d1 < 1.4 && d2 > 1.37 ? Verdict{1, "SP2"} : Verdict{};
            if (NextToOxygen(p2)) return d2 > 1.26 && d2 < 1.4 && d1 > 1.37 ? Verdict{1, "SP2"} : Verdict{};
            if (AnyIs({p1, p2}, kH)) {
                const double l = std::max(d1, d2);
                if (l < 1.3) return {0, "SP2"};
                if (l > 1.3 && l < 1.4) return {1, "SP2"};
                return {1, "SP3"};
            }
            const double angle = CalcBondAngle(m, p1, a, p2);
            // The narrower angles are judged by the longer bond, the wider ones by the shorter. At
            // 107 degrees bonds of 1.34 and 1.38 give one hydrogen; at 120 degrees bonds of 1.34
            // and 1.33 do as well.
            if (angle > 105 && angle < 109.5) return {std::max(d1, d2) > 1.37 ? 1 : 0, "SP2"};
            if (angle >= 109.5) return {std::min(d1, d2) > 1.32 ? 1 : 0, "SP2"};
            return {0, "UNKNOWN"};
        }
        if (n == 1) {
            if (Linear(AngleAtNeighbourCN(a, p1))) return {0, "SP"};
            const double d1 = D(a, p1);
            if (d1 > 1.4) return {2, "SP3"};
            if (d1 > 1.28) return {2, "SP2"};
            return {1, "SP3"};
        }
        return {};
    }

    Verdict Oxygen(int a, const OrderedColumn& c, int n) const {
        if (n >= 2) return {0, "SP3"};
        // An oxygen without partners is taken as a water and gets both hydrogens.
        if (n == 0) return {2, "SP3"};
        const int p1 = c[1];
        if (K(p1) == kS) return {};
        const double angle = AngleAtNeighbourO(a, p1);
        Verdict v{0, "UNKNOWN"};
        // An oxygen on phosphorus gets no hydrogen. Otherwise length decides in this range: 1.36
        // gives a hydroxyl hydrogen, 1.23 a double bond and none.
        if (angle > 114 && angle < 135) v = K(p1) == kP ? Verdict{0, "SP3"} : D(a, p1) > 1.31 ? Verdict{1, "SP3"} : Verdict{0, "SP2"};
        else if (angle > 95 && angle <= 114) v = K(p1) == kP ? Verdict{0, "SP3"} : Verdict{1, "SP3"};
        // The carbonyl oxygen of an amide.
        const OrderedColumn& cp = Col(p1);
        // Stands last because it overrides the verdict from angle and length: an oxygen on a flat
        // carbon with a nitrogen gets no hydrogen, even when its bond is measured too long.
        if (LastFilledRow(cp) == 3 && AreFourAtomsCoplanar(m, p1, cp[1], cp[2], cp[3]) && AnyIs({cp[1], cp[2], cp[3]}, kN))
            v = {0, "SP2"};
        return v;
    }

    Verdict Sulfur(int a, const OrderedColumn& c, int n) const {
        if (n == 2) return {0, "SP3"};
        if (n == 1) {
            const double angle = AngleAtNeighbourS(a, c[1]);
            // A single partner at this angle is read as a thiol and gets one hydrogen.
            return angle > 95 && angle <= 117 ? Verdict{1, "SP3"} : Verdict{0, "UNKNOWN"};
        }
        return {0, "UNKNOWN"};
    }

    Verdict Of(int a) const {
        const OrderedColumn& c = Col(a);
        const int n = LastFilledRow(c);
        switch (K(a)) {
            case kC: return Carbon(a, c, n);
            case kN: return Nitrogen(a, c, n);
            case kO: return Oxygen(a, c, n);
            case kS: return Sulfur(a, c, n);
            default: return {0, "UNKNOWN"};
        }
    }
};

// ---- placement in the frame of the bond to the first partner -------------------------

struct BondFrame {
    Point3d b, u, v, w;
    double length = 0;
};

// The frame of the bond B -> A turned about it by the reference angle that
// B's first partner gives. False when a or b is no atom.
bool MakeFrame(const Molecule& m, const std::vector<OrderedColumn>& cols, int a, int b, BondFrame& f) {
    if (!IsAtomNumber(m, a) || !IsAtomNumber(m, b)) return false;
    const Point3d pa = Pos(m, a), pb = Pos(m, b);
    // Not range-checked against the columns, so the caller must pass a column for each atom of the
    // model, as CheckConRecOrdering does.
    const OrderedColumn& cb = cols[size_t(b - 1)];
    // B without any partner listed: A itself is the reference.
    const int mref = IsAtomNumber(m, cb[1]) ? cb[1] : a;
    const Point3d d = pa - pb;
    // arccos gives angles from 0 to pi, whose sine is never negative, so the sign of d.x is kept
    // apart and put back in u, v and w.
    const double s = d.x >= 0 ? 1 : -1;
    // A bond along the y axis makes rho 0; the small value avoids dividing 0 by 0. Theta is then
    // 90 degrees and u still comes out along y.
    double rho = std::sqrt(d.x * d.x + d.z * d.z);
    if (rho == 0) rho = 0.0001;
    double r = Length(d);
    if (r == 0) r = 0.0001;
    // Clamped: a quotient rounded beyond 1 would give no angle and no position.
    const auto arccos = [](double x) { return std::acos(std::clamp(x, -1.0, 1.0)); };
    const double theta = arccos(d.z / rho), phi = arccos(d.y / r);
    const double st = std::sin(theta), ct = std::cos(theta), sp = std::sin(phi), cp = std::cos(phi);
    const auto u = [&](double sg) { return Point3d{sg * st * sp, cp, ct * sp}; };
    const auto v = [&](double sg) { return Point3d{ct, 0, -sg * st}; };
    const auto w = [&](double sg) { return Point3d{sg * st * cp, -sp, ct * cp}; };

    const Point3d e = Pos(m, mref) - pb;
    const double s2 = e.x >= 0 ? -1 : 1;
    const double p = Dot(e, v(s2)), q = Dot(e, w(s2));
    double g = std::sqrt(p * p + q * q);
    if (g == 0) g = 0.0001;
    double psi = arccos(q / g);
    // Counting from row 2 gives 0 when B has at most one partner; psi then stays as measured. In
    // the other cases the number of partners sets the offset, and with two the frame is not turned
    // at all.
    const int partners = LastFilledRow(cb, 2);
    if (partners >= 4) psi = std::numbers::pi / 3 - psi;
    else if (partners == 3) psi = psi - std::numbers::pi / 2;
    else if (partners == 2) psi = 0;

    const Point3d vs = v(s), ws = w(s);
    f.b = pb;
    f.u = u(s);
    // A plain rotation of the two cross axes about u by psi, so they stay unit vectors at right
    // angles.
    f.v = std::cos(psi) * vs - s * std::sin(psi) * ws;
    f.w = s * std::sin(psi) * vs + std::cos(psi) * ws;
    f.length = Length(d);
    return true;
}

// y is counted from the atom onwards along the bond, not from the partner, while x and z go
// sideways.
Point3d FromTemplate(const BondFrame& f, double x, double y, double z) {
    return f.b + (f.length + y) * f.u + x * f.v + z * f.w;
}

// Each point lies about 1.10 from the atom: sqrt(0.81 + 0.137 + 0.270) = 1.103. With y = 0.37 the
// angle to the bond is about 110 degrees.
constexpr std::array<double, 3> kTetraA{-0.9, 0.37, -0.52}, kTetraB{0.9, 0.37, -0.52}, kTetraC{0, 0.37, 1.04};
// Two points in one plane, about 0.99 from the atom and about 121 degrees from the bond.
constexpr std::array<double, 3> kTrigA{-0.85, 0.51, 0}, kTrigB{0.85, 0.51, 0};

// The template points in the frame of a -> its partner b.
std::vector<Point3d> Templated(const Molecule& m, const std::vector<OrderedColumn>& cols, int a, int b,
                               std::initializer_list<std::array<double, 3>> points) {
    BondFrame f;
    std::vector<Point3d> out;
    // An empty result tells the caller that no frame could be made.
    if (!MakeFrame(m, cols, a, b, f)) return out;
    for (const auto& t : points) out.push_back(FromTemplate(f, t[0], t[1], t[2]));
    return out;
}

std::vector<Point3d> Water(Point3d o, std::mt19937& draw) {
    // The lowest bit of each draw makes a cosine of -1 or 0, so each turn is by 180 or 90 degrees
    // and a water takes one of four orientations. Two numbers are drawn per water, cb first, so a
    // given generator state repeats the same result.
    const double cb = double(draw() & 1u) - 1, ca = double(draw() & 1u) - 1;
    const double sb = std::sqrt(1 - cb * cb), sa = std::sqrt(1 - ca * ca);
    const auto turn = [&](Point3d t) {
        const Point3d x{t.x, t.y * ca - t.z * sa, t.y * sa + t.z * ca};
        return o + Point3d{x.x * cb + x.z * sb, x.y, -x.x * sb + x.z * cb};
    };
    // The lower number gets the second point.
    return {turn({0.007, 0.751, -0.644}), turn({0.002, -0.807, -0.572})};
}

}  // namespace

// The angle at b, in degrees; NaN when one of the numbers is no atom.
double CalcBondAngle(const Molecule& m, int a, int b, int c) {
    const Point3d pb = Pos(m, b);
    return AngleBetween(Pos(m, a) - pb, Pos(m, c) - pb);
}

double CalcAtomDistance(const Molecule& m, int a, int b) { return Length(Pos(m, a) - Pos(m, b)); }

// Compares the normals of the planes a-b-c and a-c-d. The normals of a flat group may point
// opposite ways, so angles near 180 are folded back: 175 becomes 5 and passes the limit of 11. A
// NaN from a missing atom counts as not coplanar.
bool AreFourAtomsCoplanar(const Molecule& m, int a, int b, int c, int d) {
    const Point3d o = Pos(m, a);
    const Point3d n1 = Cross(Pos(m, b) - o, Pos(m, c) - o), n2 = Cross(Pos(m, c) - o, Pos(m, d) - o);
    double angle = AngleBetween(n1, n2);
    if (angle > 169 && angle <= 180) angle = 180 - angle;
    return angle < 11;
}

// Returns exactly one column per atom, so later code can index by atom number - 1. With fewer than
// nine rows in ConRec, each atom counts as having no partners.
std::vector<OrderedColumn> CheckConRecOrdering(const Molecule& m) {
    const int n = std::max(m.MaxAtmNum, 0);
    std::vector<OrderedColumn> out(static_cast<size_t>(n));
    std::vector<char> found(static_cast<size_t>(n), 0);
    // One pass over the columns; the first column naming an atom wins.
    if (m.ConRec.size() >= 9) {
        const size_t columns = m.ConRec[0].size();
        for (size_t c = 0; c < columns; ++c) {
            const int k = m.ConRec[0][c];
            if (k < 1 || k > n || found[size_t(k - 1)]) continue;
            found[size_t(k - 1)] = 1;
            OrderedColumn& col = out[size_t(k - 1)];
            for (size_t r = 0; r < 9; ++r) col[r] = c < m.ConRec[r].size() ? m.ConRec[r][c] : 0;
        }
    }
    // An atom without a column still gets its own number in row 0, which CompletedModelText needs
    // to start that atom's CONECT line.
    for (int k = 1; k <= n; ++k)
        if (!found[size_t(k - 1)]) out[size_t(k - 1)] = OrderedColumn{k, 0, 0, 0, 0, 0, 0, 0, 0};
    return out;
}

int MissingHEvaluation::Sum() const {
    int s = 0;
    for (int c : MissingHCount) s += c;
    return s;
}

// Needs e.OrderedConRec filled beforehand. Atoms without an element entry stay kOther and get no
// hydrogens. With completeHetatmH the counts of all other atoms are set to 0 at the end, while
// their labels remain.
void EvaluateMissingHydrogens(const Molecule& m, MissingHEvaluation& e, bool completeHetatmH) {
    const size_t n = size_t(std::max(m.MaxAtmNum, 0));
    e.MissingHCount.assign(n, 0);
    e.AddHAtomConfig.assign(n, std::string_view());
    Evaluator ev{m, e.OrderedConRec, {}};
    ev.kinds.resize(n, kOther);
    for (size_t i = 0; i < n && i < m.AtomElement.size(); ++i) ev.kinds[i] = KindOf(m.AtomElement[i].str());
    for (size_t i = 0; i < n; ++i) {
        const Evaluator::Verdict v = ev.Of(int(i + 1));
        e.MissingHCount[i] = v.count;
        e.AddHAtomConfig[i] = v.config;
    }
    if (!completeHetatmH) return;
    // The atoms of HETATM records as the model holds them now: the rebuild
    // renumbers the file's serials and puts HETATM records after the ATOM
    // runs, so the serials as read would name other atoms.
    for (size_t i = 0; i < n; ++i)
        if (i >= m.AtomRecordName.size() || m.AtomRecordName[i].str() != "HETATM") e.MissingHCount[i] = 0;
}

// Up to two hydrogens on a carbon with enough partners are placed from the partners' positions;
// most other cases use template points in the frame of the first bond. The result is empty when
// `a` is no atom or has no column, or when count is below 1.
std::vector<Point3d> MissingHydrogenPositions(const Molecule& m, const std::vector<OrderedColumn>& ordered, int a,
                                              int count, std::string_view config, std::mt19937& draw) {
    if (!IsAtomNumber(m, a) || size_t(a) > ordered.size() || count < 1) return {};
    const OrderedColumn& c = ordered[size_t(a - 1)];
    const int p1 = c[1], p2 = c[2], p3 = c[3];
    const Point3d pa = Pos(m, a);
    const Kind kind = a <= int(m.AtomElement.size()) ? KindOf(m.AtomElement[size_t(a - 1)].str()) : kOther;
    const auto mid12 = [&] { return 0.5 * (Pos(m, p1) + Pos(m, p2)); };
    if (count == 1) {
        // Continues the bond straight on: for a bond of 1.2 the hydrogen lies 1.08 away.
        if (config == "SP") return {pa + 0.9 * (pa - Pos(m, p1))};
        // Goes from the midpoint of the two partners through the atom. With bonds of 1.4 at 120
        // degrees the midpoint is 0.7 away, so the hydrogen lies at 1.59 * 0.7 = 1.11. An oxygen
        // goes to the template instead.
        if (config == "SP2" && kind != kO) return {pa + 1.59 * (pa - mid12())};
        if (config == "SP3" && kind == kC) {
            // q lies on the far side of the atom from the midpoint of p1 and p2. It is halfway
            // between p3 and the hydrogen, which therefore points away from all three partners.
            const Point3d q = pa + 0.8 * (pa - mid12());
            return {q + (q - Pos(m, p3))};
        }
        return Templated(m, ordered, a, p1, {kTetraA});
    }
    if (count == 2) {
        if (config == "SP3" && kind == kO && p1 == 0) return Water(pa, draw);
        if (config == "SP3" && kind == kC) {
            const Point3d q = pa + 0.8 * (pa - mid12());
            // At right angles to the plane of the atom and its two partners, so the two hydrogens
            // lie on either side of that plane.
            const Point3d nrm = 0.45 * Cross(Pos(m, p1) - pa, Pos(m, p2) - pa);
            return {q - nrm, q + nrm};
        }
        // The lower number gets the second template point.
        if (config == "SP3") return Templated(m, ordered, a, p1, {kTetraB, kTetraA});
        return Templated(m, ordered, a, p1, {kTrigB, kTrigA});
    }
    return Templated(m, ordered, a, p1, {kTetraA, kTetraB, kTetraC});
}

// Puts the points out atom by atom in ascending order, exactly as many per atom as its count.
// CompletedModelText hands out hydrogen numbers in the same order, so the two must change
// together.
std::vector<Point3d> PlaceMissingHydrogens(const Molecule& m, const MissingHEvaluation& e, std::mt19937& draw) {
    const int n0 = std::min({std::max(m.MaxAtmNum, 0), int(e.MissingHCount.size()), int(e.OrderedConRec.size()),
                             int(e.AddHAtomConfig.size())});
    std::vector<Point3d> out;
    out.reserve(size_t(e.Sum()));
    for (int a = 1; a <= n0; ++a) {
        const int c = e.MissingHCount[size_t(a - 1)];
        if (c <= 0) continue;
        const std::vector<Point3d> hs =
            MissingHydrogenPositions(m, e.OrderedConRec, a, c, e.AddHAtomConfig[size_t(a - 1)], draw);
        // A routine that could place nothing leaves the hydrogens at their atom.
        for (int h = 0; h < c; ++h) out.push_back(size_t(h) < hs.size() ? hs[size_t(h)] : Pos(m, a));
    }
    return out;
}

// Writes the old atoms, then the hydrogens numbered from n0 + 1, then the bonds. With five atoms,
// of which atom 1 lacks three and atom 2 lacks two, hydrogens 6 to 8 belong to atom 1 and 9 to 10
// to atom 2. The atom arrays, counts and columns must have at least n0 entries, as they are
// indexed unchecked.
StringList CompletedModelText(const Molecule& m, const MissingHEvaluation& e, const std::vector<Point3d>& hydrogens) {
    const int n0 = std::max(m.MaxAtmNum, 0);
    const int total = int(hydrogens.size());
    StringList lines;
    // One atom line for each old atom and hydrogen, one CONECT line for each old atom and one back
    // from each hydrogen.
    lines.reserve(size_t(2 * (n0 + total)));
    const auto atomLine = [&](int serial, std::string_view element, double x, double y, double z) {
        std::string& l = lines.emplace_back();
        l.reserve(54);
        AppendRewrittenAtomLine(l, serial, element, x, y, z);
    };
    for (int i = 0; i < n0; ++i)
        atomLine(m.AtomSerial[size_t(i)], m.AtomElement[size_t(i)].str(), m.AtomX[size_t(i)], m.AtomY[size_t(i)],
                 m.AtomZ[size_t(i)]);
    for (int h = 0; h < total; ++h) atomLine(n0 + h + 1, "H", hydrogens[size_t(h)].x, hydrogens[size_t(h)].y,
                                             hydrogens[size_t(h)].z);
    // The last hydrogen number handed out so far.
    int k = n0;
    for (int a = 1; a <= n0; ++a) {
        // Capped by the hydrogens still left, so no CONECT line names an atom that was not
        // written.
        const int c = std::min(e.MissingHCount[size_t(a - 1)], n0 + total - k);
        const OrderedColumn& col = e.OrderedConRec[size_t(a - 1)];
        std::string& line = lines.emplace_back();
        // Room for "CONECT" and twelve fields of five: nine column entries and three hydrogens.
        line.reserve(6 + 5 * 12);
        line = "CONECT";
        for (int v : col)
            if (v != 0) AppendConectField(line, v);
        const int first = k + 1;
        k += std::max(c, 0);
        for (int h = first; h <= k; ++h) AppendConectField(line, h);
        // Kept apart from the loop above: adding to `lines` may move its strings once the reserved
        // room is used up, so `line` is not used from here on.
        for (int h = first; h <= k; ++h) {
            std::string& back = lines.emplace_back();
            back.reserve(16);
            back = "CONECT";
            AppendConectField(back, h);
            AppendConectField(back, a);
        }
    }
    return lines;
}

void CompleteMissingHydrogens(Session& s, bool completeHetatmH, std::mt19937* draw) {
    Molecule& m = s.Mol;
    // Refused before anything is computed, so the model is untouched.
    for (const char* style : {"RainbowWire1", "WirecoloredbychainID1", "WirecoloredbySecondaryStructure1"})
        if (s.Menu.Checked(style)) {
            s.prompt().Message(kUncheckColoredWire);
            return;
        }
    // Returns silently for an empty model or arrays shorter than the atom count, which
    // CompletedModelText would otherwise read past.
    const int n0 = std::max(m.MaxAtmNum, 0);
    if (n0 == 0 || m.AtomSerial.size() < size_t(n0) || m.AtomElement.size() < size_t(n0) ||
        m.AtomX.size() < size_t(n0) || m.AtomY.size() < size_t(n0) || m.AtomZ.size() < size_t(n0))
        return;

    s.log.Add("checking ConRec ordering...");
    MissingHEvaluation e;
    e.OrderedConRec = CheckConRecOrdering(m);
    s.log.Add("Done");
    s.log.Add("evaluating how many hydrogens to be added...");
    EvaluateMissingHydrogens(m, e, completeHetatmH);
    // The dumps borrow the model's WorkLines as scratch space and leave it empty. A failed write
    // is logged and the completion goes on.
    if (s.Verbose()) {
        const std::filesystem::path folder = s.AppFolder / "Work";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        StringList& lines = m.WorkLines;
        lines.clear();
        for (int c : e.MissingHCount) lines.push_back(IntToStr(c));
        if (!SaveLines(folder / "NumMissH.txt", lines)) s.log.Add("Error : cannot write " + (folder / "NumMissH.txt").string());
        lines.clear();
        for (std::string_view w : e.AddHAtomConfig) lines.emplace_back(w);
        if (!SaveLines(folder / "AtomConfig.txt", lines))
            s.log.Add("Error : cannot write " + (folder / "AtomConfig.txt").string());
        lines.clear();
    }
    s.log.Add("Done");

    const int total = e.Sum();
    if (total >= 2) s.log.Add("*** There are " + IntToStr(total) + " missing hydrogens. ***");
    else if (total == 1) s.log.Add("*** There is 1 missing hydrogen. ***");
    else s.log.Add("*** There is NO missing hydrogen. ***");
    if (total == 0) {
        // Rewriting would only drop the residue data; the model stays as it is.
        s.log.Add("Nothing to complete: the model is left as it was.");
        return;
    }
    // Added in 64 bits so that the sum cannot overflow before it is compared.
    if (int64_t(n0) + total > MaxExtractableAtoms) {
        s.prompt().Message("The completed molecule would have " + IntToStr(int64_t(n0) + total) +
                           " atoms, more than " + IntToStr(MaxExtractableAtoms) +
                           ".\r\nNo hydrogen was added.");
        s.log.Add("Warning : " + IntToStr(int64_t(n0) + total) + " atoms would exceed the limit of " +
                  IntToStr(MaxExtractableAtoms) + " atoms. No hydrogen was added.");
        return;
    }

    // Taken after the last refusal and before the first change, so a refused run leaves no undo
    // step.
    SaveUndoCopy(s, "Undo -- Complete Missing Hydrogens");
    s.log.Add("completing missing H...");
    // Declared outside the block because `draw` may point to it until the positions are made. A
    // caller's own generator makes the result repeatable.
    std::mt19937 own;
    if (!draw) {
        own.seed(std::random_device{}());
        draw = &own;
    }

    // The text is finished while the model is still whole; the edit list and rebuild buffer change
    // after that, and Refresh comes last.
    StringList text = CompletedModelText(m, e, PlaceMissingHydrogens(m, e, *draw));
    m.EditConectList.clear();
    m.RebuildBuffer = std::move(text);
    s.log.Add("Done");
    Refresh(s);
    // The rewritten atom lines carry just serial, element and coordinates, so the data behind
    // these two styles is gone.
    s.Menu.SetEnabled("WirecoloredbychainID1", false);
    s.Menu.SetEnabled("WirecoloredbySecondaryStructure1", false);
}

// The check box for HETATM atoms is enabled when there is at least one such line.
MissingHPrefill MakeMissingHPrefill(const Session& s) {
    const PackedLines& lines = s.Mol.MissingHLines;
    const std::string count = IntToStr(int64_t(lines.size()));
    return {"Number of atoms in HETATM record : " + count, count, !lines.empty()};
}

void MissingHForm::Open(const Session& s) {
    const MissingHPrefill p = MakeMissingHPrefill(s);
    CheckBox1Enabled = p.HetatmOnlyEnabled;
    Label5 = p.Count;
}

// One run per window: it closes afterwards even if the completion was refused or found nothing to
// add.
void MissingHForm::Button1Click(Session& s, std::mt19937* draw) {
    if (Closed) return;
    Button1Enabled = false;
    Button1Caption = "Working...";
    CompleteMissingHydrogens(s, CheckBox1, draw);
    FormClose(s);
}

// A second call does nothing, so the close after a run and a later close event do not clash.
void MissingHForm::FormClose(Session& s) {
    if (Closed) return;
    Closed = true;
    s.Menu.SetEnabled("CompleteMissingH1", true);
}

}  // namespace vx
