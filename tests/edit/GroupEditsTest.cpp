// The group edits: the group search against a direct reading of the
// described method, the set-ups' frames, the "Angle / Length Modification
// Panel", "Align Four Atoms" and the chain completions of a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>

#include "EditTestSupport.h"
#include "edit/AnglePanel.h"
#include "edit/GroupEdits.h"
#include "edit/Picking.h"
#include "model/Connectivity.h"
#include "session/Session.h"
#include "common/Units.h"

using namespace vx;
using vxtest::AtomPoint;
using vxtest::Build;
using vxtest::Conect;

namespace {

// Ethane: C1, C2 on X; hydrogens 3-5 on C1, 6-8 on C2.
void GroupEthane(Session& s, double dx = 0) {
    // The carbons are 1.54 apart, the length the panel test reads back. `dx` shifts the whole
    // molecule along X and leaves its shape alone. In a Conect list the first number is the atom
    // and the rest are its partners.
    Build(s,
          {{"C", dx, 0, 0}, {"C", dx + 1.54, 0, 0}, {"H", dx - 0.36, 1.03, 0}, {"H", dx - 0.36, -0.51, 0.89},
           {"H", dx - 0.36, -0.51, -0.89}, {"H", dx + 1.9, 1.03, 0}, {"H", dx + 1.9, -0.51, 0.89},
           {"H", dx + 1.9, -0.51, -0.89}},
          {Conect({1, 2, 3, 4, 5}), Conect({2, 1, 6, 7, 8}), Conect({3, 1}), Conect({4, 1}), Conect({5, 1}),
           Conect({6, 2}), Conect({7, 2}), Conect({8, 2})});
}

// A flat ring of six carbons without hydrogens. The points lie 60 degrees apart on a circle of
// radius 1.5, so neighbours are 1.5 apart as well.
void Cyclohexane(Session& s) {
    std::vector<vxtest::TestAtom> atoms;
    vx::StringList conect;
    for (int k = 0; k < 6; ++k) {
        atoms.push_back({"C", 1.5 * std::cos(k * kPi / 3), 1.5 * std::sin(k * kPi / 3), 0});
        // The remainders close the ring: for k = 0 atom 1 gets partners 2 and 6, and for k = 5
        // atom 6 gets partners 1 and 5.
        conect.push_back(Conect({k + 1, (k + 1) % 6 + 1, (k + 5) % 6 + 1}));
    }
    Build(s, atoms, conect);
}

// A chain of `n` carbons 1.5 A apart along X.
void GroupChain(Session& s, int n) {
    std::vector<vxtest::TestAtom> atoms;
    vx::StringList conect;
    for (int k = 1; k <= n; ++k) {
        atoms.push_back({"C", 1.5 * k, 0, 0});
        std::vector<int> c{k};
        // The two ends get one partner each, so a search along the chain stops there instead of
        // meeting an atom 0 or n + 1.
        if (k > 1) c.push_back(k - 1);
        if (k < n) c.push_back(k + 1);
        conect.push_back(Conect(c));
    }
    Build(s, atoms, conect);
}

// Butane in a zigzag: C1-C2-C3-C4 with the dihedral C1-C2-C3-C4 of 180.
void Butane(Session& s) {
    Build(s, {{"C", 0, 0, 0}, {"C", 1.0, 1.2, 0}, {"C", 2.5, 1.2, 0}, {"C", 3.5, 2.4, 0}},
          {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2, 4}), Conect({4, 3})});
}

// Returns the partner of atom `n` stored in the given row of its connectivity column. An atom
// without a column gives 0, just like an empty slot, so callers need a single test.
int GroupPartner(const Molecule& m, int n, size_t row) {
    const int c = ConRecColumn(m, n);
    return c < 0 ? 0 : m.ConRec[row][size_t(c)];
}

