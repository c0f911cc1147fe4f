// The levels editor's rows, typed entry and symmetrising over a bare level
// record, its FMO2DMap.ini file, and the editor of a loaded FMO output.
#include <gtest/gtest.h>

#include <functional>

#include "../../TestSupport.h"
#include "../../io/SessionForLoads.h"
#include "common/IniFile.h"
#include "common/Text.h"
#include "fmo/analysis/FmoOutputLoader.h"
#include "fmo/analysis/LevelsEditor.h"
#include "fmo/analysis/PairMap.h"
#include "fmo/analysis/PiedaChart.h"
#include "session/Session.h"

using namespace vx;

namespace {

// An editor over its own record, with the quantity boxes as the test sets them.
struct Editor {
    // Declared before f on purpose: Binding() hands f the addresses of levels and loading plus
    // lambdas holding this, and members are initialised in declaration order. Those pointers also
    // tie the editor to this object, so an Editor must not be copied or moved once built.
    MapLevels levels = DefaultMapLevels();
    bool loading = false;
    QuantitySelection sel;
    int repaints = 0, depth = 0, maxDepth = 0;
    LevelsEditorForm f{Form126Profile(), Binding()};

    explicit Editor(QuantitySelection q = Tot()) : sel(q) { Load(); }
    static QuantitySelection Tot() {
        QuantitySelection q;
        q.Tot = true;
        return q;
    }
    static QuantitySelection Distance() {
        QuantitySelection q;
        q.R = true;
        return q;
    }
    LevelsEditorBinding Binding() {
        LevelsEditorBinding b;
        b.Levels = &levels;
        b.Loading = &loading;
        // Asked anew at each call, so a test that assigns e.sel after construction changes what
        // the form sees without rebuilding it.
        b.Selection = [this] { return sel; };
        b.Repaint = [this] { ++repaints; };
        return b;
    }
    void Load() {
        // QuantitySelection::Set() is negative when no quantity is checked. The total's levels
        // then fill the rows, which gives the order check something to work on although nothing
        // will be stored.
        const int set = sel.Set();
        f.LoadLevels(set < 0 ? kTotSet : set);
    }
    LevelSet& Set(int s = kTotSet) { return levels.Set[size_t(s)]; }
    // Rows count from 1 to 10 in Bar and Edit, while a LevelSet counts from 0, so row r holds
    // level r - 1. A bar holds the magnitude in thousandths: -10 in row 10 stands at 10000.
    int Pos(int row) const { return f.Bar[size_t(row)].Position; }
    void Type(int row, const std::string& text) {
        // Setting the text alone changes nothing in the record; EditEnter is what checks it and
        // moves the row.
        f.Edit[size_t(row)] = text;
        f.EditEnter(row);
    }
};

}  // namespace

TEST(LevelsEditor, LoadingPinsBarsAndKeepsTheLevels) {
    Editor e;
    // Each kind of awkward value at once: 150 lies past the bar's end and is pinned at 100000,
    // 4.0004 gives 4000.4 and so position 4000, and 0.5 sits in the negative half. The boxes and
    // the record still keep the exact values.
    e.Set() = {150, 8, 6, 4.0004, 2, 0.5, -4, -6, -8, -10};
    e.repaints = 0;
    e.Load();
    EXPECT_FALSE(e.loading);
    EXPECT_EQ(e.Pos(1), 100000);
    EXPECT_EQ(e.f.Edit[1], "150");
    EXPECT_EQ(e.Pos(4), 4000);
    EXPECT_EQ(e.f.Edit[4], "4.0004");
    EXPECT_EQ(e.Pos(6), 0);  // wrong sign: pinned at zero
    EXPECT_EQ(e.f.Edit[6], "0.5");
    EXPECT_EQ(e.Pos(10), 10000);
    EXPECT_EQ(e.Set(), (LevelSet{150, 8, 6, 4.0004, 2, 0.5, -4, -6, -8, -10}));
    EXPECT_GT(e.repaints, 0);
    // Loading neither reorders nor rounds; moving a bar does.
    e.f.SetPosition(4, 4500);
    // 4500 / 1000 = 4.5 replaces the unrounded 4.0004. Row 1 keeps its 150 although its own bar
    // cannot show it, because moving one row stores that row's level and no other.
    EXPECT_DOUBLE_EQ(e.Set()[3], 4.5);
    EXPECT_DOUBLE_EQ(e.Set()[0], 150);
    // Half-even rounding of the positions.
    e.Set()[2] = 5.0005;  // 5000.5 in thousandths, nearest even 5000
    e.Set()[1] = 7.0015;  // 7001.5, nearest even 7002
    e.Load();
    // The expectation repeats the multiplication instead of naming 5000, since 5.0005 has no exact
    // binary form and the product may fall just beside the half.
    EXPECT_EQ(e.Pos(3), Round(5.0005 * 1000));
    EXPECT_EQ(e.Pos(2), Round(7.0015 * 1000));
}

