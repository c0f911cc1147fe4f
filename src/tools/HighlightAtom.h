#pragma once
// Miscellaneous > "Highlight Specified Atom" (Form49): a green box around the
// chosen atom in the main view and its coordinates, from the usual, the
// long-format or the stationary-point set, with three or six decimals.
//
// The window is open while s.Tools.Form49 holds a form and
// s.Windows.ShowAtomHighlight is set; every rebuild clears the flag.
#include <string>

namespace vx {

struct Session;
struct HighlightForm;

// Opens the window with `f` (its list, atom 1's usual coordinates and the
// radio buttons' states); sets ShowAtomHighlight and disables the menu item.
void OpenHighlightAtom(Session& s, HighlightForm f);
HighlightForm* HighlightAtomForm(Session& s);

// ComboBox1: only a listed number changes the atom; other text is refused
// and the selection stays.
void HighlightSelect(Session& s, const std::string& text);
void HighlightSixDigits(Session& s, bool checked);  // CheckBox1
void HighlightCoordinateSet(Session& s, int set);   // RadioButton1..3
// Label7..Label9 from the chosen atom, set and format.
void ShowCoordinates(Session& s);
void HighlightClose(Session& s);                    // FormClose

}  // namespace vx
