#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "common/CompressedText.h"
#include "common/Text.h"

using namespace vx;

namespace {

// About 10 MB: atom lines with varying numbers, then a megabyte of random
// bytes (every byte value, NUL, lone CR) that does not compress at all.
std::string LargeText() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-99.0, 99.0);
    std::string text;
    char line[96];
    for (int i = 1; text.size() < 9'000'000; ++i) {
        std::snprintf(line, sizeof line, "ATOM  %5d  CA  ALA A%4d    %8.3f%8.3f%8.3f  1.00  0.00           C\n",
                      i % 100000, i % 10000, coord(rng), coord(rng), coord(rng));
        text += line;
    }
    for (int i = 0; i < 1'000'000; ++i) text += char(rng() & 0xff);
    return text;
}

}  // namespace

TEST(CompressedText, GivesBackTheTextAndItsLines) {
    const struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"final newline", "HEADER    X\nATOM      1  N\nEND\n"},
        {"no final newline", "HEADER    X\nATOM      1  N\nEND"},
        {"CRLF lines", "HEADER    X\r\nATOM      1  N\r\n\r\nEND\r\n"},
        {"lone CR and NUL", std::string("A\rB\0C\n", 6)},
        {"large", LargeText()},
    };
    for (const Case& c : cases) {
        const CompressedText z(c.text);
        EXPECT_EQ(z.empty(), c.text.empty()) << c.what;
        EXPECT_EQ(z.size(), c.text.size()) << c.what;
        EXPECT_TRUE(z.Text() == c.text) << c.what;  // byte for byte, without printing megabytes
        EXPECT_TRUE(z.Lines() == SplitLines(c.text)) << c.what;
    }
}

TEST(CompressedText, KeepsLargeTextSmallAndMovesWhole) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "ATOM  " + std::to_string(10000 + i) + "  CA  GLY A   1      11.104   6.134  -6.504  1.00  0.00\n";
    CompressedText z(text);
    EXPECT_LT(z.StoredBytes(), text.size() / 4);

    const CompressedText copy = z;
    EXPECT_EQ(copy, z);
    EXPECT_EQ(z, CompressedText(text));
    EXPECT_NE(z, CompressedText(text + "END\n"));

    CompressedText moved = std::move(z);
    EXPECT_TRUE(moved.Text() == text);
    moved.clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved.Text(), "");
}

// A text deflated later is read whole whenever it is asked for: at once
// (the reader finishes what the thread has not), copied or compared while
// under way, or dropped before its thread is done.
TEST(CompressedText, DeflatedLaterIsWholeWhenReadAtOnce) {
    const std::string large = LargeText();
    const std::string texts[] = {"", "HEADER    X\r\nATOM      1  N\r\n\r\nEND\r\n", large};
    for (const std::string& text : texts) {
        const CompressedText now(text);
        CompressedText later = CompressedText::Later(text);
        EXPECT_EQ(later.size(), text.size());
        EXPECT_TRUE(later.Text() == text) << text.size();
        EXPECT_TRUE(later.Stored());
        EXPECT_TRUE(later.Lines() == SplitLines(text)) << text.size();
        EXPECT_EQ(later.StoredBytes(), now.StoredBytes());

        // Copied and compared before anything read it: the same streams as
        // a text deflated at once.
        const CompressedText other = CompressedText::Later(text);
        const CompressedText copy = other;
        EXPECT_TRUE(copy == now) << text.size();
        EXPECT_TRUE(other.Text() == text);
        CompressedText moved = CompressedText::Later(text);
        const CompressedText target = std::move(moved);
        EXPECT_TRUE(target.Lines() == SplitLines(text));

        // Dropped while its thread may still be deflating.
        { const CompressedText dropped = CompressedText::Later(text); }
    }
}
