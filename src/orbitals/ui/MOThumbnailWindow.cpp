#include "orbitals/ui/MOThumbnailWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "orbitals/MultiMODisplay.h"
#include "render/ui/MirrorView.h"
#include "session/Session.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

TMOThumbnailWindow::TMOThumbnailWindow(WindowHost& host, int n, QWidget* owner)
    : QWidget(owner, Qt::Window), host_(host), n_(n),
      generation_(host.session().Orbitals.MultiMOThumbs[size_t(n - 1)].Generation) {
    Session& s = host.session();
    const MOThumbnail& t = s.Orbitals.MultiMOThumbs[size_t(n - 1)];
    setObjectName(QString::fromStdString(ThumbnailFormName(n)));
    setWindowTitle(QString::fromStdString(t.Caption));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    view_ = new MirrorView(s, false, this);
    box->addWidget(view_);
    view_->Guard = [this](const std::function<void()>& f) { host_.Guarded(f); };
    view_->Compose = [this](MirrorFrame& frame) {
        Session& s = host_.session();
        if (!Current()) return;  // a window on its way out draws the background only
        const DisplaySnapshot* model = MOThumbnailModel(s);
        if (!model) return;
        frame.Snapshot = model;
        frame.Lobes = &s.Scene.MultiMOLobes[size_t(n_ - 1)];
        frame.Zoom = s.View.Zoom;
        ListWholeSnapshot(*model, s.Elements, s.Set.Bond_Color, false, frame.List);
    };
    view_->Clicked = [this](QMouseEvent*) {
        MOThumbnailClick(host_.session(), n_);
        QMetaObject::invokeMethod(this, [this] { host_.MirrorWindows(); }, Qt::QueuedConnection);
    };
    // The stored rectangle: outer top-left and outer size.
    placing_ = true;
    move(t.Place.Left, t.Place.Top);
    resize(std::max(1, t.Place.Width), std::max(1, t.Place.Height));
    placing_ = false;
    view_->JoinFormPaint(host.Mirrors(), MirrorRegistry::ThumbnailSlot(n));
}

TMOThumbnailWindow::~TMOThumbnailWindow() {
    if (view_) view_->LeaveFormPaint();
}

bool TMOThumbnailWindow::Current() const { return MOThumbnailCurrent(host_.session(), n_, generation_); }

void TMOThumbnailWindow::Mirror() {
    if (!Current() && isVisible()) close();
}

void TMOThumbnailWindow::ReportPlace() {
    if (placing_ || !Current() || !isVisible()) return;
    const QRect outer = frameGeometry();
    host_.session().Orbitals.MultiMOThumbs[size_t(n_ - 1)].Place = {outer.top(), outer.left(), outer.width(),
                                                                    outer.height()};
}

void TMOThumbnailWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    ReportPlace();
}

void TMOThumbnailWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ReportPlace();
}

void TMOThumbnailWindow::closeEvent(QCloseEvent* e) {
    // The close box: the slot's flag is cleared and the main view's repaint
    // no longer paints the window.
    if (Current()) host_.Guarded([&] { MOThumbnailClose(host_.session(), n_); });
    if (view_) view_->LeaveFormPaint();
    QWidget::closeEvent(e);
}

void ShowMOThumbnail(WindowHost& host, int n) {
    if (n < 1 || n > kMOThumbnails || !host.session().Scene.MultiMOOpen[size_t(n - 1)]) return;
    // Owned by the cube viewer's window, which frees it with itself.
    QWidget* owner = host.HostWidget()->findChild<QWidget*>("Form31", Qt::FindDirectChildrenOnly);
    if (!owner) owner = host.HostWidget();
    const QString name = QString::fromStdString(ThumbnailFormName(n));
    for (auto* w : host.HostWidget()->findChildren<TMOThumbnailWindow*>(name)) {
        if (w->Slot() != n) continue;
        w->View()->LeaveFormPaint();
        w->hide();
        w->deleteLater();
    }
    auto* w = new TMOThumbnailWindow(host, n, owner);
    w->show();
}

namespace {

template <int N>
void ShowThumbnail(WindowHost& host) {
    ShowMOThumbnail(host, N);
}

template <int... N>
void AddThumbnails(WindowRegistry& r, std::integer_sequence<int, N...>) {
    (r.AddForm(ThumbnailFormName(N + 1), ShowThumbnail<N + 1>), ...);
}

}  // namespace

void RegisterMOThumbnails(WindowRegistry& r) { AddThumbnails(r, std::make_integer_sequence<int, kMOThumbnails>{}); }

}  // namespace vx