TEST(LevelsEditor, PositionLevelsMatchTheirThreeDecimalText) {
    for (int p = 0; p <= kLevelScale; ++p) {
        // Compared with exact equality, not EXPECT_DOUBLE_EQ: a level taken from a bar must be the
        // very double that its three-decimal text reads back as, or saving and reloading would
        // change the record. ASSERT stops at the first mismatch rather than reporting one for
        // every position.
        ASSERT_EQ(PositionLevel(p), StrToFloat(Format("%3.3f", {p / 1000.0}))) << p;
        ASSERT_EQ(-PositionLevel(p), StrToFloat(Format("%3.3f", {-p / 1000.0}))) << p;
    }
}

TEST(LevelsEditor, RowsKeepTheirOrder) {
    struct Case {
        const char* what;
        QuantitySelection sel;
        // What is asked for: the 1-based row and the magnitude its bar is sent to. The fields
        // below are what must result, with index counting from 0 and the level carrying its sign.
        int row, position;
        int set, index;
        double level;
        int endPosition;
    };
    QuantitySelection eee;
    eee.EEE = true;
    // Neighbouring levels stay at least 0.001 apart, and the side a row lands on depends on how it
    // offends. Row 2 sent to 12 passes row 1's 10 and stops at 9.999, but sent to exactly 10 it
    // goes to 6.001, just above row 3's 6. Rows 5 and 6 are also held off zero, at 0.001 and
    // -0.001, so neither can change sign.
    const Case cases[] = {
        {"row 2 onto row 1 lands above row 3", Editor::Tot(), 2, 10000, kTotSet, 1, 6.001, 6001},
        {"row 2 beyond row 1", Editor::Tot(), 2, 12000, kTotSet, 1, 9.999, 9999},
        {"row 4 below row 5", Editor::Tot(), 4, 1000, kTotSet, 3, 2.001, 2001},
        {"row 5 at zero", Editor::Tot(), 5, 0, kTotSet, 4, 0.001, 1},
        {"row 6 at zero", Editor::Tot(), 6, 0, kTotSet, 5, -0.001, 1},
        {"row 5 at zero, map group", eee, 5, 0, kEEESet, 4, 0.001, 1},
        {"row 6 at zero, map group", eee, 6, 0, kEEESet, 5, -0.001, 1},
        {"row 7 inside row 6", Editor::Tot(), 7, 1000, kTotSet, 6, -2.001, 2001},
        {"row 10 inside row 9", Editor::Tot(), 10, 3000, kTotSet, 9, -8.001, 8001},
        {"a move in order", Editor::Tot(), 8, 7123, kTotSet, 7, -7.123, 7123},
        {"distance row 10 at zero", Editor::Distance(), 10, 0, kRSet, 9, 0.001, 1},
        {"distance row 10 above row 9", Editor::Distance(), 10, 50000, kRSet, 9, 1.999, 1999},
        {"distance row 6 above row 5", Editor::Distance(), 6, 6000, kRSet, 5, 4.001, 4001},
    };
    for (const Case& c : cases) {
        Editor e(c.sel);
        e.f.SetPosition(c.row, c.position);
        EXPECT_DOUBLE_EQ(e.Set(c.set)[size_t(c.index)], c.level) << c.what;
        // A corrected move has to rewrite bar, box and record together; checking just the level
        // would miss a bar left at the position asked for.
        EXPECT_EQ(e.Pos(c.row), c.endPosition) << c.what;
        EXPECT_EQ(e.f.Edit[size_t(c.row)], FloatToStr(c.level)) << c.what;
    }
}

