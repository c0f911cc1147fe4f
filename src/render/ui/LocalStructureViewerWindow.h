#pragma once
// "Local Structure Viewer 1" to "4" (TForm104, TForm106, TForm107,
// TForm108): a mirror of the main view showing one local structure close up,
// with its zoom bar along the left edge. The logic is
// render/LocalStructureViewers.h; the window passes its events in.
#include <QScrollBar>

#include "render/ui/MirrorView.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class LocalStructureViewerWindow : public ToolWindow {
    Q_OBJECT
public:
    LocalStructureViewerWindow(WindowHost& host, int n);
    int Number() const { return n_; }
    MirrorView* View() const { return view_; }
    QScrollBar* ScrollBar1() const { return bar_; }
    // Closes the window when its open flag was cleared elsewhere (a new model).
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override { return closed_; }
    void resizeEvent(QResizeEvent* e) override;

private:
    int n_;
    bool closed_ = false;
    MirrorView* view_ = nullptr;
    QScrollBar* bar_ = nullptr;
};

class TForm104 : public LocalStructureViewerWindow {
    Q_OBJECT
public:
    explicit TForm104(WindowHost& host) : LocalStructureViewerWindow(host, 1) {}
};
class TForm106 : public LocalStructureViewerWindow {
    Q_OBJECT
public:
    explicit TForm106(WindowHost& host) : LocalStructureViewerWindow(host, 2) {}
};
class TForm107 : public LocalStructureViewerWindow {
    Q_OBJECT
public:
    explicit TForm107(WindowHost& host) : LocalStructureViewerWindow(host, 3) {}
};
class TForm108 : public LocalStructureViewerWindow {
    Q_OBJECT
public:
    explicit TForm108(WindowHost& host) : LocalStructureViewerWindow(host, 4) {}
};

// The windows of viewers 1 to 4 (the menu command has taken the snapshot and
// set the flag): placed from MultiDisp.ini, shown, joined to FormPaint.
void ShowTForm104(WindowHost& host);
void ShowTForm106(WindowHost& host);
void ShowTForm107(WindowHost& host);
void ShowTForm108(WindowHost& host);

// TMainForm.CloseLSV: closes the open viewers 1 to 4, then the definer
// (Form105) while it is open, then "Closely Located Atoms" (Form121) while its
// item is disabled.
void CloseLocalStructureWindows(WindowHost& host);

}  // namespace vx
