#pragma once
// The drawing surface of a window that mirrors the main view (a local
// structure viewer, a multi-file display window): an OpenGL context of its
// own with its own lights and material, drawing a snapshot as balls and
// sticks with the main view's rotation, projection mode, sizes and colours.
#include <QImage>
#include <functional>

#include "render/DisplaySnapshot.h"
#include "render/ui/SceneViewBase.h"
#include "session/Session.h"
#include "session/ui/MirrorRegistry.h"

class QMouseEvent;
class QWheelEvent;

namespace vx {

class MirrorView : public SceneViewBase, public MirrorPainter {
    Q_OBJECT
public:
    // With `labels` the context builds the label glyph lists of LB_Font.
    MirrorView(Session& s, bool labels, QWidget* parent = nullptr);
    ~MirrorView() override;

    // Fills the frame at every paint: the snapshot, the camera offset and
    // the draw list (refilled in place; its storage is kept between paints).
    std::function<void(MirrorFrame&)> Compose;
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
    const MirrorFrame& Frame() const { return frame_; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    Session& s_;
    bool labels_;
    MirrorFrame frame_;
    int w_ = 0, h_ = 0;  // device pixels
};

}  // namespace vx