TEST(LevelsEditor, NoQuantityKeepsOrderButStoresNothing) {
    Editor e;
    // Cleared after construction, so the rows still show the total's levels while the selection
    // now names no set.
    e.sel = QuantitySelection{};
    e.repaints = 0;
    e.f.SetPosition(2, 10000);
    EXPECT_EQ(e.Pos(2), 6001);
    // The bar is corrected to 6001 as usual, yet the box keeps its old text, as the record keeps
    // its old level.
    EXPECT_EQ(e.f.Edit[2], "8");
    EXPECT_EQ(e.levels.Set, DefaultMapLevels().Set);
    EXPECT_GT(e.repaints, 0);
    e.f.SetPosition(5, 0);
    EXPECT_EQ(e.Pos(5), 1);
}

TEST(LevelsEditor, SymmetrizeCopiesOneHalfOntoTheOther) {
    struct Case {
        bool positive;
        LevelSet start, end;
    };
    // The expected values come from mirroring the outermost row first, each against neighbours not
    // yet moved. In the first case row 10 is sent to -10 while row 9 still holds -18, so it stops
    // at -18.001; row 9 is then sent to -8 and stops at -16.001 against row 8's -16. Only row 6
    // reaches its mirror value, -2. One pass can therefore leave the halves unequal when the
    // target half starts far from the source.
    const Case cases[] = {
        {true, {10, 8, 6, 4, 2, -12, -14, -16, -18, -20}, {10, 8, 6, 4, 2, -2, -12.001, -14.001, -16.001, -18.001}},
        {true, {10, 8, 6, 4, 2, -1, -2, -3, -4, -5}, {10, 8, 6, 4, 2, -2, -4, -6, -8, -10}},
        {false, {10, 8, 6, 4, 2, -12, -14, -16, -18, -20}, {20, 18, 16, 14, 12, -12, -14, -16, -18, -20}},
        {false, {10, 8, 6, 4, 2, -1, -2, -3, -4, -5}, {8.001, 6.001, 4.001, 2.001, 1, -1, -2, -3, -4, -5}},
    };
    for (const Case& c : cases) {
        Editor e;
        e.Set() = c.start;
        e.Load();
        // Checked, the positive half is the source; unchecked, the negative one.
        e.f.CheckBox1 = c.positive;
        e.f.Symmetrize();
        for (size_t k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(e.Set()[k], c.end[k]) << c.positive << " " << k;
    }
}

TEST(LevelsEditor, RowsWithNoRoomComeToRest) {
    // Levels edited by hand to a thousandth: rows 2 to 9 (and the distance
    // row 10) have no position between their neighbours.
    for (const QuantitySelection& sel : {Editor::Tot(), Editor::Distance(), QuantitySelection{}}) {
        Editor e(sel);
        const int set = sel.Set() < 0 ? kTotSet : sel.Set();
        // Equal neighbours leave no value strictly between them. The distance set has no negative
        // half, so all ten of its levels are positive, and its row 10 is caught between 0.001 and
        // zero.
        for (size_t k = 0; k < 10; ++k) e.Set(set)[k] = sel.Distance() || k < 5 ? 0.001 : -0.001;
        e.Load();
        const LevelSet before = e.Set(set);
        // Row 1 is left out because it can still move outward, and so can row 10 in the signed
        // sets.
        for (int row = 2; row <= (sel.Distance() ? 10 : 9); ++row)
            for (int p : {0, 2, 500, 100000, 1}) {
                e.f.SetPosition(row, p);
                // With nowhere to go the bar stays exactly where it was put, and the level is not
                // touched. Correcting it against one neighbour would only break the order with the
                // other.
                EXPECT_EQ(e.Pos(row), p) << row;
            }
        EXPECT_EQ(e.Set(set), before);
        e.Type(4, "0.0005");
        EXPECT_EQ(e.Set(set), before);
    }
    // Only the touching rows rest; once a neighbour makes room they move again.
    Editor e;
    // Rows 4 and 5 share 0.001. Row 5 has no room below row 4, but row 4 can rise towards row 3's
    // 6; once it stands at 3, row 5 accepts 0.5.
    e.Set() = {10, 8, 6, 0.001, 0.001, -2, -4, -6, -8, -10};
    e.Load();
    e.f.SetPosition(5, 0);
    EXPECT_DOUBLE_EQ(e.Set()[4], 0.001);
    e.f.SetPosition(4, 3000);
    EXPECT_DOUBLE_EQ(e.Set()[3], 3);
    e.f.SetPosition(5, 500);
    EXPECT_DOUBLE_EQ(e.Set()[4], 0.5);
}

TEST(LevelsEditor, TypedEntry) {
    struct Case {
        const char* what;
        QuantitySelection sel;
        LevelSet start;
        int row;
        const char* text;
        double level;  // the row's level afterwards
        int position;
        const char* shown;
    };
    // Starting sets: the defaults for most cases, and one with a gap between 25 and 20 so that
    // entries in row 2 can miss on either side.
    const LevelSet tot = DefaultMapLevels().Set[kTotSet];
    const LevelSet wide{25, 20, 6, 4, 2, -2, -4, -6, -8, -10};
    const LevelSet r = DefaultMapLevels().Set[kRSet];
    QuantitySelection none;
    // Text is rounded to three decimals and held within 100 before the order check, so 5.0004
    // typed above a 5 becomes 5.000, counts as equal and ends at 5.001. In the two cases without a
    // quantity the level column is the untouched 6: a fitting 7 leaves the bar at 6000, while 9
    // exceeds row 2's 8 and drives the bar to 7999.
    const Case cases[] = {
        {"three decimals", Editor::Tot(), tot, 1, "12.3456", 12.346, 12346, "12.346"},
        {"three decimals, negative half", Editor::Tot(), tot, 10, "-12.3456", -12.346, 12346, "-12.346"},
        {"over the bound", Editor::Tot(), wide, 1, "150", 100, 100000, "100"},
        {"above the outer neighbour", Editor::Tot(), wide, 2, "30", 24.999, 24999, "24.999"},
        {"below the inner neighbour", Editor::Tot(), wide, 2, "5", 6.001, 6001, "6.001"},
        {"negative half beyond the outer", Editor::Tot(), tot, 7, "-7", -5.999, 5999, "-5.999"},
        {"under the bound, negative half", Editor::Tot(), {10, 8, 6, 4, 2, -2, -4, -6, -8, -99}, 10, "-150", -100,
         100000, "-100"},
        {"equal after rounding", Editor::Tot(), {10, 5, 4, 3, 2, -2, -4, -6, -8, -10}, 1, "5.0004", 5.001, 5001,
         "5.001"},
        {"negative into Level_1", Editor::Tot(), tot, 5, "-3", 0.001, 1, "0.001"},
        {"positive into Level_M1", Editor::Tot(), tot, 6, "3", -0.001, 1, "-0.001"},
        {"zero into Level_M1", Editor::Tot(), tot, 6, "0", -0.001, 1, "-0.001"},
        {"distance under the bound", Editor::Distance(), r, 10, "-1", 0.001, 1, "0.001"},
        {"distance in order", Editor::Distance(), r, 4, "6.5", 6.5, 6500, "6.5"},
        {"no quantity, passing", none, tot, 3, "7", 6, 6000, "7"},
        {"no quantity, rejected", none, tot, 3, "9", 6, 7999, "9"},
    };
    for (const Case& c : cases) {
        Editor e(c.sel);
        const int set = c.sel.Set() < 0 ? kTotSet : c.sel.Set();
        e.Set(set) = c.start;
        e.Load();
        // Construction and Load repaint too, so the count starts again here to measure the entry
        // alone.
        e.repaints = 0;
        e.Type(c.row, c.text);
        EXPECT_DOUBLE_EQ(e.Set(set)[size_t(c.row - 1)], c.level) << c.what;
        EXPECT_EQ(e.Pos(c.row), c.position) << c.what;
        EXPECT_EQ(e.f.Edit[size_t(c.row)], c.shown) << c.what;
        EXPECT_GT(e.repaints, 0) << c.what;
        // A corrected entry is not an error; Status is for text that cannot be read as a number.
        EXPECT_TRUE(e.f.Status.empty()) << c.what;
    }
}

TEST(LevelsEditor, TypedEntryThatMovesNothing) {
    // 30 into Level_4 again once it stands one below Level_5.
    Editor e;
    e.Set() = {25, 20, 6, 4, 2, -2, -4, -6, -8, -10};
    e.Load();
    e.Type(2, "30");
    ASSERT_EQ(e.Pos(2), 24999);
    // The correction again gives 24999, where the bar already stands, so nothing moves and the box
    // is not rewritten. Box and level may therefore differ after an entry: "30" shown, 24.999
    // stored.
    e.Type(2, "30");
    EXPECT_DOUBLE_EQ(e.Set()[1], 24.999);
    EXPECT_EQ(e.f.Edit[2], "30");
}

TEST(LevelsEditor, TypedTextThatIsNotANumber) {
    struct Case {
        const char* what;
        int row;
        const char* text;
        int emptied;  // a neighbour box emptied first (0: none)
    };
    const Case cases[] = {
        {"empty", 3, "", 0},           {"lone minus", 3, "-", 0},
        {"two minus signs", 3, "--4", 0}, {"two points", 3, "5.5.5", 0},
        {"minus after digits", 3, "5-", 0}, {"empty neighbour reached", 2, "7", 3},
    };
    for (const Case& c : cases) {
        Editor e;
        // The order check reads the neighbours from their boxes. Typing 7 in row 2 passes row 1's
        // 10, goes on to row 3 and fails on its empty text, just as if the entry itself were
        // unreadable.
        if (c.emptied) e.f.Edit[size_t(c.emptied)].clear();
        // A copy taken before the entry, since a refused entry must leave each bar, the whole
        // record and the typed text as they were.
        const auto bars = e.f.Bar;
        e.repaints = 0;
        e.Type(c.row, c.text);
        EXPECT_FALSE(e.f.Status.empty()) << c.what;
        EXPECT_EQ(e.levels.Set, DefaultMapLevels().Set) << c.what;
        for (int k = 1; k <= 10; ++k) EXPECT_EQ(e.Pos(k), bars[size_t(k)].Position) << c.what;
        EXPECT_EQ(e.repaints, 0) << c.what;
        EXPECT_EQ(e.f.Edit[size_t(c.row)], c.text) << c.what;
    }
    // An empty box the check does not reach never matters.
    Editor e;
    e.f.Edit[3].clear();
    // 11 already exceeds row 1's 10, which settles the result as 9.999 without looking at the
    // empty box.
    e.Type(2, "11");  // rejected by Level_5 before Level_3 is read
    EXPECT_TRUE(e.f.Status.empty());
    EXPECT_EQ(e.Pos(2), 9999);
    // Row 5 is bounded below by zero, not by row 6 across the sign change, so the empty box of row
    // 6 plays no part.
    e.f.Edit[6].clear();
    e.Type(5, "1.5");
    EXPECT_DOUBLE_EQ(e.Set()[4], 1.5);
    EXPECT_TRUE(e.f.Status.empty());
}

TEST(LevelsEditor, KeyFilterAndEnabling) {
    // The filter judges one character at a time and lets Backspace and Enter through. Sequences
    // such as "--4" or "5.5.5" pass it and are left for EditEnter to refuse.
    for (char c : std::string("0123456789-.\b\r")) EXPECT_TRUE(LevelsEditorForm::KeyAllowed(c)) << int(c);
    for (char c : std::string("aE+, e/")) EXPECT_FALSE(LevelsEditorForm::KeyAllowed(c)) << c;
    Editor e;
    // Grey, every control says what it waits for.
    e.f.DisableAll(kLevelsWaitForSingleColumns);
    EXPECT_FALSE(e.f.Enabled);
    EXPECT_EQ(e.f.Why, kLevelsWaitForSingleColumns);
    EXPECT_FALSE(e.f.SymmetrizeEnabled);
    EXPECT_EQ(e.f.SymmetrizeWhy(), kLevelsWaitForSingleColumns);
    e.f.EnableAll();
    EXPECT_TRUE(e.f.SymmetrizeEnabled);
    EXPECT_EQ(e.f.Why, "");
    EXPECT_EQ(e.f.SymmetrizeWhy(), "");
    e.sel = Editor::Distance();
    e.f.EnableAll();
    EXPECT_TRUE(e.f.Enabled);
    // The rows can be edited but Symmetrize stays grey: distances are all positive, so there is no
    // opposite half to copy onto.
    EXPECT_FALSE(e.f.SymmetrizeEnabled);
    EXPECT_NE(e.f.SymmetrizeWhy().find("distance"), std::string::npos);
}

// ---- FMO2DMap.ini ----------------------------------------------------------------------

namespace {

std::string Unix(std::string text) {
    // Dropping carriage returns lets the searches below use "\n" whichever line ending the file
    // was written with.
    std::erase(text, '\r');
    return text;
}

}  // namespace

TEST(MapLevelsFile, Reading) {
    vxtest::TempDir home;
    const auto path = home / "FMO2DMap.ini";
    vxtest::WriteText(path, "[R_Levels]\nR_1=0.5\n");
    IniFile ini(path);
    MapLevels m = ReadMapLevels(ini);
    MapLevels expected = DefaultMapLevels();
    // Key numbers fall as the index rises: R_10 is index 0 and R_1 index 9. In the signed sets _5
    // is index 0 and _M5 index 9. Keys the file lacks keep their defaults, hence the comparison
    // with a default record changed in one place.
    expected.Set[kRSet][9] = 0.5;
    EXPECT_EQ(m.Set, expected.Set);
    EXPECT_EQ(m.Comment_Levels, "My predefined levels #1");
    EXPECT_EQ(m.Form126_Top, 450);
    EXPECT_EQ(m.Form126_Left, 680);
    // Values that are no finite numbers read as their defaults.
    for (const char* text : {"ten", "NAN", "INF", "-inf", "1e999", ""}) {
        // Readable keys follow the bad one, in its own section and in the next, to show that an
        // unusable value costs only itself.
        vxtest::WriteText(path, std::string("[Tot_Levels]\nTot_5=") + text + "\nTot_4=7.5\n[Gsol_Levels]\nGsol_M5=-3\n");
        IniFile again(path);
        m = ReadMapLevels(again);
        EXPECT_DOUBLE_EQ(m.Set[kTotSet][0], 10) << text;
        EXPECT_DOUBLE_EQ(m.Set[kTotSet][1], 7.5) << text;
        EXPECT_DOUBLE_EQ(m.Set[kGsolSet][9], -3) << text;
    }
    // Each map reads its own editor's place and leaves the other's.
    vxtest::WriteText(path, "[Position]\nForm126_Top=11\nForm126_Left=12\nForm161_Top=21\nForm161_Left=0x16\n");
    IniFile places(path);
    m = DefaultMapLevels();
    // This overload fills an existing record. Form126_Top stays at the default 450 although the
    // file says 11, and the hexadecimal 0x16 is read as 22.
    ReadMapLevels(places, LevelsEditorId::PartitionAnalysis, m);
    EXPECT_EQ(m.Form161_Top, 21);
    EXPECT_EQ(m.Form161_Left, 22);
    EXPECT_EQ(m.Form126_Top, 450);
}

TEST(MapLevelsFile, SavingWritesTheTenEditedSetsInOrder) {
    vxtest::TempDir home;
    const auto path = home / "FMO2DMap.ini";
    IniFile ini(path);
    MapLevels m = DefaultMapLevels();
    // A changed level in a set that saving does not write; its absence from the text is checked
    // below.
    m.Set[kGsolSet][0] = 99;
    // An empty string means success; a failure returns its message.
    ASSERT_EQ(SaveMapLevels(ini, LevelsEditorId::Pieda, 430, 378, m), "");
    const std::string text = Unix(vxtest::ReadAll(path));
    // The closing "\n" in some of these pins the end of the value: without it "R_10=10" would also
    // match "R_10=100".
    for (const char* line : {"Form126_Top=430", "Form126_Left=378", "Comment_Levels=My predefined levels #1",
                             "Q_1=0.01\n", "Tot_M5=-10\n", "R_10=10\n", "DeltaQ_M5=-0.05\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    for (const char* absent : {"Gsol", "Ebs", "Erc", "Form161"}) EXPECT_EQ(text.find(absent), std::string::npos);
    std::vector<std::string> sections = ini.ReadSections();
    EXPECT_EQ(sections, (std::vector<std::string>{"Position", "Comment", "Tot_Levels", "Ees_Levels", "Eex_Levels",
                                                  "Ectmix_Levels", "Edisp_Levels", "Q_Levels", "R_Levels",
                                                  "EEE_Levels", "dDV_Levels", "DeltaQ_Levels"}));
    EXPECT_EQ(ini.ReadSection("R_Levels")[0], "R_10");
    EXPECT_EQ(ini.ReadSection("Tot_Levels")[5], "Tot_M1");
    // What a save writes reads back as it was.
    m.Set[kEEESet][3] = 2.125;
    m.Set[kdDVSet][6] = -0.001;
    m.Comment_Levels = "mine";
    ASSERT_EQ(SaveMapLevels(ini, LevelsEditorId::Pieda, 1, 2, m), "");
    MapLevels back = ReadMapLevels(IniFile(path));
    // Gsol was not saved, so it reads back as the default. Putting the 99 in by hand lets all sets
    // be compared at once.
    back.Set[kGsolSet][0] = 99;
    EXPECT_EQ(back.Set, m.Set);
    EXPECT_EQ(back.Comment_Levels, "mine");
}

TEST(MapLevelsFile, SavingKeepsWhatItDoesNotWrite) {
    vxtest::TempDir home;
    const auto path = home / "FMO2DMap.ini";
    const std::string gsol = "[Gsol_Levels]\nGsol_5=12\nGsol_M5=-12\n";
    // Position holds another key and the other editor's place, so this also shows that saving
    // changes single keys and does not replace the section.
    vxtest::WriteText(path, "[Position]\nForm126_Top=5\nForm126_Left=6\nNote=x\n" + gsol + "[Other]\nA=1\n");
    IniFile ini(path);
    ASSERT_EQ(SaveMapLevels(ini, LevelsEditorId::PartitionAnalysis, 70, 80, DefaultMapLevels()), "");
    const std::string text = Unix(vxtest::ReadAll(path));
    // Searched as one block, so the untouched section must keep its header, key order and number
    // text.
    EXPECT_NE(text.find(gsol), std::string::npos);
    EXPECT_NE(text.find("[Other]\nA=1\n"), std::string::npos);
    EXPECT_EQ(ini.ReadInteger("Position", "Form126_Top", 0), 5);
    EXPECT_EQ(ini.ReadInteger("Position", "Form126_Left", 0), 6);
    EXPECT_EQ(ini.ReadInteger("Position", "Form161_Top", 0), 70);
    EXPECT_EQ(ini.ReadInteger("Position", "Form161_Left", 0), 80);
    EXPECT_EQ(ini.ReadString("Position", "Note", ""), "x");
}

TEST(MapLevelsFile, AFailedSaveNamesTheFileAndWritesNothing) {
    vxtest::TempDir home;
    vxtest::WriteText(home / "plain", "not a folder");
    // A path below a regular file cannot be created, whatever the user's rights, which makes the
    // failure certain on any machine.
    const auto path = home / "plain" / "FMO2DMap.ini";
    IniFile ini(path);
    const std::string message = SaveMapLevels(ini, LevelsEditorId::Pieda, 1, 2, DefaultMapLevels());
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    EXPECT_EQ(vxtest::ReadAll(home / "plain"), "not a folder");
}

// ---- the editor of a loaded output ------------------------------------------------------

TEST(LevelsEditorOutput, DrivenByTheChartAndTheMap) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    vxtest::SaveSession t;
    Session& s = t.s;
    s.Load.CurrentFileName = vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.log").string();
    LoadGamessOutput4FMO(s);
    // Asserted before the pointers are dereferenced. The reference e taken next is valid until
    // ReleasePiedaChart drops the form, so nothing may use it after that call.
    ASSERT_TRUE(s.Fmo.Form126);
    LevelsEditorForm& e = *s.Fmo.Form126;
    PiedaChartForm& chart = *s.Fmo.Form110;
    PairMapForm& map = *s.Fmo.Form118;
    EXPECT_EQ(e.Top, 430);
    EXPECT_EQ(e.Left, 378);
    EXPECT_EQ(e.Bar[1].Position, 10000);
    // The map's band of a pair follows a level moved in the editor.
    map.Update();
    // Grid.At counts column and row from 0. Update has to run before each reading, because the
    // cells hold the bands of the last update.
    const int before = map.Grid.At(2, 0);  // pair (3, 1): Level +1
    EXPECT_EQ(before, kLevelP1);
    e.SetPosition(5, 100);
    EXPECT_DOUBLE_EQ(s.Fmo.Levels.Set[kTotSet][4], 0.1);
    map.Update();
    EXPECT_NE(map.Grid.At(2, 0), before);
    // The map's distance box loads the distances and turns "Symmetrize" off.
    map.SetCheck(2, true);
    EXPECT_EQ(e.Bar[1].Position, 10000);
    // Row 10 is the telling one: the total and distance sets both start at 10, but end at -10 and
    // 1, so the bar goes from 10000 to 1000.
    EXPECT_EQ(e.Bar[10].Position, 1000);
    EXPECT_FALSE(e.SymmetrizeEnabled);
    map.SetCheck(2, false);
    EXPECT_TRUE(e.SymmetrizeEnabled);
    // The charge transfer box loads the Q levels; the stacked columns disable the editor.
    chart.SetCheck(9, true);
    EXPECT_EQ(e.Edit[1], "0.05");
    EXPECT_EQ(e.Bar[10].Position, 50);
    chart.SetCheck(11, true);
    EXPECT_FALSE(e.Enabled);
    chart.SetCheck(11, false);
    EXPECT_TRUE(e.Enabled);
    // Leaving the stacked columns brings back the total's levels, not the charge transfer levels
    // shown before them.
    EXPECT_EQ(e.Edit[1], "10");
    // The chart's closing drops the editor and keeps its place.
    e.Top = 12;
    e.Left = 34;
    ReleasePiedaChart(s);
    EXPECT_FALSE(s.Fmo.Form126);
    // The default of 0 differs from both expected values, so a place that was not written would
    // fail here.
    EXPECT_EQ(s.Ini("WinPos.ini").ReadInteger("Form126", "F126_T", 0), 12);
    EXPECT_EQ(s.Ini("WinPos.ini").ReadInteger("Form126", "F126_L", 0), 34);
}
