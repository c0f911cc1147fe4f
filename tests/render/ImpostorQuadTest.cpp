// The screen quads of the sphere and cylinder shaders hold every visible
// point of the exact surface they stand for, in perspective and orthographic
// views, near the eye and beside the view; what cannot show gets no quad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/Impostors.h"

using namespace vx;

namespace {

using P3 = std::array<double, 3>;

Mat4 Perspective() {
    Projection p;
    p.Valid = true;
    p.FovY = 45;
    p.Aspect = 4.0 / 3.0;
    p.Near = 0.1;
    p.Far = 500;
    return ProjectionMatrix(p);
}

Mat4 Orthographic() {
    Projection p;
    p.Valid = true;
    p.Ortho = true;
    p.Left = -10;
    p.Right = 10;
    p.Bottom = -7.5;
    p.Top = 7.5;
    p.Near = -500;
    p.Far = 500;
    return ProjectionMatrix(p);
}

// Whether a device point lies in the convex quad (either winding).
bool Inside(const ScreenQuad& q, double x, double y) {
    int sign = 0;
    for (int k = 0; k < 4; ++k) {
        const double ax = q[size_t(2 * k)], ay = q[size_t(2 * k + 1)];
        const double bx = q[size_t((2 * k + 2) % 8)], by = q[size_t((2 * k + 3) % 8)];
        const double c = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
        if (std::fabs(c) < 1e-9) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

// Projects eye point p; false when it is not in the view volume.
bool Project(const Mat4& proj, const P3& p, double& x, double& y) {
    const auto c = Transform(proj, p[0], p[1], p[2]);
    if (c[3] <= 0) return false;
    x = c[0] / c[3];
    y = c[1] / c[3];
    const double z = c[2] / c[3];
    return std::fabs(x) <= 1 && std::fabs(y) <= 1 && std::fabs(z) <= 1;
}

// Points spread over a sphere's surface.
std::vector<P3> SpherePoints(const P3& c, double r) {
    std::vector<P3> pts;
    for (int i = 0; i <= 24; ++i)
        for (int j = 0; j < 48; ++j) {
            const double th = M_PI * i / 24, ph = 2 * M_PI * j / 48;
            pts.push_back({c[0] + r * std::sin(th) * std::cos(ph), c[1] + r * std::sin(th) * std::sin(ph),
                           c[2] + r * std::cos(th)});
        }
    return pts;
}

// Points over a capped cylinder's side and caps.
std::vector<P3> CylinderPoints(const P3& a, const P3& b, double r) {
    P3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double len = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& v : u) v /= len;
    P3 e1 = std::fabs(u[0]) < 0.9 ? P3{1, 0, 0} : P3{0, 1, 0};
    const double d = e1[0] * u[0] + e1[1] * u[1] + e1[2] * u[2];
    for (int k = 0; k < 3; ++k) e1[size_t(k)] -= d * u[size_t(k)];
    const double n1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
    for (double& v : e1) v /= n1;
    const P3 e2{u[1] * e1[2] - u[2] * e1[1], u[2] * e1[0] - u[0] * e1[2], u[0] * e1[1] - u[1] * e1[0]};
    std::vector<P3> pts;
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j < 36; ++j)
            for (double rr : {r, r * i / 20.0}) {
                const double t = len * i / 20, ph = 2 * M_PI * j / 36;
                const double cx = rr * std::cos(ph), cy = rr * std::sin(ph);
                for (double along : {t, rr < r ? 0.0 : t, rr < r ? len : t})
                    pts.push_back({a[0] + along * u[0] + cx * e1[0] + cy * e2[0],
                                   a[1] + along * u[1] + cx * e1[1] + cy * e2[1],
                                   a[2] + along * u[2] + cx * e1[2] + cy * e2[2]});
            }
    return pts;
}

}  // namespace

