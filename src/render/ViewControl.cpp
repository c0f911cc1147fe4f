/*
 * Turns mouse, wheel, scroll bar and menu events into changes of zoom, shift and orientation in
 * the session's view state. Bar moves pass through SetBar, which lets a change handler run only
 * for a new position. The rotation handlers compose relative steps onto the view, while the zoom
 * handler copies its position into Zoom and passes it to the viewpoint controller. ViewRotation is
 * the matrix of ViewQuaternion, so the two must change together.
 */
#include "render/ViewControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/Text.h"
#include "session/Session.h"
#include "render/ViewMath.h"
#include "render/ViewPointController.h"

namespace vx {

namespace {

// The false result for an unchanged position also ends the loop between the main zoom bar and the
// controller's bar, which move each other.
bool SetBar(ScrollBarState& bar, int position) {
    position = std::clamp(position, bar.Min, bar.Max);
    if (position == bar.Position) return false;
    bar.Position = position;
    return true;
}

void ViewAlong(Session& s, const TQuaternion& q) {
    ViewState& v = s.View;
    for (const char* item : {"AutoRotationaboutX1", "AutoRotationaboutY1", "AutoRotationaboutZ1", "N111Axis1"})
        s.Menu.SetChecked(item, false);
    v.AutoRotX = v.AutoRotY = v.AutoRotZ = v.AutoRot111 = false;
    // The rotation bars go back to 0 without turning the view.
    v.PrevScrollBar2Pos = v.PrevScrollBar3Pos = 0;
    // Written directly, since the change handlers would compose a turn. The previous positions are
    // zeroed as well: left at 30, a later move of the bar to 1 would turn the view back by 29
    // degrees.
    v.ScrollBar2.Position = 0;
    v.ScrollBar3.Position = 0;
    v.ScrollBar2.Hint = "H : 0";
    v.ScrollBar3.Hint = "V : 0";
    v.ViewQuaternion = q;
    Qrot(v.ViewRotation, v.ViewQuaternion);
    v.DragShiftAccumX = v.DragShiftAccumY = 0;
    v.ViewShiftX = v.ViewShiftY = 0;
    s.FormPaint();
}

}  // namespace

void FormMouseMove(Session& s, const MouseMoveEvent& e) {
    ViewState& v = s.View;
    if (e.LeftHeldNow) v.MouseButtonDown = true;
    if (v.ViewPointLock) return;
    v.ShiftKeyDown = e.Shift;
    v.AltKeyDown = e.Alt;
    // Only a drag that moves or turns the view changes the picture; any
    // other move asks for no frame.
    bool changed = false;
    if (e.Left || e.Right) {
        if (v.AltKeyDown) {
            // The shift is computed from the pixel total since the last reset, so a new TransSens
            // rescales all of it at the next drag. Moving from X 100 to 110 adds -10.
            v.DragShiftAccumX += v.LastMousePos.X - e.X;
            v.DragShiftAccumY += e.Y - v.LastMousePos.Y;
            changed = e.X != v.LastMousePos.X || e.Y != v.LastMousePos.Y;
            v.ViewShiftX = v.DragShiftAccumX * s.Set.TransSens;
            v.ViewShiftY = v.DragShiftAccumY * s.Set.TransSens;
            s.Menu.SetEnabled("ResetTranslation1", true);
        } else {
            v.MouseDragRotating = true;
            const double sens = e.Left ? s.Set.MouseSens : s.Set.MouseSensRight;
            TQuaternion inc;
            if (DragIncrement(e.X - v.LastMousePos.X, e.Y - v.LastMousePos.Y, sens, v.ShiftKeyDown, e.Left, inc)) {
                ComposeView(v, inc);
                changed = true;
            }
        }
    }
    // Also updated without a button held, so that a new drag starts from the pointer and does not
    // jump.
    v.LastMousePos = {e.X, e.Y};
    if (changed) s.FormPaint();
    v.MouseDragRotating = false;
}

void FormMouseUp(Session& s) { s.View.MouseButtonDown = false; }

void FormMouseWheelDown(Session& s) {
    ViewState& v = s.View;
    if (v.ViewPointLock) return;
    SetScrollBar1Position(s, v.ScrollBar1.Position + 1);
    v.Zoom = v.ScrollBar1.Position;
    s.FormPaint();
}

void FormMouseWheelUp(Session& s) {
    ViewState& v = s.View;
    if (v.ViewPointLock) return;
    int pos = v.ScrollBar1.Position - 1;
    if (v.OrthoProjection && pos < 0) pos = 0;
    SetScrollBar1Position(s, pos);
    v.Zoom = v.ScrollBar1.Position;
    s.FormPaint();
}

void SetScrollBar1Position(Session& s, int position) {
    if (SetBar(s.View.ScrollBar1, position)) ScrollBar1Change(s);
}
void SetScrollBar2Position(Session& s, int position) {
    if (SetBar(s.View.ScrollBar2, position)) ScrollBar2Change(s);
}
void SetScrollBar3Position(Session& s, int position) {
    if (SetBar(s.View.ScrollBar3, position)) ScrollBar3Change(s);
}

void SetZoomScrollBar(Session& s) {
    if (!std::isfinite(s.View.Zoom)) return;
    // With the bar at 12, a Zoom of 12.3 moves nothing and keeps its fraction; with the bar at 10
    // it goes to 12 and Zoom becomes 12.
    SetScrollBar1Position(s, int(std::clamp<int64_t>(Round(s.View.Zoom), -400, 400)));
}

void ScrollBar1Change(Session& s) {
    ViewState& v = s.View;
    // SetProjection takes |Zoom + 2| as the orthographic half width, which would vanish at -2 and
    // grow again below it. The floor comes first so that Zoom, the hint and the controller all get
    // the corrected position.
    if (v.OrthoProjection && v.ScrollBar1.Position < 0) v.ScrollBar1.Position = 0;
    v.Zoom = v.ScrollBar1.Position;
    if (v.OrthoProjection && v.ScrollBar1.Position == 0)
        v.ScrollBar1.Hint = "Zoom : 0 (Minimum in Orthographic Projection)";
    else
        v.ScrollBar1.Hint = "Zoom : " + std::to_string(v.ScrollBar1.Position);
    FollowMainZoomBar(s, v.ScrollBar1.Position);
    s.FormPaint();
}

namespace {

// A rotation bar moved: the view turns by the step since the bar's previous
// position (about the vertical axis for the horizontal bar), the hint shows
// the position, and the view repaints unless a mouse drag is turning it.
void RotationBarChange(Session& s, ScrollBarState& bar, int& previous, bool horizontal, const char* hint) {
    ViewState& v = s.View;
    // Only the step counts, so bar turns add to mouse turns: 10 to 25 is 15 degrees, or 1.5 with
    // SHIFT as last seen by a mouse move.
    ComposeView(v, ScrollIncrement(previous, bar.Position, horizontal, v.ShiftKeyDown));
    previous = bar.Position;
    bar.Hint = hint + std::to_string(bar.Position);
    if (!v.MouseDragRotating) s.FormPaint();
}

}  // namespace

void ScrollBar2Change(Session& s) {
    RotationBarChange(s, s.View.ScrollBar2, s.View.PrevScrollBar2Pos, true, "H : ");
}

void ScrollBar3Change(Session& s) {
    RotationBarChange(s, s.View.ScrollBar3, s.View.PrevScrollBar3Pos, false, "V : ");
}

void Zoom01Click(Session& s) {
    if (s.View.ViewPointLock) return;
    ResetZoom1Click(s);
}

void ResetZoom1Click(Session& s) {
    SetScrollBar1Position(s, 0);
    // Needed when the bar already stands at 0: its handler does not run then, and Zoom could keep
    // a fraction such as 0.3.
    s.View.Zoom = 0;
    s.FormPaint();
}

void ResetTranslation1Click(Session& s) {
    ViewState& v = s.View;
    // If the totals were kept, the next ALT drag would bring the old shift back.
    v.DragShiftAccumX = v.DragShiftAccumY = 0;
    v.ViewShiftX = v.ViewShiftY = 0;
    s.Menu.SetEnabled("ResetTranslation1", false);
}

void AutoZoom1Click(Session& s) { s.Set.AutoZoom = s.Menu.Checked("AutoZoom1"); }

// A quarter turn about -Y brings the model's +X axis towards the viewer, as ViewFromDirection(1,
// 0, 0) does.
void ViewalongXAxis1Click(Session& s) { ViewAlong(s, {kSqrtHalf, 0, -kSqrtHalf, 0}); }
void ViewalongYAxis1Click(Session& s) { ViewAlong(s, {kSqrtHalf, kSqrtHalf, 0, 0}); }
void ViewalongZAxis1Click(Session& s) { ViewAlong(s, {1, 0, 0, 0}); }

void OrthographicProjection1Click(Session& s) {
    ViewState& v = s.View;
    if (s.Menu.Checked("OrthographicProjection1")) {
        // Set before the bar moves, because ScrollBar1Change picks its hint by this flag.
        v.OrthoProjection = true;
        if (v.ScrollBar1.Position < 0) SetScrollBar1Position(s, 0);
        v.WorksheetCream = true;
        s.log.Add("###  Orthographic Projection  ###");
    } else {
        v.OrthoProjection = false;
        v.WorksheetCream = false;
        s.log.Add("###  Perspective Projection  ###");
    }
    s.FormPaint();
}

void ShowCoordinateAxis1Click(Session& s) { s.FormPaint(); }
void ShowGuides1Click(Session& s) { s.FormPaint(); }

void ResetViewOrientation(Session& s) {
    s.View.ViewQuaternion = {1, 0, 0, 0};
    Qrot(s.View.ViewRotation, s.View.ViewQuaternion);
}

}  // namespace vx
