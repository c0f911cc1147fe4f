#include "common/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace vx {

namespace {

inline char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
inline char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
inline bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The number of bytes of `text` equal to `c`, counted eight bytes at a time.
size_t CountByte(std::string_view text, char c) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kLow7 = 0x7f7f7f7f7f7f7f7full;
    const uint64_t pattern = kOnes * static_cast<unsigned char>(c);
    size_t n = 0, i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        const uint64_t x = w ^ pattern;  // a zero byte where `c` is
        // 1 in each byte where x has a zero byte, 0 in the others; the
        // multiplication adds the eight bytes up in the top byte.
        const uint64_t found = (~(((x & kLow7) + kLow7) | x | kLow7)) >> 7;
        n += size_t((found * kOnes) >> 56);
    }
    for (; i < text.size(); ++i) n += text[i] == c ? 1 : 0;
    return n;
}

}  // namespace

std::string Col(std::string_view line, int first, int last) { return std::string(ColView(line, first, last)); }

std::string Copy(std::string_view s, int first, int count) {
    if (count <= 0) return {};
    return Col(s, first, first + count - 1);
}

std::string_view TrimView(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsTrimmed(s[b])) ++b;
    while (e > b && IsTrimmed(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

std::string TrimLeft(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && IsTrimmed(s[b])) ++b;
    return std::string(s.substr(b));
}

std::string_view TrimRightView(std::string_view s) {
    size_t e = s.size();
    while (e > 0 && IsTrimmed(s[e - 1])) --e;
    return s.substr(0, e);
}

std::string TrimRight(std::string_view s) { return std::string(TrimRightView(s)); }

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = ToUpperAscii(c);
    return r;
}

std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = ToLowerAscii(c);
    return r;
}

