#pragma once
// The program's start-up without windows, for the whole-process benchmarks:
// the memory policy, the program's folder with the shipped files installed,
// and (once the session is made there) the menu table and the main window's
// creation as logic.
#include <filesystem>
#include <system_error>

#include "app/AppFolder.h"
#include "app/MainFormCreate.h"
#include "app/MemoryPolicy.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vxbench {

inline std::filesystem::path HeadlessAppFolder() {
    vx::KeepFreedMemoryInProcess();
    std::error_code ec;
    const auto exeDir = std::filesystem::canonical("/proc/self/exe", ec).parent_path();
    const auto appFolder = vx::ResolveAppFolder(exeDir);
    vx::InstallShippedFiles(exeDir, appFolder);
    return appFolder;
}

inline void HeadlessMainForm(vx::Session& s) {
    vx::LoadMenuTable(s.Menu);
    vx::MainFormCreate(s, 0);
}

}  // namespace vxbench
