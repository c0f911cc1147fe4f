#include "common/SharedText.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace vx {

namespace {

struct Pool {
    std::mutex lock;
    std::unordered_set<std::string> texts;
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: references outlive every static
    return *pool;
}

// The last texts of up to seven characters this thread looked up, by their
// bytes and length packed into one word: a load asks for the same few texts
// again and again.
struct RecentShort {
    static constexpr size_t kSlots = 256;
    uint64_t key[kSlots] = {};
    const std::string* text[kSlots] = {};
};

uint64_t PackShort(std::string_view t) {
    uint64_t k = 0;
    std::memcpy(&k, t.data(), t.size());
    return (k << 8) | t.size();  // the length in the low byte; the text never empty
}

}  // namespace

const std::string& SharedText::EmptyText() noexcept {
    static const std::string* empty = new std::string;
    return *empty;
}

const std::string& SharedText::Intern(std::string_view t) {
    thread_local RecentShort recent;
    uint64_t key = 0;
    size_t slot = 0;
    if (t.size() <= 7) {
        key = PackShort(t);
        slot = size_t((key * 0x9E3779B97F4A7C15ull) >> 56);
        if (recent.key[slot] == key) return *recent.text[slot];
    }
    Pool& pool = ThePool();
    const std::string* found;
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        found = &*pool.texts.emplace(t).first;
    }
    if (key) {
        recent.key[slot] = key;
        recent.text[slot] = found;
    }
    return *found;
}

bool operator==(const TextColumn& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}


}  // namespace vx
