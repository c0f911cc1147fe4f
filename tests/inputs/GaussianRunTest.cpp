// "Save as *.gjf and Execute the Job": the batch file of the Windows form and
// the shell script of the Linux-Wine form line by line, the messages on the
// way, refused names, and a start with a fake Gaussian that receives the job
// name unchanged and writes its output beside the job.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "TestSupport.h"
#include "common/FileText.h"
#include "edit/EditTestSupport.h"
#include "inputs/GaussianInput.h"
#include "inputs/GaussianRun.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Waits up to ten seconds for a file a detached program writes.
bool GrtAwait(const fs::path& p) {
    // 500 rounds of 20 ms make the ten seconds. An empty file does not count yet, and the further
    // 50 ms give the writer time to finish after the first bytes appear.
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(p) && fs::file_size(p) > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// PATH with one folder in front for the life of the object.
struct GrtPathFront {
    // The destructor puts this value back, so later tests see the former PATH. A PATH that was not
    // set at all comes back as an empty one.
    std::string old;
    explicit GrtPathFront(const std::string& folder) {
        const char* p = std::getenv("PATH");
        old = p ? p : "";
        ::setenv("PATH", (folder + ":" + old).c_str(), 1);
    }
    ~GrtPathFront() { ::setenv("PATH", old.c_str(), 1); }
};

}  // namespace

// The default Starter only records each request and reports success, so tests can check what would
// be launched without running anything. Tests that need a real or failing start replace it after
// SetUp.
struct GaussianRunFixture : ::testing::Test {
    vxtest::TempDir dir;
    Session s{dir.path()};
    fs::path jobs = dir.path() / "Jobs" / "Gaussian";  // where the batch form's script goes
    GaussianInputForm f;
    std::vector<ShellStartRequest> started;
    void SetUp() override {
        s.Set.Gaussian = dir.str();
        vxtest::Build(s, {{"O", 0, 0, 0.117}, {"H", 0, 0.757, -0.469}, {"H", 0, -0.757, -0.469}});
        s.Load.CurrentFileName = (dir / "water.pdb").string();
        s.Rebuild.ModelLoaded = true;  // as after a load from a file
        f.Open(s);
        // The lambda captures the fixture, which also owns the form, so the pointer stays valid as
        // long as the form can call it.
        f.Starter = [this](const ShellStartRequest& r) {
            started.push_back(r);
            ProcessResult ok;
            ok.started = true;
            return ok;
        };
    }
    // The Gaussian folder with the executable `exe` in it.
    std::string GaussianFolder(const std::string& exe) {
        // The folder is the same on each call, so a second call adds another executable beside the
        // first and switches the settings to it.
        const fs::path g = dir / "G16";
        fs::create_directories(g);
        vxtest::WriteText(g / exe, "#!/bin/sh\n");
        // The stub gets execute permission so that it can pass for a program and not merely an
        // existing file.
        fs::permissions(g / exe, fs::perms(0755));
        s.Set.GaussianBase = g.string();
        s.Set.GaussianExeName = exe;
        return g.string();
    }
    void Execute(const std::string& jobFile) {
        // The save dialog takes its answer from this list, so it has to be filled before the
        // button is pressed.
        s.scripted().fileNames = {jobFile};
        f.Button3Click(s);
    }
};

namespace {

// Splits at exactly the given line end. A last piece without one is marked, so "a\r\nb" gives "a"
// and "b<no line end>" and a comparison fails. A bare "\n" in a CRLF file stays inside its line
// and fails the comparison too.
StringList GrtLines(const std::string& bytes, const std::string& eol) {
    StringList out;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find(eol, at);
        if (end == std::string::npos) {
            out.push_back(bytes.substr(at) + "<no line end>");
            break;
        }
        out.push_back(bytes.substr(at, end - at));
        at = end + eol.size();
    }
    return out;
}

}  // namespace

