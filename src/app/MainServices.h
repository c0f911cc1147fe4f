#pragma once
// Main window services that are logic: erasing the worksheet and the edit
// tool box's selection that follows the checked edit item.
#include <optional>

namespace vx {

struct Session;
class MenuState;

// Miscellaneous > Worksheet > "Erase": removes every line of the worksheet.
void EraseWorksheetClick(Session& s);

// The edit tool box's entry for the first checked edit item, in the order
// "Move Atom" 0 ... "User Defined Substituent" 17; -1 when none is checked.
int EditToolBoxIndex(const MenuState& menu);
// TMainForm.RefreshEditBox: the entry the open edit tool box selects; nothing
// while the box is closed ("Open Edit Tool Box" enabled).
std::optional<int> RefreshEditBox(const Session& s);

}  // namespace vx
