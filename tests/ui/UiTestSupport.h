#pragma once
// What the window tests share: a shown main window over a fresh session,
// small files written for it, the view's picture, where a model point appears
// in the main view, and colour comparisons.
#include <QAction>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/ui/MainWindow.h"
#include "render/ui/MainView.h"
#include "session/Session.h"

namespace vxtest {

// A session in a temporary folder and its main window, for tests that open
// one in init() and close it in cleanup().
class MainWindowFixture {
protected:
    QTemporaryDir dir_;
    std::unique_ptr<vx::Session> s_;
    std::unique_ptr<vx::TMainForm> w_;

    // A fresh session and its main window at the given size, shown; false
    // when the window never appears.
    bool OpenMainWindow(int width, int height) {
        s_ = std::make_unique<vx::Session>(dir_.path().toStdString());
        w_ = std::make_unique<vx::TMainForm>(*s_, nullptr, false);
        w_->resize(width, height);
        w_->show();
        return QTest::qWaitForWindowExposed(w_.get());
    }
    void CloseMainWindow() {
        w_.reset();
        s_.reset();
    }
};

// Runs a menu item and waits for the window of form `formName` it opens;
// null when the item is disabled or no such window shows.
template <class W>
W* WindowOpenedBy(vx::TMainForm& main, const char* item, const char* formName) {
    QAction* a = main.Action(item);
    if (!a || !a->isEnabled()) return nullptr;
    a->trigger();
    auto* w = main.findChild<W*>(formName);
    return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
}

// Writes bytes to a new file at path; false when it cannot be opened.
inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(bytes);
    return true;
}

// The view drawn afresh, as its frame buffer holds it (device pixels).
inline QImage GrabView(vx::MainView* view) {
    view->repaint();
    return view->grabFramebuffer();
}

// The view drawn afresh, scaled to its size in widget pixels.
inline QImage GrabViewAtWidgetSize(vx::MainView* view) {
    QImage img = GrabView(view);
    img.setDevicePixelRatio(1);
    return img.scaled(view->size());
}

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