TEST(ImpostorQuads, SphereQuadHoldsEveryVisiblePoint) {
    struct Case {
        const char* what;
        bool ortho;
        P3 c;
        double r;
    } cases[] = {
        {"ahead", false, {0, 0, -20}, 1.5},
        {"off axis", false, {9, -6, -15}, 2},
        {"close, wide", false, {0.5, 0.3, -1.2}, 1},
        {"cut by the near plane", false, {0.2, 0, -0.5}, 0.45},
        {"around the eye", false, {0.1, 0.1, 0.2}, 1},
        {"at the edge of the view", false, {8.6, 0, -20}, 1},
        {"orthographic", true, {3, -2, 40}, 1.5},
        {"orthographic, edge", true, {9.5, 7, 0}, 1},
    };
    for (const Case& c : cases) {
        const Mat4 proj = c.ortho ? Orthographic() : Perspective();
        ScreenQuad q;
        ASSERT_TRUE(SphereQuad(proj, c.c, c.r, q)) << c.what;
        int seen = 0;
        for (const P3& p : SpherePoints(c.c, c.r)) {
            double x, y;
            if (!Project(proj, p, x, y)) continue;
            ++seen;
            EXPECT_TRUE(Inside(q, x, y)) << c.what << ": " << x << ", " << y;
        }
        EXPECT_GT(seen, 0) << c.what;
    }
}

TEST(ImpostorQuads, SphereTriangleHoldsEveryVisiblePoint) {
    struct Case {
        const char* what;
        bool ortho;
        P3 c;
        double r;
        float pixelsX, pixelsY;
        bool triangle;  // smaller than the quad's right triangle
    } cases[] = {
        {"ahead", false, {0, 0, -20}, 1.5, 400, 300, true},
        {"off axis", false, {5, -3, -15}, 2, 400, 300, true},
        {"cut at the edge of the view", false, {9, -6, -15}, 2, 400, 300, false},
        {"towards a corner", false, {2, 1.2, -6}, 0.3, 400, 300, true},
        {"drawn out at the edge", false, {0.55, 0.4, -0.62}, 0.05, 400, 300, false},
        {"pixels wider than high", false, {3, 2, -25}, 0.8, 600, 300, true},
        {"orthographic", true, {3, -2, 40}, 1.5, 400, 300, true},
        {"orthographic, cut at the edge", true, {9.5, 7, 0}, 1, 400, 300, false},
        {"around the eye", false, {0.1, 0.1, 0.2}, 1, 400, 300, false},
    };
    for (const Case& c : cases) {
        const QuadProjection proj(c.ortho ? Orthographic() : Perspective());
        ScreenQuad q;
        if (!SphereQuad(proj, c.c, c.r, q)) q = {};
        const SphereBounds b = BoundsOf(q, c.c, c.r);
        std::array<float, 6> t;
        ASSERT_EQ(SphereTriangle(proj, b, c.pixelsX, c.pixelsY, t), c.triangle) << c.what;
        if (!c.triangle) continue;
        // In pixels, so that the corners' order and the area are those drawn.
        double area = 0;
        for (int k = 0; k < 3; ++k) {
            const int n = (k + 1) % 3;
            area += 0.5 * (double(t[size_t(2 * k)]) * t[size_t(2 * n + 1)] - double(t[size_t(2 * n)]) * t[size_t(2 * k + 1)]);
        }
        area *= double(c.pixelsX) * c.pixelsY;
        EXPECT_GT(area, 0) << c.what << ": counter-clockwise";
        EXPECT_LT(area, 2 * (q[4] - q[0]) * (q[5] - q[1]) * c.pixelsX * c.pixelsY) << c.what;
        int seen = 0;
        for (const P3& p : SpherePoints(c.c, c.r)) {
            double x, y;
            if (!Project(proj.P, p, x, y)) continue;
            ++seen;
            bool inside = true;
            for (int k = 0; k < 3; ++k) {
                const int n = (k + 1) % 3;
                const double ex = t[size_t(2 * n)] - t[size_t(2 * k)], ey = t[size_t(2 * n + 1)] - t[size_t(2 * k + 1)];
                inside = inside && ex * (y - t[size_t(2 * k + 1)]) - ey * (x - t[size_t(2 * k)]) >= 0;
            }
            EXPECT_TRUE(inside) << c.what << ": " << x << ", " << y;
        }
        EXPECT_GT(seen, 0) << c.what;
    }
    // A sphere straight ahead: its image is a disc, and the triangle's
    // corners lie at twice its radius from its middle, within the margin.
    const QuadProjection proj(Perspective());
    std::array<float, 6> t;
    ScreenQuad q;
    ASSERT_TRUE(SphereQuad(proj, {0, 0, -20}, 2, q));
    ASSERT_TRUE(SphereTriangle(proj, BoundsOf(q, {0, 0, -20}, 2), 400, 300, t));
    const double f = proj.P(1, 1), disc = f * 2 / std::sqrt(400.0 - 4.0) * 300;
    EXPECT_NEAR(t[1] * 300, 2 * disc, 0.01 * disc);
}

