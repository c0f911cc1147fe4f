#pragma once
// The windows that set the main view's motions: "3D Lissajous Curve
// Parameters" (TForm141), opened by Utilities > "Lissajous Motion", and
// "Spinning Rate" (TForm10). Form objects hold the controls' state; their
// methods are the windows' handlers.
#include <array>
#include <string>

#include "common/ScrollBarCtl.h"

namespace vx {

struct Session;

class LissajousForm {
public:
    explicit LissajousForm(Session& s);

    // Bars 1..3 the frequencies (x10), 5 and 6 the phases (x100), 7 the
    // time step (x1000); each bar's Edit is the box of the same number.
    static constexpr int kBars[] = {1, 2, 3, 5, 6, 7};
    ScrollBarCtl& Bar(int k) { return Bars[size_t(k - 1)]; }
    // A bar moved (its change handler runs when the position changes): the
    // box shows the value; "Apply New Parameters" is enabled, "Save
    // Setting" disabled, nothing is applied yet.
    void MoveBar(int k, int position);
    // A box typed into: the same enabling, nothing applied.
    void EditChange(int k, const std::string& text);
    void Button1Click();  // "Apply New Parameters"; a box that is no number throws
    void Button3Click();  // "Default Setting"
    void Button4Click();  // "Save Setting": the applied values to Lissajous.ini
    void Button5Click();  // "Halt" / "Run"
    void Button2Click();  // "Close"
    void FormClose();

    std::array<ScrollBarCtl, 7> Bars;  // bar 4 is not used
    bool Button1Enabled = false, Button4Enabled = false;
    // What "Apply New Parameters" and "Save Setting" wait for while grey.
    static constexpr const char* Button1Why = "Waits for a parameter changed by its bar or box.";
    static constexpr const char* Button4Why = "Waits for new parameters applied: \"Apply New Parameters\".";
    std::string Button5Caption = "Halt";
    bool Closed = false;

private:
    void Changed();
    Session& ses_;
};

// Utilities > "Lissajous Motion": nothing while the view point is locked;
// otherwise the spin ends, "Spin About" is disabled, the window opens from
// the parameters and the motion starts at the next idle pass.
void ViewAlong3DLissajousCurve1Click(Session& s);
// The Lissajous window closed by any route; nothing when none is open.
void CloseLissajousWindow(Session& s);
// One step of the Lissajous motion: the view seen from the curve's point at
// the next time. Where the direction is undefined (all three sines vanish)
// the orientation stays.
void LissajousStep(Session& s);

class SpinningRateForm {
public:
    explicit SpinningRateForm(Session& s);
    // TMainForm.SpinningRate1Click: the bar from spinRate (its change
    // handler runs when it moves), the rate kept for "Cancel", the item disabled.
    void Open();
    void MoveBar(int position);  // 0..500, hundredths of the rate
    void Button1Click();         // "Apply"
    void Button2Click();         // "Cancel": the rate of before
    void FormClose();

    ScrollBarCtl ScrollBar1;  // its Edit is Edit1
    double tmpSpinRate = 0;
    bool Closed = false;

private:
    Session& ses_;
};

}  // namespace vx
