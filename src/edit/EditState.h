#pragma once
// Editing state kept between a pick and the window that finishes the edit.
#include <string>

namespace vx {

// The "Change Atom" window (Form13) as the atom edits preset it: the checked
// element button (1 "H", 2 "C", 3 "N", 4 "O", 5 "Si", 6 "P", 7 "S", 8 "F",
// 9 "Cl", 10 "Br", 11 "I", 12 "X" for any other symbol, which goes into
// Edit1), the element being changed and the atom's serial.
struct ChangeAtomState {
    int CheckedButton = 0;  // 0 = none yet
    std::string Edit1;
    std::string ChangeAtomElement;
    int ChangeAtomSerial = 0;
};

}  // namespace vx
