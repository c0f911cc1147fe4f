#include "prep/BuilderJobs.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "common/FileText.h"
#include "common/Process.h"
#include "common/QuotedWord.h"
#include "io/TinkerReader.h"
#include "session/Session.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBuilderJobBusy = "A TINKER job is still running. Wait until it has finished.";

const char* BuilderProgramStem(BuilderKind kind, BuilderJob job) {
    switch (job) {
    case BuilderJob::Build: return kind == BuilderKind::Peptide ? "protein" : "nucleic";
    case BuilderJob::Minimize: return "minimize";
    case BuilderJob::Optimize: return "optimize";
    }
    return "";
}

struct BuilderJobLines {
    const char* Start;
    const char* End;
};

BuilderJobLines BuilderLogLines(BuilderKind kind, BuilderJob job) {
    switch (job) {
    case BuilderJob::Build:
        return kind == BuilderKind::Peptide
                   ? BuilderJobLines{"*** Tinker protein.exe has started. ***", "Protein building has finished."}
                   : BuilderJobLines{"*** Tinker nucleic.exe has started. ***", "Polynucleotide building has finished."};
    case BuilderJob::Minimize: return {"*** Tinker minimize.exe has started. ***", "Tinker Minimization has finished."};
    case BuilderJob::Optimize: return {"*** Tinker optimize.exe has started. ***", "Tinker Optimization has finished."};
    }
    return {"", ""};
}

bool BuilderWritableFolder(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string BuilderProgram(const std::string& base, BuilderKind kind, BuilderJob job) {
    std::string stem = BuilderProgramStem(kind, job);
    std::string exe = stem + ".exe";
    if (job == BuilderJob::Build) exe[0] = char(exe[0] - 'a' + 'A');  // "Protein.exe", "Nucleic.exe"
    if (FileExists(InFolder(base, exe))) return exe;
    if (FileExists(InFolder(base, stem))) return stem;
    return {};
}

StringList BuilderKeyLines(const std::string& prm, const std::string& prmName, const std::string& base) {
    std::string parameters;
    if (prm.find(' ') != std::string::npos)
        parameters = FileExists(InFolder(base, "params/" + prmName)) ? "parameters  ./params/" + prmName
                                                                      : "parameters  ../params/" + prmName;
    else
        parameters = "parameters " + prm + "/" + prmName;
    return {parameters, "NOVERSION"};
}

std::string BuilderNameRefusal(const std::string& name) {
    bool control = false;
    for (char c : name) control = control || (unsigned char)c < 0x20 || c == 0x7f;
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos || control ||
        Unquotable(name, true))
        return "The name \"" + name + "\" cannot name the copy of the result: it must not hold \"/\", \"..\", " +
               UnquotableCharacters(true) + ". TINKER was not started.";
    return {};
}

BuilderScript MakeBuilderScript(const std::string& base, BuilderJob job, const std::string& program, bool tinker5,
                                const std::string& name, bool untrimmedTest) {
    BuilderScript out;
    const std::string path = InFolder(base, program);
    if (Unquotable(base, true) || Unquotable(path, true)) {
        out.Refusal = "The TINKER folder \"" + base + "\" holds a character that a shell script cannot quote (" +
                      UnquotableCharacters(true) + "). TINKER was not started.";
        return out;
    }
    const bool copy = untrimmedTest ? !name.empty() : !Trim(name).empty();
    if (copy) {
        out.Refusal = BuilderNameRefusal(name);
        if (!out.Refusal.empty()) return out;
    }
    StringList& l = out.Lines;
    l.push_back("#!/bin/bash");
    l.push_back("cd " + QuotedName(base) + " || exit 1");
    // The program by its path, as a name (a folder starting with "-" as "./-folder").
    const std::string run = QuotedName(path);
    if (job == BuilderJob::Build) {
        l.push_back("rm -f Vexil.xyz Vexil.int Vexil.seq");
        l.push_back(run + " < Vexil.inp > Vexil.log -k Vexil.key");
    } else {
        const char* criterion = job == BuilderJob::Minimize ? "0.1" : "0.01";
        l.push_back("cp Vexil.xyz Vexil-1.xyz");
        l.push_back("rm -f Vexil.xyz_2");
        if (tinker5)
            l.push_back(run + " Vexil.xyz " + criterion + " Vexil.xyz_2 -k Vexil.key < /dev/null");
        else
            l.push_back(run + " Vexil.xyz > Vexil.log -k Vexil.key  " + criterion + " < /dev/null");
        l.push_back("rm -f Vexil.xyz");
        l.push_back("mv Vexil.xyz_2 Vexil.xyz");
    }
    if (copy) {
        l.push_back("mkdir -p Vexil");
        l.push_back("cp Vexil.xyz " + QuotedWord("Vexil/" + name + ".xyz"));
    }
    return out;
}