// The described method, read directly: sorted text lists, passes over fronts.
struct Reference {
    // The expected result of a search. `findingLines` counts log lines, two for each time the
    // search comes back to the first atom.
    StringList list, list2;
    bool failed = false;
    int findingLines = 0;
};
// Walks outwards from `b` in passes, as an independent check on FindGroupMember. Each pass
// collects the partners of the current front and keeps those not met before as the next front.
// Coming back to `a` from an atom other than `b` means the bond cannot split the model, and the
// search fails with both lists empty.
Reference DescribedSearch(const Molecule& m, int a, int b) {
    using Set = std::set<std::string>;
    Reference r;
    Set members, previous{IntToStr(b)}, front;
    // Leaving `a` out keeps the walk on the far side of the bond. The pair need not be bonded:
    // with a = 1 and b = 3 in the two-molecule case, the front is simply 4 and 5.
    for (size_t l = 1; l <= 8; ++l)
        if (const int p = GroupPartner(m, b, l); p != 0 && p != a) front.insert(IntToStr(p));
    members = front;
    for (int j = 1;; ++j) {
        Set next;
        for (const std::string& t : front)
            for (size_t l = 1; l <= 8; ++l) {
                const int p = GroupPartner(m, std::stoi(t), l);
                if (p == 0) continue;
                next.insert(IntToStr(p));
                // In the ring with a = 1 and b = 2 the fronts are 3, 4, 5 and 6, and atom 6 has 1
                // as a partner: one hit, two lines. The pass is not cut short, so further hits in
                // the same front are counted too.
                if (std::stoi(t) != b && p == a) {
                    r.failed = true;
                    r.findingLines += 2;
                }
            }
        // `previous` starts as `b` itself, which is not among the members, so this erase keeps the
        // first pass from walking back into it. Erasing the members then leaves newly reached
        // atoms alone.
        for (const auto& x : previous) next.erase(x);
        for (const auto& x : members) next.erase(x);
        if (next.empty() || r.failed) break;
        members.insert(next.begin(), next.end());
        previous = front;
        front = next;
        // Bounds the number of passes by the number of atoms.
        if (j + 1 > m.MaxAtmNum) break;
    }
    if (r.failed) return r;
    // The second list is the complement: atoms that were not reached, without the pair itself. It
    // therefore also takes in atoms of a molecule the search never entered, such as atom 2 for a =
    // 1 and b = 3.
    for (int k = 1; k <= m.MaxAtmNum; ++k) {
        if (members.count(IntToStr(k))) r.list.push_back(IntToStr(k));
        else if (k != a && k != b) r.list2.push_back(IntToStr(k));
    }
    // The entries are strings, so they sort as text, with "10" before "2". The comparison is by
    // position, which makes this order part of the expected result.
    std::sort(r.list.begin(), r.list.end());
    std::sort(r.list2.begin(), r.list2.end());
    return r;
}

// Counts matches in the whole log of the session, not just since a mark, so the callers rely on a
// fresh session.
int GroupEditLines(const Session& s, const std::string& line) {
    return int(std::count(s.log.Lines().begin(), s.log.Lines().end(), line));
}

}  // namespace

