#include "render/Impostors.h"

#include "common/ParallelSlabs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx {

namespace {

constexpr double kEdge = 1.0005;  // just past the edge of the view

// Whether a ball lies wholly beyond side plane k (0 to 3) of the view.
bool BeyondSidePlane(const QuadProjection& p, int k, const std::array<double, 3>& c, double r) {
    const auto& n = p.Side[size_t(k)];
    const double d = n[0] * c[0] + n[1] * c[1] + n[2] * c[2] + n[3];
    return d < -r * p.SideLength[size_t(k)];
}

// The projected extent of a sphere: centre and half sizes in device
// coordinates. `whole` when it reaches the eye's plane (an unbounded
// image); `depth` -1 when it lies wholly nearer than the near plane, +1
// wholly beyond the far plane, 0 otherwise; `beside` the side planes it lies
// wholly beyond (bits 0 to 3). Not a number counts as beyond the far plane.
struct Extent {
    double cx = 0, cy = 0, hx = 0, hy = 0;
    bool whole = false;
    int depth = 0;
    int beside = 0;
    bool Hidden() const { return depth != 0 || beside != 0; }
};

Extent SphereExtent(const QuadProjection& q, const std::array<double, 3>& c, double r) {
    const Mat4& p = q.P;
    Extent e;
    r = std::fabs(r);
    // Not a number or an infinity anywhere makes the sum so.
    if (!(std::fabs(c[0]) + std::fabs(c[1]) + std::fabs(c[2]) + r < std::numeric_limits<double>::infinity())) {
        e.depth = 1;
        return e;
    }
    if (q.Orthographic) {
        // Depth range of the box: z_ndc = p22 z + p23 within [-1, 1].
        const double z0 = p(2, 2) * (c[2] - r) + p(2, 3), z1 = p(2, 2) * (c[2] + r) + p(2, 3);
        if (std::max(z0, z1) < -1) e.depth = -1;
        if (std::min(z0, z1) > 1) e.depth = 1;
        e.cx = p(0, 0) * c[0] + p(0, 3);
        e.cy = p(1, 1) * c[1] + p(1, 3);
        e.hx = std::fabs(p(0, 0)) * r;
        e.hy = std::fabs(p(1, 1)) * r;
    } else {
        const double depth = -c[2];
        if (depth + r < q.NearD) e.depth = -1;
        if (depth - r > q.FarD) e.depth = 1;
        if (depth <= r * (1 + 1e-9)) {
            // No bounded image: the side planes tell what lies beside.
            e.whole = true;
            for (int k = 0; k < 4; ++k)
                if (BeyondSidePlane(q, k, c, r)) e.beside |= 1 << k;
            return e;
        }
        // The tangent lines from the eye in the x-z and y-z planes bound the
        // image: on each axis at (u depth -/+ r sqrt(u^2 + d2)) / d2, whose
        // middle and half width these are.
        const double d2 = depth * depth - r * r, inverse = 1 / d2;
        auto range = [&](double u, double scale, double shift, double& mid, double& half) {
            mid = scale * (u * depth * inverse) - shift;
            half = std::fabs(scale) * (r * std::sqrt(u * u + d2) * inverse);
        };
        range(c[0], p(0, 0), p(0, 2), e.cx, e.hx);
        range(c[1], p(1, 1), p(1, 2), e.cy, e.hy);
    }
    // A bounded image beside the view: the ball lies beyond that side plane
    // (left, right, bottom, top as the planes are numbered).
    e.beside = int(e.cx + e.hx < -1) | int(e.cx - e.hx > 1) << 1 | int(e.cy + e.hy < -1) << 2 |
               int(e.cy - e.hy > 1) << 3;
    return e;
}

void WholeView(ScreenQuad& q) { q = {-float(kEdge), -float(kEdge), float(kEdge), -float(kEdge), float(kEdge), float(kEdge), -float(kEdge), float(kEdge)}; }

bool OutsideView(const ScreenQuad& q) {
    float x0 = q[0], x1 = q[0], y0 = q[1], y1 = q[1];
    for (size_t k = 2; k < 8; k += 2) {
        x0 = std::min(x0, q[k]);
        x1 = std::max(x1, q[k]);
        y0 = std::min(y0, q[k + 1]);
        y1 = std::max(y1, q[k + 1]);
    }
    return x1 < -1 || x0 > 1 || y1 < -1 || y0 > 1;
}

// The square of the long half axis of the image of a sphere of radius r
// about eye point c on the image plane (eye x and y over the depth, or eye x
// and y in a parallel projection), for a sphere in front of the eye: the
// sphere fills the cone about the direction to its centre (at distance
// sqrt(x^2 + y^2 + depth^2)), whose section is drawn out along the line from
// the view's axis.
double LongHalfAxisSquared(const QuadProjection& q, const std::array<double, 3>& c, double r) {
    if (q.Orthographic) return r * r;
    const double d2 = c[2] * c[2] - r * r;
    return r * r * (c[0] * c[0] + c[1] * c[1] + d2) / (d2 * d2);
}

// The quad of a capped cylinder of radius r from eye point a to eye point
// b, from the images of its end spheres (ea, eb). The cylinder lies in the
// hull of the two balls, so its image lies in the hull of their images;
// each of those is an ellipse about its middle (LongHalfAxisSquared) on the
// image plane, where lengths are alike in every direction. The
// quad is a rectangle on that plane along the axis between the middles, as
// wide and as far past each end as the larger long half axis, in device
// coordinates. A cap seen edge on reaches far less past its end: the
// cylinder also lies in the prism of the squares about its caps (sides 2r,
// one side across the eye ray), whose image lies in the hull of their eight
// corners' images; each side of the rectangle is the nearer of the two
// bounds. False when it lies outside the view.
bool EndsQuad(const QuadProjection& q, const std::array<double, 3>& a, const std::array<double, 3>& b, double r,
              const Extent& ea, const Extent& eb, ScreenQuad& quad) {
    const Mat4& p = q.P;
    // Device x = sx X + ox, y = sy Y + oy for image-plane X and Y.
    const double sx = p(0, 0), sy = p(1, 1);
    const double ox = q.Orthographic ? p(0, 3) : -p(0, 2), oy = q.Orthographic ? p(1, 3) : -p(1, 2);
    if (!(sx != 0 && sy != 0)) {
        WholeView(quad);
        return true;
    }
    const double xa = (ea.cx - ox) / sx, ya = (ea.cy - oy) / sy, xb = (eb.cx - ox) / sx, yb = (eb.cy - oy) / sy;
    const double e = std::sqrt(std::max(LongHalfAxisSquared(q, a, r), LongHalfAxisSquared(q, b, r))) * 1.001 +
                     1e-6 / std::min(std::fabs(sx), std::fabs(sy));
    double ux = xb - xa, uy = yb - ya;
    const double len = std::sqrt(ux * ux + uy * uy);
    if (len > 1e-12 * e) {
        const double inverse = 1 / len;
        ux *= inverse;
        uy *= inverse;
    } else {
        ux = 1;
        uy = 0;
    }
    const double nx = -uy, ny = ux;
    // The rectangle as ranges along the axis (u) and across it (n), from the
    // first middle.
    double u0 = -e, u1 = len + e, n0 = -e, n1 = e;
    // The squares: w1 and w2 span the plane across the axis, w2 also across
    // the eye ray to the axis' middle (or the view's direction).
    const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    const double dl = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (dl > 0 && r > 0) {
        const double ax = dx / dl, ay = dy / dl, az = dz / dl;
        double vx = 0, vy = 0, vz = 1;
        if (!q.Orthographic) {
            vx = 0.5 * (a[0] + b[0]);
            vy = 0.5 * (a[1] + b[1]);
            vz = 0.5 * (a[2] + b[2]);
        }
        double w2x = ay * vz - az * vy, w2y = az * vx - ax * vz, w2z = ax * vy - ay * vx;
        const double w2l2 = w2x * w2x + w2y * w2y + w2z * w2z, vl2 = vx * vx + vy * vy + vz * vz;
        // (Seen end on, the caps' squares bound nothing the balls do not.)
        if (w2l2 > 1e-6 * vl2) {
            const double inverse = 1 / std::sqrt(w2l2);
            w2x *= inverse, w2y *= inverse, w2z *= inverse;
            const double w1x = w2y * az - w2z * ay, w1y = w2z * ax - w2x * az, w1z = w2x * ay - w2y * ax;
            // A corner end + s1 r w1 + s2 r w2 (s1, s2 = -1 or 1) lies on the
            // image plane at (x, y) / depth; along the axis and across it its
            // numerators and its depth are linear in s1 and s2.
            const double rw1[3] = {r * w1x, r * w1y, r * w1z}, rw2[3] = {r * w2x, r * w2y, r * w2z};
            const double along1 = rw1[0] * ux + rw1[1] * uy, along2 = rw2[0] * ux + rw2[1] * uy;
            const double across1 = rw1[0] * nx + rw1[1] * ny, across2 = rw2[0] * nx + rw2[1] * ny;
            const double depth1 = q.Orthographic ? 0 : -rw1[2], depth2 = q.Orthographic ? 0 : -rw2[2];
            const double alongMiddle = xa * ux + ya * uy, acrossMiddle = xa * nx + ya * ny;
            double c0 = INFINITY, c1 = -INFINITY, m0 = INFINITY, m1 = -INFINITY;
            bool bounded = true;
            for (const std::array<double, 3>* end : {&a, &b}) {
                const double& ex = (*end)[0];
                const double& ey = (*end)[1];
                const double along0 = ex * ux + ey * uy, across0 = ex * nx + ey * ny;
                const double depth0 = q.Orthographic ? 1 : -(*end)[2];
                for (const double s1 : {-1.0, 1.0})
                    for (const double s2 : {-1.0, 1.0}) {
                        const double depth = depth0 + s1 * depth1 + s2 * depth2;
                        // A corner at or behind the eye's plane has no image.
                        if (!(depth > 1e-9 * (std::fabs(ex) + std::fabs(ey) + r))) bounded = false;
                        const double inverse = 1 / depth;
                        const double along = (along0 + s1 * along1 + s2 * along2) * inverse - alongMiddle;
                        const double across = (across0 + s1 * across1 + s2 * across2) * inverse - acrossMiddle;
                        c0 = std::min(c0, along);
                        c1 = std::max(c1, along);
                        m0 = std::min(m0, across);
                        m1 = std::max(m1, across);
                    }
            }
            if (bounded && std::isfinite(c0 + c1 + m0 + m1)) {
                // Grown a little, as the balls' bound is, against rounding.
                const double grow = 1e-3 * e;
                u0 = std::max(u0, c0 - grow);
                u1 = std::min(u1, c1 + grow);
                n0 = std::max(n0, m0 - grow);
                n1 = std::min(n1, m1 + grow);
            }
        }
    }
    const double corners[8] = {xa + u0 * ux + n0 * nx, ya + u0 * uy + n0 * ny, xa + u1 * ux + n0 * nx,
                               ya + u1 * uy + n0 * ny, xa + u1 * ux + n1 * nx, ya + u1 * uy + n1 * ny,
                               xa + u0 * ux + n1 * nx, ya + u0 * uy + n1 * ny};
    for (size_t k = 0; k < 8; k += 2) {
        quad[k] = float(sx * corners[k] + ox);
        quad[k + 1] = float(sy * corners[k + 1] + oy);
    }
    return !OutsideView(quad);
}

}  // namespace

