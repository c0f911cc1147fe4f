#pragma once
#include <filesystem>

namespace vx {

// The program folder, where the settings files and work folders live:
// $VEXIL_HOME when set; else the executable's folder when it is writable (a
// build from source); else $XDG_DATA_HOME/vexil (~/.local/share/vexil).
// The folder is created when missing.
std::filesystem::path ResolveAppFolder(const std::filesystem::path& executableDir);

}  // namespace vx
