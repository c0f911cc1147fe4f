#pragma once
// The logic of the "OpenGL Test" window (TForm163) and of "Metaball Options"
// (TForm164). The test window animates five metaballs on its own clock and
// turns with the main view: it draws with the main view's orientation, and a
// drag in it turns the main view as a drag in the main view does. Its options
// (GLTestSettings in SceneState) are shared by both windows.
#include "common/ScrollBarCtl.h"
#include "render/MarchingCubes.h"
#include "render/ViewControl.h"

namespace vx {

struct Session;

class OpenGLTestForm {
public:
    explicit OpenGLTestForm(Session& s);

    // TMainForm.OpenGLTest1Click with TForm163.FormCreate: the options back
    // to "Wireframe" on, "Smooth Shading" off and grid size 31, the balls at
    // their start, the grid built, the clock at 0, "OpenGL Test" disabled.
    void Open();
    // The 1000 ms timer: the clock advances by 100; the window repaints.
    void Timer1Timer();
    // The zoom bar moved to `position` (a negative one is 0 in orthographic
    // projection).
    void ScrollBar1Change(int position);
    // The wheel; false (nothing changes) while the view point is locked.
    bool FormMouseWheelDown();
    bool FormMouseWheelUp();
    // A mouse move; false while the view point is locked. A left drag without
    // Alt turns the main view; the main view is asked to repaint.
    bool FormMouseMove(const MouseMoveEvent& e);
    void FormClose();

    // Before each frame: the grid follows the grid size, the balls move to
    // the clock and the field is evaluated.
    void PrepareFrame();

    MetaballField Field;
    int ElapsedTime = 0;
    ScrollBarCtl ScrollBar1{-400, 400, 0, true, ""};
    bool Closed = false;

private:
    Session& s_;
};

class MetaballOptionsForm {
public:
    explicit MetaballOptionsForm(Session& s);
    // TMainForm.MetaballOption1Click: the controls show the options;
    // "Metaball Option" disabled.
    void Open();
    void CheckBox1Click(bool checked);  // "Wireframe"
    void CheckBox2Click(bool checked);  // "Smooth Shading"
    // "Grid Size" (5 to 50): the setting, the edit beside the bar; an open
    // test window rebuilds its grid before its next frame.
    void MoveBar(int position);
    void FormClose();

    bool CheckBox1 = true, CheckBox2 = false;
    ScrollBarCtl ScrollBar1{5, 50, 31, true, "31"};
    bool Closed = false;

private:
    Session& s_;
};

}  // namespace vx
