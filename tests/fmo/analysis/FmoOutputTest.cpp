// The FMO output reader: the pair table in each column layout, sentinels,
// names and Delta Q; PCM terms; the partition analysis; geometry blocks and
// their step files; the real outputs; the saved table read back; cut files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "TestSupport.h"
#include "common/FileText.h"
#include "fmo/analysis/FmoOutputLoader.h"
#include "fmo/analysis/FmoOutputTables.h"
#include "gamess/GamessOutput.h"
#include "io/SessionForLoads.h"
#include "session/Session.h"

using namespace vx;

namespace {

// `text` right-aligned in columns first..first+width-1 of `line`.
void FmoPut(std::string& line, int first, int width, const std::string& text) {
    // Columns count from 1, as in the layouts under test. For first 6 and width 5 the end is 10,
    // and "1" goes to index 9. A text wider than its field runs over the columns to its left, and
    // it must not be longer than `end`, or the subtraction below wraps around.
    const size_t end = size_t(first - 1 + width);
    // The line is only ever lengthened, with blanks, so fields can be put in any order.
    if (line.size() < end) line.resize(end, ' ');
    line.replace(end - text.size(), text.size(), text);
}

// Col is the first column, counted from 1, and the text is right-aligned within Width.
struct Field {
    int Col, Width;
    std::string Text;
};

// The heading is 31 columns long, the same as the fixed fields FmoRow writes (5 + 5 + 3 + 3 + 7 +
// 8). Energy columns therefore start at 32 in every layout.
const char* const kHead = "    I    J DL  Z    R   Q(I->J)";

// A header: the words right-aligned at the given last columns.
std::string Header(std::initializer_list<std::pair<int, std::string>> words) {
    // A word is given by its last column, so {60, "total"} covers columns 56 to 60. These
    // positions tell layouts apart: "total" ends at 60 in layout C and at 58 in layout D.
    std::string h = kHead;
    for (const auto& [end, w] : words) FmoPut(h, end - int(w.size()) + 1, int(w.size()), w);
    return h;
}

// Writes the part of a row that every layout shares, then the energy fields that the caller
// places. With no fields the row ends at column 31, which lets a test append its own.
std::string FmoRow(int i, int j, int z, const std::string& r, const std::string& q, std::initializer_list<Field> fields) {
    std::string row;
    FmoPut(row, 1, 5, std::to_string(i));
    FmoPut(row, 6, 5, std::to_string(j));
    FmoPut(row, 11, 3, "N1");
    FmoPut(row, 14, 3, std::to_string(z));
    FmoPut(row, 17, 7, r);
    FmoPut(row, 24, 8, q);
    for (const auto& f : fields) FmoPut(row, f.Col, f.Width, f.Text);
    return row;
}

// A GAMESS FMO output around a pair table of three fragments.
StringList FmoOutputText(const std::string& header, const StringList& rows, const StringList& extra = {}) {
    StringList t = {" EXECUTION OF GAMESS BEGUN Mon Aug  5 12:54:31 2019", "",
                    "                  The Fragment Molecular Orbital (FMO) method.", "   Version 5.4",
                    "                    " + std::string(kFmoCreditLine) + ",", "",
                    " One-body FMO properties.", " =======================", "", "   E",
                    "    1(ALPHA   ,L1)    -74.962620286", "    2(BETA    ,L1)    -74.962621416",
                    "    3(GAMMA   ,L1)    -74.962632906", "", header, " " + std::string(90, '-')};
    t.insert(t.end(), rows.begin(), rows.end());
    // A blank line closes the pair table; extra text comes after it.
    t.push_back("");
    t.insert(t.end(), extra.begin(), extra.end());
    t.push_back(" EXECUTION OF GAMESS TERMINATED NORMALLY");
    return t;
}

struct TableCase {
    const char* what;
    std::string header;
    StringList rows;
    // This is the FMO version from the settings and not the one in the output, which always says
    // 5.4.
    const char* version;
    char layout;
    bool e0, ebs, erc, ercDi, disp;
    double eee, tot, ees, disp21, extra21, gsol;  // values of pair (2, 1); extra: Ebs or Erc
};

}  // namespace

