#include "common/CompressedText.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

#include <zlib.h>

#include "common/ParallelSlabs.h"

namespace vx {

namespace {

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
    data_.reserve(total);
    ends_.reserve(slices);
    for (size_t i = 0; i < slices; ++i) {
        data_.append(streams.get() + i * room, lengths[i]);
        ends_.push_back(data_.size());
    }
}

std::string CompressedText::Text() const {
    std::string out(size_, '\0');
    std::atomic<bool> failed{false};
    ForEachSlice(ends_.size(), [&](size_t i, ZlibArena& arena) {
        const size_t start = i == 0 ? 0 : ends_[i - 1];
        const size_t at = i * SliceBytes, bytes = std::min(SliceBytes, size_ - at);
        if (!InflateSlice(std::string_view(data_).substr(start, ends_[i] - start), out.data() + at, bytes, arena))
            failed = true;
    });
    if (failed) throw std::runtime_error("The text could not be expanded.");
    return out;
}

}  // namespace vx
