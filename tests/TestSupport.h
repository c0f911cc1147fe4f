#pragma once
// Helpers shared by the tests: fixture paths, the shared real-file folder,
// temporary folders.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace vxtest {

inline std::filesystem::path TestData(const std::string& name) {
    return std::filesystem::path(VEXIL_TEST_DATA) / name;
}

// Real files written by other programs live beside the clone; tests that need
// them skip (GTEST_SKIP) when the folder is absent.
// VEXIL_SHARED_DATA in the environment names another folder (a worktree
// that does not sit beside it).
inline std::filesystem::path SharedDataFolder() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    return (env && *env) ? std::filesystem::path(env) : std::filesystem::path(VEXIL_SHARED_DATA);
}
inline std::filesystem::path SharedData(const std::string& name) { return SharedDataFolder() / name; }
inline bool HaveSharedData() { return std::filesystem::exists(SharedDataFolder()); }
// The shared repro files of bad input among `names` that the shared data
// holds; a line says which are absent and not run.
inline std::vector<std::filesystem::path> SharedRepros(std::initializer_list<const char*> names) {
    std::vector<std::filesystem::path> out;
    for (const char* name : names) {
        const std::filesystem::path p = SharedData(name);
        if (std::filesystem::exists(p))
            out.push_back(p);
        else
            std::cout << "shared repro file absent, not run: " << p.string() << "\n";
    }
    return out;
}
// The FMO output of 7JY4 among those files, which several chart tests read.
inline constexpr const char* k7JY4Log = "fmo/7JY4_W47_A_702_FMO_5_H.log";

// Writes a file byte for byte.
inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// The whole content of a file; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A fresh empty folder under the system temp folder, removed when the object dies.
class TempDir {
public:
    TempDir() {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path_ = base / ("vexil-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++) + "-" + std::to_string(i));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempDir() { std::error_code ec; std::filesystem::remove_all(path_, ec); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    static int& counter() { static int c = 0; return c; }
    std::filesystem::path path_;
};

}  // namespace vxtest