// Each case is compared with both hand-written lists and the reference search, so an error in the
// reference shows up as well.
TEST(GroupEdits, GroupSearchMatchesTheDescribedMethod) {
    struct Case {
        const char* name;
        std::function<void(Session&)> model;
        int a, b;
        StringList list, list2;
        bool failed;
    };
    const Case cases[] = {
        {"ethane C1-C2", [](Session& s) { GroupEthane(s); }, 1, 2, {"6", "7", "8"}, {"3", "4", "5"}, false},
        {"ethane C2-C1", [](Session& s) { GroupEthane(s); }, 2, 1, {"3", "4", "5"}, {"6", "7", "8"}, false},
        {"cyclohexane ring bond", Cyclohexane, 1, 2, {}, {}, true},
        {"not bonded, one molecule", [](Session& s) { GroupEthane(s); }, 1, 6, {}, {}, true},
        {"two molecules",
         [](Session& s) {
             // The second Build replaces the ethane, so the expected lists cover just the five
             // atoms given below.
             GroupEthane(s);
             Build(s, {{"C", 0, 0, 0}, {"C", 1.5, 0, 0}, {"O", 9, 0, 0}, {"H", 10, 0, 0}, {"H", 8.7, 0.9, 0}},
                   {Conect({1, 2}), Conect({2, 1}), Conect({3, 4, 5}), Conect({4, 3}), Conect({5, 3})});
         },
         1, 3, {"4", "5"}, {"2"}, false},
        {"twelve in text order", [](Session& s) { GroupChain(s, 14); }, 14, 13,
         {"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}, {}, false},
    };
    for (const Case& c : cases) {
        Session s;
        c.model(s);
        // Taken after the model is built, so lines logged by the rebuild do not count towards the
        // search.
        const size_t mark = s.log.Lines().size();
        FindGroupMember(s, c.a, c.b);
        EXPECT_EQ(s.Mol.GroupMemberList, c.list) << c.name;
        EXPECT_EQ(s.Mol.GroupMemberList2, c.list2) << c.name;
        EXPECT_EQ(s.Group.GroupSearchFailed, c.failed) << c.name;
        const Reference r = DescribedSearch(s.Mol, c.a, c.b);
        EXPECT_EQ(r.list, c.list) << c.name;
        EXPECT_EQ(r.list2, c.list2) << c.name;
        EXPECT_EQ(int(s.log.Lines().size() - mark), r.findingLines) << c.name;
        if (c.failed) {
            // A hit logs this pair of lines once, so each text appears half as often as the total
            // number of lines.
            EXPECT_EQ(GroupEditLines(s, "Selected atoms are in a cyclic structure or not connected."), r.findingLines / 2);
            EXPECT_EQ(GroupEditLines(s, "Or there is an isolated atom which has no bond to other atoms."), r.findingLines / 2);
        }
        EXPECT_TRUE(s.scripted().messages.empty()) << c.name;
    }
}

TEST(GroupEdits, SetUpsFillTheGroupAndTheFrame) {
    Session s;
    GroupEthane(s);
    // A hydrogen as first atom: every atom but the pair, the second appended last.
    SetupMoveGroupAlongBond(s, 3, 1);
    // The appended "1" breaks the text order of the list on purpose, so this comparison must not
    // be sorted. Atom 1 stands in both lists.
    EXPECT_EQ(s.Mol.GroupMemberList, (StringList{"2", "4", "5", "6", "7", "8", "1"}));
    EXPECT_EQ(s.Mol.GroupMemberList2, (StringList{"1", "3"}));
    SetupRotateGroupAroundBond(s, 1, 2);
    EXPECT_EQ(s.Mol.GroupMemberList, (StringList{"6", "7", "8"}));
    // The bond vector (1, 0, 0): thetaG = phiG = pi/2 and R maps it onto +Y.
    EXPECT_EQ(s.Group.SideX, 1);
    EXPECT_DOUBLE_EQ(s.Group.thetaG, kPi / 2);
    EXPECT_DOUBLE_EQ(s.Group.phiG, kPi / 2);
    const GroupFrame f{s.Group.thetaG, s.Group.phiG, 0, s.Group.SideX, 1};
    const Point3 y = f.R({1, 0, 0});
    EXPECT_NEAR(y.x, 0, 1e-12);
    EXPECT_NEAR(y.y, 1, 1e-12);
    EXPECT_NEAR(y.z, 0, 1e-12);
    // An input with three different non-zero components shows that RInverse undoes R in general,
    // not just for the bond vector.
    const Point3 back = f.RInverse(f.R({0.3, -0.7, 2}));
    EXPECT_NEAR(back.x, 0.3, 1e-12);
    EXPECT_NEAR(back.z, 2, 1e-12);
    SetupModifyDihedralAngle(s, 3, 1, 2, 6);
    // In this mode the group is the fourth atom alone. Hydrogens 7 and 8 on the same carbon stay
    // out of it, and the second list is left empty.
    EXPECT_EQ(s.Mol.GroupMemberList, StringList{"6"});
    EXPECT_TRUE(s.Mol.GroupMemberList2.empty());
    // A dummy atom has no connectivity: the isolated-atom message, and the search goes on.
    s.Mol.RebuildBuffer = {"ATOM      1  C1  ETH A   1       0.000   0.000   0.000",
                           "ATOM      2  C2  ETH A   1       1.500   0.000   0.000", "TER       3      ETH A   1",
                           Conect({1, 2}), Conect({2, 1})};
    Refresh(s);
    // The TER record takes number 3 and becomes the third atom, at index 2. It has no CONECT line,
    // which is what makes it the isolated atom the search complains about.
    ASSERT_EQ(s.Mol.AtomElement.at(2), "Du");
    FindGroupMember(s, 1, 2);
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_EQ(s.scripted().messages[0], "When there is an isolated atom,\r\nthis edit function does not work properly.\r\n"
                                        "Make a bond in any way to the isolated atom.");
    EXPECT_EQ(s.Mol.GroupMemberList2, StringList{"3"});
}

TEST(GroupEdits, TextOrderOfNumbers) {
    // The limits lie around changes in the number of digits, where text order and number order
    // part. For 12 the expected order is 1, 10, 11, 12, 2 and so on up to 9.
    for (int max : {1, 9, 10, 12, 101, 1000}) {
        StringList texts;
        for (int k = 1; k <= max; ++k) texts.push_back(IntToStr(k));
        std::sort(texts.begin(), texts.end());
        StringList got;
        for (int k : NumbersInTextOrder(max)) got.push_back(IntToStr(k));
        EXPECT_EQ(got, texts) << max;
    }
}

// ---- the panel ---------------------------------------------------------------------------------

namespace {

double Length(const Session& s, int a, int b) { return Distance(AtomPoint(s, a), AtomPoint(s, b)); }
double GroupAngle(const Session& s, int a, int b, int c) {
    return BondAngleDegrees(AtomPoint(s, a), AtomPoint(s, b), AtomPoint(s, c));
}
double Dihedral(const Session& s, int a, int b, int c, int d) {
    return DihedralDegrees(AtomPoint(s, a), AtomPoint(s, b), AtomPoint(s, c), AtomPoint(s, d));
}

// Picks `atoms` in the mode `item` as clicks do.
void GroupPick(Session& s, const char* item, std::initializer_list<int> atoms) {
    // Marks the item without running its command, as picks go by the mark. The mark stays on
    // afterwards, so a test that changes mode within one session has to take it off first.
    s.Menu.SetChecked(item, true);
    for (int a : atoms) AtomPicked(s, a);
}

}  // namespace

TEST(AnglePanel, LengthStepsAlongTheBond) {
    for (bool fine : {false, true}) {
        Session s;
        GroupEthane(s);
        GroupPick(s, "MoveGroupAlongBond1", {1, 2});
        // A reference, so the checks below read the live panel after each step.
        const AnglePanelState& p = s.AnglePanel;
        ASSERT_TRUE(p.Visible);
        EXPECT_TRUE(p.ScrollBar2.Enabled);
        EXPECT_FALSE(p.ScrollBar1.Enabled);
        EXPECT_EQ(p.ScrollBar2.Edit, "0.0");
        EXPECT_EQ(p.Edit3, "1.54");
        AnglePanelFineAdjustment(s, fine);
        AnglePanelScrollBar2Change(s, 50);
        // One bar position is worth 0.01 normally and 0.0001 with fine adjustment. Position 50
        // thus adds 0.5 or 0.005 to the 1.54 at the start, giving 2.04 or 1.545.
        EXPECT_EQ(p.ScrollBar2.Edit, fine ? "0.005" : "0.5");
        EXPECT_EQ(p.Edit3, fine ? "1.545" : "2.04");
        EXPECT_NEAR(Length(s, 1, 2), fine ? 1.545 : 2.04, 1e-12);
        // Both C-H bonds have the same length in the model, and atoms 1 and 3 are not in the
        // moving group, so equality shows that atom 6 went along with atom 2.
        EXPECT_NEAR(Length(s, 2, 6), Length(s, 1, 3), 1e-9);  // the group moved whole
        // Back at zero the text is "0", while a freshly opened panel shows "0.0".
        AnglePanelScrollBar2Change(s, 0);
        EXPECT_EQ(p.ScrollBar2.Edit, "0");
    }
}

TEST(AnglePanel, AngleStepsAndCancel) {
    // A run of the angle bar. The steps are positions measured from the start, not increments, so
    // 180 followed by -180 ends at -180 and not at 0.
    struct Case {
        const char* name;
        std::function<void(Session&)> model;
        const char* item;
        std::vector<int> picks;
        std::vector<int> steps;  // bar positions in turn
        std::function<double(const Session&)> measure;
        double change;           // of the measure, degrees
        const char* edit1;       // the angle differential afterwards
    };
    // Atom 4 is turned by 10 degrees about the middle bond. The bar position -20 then takes the
    // signed dihedral through zero, from 10 to -10.
    auto dihedral10 = [](Session& s) {
        const double t = 10 * kPi / 180;
        Build(s, {{"C", 1, 0, 0}, {"C", 0, 0, 0}, {"C", 0, 1.5, 0}, {"C", std::cos(t), 1.5, -std::sin(t)}},
              {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2, 4}), Conect({4, 3})});
    };
    // The hydrogen on the oxygen gives the moving side an atom beyond the three picked ones.
    auto tetrahedral = [](Session& s) {
        const double t = 109.47 * kPi / 180;
        Build(s, {{"C", 1.5, 0, 0}, {"C", 0, 0, 0}, {"O", 1.4 * std::cos(t), 1.4 * std::sin(t), 0},
                  {"H", 1.4 * std::cos(t) - 0.5, 1.4 * std::sin(t) + 0.8, 0}},
              {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2, 4}), Conect({4, 3})});
    };
    auto angle = [](const Session& s) { return GroupAngle(s, 1, 2, 3); };
    // The rotation row takes the absolute value because a dihedral of 180 may also come out as
    // -180; it goes from 180 to 0. In the fine row, position -50 means -0.5 degrees, where a
    // normal position counts as a whole degree.
    const Case cases[] = {
        {"rotation +180 then -180", Butane, "RotateGroupAroundBond1", {2, 3}, {180, -180},
         [](const Session& s) { return std::fabs(Dihedral(s, 1, 2, 3, 4)); }, -180, "-180"},
        {"angle change 109.47 + 10", tetrahedral, "MoveGroupwithAngleChange1", {1, 2, 3}, {10}, angle, 10, "10"},
        {"bond angle 109.47 + 10", tetrahedral, "ModifyBondAngle1", {1, 2, 3}, {10}, angle, 10, "10"},
        {"fine bond angle", tetrahedral, "ModifyBondAngle1", {1, 2, 3}, {-50}, angle, -0.5, "-0.5"},
        {"dihedral +10 moved -20", dihedral10, "ModifyDihedralAngle", {1, 2, 3, 4}, {-20},
         [](const Session& s) { return Dihedral(s, 1, 2, 3, 4); }, -20, "-20"},
    };
    for (const Case& c : cases) {
        Session s;
        c.model(s);
        // A full copy made before any pick, against which the cancelled edit is compared.
        const Molecule before = s.Mol;
        const double start = c.measure(s);
        s.Menu.SetChecked(c.item, true);
        for (int a : c.picks) AtomPicked(s, a);
        ASSERT_TRUE(s.AnglePanel.Visible) << c.name;
        AnglePanelFineAdjustment(s, std::string(c.name) == "fine bond angle");
        for (int p : c.steps) AnglePanelScrollBar1Change(s, p);
        EXPECT_NEAR(c.measure(s) - start, c.change, 1e-6) << c.name;
        // Rotation about a bond has no single angle to show, so Edit3 holds dashes, which
        // std::stod would reject with an exception. In the other modes Edit3 shows the resulting
        // angle, and the bar's own text shows the change.
        if (std::string(c.item) == "RotateGroupAroundBond1") {
            EXPECT_EQ(s.AnglePanel.Edit3, " ------") << c.name;
        } else {
            EXPECT_NEAR(std::stod(s.AnglePanel.Edit3), start + c.change, 1e-6) << c.name;
        }
        EXPECT_EQ(s.AnglePanel.ScrollBar1.Edit, c.edit1) << c.name;
        // Stored bond lengths have to agree with the moved coordinates. The bond list holds atom
        // numbers starting at 1, which Length accepts as they are.
        for (int b = 0; b < s.Mol.BondCount; ++b)
            EXPECT_NEAR(s.Mol.BondLength[size_t(b)],
                        Length(s, s.Mol.BondList[0][size_t(b)], s.Mol.BondList[1][size_t(b)]), 1e-9)
                << c.name;
        // "Cancel" restores every coordinate, bond length and bond angle.
        AnglePanelCancel(s);
        EXPECT_FALSE(s.AnglePanel.Visible) << c.name;
        // Four is enough because each model in the table has four atoms.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(s.Mol.AtomX[i], before.AtomX[i], 1e-9) << c.name;
            EXPECT_NEAR(s.Mol.AtomY[i], before.AtomY[i], 1e-9) << c.name;
            EXPECT_NEAR(s.Mol.AtomZ[i], before.AtomZ[i], 1e-9) << c.name;
        }
        for (int b = 0; b < s.Mol.BondCount; ++b) {
            EXPECT_NEAR(s.Mol.BondLength[size_t(b)], before.BondLength[size_t(b)], 1e-9) << c.name;
            EXPECT_NEAR(s.Mol.BondAngles[0][size_t(b)], before.BondAngles[0][size_t(b)], 1e-6) << c.name;
            EXPECT_NEAR(s.Mol.BondAngles[1][size_t(b)], before.BondAngles[1][size_t(b)], 1e-6) << c.name;
        }
    }
}

