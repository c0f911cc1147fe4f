// Every launcher keeps its files in its job folder under the program folder:
// each runs here with a stand-in program in a writable folder of its own, and
// nothing new may appear beside that program. A job folder that cannot serve
// is refused in one wording that says what is wrong with it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Molekel.h"
#include "app/OutsideCommands.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "inputs/GaussianUtilities.h"
#include "inputs/MopacForm.h"
#include "inputs/TinkerJob.h"
#include "io/SessionForLoads.h"
#include "prep/BuilderJobs.h"
#include "results/surfaces/CrossSection.h"
#include "results/surfaces/MsmsOptions.h"
#include "session/JobFolders.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

struct LauncherRun : vxtest::SaveSession {
    fs::path programs = home / "programs";  // writable, as /usr/bin is for root
    LauncherRun() {
        fs::create_directories(programs);
        s.Menu.SetChecked("AutoCentering", false);
        const fs::path water = home / "water.xyz";
        vxtest::WriteText(water, "3\nwater\nO 0 0 0\nH 0.957 0 0\nH -0.24 0.926 0\n");
        Load(water);
    }
    // A stand-in that writes nothing and succeeds.
    void Program(const std::string& name) {
        vxtest::WriteText(programs / name, "#!/bin/sh\nexit 0\n");
        fs::permissions(programs / name, fs::perms(0755));
    }
    std::set<std::string> Beside() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(programs)) names.insert(e.path().filename().string());
        return names;
    }
    // Whether a worksheet line or a message holds `text`.
    bool Said(const std::string& text) {
        const auto holds = [&](const std::string& l) { return l.find(text) != std::string::npos; };
        const StringList& log = s.log.Lines();
        const auto& messages = s.scripted().messages;
        return std::any_of(log.begin(), log.end(), holds) || std::any_of(messages.begin(), messages.end(), holds);
    }
};

struct Launcher {
    const char* what;
    const char* jobs;             // its folder under Jobs/
    const char* written;          // a file the job writes there
    std::set<std::string> own;    // what the test put beside the program
    bool namesFolder;             // the worksheet names the job folder after the start
    std::function<void(LauncherRun&)> run;
};

std::vector<Launcher> Launchers() {
    return {
        {"MOPAC", "MOPAC", "Vexil.sh", {"mopac"}, true,
         [](LauncherRun& r) {
             r.Program("mopac");
             r.s.Set.MOPACBase = r.programs.string();
             r.s.Set.MOPACExeName = "mopac";
             MOPACClick(r.s);
             ASSERT_TRUE(r.s.Outside.Form61);
             r.s.Outside.Form61->Click(r.s.Outside.Form61->Button1);
         }},
        {"TINKER-MM3", "TINKER", "Vexil.key", {"minimize", "mm3.prm"}, true,
         [](LauncherRun& r) {
             r.Program("minimize");
             vxtest::WriteText(r.programs / "mm3.prm", "forcefield MM3-2000\n");
             r.s.Set.TinkerBase = r.s.Set.TinkerPrm = r.programs.string();
             r.s.Set.TinkerExeName = "minimize";
             Tinker1Click(r.s);
         }},
        {"Polypeptide Builder minimisation", "TINKER", "Vexil.sh", {"minimize"}, true,
         [](LauncherRun& r) {
             r.Program("minimize");
             r.s.Set.TinkerBase = r.programs.string();
             bool minimize = true, optimize = true;
             RunBuilderJob(r.s, BuilderKind::Peptide, BuilderJob::Minimize, "", {}, {minimize, optimize});
         }},
        {"Gaussian Utilities FormChk", "Gaussian", "FormChk.sh", {"formchk"}, true,
         [](LauncherRun& r) {
             r.Program("formchk");
             r.s.Set.Linux = true;
             r.s.Set.GaussianBase = r.programs.string();
             GaussianUtilitiesForm f;
             f.CheckFile = (r.home / "h2o.chk").string();
             vxtest::WriteText(f.CheckFile, "checkpoint\n");
             f.RadioGroup1 = 1;
             f.Starter = [](const ShellStartRequest& q) { return RunAndWait("/bin/bash", {q.File}, FolderOfPath(q.File)); };
             f.Button1Click(r.s);
         }},
        {"MSMS", "MSMS", "Vexil.xyzr", {"msms"}, true,
         [](LauncherRun& r) {
             r.Program("msms");
             r.s.Set.MsmsBase = r.programs.string();
             r.s.Set.MsmsExeName = "msms";
             Msms1Click(r.s);
             ASSERT_TRUE(r.s.Outside.Form14);
             r.s.Outside.Form14->Button1Click();
         }},
        {"Molekel", "Molekel", "Vexil.pdb", {"molekel"}, true,
         [](LauncherRun& r) {
             r.Program("molekel");
             r.s.Set.MolekelBase = r.programs.string();
             r.s.Set.MolekelExeName = "molekel";
             InvokeMolekel(r.s);
         }},
        // The worksheet names the pictures gnuplot drew, or the folder of its
        // files when it drew none.
        {"Cross section contour map", "gnuplot", "Vexil.sh", {"gnuplot"}, false,
         [](LauncherRun& r) {
             r.Program("gnuplot");
             r.s.Set.GnuplotBase = r.programs.string();
             r.s.Set.GnuplotExeName = "gnuplot";
             OrbitalState& o = r.s.Orbitals;
             o.CubeNX = o.CubeNY = o.CubeNZ = 5;
             o.CubeOriginX = o.CubeOriginY = o.CubeOriginZ = -1;
             o.CubeStepX = o.CubeStepY = o.CubeStepZ = 0.5;
             o.CubeGrid.assign(125, 1.0);
             o.CubeDensityLoaded = true;
             CrossSectionController c{r.s};
             c.SetBar(8, 50);
             c.Button2Click();
             c.Button1Click();
         }},
    };
}

