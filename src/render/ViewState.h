#pragma once
// The main view's state: the camera (zoom, eye distance, field of view, the
// sideways shift), the view orientation as a unit quaternion with its
// rotation matrix, the projection, the three scroll bars around the view and
// the mouse state that drawing and picking read.
#include <array>
#include <string>

namespace vx {

using TQuaternion = std::array<double, 4>;  // w, x, y, z
using TRotmat = std::array<double, 16>;     // 4x4, OpenGL column-major: element k is row k%4, column k/4

struct TRectangle {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

struct TPoint {
    int X = 0, Y = 0;
};

// What the view's bars (the main window's, the snapshot viewer's, the view
// point controller's) wait for while "Lock View Point" holds the view.
inline constexpr const char* kViewPointLockWhy = "Waits for \"Lock View Point\" to be unchecked.";

// A scroll bar's state as logic sees it; the window mirrors it.
struct ScrollBarState {
    int Min = -400, Max = 400;
    int Position = 0;
    bool Enabled = true;
    std::string Hint;
};

struct ViewState {
    // Time of the Lissajous figure animation; a new model starts it again.
    double LissajousTime = 0;
    // Camera: the eye stands at z = EyeDistance + Zoom and looks at z = Zoom,
    // both shifted sideways by (ViewShiftX, ViewShiftY).
    double Zoom = 0;
    double EyeDistance = 5.0;
    double FieldOfViewY = 45.0;
    double ViewShiftX = 0, ViewShiftY = 0;
    double DragShiftAccumX = 0, DragShiftAccumY = 0;  // pixels of shift drags
    bool OrthoProjection = false;

    // Orientation: ViewRotation is always Qrot(ViewQuaternion).
    TQuaternion ViewQuaternion{1, 0, 0, 0};
    TRotmat ViewRotation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    TQuaternion DragQuaternion{1, 0, 0, 0};       // result of the last composition
    TQuaternion LocalViewQuaternion{1, 0, 0, 0};  // the last increment

    TRectangle FViewport;  // (0, 0, client width, client height), set at resize

    // The scroll bars: ScrollBar1 zoom (-400..400), ScrollBar2 horizontal and
    // ScrollBar3 vertical rotation (-180..180).
    ScrollBarState ScrollBar1{-400, 400, 0, true, "Zoom"};
    ScrollBarState ScrollBar2{-180, 180, 0, true, "Horizontally Rotate Viewpoint"};
    ScrollBarState ScrollBar3{-180, 180, 0, true, "Vertically Rotate Viewpoint"};
    int PrevScrollBar2Pos = 0, PrevScrollBar3Pos = 0;

    // Mouse and passes.
    TPoint LastMousePos;
    bool ShiftKeyDown = false, AltKeyDown = false;
    bool MouseDragRotating = false;  // a rotating drag step is repainting
    bool MouseButtonDown = false;    // left button held over the view
    bool PickingPass = false;        // the selection pass of a click runs
    bool AutoRotation = false;       // automatic rotation or Lissajous motion runs
    bool AutoRotX = false, AutoRotY = false, AutoRotZ = false, AutoRot111 = false;
    // Spin parameter: grows by spinRate at each idle pass of a spin; the model
    // stands at SpinAngle / 10 radians about the spin axis. Never reset.
    double SpinAngle = 0;
    bool ViewPointLock = false;      // "Lock View Point" of the view point controller
    bool PickAtomsNotBonds = true;

    // Worksheet background (white, or cream in orthographic projection).
    bool WorksheetCream = false;
};

}  // namespace vx
