#pragma once
// Whole-file reading and writing. Files are read at once; writes go to a
// temporary file beside the target that then replaces it, so a failed write
// never leaves a half-written file.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/Text.h"

namespace vx {

bool FileExists(const std::filesystem::path& p);
// A file in a folder of the settings: the folder may be written in Linux
// ("/usr/bin") or Windows form ("C:\\ff71g"), with or without a trailing
// separator; the name is joined with the folder's own separator.
std::string InFolder(std::string_view folder, std::string_view name);
// The upper-cased drive of a path ("c:\\x" gives "C:"), empty for a path
// without one (every Linux path).
std::string DriveText(std::string_view path);
bool ReadWholeFile(const std::filesystem::path& p, std::string& out);
// Reads a text file as lines (CR LF, LF or CR). False when it cannot be read.
bool LoadLines(const std::filesystem::path& p, StringList& out);
bool WriteWholeFileAtomic(const std::filesystem::path& p, std::string_view content);
// Makes `folder` and its missing parents; true when it is a folder afterwards.
bool MakeFolder(const std::filesystem::path& folder);
// Writes lines each followed by `eol` (CRLF unless a format says otherwise).
bool SaveLines(const std::filesystem::path& p, const StringList& lines, std::string_view eol = "\r\n");

}  // namespace vx