// One session reaches -180 by way of 180, the other goes there directly. Equal end points for atom
// 4, at index 3, show that bar positions do not add up.
TEST(AnglePanel, RotationEndsWhereOneTurnOfMinus180Puts) {
    Session a, b;
    Butane(a);
    Butane(b);
    GroupPick(a, "RotateGroupAroundBond1", {2, 3});
    GroupPick(b, "RotateGroupAroundBond1", {2, 3});
    AnglePanelScrollBar1Change(a, 180);
    AnglePanelScrollBar1Change(a, -180);
    AnglePanelScrollBar1Change(b, -180);
    EXPECT_NEAR(a.Mol.AtomY[3], b.Mol.AtomY[3], 1e-9);
    EXPECT_NEAR(a.Mol.AtomZ[3], b.Mol.AtomZ[3], 1e-9);
    EXPECT_NEAR(Dihedral(a, 1, 2, 3, 4), 0, 1e-5);
}

TEST(AnglePanel, ApplyAndCloseKeepTheChangeAndEndTwoMolecules) {
    for (bool closeBox : {false, true}) {
        Session s;
        GroupEthane(s);
        GroupPick(s, "MoveGroupAlongBond1", {1, 2});
        AnglePanelScrollBar2Change(s, 30);
        // A first molecule ending at atom 4, a shifted centre and the two flags are set by hand,
        // so the zero and false values below must come from closing the panel.
        s.Mol.FirstMaxAtmNum = 4;
        s.Mol.CenterPointX = 2;
        s.Mol.LongCoordsValid = s.Mol.HasStationaryPoint = true;
        if (closeBox) AnglePanelClose(s);
        else ExecApply(s);
        EXPECT_FALSE(s.AnglePanel.Visible);
        // Position 30 adds 0.30 to 1.54, and closing keeps it.
        EXPECT_NEAR(Length(s, 1, 2), 1.84, 1e-12);
        EXPECT_EQ(s.Mol.FirstMaxAtmNum, 0);
        EXPECT_EQ(s.Mol.CenterPointX, 0);
        EXPECT_FALSE(s.Mol.LongCoordsValid || s.Mol.HasStationaryPoint);
        // The next edit starts from zero: no jump.
        GroupPick(s, "MoveGroupAlongBond1", {1, 2});
        AnglePanelScrollBar2Change(s, 10);
        // Position 10 adds 0.10 to 1.84. Had the old position 30 been kept, the step would have
        // been -0.20 and the length 1.64.
        EXPECT_NEAR(Length(s, 1, 2), 1.94, 1e-12);
    }
}

