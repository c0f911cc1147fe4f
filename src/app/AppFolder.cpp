#include "app/AppFolder.h"

#include <cstdlib>
#include <system_error>

#include <unistd.h>

namespace vx {

std::filesystem::path ResolveAppFolder(const std::filesystem::path& executableDir) {
    std::error_code ec;
    if (const char* home = std::getenv("VEXIL_HOME"); home && *home) {
        std::filesystem::path p(home);
        std::filesystem::create_directories(p, ec);
        return p;
    }
    if (!executableDir.empty() && access(executableDir.c_str(), W_OK) == 0) return executableDir;
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = std::filesystem::path(h) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path(ec);
    }
    auto p = base / "vexil";
    std::filesystem::create_directories(p, ec);
    return p;
}

}  // namespace vx
