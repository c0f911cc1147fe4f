// The GAMESS/Firefly job scripts: every variant's text, the folder tests,
// the quoting and the refused names.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "common/FileText.h"
#include "gamess/JobScripts.h"
#include "session/Settings.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// `text` with "{F}" replaced by the job folder.
std::string WithFolder(std::string text, const std::string& folder) { return ReplaceAll(text, "{F}", folder); }

// Gives one script of the set as the text it should have on disk, so the same expected string
// serves for the composed set and for the file read back. Batch lines are joined with CR LF, shell
// lines with LF plus one more LF at the end. A name that is not in the set gives a text such as
// "(no Vexil.sh)", so a failed comparison shows which script is absent.
std::string FileText(const JobScripts& j, const std::string& name) {
    for (const auto& f : j.Files)
        if (f.Name == name) return JoinLines(f.Lines, f.Shell ? "\n" : "\r\n") + (f.Shell ? "\n" : "");
    return "(no " + name + ")";
}

// Builds the settings in code, so no settings file plays a part, and overrides the fields that the
// cases vary. Both programs get the same folder, so a case can switch the program without moving
// its job folder. Callers may still change single fields, but only before they call
// MakeJobScripts.
JobScriptOptions Options(const std::string& folder, GamessProgram program, bool shell) {
    Settings set;
    set.GamessBase = set.WinGamessBase = folder;
    set.GamessExeName = "firefly";
    // The 8 appears in the rungms line of the N31 cases; with MNDO and PM3 the same setting must
    // come out as 1.
    set.NumCPU = 8;
    // The version string comes back as an argument of rungms and, for the GAMESS (US) batch form,
    // in the log line.
    JobScriptOptions p = JobScriptOptionsFromSettings(set, "11-32");
    p.Program = program;
    p.ShellForm = shell;
    // The blank makes the quotes around each copy target necessary, as in "./Vexil/job 1.inp".
    p.BaseName = "job 1";
    p.RunTyp = "OPTIMIZE";
    p.ScfTyp = "RHF";
    p.GBasis = "N31";
    return p;
}

}  // namespace

