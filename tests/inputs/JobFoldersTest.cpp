// Every launcher keeps its files in its job folder under the program folder:
// each runs here with a stand-in program in a writable folder of its own, and
// nothing new may appear beside that program.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/Molekel.h"
#include "app/OutsideCommands.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "inputs/GaussianUtilities.h"
#include "inputs/MopacForm.h"
#include "inputs/TinkerJob.h"
#include "io/SessionForLoads.h"
#include "prep/BuilderJobs.h"
#include "results/surfaces/MsmsOptions.h"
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
};

struct Launcher {
    const char* what;
    const char* jobs;             // its folder under Jobs/
    const char* written;          // a file the job writes there
    std::set<std::string> own;    // what the test put beside the program
    std::function<void(LauncherRun&)> run;
};

}  // namespace

TEST(JobFolders, NothingIsWrittenBesideTheProgram) {
    const Launcher launchers[] = {
        {"MOPAC", "MOPAC", "Vexil.sh", {"mopac"},
         [](LauncherRun& r) {
             r.Program("mopac");
             r.s.Set.MOPACBase = r.programs.string();
             r.s.Set.MOPACExeName = "mopac";
             MOPACClick(r.s);
             ASSERT_TRUE(r.s.Outside.Form61);
             r.s.Outside.Form61->Click(r.s.Outside.Form61->Button1);
         }},
        {"TINKER-MM3", "TINKER", "Vexil.key", {"minimize", "mm3.prm"},
         [](LauncherRun& r) {
             r.Program("minimize");
             vxtest::WriteText(r.programs / "mm3.prm", "forcefield MM3-2000\n");
             r.s.Set.TinkerBase = r.s.Set.TinkerPrm = r.programs.string();
             r.s.Set.TinkerExeName = "minimize";
             Tinker1Click(r.s);
         }},
        {"Polypeptide Builder minimisation", "TINKER", "Vexil.sh", {"minimize"},
         [](LauncherRun& r) {
             r.Program("minimize");
             r.s.Set.TinkerBase = r.programs.string();
             bool minimize = true, optimize = true;
             RunBuilderJob(r.s, BuilderKind::Peptide, BuilderJob::Minimize, "", {}, {minimize, optimize});
         }},
        {"Gaussian Utilities FormChk", "Gaussian", "FormChk.sh", {"formchk"},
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
        {"MSMS", "MSMS", "Vexil.xyzr", {"msms"},
         [](LauncherRun& r) {
             r.Program("msms");
             r.s.Set.MsmsBase = r.programs.string();
             r.s.Set.MsmsExeName = "msms";
             Msms1Click(r.s);
             ASSERT_TRUE(r.s.Outside.Form14);
             r.s.Outside.Form14->Button1Click();
         }},
        {"Molekel", "Molekel", "Vexil.pdb", {"molekel"},
         [](LauncherRun& r) {
             r.Program("molekel");
             r.s.Set.MolekelBase = r.programs.string();
             r.s.Set.MolekelExeName = "molekel";
             EXPECT_TRUE(InvokeMolekel(r.s));
         }},
    };
    for (const Launcher& l : launchers) {
        SCOPED_TRACE(l.what);
        LauncherRun r;
        l.run(r);
        EXPECT_EQ(r.Beside(), l.own);
        const fs::path jobs = r.home / "Jobs" / l.jobs;
        EXPECT_TRUE(FileExists(jobs / l.written));
        // The worksheet names the folder the files are in.
        EXPECT_TRUE(r.s.log.Contains("The job's files are in \"" + jobs.string() + "\"."))
            << JoinLines(r.s.log.Lines(), "\n");
    }
}