TEST(AnglePanel, RebuildHidesThePanelAndItsStepsMoveNothing) {
    Session s;
    GroupEthane(s);
    GroupPick(s, "MoveGroupAlongBond1", {1, 2});
    // The group held atoms 6, 7 and 8, which the new two-atom model does not have. Once a rebuild
    // has replaced the model, a late bar step or cancel must therefore do nothing.
    Build(s, {{"C", 0, 0, 0}, {"O", 1.2, 0, 0}}, {Conect({1, 2}), Conect({2, 1})});
    EXPECT_FALSE(s.AnglePanel.Visible);
    const Molecule two = s.Mol;
    AnglePanelScrollBar2Change(s, 40);
    AnglePanelCancel(s);
    EXPECT_EQ(s.Mol, two);
}

// ---- Align Four Atoms ------------------------------------------------------------------------

TEST(AlignFourAtoms, SecondPairLinesUpWithTheFirst) {
    struct Case {
        std::vector<int> picks;
        Point3 c, d;
    };
    // The four atoms end on the X axis in the order picked, with 0.5 between the pairs. Atoms 1
    // and 2 are at 0 and 1, so atoms 3 and 4 land at 1.5 and 2.5, or at -1.5 and -0.5 when picked
    // first. The second molecule moves in both cases.
    const Case cases[] = {{{1, 2, 3, 4}, {1.5, 0, 0}, {2.5, 0, 0}}, {{3, 4, 1, 2}, {-1.5, 0, 0}, {-0.5, 0, 0}}};
    for (const Case& k : cases) {
        Session s;
        Build(s, {{"C", 0, 0, 0}, {"C", 1, 0, 0}, {"C", 5, 5, 5}, {"C", 5, 6, 5}, {"O", 6, 6, 5}},
              {Conect({1, 2}), Conect({2, 1}), Conect({3, 4}), Conect({4, 3, 5}), Conect({5, 4})});
        // Atoms 1 and 2 form the first molecule, and 3 to 5 the second.
        s.Mol.FirstMaxAtmNum = 2;
        s.Mol.CenterPointX = 5, s.Mol.CenterPointY = 7, s.Mol.CenterPointZ = 5;
        // The stored centre has to travel with the second molecule, so its distance from atom 3,
        // which is 2 here, must not change.
        const double toCentre = Distance(AtomPoint(s, 3), {5, 7, 5});
        const double first0 = s.Mol.BondAngles[1][0];
        s.Menu.SetEnabled("AlignFourAtoms1", true);
        s.Menu.SetChecked("AlignFourAtoms1", true);
        s.Fmo.LSVRanges[0].Open = true;  // works while viewer 1 is open
        s.Mol.LongCoordsValid = true;
        for (int a : k.picks) AtomPicked(s, a);
        const Point3 c = AtomPoint(s, 3), d = AtomPoint(s, 4);
        EXPECT_NEAR(c.x, k.c.x, 1e-9);
        EXPECT_NEAR(c.y, k.c.y, 1e-9);
        EXPECT_NEAR(d.x, k.d.x, 1e-9);
        EXPECT_NEAR(d.z, k.d.z, 1e-9);
        // Atom 5 is not picked, so its unchanged distance from atom 4 shows that the molecule
        // moves as a whole.
        EXPECT_NEAR(Length(s, 4, 5), 1, 1e-9);
        EXPECT_NEAR(Distance(c, {s.Mol.CenterPointX, s.Mol.CenterPointY, s.Mol.CenterPointZ}), toCentre, 1e-9);
        // Bond 0 lies in the first molecule: its stored angle stays exactly the same and it is not
        // marked as moving, unlike bond 1.
        EXPECT_EQ(s.Mol.BondAngles[1][0], first0);
        EXPECT_FALSE(s.Mol.BondInGroup[0]);
        EXPECT_TRUE(s.Mol.BondInGroup[1]);
        EXPECT_FALSE(s.Mol.LongCoordsValid);  // the derived-data reset
        EXPECT_EQ(s.Pick.SelectedAtom1, 0);
    }
    // Mixed picks: two lines and no movement.
    Session s;
    Build(s, {{"C", 0, 0, 0}, {"C", 1, 0, 0}, {"C", 5, 5, 5}, {"C", 5, 6, 5}});
    s.Mol.FirstMaxAtmNum = 2;
    const Molecule before = s.Mol;
    // Both pairs reach across the two molecules, so the call has to refuse and leave the molecule
    // equal to its copy.
    AlignFourAtoms(s, 1, 3, 2, 4);
    EXPECT_EQ(s.Mol, before);
    EXPECT_EQ(GroupEditLines(s, "Atom1 and atom2 should be in the 1st molecule and"), 1);
    EXPECT_EQ(GroupEditLines(s, "atom3 and atom4 should be in the 2nd molecule, and vice versa."), 1);
}

