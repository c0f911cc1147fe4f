#pragma once
// "Glycosyl Set" (Form30): the choice of sugar and anomer for the glycosyl
// edit mode. Its state is the edit modes' (s.Modes): GlycosylSetOpen while it
// is open, GlycosylAnomer ("alpha", "beta", empty while closed) and the
// checked sugar button GlycosylSugar (1..16). The edit mode opens it
// (OpenGlycosylSet); closing it ends the mode.
#include <array>
#include <string_view>

namespace vx {

struct Session;

// The sixteen sugar buttons, RadioButton1 .. RadioButton16.
inline constexpr std::array<std::string_view, 16> kGlycosylButtons = {
    "Allopyranosyl",  "Altropyranosyl",  "Glucopyranosyl",   "Mannopyranosyl", "Gulopyranosyl",  "Idopyranosyl",
    "Galactopyranosyl", "Talopyranosyl", "Psicofuranosyl",   "Fructofuranosyl", "Sorbofuranosyl", "Tagatofuranosyl",
    "Ribofuranosyl",  "Arabinofuranosyl", "Xylofuranosyl",   "Lyxofuranosyl"};

// The window is made: "Glucopyranosyl" checked (the anomer item follows
// GlycosylAnomer, which the opening set to "alpha").
void GlycosylSetCreate(Session& s);
// RadioGroup1: item 0 "Alpha-D-" gives "alpha", any other "beta".
void GlycosylSetRadioGroup1Click(Session& s, int itemIndex);
// The item RadioGroup1 shows: 0 while the anomer is "alpha", else 1.
int GlycosylSetAnomerItem(const Session& s);
// A sugar button (1..16) checked; other values are ignored.
void GlycosylSetSugarClick(Session& s, int button);
// The close box: the window is no longer open, the glycosyl mode ends (its
// item unchecked) and the anomer is cleared.
void GlycosylSetFormClose(Session& s);

}  // namespace vx
