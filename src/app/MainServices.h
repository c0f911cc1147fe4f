#pragma once
// Main window services that are logic: erasing the worksheet. (The edit tool
// box's selection that follows the checked edit item is RefreshEditBox in
// edit/EditModes.h.)

namespace vx {

struct Session;

// Miscellaneous > Worksheet > "Erase": removes every line of the worksheet.
void EraseWorksheetClick(Session& s);

}  // namespace vx
