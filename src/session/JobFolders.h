#pragma once
// Where jobs write, decided here for every outside program. Each program's
// job folder is Jobs/<program> under the program folder ("Jobs/MOPAC",
// "Jobs/TINKER", "Jobs/gnuplot", ...), made when a job first needs it; a job
// never writes into the folder its program lies in. Firefly and GAMESS (US)
// run in the folders set for them (GamessBase, WinGamessBase), since their
// scripts start the program there; those settings default to Jobs/Firefly
// and Jobs/GAMESS.
#include <filesystem>
#include <string>

namespace vx {

struct Session;
struct Settings;

enum class JobProgram { MOPAC, TINKER, MSMS, Gaussian, Molekel, Gnuplot, Firefly, GamessUS };

// Jobs/<program> under `appFolder` (not made).
std::filesystem::path DefaultJobFolder(const std::filesystem::path& appFolder, JobProgram p);

// A folder set for Firefly or GAMESS (US) as a job names it: in Unix form
// (forward slashes, no drive letter) for shell scripts and the deck, as set
// for batch files.
std::string SetJobFolder(const Settings& set, JobProgram p, bool shellForm = true);

// The folder the jobs of `p` write in (not made): the default one, or the
// set one (Unix form) for Firefly and GAMESS (US).
std::filesystem::path JobFolder(const Session& s, JobProgram p);

// What keeps a job from writing into a folder.
enum class FolderFault { None, ReadOnly, FileInPlace, CannotBeMade };

// Makes `folder` (and its parents) when missing and says what keeps a job
// from writing there (None when nothing does).
FolderFault MakeJobFolderFault(const std::filesystem::path& folder);

// The refusal for a folder with that fault: the folder, what is wrong with
// it, and that no job files were written.
std::string JobFolderRefusal(const std::filesystem::path& folder, FolderFault fault);

// Makes `folder` when missing; false with `why` holding the refusal when it
// cannot be made or written.
bool MakeJobFolder(const std::filesystem::path& folder, std::string& why);

// The worksheet line that follows a job's start: where its files are.
std::string JobFilesLine(const std::filesystem::path& folder);

}  // namespace vx
