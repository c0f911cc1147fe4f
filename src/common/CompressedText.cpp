#include "common/CompressedText.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <zlib.h>

#include "common/HugePages.h"
#include "common/ParallelSlabs.h"

namespace vx {

// (Named, not anonymous: the store of CompressedText holds one.)
namespace deflation {

// zlib's working memory for one stream at a time (a fast-level deflate needs
// about 260 kB, an inflate about 40 kB), handed out from a block the calling
// thread allocates. The helper threads then allocate nothing themselves: the
// C library would give each its own heap, which keeps the memory resident
// after the text is stored.
class ZlibArena {
public:
    static constexpr size_t Bytes = size_t(512) << 10;
    ZlibArena() : block_(new char[Bytes]) {}
    void Reset() { used_ = 0; }
    void Attach(z_stream& z) {
        Reset();
        z.zalloc = &Alloc;
        z.zfree = &Free;
        z.opaque = this;
    }

private:
    static voidpf Alloc(voidpf opaque, uInt items, uInt size) {
        auto* a = static_cast<ZlibArena*>(opaque);
        const size_t n = (size_t(items) * size + 15) & ~size_t(15);
        if (n > Bytes - a->used_) return Z_NULL;
        void* p = a->block_.get() + a->used_;
        a->used_ += n;
        return p;
    }
    static void Free(voidpf, voidpf) {}

    std::unique_ptr<char[]> block_;
    size_t used_ = 0;
};

}  // namespace deflation

namespace {

using deflation::ZlibArena;

// Runs work(slice, arena) for slices [0, n) on up to eight threads (this one
// among them), each with its own arena. Each slice is someone's alone, so the
// result does not depend on the number of threads.
template <class Work>
void ForEachSlice(size_t n, Work&& work) {
    if (n == 0) return;
    const size_t threads = std::min<size_t>({n, size_t(DefaultWorkerCount()), 8});
    std::vector<ZlibArena> arenas(threads);
    std::atomic<size_t> next{0};
    // Each slab takes slices until none are left, with its own arena.
    ForEachNumberedSlab(int64_t(threads), int(threads), [&](int slab, int64_t, int64_t) {
        for (size_t i; (i = next.fetch_add(1)) < n;) work(i, arenas[size_t(slab)]);
    });
}

// A slice's stream is at most this long (zlib's bound for a stored slice).
size_t SliceRoom() { return compressBound(uLong(CompressedText::SliceBytes)); }

// Deflates one slice into out (SliceRoom() bytes); the stream's length, or 0
// when zlib fails.
size_t DeflateSlice(std::string_view in, char* out, ZlibArena& arena) {
    z_stream z{};
    arena.Attach(z);
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return 0;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out);
    z.avail_out = uInt(SliceRoom());
    const int rc = deflate(&z, Z_FINISH);
    const size_t n = z.total_out;
    deflateEnd(&z);
    return rc == Z_STREAM_END ? n : 0;
}

bool InflateSlice(std::string_view in, char* out, size_t outBytes, ZlibArena& arena) {
    z_stream z{};
    arena.Attach(z);
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out);
    z.avail_out = uInt(outBytes);
    const int rc = inflate(&z, Z_FINISH);
    const bool whole = rc == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
    inflateEnd(&z);
    return whole;
}

}  // namespace

// The streams of the slices stored so far, one after another, and while the
// text is deflated later, the text and the thread that deflates it.
struct CompressedText::Store {
    std::mutex mutex;      // the fields below
    std::mutex finishing;  // one reader at a time takes over
    char* data = nullptr;  // `room` bytes, of which `bytes` are streams
    size_t room = 0, bytes = 0;
    bool mapped = false;   // data is a block of AllocateHugePageBlock
    std::vector<uint64_t> ends;    // where each stored slice's stream ends in data
    size_t slices = 0;             // of the whole text
    // Deflating later: the text until its last slice is stored, the thread
    // and its zlib memory (both made by the thread that made the store: the
    // thread allocates nothing of its own).
    std::string text;
    bool takenOver = false;  // a reader finishes the rest: the thread stops
    bool failed = false;
    std::thread worker;
    std::unique_ptr<ZlibArena> arena;

