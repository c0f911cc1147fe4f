#pragma once
// A temporary folder for a benchmark's generated files, removed at exit.
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace vxbench {

struct BenchFolder {
    std::filesystem::path dir;
    explicit BenchFolder(const std::string& tag) {
        dir = std::filesystem::temp_directory_path() / ("vexil-bench-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
};

}  // namespace vxbench
