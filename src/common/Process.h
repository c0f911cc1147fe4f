#pragma once
// Starting outside programs. Arguments always travel as a list, never through
// a shell command line built from names, so blanks and quotes in paths are
// safe. A job script is run as "/bin/bash script" with the script as one
// argument.
#include <functional>
#include <string>
#include <vector>

namespace vx {

class Log;

struct ProcessResult {
    bool started = false;   // false: the program could not be started
    int exitCode = -1;      // exit status when it ended normally
    bool signalled = false; // ended by a signal
    std::string error;      // why it could not be started
};

// Starts a program and returns at once; the child is not waited for (it is
// reaped in the background so that it leaves no zombie).
ProcessResult StartDetached(const std::string& program, const std::vector<std::string>& args,
                            const std::string& workDir = {});

// Starts a program and waits for it; `pump` is called about every 20 ms
// while it runs, so the caller's event loop keeps going.
ProcessResult RunAndWait(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workDir = {}, const std::function<void()>& pump = {});

// Logs a program that could not be started: "Create Process : *** FAILED ***"
// and, when known, why.
void LogStartFailure(Log& log, const ProcessResult& r);

// The full path of an executable found on PATH (or the name itself when it is
// a path to an executable file); empty when there is none.
std::string FindExecutable(const std::string& name);

}  // namespace vx
