// The fragment rainbow index and the solid style commands.
#include <gtest/gtest.h>

#include "session/MenuTable.h"
#include "session/Session.h"
#include "render/SceneState.h"
#include "render/StyleCommands.h"

namespace vx {
namespace {

// Pins down three separate pieces of render state as plain values: the colour chosen for a
// fragment number, the back and forth stepping of the animation frame, and what a solid style
// command leaves in the style flags, atom radii, sphere slices and menu items. The first two tests
// need no Session. The third runs three commands in turn on one Session, so each block starts from
// what the previous command left behind.
TEST(FragmentColors, IndexAndCycle) {
    struct Case {
        int fragment, colours;
        const RGBA* expect;
    } cases[] = {
        {1, 7, &ColorRed},        {2, 7, &ColorOrange},    {8, 7, &ColorRed},  // wraps at the colour count
        {1, 2, &ColorRed},        {2, 2, &ColorOrange},    {3, 2, &ColorRed},
        {16, 16, &ColorLightGrey},                                               // k = 15
        {15, 16, &ColorViolet},   {0, 7, &ColorLightGrey},                       // in no fragment: k = -1
        {3, 0, &ColorRed},                                                        // a count of 0 counts as 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(FragmentColorCycle(FragmentColorIndex(c.fragment, c.colours)), *c.expect)
            << c.fragment << " of " << c.colours;
}

TEST(AnimationFrames, StepBackAndForth) {
    FrameState sc;
    sc.NumFrames = 5;
    std::vector<int> shown;
    // Each frame is recorded before the step, so the list starts with the initial 0. Going up to 4
    // and back takes eight steps with each end shown once, so eleven rounds reach into the second
    // cycle.
    for (int k = 0; k < 11; ++k) {
        shown.push_back(sc.CurrentFrame);
        StepAnimationFrame(sc);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2}));
    sc.StopFrameByFrame = true;
    const int now = sc.CurrentFrame;
    StepAnimationFrame(sc);
    EXPECT_EQ(sc.CurrentFrame, now);
}

TEST(StyleCommands, FlagsRadiiAndItems) {
    Session s;
    LoadMenuTable(s.Menu);
    Molecule& m = s.Mol;
    m.MaxAtmNum = 2;
    m.AtomRadius = {0, 0};
    m.AtomBallRadius = {0.3, 0.2};
    m.AtomCPKRadius = {1.7, 1.2};
    s.Menu.SetChecked("Wire1", true);

    CPK1Click(s);
    EXPECT_TRUE(m.StyleCPK);
    EXPECT_FALSE(m.StyleBallAndStick || m.StyleStick || m.StyleWire || m.StyleSeeThrough);
    EXPECT_EQ(m.AtomRadius, (std::vector<double>{1.7, 1.2}));
    EXPECT_EQ(s.Set.SphereSlices, s.Set.HdivCPK);
    EXPECT_FALSE(s.Menu.Enabled("AtomProperties1"));
    EXPECT_FALSE(s.Menu.Enabled("BondProperties1"));
    EXPECT_FALSE(s.Menu.Checked("Wire1"));

    s.Menu.SetChecked("Stick1", true);
    Stick1Click(s);
    EXPECT_TRUE(m.StyleStick);
    // Stick mode derives one radius from the bond, 0.95 times BondRadius, so the 1.2 that CPK left
    // for the second atom has to be overwritten.
    EXPECT_DOUBLE_EQ(m.AtomRadius[1], 0.95 * s.Set.BondRadius);
    EXPECT_FALSE(s.Menu.Enabled("AtomProperties1"));
    EXPECT_TRUE(s.Menu.Enabled("BondProperties1"));
    EXPECT_FALSE(s.Menu.Checked("BallAndStick1"));

    const int repaints = s.RepaintCount;
    BallAndStick1Click(s);
    EXPECT_TRUE(m.StyleBallAndStick);
    EXPECT_EQ(m.AtomRadius, (std::vector<double>{0.3, 0.2}));
    EXPECT_FALSE(s.Menu.Checked("Stick1"));
    EXPECT_TRUE(s.Menu.Enabled("AtomProperties1"));
    EXPECT_EQ(s.RepaintCount, repaints + 1);

    // Without a model no radius is touched.
    Session empty;
    CPK1Click(empty);
    EXPECT_TRUE(empty.Mol.StyleCPK);
    EXPECT_EQ(empty.Set.SphereSlices, 16);
}

}  // namespace
}  // namespace vx
