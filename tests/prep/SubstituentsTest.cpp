// "Replace H with": each small group's geometry measured from the rebuilt
// model, the bonding classes, the refusals that leave everything as it was,
// and the undo.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "prep/Substituents.h"
#include "edit/EditTestSupport.h"
#include "io/PdbLoader.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"
#include "session/MenuTable.h"

using namespace vx;
using namespace vxtest;

namespace {

// Measurements are done in double with these local helpers, apart from the geometry code under
// test, so an error there cannot cancel itself out here.
struct SbVec {
    double x, y, z;
};
SbVec SbSub(SbVec a, SbVec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double SbDot(SbVec a, SbVec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
SbVec SbCross(SbVec a, SbVec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double SbLen(SbVec a) { return std::sqrt(SbDot(a, a)); }
double SbDeg(double r) { return r * 180 / M_PI; }

SbVec SbAt(const Session& s, int atom) {
    // Atom numbers count from 1 and the coordinate arrays from 0. There is no range check, so
    // callers must pass 1 to MaxAtmNum.
    const size_t i = size_t(atom - 1);
    return {s.Mol.AtomX[i], s.Mol.AtomY[i], s.Mol.AtomZ[i]};
}
double SbDist(const Session& s, int a, int b) { return SbLen(SbSub(SbAt(s, a), SbAt(s, b))); }
// The angle a-b-c in degrees.
double SbAngle(const Session& s, int a, int b, int c) {
    // Both vectors start at b, the vertex. Neither a nor c may coincide with b, since the division
    // by the lengths would then have no value.
    const SbVec u = SbSub(SbAt(s, a), SbAt(s, b)), v = SbSub(SbAt(s, c), SbAt(s, b));
    return SbDeg(std::acos(SbDot(u, v) / (SbLen(u) * SbLen(v))));
}
// The torsion a-b-c-d in degrees.
double Torsion(const Session& s, int a, int b, int c, int d) {
    const SbVec b0 = SbSub(SbAt(s, b), SbAt(s, a)), b1 = SbSub(SbAt(s, c), SbAt(s, b)), b2 = SbSub(SbAt(s, d), SbAt(s, c));
    // The normals of planes a-b-c and b-c-d give the sine part (their cross product along b-c) and
    // the cosine part (their dot product). Both carry the same factor, the product of the normals'
    // lengths, so atan2 needs no normalising. The result is signed, from -180 to 180, and
    // GroupShapes relies on that sign.
    const SbVec n1 = SbCross(b0, b1), n2 = SbCross(b1, b2);
    return SbDeg(std::atan2(SbDot(SbCross(n1, n2), b1) / SbLen(b1), SbDot(n1, n2)));
}
// The distance of atom d from the plane of atoms a, b, c.
double SbOffPlane(const Session& s, int a, int b, int c, int d) {
    // The normal comes from two edges at a, so a, b and c must not lie on one line: its length
    // would be zero and the division meaningless.
    SbVec n = SbCross(SbSub(SbAt(s, b), SbAt(s, a)), SbSub(SbAt(s, c), SbAt(s, a)));
    return std::fabs(SbDot(SbSub(SbAt(s, d), SbAt(s, a)), n)) / SbLen(n);
}

std::vector<int> SbPartnersOf(const Session& s, int atom) {
    std::vector<int> out;
    // An atom without a connectivity column has no partners and gives an empty list. Otherwise
    // rows 1 to 8 are read and zeros skipped, keeping the row order, which the tests compare.
    const int c = ConRecColumn(s.Mol, atom);
    if (c < 0) return out;
    for (size_t r = 1; r <= 8; ++r)
        if (s.Mol.ConRec[r][size_t(c)] != 0) out.push_back(s.Mol.ConRec[r][size_t(c)]);
    return out;
}

// A rotation of the whole test molecule, so that the frame is met in a
// general orientation as well as along the axes.
struct SbTurn {
    double a, b;  // about z, then about x (radians)
    TestAtom operator()(TestAtom t) const {
        // The z rotation must come first, as the second step tilts the y it produced. With both
        // angles zero the atom comes back unchanged.
        const double x = t.x * std::cos(a) - t.y * std::sin(a), y = t.x * std::sin(a) + t.y * std::cos(a);
        return {t.element, x, y * std::cos(b) - t.z * std::sin(b), y * std::sin(b) + t.z * std::cos(b)};
    }
};

// Ethane: C1, C2 along x, hydrogens 3-5 on C1 and 6-8 on C2 (C-H 1.09), staggered.
void SbEthane(Session& s, SbTurn turn = {0, 0}) {
    // These place each hydrogen 1.09 from its carbon at the tetrahedral angle. The part along the
    // bond is 1.09 / 3, and the rest is 1.09 * 0.942809 across it; c and d split that same length
    // for the other two. Check: 0.3633 squared plus 1.0277 squared is 1.188, which is 1.09
    // squared. The signs are reversed on C2, which makes the two ends staggered.
    const double a = 1.09 / 3, b = 1.09 * 0.942809, c = 1.09 * 0.471405, d = 1.09 * 0.816497;
    std::vector<TestAtom> atoms = {{"C", 0, 0, 0},      {"C", 1.54, 0, 0},         {"H", -a, b, 0},
                                   {"H", -a, -c, d},    {"H", -a, -c, -d},         {"H", 1.54 + a, -b, 0},
                                   {"H", 1.54 + a, c, -d}, {"H", 1.54 + a, c, d}};
    for (TestAtom& t : atoms) t = turn(t);
    // Every bond is written from both of its ends, so that each atom has a record listing its own
    // partners.
    Build(s, atoms,
          {Conect({1, 2, 3, 4, 5}), Conect({2, 1, 6, 7, 8}), Conect({3, 1}), Conect({4, 1}), Conect({5, 1}),
           Conect({6, 2}), Conect({7, 2}), Conect({8, 2})});
}

}  // namespace

// Every small group on hydrogen 5 of ethane (parent carbon 1), in two
// orientations: the bonds and angles measured from the rebuilt model.
TEST(Substituents, SmallGroupsHaveTheirBondLengthsAndAngles) {
    struct Bond {
        int atom;        // new atom: 1 is M+1
        double length;   // to the anchor
        double angle;    // parent-anchor-atom, degrees
    };
    struct Case {
        const char* routine;
        const char* anchor;
        double newBond;  // parent-anchor
        std::vector<Bond> bonds;
    };
    // Lengths are from the anchor and angles are at the anchor, between parent and new atom. For
    // the phenyl only atoms 3 and 4 are listed, because those are the two carbons bonded to the
    // anchor; GroupShapes checks the rest of the ring.
    const Case cases[] = {
        {"SubstituteMethyl", "C", 1.51, {{1, 1.103, 109.6}, {2, 1.103, 109.6}, {3, 1.104, 109.6}}},
        {"SubstituteSP2", "C", 1.39, {{1, 1.003, 119.9}, {2, 1.003, 119.9}}},
        {"SubstituteSP1", "C", 1.39, {{1, 1.1, 180}}},
        {"SubstitutePhenyl", "C", 1.39, {{3, 1.396, 119.95}, {4, 1.396, 119.95}}},
        {"SubstituteOH", "O", 1.39, {{1, 0.949, 107.2}}},
        {"SubstituteFormyl", "C", 1.49, {{1, 1.102, 116.8}, {2, 1.210, 123.3}}},
        {"SubstituteNH2", "N", 1.47, {{1, 0.997, 110.1}, {2, 1.000, 109.7}}},
    };
    for (const SbTurn turn : {SbTurn{0, 0}, SbTurn{0.7, -1.9}})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.routine) + (turn.a != 0 ? " turned" : ""));
            Session s;
            SbEthane(s, turn);
            const SubstituentMember* member = FindSubstituent(c.routine);
            ASSERT_NE(member, nullptr);
            ASSERT_TRUE(Substitute(s, *member, 5));
            // Ethane has 8 atoms. The anchor takes over the number of the replaced hydrogen, 5,
            // and the rest of the group is appended from 9 on. The total thus grows by the size of
            // the member's atom list, which leaves the anchor out.
            const int M = 8;
            ASSERT_EQ(s.Mol.MaxAtmNum, M + int(member->atoms.size()));
            EXPECT_EQ(s.Mol.AtomElement[4], c.anchor);
            EXPECT_NEAR(SbDist(s, 1, 5), c.newBond, 0.002);
            // The bond to the parent must survive the replacement and stay first in the anchor's
            // list.
            EXPECT_EQ(SbPartnersOf(s, 5).front(), 1);
            for (const Bond& b : c.bonds) {
                EXPECT_NEAR(SbDist(s, 5, M + b.atom), b.length, 0.0015) << "atom " << b.atom;
                EXPECT_NEAR(SbAngle(s, 1, 5, M + b.atom), b.angle, 0.15) << "atom " << b.atom;
            }
        }
}