TEST(ImpostorQuads, SphereQuadIsTight) {
    // A sphere straight ahead: its image is a disc; the quad's half width is
    // the disc's radius within a thousandth.
    const Mat4 proj = Perspective();
    ScreenQuad q;
    ASSERT_TRUE(SphereQuad(proj, {0, 0, -20}, 2, q));
    const double f = proj(1, 1), half = f * 2 / std::sqrt(400.0 - 4.0);
    EXPECT_NEAR(q[5] - q[1], 2 * half, 4e-3 * half);
}

TEST(ImpostorQuads, WhatCannotShowGetsNoQuad) {
    const Mat4 persp = Perspective(), ortho = Orthographic();
    ScreenQuad q;
    EXPECT_FALSE(SphereQuad(persp, {0, 0, 5}, 1, q));       // behind the eye
    EXPECT_FALSE(SphereQuad(persp, {0, 0, -0.05}, 0.01, q));  // nearer than the near plane
    EXPECT_FALSE(SphereQuad(persp, {0, 0, -600}, 1, q));      // beyond the far plane
    EXPECT_FALSE(SphereQuad(persp, {30, 0, -10}, 1, q));      // beside the view
    EXPECT_FALSE(SphereQuad(persp, {20, 0, 0.5}, 1, q));      // in the eye's plane, far aside
    EXPECT_FALSE(SphereQuad(ortho, {0, 0, 600}, 1, q));
    EXPECT_FALSE(SphereQuad(persp, {NAN, 0, -10}, 1, q));
    EXPECT_FALSE(CylinderQuad(persp, {30, 0, -10}, {40, 5, -12}, 0.2, q));
    EXPECT_FALSE(CylinderQuad(persp, {0, 0, 2}, {1, 0, 3}, 0.2, q));
}

TEST(ImpostorQuads, CylinderQuadHoldsEveryVisiblePoint) {
    struct Case {
        const char* what;
        bool ortho;
        P3 a, b;
        double r;
    } cases[] = {
        {"across the view", false, {-3, 1, -20}, {4, -2, -22}, 0.3},
        {"towards the eye", false, {0.5, 0.2, -30}, {0.4, 0.2, -5}, 0.25},
        {"short and thick", false, {2, 2, -10}, {2.3, 2.1, -10.2}, 0.8},
        {"through the near plane", false, {0.3, 0, -2}, {0.3, 0.1, 0.5}, 0.2},
        {"beyond the far plane at one end", false, {0, 0, -499}, {0, 1, -503}, 0.2},
        {"partly beside the view", false, {7, 0, -15}, {12, 0, -15}, 0.3},
        {"close and tilted", false, {1, -0.5, -1.5}, {1.4, -0.3, -2.5}, 0.3},
        {"end on", false, {0.2, 0.1, -10}, {0.2, 0.1, -12}, 0.3},
        {"nearly end on, aside", false, {3, 2, -10}, {3.31, 2.2, -11}, 0.3},
        {"orthographic", true, {-5, 2, 10}, {3, -1, -30}, 0.4},
        {"orthographic end on", true, {1, 1, 5}, {1, 1, -5}, 0.4},
    };
    for (const Case& c : cases) {
        const Mat4 proj = c.ortho ? Orthographic() : Perspective();
        ScreenQuad q;
        ASSERT_TRUE(CylinderQuad(proj, c.a, c.b, c.r, q)) << c.what;
        int seen = 0;
        for (const P3& p : CylinderPoints(c.a, c.b, c.r)) {
            double x, y;
            if (!Project(proj, p, x, y)) continue;
            ++seen;
            EXPECT_TRUE(Inside(q, x, y)) << c.what << ": " << x << ", " << y;
        }
        EXPECT_GT(seen, 0) << c.what;
    }
}

