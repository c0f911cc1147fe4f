// Label texts per mode, the label menu commands, glyph codes, and the logic
// of the "Label Properties" window.
#include <gtest/gtest.h>

#include "session/MenuTable.h"
#include "session/Session.h"
#include "render/Labels.h"

namespace vx {
namespace {

// Atoms numbered 1..n, carbon except atom 3 (oxygen), all labelled; atom 2 has no site label.
void LabelAtoms(Session& s, int n) {
    // Serials run one ahead of the index, so index 4 is atom 5 with site label S5. Index 1 gets an
    // empty site label and index 2 is the only oxygen; the expected texts below rest on both.
    Molecule& m = s.Mol;
    m.MaxAtmNum = n;
    m.AtomSerial.clear();
    m.AtomElement.clear();
    m.AtomSiteLabel.clear();
    for (int i = 0; i < n; ++i) {
        m.AtomSerial.push_back(i + 1);
        m.AtomElement.push_back(i == 2 ? "O" : "C");
        m.AtomSiteLabel.push_back(i == 1 ? "" : "S" + std::to_string(i + 1));
    }
    m.AtomX.assign(size_t(n), 0.0);
    m.AtomY.assign(size_t(n), 0.0);
    m.AtomZ.assign(size_t(n), 0.0);
    m.AtomVisible.assign(size_t(n), true);
}

// Each test gets its own session with the menu table loaded and twelve labelled atoms, so checks,
// ranges and the repaint count never carry over from one test to the next.
struct AtomLabels : ::testing::Test {
    Session s;
    AtomLabels() {
        LoadMenuTable(s.Menu);
        LabelAtoms(s, 12);
    }
    // Chooses an item as a click does: the check toggles, then the command.
    void Click(const char* item, void (*cmd)(Session&)) {
        ToggleMenuItem(s.Menu, item);
        cmd(s);
    }
};

TEST_F(AtomLabels, TextPerMode) {
    // The atom field is a zero-based index while the text shows the serial: index 11 with numbers
    // and symbols on gives C12.
    struct Case {
        bool numbers, symbols, site;
        int atom;
        const char* expect;
    } cases[] = {
        {true, true, false, 11, "C12"}, {true, false, false, 11, "12"}, {false, true, false, 11, "C"},
        {false, true, false, 2, "O"},   {true, true, false, 2, "O3"},   {false, false, true, 4, "S5"},
        {true, true, true, 4, "S5"},    // the site labels come first
        {false, false, true, 1, ""},    // no site label: nothing drawn
        {false, false, false, 0, ""},
    };
    for (const auto& c : cases) {
        s.Scene.ShowAtomNumbers = c.numbers;
        s.Scene.ShowAtomSymbols = c.symbols;
        s.Mol.ShowSiteLabels = c.site;
        EXPECT_EQ(AtomLabelText(s, c.atom), c.expect) << c.numbers << c.symbols << c.site << " atom " << c.atom;
    }
}

TEST_F(AtomLabels, TextListFollowsTheLabelledAtoms) {
    s.Scene.ShowAtomSymbols = true;
    // An atom that is not labelled keeps its place in the list with an empty text, so the list can
    // still be indexed by atom.
    s.Mol.AtomVisible[0] = false;
    const std::vector<std::string> t = AtomLabelTexts(s);
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(t[0], "");
    EXPECT_EQ(t[1], "C");
    EXPECT_EQ(t[2], "O");
    s.Scene.ShowAtomSymbols = false;
    for (const auto& text : AtomLabelTexts(s)) EXPECT_EQ(text, "");
    // Short per-atom arrays never reach past their end.
    s.Scene.ShowAtomNumbers = true;
    // Only the serials shrink; the molecule still counts twelve atoms. Index 5 then has no serial
    // to show and must give an empty text.
    s.Mol.AtomSerial.resize(3);
    EXPECT_EQ(AtomLabelTexts(s)[5], "");
    EXPECT_EQ(VertexLabelText(0), "1");
}

TEST_F(AtomLabels, SiteLabelsExcludeNumbersAndSymbols) {
    s.Menu.SetEnabled("ShowatomsitelabelofCIF1", true);
    Click("ShowAtomNumber1", ShowAtomNumber1Click);
    Click("ShowAtomSymbols1", ShowAtomSymbols1Click);
    EXPECT_TRUE(s.Scene.ShowAtomNumbers && s.Scene.ShowAtomSymbols);
    EXPECT_EQ(AtomLabelText(s, 11), "C12");

    Click("ShowatomsitelabelofCIF1", ShowatomsitelabelofCIF1Click);
    EXPECT_TRUE(s.Mol.ShowSiteLabels);
    EXPECT_TRUE(s.Menu.Checked("ShowatomsitelabelofCIF1"));
    EXPECT_FALSE(s.Scene.ShowAtomNumbers || s.Scene.ShowAtomSymbols);
    EXPECT_FALSE(s.Menu.Checked("ShowAtomNumber1") || s.Menu.Checked("ShowAtomSymbols1"));

    // The exclusion works both ways: turning symbols on clears the site labels and their menu
    // check.
    Click("ShowAtomSymbols1", ShowAtomSymbols1Click);
    EXPECT_TRUE(s.Scene.ShowAtomSymbols);
    EXPECT_FALSE(s.Mol.ShowSiteLabels);
    EXPECT_FALSE(s.Menu.Checked("ShowatomsitelabelofCIF1"));
    // Turning symbols off again leaves the site labels off.
    Click("ShowAtomSymbols1", ShowAtomSymbols1Click);
    EXPECT_FALSE(s.Scene.ShowAtomSymbols || s.Mol.ShowSiteLabels);
    EXPECT_FALSE(s.Menu.Checked("ShowAtomSymbols1"));
    // One repaint for each of the five clicks above.
    EXPECT_EQ(s.RepaintCount, 5);
}

TEST(LabelGlyphs, LowByteOfEachCharacter) {
    // One code per character, not per byte: C3 A9 decodes to U+00E9 and gives the single code E9,
    // and U+20AC keeps only AC. A zero low byte still yields a code, while a lead byte without its
    // continuation passes through as it is.
    EXPECT_EQ(LabelGlyphCodes("C12"), (std::vector<unsigned char>{'C', '1', '2'}));
    EXPECT_EQ(LabelGlyphCodes("\xC3\xA9"), (std::vector<unsigned char>{0xE9}));         // U+00E9
    EXPECT_EQ(LabelGlyphCodes("\xE2\x82\xAC"), (std::vector<unsigned char>{0xAC}));     // U+20AC
    EXPECT_EQ(LabelGlyphCodes("\xF0\x9F\x98\x80"), (std::vector<unsigned char>{0x00}));  // U+1F600
    EXPECT_EQ(LabelGlyphCodes("a\xC3"), (std::vector<unsigned char>{'a', 0xC3}));       // cut sequence
    EXPECT_TRUE(LabelGlyphCodes("").empty());
}

TEST_F(AtomLabels, RangeTakesEitherOrder) {
    // The bounds are one-based and inclusive. 10 and 5 are swapped to 5 to 10, which is indices 4
    // to 9, and the labels outside are cleared.
    EXPECT_TRUE(SetLabelRange(s, "10", "5"));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(bool(s.Mol.AtomVisible[size_t(i)]), i >= 4 && i <= 9) << i;
    const std::vector<bool> before = s.Mol.AtomVisible;
    EXPECT_FALSE(SetLabelRange(s, "x", "5"));
    EXPECT_EQ(s.Mol.AtomVisible, before);
    EXPECT_TRUE(SetLabelRange(s, "12", "40"));  // past the last atom: up to it
    EXPECT_TRUE(s.Mol.AtomVisible[11]);
    EXPECT_FALSE(s.Mol.AtomVisible[10]);
}

TEST_F(AtomLabels, WindowOpensAndCancelRestores) {
    s.Set.Label.LB_Size = 0.2;
    s.Set.Label.LB_dX = 0.125;  // 12.5 rounds to 12
    s.Set.Label.LB_Red = 1.5;   // past the bar's range
    SetLabelRange(s, "3", "7");
    // The backup holds the labelled range as zero-based ends, so atoms 3 to 7 become 2 and 6.
    const LabelPropertiesBackup b = LabelPropertiesOpen(s);
    EXPECT_FALSE(s.Menu.Enabled("LabelProperties1"));
    EXPECT_EQ(b.tmpL, 2);
    EXPECT_EQ(b.tmpH, 6);
    EXPECT_TRUE(b.AnyLabelled);
    EXPECT_EQ(LabelBarPosition(s, 7), 20);
    EXPECT_EQ(LabelBarPosition(s, 4), 12);
    EXPECT_EQ(LabelBarPosition(s, 1), 150);

    // The first number picks the setting and the second is in hundredths. Bar 7 returns the scaled
    // value as text, but bar 2 returns the bare position 40 while 0.4 is stored.
    EXPECT_EQ(LabelBarChanged(s, 7, 55), "0.55");
    EXPECT_EQ(LabelBarChanged(s, 2, 40), "40");
    EXPECT_EQ(LabelBarChanged(s, 5, -30), "-0.3");
    EXPECT_DOUBLE_EQ(s.Set.Label.LB_Size, 0.55);
    EXPECT_DOUBLE_EQ(s.Set.Label.LB_Green, 0.4);
    EXPECT_DOUBLE_EQ(s.Set.Label.LB_dY, -0.3);
    SetLabelRange(s, "1", "12");

    // The saved values come back exactly, not by way of the bars: position 12 would turn 0.125
    // into 0.12, yet 0.125 is expected.
    LabelPropertiesCancel(s, b);
    EXPECT_EQ(s.Set.Label.LB_Size, 0.2);
    EXPECT_EQ(s.Set.Label.LB_Green, 1.0);
    EXPECT_EQ(s.Set.Label.LB_dY, 0.0);
    EXPECT_EQ(s.Set.Label.LB_dX, 0.125);
    EXPECT_EQ(s.Set.Label.LB_Red, 1.5);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(bool(s.Mol.AtomVisible[size_t(i)]), i >= 2 && i <= 6) << i;
    EXPECT_TRUE(s.Menu.Enabled("LabelProperties1"));
}

TEST_F(AtomLabels, CancelWithNothingLabelledAtOpening) {
    s.Mol.AtomVisible.assign(12, false);
    const LabelPropertiesBackup b = LabelPropertiesOpen(s);
    // Ends of 0 and 0 would also describe a range of the first atom alone; this flag tells the two
    // apart, so cancelling clears every label instead of leaving one.
    EXPECT_FALSE(b.AnyLabelled);
    EXPECT_EQ(b.tmpL, 0);
    EXPECT_EQ(b.tmpH, 0);
    SetLabelRange(s, "1", "4");
    LabelPropertiesCancel(s, b);
    for (bool v : s.Mol.AtomVisible) EXPECT_FALSE(v);
}

}  // namespace
}  // namespace vx
