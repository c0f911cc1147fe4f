#pragma once
// The program's home for a benchmark run: the shipped settings with the main
// window at a given size, as both DefaultVexil.ini and Vexil.ini.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace vxbench {

// With `centre`, a file loaded is moved to the middle of the view
// (AutoCentering=1), as the zoom to fill it already is by default.
inline bool WriteBenchIni(const std::filesystem::path& shipped, const std::filesystem::path& home, int width,
                          int height, bool centre = false) {
    std::ifstream in(shipped);
    if (!in) return false;
    std::ostringstream ini;
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("MFWidth=", 0) == 0) l = "MFWidth=" + std::to_string(width);
        if (l.rfind("MFHeight=", 0) == 0) l = "MFHeight=" + std::to_string(height);
        if (centre && l.rfind("AutoCentering=", 0) == 0) l = "AutoCentering=1";
        ini << l << "\n";
    }
    std::error_code ec;
    std::filesystem::create_directories(home, ec);
    for (const char* name : {"DefaultVexil.ini", "Vexil.ini"}) {
        std::ofstream out(home / name);
        out << ini.str();
        if (!out) return false;
    }
    return true;
}

}  // namespace vxbench
