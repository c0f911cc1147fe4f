// The fragment definition of FMO decks: INDAT in both forms, charges, names,
// layers, fractioning-point marks, the deck's atoms, and what refuses.
#include <gtest/gtest.h>

#include <sstream>

#include "TestSupport.h"
#include "common/FileText.h"
#include "fmo/deck/FmoInputParser.h"
#include "io/SessionForLoads.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Twenty atoms in a row, 1.5 Angstrom apart.
std::string ParserAtoms(int n) {
    // Atom a sits at x = 1.5 * a, so n = 3 gives 0, 1.5 and 3. n also sets the atom range that the
    // expected messages quote, such as 1 ... 3.
    std::string t = " $FMOXYZ\n";
    for (int a = 0; a < n; ++a) t += " C 6 " + std::to_string(1.5 * a) + " 0 0\n";
    return t + " $END\n";
}

// Hands deck text to ParseFMOInput through session fields and leaves the result in s for the tests
// to read. A second Parse on the same object starts from the model and fragments the first one
// left, which the kept-geometry and refusal tests depend on.
struct FmoSession : vxtest::SaveSession {
    bool Parse(const std::string& deck, bool outputGaveGeometry = false) {
        s.Fmo.FMOInputList4 = SplitLines(deck);
        // Set on each call, so a true from an earlier Parse does not carry over.
        s.Fmo.FMOOutputLoaded = outputGaveGeometry;
        return ParseFMOInput(s);
    }
    // Returns a copy, so a list taken before a later Parse still holds the old fragments. Atom
    // numbers are strings, counted from 1.
    std::vector<StringList> Members() const { return s.Fmo.FMO_Frag; }
};

}  // namespace