// Makes a folder read-only to this process for the guard's life: its write
// bits off and, for a user those bits do not stop (root), the immutable flag.
struct ReadOnlyFolder {
    fs::path folder;
    bool immutable = false;
    explicit ReadOnlyFolder(const fs::path& f) : folder(f) {
        fs::permissions(folder, fs::perms(0555));
        if (::access(folder.c_str(), W_OK) == 0) immutable = SetImmutable(true);
    }
    ~ReadOnlyFolder() {
        if (immutable) SetImmutable(false);
        std::error_code ec;
        fs::permissions(folder, fs::perms(0755), ec);
    }
    bool Holds() const { return ::access(folder.c_str(), W_OK) != 0; }
    bool SetImmutable(bool on) const {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
};

}  // namespace

TEST(JobFolders, NothingIsWrittenBesideTheProgram) {
    for (const Launcher& l : Launchers()) {
        SCOPED_TRACE(l.what);
        LauncherRun r;
        l.run(r);
        EXPECT_EQ(r.Beside(), l.own);
        const fs::path jobs = r.home / "Jobs" / l.jobs;
        EXPECT_TRUE(FileExists(jobs / l.written));
        // The worksheet names the folder the files are in.
        const std::string named = l.namesFolder ? "The job's files are in \"" + jobs.string() + "\"." : "";
        EXPECT_TRUE(named.empty() ? r.Said("\"" + jobs.string() + "\"") : r.s.log.Contains(named))
            << JoinLines(r.s.log.Lines(), "\n");
    }
}

// Every launcher, its job folder taken by a file: the one refusal, nothing
// beside the program and the file untouched.
TEST(JobFolders, EveryLauncherRefusesAFolderInOneWording) {
    for (const Launcher& l : Launchers()) {
        SCOPED_TRACE(l.what);
        LauncherRun r;
        const fs::path jobs = r.home / "Jobs" / l.jobs;
        fs::create_directories(jobs.parent_path());
        vxtest::WriteText(jobs, "not a folder\n");
        l.run(r);
        EXPECT_TRUE(r.Said("The job folder \"" + jobs.string() +
                           "\" cannot be made: a file of that name is in its place. No job files were written."))
            << JoinLines(r.s.log.Lines(), "\n");
        EXPECT_EQ(r.Beside(), l.own);
        EXPECT_EQ(vxtest::ReadAll(jobs), "not a folder\n");
    }
}

// What is wrong with the folder, in one sentence; a folder that serves is
// made and refused nothing. Read-only comes last: a file system that cannot
// hold a folder read-only against root skips it.
TEST(JobFolders, TheRefusalSaysWhatIsWrongWithTheFolder) {
    struct Row {
        const char* what;
        std::function<fs::path(const fs::path&)> arrange;  // the folder, in a fresh one
        const char* wrong;                                  // empty: no refusal
    };
    const Row rows[] = {
        {"missing", [](const fs::path& d) { return d / "Jobs" / "MOPAC"; }, ""},
        {"a file in its place",
         [](const fs::path& d) {
             vxtest::WriteText(d / "MOPAC", "x");
             return d / "MOPAC";
         },
         "cannot be made: a file of that name is in its place"},
        {"a file in its parent's place",
         [](const fs::path& d) {
             vxtest::WriteText(d / "Jobs", "x");
             return d / "Jobs" / "MOPAC";
         },
         "cannot be made"},
        {"read-only",
         [](const fs::path& d) {
             fs::create_directories(d / "MOPAC");
             return d / "MOPAC";
         },
         "is read-only"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        vxtest::TempDir d;
        const fs::path folder = row.arrange(d.path());
        std::unique_ptr<ReadOnlyFolder> guard;
        if (std::string_view(row.wrong) == "is read-only") {
            guard = std::make_unique<ReadOnlyFolder>(folder);
            if (!guard->Holds()) GTEST_SKIP() << "this file system cannot hold a folder read-only against this user";
        }
        std::string why;
        const bool made = MakeJobFolder(folder, why);
        EXPECT_EQ(made, *row.wrong == 0);
        EXPECT_EQ(why, *row.wrong ? "The job folder \"" + folder.string() + "\" " + row.wrong +
                                        ". No job files were written."
                                  : std::string());
        if (made) {
            EXPECT_TRUE(fs::is_directory(folder));
        }
    }
}