QuadProjection::QuadProjection(const Mat4& p) : P(p) {
    Orthographic = p(3, 3) != 0;
    // A perspective's near = p23 / (p22 - 1), far = p23 / (p22 + 1).
    if (!Orthographic) {
        NearD = p(2, 3) / (p(2, 2) - 1);
        FarD = p(2, 3) / (p(2, 2) + 1);
    }
    for (int k = 0; k < 4; ++k) {
        const int row = k / 2;
        const double sign = k % 2 ? -1.0 : 1.0;
        auto& n = Side[size_t(k)];
        for (int j = 0; j < 4; ++j) n[size_t(j)] = p(3, j) + sign * p(row, j);
        SideLength[size_t(k)] = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    }
}

bool WithinDepthRange(const QuadProjection& q, const std::array<double, 3>& c, double r) {
    const Mat4& p = q.P;
    r = std::fabs(r);
    if (!std::isfinite(c[2]) || !std::isfinite(r)) return false;
    if (p(3, 0) != 0 || p(3, 1) != 0 || p(2, 0) != 0 || p(2, 1) != 0) return false;
    if (p(3, 2) == 0 && p(3, 3) == 1) {
        const double z0 = p(2, 2) * (c[2] - r) + p(2, 3), z1 = p(2, 2) * (c[2] + r) + p(2, 3);
        return std::min(z0, z1) > -1 && std::max(z0, z1) < 1;
    }
    if (p(3, 2) != -1 || p(3, 3) != 0) return false;
    const double depth = -c[2];
    return depth - r > q.NearD && depth + r < q.FarD;
}

