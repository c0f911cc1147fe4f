#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "render/ui/SceneViewBase.h"
#include "session/Session.h"

namespace vx {

// The main 3D view: a compatibility-profile OpenGL context that draws the
// scene with fixed-function calls, turns and shifts the view by mouse drags,
// zooms by the wheel and picks atoms by clicks.
class MainView : public SceneViewBase {
    Q_OBJECT
public:
    explicit MainView(Session& s, QWidget* parent = nullptr);
    ~MainView() override;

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

    // Draws the frame now (TMainForm.FormPaint); the window shows it at its
    // next flush without drawing it again. A view without its context yet
    // (never shown) draws when it shows.
    void DrawNow();
    // Draws the frame now and reads it back from the frame buffer (device
    // pixels); a null image when the view has no context yet.
    QImage DrawAndRead();

signals:
    // A frame of the scene was drawn (windows that show the view state
    // refresh from it).
    void FrameDrawn();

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
};

// The surface format every 3D view uses: compatibility profile, double
// buffered, 24-bit depth.
void SetDefaultGLFormat();

}  // namespace vx
