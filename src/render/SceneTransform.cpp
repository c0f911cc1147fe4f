/*
 * Builds the frame's matrices and applies them to points. Vectors are columns, so in a product the
 * right-hand matrix acts first. The initializer lists read as columns: each source row of four
 * numbers is one column of the matrix, and a translation sits in the last one.
 */
#include "render/SceneTransform.h"

#include <cmath>

namespace vx {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, c);
            r.m[size_t(4 * c + row)] = sum;
        }
    return r;
}

Mat4 TranslateMatrix(double x, double y, double z) {
    Mat4 r;
    r.m = {1, 0, 0, 0,  // column 0
           0, 1, 0, 0,  // column 1
           0, 0, 1, 0,  // column 2
           x, y, z, 1};
    return r;
}

Mat4 ScaleMatrix(double x, double y, double z) {
    Mat4 r;
    r.m = {x, 0, 0, 0,  // column 0
           0, y, 0, 0,  // column 1
           0, 0, z, 0,  // column 2
           0, 0, 0, 1};
    return r;
}

// Turns are counter-clockwise seen from the axis tip: 90 degrees about (0, 0, 1) takes (1, 0, 0)
// to (0, 1, 0). An axis that is not of unit length would distort the result.
Mat4 RotateMatrix(double degrees, double x, double y, double z) {
    const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a), t = 1 - c;
    Mat4 r;
    r.m = {t * x * x + c,     t * x * y + s * z, t * x * z - s * y, 0,  // column 0
           t * x * y - s * z, t * y * y + c,     t * y * z + s * x, 0,  // column 1
           t * x * z + s * y, t * y * z - s * x, t * z * z + c,     0,  // column 2
           0,                 0,                 0,                 1};
    return r;
}

Mat4 ViewModelMatrix(const ViewState& v) {
    // The camera looks down -Z with +Y up: the look-at is a translation.
    Mat4 rot;
    for (size_t k = 0; k < 16; ++k) rot.m[k] = v.ViewRotation[k];
    // The rotation acts first, about the origin, so the shifts stay along the screen axes however
    // the model is turned.
    return TranslateMatrix(-v.ViewShiftX, -v.ViewShiftY, -(v.EyeDistance + v.Zoom)) * rot;
}

Mat4 ProjectionMatrix(const Projection& p) {
    Mat4 r;
    if (!p.Valid) return r;
    // The entries not set here keep the identity's values, so w stays 1.
    if (p.Ortho) {
        r.m[0] = 2 / (p.Right - p.Left);
        r.m[5] = 2 / (p.Top - p.Bottom);
        r.m[10] = -2 / (p.Far - p.Near);
        r.m[12] = -(p.Right + p.Left) / (p.Right - p.Left);
        r.m[13] = -(p.Top + p.Bottom) / (p.Top - p.Bottom);
        r.m[14] = -(p.Far + p.Near) / (p.Far - p.Near);
        return r;
    }
    // Dividing by 360 gives half the angle in radians: FovY 90 gives f = 1.
    const double f = 1 / std::tan(p.FovY * kPi / 360);
    r.m = {f / p.Aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (p.Far + p.Near) / (p.Near - p.Far), -1,
           0, 0, 2 * p.Far * p.Near / (p.Near - p.Far), 0};
    return r;
}

// Returns w undivided; under perspective it is -z, and the caller must divide by it.
std::array<double, 4> Transform(const Mat4& a, double x, double y, double z) {
    std::array<double, 4> r{};
    for (int row = 0; row < 4; ++row) r[size_t(row)] = a(row, 0) * x + a(row, 1) * y + a(row, 2) * z + a(row, 3);
    return r;
}

}  // namespace vx
