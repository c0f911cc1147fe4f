// "View Point Controller": the view seen from a point, the zoom bar kept
// equal to the main one, "Set" with typed values, and "Lock View Point",
// which freezes the view and gives back "Auto Zoom" when released or closed.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Commands.h"
#include "common/Text.h"
#include "render/Animation.h"
#include "render/ViewControl.h"
#include "render/ViewPointController.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {
namespace {

// Drives the controller window as a user would, through its bars, edit texts, buttons and check
// box, and reads the effect in the Session. Menu choices go through ViewPointChoose, which toggles
// the check mark before running the command; an item without a command is only toggled. Bars 1 to
// 3 hold the view point in tenths and take effect through Button2Click, while bar 4 mirrors the
// main zoom bar in both directions. The lock tests depend on order: a spin and "Auto Zoom" are
// switched on first, so that locking has something to stop and releasing has something to give
// back.
void ViewPointChoose(Session& s, const char* item) {
    ToggleMenuItem(s.Menu, item);
    if (CommandFn run = FindCommand(item)) run(s);
}

// The model-space direction that the view shows towards the viewer.
std::array<double, 3> ControllerTowardsViewer(const ViewState& v) {
    // The viewer looks from +Z, and the rotation maps the wanted direction to +Z. Its inverse is
    // its transpose, so that direction is the third row of the matrix, which lies at 2, 6 and 10
    // in column order.
    return {v.ViewRotation[2], v.ViewRotation[6], v.ViewRotation[10]};
}

// f only borrows the form that s.Anim.Form84 holds. It goes stale when the window closes, so a
// test that closes and reopens has to fetch it again.
struct Controller : ::testing::Test {
    Session s;
    ViewPointControllerForm* f = nullptr;
    void SetUp() override {
        LoadMenuTable(s.Menu);
        ViewController1Click(s);
        f = s.Anim.Form84.get();
        ASSERT_NE(f, nullptr);
    }
};

TEST_F(Controller, OpeningShowsTheModelFromOneOneOne) {
    EXPECT_TRUE(s.Anim.ViewControllerOpen);
    EXPECT_FALSE(s.Menu.Enabled("ViewController1"));
    const double k = 1 / std::sqrt(3.0);
    const auto d = ControllerTowardsViewer(s.View);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(d[i], k, 1e-12);
    for (int b = 1; b <= 3; ++b) EXPECT_EQ(f->Bar(b).Edit, "1");
    EXPECT_EQ(f->Bar(4).Position, s.View.ScrollBar1.Position);
    f->FillReadouts();
    // 1 / sqrt(3) = 0.57735, shown with four decimals.
    EXPECT_EQ(f->Readout(9), "0.5774");
}

TEST_F(Controller, EveryViewPointIsSeenFromItsDirection) {
    // The points cover both signs, the axes and a near miss: (0.1, 0, -20) lies about 0.3 degrees
    // off the negative Z axis, where hardly any sideways direction is left to turn about.
    const std::array<double, 3> points[] = {{1, 0, 0}, {0, -3, 0}, {-2, 1, -4}, {0.1, 0, -20}, {0, 0, 5}, {0, 0, -5}};
    for (const auto& p : points) {
        SCOPED_TRACE(::testing::Message() << p[0] << " " << p[1] << " " << p[2]);
        for (int k = 1; k <= 3; ++k) f->Bar(k).Edit = FloatToStr(p[size_t(k - 1)]);
        f->Button2Click();
        const double n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        const auto d = ControllerTowardsViewer(s.View);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(d[i], p[i] / n, 1e-9);
    }
    // (0, 0, 5) shows the model unturned; (0, 0, -5) turns it half about Y.
    f->Bar(1).Edit = "0", f->Bar(2).Edit = "0", f->Bar(3).Edit = "5";
    f->Button2Click();
    EXPECT_EQ(s.View.ViewQuaternion, (TQuaternion{1, 0, 0, 0}));
    f->Bar(3).Edit = "-5";
    f->Button2Click();
    EXPECT_EQ(s.View.ViewQuaternion, (TQuaternion{0, 0, 1, 0}));
    // The origin shows the model unturned.
    f->Bar(3).Edit = "0";
    f->Button2Click();
    EXPECT_EQ(s.View.ViewQuaternion, (TQuaternion{1, 0, 0, 0}));
}

TEST_F(Controller, TypedValueBeyondTheBarIsClampedAndApplied) {
    f->Bar(1).Edit = "25";
    f->Button2Click();
    // The text 25 means 250 tenths, beyond the end of the bar at 200. The clamped value is written
    // back to the text and used for the view.
    EXPECT_EQ(f->Bar(1).Position, 200);
    EXPECT_EQ(f->Bar(1).Edit, "20");
    EXPECT_DOUBLE_EQ(f->S1, 20);
    // The other two coordinates still hold the 1 they were opened with.
    const double n = std::sqrt(400.0 + 1 + 1);
    EXPECT_NEAR(ControllerTowardsViewer(s.View)[0], 20 / n, 1e-12);
    // A text that is no number stops "Set" at that field.
    f->Bar(1).Edit = "3";
    f->Bar(2).Edit = "abc";
    EXPECT_THROW(f->Button2Click(), std::runtime_error);
    // The fields are applied in order, so the 3 of the first one is already in its bar when the
    // second one throws.
    EXPECT_EQ(f->Bar(1).Position, 30);
}

TEST_F(Controller, ZoomBarsStayEqual) {
    f->MoveBar(4, 35);
    EXPECT_EQ(s.View.ScrollBar1.Position, 35);
    EXPECT_EQ(s.View.Zoom, 35);
    EXPECT_EQ(f->Bar(4).Edit, "35");
    SetScrollBar1Position(s, -12);
    EXPECT_EQ(f->Bar(4).Position, -12);
    FormMouseWheelDown(s);
    EXPECT_EQ(f->Bar(4).Position, -11);
    f->Button1Click();
    EXPECT_EQ(s.View.ScrollBar1.Position, 20);
    EXPECT_EQ(f->Bar(4).Edit, "20");
}

TEST_F(Controller, LockFreezesTheViewAndUnlockOrCloseGivesItBack) {
    for (bool closeWhileLocked : {false, true}) {
        SCOPED_TRACE(closeWhileLocked);
        if (!s.Anim.Form84) ViewController1Click(s);
        f = s.Anim.Form84.get();
        // Switched on before locking; otherwise its return after the release would prove nothing.
        s.Set.AutoZoom = true;
        ViewPointChoose(s, "AutoRotationaboutX1");
        ASSERT_TRUE(s.View.AutoRotation);
        f->CheckBox1Click(true);
        EXPECT_TRUE(s.View.ViewPointLock);
        EXPECT_FALSE(s.View.AutoRotation);
        EXPECT_FALSE(s.Menu.Checked("AutoRotationaboutX1"));
        EXPECT_FALSE(s.Set.AutoZoom);
        EXPECT_FALSE(s.Menu.Enabled("AutoZoom1"));
        for (int b = 1; b <= 4; ++b) EXPECT_FALSE(f->Bar(b).Enabled);
        EXPECT_FALSE(f->Button1Enabled);

        // Drags, the wheel, "Zoom Position --> 0" and the spin items do nothing.
        const TRotmat held = s.View.ViewRotation;
        const int zoom = s.View.ScrollBar1.Position;
        MouseMoveEvent drag;
        drag.X = 40, drag.Y = 40, drag.Left = drag.LeftHeldNow = true;
        FormMouseMove(s, drag);
        FormMouseWheelDown(s);
        ViewPointChoose(s, "Zoom01");
        ViewPointChoose(s, "AutoRotationaboutY1");
        EXPECT_FALSE(s.View.AutoRotation);
        EXPECT_EQ(s.View.ViewRotation, held);
        EXPECT_EQ(s.View.ScrollBar1.Position, zoom);

        // Both ways out have to undo the lock, since closing the window removes the check box that
        // could release it.
        if (closeWhileLocked) CloseViewPointController(s);
        else f->CheckBox1Click(false);
        EXPECT_FALSE(s.View.ViewPointLock);
        EXPECT_TRUE(s.Set.AutoZoom);
        EXPECT_TRUE(s.Menu.Enabled("AutoZoom1"));
        if (closeWhileLocked) {
            EXPECT_FALSE(s.Anim.ViewControllerOpen);
            EXPECT_EQ(s.Anim.Form84, nullptr);
            EXPECT_TRUE(s.Menu.Enabled("ViewController1"));
        } else {
            for (int b = 1; b <= 4; ++b) EXPECT_TRUE(f->Bar(b).Enabled);
            EXPECT_TRUE(f->Button1Enabled);
        }
    }
}

TEST_F(Controller, ClosingUnlockedKeepsAutoZoom) {
    // Only a lock may give "Auto Zoom" back: closing without one must not switch on what the user
    // had off.
    s.Set.AutoZoom = false;
    CloseViewPointController(s);
    EXPECT_FALSE(s.Set.AutoZoom);
    EXPECT_TRUE(s.Menu.Enabled("ViewController1"));
}

}  // namespace
}  // namespace vx