// The header decides the layout, and the version setting counts only when the header has no
// "total". The layout D case shows this by being read as D under setting 5.5. Each case is checked
// for its layout, the flags of its optional columns, the unit and the values of pair (2, 1).
TEST(FmoPairTable, EveryLayout) {
    const std::string cHead = Header({{41, "EIJ-EI-EJ"}, {50, "dDIJ*VIJ"}, {60, "total"}, {70, "Ees"}, {79, "Eex"}, {88, "Ect+mix"}});
    // A layout C row of pair (2, 1) with `more` fields.
    auto with = [](std::initializer_list<Field> more) {
        // Columns 32 to 88 are the same in all layout C cases. What follows from column 89 on
        // depends on the optional columns, so each case supplies it.
        std::string r = FmoRow(2, 1, 0, "0.50", "0.0100",
                            {{32, 10, "-10.000"}, {42, 9, "0.500"}, {51, 10, "-9.500"}, {61, 10, "-8.000"},
                             {71, 9, "1.000"}, {80, 9, "-0.700"}});
        for (const auto& f : more) FmoPut(r, f.Col, f.Width, f.Text);
        return r;
    };
    // In the last case asterisks stand for values too wide to print. They are stored as sentinels,
    // -10000 for the pair energy and the dispersion and -100000 for the total, while a Gsol
    // missing at the end of the row reads as 0. The Erc+di case stores its column as the
    // dispersion and leaves the Erc matrix empty.
    const TableCase cases[] = {
        {"A, correlation columns, newer",
         Header({{78, "EIJ-EI-EJ"}, {103, "dDIJ*VIJ"}, {112, "Gsol"}, {121, "total"}}),
         {FmoRow(2, 1, 0, "0.50", "0.0100", {{66, 13, "-0.00743082"}, {92, 12, "-0.00050765"}, {104, 9, "-0.300"}, {113, 9, "-4.981"}}),
          FmoRow(3, 1, 0, "-1.00", "0.0000", {{66, 13, "0.0"}, {92, 12, "0.0"}, {104, 9, "0.0"}, {113, 9, "0.0"}}),
          FmoRow(3, 2, 0, "0.60", "0.0000", {{66, 13, "0.0"}, {92, 12, "0.0"}, {104, 9, "0.0"}, {113, 9, "0.0"}})},
         "5.5", 'A', false, false, false, false, false, -0.00743082, -4.981, 0, 0, 0, -0.300},
        {"B newer: the header's total stands over columns 83-91",
         Header({{61, "EIJ-EI-EJ"}, {73, "dDIJ*VIJ"}, {82, "Gsol"}, {91, "total"}}),
         {FmoRow(2, 1, 0, "0.50", "0.0100", {{49, 13, "-0.00743082"}, {62, 12, "-0.00050765"}, {74, 9, "-0.300"}, {83, 9, "-4.981"}}),
          FmoRow(3, 2, 0, "0.60", "0.0000", {{49, 13, "0.0"}, {62, 12, "0.0"}, {74, 9, "0.0"}, {83, 9, "0.0"}})},
         "4.1", 'B', false, false, false, false, false, -0.00743082, -4.981, 0, 0, 0, -0.300},
        {"C with Ebs: dispersion and Gsol one field to the right",
         cHead + "      Ebs    Edisp     Gsol",
         {with({{89, 9, "0.250"}, {98, 9, "-0.400"}, {107, 9, "-0.100"}})},
         "5.5", 'C', false, true, false, false, true, -10.0, -9.5, -8.0, -0.4, 0.25, -0.1},
        {"C with Erc", cHead + "      Erc    Edisp     Gsol",
         {with({{89, 9, "0.125"}, {98, 9, "-0.400"}, {107, 9, "-0.100"}})},
         "5.5", 'C', false, false, true, false, true, -10.0, -9.5, -8.0, -0.4, 0.125, -0.1},
        {"C with Erc+di: the column is the dispersion", cHead + "   Erc+di     Gsol",
         {with({{89, 9, "-0.400"}, {98, 9, "-0.100"}})},
         "5.5", 'C', false, false, false, true, true, -10.0, -9.5, -8.0, -0.4, 0, -0.1},
        {"C, a header without total: the setting decides (5.5)", Header({{41, "EIJ-EI-EJ"}, {50, "dDIJ*VIJ"}, {70, "Ees"}, {79, "Eex"}}),
         {with({{98, 9, "-0.100"}})},
         "5.5", 'C', false, false, false, false, false, -10.0, -9.5, -8.0, 0, 0, -0.1},
        {"D: total over columns 50-58, even with setting 5.5",
         Header({{40, "EIJ-EI-EJ"}, {49, "dDIJ*VIJ"}, {58, "total"}, {67, "Ees"}, {76, "Eex"}, {85, "Ect+mix"}, {94, "Edisp"}}),
         {FmoRow(2, 1, 0, "0.50", "0.0100",
              {{32, 9, "-10.000"}, {41, 9, "0.500"}, {50, 9, "-9.500"}, {59, 9, "-8.000"}, {68, 9, "1.000"}, {77, 9, "-0.700"}, {86, 9, "-0.400"}})},
         "5.5", 'D', false, false, false, false, true, -10.0, -9.5, -8.0, -0.4, 0, 0},
        {"C with E0 and sentinels: asterisks and a row ending early",
         Header({{41, "EIJ-EI-EJ"}, {50, "dDIJ*VIJ"}, {60, "total"}, {70, "Ees"}, {79, "E0"}, {88, "Ect*es"}, {97, "Edisp"}, {106, "Gsol"}}),
         {FmoRow(2, 1, 0, "0.50", "0.0100",
              {{32, 10, "**********"}, {42, 9, "0.500"}, {51, 10, "**********"}, {61, 10, "-8.000"}, {71, 9, "1.000"}, {80, 9, "-0.700"}, {89, 9, "*********"}})},
         "4.1", 'C', true, false, false, false, true, -10000, -100000, -8.0, -10000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StringList rows = c.rows;
        // The table must reach fragment 3, as the count of three is checked below. The copy
        // differs from the first row only in its two index fields.
        if (rows.size() == 1) {  // pair (3, 2) as (2, 1)
            std::string r = rows[0];
            FmoPut(r, 1, 5, "3");
            FmoPut(r, 6, 5, "2");
            rows.push_back(r);
        }
        const StringList lines =
            FmoOutputText(c.header, rows, c.layout == 'A' ? StringList{" Ecorr or Euncorr of the pairs (corr/uncorr)"} : StringList{});
        const OutputLandmarks lm(lines);
        FmoAnalysisData d;
        PairTableRead r;
        ASSERT_TRUE(ReadPairTable(lm, c.version, d, r)) << r.Error;
        EXPECT_EQ(r.Layout, c.layout);
        EXPECT_EQ(d.PIEDANumFrag, 3);
        // The four flags are compared as one tuple, so a failure prints them all.
        EXPECT_EQ(std::make_tuple(d.PIEDAHasE0, d.PIEDAHasEbs, d.PIEDAHasErc, d.PIEDAHasErcDi),
                  std::make_tuple(c.e0, c.ebs, c.erc, c.ercDi));
        // A column that the table lacks leaves its matrix empty instead of filled with zeros. The
        // element checks below are made only where the column exists, since an empty matrix has no
        // element to read.
        EXPECT_EQ(d.PairEdisp.Empty(), !c.disp);
        EXPECT_EQ(d.PairEbs.Empty(), !c.ebs);
        EXPECT_EQ(d.PairErc.Empty(), !c.erc);
        // Layouts A and B hold the pair energy in hartree; C and D hold it in kcal/mol.
        EXPECT_EQ(d.PairEnergiesInHartree, c.layout == 'A' || c.layout == 'B');
        EXPECT_DOUBLE_EQ(d.PairEEE[1][0], c.eee);
        // Energies are stored symmetrically, so both orders of the pair give the same value.
        EXPECT_DOUBLE_EQ(d.PairEEE[0][1], c.eee);
        EXPECT_DOUBLE_EQ(d.PairTot(1, 0), c.tot);
        EXPECT_DOUBLE_EQ(d.PairEes(1, 0), c.ees);
        EXPECT_DOUBLE_EQ(d.PairGsol(1, 0), c.gsol);
        if (c.disp) {
            EXPECT_DOUBLE_EQ(d.PairEdisp(0, 1), c.disp21);
        }
        if (c.ebs) {
            EXPECT_DOUBLE_EQ(d.PairEbs(1, 0), c.extra21);
        }
        if (c.erc) {
            EXPECT_DOUBLE_EQ(d.PairErc(1, 0), c.extra21);
        }
        EXPECT_DOUBLE_EQ(d.PairQ[1][0], 0.01);
        // The charge transfer has a direction, so the mirrored element takes the opposite sign.
        EXPECT_DOUBLE_EQ(d.PairQ[0][1], -0.01);
        EXPECT_EQ(d.PIEDAFragName, (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
        // The line head is the first 13 columns of the row: I, J and the DL field.
        EXPECT_EQ(d.PIEDALineHead.front(), "    2    1 N1");
    }
}

// GAMESS's own two-body tables, each read by its header: the correlated
// columns of MP2 runs (FMO2, FMO3, FMO3 of two layers) and the plain ones of an
// RHF FMO3 run, whose three-body table below is headed "corr/uncorr" too.
TEST(FmoPairTable, GamessTablesOfFmo2AndFmo3Runs) {
    const struct {
        const char* file;
        char layout;
        double eee21, eee32;
    } cases[] = {
        {"fmo2_mp2_pairs.log", 'A', -0.01234567, -0.02345678},
        {"fmo3_mp2_pairs.log", 'A', -0.01234567, -0.02345678},
        {"fmo3_mp2_two_layers_pairs.log", 'A', -0.01234567, -0.02345678},
        {"fmo3_rhf_pairs.log", 'B', -0.00987654, -0.02},
    };
    // Each file is read under both settings and must give the same result, because its header
    // alone settles the layout.
    for (const auto& c : cases)
        for (const char* version : {"5.5", "4.1"}) {
            SCOPED_TRACE(std::string(c.file) + " under setting " + version);
            StringList lines;
            ASSERT_TRUE(LoadLines(vxtest::TestData(c.file), lines));
            const OutputLandmarks lm(lines);
            FmoAnalysisData d;
            PairTableRead r;
            ASSERT_TRUE(ReadPairTable(lm, version, d, r)) << r.Error;
            EXPECT_EQ(r.Layout, c.layout);
            ASSERT_EQ(d.PIEDANumFrag, 3);
            EXPECT_EQ(d.PIEDAFragName, (std::vector<std::string>{"GLY-1", "ALA-2", "SER-3"}));
            // The flag covers the pair energy and the dDIJ*VIJ term. The total of the same row is
            // in kcal/mol, which is why -0.01234567 stands beside -7.705.
            EXPECT_TRUE(d.PairEnergiesInHartree);
            EXPECT_DOUBLE_EQ(d.PairEEE(1, 0), c.eee21);
            EXPECT_DOUBLE_EQ(d.PairEEE(2, 1), c.eee32);
            EXPECT_DOUBLE_EQ(d.PairdDV(1, 0), 0.00006445);
            EXPECT_DOUBLE_EQ(d.PairTot(1, 0), -7.705);
            EXPECT_DOUBLE_EQ(d.PairTot(2, 1), -14.957);
            EXPECT_DOUBLE_EQ(d.PairGsol(2, 1), 0.0);
            EXPECT_DOUBLE_EQ(d.PairR(2, 0), 1.25);
            EXPECT_DOUBLE_EQ(d.PairQ(2, 1), -0.0091);
        }
}

// The decomposed (PIEDA) two-body table of FMO3 runs, RHF and MP2, above
// their three-body tables: the decomposition columns, in kcal/mol.
TEST(FmoPairTable, GamessPiedaTablesOfFmo3Runs) {
    // The first element is written as std::pair to fix the type of the list; the second can then
    // be given in plain braces.
    for (const auto& [file, disp21] : {std::pair{"fmo3_pieda_pairs.log", 0.0}, {"fmo3_mp2_pieda_pairs.log", -0.555}})
        for (const char* version : {"5.5", "4.1"}) {
            SCOPED_TRACE(std::string(file) + " under setting " + version);
            StringList lines;
            ASSERT_TRUE(LoadLines(vxtest::TestData(file), lines));
            const OutputLandmarks lm(lines);
            FmoAnalysisData d;
            PairTableRead r;
            ASSERT_TRUE(ReadPairTable(lm, version, d, r)) << r.Error;
            EXPECT_TRUE(r.IsPIEDA);
            EXPECT_EQ(r.Layout, 'C');
            ASSERT_EQ(d.PIEDANumFrag, 3);
            EXPECT_FALSE(d.PairEnergiesInHartree);
            EXPECT_EQ(d.PIEDAFragName, (std::vector<std::string>{"GLY-1", "ALA-2", "SER-3"}));
            // The RHF table prints a dispersion column too, filled with 0.0, so the matrix exists
            // in both files. The ASSERT keeps the element checks below from reading an empty one.
            ASSERT_FALSE(d.PairEdisp.Empty());
            EXPECT_DOUBLE_EQ(d.PairEEE(1, 0), -7.747);
            EXPECT_DOUBLE_EQ(d.PairdDV(1, 0), 0.040);
            EXPECT_DOUBLE_EQ(d.PairTot(2, 1), -14.957);
            EXPECT_DOUBLE_EQ(d.PairEes(2, 1), -20.1);
            EXPECT_DOUBLE_EQ(d.PairEex(2, 1), 12.4);
            EXPECT_DOUBLE_EQ(d.PairEctmix(2, 1), -6.1);
            EXPECT_DOUBLE_EQ(d.PairEdisp(1, 0), disp21);
            EXPECT_DOUBLE_EQ(d.PairGsol(2, 1), 0.0);
        }
}

TEST(FmoPairTable, RowsThatRefuse) {
    // "total" ends at column 82 here, so this is layout B with no Gsol column.
    const std::string head = Header({{61, "EIJ-EI-EJ"}, {73, "dDIJ*VIJ"}, {82, "total"}});
    auto row = [](int i, int j, const char* eee) {
        return FmoRow(i, j, 0, "0.50", "0.0100", {{49, 13, eee}, {62, 12, "0.0"}, {74, 9, "-1.000"}});
    };
    struct Case {
        const char* what;
        StringList lines;
        const char* names;  // in the refusal
    } cases[] = {
        {"a field that is no number", FmoOutputText(head, {row(2, 1, "-0.0x"), row(3, 2, "0.0")}), "Line 17 "},
        {"J beyond N", FmoOutputText(head, {row(2, 4, "0.0"), row(3, 2, "0.0")}), "Line 17 "},
        {"cut by the end of the file", [&] {
             StringList t = FmoOutputText(head, {row(2, 1, "0.0"), row(3, 2, "0.0")});
             t.resize(18);
             return t;
         }(), "Line 18 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OutputLandmarks lm(c.lines);
        FmoAnalysisData d;
        PairTableRead r;
        EXPECT_FALSE(ReadPairTable(lm, "5.5", d, r));
        EXPECT_NE(r.Error.find(c.names), std::string::npos) << r.Error;
    }
    // Without a one-body table the fragments are named by number.
    StringList t = FmoOutputText(head, {row(2, 1, "0.0"), row(3, 2, "0.0")});
    // Index 6 is the heading of the one-body table. The rows with the names are still there, but
    // without their heading they are not read.
    t[6] = " (no monomer table)";
    const OutputLandmarks lm(t);
    FmoAnalysisData d;
    PairTableRead r;
    // The setting is deliberately not a number. The header has a total, so the setting is not
    // needed and must not stop the reading.
    ASSERT_TRUE(ReadPairTable(lm, "not a number", d, r)) << r.Error;
    EXPECT_EQ(d.PIEDAFragName, (std::vector<std::string>{"1", "2", "3"}));
}

// Rows of a saved table whose fields widened for values they cannot hold
// (shifting the fields after them) read whole; a wide row that is no such row
// is refused naming its line, and a column past the layout, as GAMESS may
// print one, leaves the row read in its columns.
TEST(FmoPairTable, WidenedRowsOfASavedTable) {
    const std::string head =
        Header({{41, "EIJ-EI-EJ"}, {50, "dDIJ*VIJ"}, {60, "total"}, {70, "Ees"}, {79, "Eex"}, {88, "Ect+mix"}, {97, "Gsol"}});
    // The fields are appended and not placed by column, so one that is wider than its slot pushes
    // all later ones to the right, as in a saved table. Fields of normal width must be given with
    // their leading blanks.
    auto saved = [](std::initializer_list<const char*> fields) {
        std::string row = FmoRow(2, 1, -1, "0.50", "-0.0100", {});
        for (const char* f : fields) row += f;
        return row;
    };
    // A normal row follows the wide one, so the checks at the end show that a shift in one row
    // does not carry over to the next.
    const std::string plain = FmoRow(3, 2, 0, "0.00", "0.0000",
                                     {{32, 10, "-1.000"}, {42, 9, "0.000"}, {51, 10, "-2.000"}, {61, 10, "-3.000"},
                                      {71, 9, "1.000"}, {80, 9, "-0.500"}, {89, 9, "0.000"}});
    const struct {
        const char* what;
        std::string row;
        bool reads;
        double tot, ees, eex, gsol;  // of pair (2, 1)
    } cases[] = {
        {"the total and Ees widened, touching",
         saved({"-10000.000", "    0.500", "-100000.000", "-100000.000", "-10000.000", "   -0.700", "   -0.125"}), true,
         -100000, -100000, -10000, -0.125},
        {"the last field widened",
         saved({"  -100.000", "    0.500", "    -5.000", "    -8.000", "    1.000", "   -0.700", "-12345.678"}), true, -5,
         -8, 1, -12345.678},
        {"a column past the layout",
         saved({"  -100.000", "    0.500", "    -5.000", "    -8.000", "    1.000", "   -0.700", "   -0.125", "99999.999"}),
         true, -5, -8, 1, -0.125},
        {"a letter in a shifted field",
         saved({"  -100.000", "    0.500", "-100000.000", "    -8.0x0", "    1.000", "   -0.700", "    0.000"}), false, 0, 0, 0, 0},
        {"two decimals for three",
         saved({"  -100.000", "    0.500", "-100000.000", "    -8.00", "    1.000", "   -0.700", "    0.000"}), false, 0, 0, 0, 0},
        {"a field too many",
         saved({"  -100.000", "    0.500", "-100000.000", "    -8.000", "    1.000", "   -0.700", "    0.000", "    1.000"}),
         false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StringList lines = FmoOutputText(head, {c.row, plain});
        const OutputLandmarks lm(lines);
        FmoAnalysisData d;
        PairTableRead r;
        if (!c.reads) {
            EXPECT_FALSE(ReadPairTable(lm, "5.5", d, r));
            EXPECT_NE(r.Error.find("Line 17 "), std::string::npos) << r.Error;
            // The refusal speaks of the fixed columns. In all three refused rows the total
            // "-100000.000" fills columns 51 to 61. Its first ten characters still read as a
            // number, but columns 61 to 70 then hold its last 0, some blanks and part of the -8
            // field, which is no number.
            EXPECT_NE(r.Error.find("Ees in columns 61-70 is not a number"), std::string::npos) << r.Error;
            continue;
        }
        ASSERT_TRUE(ReadPairTable(lm, "5.5", d, r)) << r.Error;
        EXPECT_EQ(r.Layout, 'C');
        EXPECT_DOUBLE_EQ(d.PairR(1, 0), 0.5);
        EXPECT_DOUBLE_EQ(d.PairQ(1, 0), -0.01);
        EXPECT_DOUBLE_EQ(d.PairTot(1, 0), c.tot);
        EXPECT_DOUBLE_EQ(d.PairEes(1, 0), c.ees);
        EXPECT_DOUBLE_EQ(d.PairEex(1, 0), c.eex);
        EXPECT_DOUBLE_EQ(d.PairEctmix(1, 0), -0.7);
        EXPECT_DOUBLE_EQ(d.PairGsol(1, 0), c.gsol);
        // The second row must be read in its own columns.
        EXPECT_DOUBLE_EQ(d.PairTot(2, 1), -2.0);
        EXPECT_DOUBLE_EQ(d.PairEes(2, 1), -3.0);
    }
}

// Setting 5.5 makes the eps_eff field 10 wide and the older setting 8, so the next field starts at
// 70 or 68. The three dipole columns, found by their header words, move it on by 3 x 9 = 27 and
// three more columns, to 100 or 98.
TEST(FmoPcmTable, FourLayouts) {
    struct Case {
        bool v55, dipoles;
        int eps, eW, ges;
    } cases[] = {{true, true, 60, 10, 100}, {true, false, 60, 10, 70}, {false, true, 60, 8, 98}, {false, false, 60, 8, 68}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.v55) + std::to_string(c.dipoles));
        std::string header = "    I              surf_cav disp/rep  surf_es cover,% q_cav  eps_eff";
        if (c.dipoles) header += "    DXsol     DYsol     DZsol";
        std::string row = "    1 (ALPHA)";
        // The first six values stand before the optional dipoles and the last five after them. All
        // eleven differ, so a value read from a wrong column is noticed.
        const double v[11] = {291.0, 88.0, 97.6, 4.2, -0.5624, 2.285, -52.371, 36.38, -5.819, 1.509, -20.301};
        const int cols[6][2] = {{18, 9}, {27, 9}, {36, 9}, {45, 6}, {51, 9}, {60, c.eW}};
        for (int t = 0; t < 6; ++t) FmoPut(row, cols[t][0], cols[t][1], FloatToStr(v[t]));
        // Only the last dipole is filled. It ends right before the first energy term, so a reader
        // that starts one field too early picks up 1.0000.
        if (c.dipoles) FmoPut(row, c.ges - 9, 9, "1.0000");
        for (int t = 0; t < 5; ++t) FmoPut(row, c.ges + 9 * t, 9, FloatToStr(v[6 + t]));
        const StringList lines = {" EXECUTION OF GAMESS BEGUN", header, " ---", row};
        FmoAnalysisData d;
        // The arrays are sized by hand for one fragment, as no pair table has been read here.
        for (auto& p : d.FragPCM) p.assign(1, 0.0);
        bool found = false;
        std::string error;
        ASSERT_TRUE(ReadPcmTable(OutputLandmarks(lines), c.v55, d, found, error)) << error;
        EXPECT_TRUE(found);
        for (int t = 0; t < 11; ++t) EXPECT_DOUBLE_EQ(d.FragPCM[t][0], v[t]) << t;
        // A row cut before its last term refuses.
        StringList cut = lines;
        // The last term covers columns ges + 36 to ges + 44. The cut keeps only its first column,
        // which is blank, so the row has no value there and must be refused. With ges = 100 the
        // row shrinks from 144 to 136 characters.
        cut[3].resize(size_t(c.ges + 36));
        EXPECT_FALSE(ReadPcmTable(OutputLandmarks(cut), c.v55, d, found, error));
    }
}

namespace {

// A partition analysis of three segments over two atoms.
StringList PartitionAnalysis(int pairI) {
    // The number ends at column 8 and the name starts at column 10. Resizing to 18 pads a short
    // name with blanks, and the eight numeric fields follow from column 23.
    auto seg = [](int k, const char* name) {
        std::string r;
        FmoPut(r, 1, 8, std::to_string(k));
        r.resize(9, ' ');
        r += name;
        r.resize(18, ' ');
        const int cols[8][2] = {{23, 8}, {31, 8}, {39, 14}, {53, 12}, {65, 12}, {77, 12}, {89, 12}, {101, 15}};
        for (const auto& c : cols) FmoPut(r, c[0], c[1], "0.5");
        return r;
    };
    // Ten fields of nine columns each, the first at column 18 and the last at 99.
    auto dip = [] {
        std::string r = "    1";
        for (int c = 18; c <= 99; c += 9) FmoPut(r, c, 9, "0.1");
        return r;
    };
    // Term t holds base + t, so each of the seven columns has its own value and a swapped pair of
    // columns shows up.
    auto pair = [](int i, int j, double base) {
        std::string r;
        FmoPut(r, 2, 8, std::to_string(i));
        FmoPut(r, 10, 8, std::to_string(j));
        const int cols[7][2] = {{19, 7}, {26, 7}, {33, 9}, {42, 9}, {51, 9}, {60, 9}, {69, 9}};
        for (int t = 0; t < 7; ++t) FmoPut(r, cols[t][0], cols[t][1], FloatToStr(base + t));
        return r;
    };
    std::string count = " Number of segments:";
    FmoPut(count, 22, 9, "3");
    std::string atom1, atom2;
    for (std::string* a : {&atom1, &atom2}) {
        FmoPut(*a, 16, 7, "1");
        FmoPut(*a, 34, 5, "1.0");
        FmoPut(*a, 39, 10, "0.25");
    }
    // The first pair row is the 26th line of this text, which the refusal tested below depends on.
    // Adding or removing a line above it changes that number.
    return {" EXECUTION OF GAMESS BEGUN", " Partition analysis", "", count, "", " Atom Name Segment Seg name", atom1, atom2,
            "", " Seg Name  NAT Qsolute qsolvent", " ---", seg(1, "SEGA"), seg(2, "SEGB"), seg(3, "SEGC"), "",
            " solute dipole (x,y,z)", " ---", dip(), dip(), dip(), "", " Segment pair properties", "", "", "",
            pair(pairI, 1, 1.0), pair(3, 2, 10.0), ""};
}

}  // namespace

TEST(FmoPartitionAnalysis, ThreeSegments) {
    FmoAnalysisData d;
    bool found = false;
    std::string error;
    // The 2 is the atom count, and it agrees with the two atom rows of the text.
    ASSERT_TRUE(ReadPartitionAnalysis(OutputLandmarks(PartitionAnalysis(2)), 2, d, found, error)) << error;
    EXPECT_TRUE(found);
    EXPECT_EQ(d.PANumFrag, 3);
    EXPECT_EQ(d.PAFragName, (std::vector<std::string>{"SEGA", "SEGB", "SEGC"}));
    for (int t = 0; t < 7; ++t) {
        EXPECT_DOUBLE_EQ(d.PAMatrix[t](1, 0), 1.0 + t);
        // Like the energies of the pair table, the terms are stored for both orders of the pair,
        // and the diagonal stays 0.
        EXPECT_DOUBLE_EQ(d.PAMatrix[t](0, 1), 1.0 + t);
        EXPECT_DOUBLE_EQ(d.PAMatrix[t](2, 1), 10.0 + t);
        EXPECT_DOUBLE_EQ(d.PAMatrix[t](1, 1), 0.0);
    }
    // A segment beyond the count and an atom table longer than the model refuse.
    FmoAnalysisData e;
    EXPECT_FALSE(ReadPartitionAnalysis(OutputLandmarks(PartitionAnalysis(4)), 2, e, found, error));
    EXPECT_NE(error.find("Line 26 "), std::string::npos) << error;
    // Here the text is sound, but three atoms are asked for and its table has two. After both
    // refusals the segment count must still be 0.
    EXPECT_FALSE(ReadPartitionAnalysis(OutputLandmarks(PartitionAnalysis(2)), 3, e, found, error));
    EXPECT_EQ(e.PANumFrag, 0);
}

namespace {

// Geometry blocks of `atoms` carbon atoms in a row, one per step.
StringList Optimisation(int steps, int atoms, bool longLayout, bool cutLast = false) {
    StringList t = {" EXECUTION OF GAMESS BEGUN", " " + std::string(kFmoCreditLine)};
    for (int s = 0; s < steps; ++s) {
        // Only the last block is headed as converged; its heading differs from those of the other
        // steps.
        t.push_back(s + 1 == steps ? " Cartesian coordinates for the CONVERGED geometry" : " Cartesian coordinates for step");
        for (int a = 0; a < atoms; ++a) {
            // The start of the line is 6 + 4 = 10 or 2 + 5 = 7 columns wide. With three
            // coordinates of 19 columns this gives lines of 67 or 64.
            std::string line = longLayout ? "      " + FormatInt(6, 4) : "  " + FormatInt(6, 5);
            // Atoms are 1.5 apart and each step adds 0.01 to x, so the x of any atom tells which
            // step was loaded. For the fourth atom, 4.5 + 0.04 is step 5.
            line += FormatFixed(1.5 * a + 0.01 * s, 19, 12) + FormatFixed(0.0, 19, 12) + FormatFixed(0.0, 19, 12);
            t.push_back(line);
        }
        t.push_back("");
    }
    if (cutLast) {
        // The closing blank line goes first, so that the cut hits the last atom row. At 30 columns
        // its x is still whole but its y is not.
        t.pop_back();
        t.back().resize(30);
    }
    return t;
}

struct FmoLoad : vxtest::SaveSession {
    void LoadOutput(const std::filesystem::path& p) {
        // The loader takes the path from the session, so the name has to be set before the call.
        s.Load.CurrentFileName = p.string();
        LoadGamessOutput4FMO(s);
    }
    std::filesystem::path Opt() const { return home.path() / "PDB" / "OptResults"; }
};

}  // namespace

TEST(FmoOutputLoad, StepsOfBothBlockLayouts) {
    for (bool longLayout : {false, true}) {
        SCOPED_TRACE(longLayout ? "67 columns" : "64 columns");
        FmoLoad f;
        f.LoadOutput(f.Write("opt5.out", Optimisation(5, 4, longLayout)));
        EXPECT_EQ(f.s.Mol.MaxAtmNum, 4);
        EXPECT_NEAR(f.s.Mol.AtomX[3], 4.5 + 0.04, 1e-9);
        EXPECT_EQ(vxtest::CountFiles(f.Opt(), "Opt_"), 5);
        EXPECT_TRUE(f.s.log.Contains("*** Geometry optimization converged ***"));
        // The same session loads a shorter run. Three files must be left and not five, so the step
        // files of the earlier run may not stay behind.
        f.LoadOutput(f.Write("opt3.out", Optimisation(3, 4, longLayout)));
        EXPECT_EQ(vxtest::CountFiles(f.Opt(), "Opt_"), 3);
        EXPECT_EQ(f.Read(f.Opt() / "OptResultsList.txt"), (StringList{"Opt_1.pdb", "Opt_2.pdb", "Opt_3.pdb"}));
        EXPECT_NEAR(f.s.Mol.AtomX[3], 4.5 + 0.02, 1e-9);
    }
    // A last block cut by the end of the file is dropped with a line.
    FmoLoad f;
    f.LoadOutput(f.Write("cut.out", Optimisation(3, 4, false, true)));
    // Two complete steps remain, and the model is the second of them, with x = 4.5 + 0.01.
    EXPECT_EQ(vxtest::CountFiles(f.Opt(), "Opt_"), 2);
    EXPECT_TRUE(f.s.log.Contains("Warning: The last geometry (step 3) was cut off by the end of the file and was not loaded."));
    EXPECT_NEAR(f.s.Mol.AtomX[3], 4.5 + 0.01, 1e-9);
}

namespace {

// Holds the expected values for the protein-ligand output, shared by three ways of loading it. A
// failed ASSERT ends this helper and not the test that called it.
void Expect7JY4(const Session& s) {
    const FmoAnalysisData& d = s.FmoData;
    ASSERT_EQ(d.PIEDANumFrag, 41);
    // Each pair is listed once: 41 x 40 / 2 = 820.
    EXPECT_EQ(d.PIEDALineHead.size(), 820u);
    EXPECT_EQ(d.PIEDAFragName.front(), "GLYA1121");
    EXPECT_EQ(d.PIEDAFragName.back(), "LIG");
    int zeroR = 0;
    for (const auto& h : d.PIEDALineHead) {
        const int i = *ParseInt(ColView(h, 1, 5)) - 1, j = *ParseInt(ColView(h, 6, 10)) - 1;
        if (d.PairR(size_t(i), size_t(j)) == 0.0) ++zeroR;
    }
    EXPECT_EQ(zeroR, 32);
    EXPECT_TRUE(d.PIEDAHasE0);
    EXPECT_FALSE(d.PairEdisp.Empty());
    // Fragment 41, the ligand, with fragment 5. The values can be checked by hand: the total is
    // the sum of the last five, -17.925 + 3.909 - 1.886 - 0.388 - 0.583 = -16.873.
    const double pair[] = {d.PairR(40, 4), d.PairQ(40, 4), d.PairEEE(40, 4), d.PairdDV(40, 4), d.PairTot(40, 4),
                           d.PairEes(40, 4), d.PairEex(40, 4), d.PairEctmix(40, 4), d.PairEdisp(40, 4), d.PairGsol(40, 4)};
    const double want[] = {0.68, 0.0259, -16.637, 0.346, -16.873, -17.925, 3.909, -1.886, -0.388, -0.583};
    for (int k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(pair[k], want[k]) << k;
    EXPECT_DOUBLE_EQ(d.PairQ(4, 40), -0.0259);
    EXPECT_DOUBLE_EQ(d.FragDeltaQ[0], 0.0390);
    EXPECT_DOUBLE_EQ(d.FragDeltaQ[40], -0.0473);
    const double pcm41[] = {291, 88, 97.6, 4.2, -0.5624, 2.285, -52.371, 36.38, -5.819, 1.509, -20.301};
    for (int t = 0; t < 11; ++t) EXPECT_DOUBLE_EQ(d.FragPCM[t][40], pcm41[t]) << t;
    EXPECT_DOUBLE_EQ(d.FragPCM[4][16], -0.9991);
    // This value takes eight characters and so fills an eight-column eps_eff field to the edge,
    // with no blank before it.
    EXPECT_DOUBLE_EQ(d.FragPCM[5][16], 1075.813);
}

}  // namespace

TEST(FmoOutputLoad, ProteinLigandComplexUnderEitherSetting) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    for (const char* version : {"5.5", "4.1"}) {
        SCOPED_TRACE(version);
        FmoLoad f;
        // The output states version 5.3, and neither setting matches it. The values must be the
        // same under both.
        f.s.Set.FMOVersion = version;
        f.LoadOutput(vxtest::SharedData(vxtest::k7JY4Log));
        for (const char* line : {"*** Gamess (US) Output ***", "FMO Version = 5.3",
                                 "*** No \"Cartesian coordinates for\" line ***", "Loading the corresponding input file...",
                                 "Parse FMO Input : Done"})
            EXPECT_TRUE(f.s.log.Contains(line)) << line;
        // The output has no coordinate block, so the 653 atoms come from the input file that the
        // loader goes on to read.
        EXPECT_EQ(f.s.Mol.MaxAtmNum, 653);
        Expect7JY4(f.s);
    }
    // The GAMESS output loader hands the output over.
    FmoLoad g;
    g.s.Load.CurrentFileName = vxtest::SharedData(vxtest::k7JY4Log).string();
    // The general loader has to recognise the FMO output itself and end with the same model and
    // tables.
    LoadGAMESS(g.s);
    EXPECT_TRUE(g.s.log.Contains("### Gamess/FMO Output ###"));
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 653);
    Expect7JY4(g.s);
}

TEST(FmoOutputLoad, WaterTrimerWithoutDecomposition) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    FmoLoad f;
    // A model is loaded first so that there is something to keep: the output brings its tables but
    // no atoms, and the model must stay equal to the copy.
    f.Load(f.Write("w.pdb", {"HETATM    1  O   HOH     1       0.000   0.000   0.000", "END"}));
    const Molecule before = f.s.Mol;
    f.LoadOutput(vxtest::SharedData("fmo/exam37.log"));  // its input dialog is cancelled
    for (const char* line : {"Probably, FMO Version > 5.5", "*** There is no PIEDA output ***"})
        EXPECT_TRUE(f.s.log.Contains(line)) << line;
    EXPECT_TRUE(f.s.Mol == before);
    const FmoAnalysisData& d = f.s.FmoData;
    ASSERT_EQ(d.PIEDANumFrag, 3);
    EXPECT_EQ(d.PIEDAFragName[0], "FRAG01");
    EXPECT_DOUBLE_EQ(d.PairR(1, 0), 0.77);
    // The two energy terms are in hartree and the total in kcal/mol: (-0.00743082 - 0.00050765) x
    // 627.51 = -4.981.
    EXPECT_DOUBLE_EQ(d.PairEEE(1, 0), -0.00743082);
    EXPECT_DOUBLE_EQ(d.PairdDV(1, 0), -0.00050765);
    EXPECT_DOUBLE_EQ(d.PairTot(1, 0), -4.981);
    EXPECT_TRUE(d.PairEnergiesInHartree);
    // Saved in kcal/mol, as the decomposition tables are.
    f.s.scripted().fileNames.push_back((f.home.path() / "trimer.out").string());
    SavePIEDA1Click(f.s);
    FmoLoad k;
    k.LoadOutput(f.home.path() / "trimer.out");
    EXPECT_FALSE(k.s.FmoData.PairEnergiesInHartree);
    // The saved table has three decimals, so a converted energy can be off by half a thousandth.
    // The total was in kcal/mol all along and comes back exactly.
    EXPECT_NEAR(k.s.FmoData.PairEEE(1, 0), -0.00743082 * FmoAnalysisData::kHartreeToKcal, 5e-4);
    EXPECT_DOUBLE_EQ(k.s.FmoData.PairTot(1, 0), -4.981);

    // A Firefly copy: both warnings, the data as it was.
    StringList lines;
    ASSERT_TRUE(LoadLines(vxtest::SharedData("fmo/exam37.log"), lines));
    lines[9] = " Firefly version";
    // The earlier load filled these tables. The copy shows that a refused file leaves them alone.
    const FmoAnalysisData kept = f.s.FmoData;
    // One changed line near the top is enough for the file to be refused as not a GAMESS output,
    // although its tables are intact.
    f.LoadOutput(f.Write("firefly.log", lines));
    EXPECT_TRUE(f.s.log.Contains("Warning: Loaded file is not a Gamess Output!"));
    EXPECT_TRUE(f.s.log.Contains("##### Use Gamess for FMO calculation. #####"));
    EXPECT_TRUE(f.s.FmoData.PairTot == kept.PairTot);
    EXPECT_EQ(f.s.FmoData.PIEDAFragName, kept.PIEDAFragName);
}

// The output of a three-body deck the FMO 5.5 panel wrote (RHF, one layer):
// the pair table as GAMESS printed it; the three-body table is not one of the
// tables read.
TEST(FmoOutputLoad, ThreeBodyRunOfAPanelDeck) {
    const auto log = vxtest::SharedData("fmo/cyscys_fmo3_sto3g.log");
    if (!std::filesystem::exists(log)) GTEST_SKIP() << "shared file absent: " << log.string();
    FmoLoad f;
    f.LoadOutput(log);
    EXPECT_FALSE(f.s.log.Contains("The model on the screen was kept."));
    EXPECT_TRUE(f.s.log.Contains("Parse FMO Input : Done"));
    EXPECT_EQ(f.s.Mol.MaxAtmNum, 92);
    const FmoAnalysisData& d = f.s.FmoData;
    ASSERT_EQ(d.PIEDANumFrag, 6);
    // Six fragments give 6 x 5 / 2 = 15 pairs; the rows of the three-body table must not add to
    // them.
    EXPECT_EQ(d.PIEDALineHead.size(), 15u);
    EXPECT_EQ(d.PIEDAFragName, (std::vector<std::string>{"VAL-1", "CYS-2", "ARG-3", "ILE-4", "CYS-5", "ALA-6"}));
    EXPECT_TRUE(d.PairEnergiesInHartree);
    // Pairs with and without distance are both covered. At R = 0.00 the total holds only the
    // dDIJ*VIJ term: 0.00122922 hartree is 0.771 kcal/mol. For separate fragments it is the sum of
    // both terms: 0.00999830 + 0.00106361 hartree gives 6.941.
    const struct {
        size_t i, j;
        double r, q, eee, ddv, tot;
    } printed[] = {{1, 0, 0.00, 0.0219, -14.81198662, 0.00006445, 0.040},
                   {3, 0, 3.89, 0.0000, 0.00005707, 0.00000000, 0.036},
                   {4, 1, 0.00, 0.0805, -58.97504541, 0.00122922, 0.771},
                   {5, 1, 0.86, 0.0000, 0.00999830, 0.00106361, 6.941},
                   {5, 4, 0.00, -0.0413, -14.83689792, 0.00215562, 1.353}};
    for (const auto& p : printed) {
        SCOPED_TRACE(std::to_string(p.i + 1) + ", " + std::to_string(p.j + 1));
        EXPECT_DOUBLE_EQ(d.PairR(p.i, p.j), p.r);
        EXPECT_DOUBLE_EQ(d.PairQ(p.i, p.j), p.q);
        EXPECT_DOUBLE_EQ(d.PairEEE(p.i, p.j), p.eee);
        EXPECT_DOUBLE_EQ(d.PairdDV(p.i, p.j), p.ddv);
        EXPECT_DOUBLE_EQ(d.PairTot(p.i, p.j), p.tot);
        EXPECT_DOUBLE_EQ(d.PairGsol(p.i, p.j), 0.0);
    }
    EXPECT_DOUBLE_EQ(d.FragDeltaQ[4], -0.1494);
}

namespace {

// GAMESS's last two-body table of `log`, read by whitespace: per pair (I, J)
// its Z, R, Q(I->J), the first E"IJ-E"I-E"J column, dDIJ*VIJ, Gsol and tot.
struct PrintedPair {
    // The indices count from 0, one less than printed, so they can be used on the matrices
    // directly.
    size_t i, j;
    double z, r, q, eee, ddv, gsol, tot;
};
// Splits the rows at blanks and knows nothing of columns, which makes it an independent check of
// the column reader. It works only while no two fields of a row touch.
std::vector<PrintedPair> PrintedPairs(const std::filesystem::path& log) {
    std::vector<PrintedPair> pairs;
    StringList lines;
    if (!LoadLines(log, lines)) return pairs;
    // Starting at the end of the file means that a log without the heading passes both searches
    // and gives an empty list.
    size_t at = lines.size();
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k].find("Two-body FMO properties") != std::string::npos) at = k;
    while (at < lines.size() && lines[at].find("I    J DL") == std::string::npos) ++at;
    // Two lines are skipped, the header and the dashes below it. The first line with fewer than 11
    // words, such as a blank one, ends the table.
    for (at += 2; at < lines.size(); ++at) {
        std::istringstream in(lines[at]);
        std::vector<std::string> w;
        for (std::string t; in >> t;) w.push_back(t);
        if (w.size() < 11) break;
        // Uncorrelated runs print one energy column and one E"IJ column fewer.
        const bool corr = w.size() >= 13;
        // Words 0 to 5 are I, J, DL, Z, R and Q in both forms. The last word used is d + 2, which
        // is 12 in a correlated row and 10 in a plain one, matching the least word counts of 13
        // and 11.
        const size_t e = corr ? 8 : 7, d = corr ? 10 : 8;
        pairs.push_back({size_t(std::stoi(w[0]) - 1), size_t(std::stoi(w[1]) - 1), std::stod(w[3]), std::stod(w[4]),
                         std::stod(w[5]), std::stod(w[e]), std::stod(w[d]), std::stod(w[d + 1]), std::stod(w[d + 2])});
    }
    return pairs;
}

}  // namespace

