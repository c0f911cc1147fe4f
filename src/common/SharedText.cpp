#include "common/SharedText.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_set>

namespace vx {

namespace {

// The stored texts in shards by hash, each under a lock of its own: threads
// that look up many texts at once seldom wait for one another.
struct Shard {
    std::mutex lock;
    std::unordered_set<std::string> texts;
};

struct Pool {
    static constexpr size_t kShards = 64;
    Shard shards[kShards];
};

Shard& ShardOf(std::string_view t) {
    static Pool* pool = new Pool;  // never destroyed: references outlive every static
    return pool->shards[std::hash<std::string_view>()(t) % Pool::kShards];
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
    for (size_t i = 0; i < t.size(); ++i) k |= uint64_t(uint8_t(t[i])) << (8 * i);
    return (k << 8) | t.size();  // the length in the low byte; the text never empty
}

}  // namespace

const std::string& SharedText::EmptyText() noexcept {
    static const std::string* empty = new std::string;
    return *empty;
}

namespace {

thread_local RecentShort recent;

// The copy of `t` (not empty) this thread looked up lately, else null; `key`
// and `slot` are its place among the recent texts (key 0: none).
const std::string* Recent(std::string_view t, uint64_t& key, size_t& slot) {
    key = 0;
    slot = 0;
    if (t.size() > 7) return nullptr;
    key = PackShort(t);
    slot = size_t((key * 0x9E3779B97F4A7C15ull) >> 56);
    return recent.key[slot] == key ? recent.text[slot] : nullptr;
}

void KeepRecent(uint64_t key, size_t slot, const std::string* text) {
    if (!key) return;
    recent.key[slot] = key;
    recent.text[slot] = text;
}

}  // namespace

const std::string& SharedText::Intern(std::string_view t) {
    uint64_t key;
    size_t slot;
    if (const std::string* r = Recent(t, key, slot)) return *r;
    Shard& shard = ShardOf(t);
    const std::string* found;
    {
        std::lock_guard<std::mutex> guard(shard.lock);
        found = &*shard.texts.emplace(t).first;
    }
    KeepRecent(key, slot, found);
    return *found;
}

std::optional<SharedText> SharedText::Stored(std::string_view t) {
    if (t.empty()) return SharedText();
    uint64_t key;
    size_t slot;
    const std::string* found = Recent(t, key, slot);
    if (!found) {
        Shard& shard = ShardOf(t);
        std::lock_guard<std::mutex> guard(shard.lock);
        const auto it = shard.texts.find(std::string(t));
        if (it == shard.texts.end()) return std::nullopt;
        found = &*it;
    }
    KeepRecent(key, slot, found);
    SharedText text;
    text.p_ = found;
    return text;
}

bool operator==(const TextColumn& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}


}  // namespace vx
