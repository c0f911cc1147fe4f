#pragma once
// Text and number helpers used by every reader and writer.
//
// Record lines are addressed by 1-based columns (as PDB records are); a field
// past the end of a line is short or empty, never an error. Numbers are always
// written and read with "." as decimal separator, whatever the process locale.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <initializer_list>
#include <optional>
#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/SharedText.h"

namespace vx {

using StringList = std::vector<std::string>;

// Empties a list and gives its storage back (clear() keeps the capacity,
// which for a scratch list of a large model is megabytes held for nothing).
inline void ReleaseLines(StringList& list) { StringList().swap(list); }

// Many lines kept in one block of text: each costs its characters and four
// bytes instead of a string of thirty-two (and, past fifteen characters, a
// block of its own). Short lines (serials, names) and whole record texts (a
// file's lines as the model keeps them) are held this way. The lines read
// as string views; the list is made from, assigned from, compared with and
// read as a list of strings as well. A list holds less than 4 GiB of text
// (files are read up to 1 GiB).
class PackedLines {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        const_iterator() = default;
        const_iterator(const PackedLines* list, size_t i) : list_(list), i_(i) {}
        std::string_view operator*() const { return (*list_)[i_]; }
        std::string_view operator[](difference_type d) const { return (*list_)[size_t(difference_type(i_) + d)]; }
        const_iterator& operator++() { ++i_; return *this; }
        const_iterator operator++(int) { const_iterator t = *this; ++i_; return t; }
        const_iterator& operator--() { --i_; return *this; }
        const_iterator operator--(int) { const_iterator t = *this; --i_; return t; }
        const_iterator& operator+=(difference_type d) { i_ = size_t(difference_type(i_) + d); return *this; }
        const_iterator& operator-=(difference_type d) { i_ = size_t(difference_type(i_) - d); return *this; }
        friend const_iterator operator+(const_iterator a, difference_type d) { return a += d; }
        friend const_iterator operator+(difference_type d, const_iterator a) { return a += d; }
        friend const_iterator operator-(const_iterator a, difference_type d) { return a -= d; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return difference_type(a.i_) - difference_type(b.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

    private:
        const PackedLines* list_ = nullptr;
        size_t i_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = size_t;

    PackedLines() = default;
    PackedLines(std::initializer_list<std::string_view> lines) {
        for (const std::string_view l : lines) push_back(l);
    }
    PackedLines(const std::vector<std::string>& lines) { assign(lines); }
    // The lines as separate strings.
    operator std::vector<std::string>() const { return std::vector<std::string>(begin(), end()); }

    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](size_t i) const {
        const size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(start, ends_[i] - start);
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    // The characters of all lines.
    size_t chars() const { return text_.size(); }

    void push_back(std::string_view line) {
        text_.append(line);
        ends_.push_back(uint32_t(text_.size()));
    }
    void reserve(size_t lines, size_t chars = 0) {
        ends_.reserve(lines);
        text_.reserve(chars);
    }
    // The lines of `lines` in place of these (the storage sized once).
    void assign(const std::vector<std::string>& lines);
    // Empties the list and gives its storage back.
    void clear() {
        std::string().swap(text_);
        std::vector<uint32_t>().swap(ends_);
    }
    bool operator==(const PackedLines&) const = default;
    friend bool operator==(const PackedLines& a, const std::vector<std::string>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < b.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

private:
    std::string text_;           // the lines one after another
    std::vector<uint32_t> ends_; // per line, the end of its text
};

// ---- columns and trimming -------------------------------------------------

// Columns first..last (1-based, inclusive) of a line; the part past the end of
// the line is simply missing. first < 1 is treated as 1.
std::string Col(std::string_view line, int first, int last);
inline std::string_view ColView(std::string_view line, int first, int last) {
    if (first < 1) first = 1;
    if (last < first) return {};
    const size_t start = size_t(first - 1);
    if (start >= line.size()) return {};
    const size_t len = std::min(line.size() - start, size_t(last - first + 1));
    return line.substr(start, len);
}
// The text from column `first` (1-based) for `count` characters (a Copy).
std::string Copy(std::string_view s, int first, int count);

// Trim removes every character up to and including the blank (tabs, CR and
// other control characters) from both ends; TrimLeft/TrimRight from one end.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string_view TrimView(std::string_view s);
std::string_view TrimRightView(std::string_view s);

std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);  // case-insensitive equality
// Case-insensitive comparison: <0, 0, >0 ("sort as text").
int CompareText(std::string_view a, std::string_view b);
bool StartsText(std::string_view prefix, std::string_view s);  // case-insensitive
bool ContainsText(std::string_view s, std::string_view sub);   // case-insensitive
// 1-based position of sub in s, 0 when absent (case-sensitive).
int Pos(std::string_view sub, std::string_view s);

// Sorts a string list as the described lists sort: case-insensitively, stable.
void SortAsText(StringList& list);

// Splits text into lines at CR LF, LF or a lone CR; a final line break makes no
// empty last line.
StringList SplitLines(std::string_view text);

// The lines of SplitLines as views into `text` (which must outlive them).
std::vector<std::string_view> SplitLineViews(std::string_view text);
// Joins lines, each followed by `eol`.
std::string JoinLines(const StringList& lines, std::string_view eol = "\r\n");

// The number of characters of a UTF-8 text (continuation bytes not counted).
size_t Utf8Length(std::string_view text);
// The last `count` characters of a UTF-8 text (all of a shorter one).
std::string LastCharacters(const std::string& text, size_t count);

// Replaces every occurrence of `from` by `to`.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

// ---- parsing (never throws) ----------------------------------------------

// Strict parsing of trimmed text: the whole text must be a number. Integers
// accept a leading sign and the hexadecimal forms "0x1F" and "$1F".
std::optional<int> ParseInt(std::string_view s);
std::optional<int64_t> ParseInt64(std::string_view s);
std::optional<double> ParseFloat(std::string_view s);
int StrToIntDef(std::string_view s, int def);
double StrToFloatDef(std::string_view s, double def);
bool TryStrToInt(std::string_view s, int& out);
bool TryStrToFloat(std::string_view s, double& out);
// A number typed into a box: throws "'<text>' is not a valid floating point
// value" when the trimmed text is not a number.
double StrToFloat(std::string_view s);

// ---- typed numbers held to a range -----------------------------------------

// The whole number a box's text gives when it lies within lo..hi; nothing
// for any other text (no number, a fraction, a number out of range).
std::optional<int> RangedInt(std::string_view text, int lo, int hi);
// The message of a box whose text is not such a number:
// "\"NSTATE\" takes a whole number from 1 to 100 (it reads \"0\")."
std::string RangeMessage(std::string_view box, std::string_view text, int lo, int hi);
// The same for a box of decimal numbers:
// "\"Red\" takes a number from 0 to 1 (it reads \"2\")."
std::string DecimalRangeMessage(std::string_view box, std::string_view text, double lo, double hi);

// ---- number text ----------------------------------------------------------

// Integer in a field of `width` characters, right-aligned ("%5d").
std::string IntToStr(int64_t v);
std::string FormatInt(int64_t v, int width);
// Fixed-point float in a field of `width` with `prec` decimals ("%8.3f").
std::string FormatFixed(double v, int width, int prec);
// FormatInt / FormatFixed appended to `out` (the same text, without a
// temporary string).
void AppendInt(std::string& out, int64_t v, int width);
void AppendFixed(std::string& out, double v, int width, int prec);
// True when the exact value of v lies halfway between two numbers of `prec`
// decimals (such halves round away from zero in the fixed formats).
bool IsDecimalTie(double v, int prec);
// The general float text: up to 15 significant digits, no trailing zeros,
// "." as separator; exponent form ("1E-5", "1.5E20") for very small or large
// values.
std::string FloatToStr(double v);
// The general float text with a given number of significant digits.
std::string FloatToStrG(double v, int precision);
// Fixed-point text with `digits` decimals and no field width ("%.3f").
std::string FloatToStrF(double v, int digits);

// A small printf-like formatter for the record formats: %[-][0][width][.prec]
// followed by d, s, f, e, g or x; "%%" is a percent sign. Locale-independent.
// A mismatched argument is written as text rather than being undefined.
using FormatArg = std::variant<int64_t, double, std::string_view>;
struct FmtArg {
    FormatArg v;
    FmtArg(int x) : v(int64_t(x)) {}
    FmtArg(long x) : v(int64_t(x)) {}
    FmtArg(long long x) : v(int64_t(x)) {}
    FmtArg(unsigned x) : v(int64_t(x)) {}
    FmtArg(unsigned long x) : v(int64_t(x)) {}
    FmtArg(double x) : v(x) {}
    FmtArg(float x) : v(double(x)) {}
    FmtArg(const char* x) : v(std::string_view(x)) {}
    FmtArg(const std::string& x) : v(std::string_view(x)) {}
    FmtArg(std::string_view x) : v(x) {}
    FmtArg(const SharedText& x) : v(std::string_view(x.str())) {}
};
std::string Format(std::string_view fmt, std::initializer_list<FmtArg> args);

// Rounds halves to the even neighbour; values beyond the 64-bit range give
// its end, not a number gives 0.
int64_t Round(double v);

}  // namespace vx
