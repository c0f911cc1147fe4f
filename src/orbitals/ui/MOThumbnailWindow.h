#pragma once
// The MO thumbnails of the multi display (TForm64 .. TForm83, forms "Form64"
// .. "Form83"): one window class for slot n (1..20), owned by the cube
// orbital viewer's window. Each draws its slot's lobes, then every atom and
// bond of the model, with the main view's zoom, rotation, projection and
// lobe display options, and is repainted by TMainForm.FormPaint right after
// the main view. A click shows its orbital in the main view; the close box
// hides it and clears its flag. It closes itself once its slot is closed or
// opened again.
#include <QWidget>

#include "session/ui/WindowHost.h"

namespace vx {

class MirrorView;
class WindowRegistry;

class TMOThumbnailWindow : public QWidget, public MirroredWindow {
    Q_OBJECT
public:
    TMOThumbnailWindow(WindowHost& host, int n, QWidget* owner);
    ~TMOThumbnailWindow() override;
    void Mirror() override;
    int Slot() const { return n_; }
    MirrorView* View() const { return view_; }
    // Whether this window is the one its slot shows now.
    bool Current() const;

protected:
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ReportPlace();
    WindowHost& host_;
    int n_;
    int generation_;
    MirrorView* view_ = nullptr;
    bool placing_ = false;
};

// Opens thumbnail n as its slot now says (a window of an earlier opening
// of the slot goes).
void ShowMOThumbnail(WindowHost& host, int n);
void RegisterMOThumbnails(WindowRegistry& r);

}  // namespace vx
