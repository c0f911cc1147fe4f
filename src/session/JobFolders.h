#pragma once
// Where jobs write: each outside program's job folder is Jobs/<program> under
// the program folder ("Jobs/MOPAC", "Jobs/TINKER", ...), made when a job first
// needs it. A job never writes into the folder its program lies in.
#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

struct Session;

// Jobs/<program> under the program folder (not made).
std::filesystem::path JobFolder(const Session& s, std::string_view program);

// Makes `folder` (and its parents) when missing; false with `why` naming it
// when it cannot be made or written.
bool MakeJobFolder(const std::filesystem::path& folder, std::string& why);

// The worksheet line that follows a job's start: where its files are.
std::string JobFilesLine(const std::filesystem::path& folder);

}  // namespace vx
