// The fixed cost of one call that splits work into slabs: the pool of parked
// workers against starting and joining a thread per slab at every call. Each
// slab touches 256 KiB of its stack, as the readers' and the rebuild's slabs
// touch their locals, so fresh stacks pay their page faults.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "common/ParallelSlabs.h"

using namespace vx;

namespace {

constexpr size_t kStackBytes = size_t(256) << 10;

void TouchStack(int64_t b) {
    volatile char area[kStackBytes];
    for (size_t i = 0; i < kStackBytes; i += 4096) area[i] = char(b + int64_t(i));
    benchmark::DoNotOptimize(area[0]);
}

void BM_PoolCall(benchmark::State& state) {
    const int slabs = int(state.range(0));
    for (auto _ : state) ForEachNumberedSlab(slabs, slabs, [](int, int64_t b, int64_t) { TouchStack(b); });
    state.SetLabel(std::to_string(slabs) + " slabs");
}
BENCHMARK(BM_PoolCall)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

// A call made while another thread's call holds the workers (a search run
// beside the rebuild): it takes a pool of its own.
void BM_PoolCallBesideAnother(benchmark::State& state) {
    const int slabs = int(state.range(0));
    std::atomic<bool> holding{false}, release{false};
    std::thread other([&] {
        ForEachNumberedSlab(2, 2, [&](int slab, int64_t, int64_t) {
            if (slab != 0) return;
            holding = true;
            while (!release) std::this_thread::yield();
        });
    });
    while (!holding) std::this_thread::yield();
    for (auto _ : state) ForEachNumberedSlab(slabs, slabs, [](int, int64_t b, int64_t) { TouchStack(b); });
    release = true;
    other.join();
    state.SetLabel(std::to_string(slabs) + " slabs");
}
BENCHMARK(BM_PoolCallBesideAnother)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_ThreadsPerCall(benchmark::State& state) {
    const int slabs = int(state.range(0));
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int k = 1; k < slabs; ++k) threads.emplace_back([k] { TouchStack(k); });
        TouchStack(0);
        for (std::thread& t : threads) t.join();
    }
    state.SetLabel(std::to_string(slabs) + " slabs");
}
BENCHMARK(BM_ThreadsPerCall)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