// A leading 0 in INDAT selects lists of atoms closed by 0, where a negative number ends a range: 5
// 7 -9 0 gives atoms 5, 7, 8, 9. Without it, entry i is the fragment number of atom i, so 1 1 1 2
// 2 gives {1,2,3} and {4,5}; that case also shows that the remaining 15 of the 20 atoms may stay
// unlisted.
TEST(FmoInput, IndatFormsAndLists) {
    struct Case {
        const char* what;
        std::string group;
        std::vector<StringList> members;
        std::vector<int> charges, layers;
        StringList names;
    } cases[] = {
        {"terminated, ranges", " $FMO\n NFRAG=2\n INDAT(1)= 0\n 1 -10 0 11 -20 0\n $END\n",
         {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
          {"11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}},
         {0, 0}, {1, 1}, {"Frag1", "Frag2"}},
        {"per atom", " $FMO\n INDAT(1)= 1 1 1 2 2\n ICHARG(1)= 1, -1\n LAYER(1)=1,2\n FRGNAM(1)= AB CD\n $END\n",
         {{"1", "2", "3"}, {"4", "5"}}, {1, -1}, {1, 2}, {"AB", "CD"}},
        {"atoms and a range", " $FMO\n INDAT(1)=0\n 5 7 -9 0$END\n", {{"5", "7", "8", "9"}}, {0}, {1}, {"Frag1"}},
        {"lower case, wrong list lengths",
         " $fmo\n icharg(1)= 1 1\n layer(1)= 1 2 2\n indat(1)= 1 2 3\n $end\n", {{"1"}, {"2"}, {"3"}}, {0, 0, 0}, {1, 2, 2},
         {"Frag1", "Frag2", "Frag3"}},
        {"charge list too short", " $FMO\n ICHARG(1)= 1, 1\n INDAT(1)= 1 2 3\n $END\n", {{"1"}, {"2"}, {"3"}},
         {0, 0, 0}, {1, 1, 1}, {"Frag1", "Frag2", "Frag3"}},
    };
    for (const auto& c : cases) {
        // A new session per case, so no fragments or "Done" line from the case before can satisfy
        // the checks.
        FmoSession f;
        ASSERT_TRUE(f.Parse(ParserAtoms(20) + c.group)) << c.what;
        EXPECT_EQ(f.s.Mol.MaxAtmNum, 20) << c.what;
        EXPECT_EQ(f.s.Fmo.NumFrag, int(c.members.size())) << c.what;
        EXPECT_EQ(f.Members(), c.members) << c.what;
        // A charge list whose length differs from the fragment count is dropped whole, not padded:
        // 1, 1 for three fragments gives 0, 0, 0.
        EXPECT_EQ(f.s.Fmo.FMO_Charge, c.charges) << c.what;
        EXPECT_EQ(f.s.Fmo.FMO_FragLayer, c.layers) << c.what;
        EXPECT_EQ(f.s.Fmo.FMO_FragName, c.names) << c.what;
        EXPECT_TRUE(f.s.log.Contains("Parse FMO Input : Done")) << c.what;
    }
}

TEST(FmoInput, CommentsBondMarksAndTheOutputsGeometry) {
    FmoSession f;
    // The line starting with "!" must be skipped; read as INDAT, it would put atoms 1 to 3 in one
    // fragment and lose the second.
    ASSERT_TRUE(f.Parse(ParserAtoms(6) + " $FMO\n!INDAT(1)= 1 1 1\n INDAT(1)= 0 1 -3 0 4 -6 0\n $END\n"
                                   " $FMOBND\n -3 4 STO-3G MINI\n $END\n"));
    EXPECT_EQ(f.Members(), (std::vector<StringList>{{"1", "2", "3"}, {"4", "5", "6"}}));
    // Marks are indexed by atom number minus 1: the pair -3 4 puts "A" at index 2 and "B" at index
    // 3.
    EXPECT_EQ(f.s.Mol.FragMarkA[2], "A");
    EXPECT_EQ(f.s.Mol.FragMarkA[3], "B");
    EXPECT_EQ(f.s.Mol.FragMarkA[0], "");
    // The output gave the geometry: the deck's atoms do not replace the model.
    const auto x = f.s.Mol.AtomX;
    // This deck gives one atom at 9 9 9 but six INDAT entries, which fit the six-atom model kept
    // from the first parse.
    ASSERT_TRUE(f.Parse(" $FMOXYZ\n C 6 9 9 9\n $END\n $FMO\n INDAT(1)= 1 1 2 2 2 2\n $END\n", true));
    EXPECT_EQ(f.s.Mol.AtomX, x);
    EXPECT_EQ(f.s.Fmo.NumFrag, 2);
}

// All cases share one session, so each refused deck must leave the six-atom model and its two
// fragments intact for the next. Decks without $FMOXYZ are checked against that model, hence the
// range 1 ... 6 in the bond message, while those with ParserAtoms(3) are measured against their
// own three atoms.
TEST(FmoInput, RefusalsChangeNothing) {
    FmoSession f;
    ASSERT_TRUE(f.Parse(ParserAtoms(6) + " $FMO\n INDAT(1)= 1 1 1 2 2 2\n $END\n"));
    const auto members = f.Members();
    const auto x = f.s.Mol.AtomX;
    struct Case {
        const char* what;
        std::string deck;
        const char* line;
    } cases[] = {
        {"no $FMO", ParserAtoms(3), "Warning: The FMO input has no $FMO group with its $END."},
        {"no $END of $FMO", ParserAtoms(3) + " $FMO\n INDAT(1)= 1 1 1\n", "Warning: The FMO input has no $FMO group with its $END."},
        {"atom beyond the model", ParserAtoms(3) + " $FMO\n INDAT(1)= 0 1 -4 0\n $END\n",
         "Warning: INDAT atom -4 is outside the atoms 1 ... 3."},
        {"fragment number 0", " $FMO\n INDAT(1)= 1 0 1 1 1 1\n $END\n", "Warning: The INDAT fragment number 0 is below 1."},
        {"atoms after the last 0", " $FMO\n INDAT(1)= 0 1 2 0 3\n $END\n",
         "Warning: INDAT lists atom 3 after the last fragment's terminating 0."},
        {"bond atom outside", " $FMO\n INDAT(1)= 1 1 1 2 2 2\n $END\n $FMOBND\n -3 40 MINI\n $END\n",
         "Warning: The $FMOBND pair -3 40 names atoms outside 1 ... 6."},
        {"blank first bond line", " $FMO\n INDAT(1)= 1 1 1 2 2 2\n $END\n $FMOBND\n\n -3 4\n $END\n",
         "Warning: The first bond line of the $FMOBND group is blank."},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(f.Parse(c.deck)) << c.what;
        EXPECT_TRUE(f.s.log.Contains(c.line)) << c.what;
        EXPECT_EQ(f.Members(), members) << c.what;
        EXPECT_EQ(f.s.Mol.AtomX, x) << c.what;
    }
}

TEST(FmoInput, RealDecks) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    struct Case {
        const char* file;
        int atoms, fragments;
        const char* firstName;
        int charge7;
    } cases[] = {
        {"fmo/7JY4_W47_A_702_FMO_5_H.inp", 0, 0, "GLYA1121", -1},
        {"fmo/water_2.fixture", 0, 4, "None001", 0},
        {"fmo/5ala_2_afo.fixture", 0, 0, "", 0},
    };
    for (const auto& c : cases) {
        FmoSession f;
        StringList lines;
        ASSERT_TRUE(LoadLines(vxtest::SharedData(c.file), lines)) << c.file;
        f.s.Fmo.FMOInputList4 = lines;
        ASSERT_TRUE(ParseFMOInput(f.s)) << c.file;
        ASSERT_GT(f.s.Fmo.NumFrag, 0) << c.file;
        // A count of 0 in the table means the number is not checked, beyond being above zero.
        if (c.fragments) {
            EXPECT_EQ(f.s.Fmo.NumFrag, c.fragments) << c.file;
        }
        if (*c.firstName) {
            EXPECT_EQ(f.s.Fmo.FMO_FragName[0], c.firstName) << c.file;
        }
        // Index 6 is the seventh fragment; a deck with fewer, such as the four-fragment water one,
        // skips this check.
        if (f.s.Fmo.NumFrag > 6) {
            EXPECT_EQ(f.s.Fmo.FMO_Charge[6], c.charge7) << c.file;
        }
        // Every atom of the model in exactly one fragment.
        std::vector<int> seen(size_t(f.s.Mol.MaxAtmNum), 0);
        // Atom numbers start at 1 and the counters at 0, hence the minus 1. A final count of 0 is
        // an atom left out, 2 an atom listed twice.
        for (const auto& frag : f.s.Fmo.FMO_Frag)
            for (const auto& a : frag) ++seen[size_t(std::stoi(a) - 1)];
        for (size_t a = 0; a < seen.size(); ++a) EXPECT_EQ(seen[a], 1) << c.file << " atom " << a + 1;
    }
}

// The fractioning points of a real deck: each $FMOBND pair marks its detached
// atom "A" and its attached atom "B"; no other atom is marked.
TEST(FmoInput, RealDeckBondMarks) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    FmoSession f;
    StringList lines;
    ASSERT_TRUE(LoadLines(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.inp"), lines));
    f.s.Fmo.FMOInputList4 = lines;
    ASSERT_TRUE(ParseFMOInput(f.s));
    // Starts with an empty mark for each atom, so the comparison at the end also fails on a mark
    // that no pair accounts for.
    std::vector<std::string> expected(size_t(f.s.Mol.MaxAtmNum));
    bool inBonds = false;
    int pairs = 0;
    for (const std::string& l : lines) {
        if (ContainsText(l, "$FMOBND")) {
            inBonds = true;
            continue;
        }
        if (!inBonds) continue;
        // Tested only once inside $FMOBND, so the $END of an earlier group does not stop the scan.
        if (ContainsText(l, "$END")) break;
        std::istringstream words(l);
        int detached = 0, attached = 0;
        ASSERT_TRUE(words >> detached >> attached) << l;
        // The detached atom is written negative, so its sign is turned before the shift to a
        // 0-based index: -3 becomes 2.
        expected[size_t(-detached - 1)] = "A";
        expected[size_t(attached - 1)] = "B";
        ++pairs;
    }
    // Without this count, a scan that found no bond lines would expect no marks and could pass
    // against a parser that set none.
    EXPECT_EQ(pairs, 32);
    EXPECT_EQ(f.s.Mol.FragMarkA, expected);
}