double LengthInsideBall(double ball, double offset, double r) {
    // A point of the cylinder s along the axis and at most r from it lies
    // inside the ball when s^2 + r^2 <= R^2; the margin keeps the hidden part
    // clear of the sphere's surface by more than any rounding of depths.
    const double inner = std::fabs(ball) * (1 - 1e-3) - std::fabs(offset);
    r = std::fabs(r);
    if (!(inner > r) || !std::isfinite(inner)) return 0;
    return std::sqrt(inner * inner - r * r);
}

std::array<double, 4> EyePoint(const Mat4& p) {
    // The point that rows 0, 1 and 3 take to zero: their generalised cross
    // product, each entry the signed minor without its column.
    const int rows[3] = {0, 1, 3};
    std::array<double, 4> e{};
    for (int j = 0; j < 4; ++j) {
        int c[3], n = 0;
        for (int k = 0; k < 4; ++k)
            if (k != j) c[n++] = k;
        auto m = [&](int r, int k) { return p(rows[r], c[k]); };
        const double minor = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                             m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                             m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
        e[size_t(j)] = j % 2 ? -minor : minor;
    }
    const double size = std::fabs(e[0]) + std::fabs(e[1]) + std::fabs(e[2]);
    if (std::fabs(e[3]) > 1e-12 * size) return {e[0] / e[3], e[1] / e[3], e[2] / e[3], 1};
    // Parallel: depth grows along d where row 2 takes it forward.
    const double length = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    if (!(length > 0)) return {0, 0, 1, 0};
    const double forward = p(2, 0) * e[0] + p(2, 1) * e[1] + p(2, 2) * e[2];
    const double sign = forward < 0 ? 1 : -1;
    return {sign * e[0] / length, sign * e[1] / length, sign * e[2] / length, 0};
}