// Two real runs of the 5.5 panel's decks for amyloid-beta 19-28 (10
// fragments): two layers with Glu-4 in layer 2, whose one-body table lists
// fragment 4 twice; and FMO3 with MP2. Every fragment is named by its own
// number, and every pair equals GAMESS's printed table.
TEST(FmoOutputLoad, TwoLayerAndThreeBodyMp2RunsNamedByFragmentNumber) {
    const std::vector<std::string> names = {"PHE-1", "PHE-2", "ALA-3", "GLU-4", "ASP-5",
                                            "VAL-6", "GLY-7", "SER-8", "ASN-9", "LYS-10"};
    for (const char* file : {"fmo/abeta10_two_layer_mp2.log", "fmo/abeta10_fmo3_mp2.log"}) {
        SCOPED_TRACE(file);
        const auto log = vxtest::SharedData(file);
        if (!std::filesystem::exists(log)) GTEST_SKIP() << "shared file absent: " << log.string();
        FmoLoad f;
        f.LoadOutput(log);
        EXPECT_FALSE(f.s.log.Contains("The model on the screen was kept."));
        // Both runs are of the same molecule, so the atom count and the names are the same
        // whatever the layers or bodies.
        EXPECT_EQ(f.s.Mol.MaxAtmNum, 149);
        const FmoAnalysisData& d = f.s.FmoData;
        ASSERT_EQ(d.PIEDANumFrag, 10);
        EXPECT_EQ(d.PIEDAFragName, names);
        const std::vector<PrintedPair> printed = PrintedPairs(log);
        // Ten fragments give 45 pairs. Without this check an empty list would let the loop below
        // pass with nothing compared.
        ASSERT_EQ(printed.size(), 45u);
        EXPECT_EQ(d.PIEDALineHead.size(), 45u);
        for (const PrintedPair& p : printed) {
            SCOPED_TRACE(std::to_string(p.i + 1) + ", " + std::to_string(p.j + 1));
            EXPECT_DOUBLE_EQ(d.PairZ(p.i, p.j), p.z);
            EXPECT_DOUBLE_EQ(d.PairR(p.i, p.j), p.r);
            EXPECT_DOUBLE_EQ(d.PairQ(p.i, p.j), p.q);
            EXPECT_DOUBLE_EQ(d.PairEEE(p.i, p.j), p.eee);
            EXPECT_DOUBLE_EQ(d.PairdDV(p.i, p.j), p.ddv);
            EXPECT_DOUBLE_EQ(d.PairGsol(p.i, p.j), p.gsol);
            EXPECT_DOUBLE_EQ(d.PairTot(p.i, p.j), p.tot);
        }
    }
}