TEST(GaussianRunScripts, WindowsFormBatchLines) {
    // g16w.exe, in either letter case, takes the -run, -inp and -out options and starts minimized.
    // The other executable gets the two paths as plain arguments and a normal window.
    struct Case {
        std::string exe;
        std::string line2;
        ShellShow show;
    } cases[] = {
        {"g16w.exe", "g16w.exe -run -inp=\"D:\\jobs\\h2o.gjf\" -out=\"D:\\jobs\\h2o.out\"", ShellShow::Minimized},
        {"G16W.EXE", "G16W.EXE -run -inp=\"D:\\jobs\\h2o.gjf\" -out=\"D:\\jobs\\h2o.out\"", ShellShow::Minimized},
        {"g16.exe", "g16.exe \"D:\\jobs\\h2o.gjf\" \"D:\\jobs\\h2o.out\"", ShellShow::Normal},
    };
    for (const Case& c : cases) {
        const ShellScript b = GaussianRunScript({false, "C:\\G09W", c.exe, "", "D:\\jobs\\h2o.gjf", "D:\\jobs\\h2o.out", ""});
        ASSERT_TRUE(b.Refusal.empty()) << b.Refusal;
        EXPECT_EQ(b.Path, "C:\\G09W\\Vexil.bat");
        EXPECT_FALSE(b.Shell);
        EXPECT_EQ(b.Lines, (StringList{"set path=\"C:\\G09W\"", c.line2})) << c.exe;
        EXPECT_EQ(b.Start, (ShellStartRequest{"", "C:\\G09W\\Vexil.bat", c.show})) << c.exe;
    }
}

TEST(GaussianRunScripts, LinuxWineFormScriptBesideTheJob) {
    // The Z: drive is dropped and backslashes become slashes. Only the last extension is removed,
    // so a.b.com is passed as "a.b". For a job in the root the folder is "/", and joining it with
    // "/Vexil.sh" gives the double slash.
    struct Case {
        std::string job, path, cd, command;
    } cases[] = {
        {"Z:\\home\\user\\run\\h2o.com", "/home/user/run/Vexil.sh", "cd \"/home/user/run\" || exit 1", "\"g16\" \"h2o\""},
        {"Z:\\h2o.com", "//Vexil.sh", "cd \"/\" || exit 1", "\"g16\" \"h2o\""},
        {"/home/user/run/a.b.com", "/home/user/run/Vexil.sh", "cd \"/home/user/run\" || exit 1", "\"g16\" \"a.b\""},
        {"/r/a b;c.gjf", "/r/Vexil.sh", "cd \"/r\" || exit 1", "\"g16\" \"a b;c\""},
    };
    for (const Case& c : cases) {
        const ShellScript sh = GaussianRunScript({true, "C:\\G09W", "g16", "g16", c.job, "", ""});
        ASSERT_TRUE(sh.Refusal.empty()) << sh.Refusal;
        EXPECT_TRUE(sh.Shell);
        EXPECT_EQ(sh.Path, c.path) << c.job;
        // The "|| exit 1" stops the script when the folder cannot be entered; otherwise Gaussian
        // would look for the job in whatever folder was current.
        EXPECT_EQ(sh.Lines, (StringList{"#!/bin/bash", c.cd, c.command})) << c.job;
        EXPECT_EQ(sh.Start, (ShellStartRequest{"/bin/bash", c.path, ShellShow::Normal})) << c.job;
    }
}

// Double quotes do not stop bash from expanding "$" and backticks, and in a batch file a quote
// ends the quoted text while "%" starts a variable. An "&" in the unquoted executable name would
// separate commands. Such names are refused, in the job path and the executable alike.
TEST(GaussianRunScripts, NamesNoScriptCanHoldAreRefused) {
    struct Case {
        bool linuxWine;
        std::string job;
        std::string exe;
    } cases[] = {
        {true, "/r/$(touch x).gjf", "g16"}, {true, "/r/a`id`.gjf", "g16"},    {true, "/r$HOME/h2o.gjf", "g16"},
        {true, "/r/h2o.gjf", "/opt/g$1/g16"}, {false, "D:\\a\"b.gjf", "g16w.exe"}, {false, "D:\\100%x.gjf", "g16w.exe"},
        {false, "D:\\h2o.gjf", "g16w.exe&del"},
    };
    for (const Case& c : cases) {
        const ShellScript sh = GaussianRunScript({c.linuxWine, "C:\\G09W", c.exe, c.exe, c.job, c.job + ".out", ""});
        EXPECT_FALSE(sh.Refusal.empty()) << c.job << " " << c.exe;
        // A refusal comes with no lines, so there is never a partial script to write.
        EXPECT_TRUE(sh.Lines.empty()) << c.job;
    }
}

