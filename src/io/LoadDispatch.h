#pragma once
// Choosing the reader of a structure file, and the roads a file takes to it:
// the command line and a file dropped on the main window.
#include <string>
#include <vector>

namespace vx {

struct Session;

// Loads s.Load.CurrentFileName with the reader its extension (and for ".out",
// ".log" and ".xyz" its content) selects; a file of any other type keeps the
// model on the screen and says so. Repaints once at the end.
void SelectLoadEngine(Session& s);

// The file named first on the command line: the same readers, but a file of
// unknown type does nothing, and there is no repaint.
void CommandLineWakeUp(Session& s, const std::string& firstArgument);

// Files dropped on the main window: the first one is loaded; the others are
// ignored. Sets CurrentFileName and LastDropFolder, logs a separator and the
// path, and dispatches.
void WMDropFiles(Session& s, const std::vector<std::string>& paths);

}  // namespace vx