TEST(Substituents, GroupShapes) {
    Session s;
    SbEthane(s, {0.3, 1.1});
    const int M = 8;
    ASSERT_TRUE(Substitute(s, *FindSubstituent("SubstituteMethyl"), 5));
    // The three hydrogens 120 degrees apart about the new bond.
    const double t1 = Torsion(s, M + 1, 5, 1, M + 2), t2 = Torsion(s, M + 2, 5, 1, M + 3);
    EXPECT_NEAR(std::fabs(t1), 120, 0.5);
    EXPECT_NEAR(std::fabs(t2), 120, 0.5);
    // The signs matter: the absolute values alone would also pass if the third hydrogen sat on the
    // first, with +120 followed by -120. Two equal turns of 120 leave 120 for the last gap as
    // well.
    EXPECT_NEAR(t1, t2, 0.5);

    Session f;
    SbEthane(f);
    ASSERT_TRUE(Substitute(f, *FindSubstituent("SubstituteFormyl"), 5));
    EXPECT_LT(SbOffPlane(f, 1, 5, M + 1, M + 2), 0.02);  // H, C, O and the parent in one plane
    Session e;
    SbEthane(e);
    ASSERT_TRUE(Substitute(e, *FindSubstituent("SubstituteSP2"), 5));
    EXPECT_LT(SbOffPlane(e, 1, 5, M + 1, M + 2), 0.01);
    Session n;
    SbEthane(n);
    ASSERT_TRUE(Substitute(n, *FindSubstituent("SubstituteNH2"), 5));
    // Together with 110.1 and 109.7 from the table above, the angles at N add up to about 328.5,
    // well short of 360, so the group is a pyramid and not flat.
    EXPECT_NEAR(SbAngle(n, M + 1, 5, M + 2), 108.7, 0.3);

    // The phenyl ring and its hydrogens in one plane with the parent bond,
    // its bonds as the ring ipso, ortho, meta, para, meta, ortho.
    Session p;
    SbEthane(p, {1.2, 0.4});
    ASSERT_TRUE(Substitute(p, *FindSubstituent("SubstitutePhenyl"), 5));
    // Five carbons M+1 to M+5 and five hydrogens M+6 to M+10 are new; the sixth carbon is the
    // anchor, atom 5.
    ASSERT_EQ(p.Mol.MaxAtmNum, M + 10);
    // The plane is set by the parent, the anchor and M+2, a meta carbon. The para carbon M+1 could
    // not serve, since it lies on the line through parent and anchor and would define no plane.
    for (int k = 1; k <= 10; ++k) EXPECT_LT(SbOffPlane(p, 1, 5, M + 2, M + k), 0.01) << k;
    const int ring[] = {5, M + 3, M + 2, M + 1, M + 5, M + 4};
    // The modulo closes the ring, so the sixth distance runs from M+4 back to the anchor.
    for (int k = 0; k < 6; ++k) {
        const double d = SbDist(p, ring[k], ring[(k + 1) % 6]);
        EXPECT_TRUE(d >= 1.3925 && d <= 1.3985) << d;
    }
    // Hydrogen M+5+k belongs to carbon M+k: the para carbon M+1 carries M+6, for example.
    for (int k = 1; k <= 5; ++k) {
        const double d = SbDist(p, M + k, M + 5 + k);
        EXPECT_TRUE(d >= 1.0995 && d <= 1.1075) << d;
    }
    EXPECT_EQ(SbPartnersOf(p, 5), (std::vector<int>{1, M + 3, M + 4}));
    // The para carbon is bonded to both meta carbons and its own hydrogen, so the connectivity is
    // checked as well as the distances.
    EXPECT_EQ(SbPartnersOf(p, M + 1), (std::vector<int>{M + 2, M + 5, M + 6}));
}

