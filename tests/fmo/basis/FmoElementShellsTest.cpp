// GAMESS's basis keyword ranges per element and the shells the decks write
// out where a keyword does not cover an element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Text.h"
#include "fmo/basis/FmoDataShells.h"
#include "fmo/basis/FmoElementShells.h"

using namespace vx;

namespace {

// Checks the basis set tables behind a deck's $DATA group: whether a GAMESS keyword covers an
// element, which shells are written out, and which diffuse and polarisation lines go with them.
// Two helpers read shell lines independently of the tables under test: ShellsUnreadable checks
// their grammar, and WorstNorm then recomputes the contractions' norms, relying on lines that have
// already passed the first. The tests run tables of element and basis cases through the lookups,
// and one sweep crosses the two lists below so that a newly written set is checked without a case
// of its own.
constexpr std::string_view kPanelBases[] = {"STO-3G", "3-21G",       "6-31G",  "6-31G*",  "6-31G**",
                                            "6-311G*", "6-311G**",   "cc-pVDZ", "aug-cc-pVDZ", "cc-pVTZ"};
constexpr std::string_view kDeckElements[] = {"H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne",
                                              "Na", "Mg", "Al", "Si", "P",  "S",  "Cl", "Ar", "K",  "Ca",
                                              "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
                                              "Ga", "Ge", "As", "Se", "Br", "Kr", "Sn", "I"};

// Splits on blanks alone, so a tab stays inside its word; runs of blanks and leading indentation
// give no empty words. "      d 1" becomes {"d", "1"}, and a blank line gives an empty list.
StringList SplitWords(std::string_view line) {
    StringList words;
    // The loop has no increment because the body moves i itself: by one over a blank, or to the
    // end of the word just taken.
    for (size_t i = 0; i < line.size();) {
        if (line[i] == ' ') { ++i; continue; }
        // The last word has no blank after it, so find returns npos; the clamp turns that into the
        // line's length.
        const size_t end = std::min(line.find(' ', i), line.size());
        words.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

// What a reader of $DATA shells takes from `lines`: every shell line is a letter GAMESS
// knows and a count, followed by exactly that many primitives numbered 1..n, each with an
// exponent and one coefficient (an L shell two). Empty when they read, else what stops it.
std::string ShellsUnreadable(std::span<const std::string_view> lines) {
    // Here i stands on a shell line at the start of each round; the step at the bottom jumps over
    // the whole shell.
    for (size_t i = 0; i < lines.size();) {
        StringList shell = SplitWords(lines[i]);
        if (shell.size() == 2) shell[0] = UpperCase(shell[0]);  // GAMESS takes the letter in either case
        // The size tests come first so that the letter is read only from a word of one character.
        // Without the length test a word such as "SP" would pass on its first letter.
        if (shell.size() != 2 || shell[0].size() != 1 || std::string("SPLDF").find(shell[0][0]) == std::string::npos)
            return "line " + std::to_string(i + 1) + " is no shell: " + std::string(lines[i]);
        // A count below one must stop here: with -1 the step at the bottom of the loop would wrap
        // to zero and the loop would not end.
        const std::optional<int> n = ParseInt(shell[1]);
        if (!n || *n < 1) return "line " + std::to_string(i + 1) + ": no primitive count";
        // Numbers after the primitive's index: an exponent and one coefficient, or for an L shell
        // an exponent, the s coefficient and the p coefficient.
        const size_t numbers = shell[0] == "L" ? 3 : 2;
        for (int k = 1; k <= *n; ++k) {
            // Tested before lines[i + k] is read, so a count larger than the lines left is
            // reported instead of read past the end.
            if (i + k >= lines.size()) return "shell at line " + std::to_string(i + 1) + " runs short";
            const StringList p = SplitWords(lines[i + k]);
            // The index must equal k, which shows up a dropped, doubled or swapped primitive even
            // when the number of lines is right. The word count is tested first because p[0] and
            // p[1] are read after it.
            if (p.size() != numbers + 1 || p[0] != std::to_string(k) || !ParseFloat(p[1]) || *ParseFloat(p[1]) <= 0)
                return "line " + std::to_string(i + k + 1) + " is no primitive: " + std::string(lines[i + k]);
            // Coefficients begin at word 2, after index and exponent. Unlike the exponent they may
            // be zero or negative; they need only parse.
            for (size_t c = 2; c < p.size(); ++c)
                if (!ParseFloat(p[c])) return "line " + std::to_string(i + k + 1) + ": coefficient " + p[c];
        }
        i += size_t(*n) + 1;
    }
    // Also the answer for no lines at all, which the polarisation test relies on for elements
    // without such a shell.
    return {};
}

// The lookup's result is dereferenced without a test, so a case may use only symbols that
// DataElementOf knows.
int ZOf(std::string_view symbol) { return DataElementOf(symbol)->Z; }

// The largest distance from one of a contraction's norm over normalised primitives (an L
// shell's s and p apart), as GAMESS checks it; the lines read (ShellsUnreadable).
double WorstNorm(std::span<const std::string_view> lines) {
    // Stays 0 for an empty span, and otherwise grows to the worst contraction met, so one limit
    // judges the whole set.
    double worst = 0;
    for (size_t i = 0; i < lines.size();) {
        const StringList shell = SplitWords(lines[i]);
        const char letter = UpperCase(shell[0])[0];
        const size_t n = size_t(*ParseInt(shell[1]));
        std::vector<StringList> prims;
        for (size_t k = 1; k <= n; ++k) prims.push_back(SplitWords(lines[i + k]));
        // Pairs of angular momentum and coefficient column. An L shell is checked twice, s from
        // word 2 and p from word 3, over the same exponents. The others take their momentum from
        // the place in "SPDF", D being 2, which is why L is left out of that string.
        const std::vector<std::pair<int, size_t>> parts =
            letter == 'L' ? std::vector<std::pair<int, size_t>>{{0, 2}, {1, 3}}
                          : std::vector<std::pair<int, size_t>>{{int(std::string("SPDF").find(letter)), 2}};
        for (const auto& [am, col] : parts) {
            double norm = 0;
            for (const StringList& a : prims)
                for (const StringList& b : prims) {
                    // The overlap of two normalised primitives with exponents x and y is
                    // (2*sqrt(xy)/(x+y))^(l+1.5). It is 1 for equal exponents; for an s pair with
                    // 1 and 4 it is 0.8^1.5, about 0.716. The norm sums it over ordered pairs, so
                    // a cross term counts twice.
                    const double x = *ParseFloat(a[1]), y = *ParseFloat(b[1]);
                    norm += *ParseFloat(a[col]) * *ParseFloat(b[col]) *
                            std::pow(2 * std::sqrt(x * y) / (x + y), am + 1.5);
                }
            worst = std::max(worst, std::abs(norm - 1));
        }
        i += n + 1;
    }
    return worst;
}

}  // namespace

// Keyword coverage and written shells are separate answers: iodine at STO-3G is covered and still
// has 29 functions written out, while zinc at 6-311G* has neither.
TEST(FmoElementShells, KeywordRangesAndWrittenShellsPerElement) {
    // covered: GAMESS's keyword for the basis gives the element; functions (Cartesian) and first
    // exponent of the written-out shells, 0 and "" where none are written.
    struct Case {
        std::string_view symbol, basis;
        bool covered;
        int functions;
        std::string_view firstExponent;
        // Counts lines, not shells: 2 is one shell line and its single primitive.
        size_t polarisationLines;
    } cases[] = {
        {"C", "6-311G*", true, 0, "", 0},         {"Ne", "6-311G**", true, 0, "", 0},
        {"Na", "6-311G*", false, 27, "36166.4", 2}, {"Na", "6-311G**", false, 27, "36166.4", 2},
        {"Mg", "6-311G*", false, 27, "43866.5", 2}, {"P", "6-311G**", false, 27, "77492.4", 2},
        {"Cl", "6-311G*", false, 27, "105819.0", 2}, {"K", "6-311G*", false, 41, "182594.0", 2},
        {"Ca", "6-311G**", false, 41, "202699.0", 2}, {"Br", "6-311G*", false, 47, "439700.0", 2},
        {"Zn", "6-311G*", false, 0, "", 0},        {"Fe", "6-311G**", false, 0, "", 0},
        {"I", "6-311G*", false, 0, "", 0},         {"Zn", "6-31G*", true, 0, "", 0},
        {"Kr", "6-31G**", true, 0, "", 0},         {"Sn", "6-31G", false, 0, "", 0},
        {"Sn", "3-21G", true, 0, "", 0},           {"I", "STO-3G", true, 29, "6035.183623", 0},
        {"Zn", "cc-pVDZ", false, 49, "5820021.0", 0}, {"Sc", "aug-cc-pVDZ", false, 69, "2715278.0", 0},
        {"Zn", "aug-cc-pVDZ", false, 69, "5820021.0", 0}, {"Zn", "cc-pVTZ", true, 0, "", 0},
        {"K", "cc-pVDZ", false, 0, "", 0},         {"K", "cc-pVTZ", false, 0, "", 0},
        {"Ca", "cc-pVDZ", true, 0, "", 0},         {"Ca", "aug-cc-pVDZ", false, 0, "", 0},
        {"Cl", "aug-cc-pVDZ", true, 29, "127900.0", 0},     {"Ga", "aug-cc-pVDZ", true, 0, "", 0},
        {"I", "cc-pVDZ", false, 0, "", 0},
        // psi4's sets where GAMESS's keyword gives another of the same name: STO-3G past Ne, the
        // 6-31G family of K and Ca, the cc sets of Na-Ar (GAMESS's with a tight d more).
        {"S", "6-311G*", false, 27, "93413.4", 2}, {"S", "cc-pVDZ", true, 19, "110800.0", 0},
        {"S", "aug-cc-pVDZ", true, 29, "110800.0", 0}, {"S", "cc-pVTZ", true, 39, "374100.0", 0},
        {"Cl", "cc-pVDZ", true, 19, "127900.0", 0}, {"Na", "cc-pVTZ", true, 39, "423000.0", 0},
        {"S", "STO-3G", true, 9, "533.1257359", 0}, {"Na", "STO-3G", true, 9, "250.77243", 0},
        {"Ne", "STO-3G", true, 0, "", 0},         {"K", "6-31G", true, 17, "31594.42", 0},
        {"Ca", "6-31G*", true, 23, "35264.86", 2},  {"Ga", "6-31G*", true, 0, "", 0},
        {"S", "6-31G*", true, 0, "", 0},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.symbol) + " " + std::string(c.basis);
        EXPECT_EQ(GamessKeywordCovers(PanelBasisKeyword(c.basis), ZOf(c.symbol)), c.covered) << what;
        const std::span<const std::string_view> lines = WrittenOutShells(c.symbol, c.basis);
        EXPECT_EQ(lines.empty() ? 0 : ShellFunctions(lines), c.functions) << what;
        EXPECT_EQ(lines.size() > 1 ? SplitWords(lines[1])[1] : "", c.firstExponent) << what;
        EXPECT_EQ(WrittenOutPolarisationLines(c.symbol, c.basis), c.polarisationLines) << what;
    }
}

// Crosses 38 elements with 10 basis sets, 380 lookups, and checks those that return shells.
TEST(FmoElementShells, EveryWrittenSetReadsAsShellsAndNoneWhereTheKeywordServes) {
    // Counts the sets met, so that a table returning nothing everywhere cannot pass by skipping
    // each case.
    int written = 0;
    for (std::string_view symbol : kDeckElements) {
        for (std::string_view basis : kPanelBases) {
            const std::span<const std::string_view> lines = WrittenOutShells(symbol, basis);
            const std::string what = std::string(symbol) + " " + std::string(basis);
            if (lines.empty()) continue;
            ++written;
            // An assertion, because WorstNorm dereferences the parsed numbers and must not run on
            // lines that do not read.
            ASSERT_EQ(ShellsUnreadable(lines), "") << what;
            EXPECT_GT(ShellFunctions(lines), 0) << what;
            // Normalised contractions: GAMESS takes them without a normalisation warning.
            EXPECT_LT(WorstNorm(lines), 1e-4) << what;
            // Strictly fewer, since a written set must hold more than its polarisation shells.
            // These stand at the end, so the last lines must read as shells by themselves; a wrong
            // count would start in the middle of one.
            const size_t polar = WrittenOutPolarisationLines(symbol, basis);
            EXPECT_LT(polar, lines.size()) << what;
            if (polar > 0) {
                EXPECT_EQ(ShellsUnreadable(lines.last(polar)), "") << what;
            }
        }
    }
    EXPECT_GT(written, 0);
    EXPECT_TRUE(WrittenOutShells("Cd", "6-31G").empty());
    EXPECT_TRUE(WrittenOutShells("Na", "6-311G").empty());  // no panel set of that name
}

// Ranges are tested on both sides of an edge, such as 10 and 11 for N311 or 20 and 19 for ccd.
// Letter case and outer blanks do not matter; "n311" passes without its number, but "N311 3" and
// "ccd 6" are refused.
TEST(FmoElementShells, KeywordSpellingsAndFunctionCounts) {
    struct Case {
        std::string_view keyword;
        int z;
        bool covered;
    } cases[] = {
        {"N311 6", 10, true}, {"n311", 10, true},  {"N311 6", 11, false}, {"N311 3", 8, false},
        {"N31 6", 36, true},  {"N31 6", 37, false}, {" N21 3 ", 54, true}, {"N21 3", 55, false},
        {"STO 3", 53, true},  {"ccd", 19, false},  {"CCD", 20, true},     {"cct", 19, false},
        {"cct", 30, true},    {"ccd", 30, false},  {"ACCD", 20, false},   {"accd", 36, true},
        {"accd", 37, false},  {"acct", 25, false}, {"ccd 6", 6, false},   {"DZV", 6, false},
        {"", 6, false},       {"ccd", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GamessKeywordCovers(c.keyword, c.z), c.covered) << c.keyword << " " << c.z;

    // Cartesian counts, (l+1)(l+2)/2 for a shell: S 1, d 6, F 10, and L 1 + 3 = 4, together 21.
    const std::string_view shells[] = {"      S   2", "        1 1.0 0.5", "        2 0.1 0.5", "      L 1",
                                       "      1 0.05 1.0 1.0", "      d 1", "      1 0.650 1.0", "      F   1",
                                       "        1 0.5 1.0"};
    EXPECT_EQ(ShellFunctions(shells), 1 + 4 + 6 + 10);
    // A line that is no shell makes the whole answer -1, not the 6 counted before it.
    const std::string_view label[] = {"      d 1", " Na.1-1  11"};
    EXPECT_EQ(ShellFunctions(label), -1);
    const std::string_view keyword[] = {"      N311 6"};
    EXPECT_EQ(ShellFunctions(keyword), -1);
}

// A line with asterisks holds the place of an exponent the library lacks, and DiffuseKnown must be
// false for just those cases. Hydrogen without allAtoms gives a blank line and still counts as
// known.
TEST(FmoElementShells, DiffuseExponentsWhereTheLibraryHasThem) {
    struct Case {
        std::string_view symbol, basis;
        bool allAtoms;
        std::string_view line;
    } cases[] = {
        {"Na", "3-21G", false, "      1 0.0076 1.0 1.0"},  {"Cl", "6-31G", false, "      1 0.0483 1.0 1.0"},
        {"P", "6-31G*", true, "      1 0.0348 1.0 1.0"},   {"Mg", "6-311G*", false, "      1 0.0146 1.0 1.0"},
        {"F", "6-311G**", true, "      1 0.1076 1.0 1.0"},  {"C", "cc-pVDZ", false, "      1 0.0438 1.0 1.0"},
        {"H", "6-31G", true, "      1 0.0360 1.0"},        {"H", "6-311G*", false, "      "},
        {"Zn", "6-31G", true, "      1 *.**** 1.0 1.0"},   {"Br", "6-311G*", true, "      1 *.**** 1.0 1.0"},
        {"He", "6-31G*", true, "      1 *.**** 1.0 1.0"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.symbol) + " " + std::string(c.basis);
        EXPECT_EQ(DiffuseLine(c.symbol, c.allAtoms, c.basis), c.line) << what;
        EXPECT_EQ(DiffuseKnown(c.symbol, c.basis), c.line.find('*') == std::string_view::npos) << what;
    }
    EXPECT_FALSE(DiffuseKnown("C", "STO-3G"));
    EXPECT_FALSE(DiffuseKnown("C", "aug-cc-pVDZ"));  // its own diffuse shells
}

// The count tells the shell's kind: 10 functions are an f shell, as for zinc, and 6 a d shell, as
// for bromine.
TEST(FmoElementShells, PolarisationShellsOfKeywordEntriesPastTheTable) {
    // Functions and exponent of psi4's shell; 0 where the decks' own table has the element's
    // shell (PolarisationShell) or the set adds none to the keyword.
    struct Case {
        std::string_view symbol, basis;
        int functions;
        std::string_view exponent;
    } cases[] = {
        {"Zn", "6-31G*", 10, "0.8"},  {"Fe", "6-31G**", 10, "0.8"}, {"Br", "6-31G*", 6, "0.4366"},
        {"Ga", "6-31G**", 6, "0.2289"}, {"Kr", "6-31G*", 6, "0.4948"}, {"Sc", "6-31G*", 0, ""},
        {"C", "6-31G*", 0, ""},       {"Zn", "6-31G", 0, ""},        {"Br", "6-311G*", 0, ""},
        {"Sn", "6-31G*", 0, ""},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.symbol) + " " + std::string(c.basis);
        const std::span<const std::string_view> lines = KeywordPolarisationShells(c.symbol, c.basis);
        EXPECT_EQ(lines.empty() ? 0 : ShellFunctions(lines), c.functions) << what;
        EXPECT_EQ(lines.size() > 1 ? SplitWords(lines[1])[1] : "", c.exponent) << what;
        EXPECT_EQ(ShellsUnreadable(lines), "") << what;
        // One table gives an element its shell, never both.
        if (c.functions > 0) {
            // Asked with both flags on, the deck's own table must have no shell for this element;
            // otherwise an entry could receive two.
            EXPECT_TRUE(PolarisationShell(c.symbol, true, true).Letter.empty()) << what;
        }
    }
}
