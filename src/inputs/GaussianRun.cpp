/*
 * Builds the script of a Gaussian run, writes it and hands it to a starter. RunGaussianJob gathers
 * the paths from the session, GaussianRunScript turns them into script lines and a start request
 * without writing anything, WriteShellScript puts the text on disk, and the ShellStarter passed in
 * launches it. A name the script cannot hold comes back as text in Refusal, which has to be tested
 * before the rest of the result is used. The path helpers serve both the Windows and the Linux
 * form.
 */
#include "inputs/GaussianRun.h"

#include <unistd.h>

#include <cstdlib>

#include "common/FileText.h"
#include "common/QuotedWord.h"
#include "session/JobFolders.h"
#include "session/Session.h"

namespace vx {

namespace {

std::string GrQ(std::string_view s) { return QuotedWord(s); }

// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be negative
// and count as control characters.
bool GrIsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// The shell flag must be the one given to Unquotable, so that the characters listed are those the
// test looked for.
std::string GrRefusal(const char* what, const std::string& value, bool shell) {
    return std::string("The ") + what + " \"" + value + "\" holds a character that a " +
           (shell ? "shell script" : "batch file") + " cannot quote (" + UnquotableCharacters(shell) +
           "). Nothing was written or started.";
}

}  // namespace

const char* const kGaussExedirMessage =
    "*** Environment Variable GAUSS_EXEDIR is empty. ***\r\n"
    "To change the environment variables, follow the instructions below.\r\n"
    "  \r\n"
    "In Windows XP :\r\n"
    "  1.  Right-click My Computer, and then click Properties.\r\n"
    "  2.  Click the Advanced tab.\r\n"
    "  3.  Click Environment variables.\r\n"
    "  4.  Click one the following options, for either a user or a\r\n"
    "      system variable:\r\n"
    "  5.  Click New to add a new variable name and value.\r\n"
    "  \r\n"
    "  Although the change is usually effective immediately,\r\n"
    "  sometimes not. So, please restart the system.\r\n"
    "  \r\n"
    "In Windows 98SE, or ME:\r\n"
    "  Write a batch command in autoexec.bat and restart the system.\r\n"
    "  For example:    set GAUSS_EXEDIR=c:\\G03W";

const char* const kGaussianExeRecommendation =
    "The use of g03w.exe/g98w.exe is highly recommended.\r\n"
    "Please change \"GaussianExeName\" in Vexil.ini to g03w.exe/g98w.exe\r\n"
    "and restart Vexil.";

ProcessResult StartShellDocument(const ShellStartRequest& r) {
    // Bash alone is started here. Any other operation, the empty one of a batch file included,
    // falls through to the error text.
    if (r.Operation == "/bin/bash") return StartDetached("/bin/bash", {NameArgument(r.File)}, FolderOfPath(r.File));
    ProcessResult no;
    no.error = "Batch jobs cannot be started on Linux. The job files were written to the folder " + FolderOfPath(r.File);
    return no;
}

bool UnsafeBareBatchWord(std::string_view s) {
    // A blank is not in the set and an empty word passes, so a caller that needs one unbroken word
    // has to test for blanks itself.
    for (char c : s)
        if (GrIsControl(c) || std::string_view("\"%&|<>^").find(c) != std::string_view::npos) return true;
    return false;
}

bool WriteShellScript(const ShellScript& script, std::string& why) {
    std::string text;
    // Bash would take a CR as part of the last word of a line, so the shell form ends its lines
    // with LF alone. The last line gets its line end too.
    for (const std::string& line : script.Lines) text += line + (script.Shell ? "\n" : "\r\n");
    if (!WriteWholeFileAtomic(script.Path, text)) {
        why = "Warning: Cannot write file : " + script.Path;
        return false;
    }
    return true;
}

bool GaussianWindowedForm(bool linuxWine, std::string_view exeName) {
    // One "w" anywhere in the name is enough: "g03w.exe" is windowed, "g03.exe" is not.
    return !linuxWine && exeName.find_first_of("wW") != std::string_view::npos;
}

std::string FolderOfPath(std::string_view path) {
    // Whichever separator comes last counts, so mixed paths work: "Z:\jobs/a.gjf" gives "Z:\jobs",
    // "Z:\a.gjf" gives "Z:\", and a bare "a.gjf" gives an empty folder.
    const size_t sep = path.find_last_of("/\\");
    if (sep == std::string_view::npos) return {};
    // A root keeps its separator: "/" and "Z:\".
    if (sep == 0 || (sep == 2 && path[1] == ':')) return std::string(path.substr(0, sep + 1));
    return std::string(path.substr(0, sep));
}

std::string BaseNameOfPath(std::string_view path) {
    const size_t sep = path.find_last_of("/\\");
    std::string_view name = sep == std::string_view::npos ? path : path.substr(sep + 1);
    // The dot is looked for after the folder is cut off, so "/a.b/job" stays "job"; "x.y.gjf"
    // gives "x.y".
    const size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string GaussianProgramPath(std::string_view folder, std::string_view name) {
    if (name.empty()) return {};
    const std::string configured = InFolder(folder, name);
    // A file that is there but may not be executed is passed over, and the search goes on along
    // PATH.
    if (FileExists(configured) && ::access(configured.c_str(), X_OK) == 0) return configured;
    return FindExecutable(std::string(name));
}

// A refusal returns before Shell, Path, Lines or Start is set. A refused shell script therefore
// still reads as Shell == false.
ShellScript GaussianRunScript(const GaussianRunPaths& p) {
    ShellScript out;
    if (p.LinuxWine) {
        // The job file's folder in Unix form: the drive letter and its colon
        // go, "\" becomes "/".
        std::string folder = FolderOfPath(p.JobFile);
        // "Z:\home\jobs" becomes "\home\jobs" here and "/home/jobs" after the replacement below.
        if (folder.size() >= 2 && folder[1] == ':') folder.erase(0, 2);
        folder = ReplaceAll(folder, "\\", "/");
        const std::string base = BaseNameOfPath(p.JobFile);
        struct Named {
            const char* what;
            const std::string& value;
        } names[] = {{"job folder", folder}, {"job name", base}, {"Gaussian executable", p.Exe}};
        // The test runs on the converted folder, the text that really goes into the script.
        for (const Named& n : names)
            if (Unquotable(n.value, true)) {
                out.Refusal = GrRefusal(n.what, n.value, true);
                return out;
            }
        // The job goes in by base name after a cd to its folder, and a failed cd ends the script
        // so that Gaussian does not run elsewhere. OutputFile plays no part in this form.
        out.Shell = true;
        out.Path = folder + "/Vexil.sh";
        // The job by its name; one starting with "-" as "./-name", never an option.
        out.Lines = {"#!/bin/bash", "cd " + QuotedName(folder) + " || exit 1", GrQ(p.Exe) + " " + QuotedName(base)};
        out.Start = {"/bin/bash", out.Path, ShellShow::Normal};
        return out;
    }
    struct Named {
        const char* what;
        const std::string& value;
    } names[] = {{"Gaussian folder", p.Base}, {"job file", p.JobFile}, {"output file", p.OutputFile}};
    for (const Named& n : names)
        if (Unquotable(n.value, false)) {
            out.Refusal = GrRefusal(n.what, n.value, false);
            return out;
        }
    // The batch line hands the files to Gaussian as they are: a name that
    // starts with "-" would be read as an option.
    for (const Named& n : names)
        if (n.value.starts_with('-')) {
            out.Refusal = std::string("The ") + n.what + " \"" + n.value +
                          "\" starts with \"-\", which Gaussian would take for an option. Nothing was written or "
                          "started.";
            return out;
        }
    // The executable name stands unquoted in the batch line, so a blank would split it into a
    // command and an argument. UnsafeBareBatchWord lets blanks through, hence the second test.
    if (UnsafeBareBatchWord(p.ExeName) || p.ExeName.find(' ') != std::string::npos) {
        out.Refusal = "The Gaussian executable name \"" + p.ExeName +
                      "\" holds a blank or a character a batch command cannot take (\", %, &, |, <, >, ^ or a "
                      "control character). Nothing was written or started.";
        return out;
    }
    const bool windowed = GaussianWindowedForm(false, p.ExeName);
    out.Path = InFolder(p.JobFolder.empty() ? p.Base : p.JobFolder, "Vexil.bat");
    // The next line calls the executable by its bare name, so the search path has to be set first.
    out.Lines.push_back("set path=" + GrQ(p.Base));
    if (windowed) out.Lines.push_back(p.ExeName + " -run -inp=" + GrQ(p.JobFile) + " -out=" + GrQ(p.OutputFile));
    else out.Lines.push_back(p.ExeName + " " + GrQ(p.JobFile) + " " + GrQ(p.OutputFile));
    out.Start = {"", out.Path, windowed ? ShellShow::Minimized : ShellShow::Normal};
    return out;
}

void RunGaussianJob(Session& s, bool saved, const ShellStarter& start) {
    if (!saved) return;
    const Settings& t = s.Set;
    const bool linuxWine = t.Linux;
    // Both messages are advice: the run goes on after them.
    if (!linuxWine) {
        const char* exedir = std::getenv("GAUSS_EXEDIR");
        if (!exedir || !*exedir) s.prompt().Message(kGaussExedirMessage);
        if (!GaussianWindowedForm(false, t.GaussianExeName)) s.prompt().Message(kGaussianExeRecommendation);
    }
    GaussianRunPaths p;
    p.LinuxWine = linuxWine;
    p.Base = t.GaussianBase;
    p.ExeName = t.GaussianExeName;
    p.JobFile = s.Outside.GaussianJobFileName;
    p.OutputFile = s.Outside.GaussianOutputFileName;
    p.JobFolder = JobFolder(s, JobProgram::Gaussian).string();
    // The Linux form accepts an executable found on PATH; the Windows form needs it in the
    // Gaussian folder itself.
    if (linuxWine) {
        const std::string folder = ReplaceAll(t.GaussianBase, "\\", "/");
        p.Exe = GaussianProgramPath(folder, t.GaussianExeName);
        if (p.Exe.empty()) {
            s.prompt().Message(InFolder(folder, t.GaussianExeName) + " does NOT exist.");
            return;
        }
    } else if (!FileExists(InFolder(t.GaussianBase, t.GaussianExeName))) {
        s.prompt().Message(InFolder(t.GaussianBase, t.GaussianExeName) + " does NOT exist.");
        return;
    }
    if (s.Mol.MaxAtmNum < 1 || !s.Rebuild.ModelLoaded) return;

    const ShellScript script = GaussianRunScript(p);
    // From here each step runs only while `why` is empty, so the first failure is the one reported
    // and nothing is started after it.
    std::string why = script.Refusal;
    // The shell script goes beside the job file, whose folder exists already; the batch file has a
    // job folder of its own that may still have to be made.
    if (why.empty() && !script.Shell) MakeJobFolder(p.JobFolder, why);
    if (why.empty()) WriteShellScript(script, why);
    if (!why.empty()) {
        s.log.Add(why);
        s.prompt().Message(why);
        return;
    }
    const ProcessResult r = start(script.Start);
    if (!r.started) {
        // An empty operation marks a batch file, whose error is already a complete line for the
        // log.
        if (script.Start.Operation.empty()) {
            s.log.Add(r.error);
        } else {
            LogStartFailure(s.log, r);
        }
        return;
    }
    s.log.Add("*** Gaussian job has started ***");
    s.log.Add(JobFilesLine(FolderOfPath(script.Path)));
    s.log.Add("As the job has been executed as an independent process,");
    s.log.Add("you can quit Vexil before the end of the calculation.");
}

}  // namespace vx
