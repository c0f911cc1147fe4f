#pragma once
// Large arrays written right after they are made (a grid box, the columns of
// a large model) take one page fault per 4 KiB page at their first write,
// and on some machines a fault costs tens of microseconds. Advised as huge
// pages, the kernel maps them 2 MiB at a time where it can (transparent huge
// pages in "madvise" mode, the usual default); where it cannot, nothing
// changes but the advice.
#include <cstddef>
#include <vector>

namespace vx {

// Below this many bytes the advice is not given: too few pages to matter.
inline constexpr size_t kHugePageAdviceBytes = size_t(4) << 20;

// Advises the whole 2 MiB blocks within [p, p + bytes).
void AdviseHugePages(const void* p, size_t bytes);

// Advises the allocator's heap as it stands (the main arena's break region,
// with the room kept above its top) as huge pages: a large load that follows
// fills that room with its small blocks (atom lines, names, records) a 2 MiB
// page at a time. What the heap held before keeps its pages.
void AdviseHugePagesOnHeap();

// v.assign(n, value), reusing v's storage when it holds n and is not more
// than twice that; otherwise the old storage is let go first and the new one
// advised before it is written.
template <class T>
void AssignOnHugePages(std::vector<T>& v, size_t n, const T& value) {
    if (n > v.capacity() || n < v.capacity() / 2) {
        std::vector<T>().swap(v);
        v.reserve(n);
        AdviseHugePages(v.data(), n * sizeof(T));
    }
    v.assign(n, value);
}

}  // namespace vx
