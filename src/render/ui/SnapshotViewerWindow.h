#pragma once
// A viewer window over a snapshot turned by quaternions: the picture fills
// the window and the zoom bar covers its left edge. Drags, the wheel and the
// bar go to the viewer's handlers; the window is never closed by its form
// (the viewers are hidden and shown by their search windows).
#include <QScrollBar>
#include <functional>

#include "render/ui/MirrorView.h"
#include "session/ui/ToolWindow.h"

namespace vx {

struct Session;

class SnapshotViewerWindow : public ToolWindow {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(const Session&, MirrorFrame&)> Compose;
        std::function<void(Session&, int x, int y, bool left, bool shift, bool alt)> MouseMove;
        std::function<void(Session&, bool down)> Wheel;
        std::function<void(Session&, int position)> ZoomBar;
    };
    SnapshotViewerWindow(WindowHost& host, const char* formName, const QString& caption, Qt::WindowFlags flags,
                         int barMin, int barMax, Handlers handlers);
    MirrorView* View() const { return view_; }

protected:
    void FormClose() override {}
    bool FormClosed() const override { return false; }
    void resizeEvent(QResizeEvent* e) override;
    // Shows or hides the window as `visible` says, sets the zoom bar to
    // `zoom` (enabled unless the view point is locked) and draws the picture
    // when the window shows and `generation` is new.
    void MirrorViewer(bool visible, int zoom, int generation);
    static constexpr int kBarWidth = 16;  // the zoom bar's strip, one pixel wider than the bar

private:
    Handlers handlers_;
    MirrorView* view_ = nullptr;
    QScrollBar* bar_ = nullptr;
    int generation_ = -1;
};

// The direct child of the host window named `name`, of class W; null when
// there is none (or no host window).
template <class W>
W* FindHostChild(WindowHost& host, const char* name) {
    return host.HostWidget() ? host.HostWidget()->findChild<W*>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace vx
