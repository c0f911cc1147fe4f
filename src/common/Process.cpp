#include "common/Process.h"

#include "common/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vx {

namespace {

struct Argv {
    std::vector<std::string> store;
    std::vector<char*> ptrs;
    Argv(const std::string& program, const std::vector<std::string>& args) {
        store.reserve(args.size() + 1);
        store.push_back(program);
        for (const auto& a : args) store.push_back(a);
        for (auto& s : store) ptrs.push_back(s.data());
        ptrs.push_back(nullptr);
    }
};

// Forks and execs; the child changes to workDir first. Returns the pid, or
// -1 with the cause in err. Nothing here allocates, so it may run in a child
// forked from a threaded process, where another thread may have held an
// allocator lock at the fork.
pid_t SpawnPrepared(const Argv& argv, const char* workDir, bool newSession, int& err) {
    // A pipe that closes on a successful exec tells the parent whether the
    // program started.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        err = errno;
        return -1;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        err = errno;
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        close(fds[0]);
        if (newSession) setsid();
        if (*workDir && chdir(workDir) != 0) {
            const int e = errno;
            (void)!write(fds[1], &e, sizeof e);
            _exit(127);
        }
        execvp(argv.ptrs[0], argv.ptrs.data());
        const int e = errno;
        (void)!write(fds[1], &e, sizeof e);
        _exit(127);
    }
    close(fds[1]);
    int childErr = 0;
    ssize_t n;
    do {
        n = read(fds[0], &childErr, sizeof childErr);
    } while (n < 0 && errno == EINTR);
    close(fds[0]);
    if (n == sizeof childErr) {
        err = childErr;
        int st = 0;
        waitpid(pid, &st, 0);
        return -1;
    }
    return pid;
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
            std::string& error, bool newSession) {
    const Argv argv(program, args);
    int err = 0;
    const pid_t pid = SpawnPrepared(argv, workDir.c_str(), newSession, err);
    if (pid < 0) error = std::strerror(err);
    return pid;
}

}  // namespace

ProcessResult StartDetached(const std::string& program, const std::vector<std::string>& args,
                            const std::string& workDir) {
    ProcessResult r;
    // A double fork: the intermediate child exits at once and the program is
    // adopted by init, so nothing has to wait for it.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        r.error = std::strerror(errno);
        return r;
    }
    // Everything the intermediate child needs is made here, before the fork.
    const Argv argv(program, args);
    const pid_t mid = fork();
    if (mid < 0) {
        r.error = std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return r;
    }
    if (mid == 0) {
        close(fds[0]);
        int err = 0;
        const pid_t pid = SpawnPrepared(argv, workDir.c_str(), true, err);
        const int ok = pid > 0 ? 0 : 1;
        (void)!write(fds[1], &ok, sizeof ok);
        _exit(0);
    }
    close(fds[1]);
    int ok = 1;
    ssize_t n;
    do {
        n = read(fds[0], &ok, sizeof ok);
    } while (n < 0 && errno == EINTR);
    close(fds[0]);
    int st = 0;
    waitpid(mid, &st, 0);
    r.started = (n == sizeof ok && ok == 0);
    if (!r.started) r.error = "cannot start " + program;
    r.exitCode = 0;
    return r;
}

ProcessResult RunAndWait(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
                         const std::function<void()>& pump) {
    ProcessResult r;
    const pid_t pid = Spawn(program, args, workDir, r.error, false);
    if (pid < 0) return r;
    r.started = true;
    for (;;) {
        int st = 0;
        const pid_t w = waitpid(pid, &st, WNOHANG);
        if (w == pid) {
            if (WIFEXITED(st)) r.exitCode = WEXITSTATUS(st);
            if (WIFSIGNALED(st)) r.signalled = true;
            return r;
        }
        if (w < 0 && errno != EINTR) {
            r.error = std::strerror(errno);
            return r;
        }
        if (pump) pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string FindExecutable(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        std::string dir = p.substr(start, end - start);
        if (dir.empty()) dir = ".";
        const std::string cand = dir + "/" + name;
        if (access(cand.c_str(), X_OK) == 0 && !std::filesystem::is_directory(cand)) return cand;
        start = end + 1;
    }
    return {};
}

void LogStartFailure(Log& log, const ProcessResult& r) {
    log.Add("Create Process : *** FAILED ***");
    if (!r.error.empty()) log.Add(r.error);
}

}  // namespace vx
