// The TINKER jobs of the sequence builders: the key file, the job scripts,
// and the jobs run with the fake TINKER programs of tests/data/tinker (the
// builders write a real TINKER structure as "Vexil.xyz", the minimizer and
// optimizer another as "Vexil.xyz_2").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "prep/BuilderJobs.h"
#include "prep/PeptideBuilder.h"
#include "common/FileText.h"
#include "io/SessionForLoads.h"
#include "io/TinkerReader.h"
#include "session/JobFolders.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// A session whose TINKER folder (a name with a blank and an apostrophe)
// holds the fake programs.
struct BuilderJobSession : vxtest::SaveSession {
    // A path left unquoted in a script would break at the blank, and one put in single quotes
    // would end at the apostrophe, so each run with this folder also tests the quoting.
    fs::path tinker = home / "Tinker's bin";
    // These are handed to RunBuilderJob, which changes them: a successful Build turns both on, and
    // the tests read them back here.
    bool minimizeOn = false, optimizeOn = false;
    BuilderJobSession() {
        fs::create_directories(tinker);
        s.Set.TinkerBase = tinker.string();
        // This folder is not created by the fixture. Its path just has to turn up in the key file.
        s.Set.TinkerPrm = "/opt/tinker/params";
        s.Set.TinkerPrmName = "amber99.prm";
        s.Set.Tinker5 = true;
        for (const char* name : {"protein", "nucleic", "minimize", "optimize"}) {
            // One script plays all four programs, each under the name that the program lookup
            // searches for in the TINKER folder.
            fs::copy_file(vxtest::TestData("tinker/fake-tinker.sh"), tinker / name);
            fs::permissions(tinker / name, fs::perms(0755));
        }
    }
    // The environment belongs to the whole process, so a value left behind would reach the tests
    // that run later.
    ~BuilderJobSession() { unsetenv("FAKE_TINKER_XYZ"); }
    static void Writes(const std::string& sharedFile) {
        // An empty value stands for a program that writes no structure. The last argument lets a
        // later call replace the earlier value, which is how one test gives the builder and the
        // minimizer different results; setenv copies the text, so the path need not outlive the
        // call.
        setenv("FAKE_TINKER_XYZ", sharedFile.empty() ? "" : vxtest::SharedData(sharedFile).c_str(), 1);
    }
    // Each call fills a new form with the same small peptide, ACE, one residue and NME, so runs
    // differ only in job, name and shell. Residue button 0 is the one that gives the "Ala" line
    // looked for in the deck.
    bool Run(BuilderJob job, const std::string& name = "tri", const std::string& shell = "/bin/bash") {
        PeptideBuilderForm f;
        PeptideNCapClick(f, "ACE");
        PeptideResidueClick(f, 0);
        PeptideCCapClick(f, "NME");
        return RunBuilderJob(s, BuilderKind::Peptide, job, name, PeptideDeck(f), {minimizeOn, optimizeOn}, shell);
    }
    bool Logged(const std::string& line) {
        const StringList& l = s.log.Lines();
        // The whole line has to match; a logged line that merely contains the text does not count.
        return std::find(l.begin(), l.end(), line) != l.end();
    }
};

}  // namespace

TEST(BuilderJobFiles, KeyFileParameterLine) {
    // The parameter file is named where Preferences > External Programs says,
    // whatever folder the job runs in.
    EXPECT_EQ(BuilderKeyLines("/opt/tinker/params", "amber99.prm"),
              (StringList{"parameters /opt/tinker/params/amber99.prm", "NOVERSION"}));
    // Quotes are added when the path has a blank; the path without one above stays bare.
    EXPECT_EQ(BuilderKeyLines("/opt/my tinker/params", "amber99.prm")[0],
              "parameters \"/opt/my tinker/params/amber99.prm\"");
}

