/*
 * Runs real child processes through RunAndWait and StartDetached and checks what the returned
 * ProcessResult says of them. Small /bin/sh scripts act as the children, so the tests need a POSIX
 * system. Where a child's own view matters, such as its arguments or its folder, the script writes
 * it to a file in a temporary directory and the test reads that file back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Process.h"

using namespace vx;
using vxtest::ReadAll;

TEST(Process, RunAndWaitGivesTheExitCode) {
    for (int code : {0, 3, 255}) {
        const ProcessResult r = RunAndWait("/bin/sh", {"-c", "exit " + std::to_string(code)});
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.signalled);
        EXPECT_EQ(r.exitCode, code);
    }
    // The shell sends signal 9 to itself, so it ends without an exit status and the result must
    // say signalled.
    const ProcessResult killed = RunAndWait("/bin/sh", {"-c", "kill -9 $$"});
    EXPECT_TRUE(killed.started);
    EXPECT_TRUE(killed.signalled);
}

TEST(Process, RunAndWaitKeepsThePumpGoing) {
    int pumped = 0;
    // The empty braces leave the folder unset. Three calls during a 0.3 s sleep mean the callback
    // runs about every 100 ms or faster while waiting.
    const ProcessResult r = RunAndWait("/bin/sh", {"-c", "sleep 0.3"}, {}, [&] { ++pumped; });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_GE(pumped, 3);
}

TEST(Process, ArgumentsPassUnchanged) {
    vxtest::TempDir dir;
    const std::string tricky[] = {"a b'c", "say \"hi\" $HOME `id` ;|&", "  lead and trail  ", "", "back\\slash*?"};
    for (const auto& arg : tricky) {
        const auto out = dir / "out file.txt";
        // After -c and the script, sh takes the next argument as $0. The "_" fills that place, so
        // arg arrives as $1 and the output path as $2.
        const ProcessResult r =
            RunAndWait("/bin/sh", {"-c", "printf %s \"$1\" > \"$2\"", "_", arg, out.string()});
        ASSERT_TRUE(r.started) << r.error;
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(ReadAll(out), arg);
    }
}

TEST(Process, RunsInTheGivenFolder) {
    vxtest::TempDir dir;
    std::filesystem::create_directory(dir / "work dir");
    const ProcessResult r = RunAndWait("/bin/sh", {"-c", "pwd > here.txt"}, (dir / "work dir").string());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadAll(dir / "work dir" / "here.txt"),
              std::filesystem::canonical(dir / "work dir").string() + "\n");
    // A folder that cannot be entered counts as a failed start, not as an exit code.
    const ProcessResult bad = RunAndWait("/bin/sh", {"-c", "true"}, (dir / "no such dir").string());
    EXPECT_FALSE(bad.started);
    EXPECT_FALSE(bad.error.empty());
}

TEST(Process, MissingProgramIsNotStarted) {
    const ProcessResult waited = RunAndWait("/no/such/program", {"x"});
    EXPECT_FALSE(waited.started);
    EXPECT_FALSE(waited.error.empty());
    const ProcessResult detached = StartDetached("no-such-program-for-vexil-tests", {});
    EXPECT_FALSE(detached.started);
    EXPECT_FALSE(detached.error.empty());
}

TEST(Process, StartDetachedReturnsAtOnce) {
    // The child writes its answer only once the test has made "go", which the test does only after the start
    // has returned: a start that waited for its child would find "late" written instead (the child gives up
    // after 30 s, so such a fault fails the test rather than hanging it). No clock is read, so a busy machine
    // cannot fail it.
    vxtest::TempDir dir;
    const auto out = dir / "detached.txt";
    const auto go = dir / "go";
    const ProcessResult r = StartDetached(
        "/bin/sh", {"-c",
                    "i=0; while [ ! -e \"$3\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done; "
                    "if [ -e \"$3\" ]; then printf %s \"$1\" > \"$2\"; else printf late > \"$2\"; fi",
                    "_", "x y", out.string(), go.string()});
    ASSERT_TRUE(r.started) << r.error;
    std::ofstream(go) << "go";
    // Polls for up to 1500 * 20 ms = 30 s and stops at the first non-empty reading.
    for (int i = 0; i < 1500 && ReadAll(out).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ReadAll(out), "x y");
}

TEST(Process, FindExecutableSearchesThePath) {
    EXPECT_FALSE(FindExecutable("sh").empty());
    // A name that already holds a path comes back as it is.
    EXPECT_EQ(FindExecutable("/bin/sh"), "/bin/sh");
    EXPECT_TRUE(FindExecutable("no-such-program-for-vexil-tests").empty());
    EXPECT_TRUE(FindExecutable("").empty());
}
