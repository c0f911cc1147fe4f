#pragma once
// "Scale Color" (Form147): edits one of the twelve NEDA level colours with
// three bars, applies it for the session or saves all twelve to NBONEDA.ini,
// and "Cancel" brings back the saved copies. Created hidden at start; only a
// legend swatch of the NEDA window shows it.
namespace vx {

struct Session;
struct ProbeResultState;
struct ScaleColorForm;

// Opens the window on level 1 .. 12: title, preview, components and bars.
void ScaleColorOpen(ProbeResultState& p, int level);
void ScaleColorBarChange(ScaleColorForm& f, int bar, int position);  // bar 0..2
void ScaleColorCheckBox1Click(ScaleColorForm& f, bool checked);
// "Temporarily Apply" / "Apply and Save". False when NBONEDA.ini could not be
// written (a message says so; the colour is applied all the same).
bool ScaleColorButton1Click(Session& s);
// "Cancel": every level back to its saved copy, the window hidden.
void ScaleColorButton2Click(Session& s);

}  // namespace vx