TEST(BuilderJobFiles, ScriptsOfEachJob) {
    const std::string base = "/t/Tinker's bin";
    // The job folder and the program folder differ on purpose, so mixing them up in the cd line or
    // the program path would show.
    const auto lines = [&](BuilderJob job, bool tinker5, const std::string& name) {
        return MakeBuilderScript(base, "/opt/tinker bin", job,
                                 job == BuilderJob::Build ? "protein" : job == BuilderJob::Minimize ? "minimize" : "optimize",
                                 tinker5, name, false)
            .Lines;
    };
    // The exit after a failed cd keeps the rm from deleting files in some other folder. Removing
    // the old results first means that a builder which writes nothing can't pass off an earlier
    // Vexil.xyz as its own.
    EXPECT_EQ(lines(BuilderJob::Build, true, "tri"),
              (StringList{"#!/bin/bash", "cd \"/t/Tinker's bin\" || exit 1", "rm -f Vexil.xyz Vexil.int Vexil.seq",
                          "\"/opt/tinker bin/protein\" < Vexil.inp > Vexil.log -k Vexil.key", "mkdir -p Vexil",
                          "cp Vexil.xyz \"Vexil/tri.xyz\""}));
    // With tinker5 set, the output file is named on the command line after the number; without it,
    // the output goes to Vexil.log and the number comes last. Input from /dev/null gives a program
    // that asks a question an end of file instead of leaving it waiting.
    const struct {
        BuilderJob job;
        bool tinker5;
        std::string run;
    } runs[] = {
        {BuilderJob::Minimize, true, "\"/opt/tinker bin/minimize\" Vexil.xyz 0.1 Vexil.xyz_2 -k Vexil.key < /dev/null"},
        {BuilderJob::Minimize, false, "\"/opt/tinker bin/minimize\" Vexil.xyz > Vexil.log -k Vexil.key  0.1 < /dev/null"},
        {BuilderJob::Optimize, true, "\"/opt/tinker bin/optimize\" Vexil.xyz 0.01 Vexil.xyz_2 -k Vexil.key < /dev/null"},
        {BuilderJob::Optimize, false, "\"/opt/tinker bin/optimize\" Vexil.xyz > Vexil.log -k Vexil.key  0.01 < /dev/null"},
    };
    for (const auto& r : runs) {
        // The order matters: the starting structure is saved as Vexil-1.xyz before the run, and a
        // stale Vexil.xyz_2 is removed so that only a new result can be moved into place. If the
        // run writes none, Vexil.xyz is gone at the end as well, and the loader finds no file.
        const StringList want = {"#!/bin/bash", "cd \"/t/Tinker's bin\" || exit 1", "cp Vexil.xyz Vexil-1.xyz",
                                 "rm -f Vexil.xyz_2", r.run, "rm -f Vexil.xyz", "mv Vexil.xyz_2 Vexil.xyz"};
        EXPECT_EQ(lines(r.job, r.tinker5, "  "), want) << r.run;  // a blank name makes no copy
    }
    // A name typed with its extension gets it twice.
    EXPECT_EQ(lines(BuilderJob::Minimize, true, "a b.xyz").back(), "cp Vexil.xyz \"Vexil/a b.xyz.xyz\"");
    // The nucleic Build keeps a copy for a name of blanks.
    EXPECT_EQ(MakeBuilderScript(base, base, BuilderJob::Build, "nucleic", true, "  ", true).Lines.back(),
              "cp Vexil.xyz \"Vexil/  .xyz\"");
}

TEST(BuilderJobFiles, UnusableNamesAreRefused) {
    // The name goes between double quotes in the script, where bash still acts on $, backquote,
    // backslash and the quote itself. A slash or ".." could lead out of the Vexil folder; the test
    // is on the two dots anywhere, so "x..y" is refused too.
    for (const char* name : {"a/b", "..", "x..y", "a$b", "a\"b", "a`b", "a\\b", "a\tb"}) {
        const BuilderScript s = MakeBuilderScript("/t", "/t", BuilderJob::Minimize, "minimize", true, name, false);
        EXPECT_FALSE(s.Refusal.empty()) << name;
        // A refusal comes with no script at all, so a caller has nothing to run by mistake.
        EXPECT_TRUE(s.Lines.empty()) << name;
    }
    // Both folders are written into the script between double quotes as well, so each is held to
    // the same rule on $ as the name.
    EXPECT_FALSE(MakeBuilderScript("/t/$HOME", "/t", BuilderJob::Build, "protein", true, "", false).Refusal.empty());
    EXPECT_FALSE(MakeBuilderScript("/t", "/t/$HOME", BuilderJob::Build, "protein", true, "", false).Refusal.empty());
    // Blanks and apostrophes have no special meaning between double quotes and are accepted.
    EXPECT_TRUE(MakeBuilderScript("/t", "/t", BuilderJob::Build, "protein", true, "ok name's", false)
                    .Refusal.empty());
}

TEST(BuilderJobFiles, ProgramNamesExeFirst) {
    vxtest::TempDir dir;
    const std::string base = dir.path().string();
    EXPECT_EQ(BuilderProgram(base, BuilderKind::Peptide, BuilderJob::Build), "");
    // An empty file is enough, since the lookup goes by the name and not by the content.
    vxtest::WriteText(dir.path() / "protein", "");
    EXPECT_EQ(BuilderProgram(base, BuilderKind::Peptide, BuilderJob::Build), "protein");
    vxtest::WriteText(dir.path() / "Protein.exe", "");
    // The plain "protein" is still there, so this shows the order of preference and not merely
    // that the new file is found.
    EXPECT_EQ(BuilderProgram(base, BuilderKind::Peptide, BuilderJob::Build), "Protein.exe");
    vxtest::WriteText(dir.path() / "optimize", "");
    EXPECT_EQ(BuilderProgram(base, BuilderKind::Nucleic, BuilderJob::Optimize), "optimize");
    EXPECT_EQ(BuilderProgram(base, BuilderKind::Nucleic, BuilderJob::Build), "");
}

