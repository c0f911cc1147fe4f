#include "render/ui/SlotViewWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "render/ui/MirrorView.h"
#include "session/Session.h"

namespace vx {

SlotViewWindow::SlotViewWindow(WindowHost& host, QWidget* owner, int n, int generation, const QString& formName,
                               const QString& caption)
    : QWidget(owner, Qt::Window), host_(host), n_(n), generation_(generation) {
    setObjectName(formName);
    setWindowTitle(caption);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    view_ = new MirrorView(host.session(), false, this);
    box->addWidget(view_);
    view_->Guard = [this](const std::function<void()>& f) { host_.Guarded(f); };
    view_->Clicked = [this](QMouseEvent*) {
        SlotClicked();
        // The click is done before the windows follow (it may have changed
        // what every window shows).
        QMetaObject::invokeMethod(this, [this] { host_.MirrorWindows(); }, Qt::QueuedConnection);
    };
}

SlotViewWindow::~SlotViewWindow() {
    if (view_) view_->LeaveFormPaint();
}

void SlotViewWindow::Place(int left, int top, int width, int height, int paintSlot) {
    placing_ = true;
    move(left, top);
    resize(std::max(1, width), std::max(1, height));
    placing_ = false;
    view_->JoinFormPaint(host_.Mirrors(), paintSlot);
}

void SlotViewWindow::Mirror() {
    if (!Current() && isVisible()) close();
}

void SlotViewWindow::ReportPlace() {
    if (placing_ || !Current() || !isVisible()) return;
    StorePlace(frameGeometry());
}

void SlotViewWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    ReportPlace();
}

void SlotViewWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ReportPlace();
}

void SlotViewWindow::closeEvent(QCloseEvent* e) {
    // The user's close box clears the slot's flag; a window that its slot no
    // longer shows only goes. Either way the main view's repaint lets it be.
    if (Current()) host_.Guarded([&] { SlotClosed(); });
    if (view_) view_->LeaveFormPaint();
    QWidget::closeEvent(e);
}

}  // namespace vx