namespace {

// The matrices are compared for exact equality. That suits tables already in kcal/mol with the
// decimals a save writes; a table converted from hartree is rounded on saving and needs a
// tolerance instead.
void ExpectSameMatrices(const FmoAnalysisData& a, const FmoAnalysisData& b) {
    EXPECT_EQ(a.PIEDANumFrag, b.PIEDANumFrag);
    EXPECT_TRUE(a.PairZ == b.PairZ);
    for (auto m : {&FmoAnalysisData::PairR, &FmoAnalysisData::PairQ, &FmoAnalysisData::PairTot, &FmoAnalysisData::PairEEE,
                   &FmoAnalysisData::PairdDV, &FmoAnalysisData::PairEes, &FmoAnalysisData::PairEex,
                   &FmoAnalysisData::PairEctmix, &FmoAnalysisData::PairEdisp, &FmoAnalysisData::PairGsol})
        EXPECT_TRUE(a.*m == b.*m);
}

}  // namespace

TEST(FmoSavePieda, ReadsBackToTheSameMatrices) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    FmoLoad f;
    f.LoadOutput(vxtest::SharedData(vxtest::k7JY4Log));
    const auto saved = f.home.path() / "complex.out";
    f.s.scripted().fileNames.push_back(saved.string());
    SavePIEDA1Click(f.s);
    // The dialog is recorded as its title and the proposed path. The path is in the folder of the
    // loaded log, and the name ends in "_PIEDA_".
    EXPECT_EQ(f.s.scripted().dialogs.back(),
              "Save PIEDA in Gamess Output Format|" + InFolder(vxtest::SharedData("fmo").string(), "7JY4_W47_A_702_FMO_5_H_PIEDA_"));
    FmoLoad g;
    g.LoadOutput(saved);
    // A second session does the reading, so nothing left from the first load can make the matrices
    // agree.
    ExpectSameMatrices(f.s.FmoData, g.s.FmoData);
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 653);
}

