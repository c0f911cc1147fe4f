#pragma once
// The drawing surface of a window that mirrors the main view (a local
// structure viewer, a multi-file display window): an OpenGL context of its
// own with its own lights and material, drawing a snapshot as balls and
// sticks with the main view's rotation, projection mode, sizes and colours.
#include <QImage>
#include <QOpenGLWidget>
#include <functional>
#include <memory>

#include "render/DisplaySnapshot.h"
#include "session/Session.h"
#include "session/ui/MirrorRegistry.h"

class QMouseEvent;
class QWheelEvent;

namespace vx {

class SceneContext;

class MirrorView : public QOpenGLWidget, public MirrorPainter {
    Q_OBJECT
public:
    // With `labels` the context builds the label glyph lists of LB_Font.
    MirrorView(Session& s, bool labels, QWidget* parent = nullptr);
    ~MirrorView() override;

    // Fills the frame at every paint: the snapshot, the camera offset and
    // the draw list (refilled in place; its storage is kept between paints).
    std::function<void(MirrorFrame&)> Compose;
    // Runs the paint and the event hooks under the window's exception policy.
    std::function<void(const std::function<void()>&)> Guard;
    // Mouse hooks of the owning window (positions in widget pixels).
    std::function<void(QMouseEvent*)> MouseMoved;
    std::function<void(QWheelEvent*)> Wheel;
    std::function<void(QMouseEvent*)> Clicked;

    // Joins `slot` of the registry (TMainForm.FormPaint paints it after the
    // main view) until Leave or the view's end. A null registry is ignored.
    void JoinFormPaint(MirrorRegistry* registry, int slot);
    void LeaveFormPaint();

    // Draws the frame now (FormPaint); a view not on the screen draws when it shows.
    void DrawNow();
    void PaintMirror() override { DrawNow(); }
    // Draws now and reads the frame back (device pixels, top row first); a
    // null image before the view has a context or with an empty client area.
    QImage DrawAndRead();
    int FramesDrawn() const { return frames_; }
    SceneContext* Context() const { return ctx_.get(); }
    const MirrorFrame& Frame() const { return frame_; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void Run(const std::function<void()>& f);
    void ReleaseGL();
    Session& s_;
    bool labels_;
    std::unique_ptr<SceneContext> ctx_;
    MirrorFrame frame_;
    int w_ = 0, h_ = 0;  // device pixels
    int frames_ = 0;
    bool pressed_ = false;
    bool inResize_ = false;
    bool drawnAhead_ = false, composingAhead_ = false;
};

}  // namespace vx