namespace {

// The area of the convex hull of points (x, y).
double HullArea(std::vector<std::array<double, 2>> p) {
    std::sort(p.begin(), p.end());
    std::vector<std::array<double, 2>> h(2 * p.size());
    size_t k = 0;
    auto cross = [](const auto& o, const auto& a, const auto& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    double area = 0;
    for (size_t i = 0; i + 1 < k; ++i) area += h[i][0] * h[i + 1][1] - h[i + 1][0] * h[i][1];
    return std::fabs(area) / 2;
}

}  // namespace

// The quad of a cylinder is not much larger than its image: every pixel of
// the quad runs the cylinder's shader.
TEST(ImpostorQuads, CylinderQuadHugsTheImage) {
    struct Case {
        const char* what;
        bool ortho;
        P3 a, b;
        double r;
        double most;  // quad area over image area
    } cases[] = {
        {"across the middle", false, {-1, 0, -20}, {1, 0.5, -20}, 0.3, 1.05},
        {"a short bond", false, {0.2, 0.1, -15}, {0.5, 0.3, -15.5}, 0.2, 1.25},
        {"off the axis", false, {4, 3, -20}, {5, 3.4, -21}, 0.25, 1.25},
        {"orthographic", true, {-2, 1, 0}, {1, -1, -3}, 0.4, 1.1},
    };
    for (const Case& c : cases) {
        const Mat4 proj = c.ortho ? Orthographic() : Perspective();
        ScreenQuad q;
        ASSERT_TRUE(CylinderQuad(proj, c.a, c.b, c.r, q)) << c.what;
        double quad = 0;
        for (size_t k = 0; k < 8; k += 2)
            quad += double(q[k]) * q[(k + 3) % 8] - double(q[(k + 2) % 8]) * q[k + 1];
        quad = std::fabs(quad) / 2;
        std::vector<std::array<double, 2>> image;
        for (const P3& p : CylinderPoints(c.a, c.b, c.r)) {
            double x, y;
            if (Project(proj, p, x, y)) image.push_back({x, y});
        }
        EXPECT_LT(quad, c.most * HullArea(image)) << c.what << " " << quad / HullArea(image);
    }
}

namespace {

// The eye-ray distance (along -z) of the surface of sphere (c, r) that the
// sphere shader shows on the ray towards eye point p, or infinity: the
// entry point, or the exit point where the near plane cuts the entry.
double ShownDepth(bool ortho, double nearD, const P3& p, const P3& c, double r) {
    P3 o{0, 0, 0}, d = p;
    if (ortho) {
        o = {p[0], p[1], 0};
        d = {0, 0, -1};
    }
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& v : d) v /= len;
    const P3 oc{o[0] - c[0], o[1] - c[1], o[2] - c[2]};
    const double b = oc[0] * d[0] + oc[1] * d[1] + oc[2] * d[2];
    const double h = b * b - (oc[0] * oc[0] + oc[1] * oc[1] + oc[2] * oc[2] - r * r);
    if (h < 0) return INFINITY;
    for (double t : {-b - std::sqrt(h), -b + std::sqrt(h)}) {
        const double depth = -(o[2] + t * d[2]);
        if (depth >= nearD) return depth;
    }
    return INFINITY;
}

void AddSphere(std::vector<SphereBounds>& v, const Mat4& proj, const P3& c, double r) {
    ScreenQuad q;
    if (SphereQuad(proj, c, r, q)) v.push_back(BoundsOf(q, c, r));
}

void AddCylinder(std::vector<float>& v, const Mat4& proj, const P3& a, const P3& b, double r) {
    ScreenQuad q;
    if (!CylinderQuad(proj, a, b, r, q)) return;
    v.insert(v.end(), q.begin(), q.end());
    v.insert(v.end(), {float(a[0]), float(a[1]), float(a[2]), float(b[0]), float(b[1]), float(b[2]), float(r), 1, 1, 1, 1});
}

P3 SphereAt(const std::vector<SphereBounds>& v, size_t k) { return {v[k].cx, v[k].cy, v[k].cz}; }

}  // namespace

