// The spin about a fixed axis: the orientation after k idle passes, the
// "Spin About" items as one radio group whose checked item stops the spin
// when chosen again, and the view-point lock.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Commands.h"
#include "render/Animation.h"
#include "render/ViewMath.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {
namespace {

// Chooses a menu item as the window does: the check toggles, then the command.
void AnimChoose(Session& s, const char* item) {
    ToggleMenuItem(s.Menu, item);
    FindCommand(item)(s);
}

std::array<double, 3> AnimApply(const TRotmat& m, std::array<double, 3> v) {
    std::array<double, 3> r{};
    for (size_t i = 0; i < 3; ++i) r[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2];
    return r;
}

// Rodrigues' formula: v turned by `angle` radians about the unit axis n.
std::array<double, 3> AnimTurn(std::array<double, 3> n, double angle, std::array<double, 3> v) {
    const double c = std::cos(angle), sn = std::sin(angle), d = n[0] * v[0] + n[1] * v[1] + n[2] * v[2];
    const std::array<double, 3> x{n[1] * v[2] - n[2] * v[1], n[2] * v[0] - n[0] * v[2], n[0] * v[1] - n[1] * v[0]};
    std::array<double, 3> r{};
    for (size_t i = 0; i < 3; ++i) r[i] = v[i] * c + x[i] * sn + n[i] * d * (1 - c);
    return r;
}

TEST(Animation, SpinAfterKPassesTurnsAboutTheItemsAxis) {
    const double r3 = 1 / std::sqrt(3.0);
    struct Case {
        const char* item;
        std::array<double, 3> axis;
        int passes;
        double rate;
    } cases[] = {
        {"AutoRotationaboutX1", {1, 0, 0}, 1, 0.3},
        {"AutoRotationaboutY1", {0, 1, 0}, 7, 0.3},
        {"AutoRotationaboutZ1", {0, 0, 1}, 50, 0.3},
        {"N111Axis1", {r3, r3, r3}, 12, 2.5},
        {"AutoRotationaboutY1", {0, 1, 0}, 300, 1.0},  // past a half turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Session s;
        LoadMenuTable(s.Menu);
        s.Set.spinRate = c.rate;
        s.View.ViewQuaternion = {0.5, 0.5, 0.5, 0.5};  // the user's own turn is replaced, not composed
        AnimChoose(s, c.item);
        EXPECT_TRUE(s.Menu.Checked(c.item));
        EXPECT_TRUE(IdleWanted(s));
        for (int k = 0; k < c.passes; ++k) EXPECT_TRUE(AppIdle(s));
        const double angle = c.passes * c.rate / 10;  // radians
        EXPECT_NEAR(s.View.SpinAngle, c.passes * c.rate, 1e-9);
        for (std::array<double, 3> v : {std::array<double, 3>{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3, -0.7, 2}}) {
            const auto got = AnimApply(s.View.ViewRotation, v), want = AnimTurn(c.axis, angle, v);
            for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-9);
        }
    }
}

TEST(Animation, RadioGroupSwitchesAxisAndSecondClickStops) {
    Session s;
    LoadMenuTable(s.Menu);
    AnimChoose(s, "AutoRotationaboutX1");
    for (int k = 0; k < 4; ++k) AppIdle(s);
    // Another axis: one check in the group, the angle goes on.
    AnimChoose(s, "AutoRotationaboutZ1");
    EXPECT_FALSE(s.Menu.Checked("AutoRotationaboutX1"));
    EXPECT_TRUE(s.Menu.Checked("AutoRotationaboutZ1"));
    EXPECT_FALSE(s.View.AutoRotX);
    EXPECT_TRUE(s.View.AutoRotZ);
    AppIdle(s);
    EXPECT_NEAR(s.View.SpinAngle, 5 * 0.3, 1e-12);
    EXPECT_NEAR(s.View.ViewQuaternion[3], std::sin(1.5 / 20), 1e-12);
    // The checked item again: unchecked, the spin stops where it is.
    const TRotmat held = s.View.ViewRotation;
    AnimChoose(s, "AutoRotationaboutZ1");
    for (const char* item : {"AutoRotationaboutX1", "AutoRotationaboutY1", "AutoRotationaboutZ1", "N111Axis1"})
        EXPECT_FALSE(s.Menu.Checked(item)) << item;
    EXPECT_FALSE(s.View.AutoRotation);
    EXPECT_FALSE(s.View.AutoRotZ);
    EXPECT_FALSE(IdleWanted(s));
    EXPECT_FALSE(AppIdle(s));
    EXPECT_EQ(s.View.ViewRotation, held);
    EXPECT_NEAR(s.View.SpinAngle, 1.5, 1e-12);
}

TEST(Animation, LockedViewPointOnlyTogglesTheCheck) {
    Session s;
    LoadMenuTable(s.Menu);
    s.View.ViewPointLock = true;
    const TRotmat before = s.View.ViewRotation;
    AnimChoose(s, "AutoRotationaboutY1");
    EXPECT_TRUE(s.Menu.Checked("AutoRotationaboutY1"));
    EXPECT_FALSE(s.View.AutoRotation);
    EXPECT_FALSE(s.View.AutoRotY);
    EXPECT_FALSE(AppIdle(s));
    EXPECT_EQ(s.View.ViewRotation, before);
}

TEST(Animation, AnimatedMarksKeepTheIdleLoopWithoutTurning) {
    // A view-along command leaves AutoRotation on without an axis; a shown
    // vibration frame or atom highlight repaints too.
    for (int which = 0; which < 3; ++which) {
        Session s;
        if (which == 0) s.View.AutoRotation = true;
        if (which == 1) s.Frames.MultiFrameMode = true;
        if (which == 2) s.Windows.ShowAtomHighlight = true;
        const TRotmat before = s.View.ViewRotation;
        EXPECT_TRUE(IdleWanted(s)) << which;
        EXPECT_TRUE(AppIdle(s)) << which;
        EXPECT_EQ(s.View.ViewRotation, before) << which;
        EXPECT_EQ(s.View.SpinAngle, 0) << which;
    }
}

}  // namespace
}  // namespace vx
