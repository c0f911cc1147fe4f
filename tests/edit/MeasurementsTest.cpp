#include <gtest/gtest.h>

#include <cmath>

#include "session/Session.h"
#include "edit/Measurements.h"
#include "edit/Picking.h"

using namespace vx;

namespace {

// A model of plain atoms at the given positions, numbered from 1.
void MeasureFill(Session& s, const std::vector<Point3>& p) {
    Molecule& m = s.Mol;
    m.MaxAtmNum = int(p.size());
    m.AtomX.clear();
    m.AtomY.clear();
    m.AtomZ.clear();
    m.AtomSerial.clear();
    for (size_t i = 0; i < p.size(); ++i) {
        m.AtomX.push_back(p[i].x);
        m.AtomY.push_back(p[i].y);
        m.AtomZ.push_back(p[i].z);
        m.AtomSerial.push_back(int(i) + 1);
    }
}

// Clicks the atoms in order in the given mode and returns what was logged
// (the "Selected Atom" echo off).
std::vector<std::string> Measure(Session& s, const char* item, std::initializer_list<int> atoms) {
    s.Menu.SetChecked("ShowSelectedAtomNumber1", false);
    s.Menu.SetChecked(item, true);
    const size_t mark = s.log.Count();
    for (int a : atoms) AtomPicked(s, a);
    s.Menu.SetChecked(item, false);
    return s.log.Since(mark);
}

double DirectDihedral(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4) {
    // The textbook atan2 form, independent of the arccos route.
    auto sub = [](Point3 a, Point3 b) { return Point3{a.x - b.x, a.y - b.y, a.z - b.z}; };
    auto cross = [](Point3 a, Point3 b) {
        return Point3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    auto dot = [](Point3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const Point3 b1 = sub(p2, p1), b2 = sub(p3, p2), b3 = sub(p4, p3);
    const Point3 n1 = cross(b1, b2), n2 = cross(b2, b3);
    const double len = std::sqrt(dot(b2, b2));
    const Point3 m1 = cross(n1, Point3{b2.x / len, b2.y / len, b2.z / len});
    return std::atan2(dot(m1, n2), dot(n1, n2)) * 180.0 / M_PI;
}

}  // namespace

TEST(Measurements, InteratomicDistanceLineAndChainCleared) {
    Session s;
    std::vector<Point3> p(8);
    p[6] = {1.5, 0, 0};  // atom 7
    MeasureFill(s, p);
    EXPECT_EQ(Measure(s, "InteratomicDistance1", {3, 7}),
              std::vector<std::string>{"Interatomic Distance #3 - #7 = 1.5000 Angstrom"});
    EXPECT_EQ(s.Pick.SelectedAtom1, 0);
    EXPECT_EQ(s.Pick.SelectedAtom2, 0);
    // The same atom twice measures 0.
    EXPECT_EQ(Measure(s, "InteratomicDistance1", {7, 7}),
              std::vector<std::string>{"Interatomic Distance #7 - #7 = 0.0000 Angstrom"});
}

TEST(Measurements, BondAngleLinesAndRefusals) {
    Session s;
    MeasureFill(s, {{1, 0, 0}, {0, 0, 0}, {0, 2, 0}, {-1, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(Measure(s, "BondAngle1", {1, 2, 3}),
              std::vector<std::string>{"Bond Angle #1 - #2 - #3 = 90.0000 degrees"});
    // The first atom again as the third: nothing, and the chain is clear.
    EXPECT_TRUE(Measure(s, "BondAngle1", {1, 2, 1}).empty());
    EXPECT_EQ(s.Pick.SelectedAtom1 + s.Pick.SelectedAtom2 + s.Pick.SelectedAtom3, 0);
    // A straight line is 180, never "NAN".
    EXPECT_EQ(Measure(s, "BondAngle1", {1, 2, 4}),
              std::vector<std::string>{"Bond Angle #1 - #2 - #4 = 180.0000 degrees"});
    // A third atom on top of the second: the note, then the angle of a 0.01 arm.
    EXPECT_EQ(Measure(s, "BondAngle1", {1, 2, 5}),
              (std::vector<std::string>{"SelectedAtom3 = SelectedAtom2", "Bond Angle #1 - #2 - #5 = 90.0000 degrees"}));
}

TEST(Measurements, CollinearAndPlanarAtomsNeverGiveNaN) {
    // Points whose cosines round past -1 or +1 in double arithmetic
    // (t = 0.1, 0.3 and 123.456 do).
    for (double t : {0.1, 0.3, 1.1, 2.7, 1e-3, 123.456}) {
        const Point3 a{0.1 * t, 0.2 * t, 0.3 * t}, b{0, 0, 0}, c{-0.7 * t, -1.4 * t, -2.1 * t}, d{0.3 * t, 0.6 * t, 0.9 * t};
        const double straight = BondAngleDegrees(a, b, c);
        const double folded = BondAngleDegrees(a, b, d);
        EXPECT_TRUE(std::isfinite(straight) && std::isfinite(folded)) << t;
        EXPECT_NEAR(straight, 180.0, 1e-5);
        EXPECT_NEAR(folded, 0.0, 1e-5);
        const Point3 q1{1.1 * t, 0.7 * t, 0}, q2{0, 0, 0}, q3{0.3 * t, -2.9 * t, 0}, q4{-1.3 * t, 0.9 * t, 0};
        EXPECT_TRUE(std::isfinite(DihedralDegrees(q1, q2, q3, q4))) << t;
    }
}

TEST(Measurements, DihedralSignsAndPlanarCases) {
    Session s;
    // 1-2-3 in the xy plane; atom 4 trans, atom 5 cis, atoms 6 and 7 out of the
    // plane on either side (the sign is that of (P3-P2).((P1-P2)x(P4-P3))).
    MeasureFill(s, {{1, 1, 0}, {0, 0, 0}, {0, -1.5, 0}, {-1, -2.5, 0}, {1, -2.5, 0}, {0, -2.5, 1}, {0, -2.5, -1}});
    EXPECT_EQ(Measure(s, "DihedralAngle1", {1, 2, 3, 4}),
              std::vector<std::string>{"Dihedral Angle #1 - #2 - #3 - #4 = 180.0000 degrees"});
    EXPECT_EQ(Measure(s, "DihedralAngle1", {1, 2, 3, 5}),
              std::vector<std::string>{"Dihedral Angle #1 - #2 - #3 - #5 = 0.0000 degrees"});
    const auto plus = Measure(s, "DihedralAngle1", {1, 2, 3, 6});
    const auto minus = Measure(s, "DihedralAngle1", {1, 2, 3, 7});
    ASSERT_EQ(plus.size(), 1u);
    ASSERT_EQ(minus.size(), 1u);
    EXPECT_EQ(plus[0], "Dihedral Angle #1 - #2 - #3 - #6 = 90.0000 degrees");
    EXPECT_EQ(minus[0], "Dihedral Angle #1 - #2 - #3 - #7 = -90.0000 degrees");
    // A repeated atom ends the chain without a line.
    EXPECT_TRUE(Measure(s, "DihedralAngle1", {1, 2, 3, 1}).empty());
    EXPECT_EQ(s.Pick.SelectedAtom1 + s.Pick.SelectedAtom2 + s.Pick.SelectedAtom3 + s.Pick.SelectedAtom4, 0);
}

TEST(Measurements, DihedralAgreesWithTheAtan2Form) {
    const Point3 pts[] = {{0.3, 1.2, -0.4}, {1.1, 0.2, 0.5}, {2.4, 0.9, 0.1}, {3.0, -0.5, 1.7},
                          {-1.2, 0.4, 2.2}, {0.7, -1.9, -0.8}};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 6; ++k)
                for (int l = 0; l < 6; ++l) {
                    if (i == j || i == k || i == l || j == k || j == l || k == l) continue;
                    // Both forms agree in magnitude; the measurement's sign
                    // convention is the opposite of the atan2 form's.
                    EXPECT_NEAR(DihedralDegrees(pts[i], pts[j], pts[k], pts[l]),
                                -DirectDihedral(pts[i], pts[j], pts[k], pts[l]), 1e-9);
                }
}

TEST(Measurements, ShownFrameOrScanPointIsMeasured) {
    Session s;
    MeasureFill(s, {{0, 0, 0}, {1, 0, 0}});
    s.Frames.FrameX = {{0, 0}, {0, 3}};
    s.Frames.FrameY = {{0, 0}, {0, 0}};
    s.Frames.FrameZ = {{0, 0}, {0, 0}};
    s.Frames.MultiFrameMode = true;
    s.Frames.CurrentFrame = 1;
    EXPECT_EQ(Measure(s, "InteratomicDistance1", {1, 2}),
              std::vector<std::string>{"Interatomic Distance #1 - #2 = 3.0000 Angstrom"});
    s.Frames.MultiFrameMode = false;
    s.Frames.PESViewerOpen = true;
    s.Frames.PESX = {{0, 2}};
    s.Frames.PESY = {{0, 0}};
    s.Frames.PESZ = {{0, 0}};
    EXPECT_EQ(Measure(s, "InteratomicDistance1", {1, 2}),
              std::vector<std::string>{"Interatomic Distance #1 - #2 = 2.0000 Angstrom"});
    // A frame that lacks the atom measures nothing and does not crash.
    s.Frames.PESX = {{0}};
    EXPECT_TRUE(Measure(s, "InteratomicDistance1", {1, 2}).empty());
}
