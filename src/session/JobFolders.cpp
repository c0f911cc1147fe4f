#include "session/JobFolders.h"

#include <unistd.h>

#include "common/FileText.h"
#include "session/Session.h"

namespace vx {

std::filesystem::path JobFolder(const Session& s, std::string_view program) {
    return s.AppFolder / "Jobs" / program;
}

bool MakeJobFolder(const std::filesystem::path& folder, std::string& why) {
    if (MakeFolder(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0) return true;
    why = "The job folder \"" + folder.string() + "\" cannot be made or written. No job files were written.";
    return false;
}

std::string JobFilesLine(const std::filesystem::path& folder) {
    return "The job's files are in \"" + folder.string() + "\".";
}

}  // namespace vx
