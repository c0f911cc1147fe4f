/*
 * Draws a snapshot in an OpenGL context of its own, from a frame that the owning window fills
 * through the Compose hook at each paint. The context's lists are built once, and paintGL then
 * hands the composed frame and the session's view state to DrawMirrorScene. While joined to a
 * registry the view is painted through PaintMirror, and mouse input goes on to the owner's hooks.
 */
#include "render/ui/MirrorView.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include "render/gl/LabelsGL.h"
#include "render/gl/MirrorScene.h"
#include "render/ui/LabelFont.h"

namespace vx {

MirrorView::MirrorView(Session& s, bool labels, QWidget* parent)
    : SceneViewBase(parent), s_(s), labels_(labels) {
    setObjectName("MirrorView");
}

// Join gave the registry a bare pointer to this view, so it has to be withdrawn before the view is
// gone.
MirrorView::~MirrorView() { LeaveFormPaint(); }

void MirrorView::JoinFormPaint(MirrorRegistry* registry, int slot) {
    if (registry) registry->Join(slot, this);
}

void MirrorView::LeaveFormPaint() {
    if (Registry()) Registry()->Leave(this);
}

void MirrorView::initializeGL() {
    if (labels_) BuildFont(*ctx_, LoadGlyphOutlines(s_.Set.LB_Font));
    InitMirrorGL(*ctx_, s_.Set);
    ReleaseWithContext();
}

void MirrorView::resizeGL(int w, int h) {
    ForgetAhead();
    const QSize d = DevicePixels(w, h);
    w_ = d.width();
    h_ = d.height();
    if (w_ > 0 && h_ > 0) glViewport(0, 0, w_, h_);
}

void MirrorView::paintGL() {
    if (ComposingAhead()) return;
    const QSize d = DevicePixels(width(), height());
    w_ = d.width();
    h_ = d.height();
    if (w_ <= 0 || h_ <= 0) return;  // an empty window draws nothing
    Run([&] {
        // The frame outlives the paint, so these are reset first: a Compose that returns early
        // then leaves an empty scene, not the last paint's pointers.
        frame_.Snapshot = nullptr;
        frame_.Lobes = nullptr;
        frame_.Zoom = 0;
        frame_.List.Clear();
        if (Compose) Compose(frame_);
        glViewport(0, 0, w_, h_);
        SetMirrorProjection(s_.View.OrthoProjection, frame_.Zoom, w_, h_);
        static const DisplaySnapshot kEmpty;
        // A list filled without a snapshot must not be drawn against the empty one used in its
        // place.
        if (!frame_.Snapshot) frame_.List.Clear();
        const DisplaySnapshot& snap = frame_.Snapshot ? *frame_.Snapshot : kEmpty;
        if (frame_.Rotation) {
            // The frame's own rotation goes into a copy, which leaves the session's view state
            // untouched.
            ViewState view = s_.View;
            view.ViewRotation = *frame_.Rotation;
            DrawMirrorScene(*ctx_, s_.Set, view, frame_.Zoom, snap, frame_.List, frame_.Lobes, &s_.Scene);
        } else {
            DrawMirrorScene(*ctx_, s_.Set, s_.View, frame_.Zoom, snap, frame_.List, frame_.Lobes, &s_.Scene);
        }
    });
    ++frames_;
}

void MirrorView::DrawNow() {
    if (width() <= 0 || height() <= 0) return;  // nothing to draw, nothing to show
    DrawAhead();
}

QImage MirrorView::DrawAndRead() {
    if (!HasLiveContext()) return {};
    DrawNow();
    // Taken afresh, because paintGL can return before it stores the size.
    const QSize d = DevicePixels(width(), height());
    w_ = d.width();
    h_ = d.height();
    return ReadFrame(w_, h_);
}

void MirrorView::mouseMoveEvent(QMouseEvent* e) {
    if (MouseMoved) Run([&] { MouseMoved(e); });
}

void MirrorView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) pressed_ = true;
}

void MirrorView::mouseReleaseEvent(QMouseEvent* e) {
    // A click needs the left button pressed in this view and released inside it; dragging out
    // before the release gives none.
    const bool click = e->button() == Qt::LeftButton && pressed_ && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click && Clicked) Run([&] { Clicked(e); });
}

void MirrorView::wheelEvent(QWheelEvent* e) {
    if (Wheel) Run([&] { Wheel(e); });
    e->accept();
}

}  // namespace vx
