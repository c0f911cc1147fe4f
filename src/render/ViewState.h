#pragma once
// The main view's state: the camera distance (zoom), the view orientation as
// a unit quaternion and its rotation matrices, the view shift, the projection
// and the background.
#include <array>

namespace vx {

using TQuaternion = std::array<double, 4>;  // w, x, y, z
using TRotmat = std::array<double, 16>;     // 4x4, OpenGL column-major

struct TRectangle {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

struct ViewState {
    double Zoom = 0;  // camera position along the view axis
    TQuaternion ViewQuaternion{1, 0, 0, 0};
    TRotmat ViewRotation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    TRotmat ViewRotationInverse{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double ShiftX = 0, ShiftY = 0;
    bool Orthographic = false;
    TRectangle Viewport;
};

}  // namespace vx