bool RunBuilderJob(Session& s, BuilderKind kind, BuilderJob job, const std::string& name, const StringList& deck,
                   BuilderJobButtons buttons, const std::string& shell) {
    const auto refuse = [&s](const std::string& why) {
        s.log.Add(why);
        s.prompt().Message(why);
        return false;
    };
    if (s.Outside.TinkerJobRunning) return refuse(kBuilderJobBusy);
    const std::string base = s.Set.TinkerBase;
    std::string program = BuilderProgram(base, kind, job);
    if (program.empty()) program = BuilderProgramStem(kind, job);
    // The nucleic Build keeps a copy for any name typed, blanks included.
    const bool untrimmed = kind == BuilderKind::Nucleic && job == BuilderJob::Build;
    const BuilderScript script = MakeBuilderScript(base, job, program, s.Set.Tinker5, name, untrimmed);
    if (!script.Refusal.empty()) return refuse(script.Refusal);
    if (!BuilderWritableFolder(base))
        return refuse("The TINKER folder \"" + base + "\" cannot be written. TINKER was not started.");
    const fs::path folder = base;
    if (job != BuilderJob::Build) buttons.Minimize = buttons.Optimize = false;
    const auto reenable = [&] {
        if (job != BuilderJob::Build) buttons.Minimize = buttons.Optimize = true;
    };
    bool written = true;
    if (job == BuilderJob::Build) {
        written = WriteWholeFileAtomic(folder / "Vexil.inp", JoinLines(deck, "\r\n")) &&
                  WriteWholeFileAtomic(folder / "Vexil.key",
                                       JoinLines(BuilderKeyLines(s.Set.TinkerPrm, s.Set.TinkerPrmName, base), "\r\n"));
        // A build that writes nothing must not find the last structure.
        std::error_code ec;
        fs::remove(folder / "Vexil.xyz", ec);
        written = written && !fs::exists(folder / "Vexil.xyz", ec);
    }
    const fs::path job_file = folder / "Vexil.sh";
    if (!written || !WriteWholeFileAtomic(job_file, JoinLines(script.Lines, "\n"))) {
        reenable();
        return refuse("The TINKER job files cannot be written in \"" + base + "\". TINKER was not started.");
    }
    const BuilderJobLines lines = BuilderLogLines(kind, job);
    bool announced = false;
    s.Outside.TinkerJobRunning = true;
    s.Load.TinkerJobFailed = false;
    const ProcessResult r = RunAndWait(shell, {NameArgument(job_file.string())}, base, [&] {
        if (!announced) s.log.Add(lines.Start);
        announced = true;
        s.windows().ProcessEvents();
    });
    s.Outside.TinkerJobRunning = false;
    if (!r.started) {
        LogStartFailure(s.log, r);
        reenable();
        return false;
    }
    if (!announced) s.log.Add(lines.Start);
    s.log.Add(lines.End);
    ParseTinkerOutput(s);
    if (job == BuilderJob::Build) buttons.Minimize = buttons.Optimize = true;
    reenable();
    s.FormPaint();
    return true;
}

}  // namespace vx
