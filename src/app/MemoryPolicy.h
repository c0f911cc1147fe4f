#pragma once
// The program's allocator settings, set once at start-up (and by the
// benchmarks that load as the program does), and what it lets go of while
// idle.
#include <cstddef>
#include <malloc.h>
#include <string_view>

namespace vx {

// Large models are rebuilt often: keep freed memory in the process instead of
// handing it back and faulting it in again at the next rebuild.
// Setting these turns off the allocator's own raising of the size from
// which a block gets pages of its own, which would then stay at 128 KiB: the
// arrays of a large model (a megabyte each at 100 000 atoms) would be mapped
// afresh and faulted in at every load while a small model's came from the
// heap. They come from the heap at every size up to 32 MiB.
inline void KeepFreedMemoryInProcess() {
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

// Hands the free pages the allocator keeps (KeepFreedMemoryInProcess) back
// to the system: for a process at rest.
inline void GiveBackFreedMemory() { malloc_trim(0); }

// Unmaps the resident pages of the executable mappings of the shared
// libraries whose file name starts with `library` (their code and read-only
// data, never written): they stay in the page cache and come back at their
// next use. Returns the bytes of the mappings let go (0 when none is mapped).
size_t LetGoOfCodePages(std::string_view library);

// The library of a software renderer's shader compiler: its code runs only
// while a shader is compiled, never while a frame is drawn.
inline constexpr std::string_view kShaderCompilerLibrary = "libLLVM";

}  // namespace vx
