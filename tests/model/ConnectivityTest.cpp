/*
 * Builds small models from atoms and CONECT text, runs the connectivity step on them and compares
 * what it leaves behind. A test fills a fresh Session through FillModel, adjusts limits or
 * template records on it, calls RunConnectivity, then reads the bond list, partner table, chain
 * ends, ranges, geometry or log from that same Session. Settings therefore have to be in place
 * before the run. The ConnectivityFastPath tests instead check the sorting, gathering and
 * regularising helpers and the bond list against slow, literal readings of the same rules, mostly
 * on random input from fixed seeds, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "model/Connectivity.h"
#include "ModelTestSupport.h"

using namespace vx;
using namespace vxtest;

namespace {

// Puts n carbons on the x axis, 1.5 apart: atom 1 at x = 0, atom 2 at 1.5, atom 3 at 3. The tests
// name atoms by serials counted from 1, one more than the loop index here.
std::vector<TestAtom> Carbons(int n) {
    std::vector<TestAtom> a;
    for (int i = 0; i < n; ++i) a.push_back({"C", 1.5 * i, 0, 0});
    return a;
}

struct ConectCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold no
    // spaces or punctuation, as gtest demands.
    const char* name;
    int atoms;
    // CONECT lines use fixed columns: the atom's own serial in 7-11, then partners in five-column
    // fields from column 12. The spacing inside these strings is part of the input.
    StringList fileLines;
    StringList templateLines;
    // The complete bond list in the expected order, lower serial first in each pair. The
    // comparison is exact, so an extra bond or a different order fails too.
    std::vector<std::pair<int, int>> bonds;
    // May leave atoms out; those not listed here are not checked. An empty partner list asserts
    // that the atom has no partners.
    std::vector<std::pair<int, std::vector<int>>> partners;  // atom, its ConRec partners
};

class ConectCases : public ::testing::TestWithParam<ConectCase> {};

// Feeds file lines and template lines by two routes, FillModel and ConectRecordList, and expects
// one merged bond list from them.
TEST_P(ConectCases, BondsAndConRec) {
    const auto& c = GetParam();
    Session s;
    // Far above the atom count of the largest case (11), so the limit on isolated atoms cannot be
    // reached.
    s.Set.AllowedIsolatedAtoms = 1000;
    FillModel(s, Carbons(c.atoms), c.fileLines);
    s.Mol.ConectRecordList = c.templateLines;
    RunConnectivity(s);
    EXPECT_EQ(BondPairsOf(s.Mol), c.bonds);
    for (const auto& [atom, p] : c.partners) EXPECT_EQ(Partners(s.Mol, atom), p) << "atom " << atom;
}

// The rules covered are that a bond given from one end appears at both, repeats collapse to one
// bond, and zero or unknown serials make none. In UnknownOwnSerialMakesNoBond, serial 9 does not
// exist among three atoms, so its line does not join 1 and 2 to anything. In
// ManyOnePartnerLinesJoined atom 1 has nine partners over nine lines: its partner list keeps the
// eight lowest, 2 to 9, although 11 was listed first, yet bond (1,11) stays and atom 11 still
// lists 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ConectCases,
    ::testing::Values(
        ConectCase{"OneSidedFromLower", 2, {"CONECT    1    2"}, {}, {{1, 2}}, {{1, {2}}, {2, {1}}}},
        ConectCase{"OneSidedFromHigher", 3, {"CONECT    3    1"}, {}, {{1, 3}}, {{1, {3}}, {3, {1}}, {2, {}}}},
        ConectCase{"Doubled", 3, {"CONECT    1    2", "CONECT    1    2", "CONECT    2    1"}, {}, {{1, 2}},
                   {{1, {2}}, {2, {1}}}},
        ConectCase{"PartnerTwiceOnOneLine", 3, {"CONECT    1    2    2    3"}, {}, {{1, 2}, {1, 3}},
                   {{1, {2, 3}}}},
        ConectCase{"UnknownOwnSerialMakesNoBond", 3, {"CONECT    9    1    2", "CONECT    2    3"}, {}, {{2, 3}},
                   {{1, {}}, {2, {3}}}},
        ConectCase{"UnknownPartnerAndZero", 3, {"CONECT    1    0    7    2"}, {}, {{1, 2}}, {{1, {2}}}},
        ConectCase{"FileAndTemplateSameBond", 3, {"CONECT    1    2"},
                   {"CONECT    1    2", "CONECT    2    1    3", "CONECT    0    1"}, {{1, 2}, {2, 3}},
                   {{2, {1, 3}}}},
        ConectCase{"TemplateZeroFieldNoBond", 3, {}, {"CONECT    1    0    2"}, {{1, 2}}, {{1, {2}}}},
        ConectCase{"ManyOnePartnerLinesJoined", 11,
                   {"CONECT    1   11", "CONECT    1    2", "CONECT    1    3", "CONECT    1    4",
                    "CONECT    1    5", "CONECT    1    6", "CONECT    1    7", "CONECT    1    8",
                    "CONECT    1    9"},
                   {}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 11}},
                   {{1, {2, 3, 4, 5, 6, 7, 8, 9}}, {11, {1}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// One line fills all nine partner fields, 2 to 10. Atom 1 keeps eight of them, but atom 10 still
// records atom 1, so the bond count is 9 and not 8. The limit applies to an atom's partner list,
// not to the bonds.
TEST(Connectivity, NinthPartnerIsReportedAndItsBondKept) {
    Session s;
    s.Set.AllowedIsolatedAtoms = 1000;
    FillModel(s, Carbons(10), {"CONECT    1    2    3    4    5    6    7    8    9   10"});
    RunConnectivity(s);
    EXPECT_EQ(Partners(s.Mol, 1), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Partners(s.Mol, 10), (std::vector<int>{1}));
    EXPECT_EQ(s.Mol.BondCount, 9);
    EXPECT_TRUE(s.log.Contains("Atom #1 has more than eight bonded partners: atom #10 is left out of its connectivity."));
}

TEST(Connectivity, RepeatsDoNotCountTowardsTheEightPartners) {
    // Eight partners listed by the file and again by a template: all kept.
    Session s;
    s.Set.AllowedIsolatedAtoms = 1000;
    FillModel(s, Carbons(9), {"CONECT    1    2    3    4    5", "CONECT    1    6    7    8    9"});
    // Names the same eight partners once more. Counting before removing repeats would see sixteen
    // and trigger the warning that the loop at the end rules out.
    s.Mol.ConectRecordList = {"CONECT    1    2    3    4    5    6    7    8    9"};
    RunConnectivity(s);
    EXPECT_EQ(Partners(s.Mol, 1), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(s.Mol.BondCount, 8);
    for (const auto& l : s.log.Lines()) EXPECT_EQ(l.find("more than eight"), std::string::npos) << l;
}

TEST(Connectivity, BondsBeyondTheCapacityAreDroppedWithAWarning) {
    Session s;
    s.Set.AllowedIsolatedAtoms = 1000;
    // Asks for four bonds, (1,2), (1,3), (1,4) and (2,3). With a capacity of 3 the count must stop
    // at 3 and the log must report one dropped.
    FillModel(s, Carbons(4), {"CONECT    1    2    3    4", "CONECT    2    3"});
    s.Mol.BondCapacity = 3;
    RunConnectivity(s);
    EXPECT_EQ(s.Mol.BondCount, 3);
    EXPECT_TRUE(s.log.Contains("Warning : more bonds than the bond list holds (3); 1 bond(s) were dropped."));
}

TEST(Connectivity, CountLines) {
    struct Case {
        int atoms;
        StringList lines;
        const char* expected;
    };
    // Zero and one both take the singular "bond", and padding keeps the colon in the same column:
    // "bond" is followed by three blanks, "bonds" by two. Changing the spacing of the log line
    // breaks these matches.
    for (const auto& c : {Case{1, {}, "0 bond   :   1 atom"}, Case{2, {}, "0 bond   :   2 atoms"},
                          Case{2, {"CONECT    1    2"}, "1 bond   :   2 atoms"},
                          Case{3, {"CONECT    1    2    3"}, "2 bonds  :   3 atoms"}}) {
        Session s;
        FillModel(s, Carbons(c.atoms), c.lines);
        RunConnectivity(s);
        EXPECT_TRUE(s.log.Contains(c.expected)) << c.expected << "\n" << s.log.Text();
    }
}

TEST(Connectivity, ChainEndsAndQuaternaryLine) {
    Session s;
    s.Set.AllowedIsolatedAtoms = 1000;
    // chain 1-3, TER 4, chain 5-7, TER 8
    std::vector<TestAtom> atoms = {{"C", 0, 0, 0}, {"C", 1.5, 0, 0}, {"C", 3, 0, 0}, {"Du"},
                                   {"C", 0, 5, 0}, {"C", 1.5, 5, 0}, {"C", 3, 5, 0}, {"Du"}};
    // The "Du" entries take serials 4 and 8, so the second chain starts at 5. The bonds are 0
    // (1,2), 1 (2,3), 2 (5,6) and 3 (6,7), which makes the last bonds of the two chains 1 and 3.
    FillModel(s, atoms,
              {"CONECT    1    2", "CONECT    2    1    3", "CONECT    3    2", "CONECT    5    6",
               "CONECT    6    5    7", "CONECT    7    6"});
    RunConnectivity(s);
    ASSERT_EQ(s.Mol.BondCount, 4);
    EXPECT_EQ(s.Mol.ChainEndBondIndex, (std::vector<int>{1, 3}));
    EXPECT_TRUE(s.log.Contains("--- 2 Quaternary Structures were found ---"));
    // The chain terminator occupies a serial without having bonds, and it is reported like an
    // unbonded atom.
    EXPECT_TRUE(s.log.Contains("No bond to atom #4"));

    // A single chain still records its end, bond 0, but the line about quaternary structures must
    // not appear.
    Session one;
    one.Set.AllowedIsolatedAtoms = 1000;
    FillModel(one, {{"C", 0, 0, 0}, {"C", 1.5, 0, 0}, {"Du"}}, {"CONECT    1    2"});
    RunConnectivity(one);
    EXPECT_EQ(one.Mol.ChainEndBondIndex, (std::vector<int>{0}));
    for (const auto& l : one.log.Lines()) EXPECT_EQ(l.find("Quaternary"), std::string::npos);
}

TEST(Connectivity, ChainEndAfterAnAtomWithoutBonds) {
    // The last atom of the first chain has no bond: its chain still ends at
    // the last bond before it, and the second chain's end is found too.
    Session s;
    s.Set.AllowedIsolatedAtoms = 1000;
    FillModel(s, {{"C", 0, 0, 0}, {"C", 1.5, 0, 0}, {"O", 9, 9, 9}, {"Du"}, {"C", 0, 5, 0}, {"C", 1.5, 5, 0}, {"Du"}},
              {"CONECT    1    2", "CONECT    5    6"});
    RunConnectivity(s);
    // Bond 0 is (1,2) and bond 1 is (5,6). Atom 3 has no bond to look up, so the first chain's end
    // has to come from an earlier atom.
    EXPECT_EQ(s.Mol.ChainEndBondIndex, (std::vector<int>{0, 1}));
}

TEST(Connectivity, SecondaryStructureBondRanges) {
    Session s;
    FillModel(s, Carbons(5), {"CONECT    1    2", "CONECT    2    3", "CONECT    3    4", "CONECT    4    5"});
    // Ranges are given as atom serials and come back as zero-based bond indices. Helix 2 to 5
    // starts at bond 1, the first one from atom 2, and ends at bond 3, the one reaching atom 5.
    // Sheet 1 to 3 gives bonds 0 and 1 in the same way. The bond vectors get one slot per range
    // before the run.
    s.Mol.HelixStartSerial = {2};
    s.Mol.HelixEndSerial = {5};
    s.Mol.HelixStartBond = {0};
    s.Mol.HelixEndBond = {0};
    s.Mol.SheetStartSerial = {1};
    s.Mol.SheetEndSerial = {3};
    s.Mol.SheetStartBond = {0};
    s.Mol.SheetEndBond = {0};
    RunConnectivity(s);
    // bonds: 0 (1,2), 1 (2,3), 2 (3,4), 3 (4,5)
    EXPECT_EQ(s.Mol.HelixStartBond[0], 1);
    EXPECT_EQ(s.Mol.HelixEndBond[0], 3);
    EXPECT_EQ(s.Mol.SheetStartBond[0], 0);
    EXPECT_EQ(s.Mol.SheetEndBond[0], 1);
}

// The first angle is measured from the z axis and the second lies in the xy plane, both in
// degrees. A bond along z gives 0, and its second angle, which has no direction to follow, is
// expected as 90. Coinciding atoms must give length 0 and 90 for both angles rather than a NaN,
// which would fail EXPECT_NEAR.
TEST(Connectivity, BondGeometry) {
    struct Case {
        TestAtom b;
        double length, first, second;
    };
    for (const auto& c : {Case{{"C", 0, 0, 1.5}, 1.5, 0, 90}, Case{{"C", 0, -1.2, 0}, 1.2, 90, -90},
                          Case{{"C", 0, 0, 0}, 0, 90, 90}, Case{{"C", 1, 1, 0}, std::sqrt(2.0), 90, 45}}) {
        Session s;
        FillModel(s, {{"C", 0, 0, 0}, c.b}, {"CONECT    1    2"});
        RunConnectivity(s);
        ASSERT_EQ(s.Mol.BondCount, 1);
        EXPECT_NEAR(s.Mol.BondLength[0], c.length, 1e-12);
        EXPECT_NEAR(s.Mol.BondAngles[0][0], c.first, 1e-9);
        EXPECT_NEAR(s.Mol.BondAngles[1][0], c.second, 1e-9);
    }
}

TEST(Connectivity, IsolatedAtomMessagesAndQuietReload) {
    Session s;
    // Atoms 3 to 6 have no bond. With a limit of 3 the log names 3, 4 and 5, then prints the
    // suppression line once in place of atom 6.
    s.Set.AllowedIsolatedAtoms = 3;
    s.Rebuild.IsolatedAtomCount = 1;  // no bonds by distance in this test
    FillModel(s, Carbons(6), {"CONECT    1    2"});
    RunConnectivity(s);
    const auto& L = s.log.Lines();
    auto at = std::find(L.begin(), L.end(), "No bond to atom #3");
    // Stops the test before the iterator is dereferenced if the first message is absent.
    ASSERT_NE(at, L.end());
    EXPECT_EQ(*(at + 1), "No bond to atom #4");
    EXPECT_EQ(*(at + 2), "No bond to atom #5");
    EXPECT_EQ(*(at + 3), "*** Further \"No bond to atom\" messages are suppressed.");
    EXPECT_FALSE(s.log.Contains("No bond to atom #6"));

    // A quiet reload must log nothing at all, even though three atoms arrive without a CONECT
    // line.
    Session q;
    q.Rebuild.QuietReload = true;
    FillModel(q, Carbons(3), {});
    RunConnectivity(q);
    EXPECT_EQ(q.log.Count(), 0u) << q.log.Text();
}

// Columns go to atoms that have partners, in serial order, so atom 4 gets column 0 and atom 5
// column 1 while atom 1 gets -1. Atom 5 has a column although it has no line of its own, being
// named by atom 4. Within a column, row 0 is the atom's own serial, partners follow, and 0 marks
// the unused rows.
TEST(Connectivity, ColumnMapSkipsAtomsWithoutLines) {
    Session s;
    s.Set.AllowedIsolatedAtoms = 1000;
    FillModel(s, Carbons(5), {"CONECT    4    5"});
    RunConnectivity(s);
    EXPECT_EQ(ConRecColumn(s.Mol, 1), -1);
    EXPECT_EQ(ConRecColumn(s.Mol, 4), 0);
    EXPECT_EQ(ConRecColumn(s.Mol, 5), 1);
    EXPECT_EQ(s.Mol.ConRec[0][0], 4);
    EXPECT_EQ(s.Mol.ConRec[0][1], 5);
    EXPECT_EQ(s.Mol.ConRec[0][2], 0);
}

TEST(Connectivity, MakeRegularConectNormalisesAndStopsAtGarbage) {
    Session s;
    // Atom 1's two lines merge to 2, 3, 5: sorted, with the repeated 3 and the 0 gone. Atom 3's
    // lines are joined too, but because "x" is not a number its fields keep their given order
    // instead of being sorted.
    s.Mol.EditConectList = {"CONECT    1    5    3", "CONECT    1    3    0    2", "CONECT    2    1",
                            "CONECT    3    x", "CONECT    3    1", "CONECT    4    1"};
    MakeRegularCONECT(s);
    EXPECT_EQ(s.Mol.EditConectList, (StringList{"CONECT    1    2    3    5", "CONECT    2    1",
                                                "CONECT    3    x    1", "CONECT    4    1"}));
}

// While MakeRegularCONECT keeps an unreadable field, the full run must refuse it with an
// exception.
TEST(Connectivity, GarbageFieldIsAnInvalidFormat) {
    Session s;
    FillModel(s, Carbons(3), {"CONECT    1    2    x"});
    EXPECT_THROW(RunConnectivity(s), InvalidFormatError);
}

TEST(Connectivity, MoreSerialsThanAtomsStayInBounds) {
    Session s;
    s.Set.AllowedIsolatedAtoms = 1000;
    StringList lines;
    // Forms a ring of 40 records, 1 to 2, 2 to 3 and so on up to 40 back to 1, for only three
    // atoms. Records 4 to 40 are the 37 ignored ones. Atom 3's partner 4 does not exist, so just
    // (1,2) and (2,3) remain, and the table of strings stays at one entry per atom.
    for (int i = 1; i <= 40; ++i) lines.push_back(Conect({i, i % 40 + 1}));
    FillModel(s, Carbons(3), lines);
    RunConnectivity(s);
    EXPECT_EQ(s.Mol.ConectStrings.size(), 3u);
    EXPECT_EQ(BondPairsOf(s.Mol), (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
    EXPECT_TRUE(s.log.Contains("Warning : 37 CONECT record(s) of atoms that do not exist were ignored."));
}

// ---- fast paths against direct readings of the described method -------------------

void ExchangeSort(StringList& lines) {
    // Orders by own serial, then by first partner, and reads a blank or unreadable field as 0.
    // "CONECT    1    2" gives (1, 2).
    auto key = [](const std::string& l) {
        return std::pair<int, int>(StrToIntDef(Trim(Col(l, 7, 11)), 0), StrToIntDef(Trim(Col(l, 12, 16)), 0));
    };
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            const auto a = key(lines[i]), b = key(lines[i + 1]);
            // Strict comparison leaves lines with equal keys in their original order. That makes
            // the reference stable, and the fast sort has to be stable as well to match it.
            if (a.first > b.first || (a.first == b.first && a.second > b.second)) {
                std::swap(lines[i], lines[i + 1]);
                swapped = true;
            }
        }
    }
}

TEST(ConnectivityFastPath, SerialPartnerSortMatchesExchangeSort) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        StringList lines;
        const int n = int(rng() % 30);
        // Atom numbers close together, or far apart (another way of sorting).
        const int spread = round % 2 ? 9000 : 1;
        for (int i = 0; i < n; ++i) {
            // Serials run from 1 to 8, or from 9000 to 72000 when spread out, which still fits the
            // five-column field. So few keys for up to 29 lines make ties common.
            std::string l = Conect({(int(rng() % 8) + 1) * spread, int(rng() % 6)});
            if (rng() % 4 == 0) l += "  " + std::to_string(i);  // tell equal keys apart
            lines.push_back(l);
        }
        StringList a = lines, b = lines;
        SortConectBySerialAndPartner(a);
        ExchangeSort(b);
        ASSERT_EQ(a, b);
    }
}

TEST(ConnectivityFastPath, ConectTextSortMatchesSortAsText) {
    std::mt19937 rng(11);
    const std::string chars = " 0123456789aAbB-";
    for (int round = 0; round < 300; ++round) {
        StringList lines;
        const int n = int(rng() % 25);
        for (int i = 0; i < n; ++i) {
            std::string l = "CONECT";
            // Up to 13 characters after the record name, so the serial field can be missing, cut
            // short, or followed by a tail of any of these characters.
            const int len = int(rng() % 14);
            for (int k = 0; k < len; ++k) l += chars[rng() % chars.size()];
            lines.push_back(l);
        }
        StringList a = lines, b = lines;
        SortConectAsText(a);
        SortAsText(b);
        ASSERT_EQ(a, b);
        // Lines already in order (equal serials with different tails
        // included) stay as they are.
        StringList c = b;
        SortConectAsText(c);
        ASSERT_EQ(c, b);
    }
}

TEST(ConnectivityFastPath, ConectTextSortOfNumberedSerialsMatchesSortAsText) {
    // Serial fields mostly written as numbers (sorted by their numbers), with
    // repeats told apart by their tails, trailing blanks, case and a few
    // fields written otherwise (sorted by their text).
    std::mt19937 rng(13);
    // Each entry is exactly five characters wide, so the tail added below still begins at column
    // 12.
    const StringList odd = {"  012", "12   ", "   -3", "     ", "  1 2", "   1a", "   1A", "  0  "};
    for (int round = 0; round < 300; ++round) {
        StringList lines;
        const int n = int(rng() % 40);
        // A wide range of numbers, a narrow one, or a few numbers many times.
        const int spread = round % 3 == 0 ? 30000 : round % 3 == 1 ? 20 : 2;
        for (int i = 0; i < n; ++i) {
            std::string l = "CONECT";
            // Odd fields appear only in every fourth round, so the other rounds hold purely
            // numeric serials and mixed input is tested separately.
            if (round % 4 == 0 && rng() % 10 == 0) l += odd[rng() % odd.size()];
            else l += Format("%5d", {int(rng() % spread)});
            switch (rng() % 5) {
                case 0: break;
                case 1: l += Format("%5d", {int(rng() % 50)}); break;
                case 2: l += Format("%5d%5d", {int(rng() % 50), int(rng() % 50)}); break;
                // This tail and the next differ in case and in trailing blanks, so ties between
                // them show whether both sorts treat the two alike.
                case 3: l += "    a"; break;
                default: l += "    A  "; break;
            }
            lines.push_back(l);
        }
        StringList a = lines, b = lines;
        SortConectAsText(a);
        SortAsText(b);
        ASSERT_EQ(a, b) << ::testing::PrintToString(lines);
    }
}

// Direct reading of a gathered line: columns 1-16, then every five-column
// field of columns 17-56 that is not five blanks.
std::string GatheredByReading(const std::string& line) {
    std::string out = Col(line, 1, 16);
    // Visits eight fields, starting at columns 17, 22 and so on to 52. Dropping a blank one closes
    // the gap: "CONECT    1    2         4" becomes "CONECT    1    2    4". Anything past column
    // 56 is lost, and columns 1-16 are kept even when blank.
    for (int c = 17; c <= 52; c += 5)
        if (Col(line, c, c + 4) != "     ") out += Col(line, c, c + 4);
    return out;
}

TEST(ConnectivityFastPath, GatheredLineMatchesTheReading) {
    // Lines kept as they are (no blank field) and lines rebuilt (a blank field).
    const StringList lines = {
        "CONECT    1    2    3    4",              // no blank field
        "CONECT    1    2         4",              // blank field in the middle
        "CONECT    1    2    3     ",              // blank last field
        "CONECT    1    2    3   ",                // trailing blanks short of a field
        "CONECT    1    2    3    4    5    6    7    8    9   10   11",  // past column 56
        "CONECT    1    2    3    4    5    6    7    8         10   11",
        "CONECT    7   12  123 1234123451234",    // serials of different widths
        "CONECT12345    1    1    2    2",        // repeated partners
        "CONECT    3    2    1         0    0",   // out of order, zeros
        "CONECT    1    2     ",                  // first partner field only
        "CONECT    1    2",
        "CONECT    1",
        "CONECT    1              ",
        "CONECT    1    2\t\t   3",
    };
    for (const auto& l : lines) EXPECT_EQ(GatheredConectLine(l), GatheredByReading(l)) << "\"" << l << "\"";
}

// Direct reading of the regular form: per atom (a run of lines with the same
// columns 7-11) every partner field read, sorted, without repeats or 0, and
// written again as "%5d" after columns 1-11 of the run's first line.
StringList RegularByReading(const StringList& lines) {
    StringList out;
    for (size_t i = 0; i < lines.size();) {
        // Finds the end of the run starting at i. Columns 7-11 are compared as text, and only
        // neighbouring lines join, so an atom's lines must already stand together.
        size_t j = i + 1;
        while (j < lines.size() && Col(lines[j], 7, 11) == Col(lines[i], 7, 11)) ++j;
        std::vector<int> p;
        for (size_t r = i; r < j; ++r)
            for (size_t c = 12; c < lines[r].size(); c += 5) {
                const int v = StrToIntDef(Trim(Col(lines[r], int(c), int(c) + 4)), 0);
                // Unreadable text also turns into 0 and is dropped here, unlike in
                // MakeRegularCONECT. The two can only be compared on fields that read as numbers.
                if (v != 0 && std::find(p.begin(), p.end(), v) == p.end()) p.push_back(v);
            }
        std::sort(p.begin(), p.end());
        std::string line = Col(lines[i], 1, 11);
        for (int v : p) line += Format("%5d", {v});
        out.push_back(line);
        i = j;
    }
    return out;
}

TEST(ConnectivityFastPath, RegularConectMatchesTheReading) {
    std::mt19937 rng(5);
    // Fields in the written form and in others that read as the same number
    // (leading zeros, left-aligned, with a plus sign).
    auto field = [&](int v) {
        // Every form is five characters wide: 7 becomes "00007", "7    ", "   +7" or "    7". The
        // padding is computed from unsigned sizes, so the value may have at most four digits; the
        // values generated below stay at or under 20.
        const std::string d = std::to_string(v);
        switch (rng() % 8) {
            case 0: return std::string(5 - d.size(), '0') + d;
            case 1: return d + std::string(5 - d.size(), ' ');
            case 2: return std::string(4 - d.size(), ' ') + "+" + d;
            default: return std::string(5 - d.size(), ' ') + d;
        }
    };
    for (int round = 0; round < 400; ++round) {
        StringList lines;
        int serial = 1;
        const int n = int(rng() % 12);
        for (int i = 0; i < n; ++i) {
            // Serials never go down, so the lines of one atom are always neighbours, as the run
            // detection expects.
            if (rng() % 3 != 0) ++serial;  // some atoms get several lines
            std::string l = "CONECT" + Format("%5d", {serial});
            const int k = int(rng() % 6);
            int v = int(rng() % 3);
            for (int f = 0; f < k; ++f) {
                // One field in four is drawn from 0 to 8 regardless of the one before. That brings
                // in zeros, repeats and descending partners, which need rewriting, among lines
                // that are mostly in order.
                v = rng() % 4 == 0 ? int(rng() % 9) : v + 1 + int(rng() % 3);  // mostly ascending
                l += field(v);
            }
            lines.push_back(l);
        }
        Session s;
        s.Mol.EditConectList = lines;
        MakeRegularCONECT(s);
        ASSERT_EQ(s.Mol.EditConectList, RegularByReading(lines)) << ::testing::PrintToString(lines);
    }
}

// Direct reading of phase 4's bond list for symmetric CONECT input: every
// bond once, from its lower end, in column and partner order.
TEST(ConnectivityFastPath, BondListMatchesColumnScan) {
    std::mt19937 rng(3);
    for (int round = 0; round < 50; ++round) {
        const int n = 2 + int(rng() % 25);
        // Indexed by serial, with slot 0 unused.
        std::vector<std::vector<int>> adj(size_t(n) + 1);
        for (int k = 0; k < n * 2; ++k) {
            const int a = 1 + int(rng() % n), b = 1 + int(rng() % n);
            // Capping atoms at four partners keeps them well below the limit of eight, so no
            // partner is left out and the expected list needs no exception for it.
            if (a == b || adj[size_t(a)].size() >= 4 || adj[size_t(b)].size() >= 4) continue;
            // Looking at a's side is enough, because both sides are always added together.
            if (std::find(adj[size_t(a)].begin(), adj[size_t(a)].end(), b) != adj[size_t(a)].end()) continue;
            adj[size_t(a)].push_back(b);
            adj[size_t(b)].push_back(a);
        }
        StringList lines;
        for (int a = 1; a <= n; ++a) {
            if (adj[size_t(a)].empty()) continue;
            std::vector<int> f{a};
            // Partners are written in the order they were drawn, often unsorted, so the run has to
            // sort them itself to match the expected list.
            for (int p : adj[size_t(a)]) f.push_back(p);
            lines.push_back(Conect(f));
        }
        Session s;
        s.Set.AllowedIsolatedAtoms = 1000;
        FillModel(s, Carbons(n), lines);
        RunConnectivity(s);
        std::vector<std::pair<int, int>> expected;
        for (int a = 1; a <= n; ++a) {
            // Sorts a copy. For a triangle of atoms 1, 2 and 3 the result is (1,2), (1,3), (2,3),
            // since the a < b test skips each bond when it is met again from its higher end.
            auto p = adj[size_t(a)];
            std::sort(p.begin(), p.end());
            for (int b : p)
                if (a < b) expected.emplace_back(a, b);
        }
        ASSERT_EQ(BondPairsOf(s.Mol), expected);
    }
}

}  // namespace
