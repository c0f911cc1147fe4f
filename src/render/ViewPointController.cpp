/*
 * Runs a window that sets the view from a typed or scrolled viewpoint, and can lock the view.
 * Three bars hold the coordinates in tenths, and any change to them replaces the whole
 * orientation, discarding earlier mouse turns. The fourth bar mirrors the main zoom bar in both
 * directions. ViewController1Click creates the form and CloseViewPointController releases it;
 * while Form84 is set, a further open request does nothing.
 */
#include "render/ViewPointController.h"

#include <algorithm>
#include <cmath>

#include "common/Text.h"
#include "render/Animation.h"
#include "render/ViewControl.h"
#include "render/ViewMath.h"
#include "session/Session.h"

namespace vx {

ViewPointControllerForm::ViewPointControllerForm(Session& s) : ses_(s) {
    for (int k = 1; k <= 3; ++k) {
        Bar(k).Min = -200;
        Bar(k).Max = 200;
        Bar(k).Position = 10;  // design: the point (1, 1, 1)
    }
    Bar(4).Min = -400;
    Bar(4).Max = 400;
    Bar(4).Position = 0;
    Readouts.fill("");
}

void ViewPointControllerForm::FormCreate() {
    MoveBar(4, ses_.View.ScrollBar1.Position);
    // The edits are filled by hand, because a bar that has not moved runs no handler to do it.
    for (int k = 1; k <= 3; ++k) Bar(k).Edit = FloatToStr(Bar(k).Position / 10.0);
    Bar(4).Edit = IntToStr(Bar(4).Position);
    S1 = Bar(1).Position / 10.0;
    S2 = Bar(2).Position / 10.0;
    S3 = Bar(3).Position / 10.0;
    ApplyNewViewPoint();
    ses_.FormPaint();
}

void ViewPointControllerForm::MoveBar(int k, int position) {
    if (k < 1 || k > 4 || !Bar(k).SetPosition(position)) return;
    if (k == 4) ScrollBar4Change();
    else ViewPointBarChange(k);
}

void ViewPointControllerForm::ViewPointBarChange(int k) {
    Bar(k).Edit = FloatToStr(Bar(k).Position / 10.0);
    S1 = Bar(1).Position / 10.0;
    S2 = Bar(2).Position / 10.0;
    S3 = Bar(3).Position / 10.0;
    ApplyNewViewPoint();
}

void ViewPointControllerForm::ScrollBar4Change() {
    ViewState& v = ses_.View;
    if (v.OrthoProjection && Bar(4).Position < 0) Bar(4).Position = 0;
    v.Zoom = Bar(4).Position;
    // This moves the main bar, whose handler calls back through FollowMainZoomBar; the echo ends
    // at the latest in SetBar, which finds the position already set.
    SetScrollBar1Position(ses_, Bar(4).Position);
    Bar(4).Edit = IntToStr(Bar(4).Position);
    ses_.FormPaint();
}

void ViewPointControllerForm::ApplyNewViewPoint() {
    ViewState& v = ses_.View;
    s = std::sqrt(S1 * S1 + S2 * S2 + S3 * S3);
    // The origin shows the model unturned.
    if (!ViewFromDirection(S1, S2, S3, v.ViewQuaternion)) v.ViewQuaternion = {1, 0, 0, 0};
    Qrot(v.ViewRotation, v.ViewQuaternion);
    ses_.FormPaint();
}

void ViewPointControllerForm::SetS(int k) {
    double& target = k == 1 ? S1 : k == 2 ? S2 : S3;
    target = StrToFloat(Bar(k).Edit);
    // Clamped before the conversion to int. A typed 2.34 becomes bar position 23, and if that
    // moves the bar, its handler rewrites the edit as 2.3; 35 is held at 200, which is 20.
    const double tenths = std::clamp(target * 10, double(Bar(k).Min), double(Bar(k).Max));
    MoveBar(k, int(Round(tenths)));
}

void ViewPointControllerForm::Button2Click() {
    SetS(1);
    SetS(2);
    SetS(3);
    ApplyNewViewPoint();
}

void ViewPointControllerForm::Button1Click() {
    for (int k = 1; k <= 3; ++k) Bar(k).Edit = "1";
    Bar(4).Edit = "20";
    for (int k = 1; k <= 3; ++k) MoveBar(k, 10);
    MoveBar(4, 20);
    // Set explicitly, since a bar already at 10 runs no handler and a typed fraction could remain.
    S1 = S2 = S3 = 1;
    ApplyNewViewPoint();
}

void ViewPointControllerForm::CheckBox1Click(bool checked) {
    CheckBox1 = checked;
    StopMotion(ses_);
    if (checked) Lock();
    else Unlock();
}

void ViewPointControllerForm::Lock() {
    // Lock and Unlock must alternate: a second Lock would save the false written below and lose
    // the user's setting.
    tmpAutoZoom = ses_.Set.AutoZoom;
    ses_.Set.AutoZoom = false;
    ses_.Menu.SetEnabled("AutoZoom1", false);
    for (ScrollBarCtl& b : Bars) b.Enabled = false;
    Button1Enabled = false;
    // The main window's three bars are disabled while the lock holds.
    ses_.View.ViewPointLock = true;
}

void ViewPointControllerForm::Unlock() {
    ses_.Set.AutoZoom = tmpAutoZoom;
    ses_.Menu.SetEnabled("AutoZoom1", true);
    for (ScrollBarCtl& b : Bars) b.Enabled = true;
    Button1Enabled = true;
    ses_.View.ViewPointLock = false;
}

void ViewPointControllerForm::FormClose() {
    ses_.Anim.ViewControllerOpen = false;
    // Unlock runs only if the box is checked; otherwise tmpAutoZoom holds no current value and
    // would overwrite the setting.
    if (CheckBox1) {
        CheckBox1 = false;
        Unlock();
    }
    ses_.View.ViewPointLock = false;
    ses_.Menu.SetEnabled("ViewController1", true);
    Closed = true;
}

void ViewPointControllerForm::FillReadouts() {
    const ViewState& v = ses_.View;
    const TQuaternion& q = v.ViewQuaternion;
    const auto put = [this](int edit, double value) { Readouts[size_t(edit - 5)] = FormatFixed(value, 3, 4); };
    // The total turn in radians. The clamp is needed because repeated products can drift slightly
    // past 1, where acos has no result.
    put(5, 2 * std::acos(std::clamp(q[0], -1.0, 1.0)));
    for (int k = 1; k <= 3; ++k) put(5 + k, q[size_t(k)]);
    // The third matrix row is the model direction that faces the viewer; for the viewpoint (1, 1,
    // 1) each part is about 0.577.
    put(9, v.ViewRotation[2]);
    put(10, v.ViewRotation[6]);
    put(11, v.ViewRotation[10]);
    for (int k = 0; k < 16; ++k) put(12 + k, v.ViewRotation[size_t(k)]);
}

void ViewController1Click(Session& s) {
    if (s.Anim.Form84) return;
    s.Anim.Form84 = std::make_unique<ViewPointControllerForm>(s);
    s.Anim.Form84->FormCreate();
    // Set only after FormCreate, so the main zoom bar does not drive the form while it is being
    // set up.
    s.Anim.ViewControllerOpen = true;
    s.Menu.SetEnabled("ViewController1", false);
    // The read-outs show the orientation from the start, not only from the
    // next frame.
    s.Anim.Form84->FillReadouts();
}

void CloseViewPointController(Session& s) {
    if (!s.Anim.Form84) return;
    // Taken out of the session first, so Form84 is already empty while FormClose runs; the form is
    // destroyed on return.
    auto form = std::move(s.Anim.Form84);
    if (!form->Closed) form->FormClose();
}

void FollowMainZoomBar(Session& s, int position) {
    if (s.Anim.ViewControllerOpen && s.Anim.Form84) s.Anim.Form84->MoveBar(4, position);
}

}  // namespace vx
