#pragma once
// The main view's controls as logic: mouse drags, the wheel, the three scroll
// bars and the view commands of the menu. Each changes only the view state
// and repaints; the window passes its events in and mirrors the scroll bars.
namespace vx {

struct Session;

// One mouse move over the view, in client pixels.
struct MouseMoveEvent {
    int X = 0, Y = 0;
    bool LeftHeldNow = false;  // the left button is down (asked from the system)
    bool Left = false;         // the event's buttons include the left one
    bool Right = false;        // ... the right one
    bool Shift = false, Alt = false;
};

void FormMouseMove(Session& s, const MouseMoveEvent& e);
void FormMouseUp(Session& s);
void FormMouseWheelDown(Session& s);
void FormMouseWheelUp(Session& s);

// Moving a scroll bar: the position is clamped to the bar's range and the
// bar's change handler runs only when the position changes.
void SetScrollBar1Position(Session& s, int position);
void SetScrollBar2Position(Session& s, int position);
void SetScrollBar3Position(Session& s, int position);
void ScrollBar1Change(Session& s);
// Sets the zoom scroll bar to Zoom rounded (within -400 .. 400); a change of
// position takes the rounded value as the new Zoom and redraws. A rebuild
// runs it after making the bonds (RebuildState::View).
void SetZoomScrollBar(Session& s);
void ScrollBar2Change(Session& s);
void ScrollBar3Change(Session& s);

// Menu commands.
void Zoom01Click(Session& s);
void ResetZoom1Click(Session& s);
void ResetTranslation1Click(Session& s);
void AutoZoom1Click(Session& s);
void ViewalongXAxis1Click(Session& s);
void ViewalongYAxis1Click(Session& s);
void ViewalongZAxis1Click(Session& s);
void OrthographicProjection1Click(Session& s);
void ShowCoordinateAxis1Click(Session& s);
void ShowGuides1Click(Session& s);

// Sets the view orientation to the identity (start-up).
void ResetViewOrientation(Session& s);

}  // namespace vx
