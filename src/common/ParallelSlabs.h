#pragma once
// Splits [0, n) into contiguous slabs run on worker threads. Each index
// belongs to one slab, so work that writes only its own indexes (or its own
// slab's output, joined in slab order) gives the same result with any number
// of threads.
//
// The workers are a pool started on first use and parked between calls, so a
// call costs a wake-up rather than thread starts, joins and fresh stacks. A
// call made from inside a slab runs its slabs one after another on its own
// thread; a call made while another thread has the pool takes a second pool
// (a few are kept), and beyond those runs its slabs on threads of its own. An
// exception thrown by a slab reaches the caller once every slab of the call
// has ended (the lowest slab's, when several throw).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <type_traits>

namespace vx {

// The processors the calling thread may run on (its affinity mask, which
// taskset or a container's CPU set narrows), at most eight.
int DefaultWorkerCount();

namespace slabs_detail {
using SlabCall = void (*)(void* work, int slab, int64_t begin, int64_t end);
// Runs call(work, k, begin_k, end_k) for k in [0, slabs), 2 <= slabs <= n.
void Run(int64_t n, int slabs, SlabCall call, void* work);
}  // namespace slabs_detail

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
    using F = std::remove_reference_t<Fn>;
    slabs_detail::Run(
        n, slabs,
        [](void* work, int slab, int64_t b, int64_t e) { (*static_cast<F*>(work))(slab, b, e); },
        const_cast<void*>(static_cast<const void*>(std::addressof(fn))));
}

// fn(begin, end) for each slab; `threads` <= 0 takes DefaultWorkerCount().
template <class Fn>
void ForEachSlab(int n, int threads, Fn&& fn) {
    ForEachNumberedSlab(n, threads, [&fn](int, int64_t b, int64_t e) { fn(int(b), int(e)); });
}

}  // namespace vx
