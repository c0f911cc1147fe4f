#pragma once
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "session/Session.h"

class QOffscreenSurface;
class QOpenGLContext;

namespace vx {

class SceneContext;
class MainViewSurface;
class FramePresenter;
class ProgramsAhead;

// The main 3D view: a compatibility-profile OpenGL context that draws the
// scene with fixed-function calls, turns and shifts the view by mouse drags,
// zooms by the wheel and picks atoms by clicks.
//
// The frames go into a native window of the view's own, held in a window
// container that fills the widget: a frame reaches the screen by the buffer
// swap of that window alone, with no frame buffer composed into the main
// window. Where the context allows, once the view first shows a model, the
// view's context draws into frame buffers of its own that a thread copies
// into the window and swaps (FramePresenter); until then (an empty view,
// the background alone) it draws into the window and swaps it itself, which
// spares the thread's context and frame buffers. The native window takes no
// input; mouse, wheel and keys come to this widget as to any other.
class MainView : public QWidget {
    Q_OBJECT
public:
    explicit MainView(Session& s, QWidget* parent = nullptr);
    ~MainView() override;

    // Runs the event hooks under the window's exception policy.
    std::function<void(const std::function<void()>&)> Guard;

    SceneContext* Context() const { return ctx_.get(); }
    // Frames drawn since the view was made.
    int FramesDrawn() const { return frames_; }
    // For a view at rest: gives back the storage its last frame gathered
    // into (the next frame grows it again).
    void ReleaseFrameStorage();

    // The pick at a point in widget (logical) pixels: the picked name (atom
    // number, or bond number while bonds are picked), 0 for none. Found on
    // the CPU; draws nothing.
    int PickAt(QPoint pos);
    // The same pick by a selection pass of OpenGL (for comparison); the hit
    // records (name, minimum depth) go to `records` when given.
    int SelectionPassPickAt(QPoint pos, std::vector<std::pair<int, uint32_t>>* records = nullptr);
    // What a click does (TMainForm.FormClick): pick, then hand the atom on.
    void FormClick(QPoint pos);

    // Runs after a mouse or wheel event changed the view state, so that the
    // window mirrors its scroll bars.
    std::function<void()> ViewChanged;
    // Runs twice as the view's context is made, before its first frame:
    // once it is created, and again once it is first current and set up.
    std::function<void()> ContextMade;
    // Whether a thread of the view's own shows its frames (FramePresenter).
    bool Presenting() const { return presenter_ != nullptr; }

    // A model file is about to be read while the view shows no model (a
    // file named at the start, dropped on the empty window or opened while
    // the view is empty): the shader programs of its first frame are
    // compiled on a thread of their own while the file is read, so that the
    // frame finds them made. Nothing while the view shows a model or its
    // context already tried the shaders; an empty view never compiles them.
    void CompileAhead();
    // Whether that compiling was started and its programs not yet taken by
    // the view's context (its next frame takes them, waiting for the end).
    bool CompilingAhead() const { return ahead_ != nullptr; }

    // Draws the frame now and shows it (TMainForm.FormPaint). A view that is
    // not on the screen (never shown, hidden) draws when it shows.
    void DrawNow();
    // Draws the frame now, shows it and reads it back (device pixels); a
    // null image when the view is not on the screen.
    QImage DrawAndRead();

    // The view's OpenGL context: null until the view first showed.
    QOpenGLContext* context() const { return contextSetUp_ ? gl_ : nullptr; }
    // Makes the view's context current (creating it when the view is on the
    // screen); doneCurrent lets it go.
    void makeCurrent();
    void doneCurrent();
    // The frame drawn afresh and shown, as read back from the window's
    // buffer (device pixels, the device pixel ratio set, opaque); null when
    // the view is not on the screen.
    QImage grabFramebuffer();

signals:
    // A frame of the scene was drawn (windows that show the view state
    // refresh from it).
    void FrameDrawn();
    // A drawn frame went to the screen.
    void frameSwapped();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    friend class MainViewSurface;
    void Run(const std::function<void()>& f);
    // The view's context current (on the view's window, or on a surface of
    // its own while a thread shows the frames), made with the scene
    // context's GL objects at the first call; false while the view has no
    // native window yet.
    bool MakeContextCurrent();
    // Creates the view's context (not yet current anywhere); false when
    // the platform refuses it.
    bool CreateContext();
    // The programs compiled ahead handed to the view's context (current).
    void TakeProgramsAhead();
    // Starts the thread that shows the frames (its own context current on
    // the window), or leaves the frames to the window where it cannot; a
    // view that shows no model yet leaves them to the window and starts it
    // with its first model.
    void StartPresenting();
    // Stops that thread; the next frame on the screen starts it again.
    void StopPresenting();
    // Draws one frame; shows it when the window is exposed and reads it back
    // into `read` when given. False when nothing was drawn.
    bool DrawFrame(QImage* read, QImage::Format format);
    // Asks for a frame at the next pass of the event loop (requests merge).
    void RequestFrame();
    void ReleaseGL();
    // The frame's viewport: the widget's size in device pixels.
    void UpdateViewport();

    Session& s_;
    std::unique_ptr<SceneContext> ctx_;
    MainViewSurface* surface_ = nullptr;  // owned by container_
    QWidget* container_ = nullptr;
    QOpenGLContext* gl_ = nullptr;
    QOffscreenSurface* offscreen_ = nullptr;  // the context's while the thread shows the frames
    std::unique_ptr<FramePresenter> presenter_;
    std::unique_ptr<ProgramsAhead> ahead_;
    bool contextSetUp_ = false;  // made current on the window once, with its GL objects
    bool presenterTried_ = false;
    int frames_ = 0;
    bool pressed_ = false;
    bool framePending_ = false;  // a frame is owed to the screen
    bool frameQueued_ = false;   // a draw is posted to the event loop
};

// The surface format every 3D view uses: compatibility profile, double
// buffered, 24-bit depth.
void SetDefaultGLFormat();

}  // namespace vx
