/*
 * Picks the folder that holds the program's settings and brings the shipped files into it. A
 * caller passes the path returned by the first function to the second as the destination, with the
 * executable's folder as the source. File system errors are taken in an error_code, so a file that
 * cannot be copied is passed over and left out of the returned list.
 */
#include "app/AppFolder.h"

#include <algorithm>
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
    // An empty path, as a caller gets when it could not resolve its own executable, skips this
    // choice and falls through to the data folders.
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
        // With skip_existing, copy_file returns false and sets no error when the target is already
        // there, so a name is listed only after a real copy.
        if (!fs::copy_file(from, appFolder / name, fs::copy_options::skip_existing, ec) || ec) continue;
        copied.emplace_back(name);
        if (fs::exists(appFolder / workingCopy, ec)) continue;
        if (fs::copy_file(from, appFolder / workingCopy, fs::copy_options::skip_existing, ec) && !ec)
            copied.emplace_back(workingCopy);
    }
    // The folders shipped beside the program (the chart patterns), file by
    // file: a file the folder lacks is added, none is replaced.
    static constexpr const char* kShippedFolders[] = {"Brush_BMP"};
    for (const char* folder : kShippedFolders) {
        const fs::path from = shippedDir / folder;
        if (!fs::is_directory(from, ec)) continue;
        std::vector<fs::path> files;
        for (const fs::directory_entry& e : fs::directory_iterator(from, ec))
            if (e.is_regular_file(ec)) files.push_back(e.path().filename());
        // Directory iteration has no fixed order; sorting makes the returned list repeatable. The
        // comparison is by text, so BM-10.bmp comes before BM-2.bmp.
        std::sort(files.begin(), files.end());
        if (files.empty()) continue;
        fs::create_directories(appFolder / folder, ec);
        // A plain file of the same name, for one, would leave no folder to copy into.
        if (!fs::is_directory(appFolder / folder, ec)) continue;
        for (const fs::path& name : files) {
            const fs::path to = appFolder / folder / name;
            if (fs::exists(to, ec)) continue;
            if (fs::copy_file(from / name, to, fs::copy_options::skip_existing, ec) && !ec)
                copied.push_back((fs::path(folder) / name).string());
        }
    }
    return copied;
}

}  // namespace vx
