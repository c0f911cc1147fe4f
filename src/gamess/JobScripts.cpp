/*
 * Builds the shell scripts or batch files that run a Firefly or GAMESS (US) job and copy its
 * results to a Vexil subfolder under the job's base name, then writes them to the job folder.
 * MakeJobScripts checks the names, derives the run's conditions and has one of five builders
 * return the script as a list of lines; it looks at the disk for existing folders but writes
 * nothing. WriteJobScripts is a separate second step. The caller must look at Refusal between the
 * two, since a refused set holds no files.
 */
#include "gamess/JobScripts.h"

#include <system_error>

#include "common/FileText.h"
#include "common/QuotedWord.h"
#include "gamess/GamessDeck.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "session/JobFolders.h"
#include "session/Session.h"

namespace vx {

namespace {

// Batch lines use Q, shell lines use QN.
std::string Q(std::string_view s) { return QuotedWord(s); }
// A name in a shell line: one starting with "-" goes as "./-name".
std::string QN(std::string_view s) { return QuotedName(s); }

// The drive of a Windows folder ("C:" of "C:\ff71g", "\\host\share" of a
// network path); empty for any other folder.
std::string Drive(std::string_view folder) {
    if (folder.size() >= 2 && folder[1] == ':' &&
        ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z')))
        return std::string(folder.substr(0, 2));
    // For "\\host\share\jobs" the search from index 2 finds the backslash at 6, the next one is at
    // 12, and the first 12 characters give "\\host\share". Without a further backslash the whole
    // folder is returned.
    if (folder.starts_with("\\\\")) {
        const size_t host = folder.find('\\', 2);
        if (host == std::string_view::npos) return std::string(folder);
        const size_t share = folder.find('\\', host + 1);
        return std::string(folder.substr(0, share));
    }
    return {};
}

// Tells the state when the script is made, not when it runs. An error counts as no folder, so the
// script then gets a mkdir line.
bool FolderExists(const std::string& folder, std::string_view sub) {
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(folder) / std::string(sub), ec);
}

struct Conditions {
    bool R4 = false;  // a run that leaves path data
    bool CI = false;  // a GUGA CI vector
    std::string NP;
};

Conditions ConditionsOf(const JobScriptOptions& p) {
    Conditions c;
    // R4 makes the builders save the path file as well (.irc for Firefly, .trj for GAMESS (US)).
    c.R4 = p.RunTyp == "HESSIAN" || p.RunTyp == "SADPOINT" || p.RunTyp == "IRC" || p.RunTyp == "RAMAN";
    c.CI = p.ScfTyp == "MCSCF" && p.CiStep == "GUGA";
    // A semi-empirical job gets one processor whatever NumCPU says. Only the two GAMESS (US)
    // builders use this count.
    c.NP = IsSemiEmpirical(p.GBasis) ? "1" : IntToStr(p.NumCPU);
    return c;
}

StringList FireflyMac(const JobScriptOptions& p, const std::string& F, const Conditions& c) {
    const std::string& B = p.BaseName;
    // The process count is the fixed "-np 2" here, not NumCPU. Punch and path data are copied from
    // scr/ff8.0, while the output is written straight to the job folder.
    StringList l{"#!/bin/bash", "cd " + QN(F) + " || exit 1", "mkdir -pv " + QN(F + "/Vexil"),
                 "mkdir -pv " + QN(F + "/scr/ff8.0"), "mkdir -pv " + QN(F + "/scr/ff8.1"),
                 QN(F + "/WINE/bin/wine") + " " + QN(F + "/" + p.FireflyExe) + " -osx -r -f  -i " + QN(F + "/input") +
                     " -f -f -f -o " + QN(F + "/Vexil.out") + " -t " + QN(F + "/scr/") + " -np 2",
                 "cp " + QN(F + "/input") + " " + QN(F + "/Vexil/" + B + ".inp"),
                 "cp " + QN(F + "/Vexil.out") + " " + QN(F + "/Vexil/" + B + ".out"),
                 "cp " + QN(F + "/scr/ff8.0/PUNCH") + " " + QN(F + "/Vexil/" + B + ".pun")};
    if (c.R4) l.push_back("cp " + QN(F + "/scr/ff8.0/IRCDATA") + " " + QN(F + "/Vexil/" + B + ".irc"));
    return l;
}

StringList FireflyLinux(const JobScriptOptions& p, const std::string& F, const Conditions& c) {
    const std::string& B = p.BaseName;
    // The lines below use relative names, so without "|| exit 1" a failed cd would let rm and mv
    // work in whatever folder the shell started in. On a first run there is no PUNCH to move; mv
    // reports that and bash goes on.
    StringList l{"#!/bin/bash", "cd " + QN(F) + " || exit 1", "rm -f Vexil.out_2", "rm -f PUNCH.OLD",
                 "mv PUNCH PUNCH.OLD"};
    if (c.R4) {
        l.push_back("rm -f IRCDATA.OLD");
        l.push_back("mv IRCDATA IRCDATA.OLD");
    }
    if (c.CI) {
        l.push_back("rm -f CIVECTR.OLD");
        l.push_back("mv CIVECTR CIVECTR.OLD");
    }
    l.push_back(QN("./" + p.FireflyExe) + " > Vexil.out");
    l.push_back("mkdir -pv Vexil");
    l.push_back("cp INPUT " + QN("./Vexil/" + B + ".inp"));
    l.push_back("cp Vexil.out " + QN("./Vexil/" + B + ".out"));
    l.push_back("cp PUNCH " + QN("./Vexil/" + B + ".pun"));
    // Deleted at the start and made again only here, so Vexil.out_2 exists only once the script
    // has got past the run.
    l.push_back("cp Vexil.out Vexil.out_2");
    if (c.R4) l.push_back("cp IRCDATA " + QN("./Vexil/" + B + ".irc"));
    return l;
}

StringList FireflyBatch(const JobScriptOptions& p, const std::string& FW, const Conditions& c) {
    const std::string& B = p.BaseName;
    // The drive has its own line because a plain cd does not change the current drive in a batch
    // file. Each .OLD file is deleted first because ren does not overwrite an existing file.
    StringList l{Drive(FW), "cd " + Q(FW), "del PUNCH.OLD", "ren PUNCH PUNCH.OLD"};
    if (c.R4) {
        l.push_back("del IRCDATA.OLD");
        l.push_back("ren IRCDATA IRCDATA.OLD");
    }
    if (c.CI) {
        l.push_back("del CIVECTR.OLD");
        l.push_back("ren CIVECTR CIVECTR.OLD");
    }
    l.push_back(Q(p.FireflyExe) + " > Vexil.out");
    // Unlike "mkdir -p" in the shell scripts, mkdir in a batch file reports an error for a folder
    // that exists, so the line is added only when it is needed.
    if (!FolderExists(FW, "Vexil")) l.push_back("mkdir " + Q(FW + "\\Vexil"));
    l.push_back("copy INPUT " + Q("Vexil\\" + B + ".inp"));
    l.push_back("copy Vexil.out " + Q("Vexil\\" + B + ".out"));
    l.push_back("copy PUNCH " + Q("Vexil\\" + B + ".pun"));
    if (c.R4) l.push_back("copy IRCDATA " + Q("Vexil\\" + B + ".irc"));
    return l;
}

StringList GamessUSShell(const JobScriptOptions& p, const std::string& G, const Conditions& c) {
    const std::string& B = p.BaseName;
    const std::string scr = "./" + p.ScratchFolder;
    // The "/Vexil.*" stays outside the quotes, or the shell would not expand the pattern and the
    // old scratch files would remain. ">&" sends both output and error messages to Vexil.out.
    StringList l{"#!/bin/bash",
                 "echo Gamess job created by " + p.Title,
                 "cd " + QN(G) + " || exit 1",
                 "rm -f Vexil.out_2",
                 "rm -f " + QN(scr) + "/Vexil.*",
                 "./rungms Vexil " + QN(p.Version) + " " + c.NP + " >& Vexil.out"};
    if (!FolderExists(G, "Vexil")) l.push_back("mkdir -pv Vexil");
    l.push_back("cp Vexil.inp " + QN("./Vexil/" + B + ".inp"));
    l.push_back("cp Vexil.out " + QN("./Vexil/" + B + ".out"));
    l.push_back("cp " + QN(scr + "/Vexil.dat") + " " + QN("./Vexil/" + B + ".dat"));
    l.push_back("cp Vexil.out Vexil.out_2");
    if (c.R4) l.push_back("cp " + QN(scr + "/Vexil.trj") + " " + QN("./Vexil/" + B + ".trj"));
    l.push_back("echo Job Vexil.inp finished.");
    return l;
}

StringList GamessUSBatch(const JobScriptOptions& p, const std::string& GW, const Conditions& c) {
    const std::string& B = p.BaseName;
    StringList l{Drive(GW), "@echo off", "echo Gamess job created by " + p.Title};
    // With only scr present this gives a cd and a del for scr and four mkdir lines.
    for (std::string_view sub : {"scr", "scratch", "tmp", "temp", "restart"}) {
        const std::string folder = GW + "\\" + std::string(sub);
        if (FolderExists(GW, sub)) {
            l.push_back("cd " + Q(folder));
            l.push_back("del Vexil.*");
        } else {
            l.push_back("mkdir " + Q(folder));
        }
    }
    if (!FolderExists(GW, "auxdata")) l.push_back("mkdir " + Q(GW + "\\auxdata"));
    // The loop can leave the script inside a scratch folder, and rungms.bat and the copy lines use
    // names relative to the GAMESS folder.
    l.push_back("cd " + Q(GW));
    // Without "call" the control would pass to rungms.bat for good and the copies below would
    // never run.
    l.push_back("call rungms.bat Vexil.inp " + p.Version + " " + c.NP + " " + Q(GW + "\\Vexil.out"));
    if (!FolderExists(GW, "Vexil")) l.push_back("mkdir " + Q(GW + "\\Vexil"));
    l.push_back("copy Vexil.inp " + Q("Vexil\\" + B + ".inp"));
    l.push_back("copy Vexil.out " + Q("Vexil\\" + B + ".out"));
    // The batch form reads from the fixed folder scr; ScratchFolder counts for the shell form
    // alone.
    l.push_back("copy scr\\Vexil.dat " + Q("Vexil\\" + B + ".dat"));
    if (c.R4) l.push_back("copy scr\\Vexil.trj " + Q("Vexil\\" + B + ".trj"));
    l.push_back("echo Job Vexil.inp finished.");
    return l;
}

}  // namespace

// Fills just what the settings hold. Program, ShellForm, MacMode, BaseName, RunTyp, ScfTyp, CiStep
// and GBasis are left for the caller to set before MakeJobScripts.
JobScriptOptions JobScriptOptionsFromSettings(const Settings& set, const std::string& version) {
    JobScriptOptions p;
    p.FireflyFolder = set.GamessBase;
    p.GamessUSFolder = set.WinGamessBase;
    p.FireflyExe = set.GamessExeName;
    p.GamessUSExe = set.WinGamessExeName;
    p.Version = version;
    p.NumCPU = set.NumCPU;
    p.ScratchFolder = set.USERSCR;
    p.Title = ProgramTitle;
    return p;
}

JobScripts MakeJobScripts(const JobScriptOptions& p) {
    JobScripts out;
    const bool firefly = p.Program == GamessProgram::Firefly;
    const std::string& configured = firefly ? p.FireflyFolder : p.GamessUSFolder;
    const std::string folder = p.ShellForm ? UnixFolder(configured) : configured;
    // Set ahead of the checks, so a refused result still names its folder.
    out.Folder = folder;

    // Every name that goes into a script, checked before anything is made.
    struct Named {
        const char* what;
        // A reference, so only strings that outlive the loop below may be listed; `folder` and the
        // members of `p` do.
        const std::string& value;
    };
    // Names the chosen program and form do not use are left out, so a bad scratch folder does not
    // stop a batch job.
    std::vector<Named> names{{"job folder", folder}, {"base file name", p.BaseName}};
    if (firefly) names.push_back({"Firefly executable name", p.FireflyExe});
    else {
        names.push_back({"GAMESS version", p.Version});
        if (p.ShellForm) names.push_back({"scratch folder", p.ScratchFolder});
    }
    for (const auto& n : names)
        if (Unquotable(n.value, p.ShellForm)) {
            const char* chars = UnquotableCharacters(p.ShellForm);
            // The first bad name ends the work, with Files still empty.
            out.Refusal = std::string("The ") + n.what + " \"" + n.value + "\" holds a character that a " +
                          (p.ShellForm ? "shell script" : "batch file") + " cannot quote (" + chars +
                          "). No job files were written.";
            return out;
        }

    const Conditions c = ConditionsOf(p);
    if (p.ShellForm) {
        // MacMode matters only for Firefly in the shell form.
        StringList main = firefly ? (p.MacMode ? FireflyMac(p, folder, c) : FireflyLinux(p, folder, c))
                                  : GamessUSShell(p, folder, c);
        StringList copy = firefly ? StringList{"#!/bin/bash", "cd " + QN(folder) + " || exit 1",
                                               "cp " + QN(folder + "/Vexil.out") + " " + QN(folder + "/CopyVexil.out")}
                                  : StringList{"#!/bin/bash", "cd " + QN(folder) + " || exit 1",
                                               "cp Vexil.out CopyVexil.out"};
        out.Files.push_back({"Vexil.sh", std::move(main), true});
        out.Files.push_back({"CopyVexilOut.sh", std::move(copy), true});
        // Gives the other two scripts the same mode 775 that WriteJobScripts sets on all three.
        out.Files.push_back({"chmod.sh",
                             {"#!/bin/bash", "chmod 775 " + QN(folder + "/Vexil.sh"),
                              "chmod 775 " + QN(folder + "/CopyVexilOut.sh")},
                             true});
    } else {
        StringList main = firefly ? FireflyBatch(p, folder, c) : GamessUSBatch(p, folder, c);
        if (!firefly) out.LogLines.push_back("WinGamessExeVer: " + p.Version);
        out.Files.push_back({"Vexil.bat", std::move(main), false});
        out.Files.push_back({"CopyVexilOut.bat", {Drive(folder), "cd " + Q(folder), "copy Vexil.out CopyVexil.out"}, false});
    }
    return out;
}

bool WriteJobScripts(const JobScripts& scripts, std::string& why) {
    std::error_code ec;
    // The job folder is made when a job first needs it.
    if (!MakeJobFolder(scripts.Folder, why)) return false;
    // Stops at the first failure with `why` filled; files written before it stay.
    for (const auto& f : scripts.Files) {
        const std::filesystem::path path = scripts.Folder / f.Name;
        std::string text;
        // Bash would take a carriage return as part of the command, so shell lines end in a line
        // feed alone. The lines "a" and "b" become "a\nb\n", and the next statement adds an empty
        // line.
        for (const auto& line : f.Lines) text += line + (f.Shell ? "\n" : "\r\n");
        if (f.Shell) text += "\n";
        if (!WriteWholeFileAtomic(path, text)) {
            why = "Warning: Cannot write file : " + path.string();
            return false;
        }
        if (f.Shell) {
            using std::filesystem::perms;
            // Replaces the mode instead of adding to it: 7 for owner and group, 5 for others.
            std::filesystem::permissions(path, perms::owner_all | perms::group_all | perms::others_read |
                                                   perms::others_exec, ec);
            if (ec) {
                why = "Warning: Cannot make the script executable : " + path.string();
                return false;
            }
        }
    }
    return true;
}

}  // namespace vx
