#pragma once
// What the FMO chart and map windows share in keeping their place: each move
// of the window is stored in its form (Top, Left), and a window made anew
// opens where its form says, while one already open stays where it is.
#include <QMoveEvent>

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
