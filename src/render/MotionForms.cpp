/*
 * Lets the user tune the two motions of the main view and advances the Lissajous motion step by
 * step. The Lissajous window edits text boxes; "Apply New Parameters" copies them into the
 * session's settings, which LissajousStep reads on each step and "Save Setting" writes to disk.
 * The spinning window works the other way round: a moved bar changes the rate at once and "Cancel"
 * puts the kept rate back. Closing a form sets its Closed flag; CloseLissajousWindow also frees
 * the Lissajous form.
 */
#include "render/MotionForms.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/Text.h"
#include "render/Animation.h"
#include "render/ViewMath.h"
#include "session/Session.h"

namespace vx {

namespace {

// The scale of each Lissajous bar: value = position / scale.
double LissajousScale(int k) { return k <= 3 ? 10.0 : k <= 6 ? 100.0 : 1000.0; }

// The Lissajous parameter behind bar k, in the order the boxes are read.
double& LissajousParameter(Settings& set, int k) {
    switch (k) {
        case 1: return set.w1;
        case 2: return set.w2;
        case 3: return set.w3;
        case 5: return set.p2;
        case 6: return set.p3;
        // Bar 7 lands here, and so would any number outside kBars, so callers must pass numbers
        // from kBars.
        default: return set.s;
    }
}

int BarPosition(const ScrollBarCtl& bar, double value) {
    // The clamp comes before the conversion, so a setting beyond the bar's range ends at its
    // limit: w1 = 12.5 gives 125 and the bar stops at 100.
    return int(Round(std::clamp(value, double(bar.Min), double(bar.Max))));
}

}  // namespace

// ---- "3D Lissajous Curve Parameters" --------------------------------------------

LissajousForm::LissajousForm(Session& s) : ses_(s) {
    for (int k : kBars) {
        // As values, the frequencies run from 0.1 to 10, the phases from 0 to 2 and the time step
        // from 0.001 to 0.1.
        Bar(k).Min = k == 5 || k == 6 ? 0 : 1;
        Bar(k).Max = k == 5 || k == 6 ? 200 : 100;
        Bar(k).Position = Bar(k).Min;
    }
}

void LissajousForm::Changed() {
    Button1Enabled = true;
    Button4Enabled = false;
}

void LissajousForm::MoveBar(int k, int position) {
    // A bar that does not move returns here, so its box keeps the text it had.
    if (k < 1 || k > 7 || k == 4 || !Bar(k).SetPosition(position)) return;
    Bar(k).Edit = FloatToStr(Bar(k).Position / LissajousScale(k));
    Changed();
}

void LissajousForm::EditChange(int k, const std::string& text) {
    if (k < 1 || k > 7 || k == 4) return;
    // The text is kept unparsed and the bar does not follow it. Button1Click reads the box, so the
    // box wins where the two differ.
    Bar(k).Edit = text;
    Changed();
}

void LissajousForm::Button1Click() {
    // Read in box order; a box that is no number stops here, the values
    // before it already taken.
    for (int k : kBars) LissajousParameter(ses_.Set, k) = StrToFloat(Bar(k).Edit);
    // Reached only when every box was a number; after a throw both buttons keep their state.
    Button1Enabled = false;
    Button4Enabled = true;
}

void LissajousForm::Button3Click() {
    // Bar positions in kBars order: frequencies 1, 1.3 and 1.7, phases 0 and 0.25, time step
    // 0.015.
    const int defaults[] = {10, 13, 17, 0, 25, 15};
    for (size_t i = 0; i < 6; ++i) MoveBar(kBars[i], defaults[i]);
    // MoveBar skips a bar already at its default, so text typed over its box would survive without
    // this pass.
    for (int k : kBars) Bar(k).Edit = FloatToStr(Bar(k).Position / LissajousScale(k));
    Changed();
}

void LissajousForm::Button4Click() {
    IniFile& ini = ses_.Ini("Lissajous.ini");
    const Settings& set = ses_.Set;
    ini.BeginUpdate();
    ini.WriteFloat("Freq", "w1", set.w1);
    ini.WriteFloat("Freq", "w2", set.w2);
    ini.WriteFloat("Freq", "w3", set.w3);
    ini.WriteFloat("Phase", "p2", set.p2);
    ini.WriteFloat("Phase", "p3", set.p3);
    ini.WriteFloat("TimeStep", "s", set.s);
    if (!ini.EndUpdate()) throw std::runtime_error("Cannot write " + ini.FileName().string());
    Button4Enabled = false;
}

void LissajousForm::Button5Click() {
    bool& running = ses_.Anim.LissajousRunning;
    running = !running;
    Button5Caption = running ? "Halt" : "Run";
}

void LissajousForm::Button2Click() { FormClose(); }

void LissajousForm::FormClose() {
    ses_.View.LissajousTime = 0;
    ses_.View.AutoRotation = false;
    ses_.Menu.SetEnabled("ViewAlong3DLissajousCurve1", true);
    ses_.Menu.SetEnabled("SpinAbout1", true);
    ses_.Anim.LissajousRunning = false;
    Closed = true;
}

void ViewAlong3DLissajousCurve1Click(Session& s) {
    if (s.View.ViewPointLock || s.Anim.Form141) return;
    StopMotion(s);
    s.Menu.SetEnabled("SpinAbout1", false);
    s.Anim.Form141 = std::make_unique<LissajousForm>(s);
    LissajousForm& f = *s.Anim.Form141;
    for (int k : LissajousForm::kBars)
        f.MoveBar(k, BarPosition(f.Bar(k), LissajousParameter(s.Set, k) * LissajousScale(k)));
    for (int k : LissajousForm::kBars) f.Bar(k).Edit = FloatToStr(f.Bar(k).Position / LissajousScale(k));
    // The moves above went through Changed, which enabled this button although nothing waits to be
    // applied yet.
    f.Button1Enabled = false;
    f.Button4Enabled = false;
    s.Anim.LissajousRunning = true;
    s.Menu.SetEnabled("ViewAlong3DLissajousCurve1", false);
    s.View.AutoRotation = true;
}

void CloseLissajousWindow(Session& s) {
    if (!s.Anim.Form141) return;
    auto form = std::move(s.Anim.Form141);
    // "Close" may have run FormClose already; a second run would switch AutoRotation off again.
    if (!form->Closed) form->FormClose();
}

void LissajousStep(Session& s) {
    const Settings& set = s.Set;
    ViewState& v = s.View;
    // Time advances before the direction is tested, so the next step leaves a point without
    // direction behind.
    v.LissajousTime += set.s;
    const double t = v.LissajousTime;
    const double a = std::sin(set.w1 * t), b = std::sin(set.w2 * t + set.p2), c = std::sin(set.w3 * t + set.p3);
    // Where the three sines vanish together (to rounding) the curve point
    // gives no direction: the orientation of the pass before stays.
    if (std::sqrt(a * a + b * b + c * c) < 1e-9 || !ViewFromDirection(a, b, c, v.ViewQuaternion)) return;
    Qrot(v.ViewRotation, v.ViewQuaternion);
}

// ---- "Spinning Rate" ----------------------------------------------------------

SpinningRateForm::SpinningRateForm(Session& s) : ses_(s) {
    ScrollBar1.Min = 0;
    ScrollBar1.Max = 500;
    ScrollBar1.Position = 6;
    ScrollBar1.Edit = "0.06";
}

void SpinningRateForm::Open() {
    MoveBar(BarPosition(ScrollBar1, ses_.Set.spinRate * 100));
    tmpSpinRate = ses_.Set.spinRate;
    ses_.Menu.SetEnabled("SpinningRate1", false);
}

// Unlike the Lissajous bars, this one applies its value and repaints at once: position 6 is a rate
// of 0.06.
void SpinningRateForm::MoveBar(int position) {
    if (!ScrollBar1.SetPosition(position)) return;
    ScrollBar1.Edit = FloatToStr(ScrollBar1.Position / 100.0);
    ses_.Set.spinRate = ScrollBar1.Position / 100.0;
    ses_.FormPaint();
}

void SpinningRateForm::Button1Click() {
    ses_.Set.spinRate = ScrollBar1.Position / 100.0;
    FormClose();
}

void SpinningRateForm::Button2Click() {
    ses_.Set.spinRate = tmpSpinRate;
    FormClose();
}

void SpinningRateForm::FormClose() {
    ses_.Menu.SetEnabled("SpinningRate1", true);
    Closed = true;
}

}  // namespace vx
