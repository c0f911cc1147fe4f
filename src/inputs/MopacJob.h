#pragma once
// A MOPAC job of the MOPAC window: where it runs, the script "Vexil.sh" that
// runs MOPAC on "Vexil.dat" and files deck and output under the base name,
// and the test of MOPAC's output before anything is read back.
//
// The job folder is Jobs/MOPAC under the program folder, wherever the
// executable lies (MOPACBase, or found on PATH): nothing is written beside
// it. Every path and the base name in the script stand in double quotes by
// the one rule of the job scripts (common/QuotedWord.h).
#include <filesystem>
#include <string>
#include <string_view>

#include "common/Text.h"

namespace vx {

struct Session;
struct Settings;

// The MOPAC executable: MOPACBase + MOPACExeName when that file exists, else
// MOPACExeName found on PATH; empty when there is none.
std::string MopacExecutable(const Settings& set);

struct MopacScript {
    StringList Lines;     // "Vexil.sh", LF
    std::string Refusal;  // a name no quoted word holds: nothing is to be written
};

// The script of a job in `folder` running `exe` (its full path) whose
// configured name is `exeName` ("606" and "RM1" in it choose the run and
// archive forms, in any case) with the base name `base`. Whether the archive
// folder exists is decided now.
MopacScript MakeMopacScript(const std::filesystem::path& folder, const std::string& exe,
                            const std::string& exeName, const std::string& base);

// What MOPAC's output says of the run: normal only when the text ends with
// "== MOPAC DONE ==" and its termination box holds nothing but "JOB ENDED
// NORMALLY"; otherwise the box's other lines (or the last line of the text).
struct MopacVerdict {
    bool Normal = false;
    StringList Messages;
};
MopacVerdict JudgeMopacOutput(std::string_view text);

}  // namespace vx
