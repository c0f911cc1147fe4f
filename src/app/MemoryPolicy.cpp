#include "app/MemoryPolicy.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/mman.h>

namespace vx {

size_t LetGoOfCodePages(std::string_view library) {
    if (library.empty()) return 0;
    std::ifstream maps("/proc/self/maps");
    size_t total = 0;
    for (std::string line; std::getline(maps, line);) {
        // "from-to perms offset device inode path"
        unsigned long long from = 0, to = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%llx-%llx %4s", &from, &to, perms) != 3 || to <= from) continue;
        // Only mappings that can never hold a page of the process's own:
        // readable, executable, private, not writable.
        if (std::string_view(perms) != "r-xp") continue;
        const size_t slash = line.rfind('/');
        if (slash == std::string::npos || line.compare(slash + 1, library.size(), library) != 0) continue;
        if (::madvise(reinterpret_cast<void*>(from), size_t(to - from), MADV_DONTNEED) == 0) total += size_t(to - from);
    }
    return total;
}

}  // namespace vx
