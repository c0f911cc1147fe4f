// Quaternion maths, drag and scroll-bar increments, the view commands and
// the zoom bar.
#include <gtest/gtest.h>

#include <cmath>

#include "session/MenuTable.h"
#include "session/Session.h"
#include "render/ViewControl.h"
#include "render/ViewMath.h"

namespace vx {
namespace {

// Follows a view change from pure arithmetic up to the commands. The first tests check Qmul, Qrot,
// Rot2Quat, DragIncrement and SetProjection on numbers alone; the ViewSession tests then send
// mouse moves, bar positions and menu commands to a Session and read back the view, the bars and
// the menu. A drag becomes an increment quaternion, which is multiplied into ViewQuaternion, and
// ViewRotation is the matrix Qrot builds from that. Expected rotations come mostly from AxisAngle
// and are compared through ExpectQuat.
constexpr double kEps = 1e-9;

// Reads the matrix column by column: row i of column j is m[4 * j + i], so the X axis lands on
// m[0], m[1], m[2]. The translation column is left out, which suits directions but not points.
std::array<double, 3> MathApply(const TRotmat& m, std::array<double, 3> v) {
    std::array<double, 3> r{};
    for (int i = 0; i < 3; ++i) r[size_t(i)] = m[size_t(i)] * v[0] + m[size_t(4 + i)] * v[1] + m[size_t(8 + i)] * v[2];
    return r;
}

// The angle in degrees of a unit quaternion's rotation.
double AngleDeg(const TQuaternion& q) { return 2 * std::acos(std::min(1.0, std::fabs(q[0]))) * 180 / kPi; }

// The dot product decides whether a is compared with b or with -b: for a = (0, 0, 0, 1) and b =
// (0, 0, 0, -1) it is -1, b is negated and the two match.
void ExpectQuat(const TQuaternion& a, const TQuaternion& b, double eps = 1e-7) {
    // q and -q are the same rotation.
    const double sign = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]) < 0 ? -1 : 1;
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(a[i], sign * b[i], eps) << "component " << i;
}

// Scales the axis to unit length, so callers may pass (1, 2, 3), but not (0, 0, 0), which would
// divide by zero. h is half the angle in radians: 90 degrees gives cos 45 = 0.7071 as the first
// component.
TQuaternion AxisAngle(double ax, double ay, double az, double deg) {
    const double n = std::sqrt(ax * ax + ay * ay + az * az), h = deg * kPi / 360;
    return {std::cos(h), ax / n * std::sin(h), ay / n * std::sin(h), az / n * std::sin(h)};
}

TEST(ViewMath, QmulIdentityAndComposition) {
    const TQuaternion id{1, 0, 0, 0}, q{0.5, 0.5, -0.5, 0.5};
    TQuaternion r;
    Qmul(r, id, q);
    ExpectQuat(r, q, kEps);
    Qmul(r, q, id);
    ExpectQuat(r, q, kEps);
    Qmul(r, AxisAngle(0, 0, 1, 90), AxisAngle(0, 0, 1, 90));
    ExpectQuat(r, AxisAngle(0, 0, 1, 180));
    // Order matters: x then y differs from y then x.
    TQuaternion xy, yx;
    // Both products have 0.5 in their first three components; the Z component is 0.5 in one order
    // and -0.5 in the other. The summed difference is therefore about 1, far above the limit of
    // 0.1.
    Qmul(xy, AxisAngle(1, 0, 0, 90), AxisAngle(0, 1, 0, 90));
    Qmul(yx, AxisAngle(0, 1, 0, 90), AxisAngle(1, 0, 0, 90));
    EXPECT_GT(std::fabs(xy[1] - yx[1]) + std::fabs(xy[3] - yx[3]), 0.1);
}

