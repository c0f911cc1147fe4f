#include "app/AppFolder.h"

#include <cstdlib>
#include <system_error>
#include <utility>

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
    namespace fs = std::filesystem;
    std::vector<std::string> copied;
    std::error_code ec;
    if (fs::equivalent(shippedDir, appFolder, ec)) return copied;
    // Each shipped file, then the working copy that a fresh folder gets beside it.
    static constexpr std::pair<const char*, const char*> kShipped[] = {{"DefaultVexil.ini", "Vexil.ini"}};
    for (const auto& [name, workingCopy] : kShipped) {
        const fs::path from = shippedDir / name;
        if (!fs::is_regular_file(from, ec) || fs::exists(appFolder / name, ec)) continue;
        if (!fs::copy_file(from, appFolder / name, fs::copy_options::skip_existing, ec) || ec) continue;
        copied.emplace_back(name);
        if (fs::exists(appFolder / workingCopy, ec)) continue;
        if (fs::copy_file(from, appFolder / workingCopy, fs::copy_options::skip_existing, ec) && !ec)
            copied.emplace_back(workingCopy);
    }
    return copied;
}

}  // namespace vx
