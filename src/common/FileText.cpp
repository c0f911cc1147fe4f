#include "common/FileText.h"

#include "common/HugePages.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace vx {

bool FileExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

std::string InFolder(std::string_view folder, std::string_view name) {
    std::string r(folder);
    if (r.empty()) return std::string(name);
    const char sep = (r.find('\\') != std::string::npos && r.find('/') == std::string::npos) ? '\\' : '/';
    if (r.back() != '/' && r.back() != '\\') r.push_back(sep);
    r.append(name);
    return r;
}

std::string DriveText(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        return UpperCase(path.substr(0, 2));
    return {};
}

bool ReadWholeFile(const std::filesystem::path& p, std::string& out) {
    out.clear();
    // A folder opens as a stream here but has no text; its "size" is nonsense.
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    // A large model's file is megabytes of fresh pages: advised as huge
    // pages, they are mapped a few at a time instead of a fault per 4 KiB.
    out.reserve(size_t(size));
    AdviseHugePages(out.data(), size_t(size));
    // So is the heap: the model made of a file this large fills it (a fault
    // per 4 KiB page cost a 99 999-atom PDB load some 12 000 faults).
    if (size_t(size) >= kHugePageAdviceBytes) AdviseHugePagesOnHeap();
    out.resize(size_t(size));
    if (size > 0 && !in.read(out.data(), size)) {
        out.clear();
        return false;
    }
    return true;
}

bool LoadLines(const std::filesystem::path& p, StringList& out) {
    std::string text;
    if (!ReadWholeFile(p, text)) return false;
    out = SplitLines(text);
    return true;
}

bool WriteWholeFileAtomic(const std::filesystem::path& p, std::string_view content) {
    std::error_code ec;
    const auto dir = p.has_parent_path() ? p.parent_path() : std::filesystem::current_path(ec);
    const auto tmp = dir / ("." + p.filename().string() + ".tmp" + std::to_string(::getpid()));
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(content.data(), std::streamsize(content.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, p, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

bool MakeFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

bool SaveLines(const std::filesystem::path& p, const StringList& lines, std::string_view eol) {
    return WriteWholeFileAtomic(p, JoinLines(lines, eol));
}

}  // namespace vx
