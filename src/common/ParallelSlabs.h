#pragma once
// Splits [0, n) into contiguous slabs run on worker threads. Each index
// belongs to one slab, so work that writes only its own indexes (or its own
// slab's output, joined in slab order) gives the same result with any number
// of threads.
#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace vx {

inline int DefaultWorkerCount() {
    const unsigned hw = std::thread::hardware_concurrency();
    return int(std::clamp(hw, 1u, 8u));
}

// fn(slab, begin, end) for `slabs` slabs of [0, n), slab 0 on this thread;
// `slabs` <= 0 takes DefaultWorkerCount(). Slab k covers
// [n * k / slabs, n * (k + 1) / slabs).
template <class Fn>
void ForEachNumberedSlab(int64_t n, int slabs, Fn&& fn) {
    if (n <= 0) return;
    if (slabs <= 0) slabs = DefaultWorkerCount();
    slabs = int(std::min<int64_t>(slabs, n));
    if (slabs == 1) {
        fn(0, int64_t(0), n);
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(size_t(slabs) - 1);
    for (int w = 1; w < slabs; ++w)
        workers.emplace_back([&fn, w, n, slabs] { fn(w, n * w / slabs, n * (w + 1) / slabs); });
    fn(0, int64_t(0), n / slabs);
    for (auto& t : workers) t.join();
}

// fn(begin, end) for each slab; `threads` <= 0 takes DefaultWorkerCount().
template <class Fn>
void ForEachSlab(int n, int threads, Fn&& fn) {
    ForEachNumberedSlab(n, threads, [&fn](int, int64_t b, int64_t e) { fn(int(b), int(e)); });
}

}  // namespace vx
