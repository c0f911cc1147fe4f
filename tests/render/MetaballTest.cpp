// The metaball test window's logic: the marching-cubes tables, the surface of
// one ball, the balls' motion, the edge crossing's special cases, and the
// window's options, wheel and drag with and without the view-point lock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "render/MarchingCubes.h"
#include "render/OpenGLTestForm.h"
#include "session/Session.h"

namespace vx {
namespace {

TEST(MarchingCubes, TablesHoldTheirKnownRowsAndAgree) {
    const std::vector<std::pair<int, std::vector<int>>> rows = {
        {0, {}}, {1, {0, 8, 3}}, {3, {1, 8, 3, 9, 8, 1}}, {7, {2, 8, 3, 2, 10, 8, 10, 9, 8}}, {254, {0, 3, 8}}, {255, {}}};
    for (const auto& [cube, expected] : rows) {
        std::vector<int> got;
        for (int t = 0; TriangleTable[cube][t] != -1; ++t) got.push_back(TriangleTable[cube][t]);
        EXPECT_EQ(got, expected) << "case " << cube;
    }
    const int edges[] = {0, 0x109, 0x203, 0x30a, 0x406};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(EdgeTable[size_t(c)], edges[c]);

    int triangles = 0;
    for (int cube = 0; cube < 256; ++cube) {
        int used = 0, t = 0;
        for (; TriangleTable[cube][t] != -1; ++t) used |= 1 << TriangleTable[cube][t];
        ASSERT_EQ(t % 3, 0) << "case " << cube;
        triangles += t / 3;
        EXPECT_EQ(used, EdgeTable[size_t(cube)]) << "case " << cube;
    }
    EXPECT_EQ(triangles, 820);
}

// One ball of radius 0.5 off the grid points; the others far away and empty.
MetaballField OneBall(int n) {
    MetaballField f;
    for (Metaball& b : f.MetaBall) b = {0.0f, 50.0f, 50.0f, 50.0f};
    f.MetaBall[0] = {0.5f, 0.031f, -0.017f, 0.009f};
    f.InitGrid(n);
    f.Evaluate();
    return f;
}

TEST(MarchingCubes, OneBallGivesAClosedSurfaceAtItsRadius) {
    const MetaballField f = OneBall(31);
    const Metaball& b = f.MetaBall[0];
    // Each triangle side keyed by its rounded end points: on a closed surface
    // every side belongs to exactly two triangles.
    using Key = std::tuple<long, long, long>;
    auto key = [](const TGLCoord& p) {
        return Key{std::lround(p.X * 1e5), std::lround(p.Y * 1e5), std::lround(p.Z * 1e5)};
    };
    std::map<std::pair<Key, Key>, int> sides;
    int triangles = 0;
    double worst = 0;
    f.Polygonise([&](const TGLCoord& p, const TGLCoord& q, const TGLCoord& r) {
        ++triangles;
        for (const TGLCoord* v : {&p, &q, &r}) {
            const double d = std::sqrt(std::pow(v->X - b.X, 2) + std::pow(v->Y - b.Y, 2) + std::pow(v->Z - b.Z, 2));
            worst = std::max(worst, std::fabs(d - b.Radius));
        }
        const Key k[3] = {key(p), key(q), key(r)};
        for (int e = 0; e < 3; ++e) ++sides[std::minmax(k[e], k[(e + 1) % 3])];
    });
    EXPECT_GT(triangles, 500);
    EXPECT_LT(worst, 0.02);  // a linear crossing of 1/d^2 on a 0.065 grid
    for (const auto& [side, count] : sides) ASSERT_EQ(count, 2);
}

TEST(MarchingCubes, GridRunsFromMinusOneToOneWithZDownwards) {
    MetaballField f;
    f.InitGrid(5);
    EXPECT_EQ(f.GridSize(), 5);
    const GridPoint& first = f.At(0, 0, 0);
    const GridPoint& last = f.At(5, 5, 5);
    EXPECT_FLOAT_EQ(first.P.X, -1);
    EXPECT_FLOAT_EQ(first.P.Y, -1);
    EXPECT_FLOAT_EQ(first.P.Z, 1);
    EXPECT_FLOAT_EQ(last.P.X, 1);
    EXPECT_FLOAT_EQ(last.P.Z, -1);
    EXPECT_FLOAT_EQ(f.At(1, 0, 0).P.X, -0.6f);
}

TEST(MarchingCubes, BallsAtTheTenthTick) {
    MetaballField f;
    f.MoveBalls(1000);
    const double t = 1000;
    // Ball 1 stays; each moving coordinate follows its curve, the others
    // keep their start.
    EXPECT_FLOAT_EQ(f.MetaBall[0].X, 0.5f);
    EXPECT_FLOAT_EQ(f.MetaBall[1].X, float(0.4 * std::sin(2.5) - 0.25 * std::cos(5.0 / 3)));
    EXPECT_FLOAT_EQ(f.MetaBall[1].Y, float(0.45 * std::cos(2.5) - 0.2 * std::cos(5.0 / 3)));
    EXPECT_FLOAT_EQ(f.MetaBall[1].Z, 0.0f);
    EXPECT_FLOAT_EQ(f.MetaBall[2].Y, 0.0f);
    EXPECT_FLOAT_EQ(f.MetaBall[3].X, -0.4f);
    EXPECT_FLOAT_EQ(f.MetaBall[3].Z, float(0.4 * std::sin(t / 200) - 0.2 * std::sin(t / 200)));
    EXPECT_FLOAT_EQ(f.MetaBall[4].Z, -0.5f);
    EXPECT_FLOAT_EQ(f.MetaBall[4].Y, float(-0.4 * std::cos(2.5) - 0.2 * std::sin(t / 300)));
}

TEST(MarchingCubes, InterpolateSpecialCases) {
    const float inf = std::numeric_limits<float>::infinity();
    const TGLCoord a{0, 0, 0}, b{1, 2, 4};
    struct Case {
        float V1, V2;
        float Mu;  // 0 gives A, 1 gives B
    } cases[] = {
        {1.0f, 3.0f, 0},   {-1.0f, 3.0f, 0}, {0.5f, 1.0f, 1},  {2.0f, 2.0f, 0},
        {0.5f, 1.5f, 0.5f}, {inf, 0.5f, 1},   {0.5f, inf, 0},   {inf, inf, 0},
    };
    for (const Case& c : cases) {
        const TGLCoord p = Interpolate(a, b, c.V1, c.V2);
        EXPECT_FLOAT_EQ(p.X, c.Mu * b.X) << c.V1 << " " << c.V2;
        EXPECT_FLOAT_EQ(p.Z, c.Mu * b.Z) << c.V1 << " " << c.V2;
    }
    // A grid point on a ball centre has an infinite value and no NaN ends
    // up in the surface.
    MetaballField f;
    f.MetaBall[0] = {0.3f, 0.0f, 0.0f, 0.0f};
    f.InitGrid(10);
    f.Evaluate();
    EXPECT_TRUE(std::isinf(f.At(5, 5, 5).Value));
    bool finite = true;
    f.Polygonise([&](const TGLCoord& p, const TGLCoord& q, const TGLCoord& r) {
        for (const TGLCoord* v : {&p, &q, &r}) finite = finite && std::isfinite(v->X + v->Y + v->Z);
    });
    EXPECT_TRUE(finite);
}

TEST(OpenGLTestWindow, OpeningResetsTheSharedOptions) {
    Session s;
    s.Scene.GLTest = {false, true, 12, 7};
    OpenGLTestForm f(s);
    f.Open();
    EXPECT_TRUE(s.Scene.GLTest.GLTestOption1);
    EXPECT_FALSE(s.Scene.GLTest.GLTestOption2);
    EXPECT_EQ(s.Scene.GLTest.GLTestAngle, 31);
    EXPECT_EQ(f.Field.GridSize(), 31);
    EXPECT_FALSE(s.Menu.Enabled("OpenGLTest1"));

    // The options window's grid size reaches the open window's next frame.
    MetaballOptionsForm o(s);
    o.Open();
    EXPECT_FALSE(s.Menu.Enabled("MetaballOption1"));
    o.MoveBar(5);
    o.CheckBox1Click(false);
    EXPECT_EQ(o.ScrollBar1.Edit, "5");
    EXPECT_FALSE(s.Scene.GLTest.GLTestOption1);
    f.PrepareFrame();
    EXPECT_EQ(f.Field.GridSize(), 5);
    o.FormClose();
    f.FormClose();
    EXPECT_TRUE(s.Menu.Enabled("MetaballOption1"));
    EXPECT_TRUE(s.Menu.Enabled("OpenGLTest1"));
}

// The angle the main view turned through since the identity.
double TurnedDegrees(const Session& s) { return 2 * std::acos(std::min(1.0, s.View.ViewQuaternion[0])) * 180 / M_PI; }

TEST(OpenGLTestWindow, DragTurnsTheMainViewAndTheLockStopsDragAndWheel) {
    for (const bool locked : {false, true}) {
        Session s;
        OpenGLTestForm f(s);
        f.Open();
        s.View.ViewPointLock = locked;
        s.View.LastMousePos = {100, 100};
        MouseMoveEvent e;
        e.X = 110;
        e.Y = 100;
        e.Left = true;
        EXPECT_EQ(f.FormMouseMove(e), !locked);
        EXPECT_NEAR(TurnedDegrees(s), locked ? 0.0 : 2.0, 1e-9);
        EXPECT_EQ(s.RepaintCount, locked ? 0 : 1);  // the main view follows
        EXPECT_EQ(f.FormMouseWheelDown(), !locked);
        EXPECT_EQ(s.Scene.GLTest.GLTestZoom, locked ? 0 : 1);
        // The clock runs either way.
        f.Timer1Timer();
        EXPECT_EQ(f.ElapsedTime, 100);
    }
    // An Alt drag turns nothing; the wheel up stops at 0 in orthographic projection.
    Session s;
    OpenGLTestForm f(s);
    f.Open();
    MouseMoveEvent e;
    e.X = 30;
    e.Left = e.Alt = true;
    f.FormMouseMove(e);
    EXPECT_EQ(TurnedDegrees(s), 0);
    s.View.OrthoProjection = true;
    f.FormMouseWheelUp();
    EXPECT_EQ(s.Scene.GLTest.GLTestZoom, 0);
}

}  // namespace
}  // namespace vx
