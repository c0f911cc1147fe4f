// No name in a generated job script reaches a program as an option: every
// writer is given folders, job and base names that start with "-", and each
// of them must appear only as part of a path ("./-name", "/x/-name"); where
// a line cannot pass a name that way (the batch forms) the name is refused.
// One script is run for real on such a name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/QuotedWord.h"
#include "gamess/JobScripts.h"
#include "inputs/GaussianRun.h"
#include "inputs/GaussianUtilities.h"
#include "inputs/MopacJob.h"
#include "inputs/TinkerForceFieldInput.h"
#include "inputs/TinkerJob.h"
#include "inputs/UTChemInput.h"
#include "prep/BuilderJobs.h"
#include "results/surfaces/CrossSectionExport.h"
#include "results/surfaces/MsmsOptions.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Every occurrence of `name` in the lines stands right after a "/".
std::string BareOccurrence(const StringList& lines, const std::string& name) {
    for (const std::string& line : lines)
        for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1))
            if (at == 0 || line[at - 1] != '/') return line;
    return {};
}

JobScriptOptions SnGamess(GamessProgram program, bool mac) {
    JobScriptOptions o;
    o.Program = program;
    o.MacMode = mac;
    o.FireflyFolder = o.GamessUSFolder = "-gamess";
    o.FireflyExe = "firefly";
    o.BaseName = "-rf";
    o.Version = "00";
    o.ScratchFolder = "scr";
    o.Title = "Vexil";
    o.RunTyp = "HESSIAN";
    o.ScfTyp = "RHF";
    return o;
}

GaussianUtilitiesForm SnUtilities() {
    GaussianUtilitiesForm f;
    f.CheckFile = "-rf.chk";
    f.FormattedCheckFile = "-rf.fchk";
    f.Edit4 = "-rf.fch";
    f.Edit5 = "-rf";
    return f;
}

}  // namespace

TEST(ScriptNames, NoNameStartingWithADashIsPassedBare) {
    const GaussianUtilityPaths utility{true, "", "-gauss", "/g16/cubegen"};
    struct Writer {
        const char* what;
        std::function<StringList()> lines;
    } writers[] = {
        {"Gaussian run",
         [] { return GaussianRunScript({true, "", "", "/g16/g16", "-jobs/-rf.gjf", "-jobs/-rf.log", ""}).Lines; }},
        {"TINKER force field", [] { return TinkerForceFieldScript("-tinker", "/tinker/minimize", "-rf"); }},
        {"TINKER MM3", [] { return MakeMM3Script("-tinker", "-tinker", "minimize", false).Lines; }},
        {"polypeptide builder",
         [] { return MakeBuilderScript("-tinker", "-tinker", BuilderJob::Minimize, "minimize", false, "-rf", false).Lines; }},
        {"MOPAC", [] { return MakeMopacScript("-mopac", "/mopac/MOPAC2016.exe", "MOPAC2016.exe", "-rf").Lines; }},
        {"MOPAC 6", [] { return MakeMopacScript("-mopac", "/mopac/mopac606", "mopac606", "-rf").Lines; }},
        {"MSMS", [] { return MakeMsmsScript("-msms", "/msms/msms", "1.0", "1.5").Lines; }},
        {"gnuplot", [] { return MakeGnuplotScript("-gnuplot", "/usr/bin/gnuplot").Lines; }},
        {"UTChem", [] { return MakeUTChemScript("-jobs/-rf.ut", "-scratch", "boot").Lines; }},
        {"Firefly", [] { return MakeJobScripts(SnGamess(GamessProgram::Firefly, false)).Files[0].Lines; }},
        {"Firefly (Mac)", [] { return MakeJobScripts(SnGamess(GamessProgram::Firefly, true)).Files[0].Lines; }},
        {"Firefly copy", [] { return MakeJobScripts(SnGamess(GamessProgram::Firefly, true)).Files[1].Lines; }},
        {"GAMESS", [] { return MakeJobScripts(SnGamess(GamessProgram::GamessUS, false)).Files[0].Lines; }},
        {"GAMESS chmod", [] { return MakeJobScripts(SnGamess(GamessProgram::GamessUS, false)).Files[2].Lines; }},
        {"cubegen", [&] { return CubeGenScript(SnUtilities(), utility).Lines; }},
        {"formchk", [&] { return FormChkScript(SnUtilities(), utility).Lines; }},
        {"freqchk", [&] { return FreqChkScript(SnUtilities(), utility).Lines; }},
    };
    for (const Writer& w : writers) {
        const StringList lines = w.lines();
        ASSERT_FALSE(lines.empty()) << w.what;
        for (const char* name : {"-rf", "-jobs", "-tinker", "-mopac", "-msms", "-gnuplot", "-scratch", "-gamess", "-gauss"})
            EXPECT_EQ(BareOccurrence(lines, name), "") << w.what << ": " << name;
    }
    // The arguments of a started process, likewise.
    EXPECT_EQ(NameArgument("-jobs/Vexil.sh"), "./-jobs/Vexil.sh");
    EXPECT_EQ(NameArgument("/jobs/-x/Vexil.sh"), "/jobs/-x/Vexil.sh");
    EXPECT_EQ(QuotedName("-rf.gjf"), "\"./-rf.gjf\"");
}

// A batch line passes the file names as they are: one starting with "-" is
// refused, nothing is composed.
TEST(ScriptNames, BatchFormRefusesANameStartingWithADash) {
    const ShellScript run = GaussianRunScript({false, "C:\\G09W", "g09.exe", "", "-rf.gjf", "-rf.out", ""});
    EXPECT_TRUE(run.Lines.empty());
    EXPECT_EQ(run.Refusal,
              "The job file \"-rf.gjf\" starts with \"-\", which Gaussian would take for an option. Nothing was "
              "written or started.");
    EXPECT_TRUE(GaussianRunScript({false, "C:\\G09W", "g09.exe", "", "C:\\w\\-rf.gjf", "C:\\w\\-rf.out", ""})
                    .Refusal.empty());
}

// The TINKER force-field script run for real on the base name "-rf": cp, the
// optimiser and mv each take it as a file.
TEST(ScriptNames, TinkerForceFieldScriptRunsOnADashName) {
    vxtest::TempDir dir;
    const fs::path folder = dir / "tinker";
    fs::create_directories(folder);
    const fs::path exe = folder / "minimize";
    vxtest::WriteText(exe, "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\ncp -- \"$1\" \"${1}_2\"\necho optimised >> \"${1}_2\"\n");
    fs::permissions(exe, fs::perms(0755));
    vxtest::WriteText(folder / "-rf.xyz", "input\n");
    const StringList script = TinkerForceFieldScript(folder.string(), exe.string(), "-rf");
    vxtest::WriteText(folder / "run.sh", JoinLines(script, "\n") + "\n");
    const std::string command = "/bin/bash " + QuotedWord((folder / "run.sh").string()) + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(vxtest::ReadAll(folder / "-rf-1.xyz"), "input\n");
    EXPECT_EQ(vxtest::ReadAll(folder / "-rf.xyz"), "input\noptimised\n");
    EXPECT_FALSE(fs::exists(folder / "-rf.xyz_2"));
    EXPECT_EQ(vxtest::ReadAll(folder / "args.txt"), "./-rf.xyz\n-k\n./-rf.key\n0.1\n");
}