TEST_F(GaussianRunFixture, WindowsFormWritesCrLfBatchMessagesAndStartsMinimized) {
    s.Set.Linux = false;
    const std::string g = GaussianFolder("g16w.exe");
    ::setenv("GAUSS_EXEDIR", "", 1);
    const std::string job = (dir / "h2o.gjf").string();
    const size_t mark = s.log.Count();
    Execute(job);
    ASSERT_TRUE(f.ExecuteOK);
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    // The message has no line end of its own, so one is appended to keep the helper from marking
    // the last of the 17 lines.
    EXPECT_EQ(GrtLines(s.scripted().messages[0] + "\r\n", "\r\n").size(), 17u);
    const std::string bytes = vxtest::ReadAll(jobs / "Vexil.bat");
    EXPECT_EQ(GrtLines(bytes, "\r\n"),
              (StringList{"set path=\"" + g + "\"",
                          "g16w.exe -run -inp=\"" + job + "\" -out=\"" + (dir / "h2o.out").string() + "\""}));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (ShellStartRequest{"", (jobs / "Vexil.bat").string(), ShellShow::Minimized}));
    // The batch file belongs in the jobs folder; the Gaussian folder must not be written to.
    EXPECT_FALSE(fs::exists(fs::path(g) / "Vexil.bat"));
    EXPECT_EQ(s.log.Since(mark), (StringList{"*** Gaussian job has started ***",
                                         "The job's files are in \"" + jobs.string() + "\".",
                                         "As the job has been executed as an independent process,",
                                         "you can quit Vexil before the end of the calculation."}));

    // A plain executable with GAUSS_EXEDIR set: only the recommendation, a
    // normal window.
    ::setenv("GAUSS_EXEDIR", "/opt/g16", 1);
    GaussianFolder("g16.exe");
    s.scripted().messages.clear();
    Execute((dir / "h2o2.gjf").string());
    ::unsetenv("GAUSS_EXEDIR");
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_EQ(s.scripted().messages[0], kGaussianExeRecommendation);
    // The list still holds the first start, so the new request is at index 1.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].Show, ShellShow::Normal);
}

TEST_F(GaussianRunFixture, BatchIsNotStartedOnThisPlatformAndSaysSo) {
    s.Set.Linux = false;
    ::setenv("GAUSS_EXEDIR", "/opt/g16", 1);
    const std::string g = GaussianFolder("g16w.exe");
    // The real starter replaces the recording one, so the refusal comes from the platform code
    // itself.
    f.Starter = StartShellDocument;
    const size_t mark = s.log.Count();
    Execute((dir / "h2o.gjf").string());
    ::unsetenv("GAUSS_EXEDIR");
    EXPECT_TRUE(fs::exists(jobs / "Vexil.bat"));
    const StringList logged = s.log.Since(mark);
    // One line only: the four lines about a started job must not appear.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Batch jobs cannot be started on Linux"), std::string::npos);
}

TEST_F(GaussianRunFixture, NothingRunsWithoutSaveExecutableOrModel) {
    s.Set.Linux = true;
    GaussianFolder("g16");
    // Save dialog cancelled: nothing at all.
    s.scripted().fileNames.clear();
    f.Button3Click(s);
    EXPECT_TRUE(s.scripted().messages.empty());
    EXPECT_TRUE(started.empty());
    // Executable missing: its path named, the job file saved, no script.
    s.Set.GaussianExeName = "g16-missing-here";
    Execute((dir / "h2o.com").string());
    // The job is saved before the executable is looked for, so a missing program does not cost the
    // user the file.
    EXPECT_TRUE(fs::exists(dir / "h2o.com"));
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_EQ(s.scripted().messages[0], s.Set.GaussianBase + "/g16-missing-here does NOT exist.");
    EXPECT_FALSE(fs::exists(dir / "Vexil.sh"));
    EXPECT_TRUE(started.empty());
}