TEST(Substituents, BondingClassCountsTheParentsPartners) {
    struct Case {
        const char* name;
        std::vector<TestAtom> atoms;
        StringList conect;
        int parent;
        const char* cls;
    };
    // Only the number of partners counts, not the bond order: one gives NONE, two SP, three SP2.
    // The double-bonded oxygen of formaldehyde is a single partner, and the hydrogens count too.
    const Case cases[] = {
        {"hydrogen chloride", {{"Cl", 0, 0, 0}, {"H", 0.3, 1.2, 0.4}}, {Conect({1, 2}), Conect({2, 1})}, 1, "NONE"},
        {"hydrogen cyanide",
         {{"C", 0, 0, 0}, {"N", 1.16, 0, 0}, {"H", -1.07, 0, 0}},
         {Conect({1, 2, 3}), Conect({2, 1}), Conect({3, 1})},
         1,
         "SP"},
        {"formaldehyde",
         {{"C", 0, 0, 0}, {"O", 1.2, 0, 0}, {"H", -0.55, 0.95, 0}, {"H", -0.55, -0.95, 0}},
         {Conect({1, 2, 3, 4}), Conect({2, 1}), Conect({3, 1}), Conect({4, 1})},
         1,
         "SP2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        Build(s, c.atoms, c.conect);
        EXPECT_EQ(BondingClass(s.Mol, c.parent), c.cls);
    }
    Session e;
    SbEthane(e);
    // Four partners: the other carbon and three hydrogens.
    EXPECT_EQ(BondingClass(e.Mol, 1), "SP3");
}

TEST(Substituents, FivePartnersCountAsSP3) {
    const auto path = vxtest::SharedData("pdb/ch5plus.pdb");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "shared data pdb/ch5plus.pdb is absent";
    Session s;
    s.Load.CurrentFileName = path.string();
    LoadPDB(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 6);
    EXPECT_EQ(BondingClass(s.Mol, 1), "SP3");
    ASSERT_TRUE(Substitute(s, *FindSubstituent("SubstituteMethyl"), 2));
    // Six atoms plus the three methyl hydrogens. The replaced hydrogen, atom 2, became the carbon,
    // so the first new atom is 7, the one measured below.
    EXPECT_EQ(s.Mol.MaxAtmNum, 9);
    EXPECT_NEAR(SbAngle(s, 1, 2, 7), 109.6, 0.15);
}

// A bond along y meets the guards of the frame: no NaN anywhere.
TEST(Substituents, BondAlongYGivesFiniteCoordinates) {
    for (const char* routine : {"SubstituteMethyl", "SubstitutePhenyl", "SubstituteSP1"}) {
        SCOPED_TRACE(routine);
        const SubstituentMember* member = FindSubstituent(routine);
        Session s;
        // The chlorine has a single partner, class NONE in the test above, and the substitution
        // must still go through.
        Build(s, {{"Cl", 0, 0, 0}, {"H", 0, 1.27, 0}}, {Conect({1, 2}), Conect({2, 1})});
        ASSERT_TRUE(Substitute(s, *member, 2));
        for (int i = 1; i <= s.Mol.MaxAtmNum; ++i) {
            const SbVec p = SbAt(s, i);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
        }
        // The anchor is moved outward by pushOut from where the hydrogen was, so the new bond
        // depends on the old one instead of having a fixed length. For a methyl on ethane that is
        // 1.09 + 0.42 = 1.51.
        EXPECT_NEAR(SbDist(s, 1, 2), 1.27 + member->pushOut, 0.002);
    }
}

// The parent is the hydrogen's partner whatever its number.
TEST(Substituents, HydrogenBondedToAHigherNumberedAtomIsReplaced) {
    Session s;
    // Methane with one hydrogen listed before its carbon, so the parent, atom 2, has a higher
    // number than the atom being replaced.
    Build(s, {{"H", -0.63, -0.63, 0.63}, {"C", 0, 0, 0}, {"H", 0.63, 0.63, 0.63}, {"H", -0.63, 0.63, -0.63},
              {"H", 0.63, -0.63, -0.63}},
          {Conect({1, 2}), Conect({2, 1, 3, 4, 5}), Conect({3, 2}), Conect({4, 2}), Conect({5, 2})});
    ASSERT_TRUE(Substitute(s, *FindSubstituent("SubstituteMethyl"), 1));
    EXPECT_EQ(s.Mol.MaxAtmNum, 8);
    EXPECT_EQ(s.Mol.AtomElement[0], "C");
    // The old bond is 0.63 times the square root of 3, about 1.091; the methyl's 0.42 on top gives
    // 1.511.
    EXPECT_NEAR(SbDist(s, 1, 2), 1.511, 0.002);
    EXPECT_NEAR(SbAngle(s, 2, 1, 6), 109.6, 0.15);
}

// What is refused changes nothing: model text, undo copy and "Undo" item as
// they were, one worksheet line naming the atom.
TEST(Substituents, RefusalsLeaveEverythingAsItWas) {
    struct Case {
        const char* name;
        std::vector<TestAtom> atoms;
        StringList conect;
        int atom;
        std::string line;  // expected in the worksheet
    };
    // The first two cases fail on the element, which must be exactly "H". The next two fail on the
    // number of partners, which must be one. In the last the hydrogen itself fits, but moving the
    // anchor outward from 9999.9 by 0.42 passes 9999.999, the largest value an 8-column coordinate
    // with three decimals can hold.
    const Case cases[] = {
        {"a carbon", {{"C", 0, 0, 0}, {"H", 1.09, 0, 0}}, {Conect({1, 2}), Conect({2, 1})}, 1, "atom 1 (C)"},
        {"a lower-case h", {{"C", 0, 0, 0}, {"h", 1.09, 0, 0}}, {Conect({1, 2}), Conect({2, 1})}, 2, "atom 2 (h)"},
        {"a lone hydrogen", {{"C", 0, 0, 0}, {"H", 3, 0, 0}, {"C", 1.5, 0, 0}}, {Conect({1, 3}), Conect({3, 1})},
         2, "atom 2 is a hydrogen bonded to 0"},
        {"a bridging hydrogen",
         {{"B", 0, 0, 0}, {"H", 0.9, 0.9, 0}, {"B", 1.8, 0, 0}},
         {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2})},
         2,
         "atom 2 is a hydrogen bonded to 2"},
        {"a group that leaves the coordinate columns",
         {{"C", 9999.0, 0, 0}, {"H", 9999.9, 0, 0}},
         {Conect({1, 2}), Conect({2, 1})},
         2,
         "10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        LoadMenuTable(s.Menu);
        Build(s, c.atoms, c.conect);
        // The undo copy and the menu item are given a known state after the model is built, so
        // that any change seen below can only come from the refused call.
        s.Mol.UndoRecordList = {"earlier copy"};
        s.Menu.SetEnabled("Undo1", false);
        const StringList before = s.Mol.AtomRecordList;
        // The log is counted just before the call, because building the model may have written
        // lines of its own. Exactly one more is expected.
        const size_t lines = s.log.Lines().size();
        EXPECT_FALSE(Substitute(s, *FindSubstituent("SubstituteMethyl"), c.atom));
        EXPECT_EQ(s.Mol.AtomRecordList, before);
        EXPECT_EQ(s.Mol.UndoRecordList, StringList{"earlier copy"});
        EXPECT_FALSE(s.Menu.Enabled("Undo1"));
        EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo");
        ASSERT_EQ(s.log.Lines().size(), lines + 1);
        EXPECT_NE(s.log.Lines().back().find(c.line), std::string::npos) << s.log.Lines().back();
    }
}

