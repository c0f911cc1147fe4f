#pragma once
// A file that states how many records it holds is held to that count: a short
// file (cut) or a long one (run on, a second file appended) is refused with
// one phrasing, naming what states the count, the count stated and the count
// found; and a row of a fixed layout is held to its fields, its last number
// to the numbers written before it. The caller puts the file (and line) in
// front.
#include <cstdint>
#include <initializer_list>
#include <optional>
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

// A row of a fixed layout without a field that every such row has (an atom
// line without its element, say), or a number without a part its layout
// writes: "<what> ends before its <part>." The caller puts the file and line
// in front.
inline std::string RowEndsBefore(std::string_view what, std::string_view part) {
    return std::string(what) + " ends before its " + std::string(part) + ".";
}

// The digits after the point and of the exponent (-1: none) of a number as
// written; `Number` false for a text that is no plain or exponent number
// (a sign, digits, a point, digits, then E, e, D or d, a sign and digits, or a
// sign alone before the exponent as Fortran writes three digits of it).
struct NumberShape {
    bool Number = false;
    int Decimals = 0, ExponentDigits = -1;
};

inline NumberShape ShapeOfNumber(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    NumberShape s;
    size_t k = 0;
    const auto digits = [&] {
        const size_t from = k;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
        return int(k - from);
    };
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    int whole = digits();
    if (k < t.size() && t[k] == '.') {
        ++k;
        s.Decimals = digits();
    }
    if (whole + s.Decimals == 0) return s;
    if (k < t.size() && (t[k] == 'E' || t[k] == 'e' || t[k] == 'D' || t[k] == 'd')) {
        ++k;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        s.ExponentDigits = digits();
    } else if (k < t.size() && (t[k] == '+' || t[k] == '-')) {
        ++k;
        s.ExponentDigits = digits();
    }
    s.Number = k == t.size();
    return s;
}

// A file cut inside its last number (a job that died mid-write) ends in a
// number shorter than its layout: `last`, the number the file ends in, lacks
// the exponent (or some of its digits) or decimals that the numbers of
// `layout`, those of its kind written around it, all have alike. The part it
// lacks ("exponent" or "decimals"), or empty: also where `last` is no number,
// none of `layout` is, or they differ in shape (a free layout). The caller
// tells that the file ends in `last` (no line break after it), and a sound
// file that ends so keeps its layout.
inline std::string_view NumberCutShort(std::string_view last, std::initializer_list<std::string_view> layout) {
    const NumberShape cut = ShapeOfNumber(last);
    if (!cut.Number) return {};
    std::optional<NumberShape> shape;
    for (const std::string_view n : layout) {
        const NumberShape s = ShapeOfNumber(n);
        if (!s.Number) continue;
        if (shape && (shape->Decimals != s.Decimals || shape->ExponentDigits != s.ExponentDigits)) return {};
        shape = s;
    }
    if (!shape) return {};
    if (cut.ExponentDigits < shape->ExponentDigits) return "exponent";
    if (cut.Decimals < shape->Decimals) return "decimals";
    return {};
}

// Empty when `found` is `stated`, else the refusal.
inline std::string CheckStatedCount(std::string_view stater, uint64_t stated, std::string_view what,
                                    uint64_t found) {
    return found == stated ? std::string() : StatedCountRefusal(stater, stated, what, found);
}

}  // namespace vx
