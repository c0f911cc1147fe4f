#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/ParallelSlabs.h"

using namespace vx;

namespace {

struct SlabSeen {
    int slab;
    int64_t begin, end;
};

// Each slab's bounds, in slab order, and how often each index was visited.
struct Visits {
    std::vector<SlabSeen> slabs;
    std::vector<int> count;
    bool slabZeroHere = false;
};

Visits Visit(int64_t n, int slabs) {
    Visits v;
    v.count.assign(size_t(std::max<int64_t>(n, 0)), 0);
    std::mutex m;
    const auto caller = std::this_thread::get_id();
    ForEachNumberedSlab(n, slabs, [&](int slab, int64_t b, int64_t e) {
        for (int64_t i = b; i < e; ++i) ++v.count[size_t(i)];  // each index is one slab's alone
        std::lock_guard lock(m);
        v.slabs.push_back({slab, b, e});
        if (slab == 0) v.slabZeroHere = std::this_thread::get_id() == caller;
    });
    std::sort(v.slabs.begin(), v.slabs.end(), [](const SlabSeen& a, const SlabSeen& b) { return a.slab < b.slab; });
    return v;
}

TEST(ParallelSlabs, SlabsCoverEveryIndexOnceWithFixedBounds) {
    struct Case {
        int64_t n;
        int slabs;
        int expectSlabs;
    };
    const Case cases[] = {
        {0, 4, 0},       {-5, 4, 0},   {1, 8, 1},        {5, 8, 5},   {7, 3, 3},
        {100, 1, 1},     {1000, 7, 7}, {999, 16, 16},    {20000, 100, 100},  // more slabs than pool workers
        {1000, 0, DefaultWorkerCount()}, {1000, -2, DefaultWorkerCount()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + ", slabs " + std::to_string(c.slabs));
        const Visits v = Visit(c.n, c.slabs);
        ASSERT_EQ(int(v.slabs.size()), c.expectSlabs);
        for (int k = 0; k < c.expectSlabs; ++k) {
            EXPECT_EQ(v.slabs[size_t(k)].slab, k);
            EXPECT_EQ(v.slabs[size_t(k)].begin, c.n * k / c.expectSlabs);
            EXPECT_EQ(v.slabs[size_t(k)].end, c.n * (k + 1) / c.expectSlabs);
        }
        for (int seen : v.count) ASSERT_EQ(seen, 1);
        if (c.expectSlabs > 0) {
            EXPECT_TRUE(v.slabZeroHere);
        }
    }
}

TEST(ParallelSlabs, SlabsRunAtOnceOnSeveralThreads) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core only";
    // The caller's slab 0 waits for slab 1 to start: slab 1 must run on
    // another thread rather than after it.
    std::atomic<bool> oneStarted{false}, zeroSawOne{false};
    ForEachNumberedSlab(2, 2, [&](int slab, int64_t, int64_t) {
        if (slab == 1) {
            oneStarted = true;
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!oneStarted && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        zeroSawOne = oneStarted.load();
    });
    EXPECT_TRUE(zeroSawOne);
}

// The default number of slabs follows the processors this thread may use, not
// the machine's: under taskset or a container's CPU set, eight workers on two
// cores only wait for each other.
TEST(ParallelSlabs, DefaultCountFollowsTheAffinityMask) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const int allowed = CPU_COUNT(&all);
    EXPECT_EQ(DefaultWorkerCount(), std::clamp(allowed, 1, 8));
    if (allowed < 2) GTEST_SKIP() << "one processor only";
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    for (int n : {1, 2}) {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int cpu = first, added = 0; added < n && cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &some), ++added;
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        const int count = DefaultWorkerCount();
        ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
        EXPECT_EQ(count, n);
    }
}

TEST(ParallelSlabs, NestedCallsFinish) {
    std::vector<std::atomic<int>> hits(64 * 50);
    ForEachNumberedSlab(64, 8, [&](int, int64_t b, int64_t e) {
        for (int64_t i = b; i < e; ++i)
            ForEachSlab(50, 4, [&](int ib, int ie) {
                for (int j = ib; j < ie; ++j) ++hits[size_t(i * 50 + j)];
            });
    });
    for (const auto& h : hits) ASSERT_EQ(h.load(), 1);
}

