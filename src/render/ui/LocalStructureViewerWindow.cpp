/*
 * Runs one window class for four viewers, where the number n picks the session state, the zoom
 * range and the stored place. The MirrorView draws by calling back into Compose, and its mouse and
 * wheel events are translated here for the session's viewer functions. Zoom changes pass through
 * the bar's change handler, which repaints everything. A window joins the shared painting when it
 * is built and leaves it on closing, when it also hands its place to the session.
 */
#include "render/ui/LocalStructureViewerWindow.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <cmath>

#include "render/LocalStructureViewers.h"
#include "session/Session.h"
#include "session/ui/ScreenPlacement.h"

namespace vx {

LocalStructureViewerWindow::LocalStructureViewerWindow(WindowHost& host, int n)
    : ToolWindow(host, LocalViewerFormName(n), QString::fromStdString(LocalViewerCaption(n)), QColor()), n_(n) {
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    Session& s = host.session();
    view_ = new MirrorView(s, true, this);
    view_->Guard = [this](const std::function<void()>& f) { host_.Guarded(f); };
    // Looks the state up afresh for each frame. The frame gets a pointer to the session's
    // snapshot, not a copy, so that snapshot must stay in place while the frame is drawn. Viewer 1
    // is LocalViewers[0].
    view_->Compose = [this](MirrorFrame& f) {
        Session& s = host_.session();
        const LocalViewerState& v = s.Scene.LocalViewers[size_t(n_ - 1)];
        f.Snapshot = &v.Snap;
        f.Zoom = v.ViewerZoom;
        ListLocalStructure(s, n_, f.List);
    };
    view_->MouseMoved = [this](QMouseEvent* e) {
        MouseMoveEvent m;
        m.X = int(std::lround(e->position().x()));
        m.Y = int(std::lround(e->position().y()));
        m.Left = e->buttons() & Qt::LeftButton;
        m.LeftHeldNow = m.Left;
        m.Shift = e->modifiers() & Qt::ShiftModifier;
        m.Alt = e->modifiers() & Qt::AltModifier;
        LocalViewerMouseMove(host_.session(), m);
    };
    view_->Wheel = [this](QWheelEvent* e) {
        const int dy = e->angleDelta().y();
        // A purely sideways wheel turn has no vertical part and would otherwise count as a step of
        // -1.
        if (dy == 0) return;
        int pos = bar_->value();
        // The call may change pos; a false result leaves both bar and picture alone.
        if (!LocalViewerWheel(host_.session(), n_, dy < 0 ? 1 : -1, pos)) return;
        // A moved bar runs its change handler, which repaints everything;
        // a bar at its end repaints this viewer alone.
        if (pos != bar_->value()) bar_->setValue(pos);
        else view_->DrawNow();
    };
    bar_ = NewValueBar(Qt::Vertical, this, "ScrollBar1");
    bar_->setAccessibleName("Zoom");
    bar_->setRange(0, LocalViewerZoomMax(n));
    bar_->setPageStep(0);
    bar_->setValue(0);
    // Connected after the range and value are set, so building the window sends no zoom change to
    // the session.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int v) {
        Run([&] {
            LocalViewerZoomBar(host_.session(), n_, v);
            host_.session().FormPaint();
        });
    });
    // Joined once the callbacks and the bar exist, since a shared paint may ask for a frame from
    // here on.
    view_->JoinFormPaint(host.Mirrors(), MirrorRegistry::ViewerSlot(n));
    resize(386, 356);
}

void LocalStructureViewerWindow::resizeEvent(QResizeEvent* e) {
    ToolWindow::resizeEvent(e);
    // The picture fills the window; the bar covers its left edge.
    view_->setGeometry(rect());
    bar_->setGeometry(0, 0, n_ == 1 ? 16 : 17, height());
    bar_->raise();
}

void LocalStructureViewerWindow::Mirror() {
    // The closed_ test keeps a Mirror that arrives during or after closing from closing the window
    // again.
    if (!closed_ && !LocalViewerOpen(host_.session(), n_)) close();
}

void LocalStructureViewerWindow::FormClose() {
    // Set before anything else because MirrorWindows below can lead back to Mirror. The view also
    // leaves the shared painting before the session is told that the viewer has closed.
    closed_ = true;
    view_->LeaveFormPaint();
    // The outer frame is stored, top before left; ShowViewer takes the frame off again when it
    // restores the size.
    const QRect g = frameGeometry();
    LocalViewerClosed(host_.session(), n_, {g.top(), g.left(), g.width(), g.height()});
    host_.MirrorWindows();
}

namespace {

// W fixes its own viewer number in its constructor, so n must be that same number. Nothing opens
// while the viewer's flag is clear.
template <class W>
void ShowViewer(WindowHost& host, int n) {
    Session& s = host.session();
    if (!LocalViewerOpen(s, n)) return;
    auto* w = new W(host);
    const ViewerPlace p = ReadLocalViewerPlace(s.Ini("MultiDisp.ini"), n);
    w->move(p.Left, p.Top);
    if (LocalViewerPlaceStored(s.Ini("MultiDisp.ini"), n)) MarkStoredPlace(w);
    w->resize(std::max(1, p.Width), std::max(1, p.Height));
    w->show();
    // The place names the outer frame: take the frame off the size.
    const QSize extra = w->frameGeometry().size() - w->size();
    // The frame's size is measured after show(). With a stored width of 400 and a frame adding 2,
    // the window itself becomes 398 wide; the lower bound of 1 covers stored sizes smaller than
    // the frame.
    if (extra.width() > 0 || extra.height() > 0)
        w->resize(std::max(1, p.Width - extra.width()), std::max(1, p.Height - extra.height()));
}

void CloseChild(WindowHost& host, const char* name) {
    // Searches the host's direct children by object name and closes at most one; without a host or
    // a match nothing happens.
    if (QWidget* parent = host.HostWidget())
        if (QWidget* w = parent->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)) w->close();
}

}  // namespace

// The class numbers skip 105, the definer's form, so TForm106 is viewer 2, not 3.
void ShowTForm104(WindowHost& host) { ShowViewer<TForm104>(host, 1); }
void ShowTForm106(WindowHost& host) { ShowViewer<TForm106>(host, 2); }
void ShowTForm107(WindowHost& host) { ShowViewer<TForm107>(host, 3); }
void ShowTForm108(WindowHost& host) { ShowViewer<TForm108>(host, 4); }

void CloseLocalStructureWindows(WindowHost& host) {
    Session& s = host.session();
    for (int n = 1; n <= kLocalViewers; ++n)
        if (LocalViewerOpen(s, n)) CloseChild(host, LocalViewerFormName(n));
    if (s.Modes.LSVControlOpen) CloseChild(host, "Form105");
    if (!s.Menu.Enabled("FindCloselyLocatedAtoms1")) CloseChild(host, "Form121");
}

}  // namespace vx