int CompareText(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    for (;;) {
        // Skip the run of identical bytes, eight at a time; only a differing
        // byte needs the case folding.
        while (i + 8 <= n) {
            uint64_t wa, wb;
            std::memcpy(&wa, a.data() + i, 8);
            std::memcpy(&wb, b.data() + i, 8);
            if (wa != wb) break;
            i += 8;
        }
        while (i < n && a[i] == b[i]) ++i;
        if (i >= n) break;
        const unsigned char ca = static_cast<unsigned char>(ToUpperAscii(a[i]));
        const unsigned char cb = static_cast<unsigned char>(ToUpperAscii(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

bool StartsText(std::string_view prefix, std::string_view s) {
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

bool ContainsText(std::string_view s, std::string_view sub) {
    if (sub.empty()) return true;
    if (sub.size() > s.size()) return false;
    // Candidates start where the first character matches in either case; only
    // those are compared further.
    const char first = sub[0];
    const char upper = ToUpperAscii(first);
    const char lower = ToLowerAscii(upper);
    const size_t last = s.size() - sub.size();
    for (size_t i = 0; i <= last; ++i) {
        const char c = s[i];
        if (c != upper && c != lower) continue;
        size_t k = 1;
        while (k < sub.size() && (s[i + k] == sub[k] || ToUpperAscii(s[i + k]) == ToUpperAscii(sub[k]))) ++k;
        if (k == sub.size()) return true;
    }
    return false;
}

int Pos(std::string_view sub, std::string_view s) {
    if (sub.empty()) return 0;
    const size_t p = s.find(sub);
    return p == std::string_view::npos ? 0 : int(p) + 1;
}

void SortAsText(StringList& list) {
    // Lists that are already in order (atom records by serial) keep their
    // order whatever the sort, so the check alone does.
    const auto less = [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; };
    if (std::is_sorted(list.begin(), list.end(), less)) return;
    std::stable_sort(list.begin(), list.end(),
                     [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
}

void PackedLines::assign(const std::vector<std::string>& lines) {
    size_t chars = 0;
    for (const auto& l : lines) chars += l.size();
    clear();
    reserve(lines.size(), chars);
    for (const auto& l : lines) push_back(l);
}

StringList SplitLines(std::string_view text) {
    StringList out;
    out.reserve(CountByte(text, '\n') + 1);
    const char* const base = text.data();
    const size_t n = text.size();
    size_t start = 0;
    while (start < n) {
        // The line ends at the first CR or LF; CR LF counts as one end.
        const size_t rest = n - start;
        const char* lf = static_cast<const char*>(std::memchr(base + start, '\n', rest));
        const size_t span = lf ? size_t(lf - (base + start)) : rest;
        const char* cr = static_cast<const char*>(std::memchr(base + start, '\r', span));
        const char* end = cr ? cr : lf;
        if (!end) break;
        const size_t e = size_t(end - base);
        out.emplace_back(text.substr(start, e - start));
        start = e + 1;
        if (*end == '\r' && start < n && base[start] == '\n') ++start;
    }
    if (start < n) out.emplace_back(text.substr(start));
    return out;
}

std::vector<std::string_view> SplitLineViews(std::string_view text) {
    std::vector<std::string_view> out;
    out.reserve(CountByte(text, '\n') + 1);
    size_t start = 0;
    const size_t n = text.size();
    while (start < n) {
        const size_t lf = text.find('\n', start);
        const size_t span = (lf == std::string_view::npos ? n : lf) - start;
        const size_t cr = text.substr(start, span).find('\r');
        const size_t end = cr != std::string_view::npos ? start + cr : lf;
        if (end == std::string_view::npos) break;
        out.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < n && text[start] == '\n') ++start;
    }
    if (start < n) out.push_back(text.substr(start));
    return out;
}

std::string JoinLines(const StringList& lines, std::string_view eol) {
    size_t total = 0;
    for (const auto& l : lines) total += l.size() + eol.size();
    std::string r;
    r.reserve(total);
    for (const auto& l : lines) {
        r += l;
        r += eol;
    }
    return r;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(s);
    std::string r;
    size_t pos = 0;
    for (;;) {
        const size_t p = s.find(from, pos);
        if (p == std::string_view::npos) break;
        r.append(s.substr(pos, p - pos));
        r.append(to);
        pos = p + from.size();
    }
    r.append(s.substr(pos));
    return r;
}

// ---- parsing ---------------------------------------------------------------

std::optional<int64_t> ParseInt64(std::string_view s) {
    s = TrimView(s);
    if (s.empty()) return std::nullopt;
    bool neg = false;
    if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.size() > 1 && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    uint64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    if (base == 10) {
        if (v > uint64_t(INT64_MAX) + (neg ? 1u : 0u)) return std::nullopt;
        return neg ? int64_t(0 - v) : int64_t(v);
    }
    // Hexadecimal text is a bit pattern, as with 32-bit settings values.
    if (v > 0xFFFFFFFFFFFFFFFFull) return std::nullopt;
    const int64_t sv = static_cast<int64_t>(v);
    return neg ? -sv : sv;
}

std::optional<int> ParseInt(std::string_view s) {
    auto t = TrimView(s);
    {
        // Plain decimal digits (the record fields): read directly.
        const bool neg = !t.empty() && t[0] == '-';
        const std::string_view d = t.substr(neg ? 1 : 0);
        if (!d.empty() && d.size() <= 9 &&
            std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            int v = 0;
            for (char c : d) v = v * 10 + (c - '0');
            return neg ? -v : v;
        }
    }
    const bool hex = (t.size() > 2 && (t[0] == '0' || ((t[0] == '-' || t[0] == '+') && t.size() > 3 && t[1] == '0')) &&
                      (t.find('x') != std::string_view::npos || t.find('X') != std::string_view::npos)) ||
                     (!t.empty() && (t[0] == '$' || ((t[0] == '-' || t[0] == '+') && t.size() > 1 && t[1] == '$')));
    auto v = ParseInt64(s);
    if (!v) return std::nullopt;
    if (hex) {
        // "0xFFFFFFFF" reads as -1, as a 32-bit integer does.
        const int64_t x = *v;
        if (x > 0xFFFFFFFFll || x < -0xFFFFFFFFll) return std::nullopt;
        return static_cast<int>(static_cast<uint32_t>(x));
    }
    if (*v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return static_cast<int>(*v);
}

namespace {

// The decimal exponent of the leading digit of a well-formed number text
// ("123.4" -> 2, "0.01" -> -2, "5e300" -> 300).
long OrderOfMagnitude(std::string_view t) {
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
    const size_t e = t.find_first_of("eE");
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view x = t.substr(e + 1);
        const bool negative = !x.empty() && x[0] == '-';
        if (!x.empty() && (x[0] == '-' || x[0] == '+')) x.remove_prefix(1);
        for (char c : x) exponent = std::min(exponent * 10 + (c - '0'), 100000L);
        if (negative) exponent = -exponent;
        t = t.substr(0, e);
    }
    const size_t point = std::min(t.find('.'), t.size());
    const size_t first = t.find_first_of("123456789");
    if (first == std::string_view::npos) return -100000;  // zero
    const long order = first < point ? long(point - first) - 1 : -long(first - point);
    return order + exponent;
}

}  // namespace

std::optional<double> ParseFloat(std::string_view s) {
    s = TrimView(s);
    if (s.empty()) return std::nullopt;
    std::string_view body = s;
    if (body[0] == '+') body.remove_prefix(1);
    if (body.empty()) return std::nullopt;
    // A bare "inf"/"nan" is not number text here.
    const char c0 = body[0] == '-' ? (body.size() > 1 ? body[1] : '\0') : body[0];
    if (!(std::isdigit(static_cast<unsigned char>(c0)) || c0 == '.')) return std::nullopt;
    {
        // Digits with an optional fraction and at most 15 digits in all: the
        // whole-number mantissa and the power of ten are exact doubles, so
        // one division gives the correctly rounded value, as the general
        // reading does.
        const bool neg = body[0] == '-';
        const std::string_view d = body.substr(neg ? 1 : 0);
        uint64_t mant = 0;
        int digits = 0, fraction = -1;
        bool plain = !d.empty();
        for (size_t i = 0; i < d.size() && plain; ++i) {
            const char c = d[i];
            if (c >= '0' && c <= '9') {
                mant = mant * 10 + uint64_t(c - '0');
                ++digits;
                if (fraction >= 0) ++fraction;
            } else if (c == '.' && fraction < 0 && i > 0 && i + 1 < d.size()) {
                fraction = 0;
            } else {
                plain = false;
            }
        }
        if (plain && digits <= 15) {
            static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            const double v = double(mant) / kPow10[fraction < 0 ? 0 : fraction];
            return neg ? -v : v;
        }
    }
    double v = 0;
    auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (p != body.data() + body.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Underflow gives 0, overflow is not a number. from_chars leaves the
        // value untouched here, so the decimal order of magnitude is worked
        // out from the text.
        return OrderOfMagnitude(body) > 0 ? std::nullopt : std::optional<double>(0.0);
    }
    if (ec != std::errc()) return std::nullopt;
    return v;
}

int StrToIntDef(std::string_view s, int def) {
    auto v = ParseInt(s);
    return v ? *v : def;
}

double StrToFloatDef(std::string_view s, double def) {
    auto v = ParseFloat(s);
    return v ? *v : def;
}

bool TryStrToInt(std::string_view s, int& out) {
    auto v = ParseInt(s);
    if (!v) return false;
    out = *v;
    return true;
}

std::optional<int> RangedInt(std::string_view text, int lo, int hi) {
    const std::optional<int> v = ParseInt(text);
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

std::string RangeMessage(std::string_view box, std::string_view text, int lo, int hi) {
    const std::string range = lo > hi ? std::string("no value for this model")
                                      : "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return "\"" + std::string(box) + "\" takes " + range + " (it reads \"" + Trim(text) + "\").";
}

std::string DecimalRangeMessage(std::string_view box, std::string_view text, double lo, double hi) {
    return "\"" + std::string(box) + "\" takes a number from " + FloatToStr(lo) + " to " + FloatToStr(hi) +
           " (it reads \"" + Trim(text) + "\").";
}

bool TryStrToFloat(std::string_view s, double& out) {
    auto v = ParseFloat(s);
    if (!v) return false;
    out = *v;
    return true;
}

double StrToFloat(std::string_view s) {
    auto v = ParseFloat(s);
    if (!v) throw std::runtime_error("'" + std::string(s) + "' is not a valid floating point value");
    return *v;
}

// ---- number text -------------------------------------------------------------

int64_t Round(double v) {
    // Values beyond the integer range saturate; not a number gives 0.
    const double r = std::nearbyint(v);
    if (!(r == r)) return 0;
    if (r >= 9223372036854775807.0) return INT64_MAX;
    if (r <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(r);
}

std::string IntToStr(int64_t v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    return std::string(buf, p);
}

namespace {

// Up to this many decimals the binary test below finds exactly the ties that
// the decimal expansion to 30 further digits shows (a double that is not a
// tie stays more than 10^-(prec+30) away from one).
constexpr int kMaxBinaryTiePrecision = 19;

}  // namespace

bool IsDecimalTie(double v, int prec) {
    // v lies halfway between two numbers of `prec` decimals when 2 v 10^prec
    // is an odd integer. With v = M 2^E (M odd) that product is
    // M 5^prec 2^(E+prec+1): odd and whole exactly when E = -(prec+1), which
    // is when v 2^(prec+1) is an odd integer. The scaling by a power of two
    // is exact.
    if (prec < 0 || !std::isfinite(v)) return false;
    const double w = std::fabs(std::ldexp(v, prec + 1));
    // From 2^53 on every double is an even integer.
    if (!(w < 9007199254740992.0)) return false;
    const auto k = static_cast<int64_t>(w);
    return double(k) == w && (k & 1) != 0;
}

namespace {

// Fixed text of a value below 2^53 with up to 15 decimals, exactly: with
// v = M 2^-k (M below 2^53) the digits are M 10^prec / 2^k rounded to the
// nearest (halves away from zero), in 128-bit integer arithmetic.
// Writes the text into buf (48 characters) and returns its end, or nullptr
// when the value is out of the range handled here.
char* ExactFixedChars(double v, int prec, char* buf) {
    constexpr double kLimit = 9007199254740992.0;  // 2^53
    if (prec < 0 || prec > 15 || !(std::fabs(v) < kLimit)) return nullptr;
    __extension__ typedef unsigned __int128 U128;
    // |v| = mant 2^-shift from the bits of the double; shift >= 0 below 2^53.
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = int((bits >> 52) & 0x7FF);
    uint64_t mant = bits & ((uint64_t(1) << 52) - 1);
    if (biased != 0) mant |= uint64_t(1) << 52;
    const int shift = 1075 - (biased != 0 ? biased : 1);
    uint64_t pow10 = 1;
    for (int i = 0; i < prec; ++i) pow10 *= 10;
    U128 q = 0;
    if (prec <= 3) {
        // mant 10^prec stays below 2^63: the same rounding in 64 bits (the
        // usual case, coordinates of three decimals). From a shift of 64 on
        // the scaled value is below one half and rounds to 0.
        uint64_t q64 = 0;
        if (v != 0 && shift < 64) {
            const uint64_t scaled = mant * pow10;
            if (shift == 0) {
                q64 = scaled;
            } else {
                q64 = scaled >> shift;
                const uint64_t rest = scaled & ((uint64_t(1) << shift) - 1), half = uint64_t(1) << (shift - 1);
                if (rest >= half) ++q64;
            }
        }
        q = q64;
    } else if (v != 0 && shift < 120) {
        const U128 scaled = U128(mant) * pow10;  // below 2^103
        if (shift == 0) {
            q = scaled;
        } else {
            q = scaled >> shift;
            const U128 rest = scaled - (q << shift), half = U128(1) << (shift - 1);
            if (rest >= half) ++q;  // an exact half goes away from zero
        }
    }
    // (from 2^120 on the scaled value is below one half: it rounds to 0)
    uint64_t whole, part;
    if (q <= U128(UINT64_MAX)) {
        whole = uint64_t(q) / pow10;
        part = uint64_t(q) % pow10;
    } else {
        whole = static_cast<uint64_t>(q / pow10);
        part = static_cast<uint64_t>(q % pow10);
    }
    char* p = buf;
    if (v < 0 && q != 0) *p++ = '-';  // a value that rounds to zero has no sign
    p = std::to_chars(p, buf + 48, whole).ptr;
    if (prec > 0) {
        *p++ = '.';
        char* end = p + prec;
        uint64_t d = part;
        for (char* c = end; c > p;) {
            *--c = char('0' + d % 10);
            d /= 10;
        }
        p = end;
    }
    return p;
}

bool ExactFixedText(double v, int prec, std::string& out) {
    char buf[48];
    const char* end = ExactFixedChars(v, prec, buf);
    if (!end) return false;
    out.assign(buf, size_t(end - buf));
    return true;
}

// Fixed text with halves rounded away from zero on the decimal value, as the
// described number formatting does (0.125 -> "0.13").
std::string FixedText(double v, int prec) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    if (prec < 0) prec = 0;
    if (prec > 40) prec = 40;
    if (std::string fast; ExactFixedText(v, prec, fast)) return fast;
    char buf[512];
    // An exact tie at the last kept digit: the exact expansion ends in a
    // single 5 right after it. Write that expansion and round its digits up.
    bool tie = false;
    if (prec <= kMaxBinaryTiePrecision) {
        tie = IsDecimalTie(v, prec);
    } else if (auto [q, ec1] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, prec + 30);
               ec1 == std::errc()) {
        std::string_view t(buf, size_t(q - buf));
        const size_t dot = t.find('.');
        if (dot != std::string_view::npos) {
            const std::string_view tail = t.substr(dot + 1 + size_t(prec));
            tie = !tail.empty() && tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string_view::npos;
        }
    }
    if (tie) {
        auto [q, ec2] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, prec + 1);
        if (ec2 == std::errc()) {
            std::string t(buf, q);
            t.pop_back();                        // the 5
            if (prec == 0) t.pop_back();         // the point
            size_t i = t.size();
            for (;;) {                           // add one unit of the last kept digit
                if (i == 0 || t[i - 1] == '-') {
                    t.insert(i, 1, '1');
                    break;
                }
                char& c = t[--i];
                if (c == '.') continue;
                if (c != '9') {
                    ++c;
                    break;
                }
                c = '0';
            }
            return t;
        }
    }
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, prec);
    if (ec != std::errc()) return "0";
    std::string s(buf, p);
    // A value that rounds to zero is written without a sign ("0.000").
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

// Splits v into up to `prec` significant decimal digits (trailing zeros removed)
// and the decimal exponent e such that v = 0.d1d2... x 10^e.
void Digits(double v, int prec, std::string& digits, int& exp10) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, prec - 1);
    (void)ec;
    std::string_view t(buf, size_t(p - buf));
    const size_t e = t.find('e');
    std::string_view mant = t.substr(0, e);
    digits.clear();
    for (char c : mant)
        if (c != '.') digits.push_back(c);
    int ex = 0;
    std::from_chars(t.data() + e + 1 + (t[e + 1] == '+' ? 1 : 0), t.data() + t.size(), ex);
    exp10 = ex + 1;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string FormatInt(int64_t v, int width) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    const size_t n = size_t(p - buf);
    std::string r;
    const size_t pad = width > 0 && size_t(width) > n ? size_t(width) - n : 0;
    r.reserve(pad + n);
    r.append(pad, ' ');
    r.append(buf, n);
    return r;
}

void AppendInt(std::string& out, int64_t v, int width) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    const size_t n = size_t(p - buf);
    if (width > 0 && size_t(width) > n) out.append(size_t(width) - n, ' ');
    out.append(buf, n);
}

void AppendFixed(std::string& out, double v, int width, int prec) {
    char buf[48];
    const char* end = std::isfinite(v) && prec >= 0 && prec <= 40 ? ExactFixedChars(v, prec, buf) : nullptr;
    if (!end) {
        out += FormatFixed(v, width, prec);
        return;
    }
    const size_t n = size_t(end - buf);
    if (width > 0 && size_t(width) > n) out.append(size_t(width) - n, ' ');
    out.append(buf, n);
}

std::string FormatFixed(double v, int width, int prec) {
    std::string t = FixedText(v, prec);
    if (width > 0 && t.size() < size_t(width)) t.insert(0, size_t(width) - t.size(), ' ');
    return t;
}

std::string FloatToStrF(double v, int digits) { return FixedText(v, digits); }

std::string FloatToStrG(double v, int precision) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    if (v == 0) return "0";
    if (precision < 1) precision = 1;
    if (precision > 17) precision = 17;
    std::string digits;
    int e = 0;
    Digits(v, precision, digits, e);
    std::string r;
    if (v < 0) r.push_back('-');
    if (e > precision || e < -3) {
        r.push_back(digits[0]);
        if (digits.size() > 1) {
            r.push_back('.');
            r.append(digits, 1, std::string::npos);
        }
        r.push_back('E');
        r += IntToStr(e - 1);
    } else if (e <= 0) {
        r += "0.";
        r.append(size_t(-e), '0');
        r += digits;
    } else {
        if (int(digits.size()) <= e) {
            r += digits;
            r.append(size_t(e - int(digits.size())), '0');
        } else {
            r.append(digits, 0, size_t(e));
            r.push_back('.');
            r.append(digits, size_t(e), std::string::npos);
        }
    }
    return r;
}

std::string FloatToStr(double v) { return FloatToStrG(v, 15); }

std::string Format(std::string_view fmt, std::initializer_list<FmtArg> args) {
    std::string out;
    out.reserve(fmt.size() + 8 * args.size());
    auto it = args.begin();
    size_t i = 0;
    while (i < fmt.size()) {
        const char c = fmt[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        ++i;
        if (i < fmt.size() && fmt[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        bool left = false, zero = false;
        while (i < fmt.size() && (fmt[i] == '-' || fmt[i] == '0')) {
            if (fmt[i] == '-') left = true; else zero = true;
            ++i;
        }
        int width = -1, prec = -1;
        if (i < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[i]))) {
            width = 0;
            while (i < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[i]))) width = width * 10 + (fmt[i++] - '0');
        }
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            prec = 0;
            while (i < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[i]))) prec = prec * 10 + (fmt[i++] - '0');
        }
        if (i >= fmt.size()) break;
        const char conv = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[i++])));
        std::string field;
        FormatArg arg = (it != args.end()) ? (it++)->v : FormatArg(std::string_view(""));
        auto asDouble = [&]() -> double {
            if (auto d = std::get_if<double>(&arg)) return *d;
            if (auto n = std::get_if<int64_t>(&arg)) return double(*n);
            return StrToFloatDef(std::get<std::string_view>(arg), 0.0);
        };
        auto asInt = [&]() -> int64_t {
            if (auto n = std::get_if<int64_t>(&arg)) return *n;
            if (auto d = std::get_if<double>(&arg)) return Round(*d);
            return ParseInt64(std::get<std::string_view>(arg)).value_or(0);
        };
        switch (conv) {
            case 'd': {
                const int64_t n = asInt();
                field = IntToStr(n < 0 ? -n : n);
                if (prec > 0 && int(field.size()) < prec) field.insert(0, size_t(prec - int(field.size())), '0');
                if (n < 0) field.insert(field.begin(), '-');
                if (zero && !left && width > 0 && int(field.size()) < width) {
                    const size_t at = n < 0 ? 1 : 0;
                    field.insert(at, size_t(width - int(field.size())), '0');
                }
                break;
            }
            case 'x': {
                const uint64_t n = static_cast<uint64_t>(asInt());
                char buf[32];
                auto [p, ec] = std::to_chars(buf, buf + sizeof buf, n, 16);
                (void)ec;
                field = UpperCase(std::string_view(buf, size_t(p - buf)));
                if (prec > 0 && int(field.size()) < prec) field.insert(0, size_t(prec - int(field.size())), '0');
                break;
            }
            case 'f':
                field = FixedText(asDouble(), prec < 0 ? 2 : prec);
                break;
            case 'g':
                field = FloatToStrG(asDouble(), prec < 0 ? 15 : prec);
                break;
            case 'e': {
                const double v = asDouble();
                const int p = prec < 0 ? 15 : std::max(1, prec);
                char buf[64];
                auto [q, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, p - 1);
                (void)ec;
                std::string t(buf, q);
                const size_t e = t.find('e');
                if (e != std::string::npos) {
                    std::string mant = t.substr(0, e);
                    int ex = 0;
                    std::from_chars(t.data() + e + 1 + (t[e + 1] == '+' ? 1 : 0), t.data() + t.size(), ex);
                    std::string es = IntToStr(ex < 0 ? -ex : ex);
                    while (es.size() < 3) es.insert(es.begin(), '0');
                    field = mant + "E" + (ex < 0 ? "-" : "+") + es;
                } else {
                    field = t;
                }
                break;
            }
            case 's':
            default: {
                if (auto sv = std::get_if<std::string_view>(&arg)) field = std::string(*sv);
                else if (auto n = std::get_if<int64_t>(&arg)) field = IntToStr(*n);
                else field = FloatToStr(std::get<double>(arg));
                if (prec >= 0 && int(field.size()) > prec) field.resize(size_t(prec));
                break;
            }
        }
        const size_t pad = width > 0 && field.size() < size_t(width) ? size_t(width) - field.size() : 0;
        if (!left) out.append(pad, ' ');
        out += field;
        if (left) out.append(pad, ' ');
    }
    return out;
}

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (char c : text)
        if (!IsContinuation(c)) ++n;
    return n;
}

std::string LastCharacters(const std::string& text, size_t count) {
    size_t pos = text.size();
    size_t seen = 0;
    while (pos > 0 && seen < count) {
        --pos;
        while (pos > 0 && IsContinuation(text[pos])) --pos;
        ++seen;
    }
    return text.substr(pos);
}

}  // namespace vx
