// Hydrogen positions: the seven routines on the worked examples and on bonds
// in every direction, and the placement rule of "Add Hydrogen".
#include <gtest/gtest.h>

#include <cmath>

#include "edit/AtomEdits.h"
#include "edit/HydrogenPlacement.h"
#include "EditTestSupport.h"

using namespace vx;
using namespace vxtest;

namespace {

void ExpectNear(const Point3& got, const Point3& want, double tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// The angle of c around the axis a-b, seen from a, relative to d (degrees, 0-180).
double AroundBond(const Point3& a, const Point3& b, const Point3& c, const Point3& d) {
    return std::fabs(DihedralDegrees(c, a, b, d));
}

TEST(HydrogenPosition, BondAlongX) {
    const Point3 p{0, 0, 0}, q{1.5, 0, 0};
    ExpectNear(CalcHydrogenPosition(p, q), {1.87, 0.52, 0.9}, 1e-9, "1");
    ExpectNear(CalcHydrogenPosition2(p, q), {1.87, 0.52, -0.9}, 1e-9, "2");
    ExpectNear(CalcHydrogenPosition3(p, q), {1.87, -1.04, 0}, 1e-9, "3");
}

TEST(HydrogenPosition, TrigonalAndTetrahedralExamples) {
    ExpectNear(CalcHydrogenPosition7({-1.34, 0, 0}, {0, 0, 0}, {0.67, 1.16, 0}), {0.53, -0.95, 0}, 1e-9, "7");
    const Point3 q{0, 0, 0}, p{0.889, 0.889, 0.889}, s{0.889, -0.889, -0.889};
    ExpectNear(CalcHydrogenPosition6(p, q, s, {-0.889, 0.889, -0.889}), {-0.635, -0.643, 0.672}, 0.005, "6");
    ExpectNear(CalcHydrogenPosition6(p, q, s, {-0.889, -0.889, 0.889}), {-0.635, 0.672, -0.643}, 0.005, "6'");
}

// Bond length, angle P-Q-H and the turn around the bond hold for bonds in
// every direction, the axes (where the frame needs its stand-in) included.
TEST(HydrogenPosition, GeometryHoldsForEveryBondDirection) {
    const Point3 dirs[] = {{1.5, 0, 0}, {-1.5, 0, 0}, {0, 1.5, 0}, {0, -1.5, 0}, {0, 0, 1.5},
                           {0, 0, -1.5}, {0.8, -0.9, 0.7}, {-1.1, 0.4, -0.6}};
    for (const Point3& d : dirs) {
        const Point3 p{0.3, -0.2, 0.1};
        const Point3 q{p.x + d.x, p.y + d.y, p.z + d.z};
        const Point3 h1 = CalcHydrogenPosition(p, q), h2 = CalcHydrogenPosition2(p, q),
                     h3 = CalcHydrogenPosition3(p, q);
        for (const Point3& h : {h1, h2, h3}) {
            EXPECT_NEAR(Distance(q, h), 1.1035, 0.001);
            EXPECT_NEAR(BondAngleDegrees(p, q, h), 109.6, 0.1);
        }
        EXPECT_NEAR(AroundBond(p, q, h1, h2), 120, 0.5);
        EXPECT_NEAR(AroundBond(p, q, h2, h3), 120, 0.5);

        // A second neighbour S, not on the bond's line.
        const Point3 s = CalcHydrogenPosition3(p, q);
        const Point3 h4 = CalcHydrogenPosition4(p, q, s), h5 = CalcHydrogenPosition5(p, q, s),
                     h7 = CalcHydrogenPosition7(p, q, s);
        for (const Point3& h : {h4, h5}) {
            EXPECT_NEAR(Distance(q, h), 1.105, 0.002);
            EXPECT_NEAR(BondAngleDegrees(p, q, h), 110.1, 0.1);
            EXPECT_NEAR(AroundBond(p, q, s, h), 122, 0.5);
        }
        EXPECT_GT(Distance(h4, h5), 1.5);  // one on each side of S
        EXPECT_NEAR(Distance(q, h7), 1.088, 0.002);
        EXPECT_NEAR(BondAngleDegrees(p, q, h7), 119.2, 0.1);
        EXPECT_NEAR(AroundBond(p, q, s, h7), 180, 0.5);
    }
}

struct RuleCase {
    const char* what;
    std::vector<TestAtom> atoms;
    StringList conect;
    int atom;
    const char* kind;
    Point3 want;
};

TEST(HydrogenPlacementRule, Table) {
    const RuleCase cases[] = {
        {"isolated atom off the origin", {{"C", 0, 0, 2}}, {}, 1, "NONE", {0, 0, 3.1}},
        {"isolated atom at the origin", {{"C", 0, 0, 0}}, {}, 1, "NONE", {1.1, 0, 0}},
        {"one partner", {{"C", 0, 0, 0}, {"C", 1.5, 0, 0}}, {Conect({1, 2})}, 2, "SP", {1.87, 0.52, 0.9}},
        {"two heavy partners at 120 degrees",
         {{"C", -1.34, 0, 0}, {"C", 0, 0, 0}, {"C", 0.67, 1.16, 0}},
         {Conect({1, 2}), Conect({2, 1, 3})},
         2,
         "SP2",
         {0.53, -0.95, 0}},
        // Partners at 90 degrees: classed SP3, the midpoint of the two stands in
        // for the missing third point; a hydrogen among them keeps the default.
        {"two partners at 90 degrees, one a hydrogen",
         {{"C", 1, 0, 0}, {"C", 0, 0, 0}, {"H", 0, 1, 0}},
         {Conect({1, 2}), Conect({2, 1, 3})},
         2,
         "SP3",
         {-1.1 / std::sqrt(2.0), -1.1 / std::sqrt(2.0), 0.2}},
        // The default is nudged off a partner sharing its X, however far.
        {"nudge in X by a far partner",
         {{"C", 0, 0, 0}, {"C", -1.2, 0, 0}, {"C", 0.6, -1.0392, 0}, {"C", 0.6, 1.0392, 0}, {"C", 1.15, 9, 9}},
         {Conect({1, 2, 3, 4, 5}), Conect({2, 1}), Conect({3, 1}), Conect({4, 1}), Conect({5, 1})},
         1,
         "NONE",
         {1.3, 0.2, 0.2}},
    };
    for (const RuleCase& c : cases) {
        Session s;
        Build(s, c.atoms, c.conect);
        const HydrogenPlacement r = PlaceHydrogen(s.Mol, c.atom);
        EXPECT_EQ(r.Kind, c.kind) << c.what;
        ExpectNear(r.Position, c.want, 2e-3, c.what);
    }
}

// Two heavy partners at exactly 116 degrees (coordinates set directly, not
// through the three decimals of the text): SP3, the tetrahedral routine.
TEST(HydrogenPlacementRule, ExactlyOneHundredSixteenDegreesIsNotTrigonal) {
    for (double degrees : {116.0, 116.5}) {
        const double r = degrees * 3.141592653589793 / 180;
        Molecule m;
        m.MaxAtmNum = 3;
        m.AtomElement = {"C", "C", "C"};
        m.AtomX = {0, 1.5, 1.5 * std::cos(r)};
        m.AtomY = {0, 0, 1.5 * std::sin(r)};
        m.AtomZ = {0, 0, 0};
        m.ConRec.assign(9, std::vector<int>(3, 0));
        m.ConRec[0] = {1, 2, 3};
        m.ConRec[1] = {2, 1, 1};
        m.ConRec[2] = {3, 0, 0};
        m.ConRecColumnOf = {-1, 0, 1, 2};
        const HydrogenPlacement h = PlaceHydrogen(m, 1);
        const Point3 a{0, 0, 0}, p1{1.5, 0, 0}, p2{m.AtomX[2], m.AtomY[2], 0};
        if (degrees == 116) {
            EXPECT_EQ(h.Kind, "SP3");
            ExpectNear(h.Position, CalcHydrogenPosition4(p1, a, p2), 0, "116");
        } else {
            EXPECT_EQ(h.Kind, "SP2");
            ExpectNear(h.Position, CalcHydrogenPosition7(p1, a, p2), 0, "116.5");
        }
    }
}

// Three hydrogens one after another on a carbon with one heavy neighbour:
// the bond rule, then the nudged default (one partner is a hydrogen), then
// the free tetrahedral position.
TEST(HydrogenPlacementRule, ThreeSuccessiveHydrogens) {
    Session s;
    Build(s, {{"O", 0, 0, 0}, {"C", 1.43, 0, 0}}, {Conect({1, 2})});
    ExecAddHydrogen(s, 2);
    ASSERT_EQ(s.Mol.MaxAtmNum, 3);
    ExpectNear(AtomPoint(s, 3), CalcHydrogenPosition({0, 0, 0}, {1.43, 0, 0}), 1e-3, "first");

    const HydrogenPlacement second = PlaceHydrogen(s.Mol, 2);
    EXPECT_EQ(second.Kind, "SP3");
    ExpectNear(second.Position, second.Default, 0, "second is the default");
    ExecAddHydrogen(s, 2);
    ASSERT_EQ(s.Mol.MaxAtmNum, 4);

    const HydrogenPlacement third = PlaceHydrogen(s.Mol, 2);
    EXPECT_EQ(third.Kind, "SP3");
    ExpectNear(third.Position,
               CalcHydrogenPosition6(AtomPoint(s, 1), AtomPoint(s, 2), AtomPoint(s, 3), AtomPoint(s, 4)), 0, "third");
    ExecAddHydrogen(s, 2);
    ASSERT_EQ(s.Mol.MaxAtmNum, 5);
    for (int h = 3; h <= 5; ++h) EXPECT_NEAR(Distance(AtomPoint(s, 2), AtomPoint(s, h)), 1.15, 0.2) << h;
}

TEST(HydrogenPlacementRule, AtomOutOfRangeReadsNothing) {
    Session s;
    Build(s, {{"C", 0, 0, 2}});
    EXPECT_EQ(PlaceHydrogen(s.Mol, 7).Kind, "NONE");
    EXPECT_EQ(PlaceHydrogen(s.Mol, 0).Kind, "NONE");
}

}  // namespace
