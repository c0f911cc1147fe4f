#pragma once
// Handing a command's work over to a window or a reader that another part of
// the program builds. A window is reached by its form name through the window
// service, a reader or other routine by its name in Routines(). While no row
// exists for it, the command has run its guards and prefill, changes nothing
// more and says in one worksheet line that the tool is not built yet.
#include <string_view>

#include "session/CommandTable.h"

// ToolNotBuiltYet, the line a command writes while its tool is missing.
#include "app/ModelTools.h"

namespace vx {

struct Session;

// The routines of other areas that the main menu hands work to ("LoadGaussianCube4MO",
// "LoadMOPACOutput4OptGeometry", ...), one row each once built.
const CommandTable& Routines();

// Runs the routine named `routine`; without one, the not-built line names
// `caption`. True when it ran.
bool RunRoutine(Session& s, std::string_view routine, std::string_view caption);
// Whether a routine or a window of that name is built.
bool RoutineAvailable(std::string_view routine);
bool FormAvailable(Session& s, std::string_view formName);
// Shows the window `formName`; without one, the not-built line names
// `caption`. True when it was shown.
bool OpenForm(Session& s, std::string_view formName, std::string_view caption);

// Shows a window that its menu item waits for: the item is disabled while
// the window is open (the window's close enables it again).
bool OpenFormDisabling(Session& s, std::string_view formName, const char* item, std::string_view caption);

}  // namespace vx