bool SphereQuad(const Mat4& projection, const std::array<double, 3>& c, double r, ScreenQuad& quad) {
    return SphereQuad(QuadProjection(projection), c, r, quad);
}

bool CylinderQuad(const Mat4& projection, const std::array<double, 3>& a, const std::array<double, 3>& b, double r,
                  ScreenQuad& quad) {
    return CylinderQuad(QuadProjection(projection), a, b, r, quad);
}

bool SphereQuad(const QuadProjection& projection, const std::array<double, 3>& c, double r, ScreenQuad& quad) {
    const Extent e = SphereExtent(projection, c, r);
    if (e.Hidden()) return false;
    if (e.whole) {
        WholeView(quad);
        return true;
    }
    // A little wider than the image, so that rounding never cuts an edge.
    const double hx = e.hx * 1.001 + 1e-6, hy = e.hy * 1.001 + 1e-6;
    const float x0 = float(std::max(e.cx - hx, -kEdge)), x1 = float(std::min(e.cx + hx, kEdge));
    const float y0 = float(std::max(e.cy - hy, -kEdge)), y1 = float(std::min(e.cy + hy, kEdge));
    quad = {x0, y0, x1, y0, x1, y1, x0, y1};
    return x0 < x1 && y0 < y1;
}

bool SphereTriangle(const QuadProjection& projection, const SphereBounds& s, float pixelsX, float pixelsY,
                    std::array<float, 6>& corners) {
    const Mat4& p = projection.P;
    const double cx = s.cx, cy = s.cy, cz = s.cz, r = std::fabs(double(s.r));
    // The middle of the image and the radius of the circle that holds it, in
    // eye units (orthographic) or on the image plane at unit depth. Seen
    // from the eye the sphere fills the cone of half angle a about the
    // direction to its centre; on that plane the cone's section is an ellipse
    // drawn out away from the view's axis, whose long half axis is
    // r sqrt(d^2 - r^2) / (z^2 - r^2) for a centre at distance d and depth z.
    double mx, my, rho;
    if (projection.Orthographic) {
        mx = p(0, 0) * cx + p(0, 3);
        my = p(1, 1) * cy + p(1, 3);
        rho = r;
    } else {
        const double depth = -cz, d2 = depth * depth - r * r;
        if (!(depth > r * (1 + 1e-6)) || !std::isfinite(d2)) return false;
        const double inverse = 1 / d2;
        mx = p(0, 0) * (cx * depth * inverse) - p(0, 2);
        my = p(1, 1) * (cy * depth * inverse) - p(1, 2);
        rho = r * std::sqrt(cx * cx + cy * cy + cz * cz - r * r) * inverse;
    }
    // In pixels, a little wider so that rounding never cuts the image.
    const double R = std::max(std::fabs(p(0, 0)) * pixelsX, std::fabs(p(1, 1)) * pixelsY) * rho * 1.002 + 0.01;
    const double quadPixels = double(s.x1 - s.x0) * double(s.y1 - s.y0) * pixelsX * pixelsY;
    if (!(3 * std::sqrt(3.0) * R * R < 2 * quadPixels)) return false;
    // The corners at twice the circle's radius from the middle.
    constexpr double kHalfRoot3 = 0.86602540378443865;
    const double ox[3] = {0, -2 * kHalfRoot3, 2 * kHalfRoot3}, oy[3] = {2, -1, -1};
    for (int k = 0; k < 3; ++k) {
        corners[size_t(2 * k)] = float(mx + R * ox[k] / pixelsX);
        corners[size_t(2 * k + 1)] = float(my + R * oy[k] / pixelsY);
    }
    return std::isfinite(corners[0]) && std::isfinite(corners[1]);
}

bool CylinderQuad(const QuadProjection& projection, const std::array<double, 3>& a, const std::array<double, 3>& b,
                  double r, ScreenQuad& quad) {
    const Extent ea = SphereExtent(projection, a, r), eb = SphereExtent(projection, b, r);
    // Both end spheres beyond the same depth limit or side plane: so is all
    // between them.
    if ((ea.depth != 0 && ea.depth == eb.depth) || (ea.beside & eb.beside) != 0) return false;
    // An end whose sphere reaches the eye's plane: the whole view.
    if (ea.whole || eb.whole) {
        WholeView(quad);
        return true;
    }
    return EndsQuad(projection, a, b, r, ea, eb, quad);
}