TEST(ViewMath, QrotMapsAxes) {
    struct Case {
        TQuaternion q;
        std::array<double, 3> from, to;
    } cases[] = {
        {{1, 0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
        {{kSqrtHalf, 0, -kSqrtHalf, 0}, {1, 0, 0}, {0, 0, 1}},  // the view along X: +X towards the viewer
        {{kSqrtHalf, kSqrtHalf, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // the view along Y
        {AxisAngle(0, 0, 1, 90), {1, 0, 0}, {0, 1, 0}},
        {AxisAngle(1, 1, 1, 120), {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        TRotmat m;
        Qrot(m, c.q);
        const auto r = MathApply(m, c.from);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(r[i], c.to[i], 1e-8);
        // A pure rotation has no translation and a 1 in the last corner; these are compared
        // without a tolerance.
        EXPECT_EQ(m[3], 0);
        EXPECT_EQ(m[12], 0);
        EXPECT_EQ(m[15], 1);
    }
}

TEST(ViewMath, Rot2QuatInvertsQrotInEveryBranch) {
    // The trace of a rotation is 1 + 2 cos(angle): about 2.53 at 40 degrees but -0.97 at 170. At a
    // half turn the first component is 0, so dividing by it cannot recover the axis, and the
    // largest diagonal element has to lead instead. Each axis gets its turn as the largest, with
    // mixed signs.
    const TQuaternion cases[] = {
        {1, 0, 0, 0},
        {0, 1, 0, 0},  // 180 degrees about X: the m[0] branch
        {0, 0, 1, 0},  // about Y
        {0, 0, 0, 1},  // about Z
        AxisAngle(0.9, 0.3, 0.2, 170),  // negative trace, x largest
        AxisAngle(0.2, 0.9, -0.3, 160),
        AxisAngle(-0.3, 0.2, 0.9, 175),
        AxisAngle(1, 2, 3, 40),
    };
    for (const auto& q : cases) {
        TRotmat m;
        Qrot(m, q);
        TQuaternion back;
        Rot2Quat(back, m);
        ExpectQuat(back, q);
    }
}

// A plain drag turns by 2 * sens * distance degrees about (dy, dx, 0) scaled to unit length: (3,
// 4) at 0.1 covers 5 pixels, hence 1 degree about (0.8, 0.6, 0). A SHIFT drag turns by 20 * sens
// degrees about Z. In these cases a sideways SHIFT drag counts with the right button but not with
// the left.
TEST(ViewMath, DragIncrements) {
    struct Case {
        int dx, dy;
        double sens;
        bool shift, left;
        bool turns;
        std::array<double, 3> axis;  // screen axis of a positive turn
        double degrees;
    } cases[] = {
        {10, 0, 0.1, false, true, true, {0, 1, 0}, 2.0},    // 10 pixels right: 2 degrees about Y
        {0, 10, 0.1, false, true, true, {1, 0, 0}, 2.0},    // 10 down: 2 degrees about X
        {10, 0, 0.01, false, false, true, {0, 1, 0}, 0.2},  // right button: a tenth
        {3, 4, 0.1, false, true, true, {0.8, 0.6, 0}, 1.0},
        {0, 1, 0.1, true, true, true, {0, 0, -1}, 2.0},     // SHIFT drag down: 2 degrees about Z
        {0, -50, 0.1, true, true, true, {0, 0, 1}, 2.0},    // whatever the distance
        {5, 0, 0.1, true, true, false, {0, 0, 0}, 0},       // sideways SHIFT drag turns nothing
        {0, 3, 0.01, true, false, true, {0, 0, -1}, 0.2},
        {-3, 0, 0.01, true, false, true, {0, 0, -1}, 0.2},
        {3, 0, 0.01, true, false, true, {0, 0, 1}, 0.2},
        {0, 0, 0.1, false, true, false, {0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        // No unit quaternion has these components, so an increment that was reported but not
        // written fails the comparison. When nothing turns, the content of inc is not examined.
        TQuaternion inc{9, 9, 9, 9};
        ASSERT_EQ(DragIncrement(c.dx, c.dy, c.sens, c.shift, c.left, inc), c.turns) << c.dx << "," << c.dy;
        if (!c.turns) continue;
        ExpectQuat(inc, AxisAngle(c.axis[0], c.axis[1], c.axis[2], c.degrees), 1e-8);
    }
}

TEST(ViewMath, ProjectionBoxes) {
    ViewState v;
    v.OrthoProjection = true;
    v.Zoom = -2;
    Projection p = SetProjection(v, 400, 200);
    // Zoom -2 gives a box of zero width, and the projection still counts as valid.
    ASSERT_TRUE(p.Valid);
    EXPECT_EQ(p.Right, 0);  // r = |Zoom + 2|
    v.Zoom = 8;
    p = SetProjection(v, 400, 200);
    EXPECT_DOUBLE_EQ(p.Right, 10);
    EXPECT_DOUBLE_EQ(p.Top, 5);  // r * H / W
    EXPECT_EQ(p.Near, -500);
    v.OrthoProjection = false;
    p = SetProjection(v, 400, 200);
    EXPECT_FALSE(p.Ortho);
    EXPECT_DOUBLE_EQ(p.Aspect, 2);
    EXPECT_DOUBLE_EQ(p.FovY, 45);
    EXPECT_FALSE(SetProjection(v, 0, 200).Valid);  // an empty client area divides nothing
    EXPECT_FALSE(SetProjection(v, 400, 0).Valid);
}

struct ViewSession : ::testing::Test {
    Session s;
    void SetUp() override { LoadMenuTable(s.Menu); }
    // A move without a button gives the position from which the next drag is measured, so the
    // tests start with one. LeftHeldNow follows Left, as if the button were still down when the
    // event is handled.
    void Move(int x, int y, bool left, bool right = false, bool shift = false, bool alt = false) {
        MouseMoveEvent e;
        e.X = x;
        e.Y = y;
        e.Left = left;
        e.LeftHeldNow = left;
        e.Right = right;
        e.Shift = shift;
        e.Alt = alt;
        FormMouseMove(s, e);
    }
};

TEST_F(ViewSession, LeftDragOfTenPixelsTurnsTwoDegrees) {
    Move(100, 100, false);
    Move(110, 100, true);
    EXPECT_NEAR(AngleDeg(s.View.ViewQuaternion), 2.0, 1e-9);
    EXPECT_TRUE(s.View.MouseButtonDown);
    EXPECT_FALSE(s.View.MouseDragRotating);
    TRotmat expect;
    // The matrix must equal what Qrot makes of the quaternion to the last bit. Code that changes
    // one of the two has to refresh the other.
    Qrot(expect, s.View.ViewQuaternion);
    EXPECT_EQ(s.View.ViewRotation, expect);
    // A turn about the screen Y axis moves +Z towards +X.
    const auto z = MathApply(s.View.ViewRotation, {0, 0, 1});
    // After 2 degrees the X part of the turned Z axis is sin 2 = 0.0349.
    EXPECT_GT(z[0], 0.03);
    FormMouseUp(s);
    EXPECT_FALSE(s.View.MouseButtonDown);
}

TEST_F(ViewSession, IncrementsTurnAboutScreenAxesWhateverTheOrientation) {
    ViewalongXAxis1Click(s);
    Move(0, 0, false);
    Move(0, 0, false);
    // SHIFT + left drag downwards, three moves: 6 degrees about the screen Z axis.
    for (int y = 1; y <= 3; ++y) Move(0, y * 7, true, false, true);
    TQuaternion expect;
    // The increment is the left factor because it turns about the screen axes after the existing
    // view rotation. As the right factor it would turn about the model's own axes and give another
    // result here.
    Qmul(expect, AxisAngle(0, 0, -1, 6), TQuaternion{kSqrtHalf, 0, -kSqrtHalf, 0});
    ExpectQuat(s.View.ViewQuaternion, expect, 1e-6);
}

TEST_F(ViewSession, AltDragShiftsTheView) {
    Move(50, 50, false);
    Move(40, 70, true, false, false, true);
    // Ten pixels to the left raise ViewShiftX and twenty down raise ViewShiftY, both at 0.01 per
    // pixel, so the X shift has the opposite sign to the mouse movement.
    EXPECT_DOUBLE_EQ(s.View.ViewShiftX, 10 * 0.01);
    EXPECT_DOUBLE_EQ(s.View.ViewShiftY, 20 * 0.01);
    EXPECT_TRUE(s.Menu.Enabled("ResetTranslation1"));
    EXPECT_EQ(s.View.ViewQuaternion, (TQuaternion{1, 0, 0, 0}));
    ResetTranslation1Click(s);
    EXPECT_EQ(s.View.ViewShiftX, 0);
    EXPECT_FALSE(s.Menu.Enabled("ResetTranslation1"));
}

TEST_F(ViewSession, LockedViewIgnoresDragAndWheelButResetZoomWorks) {
    s.View.ViewPointLock = true;
    // Setting the bar directly still works while the view is locked. The repaint count is read
    // after this call, so that only the drag, the wheel and the zoom command are measured.
    SetScrollBar1Position(s, 20);
    const int repaints = s.RepaintCount;
    Move(0, 0, false);
    Move(30, 0, true);
    FormMouseWheelDown(s);
    Zoom01Click(s);
    EXPECT_EQ(s.RepaintCount, repaints);
    EXPECT_EQ(s.View.ViewQuaternion, (TQuaternion{1, 0, 0, 0}));
    EXPECT_EQ(s.View.ScrollBar1.Position, 20);
    ResetZoom1Click(s);
    EXPECT_EQ(s.View.ScrollBar1.Position, 0);
    EXPECT_EQ(s.View.Zoom, 0);
}

TEST_F(ViewSession, ZoomBarHintsClampAndRunsOnlyOnChange) {
    SetScrollBar1Position(s, 37);
    EXPECT_EQ(s.View.Zoom, 37);
    EXPECT_EQ(s.View.ScrollBar1.Hint, "Zoom : 37");
    const int repaints = s.RepaintCount;
    SetScrollBar1Position(s, 37);  // same position: no handler
    EXPECT_EQ(s.RepaintCount, repaints);
    SetScrollBar1Position(s, 999);  // clamped to the range
    EXPECT_EQ(s.View.ScrollBar1.Position, 400);
    // Wheel down adds one to the position, so at 400 it has nowhere to go.
    FormMouseWheelDown(s);
    EXPECT_EQ(s.View.ScrollBar1.Position, 400);

    SetScrollBar1Position(s, -50);
    // The handler goes by the check mark of its item, so the mark has to be set before the call,
    // here and again for the way back.
    s.Menu.SetChecked("OrthographicProjection1", true);
    OrthographicProjection1Click(s);
    EXPECT_TRUE(s.View.OrthoProjection);
    EXPECT_EQ(s.View.ScrollBar1.Position, 0);
    EXPECT_EQ(s.View.ScrollBar1.Hint, "Zoom : 0 (Minimum in Orthographic Projection)");
    EXPECT_TRUE(s.View.WorksheetCream);
    EXPECT_EQ(s.log.Lines().back(), "###  Orthographic Projection  ###");
    FormMouseWheelUp(s);
    EXPECT_EQ(s.View.ScrollBar1.Position, 0);
    EXPECT_EQ(s.View.Zoom, 0);
    s.Menu.SetChecked("OrthographicProjection1", false);
    OrthographicProjection1Click(s);
    EXPECT_FALSE(s.View.WorksheetCream);
    EXPECT_EQ(s.log.Lines().back(), "###  Perspective Projection  ###");
    FormMouseWheelUp(s);
    EXPECT_EQ(s.View.Zoom, -1);
}

TEST_F(ViewSession, RotationBarsTurnOneDegreePerUnit) {
    SetScrollBar2Position(s, 30);
    EXPECT_NEAR(AngleDeg(s.View.ViewQuaternion), 30, 1e-9);
    ExpectQuat(s.View.ViewQuaternion, AxisAngle(0, 1, 0, 30));
    EXPECT_EQ(s.View.ScrollBar2.Hint, "H : 30");
    // A bar turns the view by the change since its last position: going from 30 to 0 turns back 30
    // degrees and ends unturned.
    SetScrollBar2Position(s, 0);
    ExpectQuat(s.View.ViewQuaternion, {1, 0, 0, 0});
    s.View.ShiftKeyDown = true;
    // With SHIFT down one unit is a tenth of a degree, so -20 gives 2 degrees the other way about
    // X.
    SetScrollBar3Position(s, -20);
    ExpectQuat(s.View.ViewQuaternion, AxisAngle(-1, 0, 0, 2));
    EXPECT_EQ(s.View.ScrollBar3.Hint, "V : -20");
}

TEST_F(ViewSession, ViewAlongAxesResetsBarsAndShift) {
    struct Case {
        void (*cmd)(Session&);
        std::array<double, 3> axis;
    } cases[] = {{ViewalongXAxis1Click, {1, 0, 0}}, {ViewalongYAxis1Click, {0, 1, 0}}, {ViewalongZAxis1Click, {0, 0, 1}}};
    for (const auto& c : cases) {
        // Bars, shift, drag remainder and spin flags are all moved off their rest values first, so
        // the checks below show that the command resets them.
        SetScrollBar2Position(s, 40);
        SetScrollBar3Position(s, 15);
        s.View.ViewShiftX = 2;
        s.View.DragShiftAccumY = 9;
        s.Menu.SetChecked("AutoRotationaboutY1", true);
        s.View.AutoRotY = true;
        s.View.AutoRotation = true;
        c.cmd(s);
        const auto z = MathApply(s.View.ViewRotation, c.axis);
        EXPECT_NEAR(z[2], 1, 1e-8);  // the axis points at the viewer
        EXPECT_EQ(s.View.ScrollBar2.Position, 0);
        EXPECT_EQ(s.View.ScrollBar3.Position, 0);
        EXPECT_EQ(s.View.PrevScrollBar2Pos, 0);
        EXPECT_EQ(s.View.ViewShiftX, 0);
        EXPECT_EQ(s.View.DragShiftAccumY, 0);
        EXPECT_FALSE(s.Menu.Checked("AutoRotationaboutY1"));
        EXPECT_FALSE(s.View.AutoRotY);
        EXPECT_TRUE(s.View.AutoRotation);  // a running animation is not stopped
    }
    // The last case was the view along Z, which is the unturned model.
    EXPECT_EQ(s.View.ViewQuaternion, (TQuaternion{1, 0, 0, 0}));
}

}  // namespace
}  // namespace vx
