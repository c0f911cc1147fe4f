/*
 * Drives the metaball test window and its options window, which meet only in the scene's shared
 * GLTest settings. The options form stores each change there at once, and PrepareFrame picks up
 * the grid size before the next frame. The timer only advances a clock; the balls and the field
 * are worked out from it per frame. Dragging changes the main view's own orientation and pointer
 * position.
 */
#include "render/OpenGLTestForm.h"

#include <cmath>

#include "common/Text.h"
#include "render/ViewMath.h"
#include "session/Session.h"

namespace vx {

OpenGLTestForm::OpenGLTestForm(Session& s) : s_(s) {}

void OpenGLTestForm::Open() {
    GLTestSettings& g = s_.Scene.GLTest;
    g.GLTestOption1 = true;
    g.GLTestOption2 = false;
    g.GLTestAngle = 31;
    Field.MetaBall = InitialMetaballs();
    Field.InitGrid(g.GLTestAngle);
    ElapsedTime = 0;
    // The zoom is not reset with the other options, so the bar takes over the value last stored in
    // the scene.
    ScrollBar1.Position = int(std::lround(g.GLTestZoom));
    s_.Menu.SetEnabled("OpenGLTest1", false);
}

void OpenGLTestForm::Timer1Timer() { ElapsedTime += 100; }

void OpenGLTestForm::ScrollBar1Change(int position) {
    ScrollBar1.SetPosition(position);
    // Done after the move so that the stored zoom is limited too: -50 becomes 0 in orthographic
    // projection and stays -50 otherwise.
    if (s_.View.OrthoProjection && ScrollBar1.Position < 0) ScrollBar1.Position = 0;
    s_.Scene.GLTest.GLTestZoom = ScrollBar1.Position;
}

bool OpenGLTestForm::FormMouseWheelDown() {
    if (s_.View.ViewPointLock) return false;
    ScrollBar1.SetPosition(ScrollBar1.Position + 1);
    s_.Scene.GLTest.GLTestZoom = ScrollBar1.Position;
    return true;
}

bool OpenGLTestForm::FormMouseWheelUp() {
    if (s_.View.ViewPointLock) return false;
    ScrollBar1.SetPosition(ScrollBar1.Position - 1);
    if (s_.View.OrthoProjection && ScrollBar1.Position < 0) ScrollBar1.Position = 0;
    s_.Scene.GLTest.GLTestZoom = ScrollBar1.Position;
    return true;
}

bool OpenGLTestForm::FormMouseMove(const MouseMoveEvent& e) {
    ViewState& v = s_.View;
    if (v.ViewPointLock) return false;
    v.ShiftKeyDown = e.Shift;
    v.AltKeyDown = e.Alt;
    if (e.Left && !e.Alt) {
        v.MouseDragRotating = true;
        TQuaternion inc;
        if (DragIncrement(e.X - v.LastMousePos.X, e.Y - v.LastMousePos.Y, s_.Set.MouseSens, e.Shift, true, inc))
            ComposeView(v, inc);
    }
    // Updated on moves without a button too, so a drag starts from the latest position: from X 100
    // to 104 the first step is 4.
    v.LastMousePos = {e.X, e.Y};
    s_.FormPaint();
    // Cleared only after FormPaint, so the flag is still set during that call.
    v.MouseDragRotating = false;
    return true;
}

void OpenGLTestForm::FormClose() {
    s_.Menu.SetEnabled("OpenGLTest1", true);
    Closed = true;
}

void OpenGLTestForm::PrepareFrame() {
    const int n = s_.Scene.GLTest.GLTestAngle;
    // Rebuilt only on a change, and before Evaluate, which needs the points of the new grid.
    if (n != Field.GridSize()) Field.InitGrid(n);
    Field.MoveBalls(ElapsedTime);
    Field.Evaluate();
}

MetaballOptionsForm::MetaballOptionsForm(Session& s) : s_(s) {}

void MetaballOptionsForm::Open() {
    const GLTestSettings& g = s_.Scene.GLTest;
    CheckBox1 = g.GLTestOption1;
    CheckBox2 = g.GLTestOption2;
    ScrollBar1.SetPosition(g.GLTestAngle);
    // Written here as well because SetPosition alone does not fill the edit.
    ScrollBar1.Edit = IntToStr(ScrollBar1.Position);
    s_.Menu.SetEnabled("MetaballOption1", false);
}

void MetaballOptionsForm::CheckBox1Click(bool checked) {
    CheckBox1 = checked;
    s_.Scene.GLTest.GLTestOption1 = checked;
}

void MetaballOptionsForm::CheckBox2Click(bool checked) {
    CheckBox2 = checked;
    s_.Scene.GLTest.GLTestOption2 = checked;
}

void MetaballOptionsForm::MoveBar(int position) {
    // An unchanged position leaves the setting alone, so the grid is not rebuilt for it.
    if (!ScrollBar1.SetPosition(position)) return;
    s_.Scene.GLTest.GLTestAngle = ScrollBar1.Position;
    ScrollBar1.Edit = IntToStr(ScrollBar1.Position);
}

void MetaballOptionsForm::FormClose() {
    s_.Menu.SetEnabled("MetaballOption1", true);
    Closed = true;
}

}  // namespace vx
