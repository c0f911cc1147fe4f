#pragma once
// The edit tool box (Form41) as logic: one radio group of the eighteen
// entries of Edit > Atom, Bond, Group and Replace H with. Choosing an entry
// checks its menu item without running the item's handler. The box is open
// while "Open Edit Tool Box" is disabled; s.Modes holds its selection and
// place, which the Qt window mirrors.
#include <array>
#include <string_view>

namespace vx {

struct Session;

// The entries' texts, in the box's order (the menu items are the first 18 of
// kEditModeItems).
inline constexpr std::array<std::string_view, 18> kToolBoxTexts = {
    "Move Atom", "Delete Atom", "Change Atom", "Add Hydrogen", "Make Bond", "Delete Bond",
    "Move Gr. along ...", "Move Gr. with ... ", "Rotate Group ...", "CH3", "C(sp2)H2", "C(sp)H",
    "Phenyl", "Glycosyl", "OH", "Formyl", "NH2", "User Defined"};

// Edit > "Open Edit Tool Box": the box at F41Top, F41Left, on top when
// F41StayOnTop, showing the checked mode; the item is disabled while it is open.
void ShowEditToolBox1Click(Session& s);
// RadioGroup1: entry `index` (0..17) chosen.
void EditToolBoxEntryClick(Session& s, int index);
// "Reset Radio Buttons".
void EditToolBoxResetClick(Session& s);
// The box closes at `top`, `left`: the item is enabled again, the place kept.
void EditToolBoxClose(Session& s, int top, int left);

}  // namespace vx
