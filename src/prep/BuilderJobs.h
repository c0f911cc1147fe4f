#pragma once
// The TINKER jobs of the two sequence builders: "Build" runs the builder
// program on the deck the window wrote, "Minimize" and "Optimize" refine the
// last structure. Each job writes the bash script "Vexil.sh" into the TINKER
// job folder (Jobs/TINKER; the programs stay in TinkerBase), runs it while the event loop goes on and reads
// "Vexil.xyz" back as the new model. The script's exit code is not trusted:
// the result file decides.
#include <string>

#include "common/Text.h"

namespace vx {

struct Session;

enum class BuilderJob { Build, Minimize, Optimize };
enum class BuilderKind { Peptide, Nucleic };

// The program file of a job in the TINKER folder `base`: the ".exe" name
// ("Protein.exe", "Nucleic.exe", "minimize.exe", "optimize.exe") when it is
// there, else the name without it ("protein", "nucleic", "minimize",
// "optimize"); empty when neither exists.
std::string BuilderProgram(const std::string& base, BuilderKind kind, BuilderJob job);

// The key file: the parameter line naming `prmName` in the parameter folder
// `prm` (in double quotes when the path holds a blank) and "NOVERSION".
StringList BuilderKeyLines(const std::string& prm, const std::string& prmName);

// Why `name` may not name the kept copy; empty when it may.
std::string BuilderNameRefusal(const std::string& name);

struct BuilderScript {
    StringList Lines;     // "Vexil.sh", LF
    std::string Refusal;  // nothing is to be written
};
// The script of `job` in the job folder `base` run by `program` (a file name
// in `programFolder`). `name` is the
// name box as typed; the copy into "Vexil/<name>.xyz" is made when the name
// (trimmed, unless `untrimmedTest`) is not empty.
BuilderScript MakeBuilderScript(const std::string& base, const std::string& programFolder, BuilderJob job,
                                const std::string& program, bool tinker5, const std::string& name, bool untrimmedTest);

// The buttons a job touches.
struct BuilderJobButtons {
    bool& Minimize;
    bool& Optimize;
};

// Runs a job of a builder window: refuses (with a message) while another
// TINKER job runs or when a name or folder cannot be used; a Build writes
// `deck` as "Vexil.inp" and the key file first. `shell` runs the script.
// True when the script ran.
bool RunBuilderJob(Session& s, BuilderKind kind, BuilderJob job, const std::string& name, const StringList& deck,
                   BuilderJobButtons buttons, const std::string& shell = "/bin/bash");

}  // namespace vx