    ~Store() {
        StopWorker();
        if (mapped) FreeHugePageBlock(data, room);
        else delete[] data;
    }
    bool Done() const { return ends.size() == slices; }
    void StopWorker() {
        if (!worker.joinable()) return;
        {
            std::lock_guard lock(mutex);
            takenOver = true;
        }
        worker.join();
    }
    void Append(const char* stream, size_t n) {
        if (stream != data + bytes) std::copy(stream, stream + n, data + bytes);
        bytes += n;
        ends.push_back(bytes);
    }
    // Once every slice is stored: the text and the working memory go, and
    // so do the pages of the block past the streams that a huge page brought in.
    void Settled() {
        std::string().swap(text);
        arena.reset();
        const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
        const uintptr_t from = (uintptr_t(data) + bytes + page - 1) & ~(page - 1);
        const uintptr_t to = (uintptr_t(data) + room) & ~(page - 1);
        if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    }
    // The thread: slice after slice, at the lowest priority, until the text
    // is stored or a reader takes over.
    void Deflate() {
        // Only on a processor that nothing else wants: the idle class, else
        // the lowest priority (which setpriority gives this thread alone on
        // Linux).
        ::pthread_setname_np(::pthread_self(), "text deflater");
        const sched_param idle{};
        if (::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &idle) != 0) ::setpriority(PRIO_PROCESS, 0, 19);
        for (;;) {
            size_t i;
            {
                std::lock_guard lock(mutex);
                if (takenOver || Done()) break;
                i = ends.size();
            }
            // Straight after the streams stored (only this thread writes
            // there until it is joined).
            char* const at = data + bytes;
            const size_t n = DeflateSlice(std::string_view(text).substr(i * SliceBytes, SliceBytes), at, *arena);
            std::lock_guard lock(mutex);
            if (n == 0) {
                failed = true;
                break;
            }
            Append(at, n);
            if (Done()) {
                Settled();
                break;
            }
        }
    }
    // Stores the slices not yet stored, on this thread and the slab workers,
    // with the thread stopped first.
    void Finish() {
        std::lock_guard reader(finishing);
        StopWorker();
        std::lock_guard lock(mutex);
        if (failed) throw std::runtime_error("The text could not be compressed.");
        if (Done()) return;
        const size_t first = ends.size(), rest = slices - first;
        const size_t sliceRoom = SliceRoom();
        std::unique_ptr<char[]> streams(new char[rest * sliceRoom]);
        std::vector<size_t> lengths(rest);
        ForEachSlice(rest, [&](size_t k, ZlibArena& a) {
            lengths[k] = DeflateSlice(std::string_view(text).substr((first + k) * SliceBytes, SliceBytes),
                                      streams.get() + k * sliceRoom, a);
        });
        if (std::count(lengths.begin(), lengths.end(), size_t(0)) != 0)
            throw std::runtime_error("The text could not be compressed.");
        for (size_t k = 0; k < rest; ++k) Append(streams.get() + k * sliceRoom, lengths[k]);
        Settled();
    }
};

CompressedText::CompressedText(std::string_view text) : size_(text.size()) {
    if (text.empty()) return;
    const size_t slices = (text.size() + SliceBytes - 1) / SliceBytes;
    // Room for every stream, left uninitialised: only the pages the streams
    // fill become resident.
    const size_t room = SliceRoom();
    std::unique_ptr<char[]> streams(new char[slices * room]);
    std::vector<size_t> lengths(slices);
    ForEachSlice(slices, [&](size_t i, ZlibArena& arena) {
        lengths[i] = DeflateSlice(text.substr(i * SliceBytes, SliceBytes), streams.get() + i * room, arena);
    });
    if (std::count(lengths.begin(), lengths.end(), size_t(0)) != 0)
        throw std::runtime_error("The text could not be compressed.");
    size_t total = 0;
    for (size_t n : lengths) total += n;
    store_ = std::make_shared<Store>();
    store_->data = new char[total];
    store_->room = total;
    store_->slices = slices;
    store_->ends.reserve(slices);
    for (size_t i = 0; i < slices; ++i) store_->Append(streams.get() + i * room, lengths[i]);
}

CompressedText CompressedText::Later(std::string text) {
    // A text of one slice costs less to deflate now than a thread.
    if (text.size() <= SliceBytes) return CompressedText(text);
    CompressedText z;
    z.size_ = text.size();
    auto store = std::make_shared<Store>();
    store->slices = (text.size() + SliceBytes - 1) / SliceBytes;
    // Room for every slice's stream at its largest, a mapping of its own
    // whose pages stay untouched until written (the heap the load fills
    // meanwhile is not moved up by it).
    store->room = store->slices * SliceRoom();
    store->data = static_cast<char*>(AllocateHugePageBlock(store->room));
    store->mapped = true;
    store->ends.reserve(store->slices);
    store->arena = std::make_unique<ZlibArena>();
    store->text = std::move(text);
    Store* s = store.get();
    // The store outlives the thread: its destructor stops and joins it.
    store->worker = std::thread([s] { s->Deflate(); });
    z.store_ = std::move(store);
    return z;
}

bool CompressedText::Stored() const {
    if (!store_) return true;
    std::lock_guard lock(store_->mutex);
    return store_->Done();
}

size_t CompressedText::StoredBytes() const {
    if (!store_) return 0;
    store_->Finish();
    return store_->bytes;
}

bool CompressedText::operator==(const CompressedText& other) const {
    if (size_ != other.size_) return false;
    if (store_ == other.store_) return true;
    if (!store_ || !other.store_) return false;
    store_->Finish();
    other.store_->Finish();
    return store_->ends == other.store_->ends &&
           std::equal(store_->data, store_->data + store_->bytes, other.store_->data);
}

std::string CompressedText::Text() const {
    std::string out(size_, '\0');
    if (!store_) return out;
    store_->Finish();
    const Store& st = *store_;
    std::atomic<bool> failed{false};
    ForEachSlice(st.ends.size(), [&](size_t i, ZlibArena& arena) {
        const size_t start = i == 0 ? 0 : st.ends[i - 1];
        const size_t at = i * SliceBytes, bytes = std::min(SliceBytes, size_ - at);
        if (!InflateSlice(std::string_view(st.data + start, st.ends[i] - start), out.data() + at, bytes, arena))
            failed = true;
    });
    if (failed) throw std::runtime_error("The text could not be expanded.");
    return out;
}

}  // namespace vx