// ---- chain completions ---------------------------------------------------------------------

TEST(ChainEdits, CompletionsOfAClick) {
    {  // "Make Bond" on one atom twice: nothing changes, the chain is cleared.
        Session s;
        GroupEthane(s);
        const int bonds = s.Mol.BondCount;
        GroupPick(s, "MakeBond", {3, 3});
        EXPECT_EQ(s.Mol.BondCount, bonds);
        EXPECT_EQ(s.Pick.SelectedAtom1, 0);
        GroupPick(s, "MakeBond", {3, 6});
        EXPECT_EQ(s.Mol.BondCount, bonds + 1);
        s.Menu.SetChecked("MakeBond", false);
        // The pair is picked in reverse order and still removes the bond made between 3 and 6.
        GroupPick(s, "DeleteBond", {6, 3});
        EXPECT_EQ(s.Mol.BondCount, bonds);
    }
    {  // A failed rotation search: no panel, chain cleared, flag cleared.
        Session s;
        Cyclohexane(s);
        GroupPick(s, "RotateGroupAroundBond1", {1, 2});
        EXPECT_FALSE(s.AnglePanel.Visible);
        // The flag must not outlive the failed click, or a later edit could take it for its own
        // result.
        EXPECT_FALSE(s.Group.GroupSearchFailed);
        EXPECT_EQ(s.Pick.SelectedAtom1, 0);
        // "Move Group with Angle Change" shows its panel whatever the search found.
        s.Menu.SetChecked("RotateGroupAroundBond1", false);
        GroupPick(s, "MoveGroupwithAngleChange1", {3, 1, 2});
        EXPECT_TRUE(s.AnglePanel.Visible);
        // The ring does not stop this mode: its group is just the third pick.
        EXPECT_EQ(s.Mol.GroupMemberList, StringList{"2"});
    }
    {  // A third pick on nothing in the two three-atom modes.
        Session s;
        GroupEthane(s);
        // A pick on nothing comes in as atom 0. Here it ends the chain, whereas the angle-change
        // mode below keeps its first two atoms and waits for another third pick.
        GroupPick(s, "ModifyBondAngle1", {3, 1, 0});
        EXPECT_EQ(s.Pick.SelectedAtom1, 0);
        s.Menu.SetChecked("ModifyBondAngle1", false);
        GroupPick(s, "MoveGroupwithAngleChange1", {3, 1, 0});
        EXPECT_EQ(s.Pick.SelectedAtom1, 3);
        EXPECT_EQ(s.Pick.SelectedAtom2, 1);
        EXPECT_FALSE(s.AnglePanel.Visible);
    }
    {  // "Modify" dihedral shows the unsigned angle; the measurement logs the signed one.
        Session s;
        GroupEthane(s);
        GroupPick(s, "ModifyDihedralAngle", {4, 1, 2, 6});
        const double signedAngle = Dihedral(s, 4, 1, 2, 6);
        // Keeps the sign check meaningful: the dihedral is about -119.8 degrees, so the panel has
        // to show about 119.8. With a positive angle, signed and unsigned would look alike.
        ASSERT_LT(signedAngle, 0);
        EXPECT_NEAR(std::stod(s.AnglePanel.Edit3), -signedAngle, 1e-9);
    }
}