// Each case composes a whole script set but compares one file of it, so a variant with several
// scripts takes several cases. The text is checked in memory and again after writing, which
// separates a composing error from a writing error. The expected texts are complete files: a
// changed command order, quote or line end fails the test.
TEST(JobScripts, EveryVariantLineByLine) {
    vxtest::TempDir dir;
    const std::string F = dir.str();
    struct Case {
        const char* what;
        GamessProgram program;
        // The Mac form starts the program through wine with full paths, while the Linux form runs
        // "./firefly" from inside the job folder.
        bool shell, mac;
        // These values choose the optional lines. IRC, HESSIAN and SADPOINT runs add a copy to
        // "job 1.irc" or "job 1.trj"; ENERGY and OPTIMIZE runs do not. MCSCF with GUGA also
        // renames CIVECTR to CIVECTR.OLD, with ALDET it does not.
        const char *runtyp, *scftyp, *cistep, *gbasis;
        std::vector<const char*> folders;  // sub-folders made before the scripts
        const char* file;
        // {F} marks the job folder, a temporary path known only when the case runs; WithFolder
        // fills it in before each comparison.
        const char* text;
    } cases[] = {
        {"A: Firefly, Mac", GamessProgram::Firefly, true, true, "HESSIAN", "RHF", "", "N31", {}, "Vexil.sh",
         "#!/bin/bash\ncd \"{F}\" || exit 1\nmkdir -pv \"{F}/Vexil\"\nmkdir -pv \"{F}/scr/ff8.0\"\n"
         "mkdir -pv \"{F}/scr/ff8.1\"\n"
         "\"{F}/WINE/bin/wine\" \"{F}/firefly\" -osx -r -f  -i \"{F}/input\" -f -f -f -o \"{F}/Vexil.out\" -t "
         "\"{F}/scr/\" -np 2\n"
         "cp \"{F}/input\" \"{F}/Vexil/job 1.inp\"\ncp \"{F}/Vexil.out\" \"{F}/Vexil/job 1.out\"\n"
         "cp \"{F}/scr/ff8.0/PUNCH\" \"{F}/Vexil/job 1.pun\"\ncp \"{F}/scr/ff8.0/IRCDATA\" \"{F}/Vexil/job 1.irc\"\n\n"},
        {"B: Firefly, Linux, (R4) and (CI)", GamessProgram::Firefly, true, false, "SADPOINT", "MCSCF", "GUGA", "N31",
         {}, "Vexil.sh",
         "#!/bin/bash\ncd \"{F}\" || exit 1\nrm -f Vexil.out_2\nrm -f PUNCH.OLD\nmv PUNCH PUNCH.OLD\n"
         "rm -f IRCDATA.OLD\nmv IRCDATA IRCDATA.OLD\nrm -f CIVECTR.OLD\nmv CIVECTR CIVECTR.OLD\n"
         "\"./firefly\" > Vexil.out\nmkdir -pv Vexil\ncp INPUT \"./Vexil/job 1.inp\"\n"
         "cp Vexil.out \"./Vexil/job 1.out\"\ncp PUNCH \"./Vexil/job 1.pun\"\ncp Vexil.out Vexil.out_2\n"
         "cp IRCDATA \"./Vexil/job 1.irc\"\n\n"},
        {"B: Firefly, Linux, ALDET", GamessProgram::Firefly, true, false, "OPTIMIZE", "MCSCF", "ALDET", "N31", {},
         "Vexil.sh",
         "#!/bin/bash\ncd \"{F}\" || exit 1\nrm -f Vexil.out_2\nrm -f PUNCH.OLD\nmv PUNCH PUNCH.OLD\n"
         "\"./firefly\" > Vexil.out\nmkdir -pv Vexil\ncp INPUT \"./Vexil/job 1.inp\"\n"
         "cp Vexil.out \"./Vexil/job 1.out\"\ncp PUNCH \"./Vexil/job 1.pun\"\ncp Vexil.out Vexil.out_2\n\n"},
        {"C: copy script", GamessProgram::Firefly, true, false, "OPTIMIZE", "RHF", "", "N31", {}, "CopyVexilOut.sh",
         "#!/bin/bash\ncd \"{F}\" || exit 1\ncp \"{F}/Vexil.out\" \"{F}/CopyVexil.out\"\n\n"},
        {"C: permission script", GamessProgram::Firefly, true, false, "OPTIMIZE", "RHF", "", "N31", {}, "chmod.sh",
         "#!/bin/bash\nchmod 775 \"{F}/Vexil.sh\"\nchmod 775 \"{F}/CopyVexilOut.sh\"\n\n"},
        {"D: Firefly batch, no Vexil folder", GamessProgram::Firefly, false, false, "IRC", "RHF", "", "N31", {},
         "Vexil.bat",
         "\r\ncd \"{F}\"\r\ndel PUNCH.OLD\r\nren PUNCH PUNCH.OLD\r\ndel IRCDATA.OLD\r\nren IRCDATA IRCDATA.OLD\r\n"
         "\"firefly\" > Vexil.out\r\nmkdir \"{F}\\Vexil\"\r\ncopy INPUT \"Vexil\\job 1.inp\"\r\n"
         "copy Vexil.out \"Vexil\\job 1.out\"\r\ncopy PUNCH \"Vexil\\job 1.pun\"\r\n"
         "copy IRCDATA \"Vexil\\job 1.irc\"\r\n"},
        {"D: Firefly batch, Vexil folder there", GamessProgram::Firefly, false, false, "ENERGY", "RHF", "", "N31",
         {"Vexil"}, "Vexil.bat",
         "\r\ncd \"{F}\"\r\ndel PUNCH.OLD\r\nren PUNCH PUNCH.OLD\r\n\"firefly\" > Vexil.out\r\n"
         "copy INPUT \"Vexil\\job 1.inp\"\r\ncopy Vexil.out \"Vexil\\job 1.out\"\r\ncopy PUNCH \"Vexil\\job 1.pun\"\r\n"},
        {"D: copy batch", GamessProgram::Firefly, false, false, "ENERGY", "RHF", "", "N31", {}, "CopyVexilOut.bat",
         "\r\ncd \"{F}\"\r\ncopy Vexil.out CopyVexil.out\r\n"},
        {"E: GAMESS (US) shell, MNDO", GamessProgram::GamessUS, true, false, "IRC", "RHF", "", "MNDO", {},
         "Vexil.sh",
         "#!/bin/bash\necho Gamess job created by Vexil 25.1.2.64\ncd \"{F}\" || exit 1\nrm -f Vexil.out_2\n"
         "rm -f \"./scratch\"/Vexil.*\n./rungms Vexil \"11-32\" 1 >& Vexil.out\nmkdir -pv Vexil\n"
         "cp Vexil.inp \"./Vexil/job 1.inp\"\ncp Vexil.out \"./Vexil/job 1.out\"\n"
         "cp \"./scratch/Vexil.dat\" \"./Vexil/job 1.dat\"\ncp Vexil.out Vexil.out_2\n"
         "cp \"./scratch/Vexil.trj\" \"./Vexil/job 1.trj\"\necho Job Vexil.inp finished.\n\n"},
        {"E: GAMESS (US) shell, N31, Vexil folder there", GamessProgram::GamessUS, true, false, "ENERGY", "RHF", "",
         "N31", {"Vexil"}, "Vexil.sh",
         "#!/bin/bash\necho Gamess job created by Vexil 25.1.2.64\ncd \"{F}\" || exit 1\nrm -f Vexil.out_2\n"
         "rm -f \"./scratch\"/Vexil.*\n./rungms Vexil \"11-32\" 8 >& Vexil.out\n"
         "cp Vexil.inp \"./Vexil/job 1.inp\"\ncp Vexil.out \"./Vexil/job 1.out\"\n"
         "cp \"./scratch/Vexil.dat\" \"./Vexil/job 1.dat\"\ncp Vexil.out Vexil.out_2\necho Job Vexil.inp finished.\n\n"},
        {"E: copy script", GamessProgram::GamessUS, true, false, "ENERGY", "RHF", "", "N31", {}, "CopyVexilOut.sh",
         "#!/bin/bash\ncd \"{F}\" || exit 1\ncp Vexil.out CopyVexil.out\n\n"},
        {"F: GAMESS (US) batch, scr there", GamessProgram::GamessUS, false, false, "HESSIAN", "RHF", "", "N31",
         {"scr"}, "Vexil.bat",
         "\r\n@echo off\r\necho Gamess job created by Vexil 25.1.2.64\r\ncd \"{F}\\scr\"\r\ndel Vexil.*\r\n"
         "mkdir \"{F}\\scratch\"\r\nmkdir \"{F}\\tmp\"\r\nmkdir \"{F}\\temp\"\r\nmkdir \"{F}\\restart\"\r\n"
         "mkdir \"{F}\\auxdata\"\r\ncd \"{F}\"\r\ncall rungms.bat Vexil.inp 11-32 8 \"{F}\\Vexil.out\"\r\n"
         "mkdir \"{F}\\Vexil\"\r\ncopy Vexil.inp \"Vexil\\job 1.inp\"\r\ncopy Vexil.out \"Vexil\\job 1.out\"\r\n"
         "copy scr\\Vexil.dat \"Vexil\\job 1.dat\"\r\ncopy scr\\Vexil.trj \"Vexil\\job 1.trj\"\r\n"
         "echo Job Vexil.inp finished.\r\n"},
        {"F: GAMESS (US) batch, every folder there", GamessProgram::GamessUS, false, false, "ENERGY", "RHF", "", "PM3",
         {"scr", "scratch", "tmp", "temp", "restart", "auxdata", "Vexil"}, "Vexil.bat",
         "\r\n@echo off\r\necho Gamess job created by Vexil 25.1.2.64\r\ncd \"{F}\\scr\"\r\ndel Vexil.*\r\n"
         "cd \"{F}\\scratch\"\r\ndel Vexil.*\r\ncd \"{F}\\tmp\"\r\ndel Vexil.*\r\ncd \"{F}\\temp\"\r\ndel Vexil.*\r\n"
         "cd \"{F}\\restart\"\r\ndel Vexil.*\r\ncd \"{F}\"\r\ncall rungms.bat Vexil.inp 11-32 1 \"{F}\\Vexil.out\"\r\n"
         "copy Vexil.inp \"Vexil\\job 1.inp\"\r\ncopy Vexil.out \"Vexil\\job 1.out\"\r\n"
         "copy scr\\Vexil.dat \"Vexil\\job 1.dat\"\r\necho Job Vexil.inp finished.\r\n"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, because the text depends on which sub-folders exist and
        // leftovers from an earlier case would change it.
        vxtest::TempDir job;
        // This has to come before MakeJobScripts, whose result depends on the folders present.
        // With Vexil there, the batch file has no mkdir line for it; with scratch there, the
        // GAMESS (US) batch file clears it with cd and del instead of making it.
        for (const char* sub : c.folders) fs::create_directories(job / sub);
        JobScriptOptions p = Options(job.str(), c.program, c.shell);
        p.MacMode = c.mac;
        p.RunTyp = c.runtyp;
        p.ScfTyp = c.scftyp;
        p.CiStep = c.cistep;
        p.GBasis = c.gbasis;
        const JobScripts j = MakeJobScripts(p);
        // Ends the test on a refusal, since a refused set holds no files to compare.
        ASSERT_TRUE(j.Refusal.empty()) << c.what << ": " << j.Refusal;
        EXPECT_EQ(FileText(j, c.file), WithFolder(c.text, job.str())) << c.what;
        EXPECT_EQ(j.Folder, fs::path(job.str())) << c.what;
        // Written as composed: shell scripts executable by owner and group.
        std::string why;
        ASSERT_TRUE(WriteJobScripts(j, why)) << why;
        EXPECT_EQ(vxtest::ReadAll(job / c.file), WithFolder(c.text, job.str())) << c.what;
        if (c.shell) {
            // The mask leaves the nine ordinary permission bits, which must be exactly rwxrwxr-x.
            // A umask of 022 applied to 0775 would give 0755 and fail here.
            EXPECT_EQ(fs::status(job / c.file).permissions() & fs::perms::all, fs::perms(0775)) << c.what;
        }
        const bool version = c.program == GamessProgram::GamessUS && !c.shell;
        // Only the GAMESS (US) batch form logs the version; the other forms must leave the list
        // empty.
        EXPECT_EQ(j.LogLines, version ? StringList{"WinGamessExeVer: 11-32"} : StringList{}) << c.what;
    }
}

// What is refused depends on the script form. Inside double quotes bash still acts on a dollar
// sign, a backquote and a backslash, so the shell form refuses them, and a tab as well. The batch
// form accepts "$(touch x)" as plain text, but a double quote would end the quoting in either
// form.
TEST(JobScripts, NamesAScriptCannotQuoteAreRefused) {
    vxtest::TempDir job;
    struct Case {
        // The suffix extends the job folder's path, so folder names are tested like base names:
        // "/we$ird" is refused although the base name "ok" is fine.
        std::string base, folderSuffix;
        bool shell, refused;
    } cases[] = {
        {"$(touch x)", "", true, true}, {"a\"b", "", true, true},   {"a`id`", "", true, true},
        {"a\\b", "", true, true},       {"a\tb", "", true, true},    {"ok", "/we$ird", true, true},
        {"$(touch x)", "", false, false}, {"a\"b", "", false, true}, {"with blank", "/sub dir", true, false},
    };
    for (const auto& c : cases) {
        const std::string folder = job.str() + c.folderSuffix;
        // Made beforehand so that a missing folder cannot be the cause of a refusal.
        fs::create_directories(folder);
        JobScriptOptions p = Options(folder, GamessProgram::Firefly, c.shell);
        p.BaseName = c.base;
        const JobScripts j = MakeJobScripts(p);
        EXPECT_EQ(!j.Refusal.empty(), c.refused) << c.base << c.folderSuffix;
        // A refusal and an empty file list go together, so a caller that overlooks the reason
        // still has no script to write.
        EXPECT_EQ(j.Files.empty(), c.refused) << c.base;
    }
    // A folder that does not exist is made; one that cannot be made (a file
    // stands in its way): nothing is written, the reason given.
    JobScriptOptions p = Options(job.str() + "/missing", GamessProgram::Firefly, true);
    p.BaseName = "water";
    std::string why;
    EXPECT_TRUE(WriteJobScripts(MakeJobScripts(p), why)) << why;
    EXPECT_TRUE(fs::exists(job / "missing" / "Vexil.sh"));
    ASSERT_TRUE(WriteWholeFileAtomic(job / "taken", "x"));
    p = Options(job.str() + "/taken/sub", GamessProgram::Firefly, true);
    EXPECT_FALSE(WriteJobScripts(MakeJobScripts(p), why));
    // Only the path is looked for, so the rest of the wording may change without breaking this
    // test.
    EXPECT_NE(why.find("taken/sub"), std::string::npos);
    // The failed attempt must neither replace nor empty the file in its way.
    EXPECT_EQ(vxtest::ReadAll(job / "taken"), "x");
}
