#include "common/ParallelSlabs.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <vector>

namespace vx {

int DefaultWorkerCount() {
    unsigned n = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = unsigned(CPU_COUNT(&set));
    if (n == 0) n = std::thread::hardware_concurrency();
    return int(std::clamp(n, 1u, 8u));
}

}  // namespace vx

namespace vx::slabs_detail {
namespace {

// Calls beyond this many slabs share the workers.
constexpr int kMostPoolWorkers = 63;

// Set while this thread runs a slab: a call from there runs inline.
thread_local bool insideSlab = false;

// Set once the pool has been torn down at exit; later calls (from other
// statics' destructors) run on threads of their own.
constinit std::atomic<bool> poolClosed{false};

// One call's slabs: who takes the next one, how many have not ended, and the
// lowest failing slab's exception.
struct Job {
    int64_t n = 0;
    int slabs = 0;
    SlabCall call = nullptr;
    void* work = nullptr;
    int next = 0;
    int unfinished = 0;
    int failedSlab = -1;
    std::exception_ptr error;
};

// Runs one slab; its exception, if any, is returned rather than thrown.
std::exception_ptr RunSlab(const Job& job, int slab) {
    const bool outer = insideSlab;
    insideSlab = true;
    std::exception_ptr error;
    try {
        job.call(job.work, slab, job.n * slab / job.slabs, job.n * (slab + 1) / job.slabs);
    } catch (...) {
        error = std::current_exception();
    }
    insideSlab = outer;
    return error;
}

void Keep(Job& job, int slab, std::exception_ptr error) {
    if (error && (job.failedSlab < 0 || slab < job.failedSlab)) {
        job.failedSlab = slab;
        job.error = std::move(error);
    }
}

class SlabPool {
public:
    SlabPool() = default;
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    ~SlabPool() {
        poolClosed = true;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }

    // Runs the job with the workers; false when another call has them.
    bool TryRun(Job& job) {
        std::unique_lock lock(mutex_);
        if (busy_ || stop_) return false;
        busy_ = true;
        const int wanted = std::min(job.slabs - 1, kMostPoolWorkers);
        try {
            while (int(workers_.size()) < wanted) workers_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // No more threads to be had: those there are, and this one, do the slabs.
        }
        const int helpers = std::min(wanted, int(workers_.size()));
        job.next = 1;
        job.unfinished = job.slabs;
        job_ = &job;
        lock.unlock();
        for (int i = 0; i < helpers; ++i) wake_.notify_one();

        std::exception_ptr error = RunSlab(job, 0);
        lock.lock();
        Keep(job, 0, std::move(error));
        --job.unfinished;
        // Slabs beyond the workers, or not yet taken, run here too.
        while (job.next < job.slabs) {
            const int slab = job.next++;
            lock.unlock();
            error = RunSlab(job, slab);
            lock.lock();
            Keep(job, slab, std::move(error));
            --job.unfinished;
        }
        done_.wait(lock, [&] { return job.unfinished == 0; });
        job_ = nullptr;
        busy_ = false;
        return true;
    }

private:
    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || (job_ && job_->next < job_->slabs); });
            if (stop_) return;
            Job& job = *job_;
            const int slab = job.next++;
            lock.unlock();
            std::exception_ptr error = RunSlab(job, slab);
            lock.lock();
            Keep(job, slab, std::move(error));
            if (--job.unfinished == 0) done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> workers_;
    Job* job_ = nullptr;
    bool busy_ = false;
    bool stop_ = false;
};

// Callers on different threads at once (a search run beside the rebuild)
// each have a pool of their own, up to this many; starting threads for a
// call costs far more than parked workers do.
constexpr int kPools = 4;

// The pools live on the heap behind atomic pointers, each started on first
// use. A child process made by fork() has none of the parent's workers,
// while its copy of a pool still lists them (and may hold their lock): the
// child lets those copies go untouched and starts pools of its own.
struct PoolHolder {
    std::atomic<SlabPool*> pools[kPools] = {};
    PoolHolder();
    ~PoolHolder() {
        poolClosed = true;
        for (auto& p : pools) delete p.exchange(nullptr);
    }
};

PoolHolder& Holder() {
    static PoolHolder holder;
    return holder;
}

PoolHolder::PoolHolder() {
    ::pthread_atfork(nullptr, nullptr, [] {
        for (auto& p : Holder().pools) p.store(nullptr);
    });
}

SlabPool& Pool(int k) {
    std::atomic<SlabPool*>& slot = Holder().pools[k];
    SlabPool* pool = slot.load(std::memory_order_acquire);
    if (!pool) {
        auto* fresh = new SlabPool;
        if (slot.compare_exchange_strong(pool, fresh, std::memory_order_acq_rel)) pool = fresh;
        else delete fresh;
    }
    return *pool;
}

// Runs the job on the first pool that no other call has; false when all have one.
bool RunOnAPool(Job& job) {
    for (int k = 0; k < kPools; ++k)
        if (Pool(k).TryRun(job)) return true;
    return false;
}

// Slabs 1.. on threads started for this call, slab 0 here.
void RunOnOwnThreads(Job& job) {
    std::vector<std::exception_ptr> errors(size_t(job.slabs));
    std::vector<std::thread> threads;
    threads.reserve(size_t(job.slabs) - 1);
    for (int slab = 1; slab < job.slabs; ++slab)
        threads.emplace_back([&job, &errors, slab] { errors[size_t(slab)] = RunSlab(job, slab); });
    errors[0] = RunSlab(job, 0);
    for (std::thread& t : threads) t.join();
    for (int slab = 0; slab < job.slabs; ++slab) Keep(job, slab, std::move(errors[size_t(slab)]));
}

}  // namespace

void Run(int64_t n, int slabs, SlabCall call, void* work) {
    Job job;
    job.n = n;
    job.slabs = slabs;
    job.call = call;
    job.work = work;
    if (insideSlab) {
        // Nested: the outer call already keeps the cores busy.
        for (int slab = 0; slab < slabs; ++slab) job.call(work, slab, n * slab / slabs, n * (slab + 1) / slabs);
        return;
    }
    if (poolClosed || !RunOnAPool(job)) RunOnOwnThreads(job);
    if (job.error) std::rethrow_exception(job.error);
}

}  // namespace vx::slabs_detail