namespace {


// The window mapping of the grid, a cell per pixel: device coordinates to
// pixels from the viewport's corner.
struct GridMap {
    double sx, sy;  // pixels per device unit
    int w, h;       // pixels
    double X(double ndc) const { return (ndc + 1) * sx; }
    double Y(double ndc) const { return (ndc + 1) * sy; }
};

// Whether the projection maps eye x and y each by themselves and depth along
// -z, as glFrustum, gluPerspective and glOrtho do; `perspective` tells which.
bool PlainProjection(const Mat4& p, bool& perspective) {
    if (p(0, 1) != 0 || p(1, 0) != 0 || p(2, 0) != 0 || p(2, 1) != 0 || p(3, 0) != 0 || p(3, 1) != 0) return false;
    if (p(3, 2) == -1 && p(3, 3) == 0) perspective = true;
    else if (p(3, 2) == 0 && p(3, 3) == 1) perspective = false;
    else return false;
    return p(2, 2) != 0 && std::isfinite(p(2, 2)) && std::isfinite(p(2, 3));
}

// The pixels touched by a box in device coordinates, clipped to the grid;
// false when none is.
bool BoxCells(const GridMap& g, double x0, double y0, double x1, double y1, int& i0, int& i1, int& j0, int& j1) {
    i0 = std::max(0, int(std::floor(g.X(x0))));
    i1 = std::min(g.w - 1, int(std::floor(g.X(x1))));
    j0 = std::max(0, int(std::floor(g.Y(y0))));
    j1 = std::min(g.h - 1, int(std::floor(g.Y(y1))));
    return i0 <= i1 && j0 <= j1 && std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
}

// The same for the bounding box of a quad.
bool QuadCells(const GridMap& g, const float* vertices, int stride, int& i0, int& i1, int& j0, int& j1) {
    double x0 = vertices[0], x1 = x0, y0 = vertices[1], y1 = y0;
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, double(vertices[k * stride]));
        x1 = std::max(x1, double(vertices[k * stride]));
        y0 = std::min(y0, double(vertices[k * stride + 1]));
        y1 = std::max(y1, double(vertices[k * stride + 1]));
    }
    return BoxCells(g, x0, y0, x1, y1, i0, i1, j0, j1);
}

// The eye rays through the pixel centres: through column i the points
// (X[2i] + X[2i+1] D, y, -D) at depth D along -z, through row j those with
// Y[2j] + Y[2j+1] D for y.
struct PixelRays {
    std::vector<double> X, Y;
    void Make(const Mat4& p, bool perspective, const GridMap& g) {
        auto axis = [&](std::vector<double>& out, int n, double scale, double p0, double p2, double p3) {
            out.resize(size_t(2 * n));
            for (int i = 0; i < n; ++i) {
                const double u = (i + 0.5) / scale - 1;
                out[size_t(2 * i)] = perspective ? -p3 / p0 : (u - p3) / p0;
                out[size_t(2 * i + 1)] = perspective ? (u + p2) / p0 : p2 / p0;
            }
        };
        axis(X, g.w, g.sx, p(0, 0), p(0, 2), p(0, 3));
        axis(Y, g.h, g.sy, p(1, 1), p(1, 2), p(1, 3));
    }
};
struct PixelRay {
    double ax, bx, ay, by;
};
inline PixelRay RayAt(const PixelRays& rays, int i, int j) {
    return {rays.X[size_t(2 * i)], rays.X[size_t(2 * i + 1)], rays.Y[size_t(2 * j)], rays.Y[size_t(2 * j + 1)]};
}

// Where the ray first meets the ball of radius r around c: its depth, or
// NaN when it passes by.
double FrontDepth(const PixelRay& ray, double cx, double cy, double cz, double r) {
    const double ex = ray.ax - cx, ey = ray.ay - cy, ez = -cz;
    const double ff = ray.bx * ray.bx + ray.by * ray.by + 1, ef = ex * ray.bx + ey * ray.by - ez;
    const double h = ef * ef - ff * (ex * ex + ey * ey + ez * ez - r * r);
    if (!(h >= 0)) return std::numeric_limits<double>::quiet_NaN();
    return (-ef - std::sqrt(h)) / ff;
}

