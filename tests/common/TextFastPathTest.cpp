// The fast number text and text comparison against direct readings of the
// described methods.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

#include "common/Text.h"

using namespace vx;

namespace {

// Fixed text as described, read straight off the exact decimal expansion of
// the double: the digit after the last kept one decides, 5 and above (so
// every half) rounding away from zero; a value that rounds to zero has no sign.
std::string ReferenceFixed(double v, int prec) {
    // The longest text is a sign, 309 whole digits, the point and 1100 decimals, 1411 characters
    // in all, so 2000 leave room and ec needs no check.
    std::string buf(2000, '\0');
    auto [q, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 1100);
    std::string t(buf.data(), q);  // exact: every double has at most 1074 decimals
    const size_t dot = t.find('.');
    // The first digit to be dropped. For 0.125 with two decimals it is the 5, so "0.12" is rounded
    // up to "0.13". The 1100 decimals written above keep this index inside the text for the
    // precisions used here.
    const bool up = t[dot + 1 + size_t(prec)] >= '5';
    // With no decimals the point goes as well.
    t.resize(prec == 0 ? dot : dot + 1 + size_t(prec));
    if (up) {
        // Carries the rounding leftwards: a 9 becomes 0 and passes the carry on, the point is
        // skipped, and any other digit takes it and ends the loop. If the carry runs off the
        // front, a new 1 goes before the digits but after a minus: -9.5 with no decimals is cut to
        // "-9", turns into "-0" and ends as "-10".
        size_t i = t.size();
        for (;;) {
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
    }
    // Runs after the rounding, since only then is it known whether a digit other than 0 is left:
    // -0.0004 with three decimals gives "-0.000" and then "0.000", while -0.0006 keeps its sign as
    // "-0.001".
    if (!t.empty() && t[0] == '-' && t.find_first_not_of("-0.") == std::string::npos) t.erase(0, 1);
    (void)ec;
    return t;
}

// Compares byte by byte after folding ASCII letters to upper case. The direction of the folding
// matters for the order: '_' (95) comes after 'Z' (90) but before 'a' (97), so it sorts after the
// letters here.
int ReferenceCompare(std::string_view a, std::string_view b) {
    const auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        // Compared as unsigned, so that bytes from 0x80 up sort after ASCII even where char is
        // signed.
        const auto ca = static_cast<unsigned char>(up(a[i])), cb = static_cast<unsigned char>(up(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Reduces a comparison result to -1, 0 or 1, so CompareText is held to the sign of its result and
// not to its size.
int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

TEST(TextFastPath, FixedTextMatchesTheDecimalExpansion) {
    // Hand-picked edges: exact halves such as 0.125, decimals like 0.0005 that a double only comes
    // close to, the smallest denormal 5e-324, and the neighbourhood of 2^52 and 2^53, where
    // doubles run out of fractional bits.
    std::vector<double> values = {0.0, -0.0, 0.125, -0.125, 2.5, -2.5, 0.0005, 2.0005, 1234.5625, -1234.5625,
                                  0.4999999999999999, 0.5, 1.5, 99.9995, -99.9995, 1e-300, 5e-324, 4503599627370495.5,
                                  9007199254740991.0, 9007199254740992.0, 1e17, -1e22, 123456789.0005, 0.015625,
                                  382551809231136.1875, -382551809231136.1875, 0.9995, 9.5};
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> power(-25, 18);
    // The power of ten is drawn separately, so the values spread over magnitudes from about 1e-25
    // to 1e18 and do not crowd near 1.
    for (int i = 0; i < 20000; ++i) values.push_back(unit(rng) * std::pow(10.0, power(rng)));
    // Exact halves: odd multiples of 2^-(prec+1) for small prec.
    for (int k = -2000; k <= 2000; k += 7)
        for (int p = 0; p <= 6; ++p) values.push_back(std::ldexp(double(2 * k + 1), -(p + 1)));
    // Coordinates as written in records.
    for (int i = -5000; i <= 5000; ++i) values.push_back(i * 0.0005);
    // The width is 0 because the reference does no padding; widths are covered by the next test.
    for (double v : values)
        for (int prec = 0; prec <= 20; ++prec)
            ASSERT_EQ(FormatFixed(v, 0, prec), ReferenceFixed(v, prec)) << v << " with " << prec << " decimals";
}

TEST(TextFastPath, AppendedNumbersMatchTheFormattedText) {
    const double values[] = {0.0,  -0.0,    0.125,  -0.125, 2.0005, -0.0004, -0.0005, 99.9995, -99.9995, 1e17,
                             -1e22, 1e-300, 5e-324, 123456789.0005,  std::nan(""), HUGE_VAL, -HUGE_VAL, -12.3456};
    // Here FormatFixed is the yardstick, so NaN and the infinities, which ReferenceFixed cannot
    // read, can be included.
    for (double v : values)
        for (int prec : {0, 3, 6, 15, 16, 20, 41})
            for (int width : {0, 8, 15, 30}) {
                // Text already in the string must stay in front, and the width must count only the
                // number and not these two characters.
                std::string out = "ab";
                AppendFixed(out, v, width, prec);
                ASSERT_EQ(out, "ab" + FormatFixed(v, width, prec)) << v << " " << width << " " << prec;
            }
    // INT64_MIN is in the list because its magnitude does not fit in an int64_t, so a plain
    // negation would overflow.
    for (int64_t v : {int64_t(0), int64_t(7), int64_t(-7), int64_t(99999), int64_t(123456), INT64_MIN, INT64_MAX})
        for (int width : {0, 5, 25}) {
            std::string out = "x";
            AppendInt(out, v, width);
            ASSERT_EQ(out, "x" + FormatInt(v, width)) << v << " " << width;
        }
}

TEST(TextFastPath, DecimalTies) {
    struct Case {
        double v;
        int prec;
        bool tie;
    };
    // A tie needs the exact double to lie halfway between two neighbours of that precision. 0.125
    // is one at two decimals (12.5 hundredths) but not at three (125 thousandths). 0.0005 is none
    // at three, as its double is not exactly that value. 2^-20 has exactly 20 decimals, the last a
    // 5, which makes it a tie at 19.
    const Case cases[] = {{0.5, 0, true},      {2.5, 0, true},     {0.125, 2, true},  {-0.125, 2, true},
                          {0.125, 3, false},   {0.0005, 3, false}, {1.0, 0, false},   {0.0, 0, false},
                          {0.25, 1, true},     {0.75, 2, false},   {1e300, 3, false}, {std::ldexp(1.0, -20), 19, true}};
    for (const auto& c : cases) EXPECT_EQ(IsDecimalTie(c.v, c.prec), c.tie) << c.v << " " << c.prec;
}

TEST(TextFastPath, CompareAndSortMatchTheCharacterReading) {
    std::mt19937 rng(7);
    const std::string alphabet = "aAbB zZ09-_";
    StringList list;
    for (int i = 0; i < 3000; ++i) {
        // Long common prefixes exercise the word-wise skip.
        std::string s = (i % 3 == 0) ? "HETATM    1 " : (i % 3 == 1 ? "hetatm    1 " : "");
        const int n = int(rng() % 24);
        for (int k = 0; k < n; ++k) s += alphabet[rng() % alphabet.size()];
        list.push_back(s);
    }
    // Neighbours in the list often have the same 12-character prefix in different case, so the
    // comparison has to get past bytes that differ but fold to the same letter.
    for (size_t i = 0; i + 1 < list.size(); ++i)
        ASSERT_EQ(Sign(CompareText(list[i], list[i + 1])), ReferenceCompare(list[i], list[i + 1]))
            << list[i] << " | " << list[i + 1];
    StringList expected = list;
    // The reference sort is stable, so texts that differ only in case must also come out of
    // SortAsText in their original order.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::string& a, const std::string& b) { return ReferenceCompare(a, b) < 0; });
    SortAsText(list);
    EXPECT_EQ(list, expected);
    SortAsText(list);  // already in order: unchanged
    EXPECT_EQ(list, expected);
}

TEST(TextFastPath, NumberFieldsReadAsTheGeneralReading) {
    std::mt19937 rng(99);
    std::vector<std::string> texts = {"0", "-0", "-0.000", "12.5", "  -7.125 ", "123456789012345",
                                      "1234567890123456", "0.1", "99999.999", "1.", ".5", "-.5", "1.2.3",
                                      "5e3", "+4.5", "0x10", "$1F", "  42", "-2147483648", "2147483647",
                                      "2147483648", "000123", "-", "+", "", "1 2"};
    const std::string chars = "0123456789.-+ e";
    for (int i = 0; i < 20000; ++i) {
        std::string t;
        const int n = 1 + int(rng() % 18);
        // The first character is always a digit and later ones are digits at least five times in
        // six, so many of the texts are valid numbers and the others are broken in just a place or
        // two.
        for (int k = 0; k < n; ++k) t += (k == 0 || rng() % 6) ? chars[rng() % 10] : chars[rng() % chars.size()];
        texts.push_back(t);
        char buf[32];
        // Gives -1000.000 to 999.999 in steps of 0.001, written below with three decimals.
        const double v = double(int64_t(rng() % 2000000) - 1000000) / 1000.0;
        texts.emplace_back(buf, size_t(std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3).ptr - buf));
    }
    for (const auto& t : texts) {
        // The general reading: from_chars over the trimmed text.
        std::string_view b = TrimView(t);
        std::optional<double> want;
        bool outOfRange = false;  // (underflow and overflow have their own rule)
        // std::from_chars accepts a minus but no leading plus, so the plus is taken off first.
        if (!b.empty() && b[0] == '+') b.remove_prefix(1);
        // Looks at the first character after a minus. Requiring a digit or point there keeps out
        // "nan" and "inf", which from_chars would read as numbers.
        const char c0 = b.empty() ? '\0' : (b[0] == '-' ? (b.size() > 1 ? b[1] : '\0') : b[0]);
        if (!b.empty() && (std::isdigit(static_cast<unsigned char>(c0)) || c0 == '.')) {
            double v = 0;
            auto [p, ec] = std::from_chars(b.data(), b.data() + b.size(), v);
            // The whole text must be used up: "1.2.3" stops after "1.2" and so counts as no
            // number.
            if (ec == std::errc() && p == b.data() + b.size()) want = v;
            outOfRange = ec == std::errc::result_out_of_range;
        }
        const auto got = ParseFloat(t);
        if (want && std::isfinite(*want)) {
            ASSERT_TRUE(got.has_value()) << t;
            // 0.0 and -0.0 compare equal, so the sign of "-0" needs its own check.
            ASSERT_EQ(std::signbit(*got), std::signbit(*want)) << t;
            ASSERT_EQ(*got, *want) << t;
        } else if (!want && !outOfRange) {
            ASSERT_FALSE(got.has_value()) << t;
        }
        // Whole numbers: the 64-bit reading within the int range.
        const auto wide = ParseInt64(t);
        const auto narrow = ParseInt(t);
        // ParseInt must agree wherever the 64-bit value fits an int. Hexadecimal texts and values
        // that fit only 64 bits are asserted neither way.
        if (wide && *wide >= INT32_MIN && *wide <= INT32_MAX && b.find_first_of("xX$") == std::string_view::npos) {
            ASSERT_TRUE(narrow.has_value()) << t;
            ASSERT_EQ(*narrow, *wide) << t;
        } else if (!wide) {
            ASSERT_FALSE(narrow.has_value()) << t;
        }
    }
}

TEST(TextFastPath, SplitLinesMatchesTheCharacterScan) {
    std::mt19937 rng(3);
    // Half of the alphabet is line ends, so CR LF pairs, LF CR and runs of empty lines turn up
    // often.
    const std::string chars = "ab\r\n";
    for (int t = 0; t < 2000; ++t) {
        std::string text;
        const int n = int(rng() % 40);
        for (int k = 0; k < n; ++k) text += chars[rng() % chars.size()];
        StringList want;
        size_t start = 0, i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\r' || c == '\n') {
                want.push_back(text.substr(start, i - start));
                // CR LF is one line end: "a\r\n\nb" gives "a", "" and "b".
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                start = ++i;
            } else {
                ++i;
            }
        }
        // Text after the last line end is a line of its own, but a line end at the very end starts
        // no further empty line.
        if (start < text.size()) want.push_back(text.substr(start));
        ASSERT_EQ(SplitLines(text), want);
        const auto views = SplitLineViews(text);
        ASSERT_EQ(StringList(views.begin(), views.end()), want);
    }
}

// The case-insensitive search against the direct reading: both texts upper-cased, then searched.
TEST(TextFastPath, ContainsTextMatchesUpperCasedSearch) {
    std::mt19937 rng(30);
    // The last two bytes form one UTF-8 letter but are drawn singly, so halves of it occur too.
    // They must match only themselves.
    const std::string alphabet = "aAbBzZ =.-_1\xC3\xA9";
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> len(0, 12);
    auto random = [&](int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += alphabet[pick(rng)];
        return t;
    };
    for (int trial = 0; trial < 20000; ++trial) {
        const std::string s = random(len(rng) * 3);
        // Random pieces seldom occur in a random text, so in every third trial the piece is cut
        // from s itself, one to four characters long. The others have up to three characters; an
        // empty one counts as found in any text.
        const std::string sub = trial % 3 == 0 && !s.empty() ? s.substr(s.size() / 3, size_t(len(rng)) % 4 + 1)
                                                             : random(len(rng) % 4);
        const bool want = UpperCase(s).find(UpperCase(sub)) != std::string::npos;
        ASSERT_EQ(ContainsText(s, sub), want) << "'" << s << "' '" << sub << "'";
    }
    EXPECT_TRUE(ContainsText(" ***** equilibrium GEOMETRY located *****", "EQUILIBRIUM GEOMETRY LOCATED"));
    EXPECT_FALSE(ContainsText(" DIIS ERR0R", "DIIS ERROR"));
}
