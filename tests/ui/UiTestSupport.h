#pragma once
// What the window tests share: where a model point appears in the main view,
// and colour comparisons.
#include <QColor>
#include <QPoint>
#include <QWidget>
#include <cmath>
#include <cstdlib>

#include "session/Session.h"

namespace vxtest {

// The widget pixel of a model point at the current view: the view rotation,
// the shift and the perspective projection of the main view.
inline QPoint ProjectToView(const vx::Session& s, const QWidget* view, double x, double y, double z) {
    const vx::ViewState& v = s.View;
    const auto& R = v.ViewRotation;
    const double rx = R[0] * x + R[4] * y + R[8] * z, ry = R[1] * x + R[5] * y + R[9] * z,
                 rz = R[2] * x + R[6] * y + R[10] * z;
    const double wv = view->width(), hv = view->height();
    const double f = 1 / std::tan(v.FieldOfViewY * M_PI / 360);
    const double depth = v.EyeDistance + v.Zoom - rz;
    const double nx = f / (wv / hv) * (rx - v.ViewShiftX) / depth, ny = f * (ry - v.ViewShiftY) / depth;
    return QPoint(int(std::lround((nx + 1) / 2 * wv)), int(std::lround((1 - ny) / 2 * hv)));
}

inline QColor BackgroundColor(const vx::Settings& set) {
    return QColor::fromRgbF(float(set.BG_Red), float(set.BG_Green), float(set.BG_Blue));
}

inline bool NearColor(const QColor& a, const QColor& b, int tol) {
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

}  // namespace vxtest