TEST(BuilderJobRuns, BuildThenMinimize) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data absent";
    BuilderJobSession t;
    t.Writes("tinker/crambin.xyz");
    ASSERT_TRUE(t.Run(BuilderJob::Build));
    // The atom count shows that the structure written by the builder was loaded as the model, not
    // just that the job ended.
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 642);
    EXPECT_TRUE(t.Logged("*** Tinker protein.exe has started. ***"));
    EXPECT_TRUE(t.Logged("Protein building has finished."));
    EXPECT_TRUE(t.minimizeOn && t.optimizeOn);
    // The job ran in the TINKER job folder: the deck reached the builder on its
    // standard input, with CR LF ends.
    const fs::path job = JobFolder(t.s, JobProgram::TINKER);
    const std::string deck = vxtest::ReadAll(job / "deck.txt");
    EXPECT_NE(deck.find("\r\nAla    -57  -47  180\r\nNME"), std::string::npos) << deck;
    EXPECT_EQ(vxtest::ReadAll(job / "Vexil.key"), "parameters /opt/tinker/params/amber99.prm\r\nNOVERSION\r\n");
    EXPECT_TRUE(FileExists(job / "Vexil" / "tri.xyz"));

    // A structure of a different size, so the count of 3 below can come only from the minimizer's
    // output and not from the model already loaded.
    t.Writes("tinker/water.xyz");
    ASSERT_TRUE(t.Run(BuilderJob::Minimize, "tri min"));
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 3);
    EXPECT_TRUE(t.Logged("Tinker Minimization has finished."));
    // The structure from before the minimization is kept under this name.
    EXPECT_EQ(vxtest::ReadAll(job / "Vexil-1.xyz"), vxtest::ReadAll(vxtest::SharedData("tinker/crambin.xyz")));
    EXPECT_EQ(vxtest::ReadAll(job / "Vexil" / "tri min.xyz"),
              vxtest::ReadAll(vxtest::SharedData("tinker/water.xyz")));
    EXPECT_TRUE(t.minimizeOn && t.optimizeOn);
    // The flag has to be cleared at the end, because a job is refused while it is set.
    EXPECT_FALSE(t.s.Outside.TinkerJobRunning);
}

TEST(BuilderJobRuns, NothingWrittenLeavesTheModel) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data absent";
    BuilderJobSession t;
    t.Writes("tinker/crambin.xyz");
    // This first build gives the session a model of 642 atoms, which the failed jobs below must
    // leave in place.
    ASSERT_TRUE(t.Run(BuilderJob::Build));
    for (BuilderJob job : {BuilderJob::Optimize, BuilderJob::Build}) {
        t.Writes("");
        // Both rounds expect the same warning, so the log is emptied to keep the first one from
        // satisfying the second.
        t.s.log.Clear();
        t.Run(job);
        EXPECT_TRUE(t.Logged("Warning: File does not exist : Tinker XYZ")) << int(job);
        EXPECT_EQ(t.s.Mol.MaxAtmNum, 642) << int(job);
        EXPECT_TRUE(t.minimizeOn && t.optimizeOn) << int(job);
    }
}

TEST(BuilderJobRuns, ShellThatCannotStart) {
    BuilderJobSession t;
    t.Writes("");
    // The shell path names nothing in the home folder, so the process itself can't be started and
    // no line about a started program may be logged.
    EXPECT_FALSE(t.Run(BuilderJob::Build, "tri", (t.home / "no shell").string()));
    EXPECT_TRUE(t.Logged("Create Process : *** FAILED ***"));
    EXPECT_FALSE(t.Logged("*** Tinker protein.exe has started. ***"));
    EXPECT_FALSE(t.minimizeOn || t.optimizeOn);  // as they were
    // Both are set by hand as a finished build would leave them; a failed start of a later job
    // must not leave the user without these steps.
    t.minimizeOn = t.optimizeOn = true;
    EXPECT_FALSE(t.Run(BuilderJob::Minimize, "tri", (t.home / "no shell").string()));
    EXPECT_TRUE(t.minimizeOn && t.optimizeOn);  // on again after the failure
}

TEST(BuilderJobRuns, RefusalsStartNothing) {
    BuilderJobSession t;
    t.Writes("");
    // The flag alone stands for a job in progress, and a second one has to be refused before it
    // starts.
    t.s.Outside.TinkerJobRunning = true;
    EXPECT_FALSE(t.Run(BuilderJob::Build));
    t.s.Outside.TinkerJobRunning = false;
    EXPECT_FALSE(t.Run(BuilderJob::Build, "a$b"));
    EXPECT_FALSE(t.Run(BuilderJob::Minimize, "../up"));
    // Three refused runs, one message each: the job in progress, the $ in the name, and the path
    // leading upwards.
    EXPECT_EQ(t.s.scripted().messages.size(), 3u);
    EXPECT_FALSE(FileExists(t.tinker / "runs.txt"));
    EXPECT_FALSE(FileExists(t.tinker / "Vexil.inp"));
}
