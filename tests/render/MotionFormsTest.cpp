// The Lissajous motion and its window, and the "Spinning Rate" window: the
// view along the curve against the formula, the undefined directions, the
// window's buttons ("Save Setting" read back), "Close" restarting the curve,
// and "Cancel" of the spinning rate.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "TestSupport.h"
#include "common/IniFile.h"
#include "render/Animation.h"
#include "render/MotionForms.h"
#include "render/ViewMath.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {
namespace {

std::array<double, 3> MotionTowardsViewer(const ViewState& v) {
    return {v.ViewRotation[2], v.ViewRotation[6], v.ViewRotation[10]};
}

TEST(Lissajous, EachPassShowsTheModelFromTheCurvePoint) {
    struct Case {
        double w1, w2, w3, p2, p3, step;
        int passes;
    } cases[] = {{1.0, 1.3, 1.7, 0.0, 0.25, 0.015, 1}, {1.0, 1.3, 1.7, 0.0, 0.25, 0.015, 400},
                 {3.0, 0.5, 2.2, 1.5, 0.1, 0.1, 77}, {1.0, 1.0, 1.0, 0.0, 0.0, 0.05, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passes);
        Session s;
        LoadMenuTable(s.Menu);
        s.Set.w1 = c.w1, s.Set.w2 = c.w2, s.Set.w3 = c.w3, s.Set.p2 = c.p2, s.Set.p3 = c.p3, s.Set.s = c.step;
        ViewAlong3DLissajousCurve1Click(s);
        for (int k = 0; k < c.passes; ++k) ASSERT_TRUE(AppIdle(s));
        const double t = c.passes * c.step;
        EXPECT_NEAR(s.View.LissajousTime, t, 1e-9);
        const double a = std::sin(c.w1 * t), b = std::sin(c.w2 * t + c.p2), cc = std::sin(c.w3 * t + c.p3);
        const double n = std::sqrt(a * a + b * b + cc * cc);
        const auto d = MotionTowardsViewer(s.View);
        EXPECT_NEAR(d[0], a / n, 1e-9);
        EXPECT_NEAR(d[1], b / n, 1e-9);
        EXPECT_NEAR(d[2], cc / n, 1e-9);
    }
}

TEST(Lissajous, UndefinedDirectionsKeepAFiniteOrientation) {
    // All three sines vanish at t = pi (integer frequencies, no phases): the
    // orientation of the pass before stays. With only the third sine left
    // the view looks along Z.
    Session s;
    LoadMenuTable(s.Menu);
    s.Set.w1 = 1, s.Set.w2 = 2, s.Set.w3 = 3, s.Set.p2 = 0, s.Set.p3 = 0, s.Set.s = kPi / 2;
    ViewAlong3DLissajousCurve1Click(s);
    AppIdle(s);  // t = pi/2: (1, 0, -1)
    const TRotmat held = s.View.ViewRotation;
    AppIdle(s);  // t = pi: (0, 0, 0)
    EXPECT_EQ(s.View.ViewRotation, held);
    for (double x : s.View.ViewRotation) EXPECT_TRUE(std::isfinite(x));

    TQuaternion q{};
    ASSERT_TRUE(ViewFromDirection(0, 0, -0.3, q));
    EXPECT_EQ(q, (TQuaternion{0, 0, 1, 0}));
    EXPECT_FALSE(ViewFromDirection(0, 0, 0, q));
}

TEST(Lissajous, WindowStartsHaltsAppliesSavesAndCloses) {
    vxtest::TempDir dir;
    Session s(dir.path());
    LoadMenuTable(s.Menu);
    s.Set.w2 = 1.25;  // between two bar positions
    ToggleMenuItem(s.Menu, "N111Axis1");
    N111Axis1Click(s);
    ViewAlong3DLissajousCurve1Click(s);
    LissajousForm& f = *s.Anim.Form141;
    // The spin is over; the motion is on and the window shows the bars.
    EXPECT_FALSE(s.Menu.Checked("N111Axis1"));
    EXPECT_FALSE(s.View.AutoRot111);
    EXPECT_FALSE(s.Menu.Enabled("SpinAbout1"));
    EXPECT_FALSE(s.Menu.Enabled("ViewAlong3DLissajousCurve1"));
    EXPECT_TRUE(s.View.AutoRotation);
    EXPECT_EQ(f.Bar(2).Position, 12);  // 12.5 to the even neighbour
    EXPECT_EQ(f.Bar(2).Edit, "1.2");
    EXPECT_EQ(f.Bar(7).Edit, "0.015");
    EXPECT_FALSE(f.Button1Enabled);
    EXPECT_FALSE(f.Button4Enabled);
    EXPECT_DOUBLE_EQ(s.Set.w2, 1.25);  // nothing applied by opening

    // "Halt" freezes the view but the loop repaints; "Run" goes on.
    AppIdle(s);
    f.Button5Click();
    EXPECT_EQ(f.Button5Caption, "Run");
    const TRotmat held = s.View.ViewRotation;
    EXPECT_TRUE(AppIdle(s));
    EXPECT_EQ(s.View.ViewRotation, held);
    f.Button5Click();
    EXPECT_EQ(f.Button5Caption, "Halt");
    AppIdle(s);
    EXPECT_NEAR(s.View.LissajousTime, 2 * 0.015, 1e-12);

    // A moved bar enables "Apply"; "Apply" takes the boxes and enables "Save".
    f.MoveBar(1, 25);
    EXPECT_TRUE(f.Button1Enabled);
    EXPECT_DOUBLE_EQ(s.Set.w1, 1.0);
    f.EditChange(6, "0.5");
    f.Button1Click();
    EXPECT_DOUBLE_EQ(s.Set.w1, 2.5);
    EXPECT_DOUBLE_EQ(s.Set.w2, 1.2);
    EXPECT_DOUBLE_EQ(s.Set.p3, 0.5);
    EXPECT_FALSE(f.Button1Enabled);
    EXPECT_TRUE(f.Button4Enabled);
    f.Button4Click();
    EXPECT_FALSE(f.Button4Enabled);
    IniFile ini(dir.path() / "Lissajous.ini");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Freq", "w1", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Freq", "w2", 0), 1.2);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Phase", "p3", 0), 0.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("TimeStep", "s", 0), 0.015);

    // A box that is no number stops "Apply" there, the boxes before it taken.
    f.EditChange(1, "3");
    f.EditChange(3, "x");
    EXPECT_THROW(f.Button1Click(), std::runtime_error);
    EXPECT_DOUBLE_EQ(s.Set.w1, 3);
    EXPECT_DOUBLE_EQ(s.Set.w3, 1.7);

    // "Default Setting" moves the bars back; nothing applied yet.
    f.Button3Click();
    EXPECT_EQ(f.Bar(1).Position, 10);
    EXPECT_EQ(f.Bar(6).Edit, "0.25");
    EXPECT_TRUE(f.Button1Enabled);
    EXPECT_DOUBLE_EQ(s.Set.w1, 3);

    // "Close" ends the motion; opening again starts the curve at t = 0.
    f.Button2Click();
    CloseLissajousWindow(s);
    EXPECT_EQ(s.Anim.Form141, nullptr);
    EXPECT_FALSE(s.View.AutoRotation);
    EXPECT_FALSE(s.Anim.LissajousRunning);
    EXPECT_EQ(s.View.LissajousTime, 0);
    EXPECT_TRUE(s.Menu.Enabled("SpinAbout1"));
    EXPECT_TRUE(s.Menu.Enabled("ViewAlong3DLissajousCurve1"));
    ViewAlong3DLissajousCurve1Click(s);
    AppIdle(s);
    EXPECT_NEAR(s.View.LissajousTime, 0.015, 1e-12);

    // A locked view point ends the motion and closes the window; the item
    // then does nothing.
    StopMotion(s);
    EXPECT_EQ(s.Anim.Form141, nullptr);
    s.View.ViewPointLock = true;
    ViewAlong3DLissajousCurve1Click(s);
    EXPECT_EQ(s.Anim.Form141, nullptr);
    EXPECT_FALSE(s.View.AutoRotation);
}

