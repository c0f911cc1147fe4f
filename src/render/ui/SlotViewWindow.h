#pragma once
// A window showing one slot of a multi display (the MO thumbnails, the
// multi-file display windows): the picture fills it, it opens at the slot's
// stored rectangle and reports where the user moves or sizes it, the main
// view's repaint paints it, a click goes to the slot, and it closes itself
// once its slot no longer shows it.
#include <QRect>
#include <QWidget>

#include "session/ui/WindowHost.h"

namespace vx {

class MirrorView;

class SlotViewWindow : public QWidget, public MirroredWindow {
    Q_OBJECT
public:
    ~SlotViewWindow() override;
    void Mirror() override;
    MirrorView* View() const { return view_; }
    // Whether this window is the one its slot shows now.
    virtual bool Current() const = 0;

protected:
    // Window `formName` of slot n, opened at generation `generation` of the
    // slot; the derived window sets the view's Compose and then calls Place.
    SlotViewWindow(WindowHost& host, QWidget* owner, int n, int generation, const QString& formName,
                   const QString& caption);
    // Opens at the stored outer rectangle and joins the main view's repaint
    // in `paintSlot`.
    void Place(int left, int top, int width, int height, int paintSlot);
    // The slot's handlers: a click in the picture, the new outer rectangle
    // after the user moved or sized the window, and the user's close box.
    virtual void SlotClicked() = 0;
    virtual void StorePlace(const QRect& outer) = 0;
    virtual void SlotClosed() = 0;

    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    WindowHost& host_;
    const int n_;
    const int generation_;
    MirrorView* view_ = nullptr;

private:
    void ReportPlace();
    bool placing_ = false;
};

}  // namespace vx
