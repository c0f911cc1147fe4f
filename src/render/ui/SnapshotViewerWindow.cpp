/*
 * Joins a picture view and a zoom bar to a set of handler functions given at construction, so one
 * window class can serve several viewers. Mouse moves, wheel turns and bar changes go out through
 * Run to the handlers with the session; the view calls Compose for its picture. State comes back
 * through MirrorViewer, which sets visibility first, then the bar, then redraws if the generation
 * is new.
 */
#include "render/ui/SnapshotViewerWindow.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <cmath>

#include "render/ViewState.h"
#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

SnapshotViewerWindow::SnapshotViewerWindow(WindowHost& host, const char* formName, const QString& caption,
                                           Qt::WindowFlags flags, int barMin, int barMax, Handlers handlers)
    : ToolWindow(host, formName, caption, QColor()), handlers_(std::move(handlers)) {
    // Closing must not free the window, because it is hidden and shown again later.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(flags);
    view_ = new MirrorView(host.session(), true, this);
    view_->Guard = [this](const std::function<void()>& f) { host_.Guarded(f); };
    view_->Compose = [this](MirrorFrame& f) { handlers_.Compose(host_.session(), f); };
    view_->MouseMoved = [this](QMouseEvent* e) {
        Run([&] {
            handlers_.MouseMove(host_.session(), int(std::lround(e->position().x())),
                                int(std::lround(e->position().y())), e->buttons() & Qt::LeftButton,
                                e->modifiers() & Qt::ShiftModifier, e->modifiers() & Qt::AltModifier);
        });
    };
    view_->Wheel = [this](QWheelEvent* e) {
        const int dy = e->angleDelta().y();
        // Only the sign is passed on: -120 gives down = true, 120 gives false, and 0, a purely
        // horizontal turn, is dropped.
        if (dy != 0) Run([&] { handlers_.Wheel(host_.session(), dy < 0); });
    };
    bar_ = NewValueBar(Qt::Vertical, this, "ScrollBar1");
    bar_->setAccessibleName("Zoom");
    bar_->setRange(barMin, barMax);
    // With a page step of 0, a click in the trough beside the handle moves the value by nothing.
    bar_->setPageStep(0);
    connect(bar_, &QScrollBar::valueChanged, this,
            [this](int v) { Run([&] { handlers_.ZoomBar(host_.session(), v); }); });
}

void SnapshotViewerWindow::resizeEvent(QResizeEvent* e) {
    ToolWindow::resizeEvent(e);
    view_->setGeometry(rect());
    bar_->setGeometry(0, 0, kBarWidth - 1, height());
    // There is no layout here: the view fills the whole window and the bar overlaps it, so the bar
    // has to be on top to be seen and dragged.
    bar_->raise();
}

void SnapshotViewerWindow::MirrorViewer(bool visible, int zoom, int generation) {
    if (visible && !isVisible()) show();
    if (!visible && isVisible()) hide();
    {
        const QSignalBlocker block(bar_);
        bar_->setValue(zoom);
        ShowWaitsFor(bar_, !host_.session().View.ViewPointLock, kViewPointLockWhy);
    }
    // The generation is stored only when it is drawn. If 5 arrives while the window is hidden and
    // holding 4, it stays at 4, and the next call that shows the window draws. That works because
    // show() above has already made isVisible() true.
    if (generation_ != generation && isVisible()) {
        generation_ = generation;
        view_->DrawNow();
    }
}

}  // namespace vx
