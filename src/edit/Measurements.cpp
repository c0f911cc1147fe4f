/*
 * Measures distances, angles and dihedrals between picked atoms and writes them to the worksheet.
 * The Complete functions take the last pick from s.Pick, look up the points with MeasuredPosition,
 * log a line if every point exists, and clear the chain whether or not a line was written. The
 * geometry functions work on bare points and keep no state, so they can be used apart from the
 * picks.
 */
#include "edit/Measurements.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "session/Session.h"
#include "common/Text.h"

namespace vx {

namespace {

double Norm(const Point3& a) { return std::sqrt(Dot(a, a)); }

// arccos in degrees of a cosine that rounding may have pushed past +-1.
double AcosDegrees(double cosine) {
    // This must come before the clamp, which lets NaN through; such input reads as 0 degrees.
    if (!(cosine == cosine)) cosine = 1.0;  // NaN from non-finite input
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

std::optional<Point3> FromSet(const std::vector<std::vector<double>>& X, const std::vector<std::vector<double>>& Y,
                              const std::vector<std::vector<double>>& Z, int set, int atom) {
    if (set < 0 || size_t(set) >= X.size() || size_t(set) >= Y.size() || size_t(set) >= Z.size()) return std::nullopt;
    // Atom numbers start at 1, the arrays at 0. The three arrays are checked separately because
    // their lengths may differ.
    const size_t i = size_t(atom - 1);
    if (i >= X[size_t(set)].size() || i >= Y[size_t(set)].size() || i >= Z[size_t(set)].size()) return std::nullopt;
    return Point3{X[size_t(set)][i], Y[size_t(set)][i], Z[size_t(set)][i]};
}

std::string AtomText(int n) { return "#" + IntToStr(n); }

}  // namespace

double Distance(const Point3& a, const Point3& b) { return Norm(Sub(b, a)); }

double BondAngleDegrees(const Point3& a, const Point3& b, const Point3& c) {
    const Point3 u = Sub(a, b), v = Sub(c, b);
    double lu = Norm(u), lv = Norm(v);
    // A zero arm also makes the dot product 0, so coincident atoms give 90 degrees instead of 0/0.
    if (lu == 0) lu = 0.01;
    if (lv == 0) lv = 0.01;
    return AcosDegrees(Dot(u, v) / (lu * lv));
}

// The normals give the size, 0 for cis and 180 for trans, and the triple product gives the sign.
// With p1 = (1,0,0), p2 = (0,0,0), p3 = (0,0,1) and p4 = (0,1,1) the normals are (0,-1,0) and
// (1,0,0), so the result is +90; p4 = (0,-1,1) gives -90.
double DihedralDegrees(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4) {
    const Point3 a = Cross(Sub(p1, p2), Sub(p3, p2));
    const Point3 b = Cross(Sub(p2, p3), Sub(p4, p3));
    double la = Norm(a), lb = Norm(b);
    // If three successive atoms are exactly collinear a normal is zero, the cosine is 0 and the
    // result is 90 degrees.
    if (la == 0) la = 0.01;
    if (lb == 0) lb = 0.01;
    double phi = AcosDegrees(Dot(a, b) / (la * lb));
    if (Dot(Sub(p3, p2), Cross(Sub(p1, p2), Sub(p4, p3))) < 0) phi = -phi;
    return phi;
}

std::optional<Point3> MeasuredPosition(const Session& s, int atom) {
    if (atom < 1) return std::nullopt;
    // The first active view decides alone: if its frame or scan point lacks the atom the result is
    // empty, with no fall back to the model, so one measurement cannot mix coordinate sets.
    if (s.Frames.MultiFrameMode) {
        const AnimationFrame* f = ShownAnimationFrame(s.Frames, s.Mol);
        const size_t i = size_t(atom - 1);
        if (!f || i >= f->X.size() || i >= f->Y.size() || i >= f->Z.size()) return std::nullopt;
        return Point3{f->X[i], f->Y[i], f->Z[i]};
    }
    if (s.Frames.PESViewerOpen) return FromSet(s.Frames.PESX, s.Frames.PESY, s.Frames.PESZ, s.Frames.PESCurrentPoint, atom);
    const Molecule& m = s.Mol;
    const size_t i = size_t(atom - 1);
    // MaxAtmNum limits the atom as well, so entries the arrays may hold beyond it are not
    // measured.
    if (atom > m.MaxAtmNum || i >= m.AtomX.size() || i >= m.AtomY.size() || i >= m.AtomZ.size()) return std::nullopt;
    return Point3{m.AtomX[i], m.AtomY[i], m.AtomZ[i]};
}

std::string DistanceLine(int a, int b, const Point3& pa, const Point3& pb) {
    return "Interatomic Distance " + AtomText(a) + " - " + AtomText(b) + " = " + Format("%3.4f", {Distance(pa, pb)}) +
           " Angstrom";
}

void LogBondAngle(Session& s, int a, int b, int c, const Point3& pa, const Point3& pb, const Point3& pc) {
    // The angle line is still written after this one, with the 90 degrees that a zero arm gives.
    if (Distance(pc, pb) == 0) s.log.Add("SelectedAtom3 = SelectedAtom2");
    s.log.Add("Bond Angle " + AtomText(a) + " - " + AtomText(b) + " - " + AtomText(c) + " = " +
              Format("%3.4f", {BondAngleDegrees(pa, pb, pc)}) + " degrees");
}

std::string DihedralLine(const int (&a)[4], const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4) {
    return "Dihedral Angle " + AtomText(a[0]) + " - " + AtomText(a[1]) + " - " + AtomText(a[2]) + " - " +
           AtomText(a[3]) + " = " + Format("%4.4f", {DihedralDegrees(p1, p2, p3, p4)}) + " degrees";
}

void CompleteInteratomicDistance(Session& s) {
    s.Pick.SelectedAtom2 = s.Pick.PickedAtom;
    // A pick of nothing writes no line but still ends the chain. The two atoms are not compared,
    // so picking one atom twice logs a distance of 0.
    if (s.Pick.SelectedAtom2 != 0) {
        const auto p1 = MeasuredPosition(s, s.Pick.SelectedAtom1);
        const auto p2 = MeasuredPosition(s, s.Pick.SelectedAtom2);
        if (p1 && p2)
            s.log.Add(DistanceLine(s.Pick.SelectedAtom1, s.Pick.SelectedAtom2, *p1, *p2));
    }
    s.Pick.SelectedAtom1 = 0;
    s.Pick.SelectedAtom2 = 0;
}

void CompleteBondAngle(Session& s) {
    s.Pick.SelectedAtom3 = s.Pick.PickedAtom;
    const int a1 = s.Pick.SelectedAtom1, a2 = s.Pick.SelectedAtom2, a3 = s.Pick.SelectedAtom3;
    // A repeated atom would leave a zero arm or two equal arms, so no line is written for it.
    if (a3 != 0 && a1 != a2 && a2 != a3 && a1 != a3) {
        const auto p1 = MeasuredPosition(s, a1), p2 = MeasuredPosition(s, a2), p3 = MeasuredPosition(s, a3);
        if (p1 && p2 && p3) {
            LogBondAngle(s, a1, a2, a3, *p1, *p2, *p3);
        }
    }
    // Clearing happens on every path, so the next pick starts a new chain even after a refused
    // one.
    s.Pick.SelectedAtom1 = 0;
    s.Pick.SelectedAtom2 = 0;
    s.Pick.SelectedAtom3 = 0;
}

void CompleteDihedralAngle(Session& s) {
    s.Pick.SelectedAtom4 = s.Pick.PickedAtom;
    const int a[4] = {s.Pick.SelectedAtom1, s.Pick.SelectedAtom2, s.Pick.SelectedAtom3, s.Pick.SelectedAtom4};
    // Only the last pick is tested for 0 here; an earlier 0 is refused by MeasuredPosition, which
    // returns empty below 1.
    bool distinct = a[3] != 0;
    for (int i = 0; i < 4 && distinct; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (a[i] == a[j]) distinct = false;
    if (distinct) {
        std::optional<Point3> p[4];
        bool all = true;
        // The lookup stands left of && so that it runs for all four atoms; the points are
        // dereferenced only when each was found.
        for (int i = 0; i < 4; ++i) all = (p[i] = MeasuredPosition(s, a[i])).has_value() && all;
        if (all)
            s.log.Add(DihedralLine(a, *p[0], *p[1], *p[2], *p[3]));
    }
    s.Pick.SelectedAtom1 = s.Pick.SelectedAtom2 = s.Pick.SelectedAtom3 = s.Pick.SelectedAtom4 = 0;
}

}  // namespace vx
