#pragma once
// What the FMO chart and map windows share in keeping their place: each move
// of the window is stored in its form (Top, Left), and a window made anew
// opens where its form says, while one already open stays where it is.
#include <QMoveEvent>
#include <QScreen>
#include <QSize>

#include "session/ui/ToolWindow.h"

namespace vx {

template <class F>
class PlacedFormWindow : public HeldFormWindow<F> {
public:
    using HeldFormWindow<F>::HeldFormWindow;

protected:
    void moveEvent(QMoveEvent* e) override {
        HeldFormWindow<F>::moveEvent(e);
        if (F* f = this->Form()) {
            f->Top = this->y();
            f->Left = this->x();
        }
    }
};

// Room kept on a screen for the frame and title bar that a window manager
// adds around a window.
inline constexpr int kFrameAllowance = 40;

// `wanted` cut to what fits, with its frame, on the available area of
// `screen` (as it is without a screen).
inline QSize FittedSize(QSize wanted, const QScreen* screen) {
    if (!screen) return wanted;
    const QSize area = screen->availableGeometry().size();
    return wanted.boundedTo(QSize(area.width() - kFrameAllowance / 4, area.height() - kFrameAllowance));
}

// Brings up `w`, or when it is null a window made by `make` and placed by
// `place` (before it shows); either is mirrored first.
template <class W, class Make, class Place>
void RaisePlacedWindow(W* w, Make make, Place place) {
    const bool fresh = !w;
    if (!w) w = make();
    w->Mirror();
    if (fresh) place(w);
    w->show();
    w->raise();
}

}  // namespace vx
