#pragma once
// The "Change Atom" window (Form13) and the "Move Atom" window (Form19) as
// logic: what their buttons and bars do to the model. Both are created
// hidden at start, shown by a pick in their mode and hidden by their buttons
// and close boxes; the Qt windows mirror s.ChangeAtom and s.MoveAtom.
#include <array>
#include <string_view>

namespace vx {

struct Session;

// After atoms moved or changed: local structure viewer 1 (when open), the
// main view, and the closely-located list (while its window is open) follow.
void RefreshAfterMove(Session& s);

// ---- Change Atom ----------------------------------------------------------------
// Captions of RadioButton1..RadioButton12.
inline constexpr std::array<std::string_view, 12> kChangeAtomButtons = {"H", "C", "N", "O", "Si", "P",
                                                                         "S", "F", "Cl", "Br", "I", "X"};
// A click on element button `n` (1..12): checks it; "H".."I" empty Edit1.
void ChangeAtomRadioClick(Session& s, int n);
// "Apply": the atom takes the chosen symbol, properties and atom lines follow,
// Undo ends, the after-edit reset runs, the window hides.
void ChangeAtomApply(Session& s);
// "Cancel": ends the mode and hides the window.
void ChangeAtomCancel(Session& s);
// The close box only hides the window.
void ChangeAtomClose(Session& s);

// ---- Move Atom -------------------------------------------------------------------
// Bar `axis` (0 X, 1 Y, 2 Z) moved to `position`: the atom follows by
// (position - previous) / 100 Angstrom, its bonds with it.
void MoveAtomBarChange(Session& s, int axis, int position);
// Recomputes length and orientation of the bonds of MoveAtomSerial.
void MoveAtomRecalcBond(Session& s);
// View buttons 1..6: along X, Y, Z, -X, -Y, -Z.
void MoveAtomViewAlong(Session& s, int button);
// "Apply": the atom stays; "Cancel": it goes back; the close box after a
// move keeps it where it is and, like "Apply", invalidates the stored
// coordinate sets.
void MoveAtomApply(Session& s);
void MoveAtomCancel(Session& s);
void MoveAtomClose(Session& s);

}  // namespace vx
