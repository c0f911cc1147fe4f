/*
 * Runs the TINKER programs that build a peptide or nucleic acid and refine its structure.
 * RunBuilderJob checks the request, has MakeBuilderScript compose a bash script, writes the job
 * files, runs the script and then has the output parsed. Minimize and Optimize work on the
 * Vexil.xyz and Vexil.key in the job folder, and of the three jobs only Build writes the key, so a
 * build has to come first. Events are handled during the wait, and TinkerJobRunning keeps a second
 * job from starting meanwhile.
 */
#include "prep/BuilderJobs.h"

#include <filesystem>
#include <system_error>

#include "common/FileText.h"
#include "common/Process.h"
#include "common/QuotedWord.h"
#include "io/TinkerReader.h"
#include "session/JobFolders.h"
#include "session/Session.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBuilderJobBusy = "A TINKER job is still running. Wait until it has finished.";

// The kind matters for Build alone; minimizing and optimizing use the same program for peptides
// and nucleic acids.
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

}  // namespace

// Prefers the name with ".exe" and then tries the bare one; an empty result means neither exists.
// Only the first form of a build program is capitalised, so "Protein.exe" is tried before
// "protein".
std::string BuilderProgram(const std::string& base, BuilderKind kind, BuilderJob job) {
    std::string stem = BuilderProgramStem(kind, job);
    std::string exe = stem + ".exe";
    if (job == BuilderJob::Build) exe[0] = char(exe[0] - 'a' + 'A');  // "Protein.exe", "Nucleic.exe"
    if (FileExists(InFolder(base, exe))) return exe;
    if (FileExists(InFolder(base, stem))) return stem;
    return {};
}

StringList BuilderKeyLines(const std::string& prm, const std::string& prmName) {
    return {TinkerParametersLine("parameters", " ", prm, prmName), "NOVERSION"};
}

// The name becomes part of the path "Vexil/<name>.xyz", where a "/" or ".." could lead out of that
// folder. An empty return means the name is accepted.
std::string BuilderNameRefusal(const std::string& name) {
    bool control = false;
    // The cast keeps bytes from 0x80 up, as in UTF-8 letters, from counting as control characters
    // where char is signed and they would be negative.
    for (char c : name) control = control || (unsigned char)c < 0x20 || c == 0x7f;
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos || control ||
        Unquotable(name, true))
        return "The name \"" + name + "\" cannot name the copy of the result: it must not hold \"/\", \"..\", " +
               UnquotableCharacters(true) + ". TINKER was not started.";
    return {};
}

