#pragma once
// Starting Gaussian and its utilities on this machine: the script that runs a
// job ("Vexil.bat" in the Gaussian job folder, or "Vexil.sh" beside the job
// file in the Linux-Wine mode), and the hand-over of a script to the shell, which
// nothing waits for.
//
// Every path, base name and executable in a shell script stands in double
// quotes by the one rule of the job scripts (common/QuotedWord.h), and every
// shell script first changes to its folder; every path in a batch file stands
// in double quotes. A name the rule cannot hold is refused before anything is
// written.
#include <functional>
#include <string>
#include <string_view>

#include "common/Process.h"
#include "common/Text.h"

namespace vx {

struct Session;

// How a script is handed to the shell: its default action for the file (a
// batch file), or "/bin/bash" running the script, in a normal or minimized
// window.
enum class ShellShow { Normal = 1, Minimized = 6 };
struct ShellStartRequest {
    std::string Operation;  // empty, or "/bin/bash"
    std::string File;
    ShellShow Show = ShellShow::Normal;
    bool operator==(const ShellStartRequest&) const = default;
};
using ShellStarter = std::function<ProcessResult(const ShellStartRequest&)>;

// The start of this platform: a script with "/bin/bash" runs detached in its
// own folder; a batch file is not started here (`error` says so in the one
// line the caller logs).
ProcessResult StartShellDocument(const ShellStartRequest& r);

// True when `s` holds a character that an unquoted word of a batch line
// cannot hold as itself (", %, &, |, <, >, ^ or a control character).
bool UnsafeBareBatchWord(std::string_view s);

// A script to write and the start it is handed to.
struct ShellScript {
    std::string Path;      // where it is written
    StringList Lines;
    bool Shell = false;    // LF after every line; false: CR LF
    ShellStartRequest Start;
    std::string Refusal;   // a name the script cannot hold: nothing is written
};

// Writes the script whole (or not at all); false with `why` naming it.
bool WriteShellScript(const ShellScript& script, std::string& why);

// The windowed form of the Gaussian command: the Windows form with an
// executable name holding "w" in either case.
bool GaussianWindowedForm(bool linuxWine, std::string_view exeName);

struct GaussianRunPaths {
    bool LinuxWine = false;
    std::string Base;     // GaussianBase
    std::string ExeName;  // GaussianExeName
    std::string Exe;      // Linux-Wine form: the executable as the script calls it
    std::string JobFile, OutputFile;
    std::string JobFolder;  // Windows form: where "Vexil.bat" goes; empty: Base
};
// The script of a local run of the job file.
ShellScript GaussianRunScript(const GaussianRunPaths& p);

// The folder of a path without a trailing separator (a root keeps its own),
// and the file name without folder and without its last extension.
std::string FolderOfPath(std::string_view path);
std::string BaseNameOfPath(std::string_view path);

// The executable the Linux forms call: `folder`/`name` when that file exists
// and may be run, else `name` found on PATH; empty when there is neither.
std::string GaussianProgramPath(std::string_view folder, std::string_view name);

// The message of an empty GAUSS_EXEDIR (17 lines joined by CR LF) and the
// recommendation of the windowed executables (3 lines).
extern const char* const kGaussExedirMessage;
extern const char* const kGaussianExeRecommendation;

// "Save as *.gjf and Execute the Job" after the job file has been saved
// (`saved` says whether this click wrote it): the messages, the script and
// its start, the worksheet lines.
void RunGaussianJob(Session& s, bool saved, const ShellStarter& start);

}  // namespace vx