TEST(FmoSavePieda, TableWithoutDispersionAndWideValues) {
    // Gsol sits under its header word; a total of asterisks, stored as its
    // sentinel, is written as the sentinel in a widened field.
    const std::string head = Header({{41, "EIJ-EI-EJ"}, {50, "dDIJ*VIJ"}, {60, "total"}, {70, "Ees"}, {79, "Eex"}, {88, "Ect+mix"}, {97, "Gsol"}});
    // The pair energy is asterisks in every row, so its sentinel is tested throughout; the total
    // is asterisks only where the caller says so.
    auto row = [](int i, int j, const char* tot, const char* gsol) {
        return FmoRow(i, j, -1, "0.50", "-0.0100",
                   {{32, 10, "**********"}, {42, 9, "0.500"}, {51, 10, tot}, {61, 10, "-8.000"}, {71, 9, "1.000"},
                    {80, 9, "-0.700"}, {89, 9, gsol}});
    };
    StringList out = FmoOutputText(head, {row(2, 1, "**********", "-0.125"), row(3, 1, "-2.000", "0.250"), row(3, 2, "1.000", "-3.000")});
    FmoLoad f;
    f.Load(f.Write("w.pdb", {"HETATM    1  O   HOH     1       0.000   0.000   0.000", "END"}));
    f.LoadOutput(f.Write("nodisp.out", out));
    ASSERT_EQ(f.s.FmoData.PIEDANumFrag, 3);
    EXPECT_DOUBLE_EQ(f.s.FmoData.PairGsol(2, 1), -3.0);
    EXPECT_DOUBLE_EQ(f.s.FmoData.PairTot(1, 0), -100000);
    f.s.scripted().fileNames.push_back((f.home.path() / "nodisp_PIEDA_.out").string());
    SavePIEDA1Click(f.s);
    const StringList saved = f.Read(f.home.path() / "nodisp_PIEDA_.out");
    // Counted from the end, the last line and a blank one follow the three pair rows, so the fifth
    // from the end is pair (2, 1) and the fourth is pair (3, 1).
    const std::string& wide = saved[saved.size() - 5];
    // The normal row is 97 columns. The sentinel -100000.000 takes 11 characters in a field of 10,
    // which makes this row 98.
    EXPECT_EQ(wide.size(), 98u);
    // substr counts from 0, so 31 is column 32. The sentinel -10000.000 fits its ten columns
    // exactly and shifts nothing. The total then takes 11 characters from column 51, and Ees
    // starts at 62 instead of 61.
    EXPECT_EQ(wide.substr(31, 10), "-10000.000");
    EXPECT_EQ(wide.substr(50, 11), "-100000.000");
    EXPECT_EQ(wide.substr(61, 10), "    -8.000");
    EXPECT_EQ(saved[saved.size() - 4].size(), 97u);
    // The shifted row reads back to the same matrices, the sentinels restored.
    FmoLoad g;
    g.LoadOutput(f.home.path() / "nodisp_PIEDA_.out");
    // This line is logged when a load is refused, so its absence shows that the shifted row was
    // accepted.
    EXPECT_FALSE(g.s.log.Contains("The model on the screen was kept."));
    ExpectSameMatrices(f.s.FmoData, g.s.FmoData);
    EXPECT_DOUBLE_EQ(g.s.FmoData.PairTot(1, 0), -100000);
    EXPECT_DOUBLE_EQ(g.s.FmoData.PairEEE(1, 0), -10000);
    EXPECT_DOUBLE_EQ(g.s.FmoData.PairEes(1, 0), -8.0);
    // Without the sentinel the table reads back to the same matrices.
    StringList plain = FmoOutputText(head, {row(2, 1, "-5.000", "-0.125"), row(3, 1, "-2.000", "0.250"), row(3, 2, "1.000", "-3.000")});
    // The same session is used again, so this load replaces the tables with the sentinel.
    f.LoadOutput(f.Write("plain.out", plain));
    f.s.scripted().fileNames.push_back((f.home.path() / "plain_PIEDA_.out").string());
    SavePIEDA1Click(f.s);
    FmoLoad k;
    k.LoadOutput(f.home.path() / "plain_PIEDA_.out");
    ExpectSameMatrices(f.s.FmoData, k.s.FmoData);
    // Nothing loaded: nothing to save.
    FmoLoad h;
    // A new session has no fragments, so the command logs its line and returns without needing a
    // scripted file name.
    SavePIEDA1Click(h.s);
    EXPECT_TRUE(h.s.log.Contains("*** No PIEDA to be saved. ***"));
}