// A block of overlapping atoms with buried bonds, a sphere cut by the near
// plane with a small one inside it, a sphere in front of the block and a
// lone one with small spheres behind it across its outline:
// what is marked hidden has no point that any shown sphere leaves in view,
// and most of the block's inside is marked.
TEST(ImpostorQuads, HiddenImpostorsShowNowhere) {
    for (bool ortho : {false, true}) {
        const Mat4 proj = ortho ? Orthographic() : Perspective();
        const double nearD = ortho ? -500 : 0.1;
        const double z0 = ortho ? 20 : -30;
        std::vector<SphereBounds> spheres;
        std::vector<float> cylinders;
        std::vector<double> radius;
        auto sphere = [&](const P3& c, double r) {
            const size_t before = spheres.size();
            AddSphere(spheres, proj, c, r);
            if (spheres.size() != before) radius.push_back(r);
        };
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                for (int k = 0; k < 5; ++k) {
                    const P3 c{1.4 * (i - 3.5), 1.4 * (j - 3.5), z0 - 1.4 * k};
                    sphere(c, 1.0 + 0.1 * ((i + j + k) % 3));
                    if (i < 7) AddCylinder(cylinders, proj, c, {c[0] + 1.4, c[1], c[2]}, 0.2);
                }
        sphere({1, 1, z0 + 4}, 2);  // in front of the block
        // A slanted chain of spheres with a thin bond behind it along the
        // same line of sight: the chain covers the bond's quad but not the
        // box around it.
        const double chainZ = z0 + 8, bondZ = z0 + 6;
        const double scale = ortho ? 1 : bondZ / chainZ;
        for (int i = 0; i <= 12; ++i) sphere({-6 + 0.35 * i, -6 + 0.3 * i, chainZ}, 0.5);
        const size_t slanted = cylinders.size() / kCylinderRecordFloats;
        AddCylinder(cylinders, proj, {scale * -5.3, scale * -5.4, bondZ}, {scale * -2.5, scale * -3.0, bondZ}, 0.05);
        // A lone sphere with small ones behind it across its outline.
        const P3 lone{-10, 7, z0 + 5};
        sphere(lone, 2);
        const double spread = ortho ? 1 : (z0 - 10) / lone[2];
        for (int i = -4; i <= 4; ++i)
            for (int j = -4; j <= 4; ++j)
                sphere({spread * (lone[0] + 0.7 * i), spread * (lone[1] + 0.7 * j), z0 - 10}, 0.1);
        // A close-packed patch of spheres a few pixels wide, with a second
        // layer behind it, nearer than its centres, as orbital lobe points
        // lie: hidden by the front surface at each pixel.
        std::vector<size_t> backLayer;
        for (double z : {z0 + 3, z0 + 2.925})
            for (int i = 0; i < 8; ++i)
                for (int j = 0; j < 8; ++j) {
                    if (z < z0 + 3) backLayer.push_back(radius.size());
                    sphere({6.5 + 0.125 * i, -6 + 0.125 * j, z}, 0.1);
                }
        if (!ortho) {
            sphere({0.2, 0, -0.5}, 0.45);  // cut by the near plane: its inside shows
            sphere({0.2, 0, -0.8}, 0.05);  // inside it, in front of its far wall
        }
        std::vector<uint8_t> sphereHidden, cylinderHidden;
        HiddenTestScratch scratch;
        MarkHiddenImpostors(proj, {0, 0, 320, 240}, spheres, cylinders, sphereHidden, cylinderHidden, scratch);
        ASSERT_EQ(sphereHidden.size(), radius.size());
        ASSERT_EQ(cylinderHidden.size(), cylinders.size() / kCylinderRecordFloats);

        // Every point of a hidden object has a shown sphere in front of it.
        auto covered = [&](const P3& p) {
            const double depth = -p[2];
            for (size_t s = 0; s < radius.size(); ++s)
                if (!sphereHidden[s] && ShownDepth(ortho, nearD, p, SphereAt(spheres, s), radius[s]) < depth)
                    return true;
            return false;
        };
        int hidden = 0;
        for (size_t s = 0; s < radius.size(); ++s) {
            if (!sphereHidden[s]) continue;
            ++hidden;
            for (const P3& p : SpherePoints(SphereAt(spheres, s), radius[s])) {
                double x, y;
                if (Project(proj, p, x, y) && -p[2] >= nearD) {
                    ASSERT_TRUE(covered(p)) << "sphere " << s;
                }
            }
        }
        int hiddenBonds = 0;
        for (size_t c = 0; c < cylinderHidden.size(); ++c) {
            if (!cylinderHidden[c]) continue;
            ++hiddenBonds;
            const float* f = cylinders.data() + c * kCylinderRecordFloats;
            for (const P3& p : CylinderPoints({f[8], f[9], f[10]}, {f[11], f[12], f[13]}, f[14])) {
                double x, y;
                if (Project(proj, p, x, y) && -p[2] >= nearD) {
                    ASSERT_TRUE(covered(p)) << "cylinder " << c;
                }
            }
        }
        // The block's hidden layers: at least the inner six by six of its
        // back three of five.
        EXPECT_GE(hidden, 3 * 36) << (ortho ? "orthographic" : "perspective");
        EXPECT_GE(hiddenBonds, 3 * 56) << (ortho ? "orthographic" : "perspective");
        EXPECT_TRUE(cylinderHidden[slanted]) << (ortho ? "orthographic" : "perspective") << ": the slanted bond";
        if (!ortho) {
            EXPECT_FALSE(sphereHidden.back()) << "the sphere inside the cut one";
        }
        // The patch's back layer: at least its inner six by six.
        int hiddenBehind = 0;
        for (size_t k : backLayer) hiddenBehind += sphereHidden[k];
        EXPECT_GE(hiddenBehind, 36) << (ortho ? "orthographic" : "perspective");
    }
}

