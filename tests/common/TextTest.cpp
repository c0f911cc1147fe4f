/*
 * Pins the text helpers to literal results: fixed-column slicing, trimming, number formatting and
 * parsing, sorting, line splitting, rounding and the PackedLines container. The expected strings
 * are written out by hand, so they define the exact output, down to blanks, exponent form and the
 * sign of zero. Each test stands alone; the locale test alone changes process-wide state and puts
 * it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>

#include "common/Text.h"

using namespace vx;

TEST(Text, ColumnsAreSafeOnShortLines) {
    const std::string line = "ATOM      1  N   GLY A   1";
    EXPECT_EQ(Col(line, 1, 6), "ATOM  ");
    EXPECT_EQ(Col(line, 7, 11), "    1");
    EXPECT_EQ(Col(line, 23, 26), "   1");
    // Columns count from 1 and both ends are included. The line has 26 characters, so 24 to 30
    // yields just the three that exist, and a range wholly past the end yields an empty text.
    EXPECT_EQ(Col(line, 24, 30), "  1");
    EXPECT_EQ(Col(line, 31, 38), "");
    EXPECT_EQ(Col("", 1, 6), "");
    EXPECT_EQ(Col(line, 0, 4), "ATOM");
}

TEST(Text, TrimRemovesBlanksAndControlCharacters) {
    EXPECT_EQ(Trim(" \t abc \r\n"), "abc");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a \x01"), "  a");
    EXPECT_EQ(Trim("   "), "");
}

TEST(Text, FloatToStrGeneralFormat) {
    // At most 15 significant digits are shown, which is why 0.93f widened to double reveals its
    // float error. Exponent form begins where a whole number would need 16 digits (1E15) and below
    // 0.0001 (1E-5).
    struct Case { double v; const char* text; } cases[] = {
        {0, "0"}, {1, "1"}, {0.5, "0.5"}, {-2.25, "-2.25"}, {0.1, "0.1"},
        {double(0.93f), "0.930000007152557"}, {1e-5, "1E-5"}, {0.0001, "0.0001"},
        {1.5e20, "1.5E20"}, {123456789012345.0, "123456789012345"}, {1e15, "1E15"},
        {2.7, "2.7"}, {1.0 / 3.0, "0.333333333333333"}, {-1.5e-7, "-1.5E-7"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.v), c.text) << c.v;
}

TEST(Text, FormatRecordFields) {
    EXPECT_EQ(Format("%6s%5d%3s%16s%8.3f%8.3f%8.3f", {"HETATM", 12, "C", "", 1.5, -0.25, 10.0}),
              "HETATM   12  C                   1.500  -0.250  10.000");
    EXPECT_EQ(Format("%5d", {123456}), "123456");
    EXPECT_EQ(Format("%-4s|", {"ab"}), "ab  |");
    EXPECT_EQ(Format("%f", {1.0}), "1.00");
    EXPECT_EQ(Format("%.2f", {0.125}), "0.13");  // halves away from zero
    EXPECT_EQ(Format("%8.3f", {-0.0001}), "   0.000");
    EXPECT_EQ(Format("%x %%", {255}), "FF %");
    // The exponent has a sign and at least three digits here, unlike the short form of FloatToStr.
    EXPECT_EQ(Format("%.3e", {1234.5}), "1.23E+003");
    EXPECT_EQ(FormatFixed(2.0005, 8, 3), "   2.001");
}

TEST(Text, ParsingReportsFailure) {
    EXPECT_EQ(ParseInt(" 42 "), 42);
    EXPECT_EQ(ParseInt("0x1F"), 31);
    EXPECT_EQ(ParseInt("-7"), -7);
    EXPECT_FALSE(ParseInt("4 2"));
    EXPECT_FALSE(ParseInt("abc"));
    EXPECT_FALSE(ParseInt(""));
    // A value beyond the int range is a failure, not a wrapped or clamped number.
    EXPECT_FALSE(ParseInt("99999999999"));
    EXPECT_EQ(ParseFloat("  -1.25 "), -1.25);
    EXPECT_EQ(ParseFloat("1e3"), 1000.0);
    EXPECT_EQ(ParseFloat(".5"), 0.5);
    EXPECT_FALSE(ParseFloat("0,2"));
    EXPECT_FALSE(ParseFloat("nan"));
    EXPECT_FALSE(ParseFloat("1.0x"));
    EXPECT_EQ(StrToIntDef("x", 5), 5);
}

TEST(Text, NumbersIgnoreTheProcessLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that the pointer
    // refers to.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE locale not installed";
    EXPECT_EQ(ParseFloat("1.5"), 1.5);
    EXPECT_EQ(FloatToStr(0.5), "0.5");
    EXPECT_EQ(Format("%8.3f", {1.5}), "   1.500");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Text, SortAsTextIsCaseInsensitiveAndStable) {
    // "A" stays before "a" and "b" before "B", as in the input. A blank sorts below '1', so the
    // right-aligned 9 comes before 10.
    StringList l = {"b", "A", "a", "B", "HETATM   10", "HETATM    9"};
    SortAsText(l);
    EXPECT_EQ(l, (StringList{"A", "a", "b", "B", "HETATM    9", "HETATM   10"}));
}

TEST(Text, SplitLinesAtEveryLineEnd) {
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd\n"), (StringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\n\nb"), (StringList{"a", "", "b"}));
    EXPECT_TRUE(SplitLines("").empty());
}

TEST(Text, RoundTakesHalvesToEven) {
    // Unlike Format, which takes halves away from zero, Round goes to the even neighbour: 1.5 and
    // 2.5 both give 2. Values too large for int64_t stop at its limits, and NaN gives 0.
    EXPECT_EQ(Round(0.5), 0);
    EXPECT_EQ(Round(1.5), 2);
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Round(2.6), 3);
    EXPECT_EQ(Round(2.5e20), INT64_MAX);
    EXPECT_EQ(Round(-1e300), INT64_MIN);
    EXPECT_EQ(Round(NAN), 0);
}

TEST(Text, PackedLinesHoldEveryLineByteForByte) {
    // Empty lines, blanks, tabs and CR inside a line, a long line.
    const StringList lines = {"@<TRIPOS>BOND", "", "     1     1     2    1", " \t x\r", std::string(300, 'a'), ""};
    const PackedLines packed = lines;
    ASSERT_EQ(packed.size(), lines.size());
    EXPECT_EQ(packed, lines);
    EXPECT_EQ(StringList(packed), lines);
    EXPECT_EQ(packed.front(), "@<TRIPOS>BOND");
    EXPECT_EQ(packed.back(), "");
    // The sum of the line lengths alone; the two empty lines add nothing and no separators are
    // counted.
    EXPECT_EQ(packed.chars(), 13 + 23 + 5 + 300u);
    StringList walked;
    for (const std::string_view l : packed) walked.emplace_back(l);
    EXPECT_EQ(walked, lines);
    EXPECT_EQ(packed.end() - packed.begin(), 6);

    // A list differs from one with a line split in two or one line changed.
    EXPECT_FALSE(packed == (StringList{"@<TRIPOS>", "BOND", "", "     1     1     2    1", " \t x\r",
                                       std::string(300, 'a'), ""}));
    // The copy must hold its own text: a line pushed onto it makes the two unequal.
    PackedLines changed = packed;
    EXPECT_EQ(changed, packed);
    changed.push_back("x");
    EXPECT_FALSE(changed == packed);
    changed = StringList{};
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(changed.chars(), 0u);
    changed = {"HETATM    1", "END"};
    EXPECT_EQ(changed, (StringList{"HETATM    1", "END"}));
}
