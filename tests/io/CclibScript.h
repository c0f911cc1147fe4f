#pragma once
// Runs a Python script with Debian's cclib on shared data files, the
// yardstick the output readers are checked against.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Process.h"

namespace vxtest {

// Runs `script` as "/usr/bin/python3 script OUT FILE..." with the shared data
// files `files` (paths below the shared data folder); the lines it wrote to
// OUT, or nothing when python3 or its cclib is missing or the script failed.
inline std::optional<vx::StringList> RunCclibScript(const char* script, const std::vector<std::string>& files) {
    const std::string python = "/usr/bin/python3";
    if (!std::filesystem::exists(python)) return std::nullopt;
    TempDir dir;
    WriteText(dir / "cc.py", script);
    std::vector<std::string> args{(dir / "cc.py").string(), (dir / "cc.txt").string()};
    for (const auto& f : files) args.push_back(SharedData(f).string());
    const auto r = vx::RunAndWait(python, args);
    vx::StringList out;
    if (!r.started || r.exitCode != 0 || !vx::LoadLines(dir / "cc.txt", out)) return std::nullopt;
    return out;
}

}  // namespace vxtest
