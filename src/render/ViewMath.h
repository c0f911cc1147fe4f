#pragma once
// View rotation maths: quaternion product, quaternion to matrix and back, the
// composition of an increment with the view orientation, the increments of
// mouse drags and scroll bars, and the projection box of the main view.
#include "render/ViewState.h"
#include "common/Units.h"

namespace vx {
inline constexpr double kSqrtHalf = 0.707106781;

// r := p * q (Hamilton product). r must not be p or q.
void Qmul(TQuaternion& r, const TQuaternion& p, const TQuaternion& q);
// m := the rotation matrix of q (column-major). q is not normalised.
void Qrot(TRotmat& m, const TQuaternion& q);
// q := the quaternion of the rotation matrix m.
void Rot2Quat(TQuaternion& q, const TRotmat& m);

// The orientation that shows the model as seen from the direction (x, y, z):
// the turn by the direction's polar angle about (y, -x, 0), which brings the
// direction onto the viewer's +Z axis. A direction along +Z gives the
// identity, one along -Z a half turn about Y. False, q untouched, for the
// zero vector or a direction that is not finite.
bool ViewFromDirection(double x, double y, double z, TQuaternion& q);

// DragQuaternion := increment * ViewQuaternion; ViewQuaternion := DragQuaternion;
// ViewRotation := Qrot(ViewQuaternion). The increment turns the model about
// the screen axes (X right, Y up, Z towards the viewer).
void ComposeView(ViewState& v, const TQuaternion& increment);

// The increment of one rotating drag step of (dx, dy) pixels with the given
// half-angle per pixel (degrees). Returns false when the step turns nothing
// (no motion, or a SHIFT + left drag that moves only sideways).
bool DragIncrement(int dx, int dy, double sens, bool shift, bool leftButton, TQuaternion& inc);

// One left-drag step of (dx, dy) pixels in a snapshot viewer that turns by
// its own quaternion: one degree of half-angle per pixel about the screen axis
// across the drag, or with SHIFT ten degrees about the screen Z axis (one way
// for a move down or to the left, the other way else); q := step * q and
// rot := Qrot(q).
// A step without motion turns nothing.
void SnapshotDragTurn(double dx, double dy, bool shift, TQuaternion& q, TRotmat& rot);

// The increment of a rotation scroll bar moved from `previous` to `position`:
// about the screen Y axis (horizontal bar) or X axis (vertical bar); one unit
// turns one degree, a tenth of a degree with SHIFT.
TQuaternion ScrollIncrement(int previous, int position, bool aboutY, bool shift);

// The projection of the main view for a client area of w x h pixels.
struct Projection {
    bool Valid = false;  // false for an empty client area
    bool Ortho = false;
    double Left = 0, Right = 0, Bottom = 0, Top = 0, Near = 0, Far = 0;  // glOrtho
    double FovY = 45, Aspect = 1;                                         // gluPerspective
};
Projection SetProjection(const ViewState& v, int w, int h);

}  // namespace vx
