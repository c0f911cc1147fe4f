#pragma once
// The job scripts of a GAMESS (US) or Firefly run: the main script
// ("Vexil.sh" or "Vexil.bat") that runs the program and files the results
// under "Vexil" with the user's base name, the copy script ("CopyVexilOut.sh"
// or ".bat") of the energy monitor and, for the shell form, "chmod.sh".
//
// Every folder and base name in a script stands in double quotes, and a name
// that a quoted shell word cannot hold (", $, `, \ or a control character) is
// refused before anything is written. A shell script ends when its "cd" into
// the job folder fails.
#include <filesystem>
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;
struct Settings;

enum class GamessProgram { Firefly, GamessUS };

struct JobScriptOptions {
    GamessProgram Program = GamessProgram::Firefly;
    bool ShellForm = true;   // bash scripts with LF; false: batch files with CR LF
    bool MacMode = false;    // the Firefly shell script of the Mac mode
    std::string FireflyFolder, GamessUSFolder;  // GamessBase, WinGamessBase as configured
    std::string FireflyExe, GamessUSExe;        // GamessExeName, WinGamessExeName
    std::string BaseName;                       // as the scripts name the job files
    std::string Version;                        // GamessVersionText
    int NumCPU = 1;
    std::string ScratchFolder;                  // USERSCR
    std::string Title;                          // the program's title
    std::string RunTyp, ScfTyp, GBasis, CiStep;
};

struct JobScriptFile {
    std::string Name;  // "Vexil.sh", "CopyVexilOut.bat", ...
    StringList Lines;
    bool Shell = true;  // LF, one further empty line, mode 0775; else CR LF
};

struct JobScripts {
    std::filesystem::path Folder;  // the job folder: scripts, deck, outputs, punch
    std::vector<JobScriptFile> Files;
    StringList LogLines;           // worksheet lines of the composition
    std::string Refusal;           // a name no script can hold: nothing is written
};

// The settings' side of the options: folders, executables, scratch folder, CPUs,
// title and version; the caller adds program, form, base name and the run's
// choices from the dialog.
JobScriptOptions JobScriptOptionsFromSettings(const Settings& set, const std::string& version);

// The scripts of a run. Folder-existence lines are decided now (at the time
// of writing).
JobScripts MakeJobScripts(const JobScriptOptions& opts);

// Writes the files (each whole or not at all); shell scripts get mode 0775.
// False with `why` naming the file that could not be written.
bool WriteJobScripts(const JobScripts& scripts, std::string& why);

}  // namespace vx