// Spheres whose quads span fewer than this many pixels each way are taken
// pixel by pixel: as occluders by the depth of their own surface at each
// pixel centre they surely cover, and as candidates by the pixels they may
// show in. Larger ones stand in by their inscribed squares and are tested
// over their whole quads, which costs less for them. Atoms of a protein
// filling the view span some 4 to 12 pixels: pixel by pixel, the atoms of
// its surface hide those behind them, where the squares at the centres'
// depth leave two or three layers shown.
constexpr int kSmallSphere = 16;

// Whether every pixel of the range holds a depth nearer than `nearest`, by a
// margin that no rounding of depths reaches.
bool Covered(const std::vector<float>& grid, const GridMap& g, int i0, int i1, int j0, int j1, double nearest) {
    nearest -= 1e-5 * (std::fabs(nearest) + 1);
    for (int j = j0; j <= j1; ++j) {
        const float* row = grid.data() + size_t(j) * size_t(g.w);
        for (int i = i0; i <= i1; ++i)
            if (!(row[i] < nearest)) return false;
    }
    return true;
}

}  // namespace

size_t MarkHiddenImpostors(const Mat4& p, const std::array<int, 4>& viewport,
                           const std::vector<SphereBounds>& sphereBounds, std::span<const float> cylinderRecords,
                           std::vector<uint8_t>& sphereHidden, std::vector<uint8_t>& cylinderHidden,
                           HiddenTestScratch& scratch, size_t spheresInGrid, int threads, bool testCylinders) {
    const size_t spheres = sphereBounds.size();
    const size_t cylinders = cylinderRecords.size() / kCylinderRecordFloats;
    bool perspective = false;
    const bool plain = viewport[2] > 0 && viewport[3] > 0 && PlainProjection(p, perspective);
    // The grid holds the earlier spheres only when it was made for this view.
    if (!plain || spheresInGrid > spheres || scratch.Width != viewport[2] || scratch.Height != viewport[3] ||
        scratch.Grid.size() != size_t(viewport[2]) * size_t(viewport[3]) || scratch.Spheres.size() < spheresInGrid)
        spheresInGrid = 0;
    const size_t first = spheresInGrid;
    sphereHidden.resize(spheres);
    std::fill(sphereHidden.begin() + std::ptrdiff_t(first), sphereHidden.end(), uint8_t(0));
    cylinderHidden.assign(cylinders, 0);
    if (spheres == 0 || !plain) return 0;
    const GridMap g{viewport[2] / 2.0, viewport[3] / 2.0, viewport[2], viewport[3]};
    // The depth range as distances along -z.
    const double nearD = perspective ? p(2, 3) / (p(2, 2) - 1) : (1 + p(2, 3)) / p(2, 2);
    const double farD = perspective ? p(2, 3) / (p(2, 2) + 1) : (p(2, 3) - 1) / p(2, 2);
    std::vector<float>& grid = scratch.Grid;
    scratch.Width = g.w;
    scratch.Height = g.h;
    if (first == 0) grid.resize(size_t(g.w) * size_t(g.h));
    scratch.Spheres.resize(spheres);
    PixelRays rays;
    rays.Make(p, perspective, g);
    if (threads <= 0) threads = DefaultWorkerCount();
    // A wake-up of the workers costs more than a few thousand spheres.
    if (spheres - first < 4096 && cylinders < 4096) threads = 1;

    // The rays through the pixel centres are exact in double; the
    // renderer's float arithmetic strays from them by far less than this
    // share of a sphere's radius or distance, by which a small sphere is
    // shrunk as an occluder and grown as a candidate.
    auto slack = [](double r, double d) { return 0.01 * r + 1e-5 * (std::fabs(d) + r); };
    auto kept = [](double d) {
        float depth = float(d);
        if (depth < d) depth = std::nextafter(depth, std::numeric_limits<float>::infinity());
        return depth;
    };
    // The same without a call, for the many pixels of the small spheres: a
    // float at least d (raised by more than the float's rounding).
    auto keptNear = [](double d) { return float(d + 1e-7 * std::fabs(d)); };
    using Cells = HiddenTestScratch::Cells;
    const double inset = std::sqrt(0.5);

    // Each new sphere's pixels: those its quad touches and those it covers
    // as an occluder (only a sphere wholly inside the depth range covers).
    ForEachNumberedSlab(int64_t(spheres - first), threads, [&](int, int64_t b0, int64_t b1) {
        for (size_t k = first + size_t(b0); k < first + size_t(b1); ++k) {
            const SphereBounds& b = sphereBounds[k];
            Cells& c = scratch.Spheres[k];
            c = {0, -1, 0, -1, 0, -1, 0, -1, 0, 0};
            int i0, i1, j0, j1;
            if (!BoxCells(g, std::min(b.x0, b.x1), std::min(b.y0, b.y1), std::max(b.x0, b.x1), std::max(b.y0, b.y1),
                          i0, i1, j0, j1))
                continue;
            c.I0 = i0, c.I1 = i1, c.J0 = j0, c.J1 = j1;
            c.Small = i1 - i0 < kSmallSphere && j1 - j0 < kSmallSphere;
            const double cx = b.cx, cy = b.cy, cz = b.cz, r = b.r, d = -cz;
            if (!(d - r > nearD && d + r < farD) || !(r > 0)) continue;
            if (c.Small) {
                // Inside the shrunk sphere, the surface drawn lies nearer still.
                const double shrunk = r - slack(r, d);
                if (!(shrunk > 0)) continue;
                c.OI0 = i0, c.OI1 = i1, c.OJ0 = j0, c.OJ1 = j1;
                continue;
            }
            const double a = r * inset;
            const double w = perspective ? d : 1.0;
            const double xa = (p(0, 0) * (cx - a) + p(0, 2) * cz + p(0, 3)) / w;
            const double xb = (p(0, 0) * (cx + a) + p(0, 2) * cz + p(0, 3)) / w;
            const double ya = (p(1, 1) * (cy - a) + p(1, 2) * cz + p(1, 3)) / w;
            const double yb = (p(1, 1) * (cy + a) + p(1, 2) * cz + p(1, 3)) / w;
            // The pixels whose centres the square's image holds.
            c.OI0 = std::max(0, int(std::ceil(g.X(std::min(xa, xb)) - 0.5)));
            c.OI1 = std::min(g.w - 1, int(std::floor(g.X(std::max(xa, xb)) - 0.5)));
            c.OJ0 = std::max(0, int(std::ceil(g.Y(std::min(ya, yb)) - 0.5)));
            c.OJ1 = std::min(g.h - 1, int(std::floor(g.Y(std::max(ya, yb)) - 0.5)));
            c.Depth = kept(d);
        }
    });

    // The occluders go in nearest first (by their nearest points, in
    // buckets), so that a pixel already nearer than a sphere's nearest point
    // spares the work of its surface there.
    std::vector<uint32_t>& order = scratch.Order;
    {
        std::vector<uint32_t>& bucketStart = scratch.Buckets;
        float lo = std::numeric_limits<float>::infinity(), hi = -lo;
        size_t occluders = 0;
        for (size_t k = first; k < spheres; ++k) {
            const Cells& c = scratch.Spheres[k];
            if (c.OI0 > c.OI1 || c.OJ0 > c.OJ1) continue;
            const float key = -sphereBounds[k].cz - sphereBounds[k].r;
            lo = std::min(lo, key);
            hi = std::max(hi, key);
            ++occluders;
        }
        const size_t buckets = std::clamp<size_t>(occluders / 8, 1, 4096);
        const float scale = hi > lo ? float(buckets) / (hi - lo) : 0.0f;
        auto bucketOf = [&](size_t k) {
            const float key = -sphereBounds[k].cz - sphereBounds[k].r;
            return std::min(buckets - 1, size_t(std::max(0.0f, (key - lo) * scale)));
        };
        bucketStart.assign(buckets + 1, 0);
        for (size_t k = first; k < spheres; ++k) {
            const Cells& c = scratch.Spheres[k];
            if (c.OI0 <= c.OI1 && c.OJ0 <= c.OJ1) ++bucketStart[bucketOf(k) + 1];
        }
        for (size_t b = 0; b < buckets; ++b) bucketStart[b + 1] += bucketStart[b];
        order.resize(occluders);
        for (size_t k = first; k < spheres; ++k) {
            const Cells& c = scratch.Spheres[k];
            if (c.OI0 <= c.OI1 && c.OJ0 <= c.OJ1) order[bucketStart[bucketOf(k)]++] = uint32_t(k);
        }
    }

    // The occluders into the grid, each thread its own band of rows: the
    // nearest depth per pixel whatever the order.
    ForEachNumberedSlab(g.h, threads, [&](int, int64_t row0, int64_t row1) {
        const int band0 = int(row0), band1 = int(row1) - 1;
        if (first == 0)
            std::fill(grid.begin() + std::ptrdiff_t(size_t(band0) * size_t(g.w)),
                      grid.begin() + std::ptrdiff_t(size_t(band1 + 1) * size_t(g.w)),
                      std::numeric_limits<float>::infinity());
        for (const uint32_t k : order) {
            const Cells& c = scratch.Spheres[k];
            const int j0 = std::max(c.OJ0, band0), j1 = std::min(c.OJ1, band1);
            if (c.OI0 > c.OI1 || j0 > j1) continue;
            if (!c.Small) {
                for (int j = j0; j <= j1; ++j) {
                    float* row = grid.data() + size_t(j) * size_t(g.w);
                    for (int i = c.OI0; i <= c.OI1; ++i) row[i] = std::min(row[i], c.Depth);
                }
                continue;
            }
            const SphereBounds& b = sphereBounds[k];
            const double r = b.r, d = -double(b.cz), shrunk = r - slack(r, d);
            // No pixel already nearer than the sphere's nearest point can
            // take a nearer depth from it.
            const float before = float(d - r);
            for (int j = j0; j <= j1; ++j) {
                float* row = grid.data() + size_t(j) * size_t(g.w);
                for (int i = c.OI0; i <= c.OI1; ++i) {
                    if (row[i] < before) continue;
                    const double front = FrontDepth(RayAt(rays, i, j), b.cx, b.cy, b.cz, shrunk);
                    if (front == front) row[i] = std::min(row[i], keptNear(front));
                }
            }
        }
    });

    // The tests, against every occluder (none hides its own sphere, whose
    // nearest point lies before every point of its surface). The float
    // depths of the grid round by far less than the margin between an
    // occluder and the surface in front of it.
    ForEachNumberedSlab(int64_t(spheres - first), threads, [&](int, int64_t b0, int64_t b1) {
        for (size_t k = first + size_t(b0); k < first + size_t(b1); ++k) {
            const Cells& c = scratch.Spheres[k];
            if (c.I0 > c.I1) continue;
            const SphereBounds& b = sphereBounds[k];
            const double nearest = -double(b.cz) - double(b.r);
            if (!c.Small) {
                if (Covered(grid, g, c.I0, c.I1, c.J0, c.J1, nearest)) sphereHidden[k] = 1;
                continue;
            }
            // Only the pixels whose rays come near the sphere can take its
            // fragments, and of those only where no occluder lies in front
            // of its surface (its fragments there fail the depth test, the
            // inside of a sphere cut by the near plane lying further still).
            const double grown = double(b.r) + slack(b.r, -double(b.cz));
            const double limit = nearest - 1e-5 * (std::fabs(nearest) + 1);
            bool hidden = true;
            for (int j = c.J0; hidden && j <= c.J1; ++j) {
                const float* row = grid.data() + size_t(j) * size_t(g.w);
                for (int i = c.I0; hidden && i <= c.I1; ++i) {
                    if (row[i] < limit) continue;
                    const double front = FrontDepth(RayAt(rays, i, j), b.cx, b.cy, b.cz, grown);
                    hidden = !(front == front) || row[i] < front - 1e-5 * (std::fabs(front) + 1);
                }
            }
            if (hidden) sphereHidden[k] = 1;
        }
    });
    // A cylinder's quad is drawn as it is, often slanted: only the pixels
    // whose centres lie in it (or within a hundredth of a pixel of its
    // edges) can take its fragments.
    ForEachNumberedSlab(int64_t(testCylinders ? cylinders : 0), threads, [&](int, int64_t b0, int64_t b1) {
        for (size_t k = size_t(b0); k < size_t(b1); ++k) {
            const float* v = cylinderRecords.data() + k * kCylinderRecordFloats;
            const double nearest = std::min(-double(v[10]), -double(v[13])) - double(v[14]);
            int i0, i1, j0, j1;
            if (!QuadCells(g, v, 2, i0, i1, j0, j1)) continue;
            double px[4], py[4];
            for (int c = 0; c < 4; ++c) {
                px[c] = g.X(v[2 * c]);
                py[c] = g.Y(v[2 * c + 1]);
            }
            bool hidden = true;
            for (int j = j0; hidden && j <= j1; ++j) {
                const double yc = j + 0.5;
                double xl = std::numeric_limits<double>::infinity(), xr = -xl;
                for (int c = 0; c < 4; ++c) {
                    const int n = (c + 1) % 4;
                    const double ya = py[c] - yc, yb = py[n] - yc;
                    if ((ya > 0.01 && yb > 0.01) || (ya < -0.01 && yb < -0.01)) continue;
                    if (std::fabs(py[n] - py[c]) < 1e-9) {
                        xl = std::min({xl, px[c], px[n]});
                        xr = std::max({xr, px[c], px[n]});
                        continue;
                    }
                    // Where the edge crosses the row, over the hundredth of a
                    // pixel above and below it.
                    for (const double dy : {-0.01, 0.01}) {
                        const double t = std::clamp((yc + dy - py[c]) / (py[n] - py[c]), 0.0, 1.0);
                        const double x = px[c] + t * (px[n] - px[c]);
                        xl = std::min(xl, x);
                        xr = std::max(xr, x);
                    }
                }
                if (!(xl <= xr)) continue;
                const int a = std::max(i0, int(std::ceil(xl - 0.51))), b = std::min(i1, int(std::floor(xr - 0.49)));
                if (a <= b && !Covered(grid, g, a, b, j, j, nearest)) hidden = false;
            }
            if (hidden) cylinderHidden[k] = 1;
        }
    });
    return spheres;
}

}  // namespace vx
