// The readers of a probe results folder over made-by-hand lines: vertex
// lines, the steric line, donor-acceptor blocks and NEDA summaries, and an
// output older than its input.
#include <gtest/gtest.h>

#include "ProbeResultFixtures.h"
#include "common/Log.h"
#include "nbo/ProbeResultReaders.h"

using namespace vx;
using vxtest::DonorAcceptorLine;
using vxtest::NedaFields;
using vxtest::NedaSummaryLines;
using vxtest::NedaValues;
using vxtest::StericLine;
namespace fs = std::filesystem;

// Feeds the folder readers lines built in memory, or small files with set dates, and checks both
// the values and how each reader reports trouble. The vertex parser returns false with a reason,
// while the steric, donor-acceptor and NEDA readers return a record whose flags and line numbers
// tell what happened. Line numbers count from 1. Where a steric line, a pattern or a summary
// occurs more than once, the last one counts.
TEST(ProbeResultVertexLines, ThreeNumbersByBlanksAWiderCoordinateIncluded) {
    ProbeVertices v;
    std::string why;
    // Coordinates here reach 10 characters, more than the usual 9, so the parser has to split at
    // blanks and not at fixed columns.
    ASSERT_TRUE(ParseVertexLines({"    1.000    -2.500     3.250", "10000.125 -1234.567     2.000",
                                  "-12345.678    0.000 123456.500"},
                                 v, why));
    EXPECT_EQ(v.X, (std::vector<double>{1.0, 10000.125, -12345.678}));
    EXPECT_EQ(v.Y, (std::vector<double>{-2.5, -1234.567, 0.0}));
    EXPECT_EQ(v.Z, (std::vector<double>{3.25, 2.0, 123456.5}));

    for (const char* bad : {"    1.000    -2.500", "", "    1.000        x     3.250", "1.0 2.0 3.0 4.0"}) {
        SCOPED_TRACE(bad);
        ProbeVertices kept;
        // The first line parses, yet the failure on the second must leave this earlier content as
        // it was: nothing is stored until every line has passed.
        kept.X = {7};
        EXPECT_FALSE(ParseVertexLines({"    0.000     0.000     0.000", bad}, kept, why));
        EXPECT_NE(why.find("line 2"), std::string::npos) << why;
        EXPECT_EQ(kept.X, std::vector<double>{7});
    }
}

TEST(ProbeResultStericValue, TheLastLineCountsAndItsFieldMustBeANumber) {
    const StericReading r = StericValue({"x", StericLine("   -1.25 "), "y", StericLine("  12.5000"), "z"});
    EXPECT_TRUE(r.Found);
    EXPECT_FALSE(r.Bad);
    EXPECT_EQ(r.Line, 4);
    EXPECT_EQ(r.Text, "12.5000");
    EXPECT_DOUBLE_EQ(r.Value, 12.5);

    // Only part of the label is there, and that is not enough for a match.
    EXPECT_FALSE(StericValue({"Total steric energy", "nothing here"}).Found);
    const StericReading bad = StericValue({"a", StericLine("*********")});
    EXPECT_TRUE(bad.Bad);
    EXPECT_EQ(bad.Line, 2);
}