// A close-packed block of atoms some ten pixels wide, as a protein filling
// the view shows in CPK (neighbours nearer than their radii), four layers
// deep, and a larger sphere half in front of it: the layers behind the first
// are hidden, and what is marked hidden has no point left in view.
TEST(ImpostorQuads, PackedAtomsShowOnlyTheirFrontLayer) {
    for (bool ortho : {false, true}) {
        const Mat4 proj = ortho ? Orthographic() : Perspective();
        const double nearD = ortho ? -500 : 0.1;
        // About 16 pixels a unit both ways.
        const double z0 = ortho ? 20 : -15.5, r = 0.3, step = 0.27;
        std::vector<SphereBounds> spheres;
        std::vector<double> radius;
        std::vector<int> layer;
        auto sphere = [&](const P3& c, double rr, int l) {
            const size_t before = spheres.size();
            AddSphere(spheres, proj, c, rr);
            if (spheres.size() != before) {
                radius.push_back(rr);
                layer.push_back(l);
            }
        };
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 10; ++i)
                for (int j = 0; j < 10; ++j) {
                    // The inner eight by eight of each layer are numbered by it.
                    const bool inner = i > 0 && i < 9 && j > 0 && j < 9;
                    sphere({step * (i - 4.5), step * (j - 4.5), z0 - step * k}, r, inner ? k : -1);
                }
        sphere({1.2, 0.3, z0 + 0.5}, 0.8, -1);
        std::vector<uint8_t> sphereHidden, cylinderHidden;
        HiddenTestScratch scratch;
        MarkHiddenImpostors(proj, {0, 0, 320, 240}, spheres, {}, sphereHidden, cylinderHidden, scratch);
        ASSERT_EQ(sphereHidden.size(), radius.size());

        // The depth at which the shown spheres other than `self` first meet
        // the eye ray through p.
        auto nearestOther = [&](const P3& p, size_t self) {
            double best = INFINITY;
            for (size_t s = 0; s < radius.size(); ++s)
                if (s != self && !sphereHidden[s])
                    best = std::min(best, ShownDepth(ortho, nearD, p, SphereAt(spheres, s), radius[s]));
            return best;
        };
        int hiddenBehind = 0;
        for (size_t s = 0; s < radius.size(); ++s) {
            if (!sphereHidden[s]) continue;
            hiddenBehind += layer[s] > 0;
            for (const P3& p : SpherePoints(SphereAt(spheres, s), radius[s])) {
                double x, y;
                if (Project(proj, p, x, y) && -p[2] >= nearD) {
                    ASSERT_LT(nearestOther(p, s), -p[2]) << "sphere " << s;
                }
            }
        }
        // The inner eight by eight of the three layers behind the first.
        EXPECT_EQ(hiddenBehind, 3 * 64) << (ortho ? "orthographic" : "perspective");
    }
}