TEST(FmoOutputLoad, CutCopiesLoadWholeOrChangeNothing) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    for (const char* file : {vxtest::k7JY4Log, "fmo/exam37.log"}) {
        StringList lines;
        ASSERT_TRUE(LoadLines(vxtest::SharedData(file), lines));
        // Nineteen points through the file and one inside its pair table.
        std::vector<size_t> cuts;
        // The cuts are at every twentieth of the file, from 1/20 to 19/20, so they fall before,
        // inside and after the different tables.
        for (size_t k = 1; k < 20; ++k) cuts.push_back(lines.size() * k / 20);
        size_t header = 0;
        for (size_t k = 0; k < lines.size(); ++k)
            if (ContainsText(lines[k], "I    J DL  Z    R   Q(I->J)")) header = k;
        // The last matching header counts. Its index plus 3 lines keeps the header, the dashes and
        // the first pair row, which is then halved below.
        cuts.push_back(header + 3);
        ASSERT_EQ(cuts.size(), 20u);
        FmoLoad f;
        // The whole file is loaded first, so that a refused cut has a model and tables to leave
        // unchanged.
        f.LoadOutput(vxtest::SharedData(file));
        for (size_t n : cuts) {
            SCOPED_TRACE(std::string(file) + " cut at line " + std::to_string(n));
            StringList part(lines.begin(), lines.begin() + long(n));
            part.back().resize(part.back().size() / 2);  // the last line half written
            // The copies are taken anew for each cut, since a cut that does load replaces the data
            // the next one starts from.
            const Molecule before = f.s.Mol;
            const FmoAnalysisData data = f.s.FmoData;
            const size_t logged = f.s.log.Lines().size();
            f.LoadOutput(f.Write("cut.log", part));
            const auto& log = f.s.log.Lines();
            // Only lines logged since this load are searched, because an earlier refusal would
            // still be in the log. A cut may be accepted or refused; if refused, the model and
            // tables must equal the copies.
            if (std::find(log.begin() + long(logged), log.end(), "The model on the screen was kept.") != log.end()) {
                EXPECT_TRUE(f.s.Mol == before);
                EXPECT_TRUE(f.s.FmoData.PairTot == data.PairTot);
                EXPECT_EQ(f.s.FmoData.PIEDANumFrag, data.PIEDANumFrag);
            }
            const FmoAnalysisData& d = f.s.FmoData;
            // Checked in both cases: the matrix and the names must have the size that the fragment
            // count gives, so a half-read table cannot remain.
            EXPECT_EQ(d.PairTot.Rows(), size_t(d.PIEDANumFrag));
            EXPECT_EQ(d.PIEDAFragName.size(), size_t(d.PIEDANumFrag));
        }
        // The cut inside the pair table is refused, naming the line.
        EXPECT_TRUE(f.s.log.Contains("The model on the screen was kept."));
    }
}
