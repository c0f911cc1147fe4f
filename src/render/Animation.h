#pragma once
// Motion of the main view driven by the idle loop: the spin about a fixed
// axis chosen under Utilities > "Spin About", and the idle pass that turns
// the view and asks for one frame.
namespace vx {

struct Session;
struct ViewState;

// One spin step: SpinAngle grows by `spinRate` and the orientation is set
// outright to SpinAngle / 10 radians about the axis of the set flag
// (AutoRotX, AutoRotY, AutoRotZ or AutoRot111). Returns false, changing
// nothing, when no axis flag is set.
bool SpinStep(ViewState& v, double spinRate);

// True while the idle loop has work: a motion runs (AutoRotation), an
// animation frame of the normal-mode viewer is shown (MultiFrameMode) or the
// highlight box of a specified atom is shown (ShowAtomHighlight).
bool IdleWanted(const Session& s);

// TMainForm.AppIdle: one pass. Turns the view when a spin runs and returns
// true when the pass wants a frame drawn and to be called again at once.
bool AppIdle(Session& s);

// The four "Spin About" items. Each runs after the menu toggled its check:
// while the view point is locked only the check mark changes; otherwise the
// item's axis flag follows its check, the other three are cleared and
// AutoRotation follows the check (choosing the spinning item stops it).
void AutoRotationaboutX1Click(Session& s);
void AutoRotationaboutY1Click(Session& s);
void AutoRotationaboutZ1Click(Session& s);
void N111Axis1Click(Session& s);

// Ends every motion: the spin axes cleared and their items unchecked,
// AutoRotation off, the Lissajous window closed.
void StopMotion(Session& s);

}  // namespace vx