TEST_F(GaussianRunFixture, RefusedJobNameWritesNoScriptAndTouchesNothing) {
    s.Set.Linux = true;
    GaussianFolder("g16");
    Execute((dir / "$(touch x).com").string());
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_NE(s.scripted().messages[0].find("cannot quote"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "Vexil.sh"));
    EXPECT_TRUE(started.empty());
    // A script is started as a detached process, so a wrongly expanded "touch x" could take effect
    // a little later; the pause gives it time to show before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(GaussianRunFixture, FakeGaussianOnPathGetsTheJobNameUnchanged) {
    s.Set.Linux = true;
    // This folder does not exist, so the executable can be found only through PATH.
    s.Set.GaussianBase = (dir / "nowhere").string();
    s.Set.GaussianExeName = "g16";
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    // Like the real one: reads <name>.com or .gjf in the current folder and
    // writes <name>.log beside it.
    vxtest::WriteText(bin / "g16",
                      "#!/bin/sh\nprintf '%s' \"$1\" > \"$1.args\"\n"
                      "if [ -f \"$1.com\" ] || [ -f \"$1.gjf\" ]; then echo ' Normal termination of Gaussian 16' > "
                      "\"$1.log\"; fi\n");
    fs::permissions(bin / "g16", fs::perms(0755));
    // The object must live until the loop has finished, because the started scripts inherit PATH
    // from this process.
    const GrtPathFront path(bin.string());
    f.Starter = StartShellDocument;
    // Unquoted, "a b" would split into two arguments, the apostrophe in "it's" would open a
    // string, and "x;y" would run y as a second command.
    for (const std::string name : {"a b", "it's", "x;y", "h2o"}) {
        const fs::path job = dir / (name + ".com");
        const size_t mark = s.log.Count();
        Execute(job.string());
        ASSERT_TRUE(f.ExecuteOK) << name;
        ASSERT_TRUE(GrtAwait(dir / (name + ".log"))) << name;
        // The fake program writes the .args file before the .log file, so once the log has been
        // seen this file is complete.
        EXPECT_EQ(vxtest::ReadAll(dir / (name + ".args")), name);
        ASSERT_FALSE(s.log.Since(mark).empty()) << name;
        EXPECT_EQ(s.log.Since(mark).back(), "you can quit Vexil before the end of the calculation.");
        const std::string script = vxtest::ReadAll(dir / "Vexil.sh");
        // Bash would take a carriage return as part of the last word on a line, so the shell
        // script must use plain "\n".
        EXPECT_EQ(script.find('\r'), std::string::npos);
        EXPECT_EQ(script.back(), '\n');
    }
    EXPECT_FALSE(fs::exists(dir / "y"));
}

TEST_F(GaussianRunFixture, UnwritableScriptOrFailedStartIsNotReportedAsStarted) {
    s.Set.Linux = false;
    ::setenv("GAUSS_EXEDIR", "/opt/g16", 1);
    const std::string g = GaussianFolder("g16w.exe");
    // A folder where the batch file should go: it cannot be written.
    fs::create_directories(jobs / "Vexil.bat");
    size_t mark = s.log.Count();
    Execute((dir / "h2o.gjf").string());
    ASSERT_FALSE(s.scripted().messages.empty());
    EXPECT_NE(s.scripted().messages.back().find("Cannot write file"), std::string::npos);
    // Writing the script comes before the start, so a failed write must leave the request list
    // empty.
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(s.log.Since(mark).size(), 1u);
    // The obstacle is an empty folder, which fs::remove deletes like a file.
    fs::remove(jobs / "Vexil.bat");

    // A start that fails is logged as failed, not as a started job.
    f.Starter = [](const ShellStartRequest&) {
        ProcessResult no;
        no.error = "no shell";
        return no;
    };
    s.Set.Linux = true;
    GaussianFolder("g16");
    mark = s.log.Count();
    Execute((dir / "h2o.com").string());
    ::unsetenv("GAUSS_EXEDIR");
    // The text from ProcessResult::error follows the failure line, so the user sees the reason as
    // well.
    EXPECT_EQ(s.log.Since(mark), (StringList{"Create Process : *** FAILED ***", "no shell"}));
}
