#pragma once
// The program's allocator settings, set once at start-up (and by the
// benchmarks that load as the program does).
#include <malloc.h>

namespace vx {

// Large models are rebuilt often: keep freed memory in the process instead of
// handing it back and faulting it in again at the next rebuild.
inline void KeepFreedMemoryInProcess() {
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace vx
