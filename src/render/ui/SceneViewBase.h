#pragma once
// What the mirror views share as OpenGL widgets (the main view draws into a
// native window of its own, render/ui/MainView.h): the
// scene context they own and release with their GL context, the window's
// exception policy around their hooks, and the drawing of a frame ahead of
// the paint event (DrawNow) that the next paint shows without drawing again.
#include <QImage>
#include <QOpenGLWidget>
#include <QSize>
#include <functional>
#include <memory>

namespace vx {

class SceneContext;

class SceneViewBase : public QOpenGLWidget {
public:
    ~SceneViewBase() override;

    // Runs the paint and the event hooks under the window's exception policy.
    std::function<void(const std::function<void()>&)> Guard;

    SceneContext* Context() const { return ctx_.get(); }
    // Frames drawn since the view was made.
    int FramesDrawn() const { return frames_; }
    // For a view at rest: gives back the storage its last frame gathered
    // into (the next frame grows it again).
    void ReleaseFrameStorage();

protected:
    explicit SceneViewBase(QWidget* parent);

    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

    void Run(const std::function<void()>& f);
    // Releases the scene context's GL objects with the GL context (call at
    // the end of initializeGL).
    void ReleaseWithContext();
    // A new frame buffer holds no frame (resizeGL).
    void ForgetAhead() { drawnAhead_ = false; }
    // True while the paint event shows the frame drawn ahead: paintGL draws nothing.
    bool ComposingAhead() const { return composingAhead_; }
    // False before the view shows with a valid context.
    bool HasLiveContext() const;
    // Draws the frame at once by paintGL and asks for a paint that shows it;
    // a view without a live context asks for a paint that draws it.
    void DrawAhead();
    // Reads the frame buffer back (device pixels, top row first); a null
    // image for an empty size.
    QImage ReadFrame(int w, int h);
    // Widget (logical) pixels to device pixels.
    QSize DevicePixels(int w, int h) const;

    std::unique_ptr<SceneContext> ctx_;
    int frames_ = 0;
    bool pressed_ = false;

private:
    void ReleaseGL();
    bool inResize_ = false;
    bool drawnAhead_ = false;      // the frame buffer holds the frame DrawNow drew
    bool composingAhead_ = false;  // the paint event shows that frame
};

}  // namespace vx
