#pragma once
// Choosing the reader of a structure file, and the roads a file takes to it:
// the command line and a file dropped on the main window.
#include <string>
#include <vector>

#include "io/LoadRules.h"

namespace vx {

struct Session;

// Loads s.Load.CurrentFileName with the reader its extension (and for ".out",
// ".log" and ".xyz" its content) selects; a file of any other type keeps the
// model on the screen and says why. Repaints once at the end.
void SelectLoadEngine(Session& s);

// The file named first on the command line: the same readers, and a
// formatted checkpoint, cube or GAMESS punch goes to the command in `items`
// of the menu item that reads it (as a drop does); a file that loads nothing
// gets a line saying why and what reads it. No repaint.
void CommandLineWakeUp(Session& s, const std::string& firstArgument, const MenuItemReaders& items = {});

// Files dropped on the main window: the first one is loaded; the others are
// ignored. Sets CurrentFileName and LastDropFolder, logs a separator and the
// path, and dispatches as the command line does; repaints at the end.
void WMDropFiles(Session& s, const std::vector<std::string>& paths, const MenuItemReaders& items = {});

}  // namespace vx
