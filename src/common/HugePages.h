#pragma once
// Large arrays written right after they are made (a grid box, the columns of
// a large model) take one page fault per 4 KiB page at their first write,
// and on some machines a fault costs tens of microseconds. Advised as huge
// pages, the kernel maps them 2 MiB at a time where it can (transparent huge
// pages in "madvise" mode, the usual default); where it cannot, nothing
// changes but the advice.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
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

// From this many bytes on a block of AllocateHugePageBlock is a mapping of
// its own: one huge page costs less to fault in than a few dozen small ones.
inline constexpr size_t kHugePageBlockBytes = size_t(256) << 10;

// A zeroed block of `bytes`. From kHugePageBlockBytes on it is a mapping of
// its own, starting on a 2 MiB boundary and advised as huge pages, so every
// 2 MiB of it can take one huge page at its first write (a malloc'd block
// starts anywhere, and the part of a 2 MiB block outside it keeps the whole
// block on small pages); it reads zero before any page is touched and goes
// back to the system when freed. A smaller block comes from the heap,
// cleared. Throws std::bad_alloc.
void* AllocateHugePageBlock(size_t bytes);
// Frees a block of AllocateHugePageBlock(bytes).
void FreeHugePageBlock(void* p, size_t bytes) noexcept;

// The allocator of HugePageVector. Elements a vector adds without a value
// are left as the storage holds them: in a new block, zero, without a write,
// so a vector made with n elements touches no page until it is written.
// Growing a vector with resize(n) inside the storage it already has leaves
// the new elements as they were: give them a value there (resize(n, 0)).
template <class T>
struct HugePageAllocator {
    static_assert(std::is_trivially_copyable_v<T>, "zero bytes must be a value of T");
    using value_type = T;
    HugePageAllocator() noexcept = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateHugePageBlock(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { FreeHugePageBlock(p, n * sizeof(T)); }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    template <class U>
    bool operator==(const HugePageAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using HugePageVector = std::vector<T, HugePageAllocator<T>>;

}  // namespace vx
