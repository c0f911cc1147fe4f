/*
 * Turns the main view one step per idle pass and keeps the spin flags in line with the menu. A
 * menu click or StopMotion sets flags in ViewState; AppIdle reads them on its next pass, turns the
 * view through SpinStep or LissajousStep and then lets a rotation series save the result.
 * Switching the motion off by either path also ends a running rotation series, which gives back
 * the spin rate.
 */
#include "render/Animation.h"

#include <cmath>

#include "render/Capture.h"
#include "render/MotionForms.h"
#include "render/ViewMath.h"
#include "session/Session.h"

namespace vx {

bool SpinStep(ViewState& v, double spinRate) {
    if (!v.AutoRotX && !v.AutoRotY && !v.AutoRotZ && !v.AutoRot111) return false;
    v.SpinAngle += spinRate;
    // A unit quaternion holds the cosine and sine of half the turn, so the divisor 20 gives
    // SpinAngle / 10 radians: at SpinAngle 10 the half angle is 0.5 and the turn 1 radian.
    const double c = std::cos(v.SpinAngle / 20), sn = std::sin(v.SpinAngle / 20);
    if (v.AutoRotX) v.ViewQuaternion = {c, sn, 0, 0};
    else if (v.AutoRotY) v.ViewQuaternion = {c, 0, sn, 0};
    else if (v.AutoRotZ) v.ViewQuaternion = {c, 0, 0, sn};
    else {
        // Three equal parts keep the quaternion at unit length, since 3 * k * k equals sn * sn.
        const double k = sn / std::sqrt(3.0);
        v.ViewQuaternion = {c, k, k, k};
    }
    Qrot(v.ViewRotation, v.ViewQuaternion);
    return true;
}

bool IdleWanted(const Session& s) {
    return s.View.AutoRotation || s.Frames.MultiFrameMode || s.Windows.ShowAtomHighlight;
}

bool AppIdle(Session& s) {
    bool again = false;
    if (s.View.AutoRotation) {
        // The Lissajous motion runs while its window is open (the item
        // disabled) and not halted.
        if (!SpinStep(s.View, s.Set.spinRate) && !s.Menu.Enabled("ViewAlong3DLissajousCurve1") &&
            s.Anim.LissajousRunning)
            LissajousStep(s);
        // A frame of a rotation series shows the orientation just set.
        RotationSeriesStep(s);
        again = true;
    }
    // A rotation series whose spin was stopped ends with the rate of before.
    if (!s.View.AutoRotation) EndRotationSeries(s);
    if (s.Frames.MultiFrameMode || s.Windows.ShowAtomHighlight) again = true;
    return again;
}

namespace {

constexpr const char* kSpinItems[] = {"AutoRotationaboutX1", "AutoRotationaboutY1", "AutoRotationaboutZ1", "N111Axis1"};

void SpinItemClick(Session& s, const char* item, bool ViewState::*axis) {
    ViewState& v = s.View;
    if (v.ViewPointLock) return;
    const bool on = s.Menu.Checked(item);
    v.AutoRotX = v.AutoRotY = v.AutoRotZ = v.AutoRot111 = false;
    v.*axis = on;
    v.AutoRotation = on;
    if (!on) EndRotationSeries(s);
}

}  // namespace

void AutoRotationaboutX1Click(Session& s) { SpinItemClick(s, "AutoRotationaboutX1", &ViewState::AutoRotX); }
void AutoRotationaboutY1Click(Session& s) { SpinItemClick(s, "AutoRotationaboutY1", &ViewState::AutoRotY); }
void AutoRotationaboutZ1Click(Session& s) { SpinItemClick(s, "AutoRotationaboutZ1", &ViewState::AutoRotZ); }
void N111Axis1Click(Session& s) { SpinItemClick(s, "N111Axis1", &ViewState::AutoRot111); }

void StopMotion(Session& s) {
    ViewState& v = s.View;
    // Unlike the menu items, this ignores ViewPointLock.
    v.AutoRotX = v.AutoRotY = v.AutoRotZ = v.AutoRot111 = false;
    for (const char* item : kSpinItems) s.Menu.SetChecked(item, false);
    v.AutoRotation = false;
    EndRotationSeries(s);
    CloseLissajousWindow(s);
}

}  // namespace vx
