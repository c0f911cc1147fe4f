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

std::vector<std::string> InstallShippedFiles(const std::filesystem::path& shippedDir,
                                             const std::filesystem::path& appFolder) {
    std::vector<std::string> copied;
    std::error_code ec;
    if (std::filesystem::equivalent(shippedDir, appFolder, ec)) return copied;
    for (const char* name : {"DefaultVexil.ini"}) {
        const auto from = shippedDir / name, to = appFolder / name;
        if (!std::filesystem::is_regular_file(from, ec) || std::filesystem::exists(to, ec)) continue;
        if (std::filesystem::copy_file(from, to, std::filesystem::copy_options::skip_existing, ec) && !ec)
            copied.emplace_back(name);
    }
    return copied;
}

}  // namespace vx
