#pragma once
// A program started by a benchmark: `args` run with `env` added, its stderr
// to `errors`, and its stdin and stdout piped to the benchmark or /dev/null.
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vxbench {

struct BenchChild {
  pid_t Pid = -1;
  int In = -1, Out = -1; // its stdin and stdout, when piped
};

inline BenchChild
SpawnBenchChild(const std::vector<std::string> &args,
                const std::vector<std::pair<std::string, std::string>> &env,
                const std::filesystem::path &errors, bool pipes) {
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if (pipes && (pipe(in) != 0 || pipe(out) != 0))
    return {};
  BenchChild c;
  c.Pid = fork();
  if (c.Pid == 0) {
    for (const auto &[k, v] : env)
      setenv(k.c_str(), v.c_str(), 1);
    if (pipes) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
    } else {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
    }
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0)
      dup2(err, 2);
    std::vector<char *> argv;
    for (const std::string &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pipes) {
    close(in[0]);
    close(out[1]);
    c.In = in[1];
    c.Out = out[0];
  }
  return c;
}

} // namespace vxbench