TEST(SpinningRate, BarSetsTheRateAtOnceAndCancelRestoresIt) {
    Session s;
    LoadMenuTable(s.Menu);
    s.Set.spinRate = 0.3;
    SpinningRateForm f(s);
    f.Open();
    EXPECT_FALSE(s.Menu.Enabled("SpinningRate1"));
    EXPECT_EQ(f.ScrollBar1.Position, 30);
    EXPECT_EQ(f.ScrollBar1.Edit, "0.3");
    const int paints = s.RepaintCount;
    f.MoveBar(125);
    EXPECT_DOUBLE_EQ(s.Set.spinRate, 1.25);
    EXPECT_EQ(f.ScrollBar1.Edit, "1.25");
    EXPECT_GT(s.RepaintCount, paints);
    f.Button2Click();
    EXPECT_DOUBLE_EQ(s.Set.spinRate, 0.3);
    EXPECT_TRUE(f.Closed);
    EXPECT_TRUE(s.Menu.Enabled("SpinningRate1"));

    SpinningRateForm g(s);
    g.Open();
    g.MoveBar(600);  // the bar ends at 500
    g.Button1Click();
    EXPECT_DOUBLE_EQ(s.Set.spinRate, 5.0);
    EXPECT_TRUE(s.Menu.Enabled("SpinningRate1"));
}

}  // namespace
}  // namespace vx