// A large random scene marked in one call on one thread, on several threads,
// and in two calls (the first spheres, then the rest with the cylinders,
// as a frame that sends its spheres ahead does): the same marks for every
// object the last call tests.
TEST(ImpostorQuads, HiddenMarksDoNotDependOnThreadsOrOnSpheresSentAhead) {
    for (bool ortho : {false, true}) {
        const Mat4 proj = ortho ? Orthographic() : Perspective();
        const double z0 = ortho ? 20 : -40;
        std::vector<SphereBounds> spheres;
        std::vector<float> cylinders;
        uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / double(1 << 24);
        };
        for (int k = 0; k < 30000; ++k) {
            const P3 c{24 * next() - 12, 18 * next() - 9, z0 - 20 * next()};
            // Most a few pixels wide, some large.
            AddSphere(spheres, proj, c, k % 17 == 0 ? 0.6 + next() : 0.08 + 0.2 * next());
            if (k % 3 == 0) AddCylinder(cylinders, proj, c, {c[0] + next() - 0.5, c[1] + next() - 0.5, c[2]}, 0.05);
        }
        const std::array<int, 4> viewport{0, 0, 320, 240};
        std::vector<uint8_t> once, onceBonds;
        HiddenTestScratch scratch;
        ASSERT_EQ(MarkHiddenImpostors(proj, viewport, spheres, cylinders, once, onceBonds, scratch, 0, 1),
                  spheres.size());
        int hidden = 0;
        for (uint8_t h : once) hidden += h;
        EXPECT_GT(hidden, int(spheres.size() / 4)) << "a scene worth testing";
        for (int threads : {2, 3, 8}) {
            std::vector<uint8_t> s, c;
            HiddenTestScratch fresh;
            MarkHiddenImpostors(proj, viewport, spheres, cylinders, s, c, fresh, 0, threads);
            EXPECT_EQ(s, once) << threads << " threads";
            EXPECT_EQ(c, onceBonds) << threads << " threads";
        }
        for (int threads : {1, 2}) {
            const size_t ahead = spheres.size() / 2;
            const std::vector<SphereBounds> firstSpheres(spheres.begin(), spheres.begin() + std::ptrdiff_t(ahead));
            std::vector<uint8_t> s, c;
            const size_t inGrid = MarkHiddenImpostors(proj, viewport, firstSpheres, {}, s, c, scratch, 0, threads);
            ASSERT_EQ(inGrid, ahead);
            const std::vector<uint8_t> aheadMarks = s;
            MarkHiddenImpostors(proj, viewport, spheres, cylinders, s, c, scratch, inGrid, threads);
            EXPECT_TRUE(std::equal(s.begin(), s.begin() + std::ptrdiff_t(ahead), aheadMarks.begin()))
                << "the marks of the spheres sent ahead stay";
            EXPECT_TRUE(std::equal(s.begin() + std::ptrdiff_t(ahead), s.end(), once.begin() + std::ptrdiff_t(ahead)));
            EXPECT_EQ(c, onceBonds);
        }
        // A grid made for another viewport is not taken as holding the spheres.
        std::vector<uint8_t> s, c;
        MarkHiddenImpostors(proj, {0, 0, 160, 120}, spheres, cylinders, s, c, scratch, 0, 2);
        std::vector<uint8_t> full, fullBonds;
        HiddenTestScratch fresh;
        MarkHiddenImpostors(proj, viewport, spheres, cylinders, full, fullBonds, fresh, 0, 1);
        MarkHiddenImpostors(proj, viewport, spheres, cylinders, s, c, scratch, spheres.size() / 2, 2);
        EXPECT_EQ(s, full);
        EXPECT_EQ(c, fullBonds);
    }
}

// A fragment's eye ray runs from where it meets the near plane away from the
// eye point (or along the parallel direction): every point of it projects to
// the same pixel at a growing depth, in perspective, orthographic and
// off-centre (picking) views.
TEST(ImpostorQuads, EyePointGivesEachPixelItsRay) {
    const Mat4 pick = TranslateMatrix(0.4, -0.3, 0) * ScaleMatrix(20, 20, 1);
    for (const Mat4& p : {Perspective(), Orthographic(), pick * Perspective(), pick * Orthographic()}) {
        const auto e = EyePoint(p);
        for (const P3& q : {P3{0.5, -0.2, -3}, P3{-2, 1.5, -40}, P3{0.01, 0.02, -0.2}}) {
            P3 d;
            for (int k = 0; k < 3; ++k) d[size_t(k)] = e[3] * q[size_t(k)] - e[size_t(k)];
            const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            ASSERT_GT(n, 0);
            const auto c0 = Transform(p, q[0], q[1], q[2]);
            for (double t : {0.5, 5.0}) {
                const P3 x{q[0] + t * d[0] / n, q[1] + t * d[1] / n, q[2] + t * d[2] / n};
                const auto c1 = Transform(p, x[0], x[1], x[2]);
                EXPECT_NEAR(c1[0] / c1[3], c0[0] / c0[3], 1e-9);
                EXPECT_NEAR(c1[1] / c1[3], c0[1] / c0[3], 1e-9);
                EXPECT_GT(c1[2] / c1[3], c0[2] / c0[3]);
            }
        }
    }
}
