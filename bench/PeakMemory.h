#pragma once
// The resident memory some work adds at its peak, measured in a child
// process (so that no memory freed by earlier work is reused): the peak
// resident memory over what the child started with, reset through
// /proc/self/clear_refs. The work may hand back a few numbers through `Out`.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vxbench {

inline long StatusKb(const char* field) {
    std::ifstream f("/proc/self/status");
    for (std::string l; std::getline(f, l);)
        if (l.rfind(field, 0) == 0) return std::atol(l.c_str() + std::string(field).size());
    return 0;
}

// `Out` is a plain struct with a member peakKb (-1 until measured); work(out)
// fills the rest.
template <class Out, class Work>
Out PeakInChild(Work&& work) {
    int fd[2];
    Out out;
    if (::pipe(fd) != 0) return out;
    ::malloc_trim(0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fd[0]);
        Out r;
        const long before = StatusKb("VmRSS:");
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        work(r);
        r.peakKb = StatusKb("VmHWM:") - before;
        if (::write(fd[1], &r, sizeof r) != ssize_t(sizeof r)) ::_exit(1);
        ::_exit(0);
    }
    ::close(fd[1]);
    if (pid > 0) {
        if (::read(fd[0], &out, sizeof out) != ssize_t(sizeof out)) out = Out{};
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(fd[0]);
    return out;
}

}  // namespace vxbench
