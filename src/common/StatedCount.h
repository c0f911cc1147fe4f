#pragma once
// A file that states how many records it holds is held to that count: a short
// file (cut) or a long one (run on, a second file appended) is refused with
// one phrasing, naming what states the count, the count stated and the count
// found. The caller puts the file (and line) in front.
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// "<stater> states <stated> <what>, but the file holds <found>."
inline std::string StatedCountRefusal(std::string_view stater, uint64_t stated, std::string_view what,
                                      uint64_t found) {
    return std::string(stater) + " states " + std::to_string(stated) + " " + std::string(what) +
           ", but the file holds " + std::to_string(found) + ".";
}

// "<stater> states <stated> <what>, but the file goes on after them at line
// <line>.": more follows, of a kind that cannot be counted.
inline std::string StatedCountRunsOn(std::string_view stater, uint64_t stated, std::string_view what,
                                     uint64_t line) {
    return std::string(stater) + " states " + std::to_string(stated) + " " + std::string(what) +
           ", but the file goes on after them at line " + std::to_string(line) + ".";
}

// The values on one line of a file that states their count: its words
// between blanks and tabs.
inline uint64_t CountLineValues(std::string_view line) {
    uint64_t n = 0;
    bool word = false;
    for (const char ch : line) {
        const bool blank = ch == ' ' || ch == '\t';
        n += !blank && !word;
        word = !blank;
    }
    return n;
}

// Empty when `found` is `stated`, else the refusal.
inline std::string CheckStatedCount(std::string_view stater, uint64_t stated, std::string_view what,
                                    uint64_t found) {
    return found == stated ? std::string() : StatedCountRefusal(stater, stated, what, found);
}

}  // namespace vx