// Composes the script without touching any file. The caller must look at Refusal first, since
// Lines is empty when it is set.
BuilderScript MakeBuilderScript(const std::string& base, const std::string& programFolder, BuilderJob job,
                                const std::string& program, bool tinker5, const std::string& name, bool untrimmedTest) {
    BuilderScript out;
    const std::string path = InFolder(programFolder, program);
    for (const std::string* folder : {&base, &path})
        if (Unquotable(*folder, true)) {
            out.Refusal = std::string(folder == &base ? "The TINKER job folder \"" : "The TINKER program \"") + *folder +
                          "\" holds a character that a shell script cannot quote (" + UnquotableCharacters(true) +
                          "). TINKER was not started.";
            return out;
        }
    // A name of two blanks asks for a copy under the untrimmed test and for none under the other.
    // The name itself is used as typed, blanks included.
    const bool copy = untrimmedTest ? !name.empty() : !Trim(name).empty();
    if (copy) {
        out.Refusal = BuilderNameRefusal(name);
        if (!out.Refusal.empty()) return out;
    }
    StringList& l = out.Lines;
    l.push_back("#!/bin/bash");
    // If the folder cannot be entered the script ends here, so the rm and mv commands below cannot
    // act on files somewhere else.
    l.push_back("cd " + QuotedName(base) + " || exit 1");
    // The program by its path, as a name (a folder starting with "-" as "./-folder").
    const std::string run = QuotedName(path);
    if (job == BuilderJob::Build) {
        l.push_back("rm -f Vexil.xyz Vexil.int Vexil.seq");
        l.push_back(run + " < Vexil.inp > Vexil.log -k Vexil.key");
    } else {
        // Optimize is given the tighter criterion, a tenth of the one for Minimize.
        const char* criterion = job == BuilderJob::Minimize ? "0.1" : "0.01";
        // Keeps the starting structure, as Vexil.xyz itself is removed after the run. A
        // Vexil.xyz_2 left from before is deleted next, so that it cannot be taken for this run's
        // result.
        l.push_back("cp Vexil.xyz Vexil-1.xyz");
        l.push_back("rm -f Vexil.xyz_2");
        // The two branches differ in their arguments: the first names the output file, the second
        // sends the program's text to Vexil.log. Both read from /dev/null, so a program that asks
        // a question meets the end of input instead of waiting.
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

// Returns true when the process was started and has ended, which does not say that it produced a
// structure. The refusals up to the job folder come before any button or job file is changed.
bool RunBuilderJob(Session& s, BuilderKind kind, BuilderJob job, const std::string& name, const StringList& deck,
                   BuilderJobButtons buttons, const std::string& shell) {
    const auto refuse = [&s](const std::string& why) {
        s.log.Add(why);
        s.prompt().Message(why);
        return false;
    };
    if (s.Outside.TinkerJobRunning) return refuse(kBuilderJobBusy);
    const fs::path folder = JobFolder(s, JobProgram::TINKER);
    const std::string base = folder.string();
    std::string program = BuilderProgram(s.Set.TinkerBase, kind, job);
    // With no program file found, the plain name still goes into the script, so the job goes on to
    // the shell.
    if (program.empty()) program = BuilderProgramStem(kind, job);
    // The nucleic Build keeps a copy for any name typed, blanks included.
    const bool untrimmed = kind == BuilderKind::Nucleic && job == BuilderJob::Build;
    const BuilderScript script = MakeBuilderScript(base, s.Set.TinkerBase, job, program, s.Set.Tinker5, name, untrimmed);
    if (!script.Refusal.empty()) return refuse(script.Refusal);
    if (std::string why; !MakeJobFolder(folder, why)) return refuse(why + " TINKER was not started.");
    if (job != BuilderJob::Build) buttons.Minimize = buttons.Optimize = false;
    // Every way out after the buttons were switched off has to call this, or Minimize and Optimize
    // would stay disabled. For a build it does nothing.
    const auto reenable = [&] {
        if (job != BuilderJob::Build) buttons.Minimize = buttons.Optimize = true;
    };
    bool written = true;
    if (job == BuilderJob::Build) {
        written = WriteWholeFileAtomic(folder / "Vexil.inp", JoinLines(deck, "\r\n")) &&
                  WriteWholeFileAtomic(folder / "Vexil.key",
                                       JoinLines(BuilderKeyLines(s.Set.TinkerPrm, s.Set.TinkerPrmName), "\r\n"));
        // A build that writes nothing must not find the last structure.
        std::error_code ec;
        fs::remove(folder / "Vexil.xyz", ec);
        // remove reports errors through ec instead of throwing, so the file is checked afterwards;
        // if it is still there, the job is refused as not written.
        written = written && !fs::exists(folder / "Vexil.xyz", ec);
    }
    const fs::path job_file = folder / "Vexil.sh";
    // The script is joined with a bare line feed, because bash would take a carriage return as
    // part of each command.
    if (!written || !WriteWholeFileAtomic(job_file, JoinLines(script.Lines, "\n"))) {
        reenable();
        return refuse("The TINKER job files cannot be written in \"" + base + "\". TINKER was not started.");
    }
    const BuilderJobLines lines = BuilderLogLines(kind, job);
    bool announced = false;
    s.Outside.TinkerJobRunning = true;
    s.Load.TinkerJobFailed = false;
    // The callback handles window events while the job runs and logs the start lines at its first
    // call.
    const ProcessResult r = RunAndWait(shell, {NameArgument(job_file.string())}, base, [&] {
        if (!announced) {
            s.log.Add(lines.Start);
            s.log.Add(JobFilesLine(folder));
        }
        announced = true;
        s.windows().ProcessEvents();
    });
    s.Outside.TinkerJobRunning = false;
    if (!r.started) {
        LogStartFailure(s.log, r);
        reenable();
        return false;
    }
    // A job that ended before the callback was ever called still gets its start lines, ahead of
    // the end line.
    if (!announced) {
        s.log.Add(lines.Start);
        s.log.Add(JobFilesLine(folder));
    }
    s.log.Add(lines.End);
    ParseTinkerOutput(s);
    // A finished build makes the two refinement jobs available; a build that could not be started
    // leaves their buttons as they were.
    if (job == BuilderJob::Build) buttons.Minimize = buttons.Optimize = true;
    reenable();
    s.FormPaint();
    return true;
}

}  // namespace vx