TEST(Substituents, NumbersBeyondTheConectColumnsAreRefused) {
    // 99 990 atoms in pairs: a phenyl group would number its atoms past 99 999.
    Session s;
    StringList text;
    // The phenyl adds 10 atoms, so the last would be number 100000, one more than five columns can
    // hold.
    const int n = 99990;
    // Odd atoms are carbons and even ones their hydrogens, 1.09 further along x. Pairs stand 3.0
    // apart, 400 to a row, and a new row starts every 800 atoms: atom 801 is back at x = 0 with y
    // = 3. The largest x is about 1198 and the largest y 372, so the coordinates fit their columns
    // and only the numbering can cause the refusal.
    for (int i = 1; i <= n; ++i)
        text.push_back(HetatmLine(i, {i % 2 ? "C" : "H", double((i - 1) / 2 % 400) * 3.0 + (i % 2 ? 0 : 1.09),
                                      double((i - 1) / 800) * 3.0, 0}));
    for (int i = 1; i <= n; i += 2) {
        text.push_back(Conect({i, i + 1}));
        text.push_back(Conect({i + 1, i}));
    }
    s.Mol.RebuildBuffer = text;
    Refresh(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, n);
    const size_t lines = s.log.Lines().size();
    EXPECT_FALSE(Substitute(s, *FindSubstituent("SubstitutePhenyl"), 2));
    EXPECT_EQ(s.Mol.MaxAtmNum, n);
    EXPECT_EQ(s.Mol.AtomElement[1], "H");
    ASSERT_EQ(s.log.Lines().size(), lines + 1);
    // The message names the first number that does not fit, and the model keeps its size and its
    // hydrogen.
    EXPECT_NE(s.log.Lines().back().find("100000"), std::string::npos);
}

