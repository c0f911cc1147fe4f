// libFuzzer target: any bytes as a potential cube after a good model (scripts/fuzz).
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto dir =
        std::filesystem::temp_directory_path() / ("vexil-fuzz-cube-potential-" + std::to_string(::getpid()));
    const std::string problem = vxfuzz::RunCubePotentialInput(data, size, dir);
    if (!problem.empty()) {
        std::fprintf(stderr, "model check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
