// Whole-molecule transforms: centring and zoom, the specified atom to the
// origin, mirror images and forced moves, each also moving a valid side set.
#include <gtest/gtest.h>

#include <functional>

#include "app/Commands.h"
#include "edit/AtomEdits.h"
#include "model/ModelGeometry.h"
#include "edit/WholeMolecule.h"
#include "EditTestSupport.h"
#include "model/ModelFixture.h"

using namespace vx;
using namespace vxtest;

namespace {

// A valid long-format set holding the display coordinates with more digits.
void SetLongCoords(Session& s) {
    Molecule& m = s.Mol;
    m.LongX = m.AtomX;
    m.LongY = m.AtomY;
    m.LongZ = m.AtomZ;
    for (size_t i = 0; i < m.LongX.size(); ++i) {
        // Each offset is smaller than the 1e-3 that ExpectLongFollows allows, so the two sets
        // differ yet still agree. The offset vector is about 2.45e-4 long, and a shift, turn or
        // reflection applied to both sets cannot make one of its components exceed that.
        m.LongX[i] += 1e-4;
        m.LongY[i] -= 1e-4;
        m.LongZ[i] += 2e-4;
    }
    m.LongCoordsValid = true;
}

// Compares the two coordinate sets atom by atom after a transform. Atoms of element "Du" are left
// out of the comparison.
void ExpectLongFollows(const Session& s, const char* what) {
    const Molecule& m = s.Mol;
    // Without this check an emptied long set would pass, since the loop would compare nothing. A
    // failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(m.LongX.size(), size_t(m.MaxAtmNum)) << what;
    for (size_t i = 0; i < m.LongX.size(); ++i) {
        if (m.AtomElement[i] == "Du") continue;
        EXPECT_NEAR(m.LongX[i], m.AtomX[i], 1e-3) << what << " atom " << i + 1;
        EXPECT_NEAR(m.LongY[i], m.AtomY[i], 1e-3) << what << " atom " << i + 1;
        EXPECT_NEAR(m.LongZ[i], m.AtomZ[i], 1e-3) << what << " atom " << i + 1;
    }
}

// A bent, chiral-looking test molecule off the origin.
void Sample(Session& s) {
    // Every target plane and line used below has an atom within 0.6 of it: z = 0.4 for the first
    // atom, y = 0.3 and x = 0.5 for the nitrogen, which is also 0.583 from the z axis. Changing
    // these numbers can leave a forced move with nothing to move.
    Build(s, {{"C", 1.2, 2.3, 0.4}, {"O", 2.4, 2.1, 0.55}, {"N", 0.5, 0.3, 1.5}, {"H", 0.7, 1.5, -0.5}},
          {Conect({1, 2, 3, 4}), Conect({2, 1}), Conect({3, 1}), Conect({4, 1})});
}

// The midpoint of -1 and 3 is 1, so the atoms go to -2 and 2. Both expected zooms are 2.5 times
// the largest distance from the origin: 3 gives 7.5 before the move, 2 gives 5 after it.
TEST(MoveToCenter, TwoAtomsCentredAndZoomed) {
    Session s;
    Build(s, {{"C", -1, 0, 0}, {"C", 3, 0, 0}});
    SetAutoZoom(s);
    EXPECT_DOUBLE_EQ(s.View.Zoom, 7.5);
    Movetocenter1Click(s);
    EXPECT_DOUBLE_EQ(s.Mol.AtomX[0], -2);
    EXPECT_DOUBLE_EQ(s.Mol.AtomX[1], 2);
    SetAutoZoom(s);
    EXPECT_DOUBLE_EQ(s.View.Zoom, 5);
}

TEST(MoveToCenter, FarDummyAtomMovesButDoesNotShiftTheCentre) {
    Session s;
    Build(s, {{"C", -1, 0, 0}, {"C", 3, 0, 0}, {"C", 100, 0, 0}});
    // The element is changed after Build, so the atom is built as carbon. The centre is then (-1 +
    // 3) / 2 = 1, and the dummy goes from 100 to 99; counted in, it would have pulled the mean x
    // to 34.
    s.Mol.AtomElement[2] = "Du";
    MoveToCenter(s);
    EXPECT_DOUBLE_EQ(s.Mol.AtomX[0], -2);
    EXPECT_DOUBLE_EQ(s.Mol.AtomX[2], 99);
}

// The limit itself is outside the tolerance: z = 0.59 is set to 0, while 0.6 and -0.6 stay as they
// are.
TEST(ForcedMove, ToleranceAndY_XPlane) {
    Session s;
    Build(s, {{"C", 0, 0, 0.59}, {"C", 1.5, 0, 0.6}, {"C", 3, 0, -0.6}, {"C", 1.0, 1.4, 0}});
    AdjusttoXYPlaneClick(s);
    EXPECT_EQ(s.Mol.AtomZ[0], 0);
    EXPECT_DOUBLE_EQ(s.Mol.AtomZ[1], 0.6);
    EXPECT_DOUBLE_EQ(s.Mol.AtomZ[2], -0.6);
    // The fourth atom (1.0, 1.4) is |1.0 - 1.4| / sqrt(2) = 0.28 from the line, so it is moved.
    // Its x takes the value of y; the two are not averaged to 1.2.
    AdjusttoYXLine1Click(s);
    EXPECT_DOUBLE_EQ(s.Mol.AtomX[3], 1.4);
    EXPECT_DOUBLE_EQ(s.Mol.AtomY[3], 1.4);
    EXPECT_DOUBLE_EQ(s.Mol.AtomX[1], 1.5);  // |1.5 - 0| / sqrt(2) is beyond the tolerance
}

// Before the move the bond is sqrt(1.5^2 + 0.3^2) = 1.53 long. The expected 1.5 therefore shows
// that lengths are worked out again once z = 0.3 has been set to 0.
TEST(ForcedMove, BondGeometryFollows) {
    Session s;
    Build(s, {{"C", 0, 0, 0.3}, {"C", 1.5, 0, 0}}, {Conect({1, 2})});
    AdjustToXYPlane(s);
    EXPECT_DOUBLE_EQ(s.Mol.BondLength[0], 1.5);
    EXPECT_DOUBLE_EQ(s.Mol.BondAngles[0][0], 90);
}

TEST(SpecifiedAtomToOrigin, MovesMoleculeMarkerAndSideSet) {
    Session s;
    std::vector<TestAtom> atoms;
    for (int i = 0; i < 6; ++i) atoms.push_back({"C", 1.0 + i, 2.0 - i, 0.5 * i});
    Build(s, atoms);
    SetLongCoords(s);
    s.Mol.CenterPointX = 1;
    // The target counts from 1, so 5 is index 4, the atom at (5, -2, 2). Subtracting that takes
    // the marker's x from 1 to -4 and its y from 0 to 2.
    s.Pick.CenterTargetAtom = 5;
    Movespecifiedatomtocenter1Click(s);
    EXPECT_EQ(s.Mol.AtomX[4], 0);
    EXPECT_EQ(s.Mol.AtomY[4], 0);
    EXPECT_EQ(s.Mol.AtomZ[4], 0);
    EXPECT_DOUBLE_EQ(s.Mol.CenterPointX, 1 - 5.0);
    EXPECT_DOUBLE_EQ(s.Mol.CenterPointY, 2.0);
    ExpectLongFollows(s, "specified atom");
}

// 0 and 7 lie on either side of the valid range 1 to 2. Both must leave the atoms alone and add
// exactly one log line.
TEST(SpecifiedAtomToOrigin, WithoutAClickedAtomNothingMoves) {
    for (int target : {0, 7}) {
        Session s;
        Build(s, {{"C", 1, 2, 3}, {"C", 2, 2, 3}});
        s.Pick.CenterTargetAtom = target;
        const size_t mark = s.log.Count();
        Movespecifiedatomtocenter1Click(s);
        EXPECT_DOUBLE_EQ(s.Mol.AtomX[0], 1) << target;
        EXPECT_EQ(s.log.Count(), mark + 1) << target;
    }
}

TEST(MirrorImage, PdbModelBecomesHetatmText) {
    Session s;
    s.Mol.RebuildBuffer = {AtomLine("ATOM", 1, " N  ", "GLY", "A", 1, 1.0, 2.0, 3.0),
                           AtomLine("ATOM", 2, " CA ", "GLY", "A", 1, 2.4, 2.1, 3.2), Conect({1, 2}),
                           Conect({2, 1})};
    Refresh(s);
    // The long set is copied from the atoms, so it can be filled only after Refresh has built
    // them.
    SetLongCoords(s);
    s.Mol.CenterPointZ = 4;
    // Only z changes sign; x and y keep their values, so a model of two atoms is not centred
    // first. The marker's z is reset to 0, as mirroring it would give -4.
    ConverttoEnantiomer1Click(s);
    EXPECT_EQ(s.Mol.AtomRecordList[0], RewrittenAtomLine(1, "N", 1.0, 2.0, -3.0));
    EXPECT_EQ(s.Mol.ResidueName[0], "");
    EXPECT_DOUBLE_EQ(s.Mol.AtomZ[1], -3.2);
    EXPECT_EQ(s.Mol.BondCount, 1);
    EXPECT_EQ(s.Mol.CenterPointZ, 0);
    ExpectLongFollows(s, "mirror");
}

// Each transform moves a valid long-format set as it moves the atoms.
TEST(WholeMoleculeTransforms, SideSetsFollow) {
    const std::pair<const char*, std::function<void(Session&)>> cases[] = {
        {"to Center", Movetocenter1Click},
        {"XY mirror", ConverttoEnantiomer1Click},
        {"YZ mirror", ReflectioninYZPlanemirrorimage1Click},
        {"ZX mirror", ReflectioninZXPlanemirrorimage1Click},
        {"XY plane", AdjusttoXYPlaneClick},
        {"XZ plane", AdjusttoXZPlaneClick},
        {"YZ plane", AdjusttoYZPlanesigmavplane1Click},
        {"Z axis", AdjusttoXAxisprincipalrotationaxis1Click},
        {"Y=X", AdjusttoYXLine1Click},
    };
    for (const auto& [what, run] : cases) {
        Session s;
        Sample(s);
        SetLongCoords(s);
        // The stationary point starts as an exact copy of the atoms, so a transform applied to
        // both must leave the two equal.
        s.Mol.HasStationaryPoint = true;
        s.Mol.StationaryX = s.Mol.AtomX;
        s.Mol.StationaryY = s.Mol.AtomY;
        s.Mol.StationaryZ = s.Mol.AtomZ;
        // This copy catches a command that does nothing, for which the checks that the sets follow
        // would pass without proving a thing.
        const Molecule before = s.Mol;
        run(s);
        ExpectLongFollows(s, what);
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(s.Mol.StationaryZ[i], s.Mol.AtomZ[i], 1e-3) << what;
        // The sample does move each time.
        EXPECT_TRUE(s.Mol.AtomX != before.AtomX || s.Mol.AtomY != before.AtomY || s.Mol.AtomZ != before.AtomZ)
            << what;
    }
}

// A single atom is a case of its own. A plain mirror would give (4, 5, -6), and a forced move
// would leave z = 6, far beyond its tolerance, yet each of these commands must end at (0, 0, 0).
TEST(WholeMoleculeTransforms, OneAtomGoesToTheOrigin) {
    const std::function<void(Session&)> commands[] = {Movetocenter1Click, ConverttoEnantiomer1Click,
                                                      ReflectioninZXPlanemirrorimage1Click, AdjusttoXYPlaneClick,
                                                      AdjusttoYXLine1Click};
    for (const auto& run : commands) {
        Session s;
        Build(s, {{"C", 4, 5, 6}});
        run(s);
        EXPECT_EQ(s.Mol.AtomX[0], 0);
        EXPECT_EQ(s.Mol.AtomY[0], 0);
        EXPECT_EQ(s.Mol.AtomZ[0], 0);
    }
}

// An item must exist in the menu and also be found by name in the command table. The second ASSERT
// comes before the call because an empty command cannot be run.
TEST(WholeMoleculeTransforms, MenuItemsRunTheirCommands) {
    for (const char* item : {"MoveToCenter1", "Movespecifiedatomtocenter1", "ConverttoEnantiomer1",
                             "ReflectioninYZPlanemirrorimage1", "ReflectioninZXPlanemirrorimage1", "ToPrincipalAxes",
                             "AdjusttoXYPlane", "AdjusttoXZPlane", "AdjusttoYZPlanesigmavplane1",
                             "AdjusttoXAxisprincipalrotationaxis1", "AdjusttoYXLine1"}) {
        Session s;
        ASSERT_TRUE(s.Menu.Has(item)) << item;
        const CommandFn run = FindCommand(item);
        ASSERT_TRUE(run) << item;
        run(s);  // an empty model: nothing happens
        EXPECT_EQ(s.Mol.MaxAtmNum, 0);
    }
}

}  // namespace
