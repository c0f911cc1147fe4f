/*
 * Holds the rotation and projection arithmetic of the views, with quaternions stored as w, x, y,
 * z. Drags and bar moves become small unit quaternions carrying half the turn angle; ComposeView
 * multiplies one onto the current orientation and derives the matrix from the product.
 * ViewFromDirection builds an absolute orientation instead, and SetProjection works from zoom,
 * field of view and window size alone. Nothing here renormalises, so the increments must have unit
 * length.
 */
#include "render/ViewMath.h"

#include <algorithm>
#include <cmath>

namespace vx {

void Qmul(TQuaternion& r, const TQuaternion& p, const TQuaternion& q) {
    // Both factors are read in full before r is written. The order matters: the product turns by q
    // first and then by p.
    const double pw = p[0], px = p[1], py = p[2], pz = p[3];
    const double qw = q[0], qx = q[1], qy = q[2], qz = q[3];
    r[0] = pw * qw - px * qx - py * qy - pz * qz;
    r[1] = pw * qx + px * qw + py * qz - pz * qy;
    r[2] = pw * qy - px * qz + py * qw + pz * qx;
    r[3] = pw * qz + px * qy - py * qx + pz * qw;
}

void Qrot(TRotmat& m, const TQuaternion& q) {
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    m[0] = 1 - 2 * (y * y + z * z);
    m[1] = 2 * x * y + 2 * z * w;
    m[2] = 2 * z * x - 2 * y * w;
    m[3] = 0;
    m[4] = 2 * x * y - 2 * z * w;
    m[5] = 1 - 2 * (z * z + x * x);
    m[6] = 2 * y * z + 2 * x * w;
    m[7] = 0;
    m[8] = 2 * z * x + 2 * y * w;
    m[9] = 2 * y * z - 2 * x * w;
    m[10] = 1 - 2 * (x * x + y * y);
    m[11] = 0;
    m[12] = m[13] = m[14] = 0;
    m[15] = 1;
}

void Rot2Quat(TQuaternion& q, const TRotmat& m) {
    // For a rotation matrix t is 4 * w * w, so this branch covers |w| of at least 0.5 and divides
    // by no small number. The identity gives t = 4, s = 0.25 and w = 1.
    const double t = m[0] + m[5] + m[10] + 1;
    if (t >= 1) {
        const double s = 0.5 / std::sqrt(t);
        q = {0.25 / s, (m[6] - m[9]) * s, (m[8] - m[2]) * s, (m[1] - m[4]) * s};
        return;
    }
    // With w small, the largest diagonal element picks the component to take the root of, which
    // keeps f away from zero. A half turn about X has the diagonal 1, -1, -1, so f = 2 and q = (0,
    // 1, 0, 0).
    const double d = m[5] > m[10] ? m[5] : m[10];
    if (m[0] > d) {
        const double f = std::sqrt(m[0] - (m[5] + m[10]) + 1), k = 0.5 / f;
        // The z component pairs the symmetric elements m[8] and m[2].
        q = {(m[6] - m[9]) * k, 0.5 * f, (m[1] + m[4]) * k, (m[8] + m[2]) * k};
    } else if (d == m[5]) {
        const double f = std::sqrt(m[5] - (m[10] + m[0]) + 1), k = 0.5 / f;
        q = {(m[8] - m[2]) * k, (m[1] + m[4]) * k, 0.5 * f, (m[6] + m[9]) * k};
    } else {
        const double f = std::sqrt(m[10] - (m[0] + m[5]) + 1), k = 0.5 / f;
        q = {(m[1] - m[4]) * k, (m[8] + m[2]) * k, (m[6] + m[9]) * k, 0.5 * f};
    }
}

void ComposeView(ViewState& v, const TQuaternion& increment) {
    v.LocalViewQuaternion = increment;
    // The increment stands on the left so that it turns about the screen axes; on the right it
    // would turn about the model's own.
    Qmul(v.DragQuaternion, increment, v.ViewQuaternion);
    v.ViewQuaternion = v.DragQuaternion;
    Qrot(v.ViewRotation, v.ViewQuaternion);
}

bool DragIncrement(int dx, int dy, double sens, bool shift, bool leftButton, TQuaternion& inc) {
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (d == 0) return false;
    if (!shift) {
        // The axis lies in the screen plane, across the drag. With sens 0.5, a step of (3, 4) has
        // length 5, so the half-angle is 2.5 degrees, the turn 5 degrees and the axis (0.8, 0.6,
        // 0).
        const double theta = sens * d * kPi / 180;
        const double s = std::sin(theta);
        inc = {std::cos(theta), dy * s / d, dx * s / d, 0};
        return true;
    }
    if (leftButton) {
        // Two degrees about the screen Z axis per move, by the vertical direction.
        if (dy > 0) inc = {0.999847695, 0, 0, -0.017452406};
        else if (dy < 0) inc = {0.999847695, 0, 0, 0.017452406};
        else return false;  // a sideways move turns nothing
        return true;
    }
    // A right drag with SHIFT turns 0.2 degrees per move whatever its length, and sideways motion
    // counts too; left or down wins over up.
    if (dy > 0 || dx < 0) inc = {0.999998476, 0, 0, -0.001745328};
    else inc = {0.999998476, 0, 0, 0.001745328};
    return true;
}

void SnapshotDragTurn(double dx, double dy, bool shift, TQuaternion& q, TRotmat& rot) {
    const double d = std::sqrt(dx * dx + dy * dy);
    if (!(d > 0)) return;
    TQuaternion step;
    if (shift) {
        step = {0.996194698, 0, 0, dy > 0 || dx < 0 ? -0.087155742 : 0.087155742};
    } else {
        const double a = d * 3.14159265358979 / 180;
        step = {std::cos(a), dy * std::sin(a) / d, dx * std::sin(a) / d, 0};
    }
    TQuaternion turned;
    Qmul(turned, step, q);
    Qrot(rot, turned);
    q = turned;
}

TQuaternion ScrollIncrement(int previous, int position, bool aboutY, bool shift) {
    // Half the step is the half-angle in degrees. The division must be in floating point, or a
    // step of 1 would give 0 and turn nothing.
    const double delta = (position - previous) / 2.0;
    double a = std::fabs(delta) * kPi / 180;
    if (shift) a /= 10;
    const double s = delta > 0 ? std::sin(a) : -std::sin(a);
    if (aboutY) return {std::cos(a), 0, s, 0};
    return {std::cos(a), s, 0, 0};
}

Projection SetProjection(const ViewState& v, int w, int h) {
    Projection p;
    if (w <= 0 || h <= 0) return p;  // empty client area: no aspect to divide by
    p.Valid = true;
    p.Ortho = v.OrthoProjection;
    if (p.Ortho) {
        // Zoom 8 gives a half width of 10, and an 800 x 600 window then a half height of 7.5.
        const double r = std::fabs(v.Zoom + 2);
        const double hw = double(h) / double(w);
        p.Left = -r;
        p.Right = r;
        p.Bottom = -r * hw;
        p.Top = r * hw;
        p.Near = -500;
        p.Far = 500;
    } else {
        p.FovY = v.FieldOfViewY;
        p.Aspect = double(w) / double(h);
        p.Near = 0.1;
        p.Far = 500;
    }
    return p;
}

bool ViewFromDirection(double x, double y, double z, TQuaternion& q) {
    const double n = std::sqrt(x * x + y * y + z * z);
    // The negated test also rejects NaN, and the second one a length that overflowed to infinity.
    if (!(n > 0) || !std::isfinite(n)) return false;
    const double dx = x / n, dy = y / n, dz = z / n;
    const double m = std::sqrt(dy * dy + dx * dx);
    if (m == 0) {
        // On the Z axis the turn axis is undefined: +Z needs no turn, -Z a
        // half turn, taken about Y.
        q = dz > 0 ? TQuaternion{1, 0, 0, 0} : TQuaternion{0, 0, 1, 0};
        return true;
    }
    // The clamp keeps acos in its domain if rounding carries dz past 1.
    const double phi = std::acos(std::clamp(dz, -1.0, 1.0));
    const double sh = std::sin(phi / 2);
    q = {std::cos(phi / 2), dy * sh / m, -dx * sh / m, 0};
    return true;
}

}  // namespace vx
