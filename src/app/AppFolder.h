#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace vx {

// The program folder, where the settings files and work folders live:
// $VEXIL_HOME when set; else the executable's folder when it is writable (a
// build from source); else $XDG_DATA_HOME/vexil (~/.local/share/vexil).
// The folder is created when missing.
std::filesystem::path ResolveAppFolder(const std::filesystem::path& executableDir);

// The files shipped beside the program, copied into the program folder when
// it lies elsewhere and does not have them yet: the settings file
// ("DefaultVexil.ini") and the chart patterns ("Brush_BMP/BM-1.bmp" ...).
// A program folder set up so also gets "Vexil.ini" holding the same defaults,
// as a distribution ships it, so that the first start is quiet; a folder that
// already had "DefaultVexil.ini" gets no Vexil.ini, so a Vexil.ini the user
// removed later stays missing (and the start says so). A pattern file the
// folder lacks is added whenever it starts. A user's own files are never
// overwritten. Returns the names written (relative to the folder), in order.
std::vector<std::string> InstallShippedFiles(const std::filesystem::path& shippedDir,
                                             const std::filesystem::path& appFolder);

}  // namespace vx
