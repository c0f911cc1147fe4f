#pragma once
// "View Point Controller" (TForm84): the main view seen from a point typed
// or set on three bars, its zoom bar kept equal to the main window's, the
// orientation read out at every frame, and "Lock View Point", which freezes
// the view against drags, the wheel and the motions. The form object holds
// the controls' state; its methods are the window's handlers.
#include <array>
#include <string>

#include "common/ScrollBarCtl.h"
#include "render/ViewState.h"

namespace vx {

struct Session;

class ViewPointControllerForm {
public:
    static constexpr int kReadouts = 23;  // Edit5 .. Edit27
    explicit ViewPointControllerForm(Session& s);

    // FormCreate: the zoom bar from the main window's, the view point from
    // the bars (design (1, 1, 1)) applied at once.
    void FormCreate();
    // Moves bar k (1..4), clamped; its change handler runs when the
    // position changes, as for a move by the user.
    void MoveBar(int k, int position);
    void Button1Click();  // "Default Setting": view point (1, 1, 1), zoom 20
    void Button2Click();  // "Set": the typed X, Y, Z; a text that is no number throws
    // "Lock View Point" clicked to `checked`.
    void CheckBox1Click(bool checked);
    void FormClose();
    // Sets the view orientation outright from S1, S2, S3 and repaints.
    void ApplyNewViewPoint();
    // Edit5 .. Edit27 from the view orientation ("%3.4f"): the turning
    // angle and the axis of the quaternion, the direction towards the
    // viewer, and the 16 matrix elements in storage order.
    void FillReadouts();

    ScrollBarCtl& Bar(int k) { return Bars[size_t(k - 1)]; }
    const std::string& Readout(int edit) const { return Readouts[size_t(edit - 5)]; }

    // Bars 1..3: the view point in tenths; bar 4: the zoom. Each bar's Edit
    // is Edit1..Edit4 (the first three typed by the user, Edit4 read-only).
    std::array<ScrollBarCtl, 4> Bars;
    std::array<std::string, kReadouts> Readouts;
    bool CheckBox1 = false;       // "Lock View Point"
    bool Button1Enabled = true;   // "Default Setting"
    // What the bars, their boxes and "Default Setting" wait for while grey.
    static constexpr const char* LockWhy = kViewPointLockWhy;
    bool tmpAutoZoom = false;     // AutoZoom kept while locked
    double s = 0;                 // distance of the last applied point
    double S1 = 0, S2 = 0, S3 = 0;
    bool Closed = false;

private:
    void ViewPointBarChange(int k);
    void ScrollBar4Change();
    void SetS(int k);
    void Lock();
    void Unlock();
    Session& ses_;
};

// Utilities > View > "View Point Controller": creates the form (at most one),
// runs its creation, sets ViewControllerOpen and disables the item.
void ViewController1Click(Session& s);
// The window closed by any route: the form's close handler, then the form is
// freed. Nothing when no controller is open.
void CloseViewPointController(Session& s);
// The main zoom bar moved: the controller's zoom bar follows while it is open.
void FollowMainZoomBar(Session& s, int position);

}  // namespace vx
