#pragma once
// Splits [0, n) into contiguous slabs run on worker threads. Each index
// belongs to one slab, so work that writes only its own indexes gives the
// same result with any number of threads.
#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace vx {

inline int DefaultWorkerCount() {
    const unsigned hw = std::thread::hardware_concurrency();
    return int(std::clamp(hw, 1u, 8u));
}

// fn(begin, end) for each slab; `threads` <= 0 takes DefaultWorkerCount().
template <class Fn>
void ForEachSlab(int n, int threads, Fn&& fn) {
    if (n <= 0) return;
    if (threads <= 0) threads = DefaultWorkerCount();
    threads = std::min(threads, n);
    if (threads == 1) {
        fn(0, n);
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(size_t(threads) - 1);
    for (int w = 1; w < threads; ++w)
        workers.emplace_back([&fn, w, n, threads] { fn(int(int64_t(n) * w / threads), int(int64_t(n) * (w + 1) / threads)); });
    fn(0, int(int64_t(n) / threads));
    for (auto& t : workers) t.join();
}

}  // namespace vx
