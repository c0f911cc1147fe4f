#include "session/JobFolders.h"

#include <unistd.h>

#include "common/FileText.h"
#include "gamess/GamessOpening.h"
#include "session/Session.h"

namespace vx {

namespace {

const char* FolderName(JobProgram p) {
    switch (p) {
        case JobProgram::MOPAC: return "MOPAC";
        case JobProgram::TINKER: return "TINKER";
        case JobProgram::MSMS: return "MSMS";
        case JobProgram::Gaussian: return "Gaussian";
        case JobProgram::Molekel: return "Molekel";
        case JobProgram::Gnuplot: return "gnuplot";
        case JobProgram::Firefly: return "Firefly";
        case JobProgram::GamessUS: return "GAMESS";
    }
    return "";
}

}  // namespace

std::filesystem::path DefaultJobFolder(const std::filesystem::path& appFolder, JobProgram p) {
    return appFolder / "Jobs" / FolderName(p);
}

std::string SetJobFolder(const Settings& set, JobProgram p, bool shellForm) {
    const std::string& configured = p == JobProgram::Firefly ? set.GamessBase : set.WinGamessBase;
    return shellForm ? UnixFolder(configured) : configured;
}

std::filesystem::path JobFolder(const Session& s, JobProgram p) {
    if (p == JobProgram::Firefly || p == JobProgram::GamessUS) return SetJobFolder(s.Set, p);
    return DefaultJobFolder(s.AppFolder, p);
}

FolderFault MakeJobFolderFault(const std::filesystem::path& folder) {
    std::error_code ec;
    const auto st = std::filesystem::status(folder, ec);
    if (std::filesystem::exists(st) && !std::filesystem::is_directory(st)) return FolderFault::FileInPlace;
    if (!MakeFolder(folder)) return FolderFault::CannotBeMade;
    // What the job's own writes will meet: the folder as this process may use it.
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? FolderFault::None : FolderFault::ReadOnly;
}

std::string JobFolderRefusal(const std::filesystem::path& folder, FolderFault fault) {
    const char* what = "";
    switch (fault) {
        case FolderFault::None: return {};
        case FolderFault::ReadOnly: what = "is read-only"; break;
        case FolderFault::FileInPlace: what = "cannot be made: a file of that name is in its place"; break;
        case FolderFault::CannotBeMade: what = "cannot be made"; break;
    }
    return "The job folder \"" + folder.string() + "\" " + what + ". No job files were written.";
}

bool MakeJobFolder(const std::filesystem::path& folder, std::string& why) {
    const FolderFault fault = MakeJobFolderFault(folder);
    if (fault == FolderFault::None) return true;
    why = JobFolderRefusal(folder, fault);
    return false;
}

std::string JobFilesLine(const std::filesystem::path& folder) {
    return "The job's files are in \"" + folder.string() + "\".";
}

}  // namespace vx