TEST(Substituents, UndoTakesBackTheLastSubstitution) {
    Session s;
    LoadMenuTable(s.Menu);
    SbEthane(s);
    const StringList original = s.Mol.AtomRecordList;
    ASSERT_TRUE(Substitute(s, *FindSubstituent("SubstituteMethyl"), 5));
    EXPECT_TRUE(s.Menu.Enabled("Undo1"));
    EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo -- Add Substituent");
    const StringList first = s.Mol.AtomRecordList;
    // Atom 9 is the first hydrogen of the methyl just added, so the second group is built on the
    // first. It brings one new atom: 8 + 3 + 1 = 12.
    ASSERT_TRUE(Substitute(s, *FindSubstituent("SubstituteOH"), 9));
    EXPECT_EQ(s.Mol.MaxAtmNum, 12);
    Undo1Click(s);
    // Undo goes back one step, to the model with the methyl and not to plain ethane. The item is
    // then off again with its plain caption, so there is no second step to take.
    EXPECT_EQ(s.Mol.AtomRecordList, first);
    EXPECT_FALSE(s.Menu.Enabled("Undo1"));
    EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo");

    Session t;
    LoadMenuTable(t.Menu);
    SbEthane(t);
    ASSERT_TRUE(Substitute(t, *FindSubstituent("SubstitutePhenyl"), 3));
    Undo1Click(t);
    // The text saved from the first session can be compared here because both start from the same
    // unturned ethane.
    EXPECT_EQ(t.Mol.AtomRecordList, original);
}

// The session reaches every routine by the name the click dispatch calls.
TEST(Substituents, SessionRegistersEveryRoutine) {
    Session s;
    // The three glycosyl routines are checked only for being registered under their names; none of
    // them is run here.
    for (const char* name : {"SubstituteMethyl", "SubstituteSP2", "SubstituteSP1", "SubstitutePhenyl", "SubstituteOH",
                             "SubstituteFormyl", "SubstituteNH2", "SubstituteGlycosyl1", "SubstituteGlycosyl2",
                             "SubstituteGlycosyl3"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(s.Modes.Substituents.count(name));
    }
    SbEthane(s);
    // Calling through the table shows that the entry leads to the right group: NH2 turns atom 5
    // into N and adds two hydrogens, 8 + 2 = 10.
    s.Modes.Substituents.find("SubstituteNH2")->second(s, 5, 0);
    EXPECT_EQ(s.Mol.MaxAtmNum, 10);
    EXPECT_EQ(s.Mol.AtomElement[4], "N");
}