TEST(ParallelSlabs, TwoCallersAtOnce) {
    // Sums of 0..n-1 from two threads calling together, many times over.
    auto caller = [](int64_t n, int rounds, bool& ok) {
        ok = true;
        for (int r = 0; r < rounds; ++r) {
            std::vector<int64_t> part(8, 0);
            ForEachNumberedSlab(n, 8, [&](int slab, int64_t b, int64_t e) {
                for (int64_t i = b; i < e; ++i) part[size_t(slab)] += i;
            });
            int64_t sum = 0;
            for (int64_t p : part) sum += p;
            if (sum != n * (n - 1) / 2) ok = false;
        }
    };
    bool okA = false, okB = false;
    std::thread a(caller, 10007, 300, std::ref(okA));
    std::thread b(caller, 333, 300, std::ref(okB));
    a.join();
    b.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
}

TEST(ParallelSlabs, ThrowingSlabReachesCallerAfterTheOthersEnd) {
    struct Case {
        std::vector<int> throwing;
        const char* expect;  // the lowest throwing slab's message
    };
    const Case cases[] = {{{2}, "slab 2"}, {{0}, "slab 0"}, {{3, 1}, "slab 1"}, {{4, 0, 2}, "slab 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        std::vector<std::atomic<bool>> ended(5);
        try {
            ForEachNumberedSlab(5, 5, [&](int slab, int64_t, int64_t) {
                for (int t : c.throwing)
                    if (t == slab) throw std::runtime_error("slab " + std::to_string(slab));
                // A slow slab: the call must still wait for it.
                std::this_thread::sleep_for(std::chrono::milliseconds(slab == 4 ? 30 : 1));
                ended[size_t(slab)] = true;
            });
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.expect);
        }
        for (int k = 0; k < 5; ++k) {
            bool throws = false;
            for (int t : c.throwing) throws = throws || t == k;
            EXPECT_EQ(ended[size_t(k)].load(), !throws) << "slab " << k;
        }
    }
    // The workers are still there for the next call.
    EXPECT_EQ(Visit(100, 4).slabs.size(), 4u);
}

TEST(ParallelSlabs, NestedThrowReachesOuterCaller) {
    EXPECT_THROW(ForEachNumberedSlab(4, 4,
                                     [](int slab, int64_t, int64_t) {
                                         ForEachNumberedSlab(3, 3, [slab](int inner, int64_t, int64_t) {
                                             if (slab == 2 && inner == 1) throw std::out_of_range("inner");
                                         });
                                     }),
                 std::out_of_range);
}

TEST(ParallelSlabs, ManyCallsInARow) {
    std::atomic<int64_t> total{0};
    for (int r = 0; r < 5000; ++r)
        ForEachSlab(64, 8, [&](int b, int e) { total += e - b; });
    EXPECT_EQ(total.load(), 5000 * 64);
}

// A process forked after the workers started (a job, a benchmark's child)
// has none of them: its own calls must still run every slab and return, and
// it must be able to exit. The child reports through its exit status; an
// alarm ends it rather than the test hanging. The fork and the child's exit
// take seconds under the sanitizer on a loaded machine, so the alarm is far
// beyond that and only stands for a hang.
TEST(ParallelSlabs, ForkedChildRunsItsOwnSlabs) {
    std::atomic<int64_t> before{0};
    for (int r = 0; r < 50; ++r) ForEachSlab(64, 8, [&](int b, int e) { before += e - b; });
    ASSERT_EQ(before.load(), 50 * 64);
    // Every worker past its start-up and parked on its wait when the child is
    // made: eight slabs that wait for each other run on eight threads. A thread
    // still starting can hold an allocator lock (the sanitizer's allocator
    // does not release its locks around fork), which the child would inherit
    // held, so a sleep here left the child hanging on a loaded machine.
    {
        std::latch all(8);
        ForEachSlab(8, 8, [&](int, int) { all.arrive_and_wait(); });
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::alarm(300);
        std::atomic<int64_t> total{0};
        for (int r = 0; r < 20; ++r) ForEachSlab(64, 8, [&](int b, int e) { total += e - b; });
        std::exit(total.load() == 20 * 64 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent's workers still serve it.
    std::atomic<int64_t> after{0};
    ForEachSlab(64, 8, [&](int b, int e) { after += e - b; });
    EXPECT_EQ(after.load(), 64);
}

}  // namespace
