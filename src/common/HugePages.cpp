#include "common/HugePages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace vx {

namespace {

constexpr size_t kHugePageBytes = size_t(2) << 20;

size_t RoundUpToHugePage(size_t bytes) { return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1); }

}  // namespace

void AdviseHugePages(const void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kHuge = kHugePageBytes;
    if (!p || bytes < kHugePageAdviceBytes) return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

void* AllocateHugePageBlock(size_t bytes) {
    if (bytes < kHugePageBlockBytes) {
        void* p = std::calloc(bytes ? bytes : 1, 1);
        if (!p) throw std::bad_alloc();
        return p;
    }
    // The block is whole 2 MiB blocks, so its last one can be a huge page
    // as well; the mapping is one block longer, and what lies before the
    // first boundary and after the block is unmapped again.
    const size_t length = RoundUpToHugePage(bytes);
    if (length < bytes || length + kHugePageBytes < length) throw std::bad_alloc();
    void* raw = ::mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePageBytes - 1) & ~uintptr_t(kHugePageBytes - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    const uintptr_t end = start + length + kHugePageBytes;
    if (end > aligned + length) ::munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    void* p = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(p, length, MADV_HUGEPAGE);
#endif
    return p;
}

void FreeHugePageBlock(void* p, size_t bytes) noexcept {
    if (!p) return;
    if (bytes < kHugePageBlockBytes) std::free(p);
    else ::munmap(p, RoundUpToHugePage(bytes));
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
