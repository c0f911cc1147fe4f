#include "common/HugePages.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>

namespace vx {

void AdviseHugePages(const void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    if (!p || bytes < kHugePageAdviceBytes) return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

void AdviseHugePagesOnHeap() {
#ifdef MADV_HUGEPAGE
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return;
    char line[512];
    // A line longer than the buffer comes in pieces: only a line's first
    // piece starts with its range.
    for (bool lineStart = true; std::fgets(line, sizeof line, maps);) {
        const bool first = lineStart;
        lineStart = std::strchr(line, '\n') != nullptr;
        if (!first || !std::strstr(line, "[heap]")) continue;
        unsigned long begin = 0, end = 0;
        if (std::sscanf(line, "%lx-%lx", &begin, &end) == 2 && end > begin)
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
    std::fclose(maps);
#endif
}

}  // namespace vx