TEST(ProbeResultDonorAcceptorSum, BlocksOfEightyCharacterLinesAfterTheLastPattern) {
    const std::string p12 = " from unit  1 to unit  2", p21 = " from unit  2 to unit  1";
    // 80 + 19 = 99 characters, with the energy still in its usual columns, so only the width can
    // keep it out of the sum.
    const std::string wide = DonorAcceptorLine(5.0) + std::string(19, ' ');
    struct Case {
        const char* name;
        StringList lines;
        const std::string& pattern;
        bool found;
        double sum;
        size_t oddWidth;
        int cutAfter;  // the lines summed before the end of the file cut the block; -1: not cut
    };
    // A block is cut only when the lines run out while it is still open. A pattern on the last
    // line is therefore cut after 0 rows, whereas a line of another width ends the block at once,
    // which gives 0 and the width but no cut.
    const Case cases[] = {
        {"block cut by the end of the file", {p12, DonorAcceptorLine(1.5), DonorAcceptorLine(2.25)}, p12, true, 3.75, 0, 2},
        {"pattern on the last line", {DonorAcceptorLine(1.5), p12}, p12, true, 0.0, 0, 0},
        {"block ended by an empty line",
         {p12, DonorAcceptorLine(1.5), "", p21, DonorAcceptorLine(4.0)}, p12, true, 1.5, 0, -1},
        {"the other direction cut", {p12, DonorAcceptorLine(1.5), "", p21, DonorAcceptorLine(4.0)}, p21, true, 4.0, 0, 1},
        {"the later of two blocks",
         {p12, DonorAcceptorLine(9.0), "", p12, DonorAcceptorLine(0.5), ""}, p12, true, 0.5, 0, -1},
        {"pattern then an empty line", {p12, "", DonorAcceptorLine(3.0)}, p12, true, 0.0, 0, -1},
        {"pattern then lines of another width", {p12, wide, wide}, p12, true, 0.0, 99, -1},
        {"no pattern", {DonorAcceptorLine(3.0)}, p12, false, 0.0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DonorAcceptorReading r = DonorAcceptorSum(c.lines, c.pattern);
        EXPECT_EQ(r.Found, c.found);
        EXPECT_DOUBLE_EQ(r.Sum, c.sum);
        EXPECT_EQ(r.OddWidth, c.oddWidth);
        EXPECT_EQ(r.BadLine, 0);
        EXPECT_EQ(r.Cut, c.cutAfter >= 0);
        if (r.Cut) {
            EXPECT_EQ(r.Rows, size_t(c.cutAfter));
        }
    }
    std::string bad = DonorAcceptorLine(1.0);
    bad.replace(54, 10, "   ***.**");
    // The replacement is 9 characters for a field of 10, which leaves the line at 79. Padding it
    // back to 80 keeps it in the block, so that the field is what fails and not the width.
    bad.resize(80, ' ');
    EXPECT_EQ(DonorAcceptorSum({p12, DonorAcceptorLine(1.0), bad}, p12).BadLine, 3);
}

TEST(ProbeResultNedaSummary, ComponentsFlagsAndOverflowFields) {
    const std::array<double, 11> values = {-1.5, -20.25, -3.5, 4.75, 2.5, 0.5, -30.5, 12.5, 8.25, 0.75, -19.0};
    const StringList normal = NedaSummaryLines(NedaValues(values));

    NedaReading r = NedaSummary(normal);
    EXPECT_TRUE(r.Summary);
    EXPECT_FALSE(r.United || r.Broken || r.Invalid || r.TooLarge);
    for (size_t c = 0; c < values.size(); ++c) EXPECT_DOUBLE_EQ(r.Values[c], values[c]) << c;

    // Two summaries: the later counts.
    StringList twice = NedaSummaryLines(NedaValues({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
    twice.insert(twice.end(), normal.begin(), normal.end());
    EXPECT_DOUBLE_EQ(NedaSummary(twice).Values[kNedaE], -19.0);

    struct Case {
        const char* name;
        size_t starred;         // the component printed as asterisks, 11 for none
        bool united, broken, invalid;
    };
    const Case cases[] = {{"united", 11, true, false, false},
                          {"broken", 11, false, true, false},
                          {"invalid deletion energy", 11, false, false, true},
                          {"CT too large", kNedaCT, false, false, false},
                          {"SE1 too large", kNedaSE1, false, false, false},
                          {"EL too large", kNedaEL, false, false, false},
                          {"CORE too large", kNedaCORE, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NedaFields f = NedaValues(values);
        f.United = c.united;
        f.Broken = c.broken;
        // As many asterisks as the number had characters keep the following columns in place.
        if (c.starred < 11) f.Text[c.starred] = std::string(f.Text[c.starred].size(), '*');
        StringList lines = NedaSummaryLines(f);
        // The notice stands before the summary, so the reader has to look beyond the summary block
        // to find it.
        if (c.invalid) lines.insert(lines.begin(), " NEDA: the deletion energy is invalid");
        r = NedaSummary(lines);
        EXPECT_EQ(r.United, c.united);
        EXPECT_EQ(r.Broken, c.broken);
        EXPECT_EQ(r.Invalid, c.invalid);
        EXPECT_EQ(r.TooLarge, c.starred < 11);
        // An overflowing field zeroes only its own component. A united, broken or invalid summary
        // gives 0 for all eleven.
        for (size_t k = 0; k < values.size(); ++k)
            EXPECT_DOUBLE_EQ(r.Values[k], c.starred < 11 && k != c.starred ? values[k] : 0.0) << k;
    }

    NedaFields blank = NedaValues(values);
    blank.Text[kNedaES] = "  1.2.3.4";
    EXPECT_EQ(NedaSummary(NedaSummaryLines(blank)).BadLine, 7);
    EXPECT_FALSE(NedaSummary({"no summary here"}).Summary);
}

TEST(ProbeResultOutputs, AnOutputOlderThanItsInputIsNotRead) {
    vxtest::TempDir dir;
    const auto now = fs::file_time_type::clock::now();
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale);
        SaveLines(dir / "1.out", {"result"});
        SaveLines(dir / "1.inp", {"input"});
        // Both dates are set explicitly, because files saved moments apart could not be told apart
        // reliably. Against an input 5 minutes old, an output of 10 minutes is stale and one of 1
        // minute is fresh.
        fs::last_write_time(dir / "1.out", now - std::chrono::minutes(stale ? 10 : 1));
        fs::last_write_time(dir / "1.inp", now - std::chrono::minutes(5));
        Log log;
        StringList lines;
        EXPECT_EQ(LoadProbeOutput(dir.path(), 1, ".inp", lines, log), !stale);
        EXPECT_EQ(log.Count(), stale ? 1u : 0u);
        if (stale) {
            EXPECT_NE(log.Lines()[0].find("1.out"), std::string::npos);
        } else {
            EXPECT_EQ(lines, StringList{"result"});
        }
    }
    Log log;
    StringList lines;
    // An output that does not exist also returns false but logs nothing; only a stale one is worth
    // a line.
    EXPECT_FALSE(LoadProbeOutput(dir.path(), 2, ".inp", lines, log));
    EXPECT_EQ(log.Count(), 0u);
}
