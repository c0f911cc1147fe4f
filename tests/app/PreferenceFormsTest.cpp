// The preference windows' logic, driven as their controls would drive it.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "app/PreferenceForms.h"
#include "app/SettingsWriter.h"
#include "session/MenuTable.h"
#include "session/Session.h"
#include "common/IniFile.h"
#include "common/Text.h"

using namespace vx;

namespace {

// A carbon and a hydrogen atom, ball-and-stick.
void TwoAtoms(Session& s) {
    Molecule& m = s.Mol;
    m.MaxAtmNum = 2;
    m.AtomElement = {"C", "H"};
    m.AtomBallRadius = {0, 0};
    // The shown radii start at 0, so a value found there later can only come from a radius
    // refresh.
    m.AtomRadius = {0, 0};
    m.AtomCPKRadius = {1.7, 1.2};
}

// Returns a reference into the session's own table, so tests can also plant values through it. The
// index is used as it comes, so sym must be an element the table has.
ElementProps& El(Session& s, const char* sym) { return s.Elements.E[size_t(s.Elements.IndexOf(sym))]; }

// The folder is declared before the session because members are built in that order and the
// session needs the path. They are destroyed in reverse, so the session goes before its folder.
struct PrefFormsFixture {
    vxtest::TempDir dir;
    Session s{dir.path()};
    PrefFormsFixture() {
        LoadMenuTable(s.Menu);
        TwoAtoms(s);
    }
};

}  // namespace

// A session without atoms refuses to open the window, says why in one message and leaves the menu
// item enabled, since no window took it over.
TEST(AtomProperties, OpeningNeedsAModel) {
    Session s;
    LoadMenuTable(s.Menu);
    AtomPropertiesForm f(s);
    EXPECT_FALSE(f.Open());
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_EQ(s.scripted().messages[0], "Load molecular model before changing atom properties.");
    EXPECT_TRUE(s.Menu.Enabled("AtomProperties1"));
}

TEST(AtomProperties, ChoosingAnElementShowsItsValuesWithoutChangingThem) {
    PrefFormsFixture x;
    AtomPropertiesForm f(x.s);
    ASSERT_TRUE(f.Open());
    EXPECT_FALSE(x.s.Menu.Enabled("AtomProperties1"));
    for (const auto& b : f.Bars) EXPECT_FALSE(b.Enabled);

    f.ComboBox1Change("H");
    // A bar position is the value times 100: 0.93 gives 93 and 0.23 gives 23. Bars 0 to 2 are the
    // colour, bar 3 the ball radius.
    const int pos[] = {100, 100, 93, 23};
    const char* text[] = {"1", "1", "0.93", "0.23"};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(f.Bars[k].Enabled);
        EXPECT_EQ(f.Bars[k].Position, pos[k]);
        EXPECT_EQ(f.Bars[k].Edit, text[k]);
    }
    // Loading the bars may write the value back, so this holds because 0.93 and 0.23 lie exactly
    // on a bar step.
    EXPECT_EQ(El(x.s, "H").Color[2], 0.93f);
    EXPECT_EQ(El(x.s, "H").Ball, 0.23);
}

TEST(AtomProperties, SlidersAreLiveAndLowerCaseNamesNoElement) {
    PrefFormsFixture x;
    AtomPropertiesForm f(x.s);
    ASSERT_TRUE(f.Open());
    f.ComboBox1Change("C");
    // Counted after the element is chosen, since filling the bars may repaint too.
    const int paints = x.s.RepaintCount;
    f.MoveBar(0, 80);
    EXPECT_EQ(El(x.s, "C").Color[0], 0.8f);
    EXPECT_EQ(f.Bars[0].Edit, "0.8");
    EXPECT_EQ(x.s.RepaintCount, paints + 1);
    f.MoveBar(3, 45);
    EXPECT_EQ(El(x.s, "C").Ball, 0.45);
    EXPECT_EQ(x.s.Mol.AtomRadius[0], 0.45);  // the radius refresh reached the atom
    f.MoveBar(3, 45);                         // same position: no handler
    // Three moves of which the last changes nothing, so two repaints in all.
    EXPECT_EQ(x.s.RepaintCount, paints + 2);

    // "cl" names no element: sliders enabled, no table entry changes.
    const ElementTable before = x.s.Elements;
    f.ComboBox1Change("cl");
    for (const auto& b : f.Bars) EXPECT_TRUE(b.Enabled);
    // Both moves go to new positions, so the handlers do run, but with no element behind them. The
    // loop compares the whole table with the copy taken before the choice.
    f.MoveBar(0, 3);
    f.MoveBar(3, 99);
    for (size_t i = 0; i < before.E.size(); ++i) {
        EXPECT_EQ(x.s.Elements.E[i].Color, before.E[i].Color);
        EXPECT_EQ(x.s.Elements.E[i].Ball, before.E[i].Ball);
    }
}

TEST(AtomProperties, ValuesOffTheScaleAreClampedOrRoundedWhenTheSliderMoves) {
    PrefFormsFixture x;
    // 1.2 lies past the end of the bar, which stops at 100, that is 1.0.
    El(x.s, "Br").Ball = 1.2;
    El(x.s, "Br").Color[0] = 0.125f;  // 12.5 rounds to 12
    El(x.s, "Br").Color[1] = 0.375f;  // 37.5 rounds to 38
    AtomPropertiesForm f(x.s);
    ASSERT_TRUE(f.Open());
    f.ComboBox1Change("Br");
    // Choosing the element moves the bar, and its handler stores the bar's value: 1.2 becomes
    // position 100 and the table now holds 1.0. The box still shows the value from before the
    // clamp.
    EXPECT_EQ(f.Bars[3].Position, 100);
    EXPECT_EQ(f.Bars[3].Edit, "1.2");
    EXPECT_EQ(El(x.s, "Br").Ball, 1.0);
    EXPECT_EQ(f.Bars[0].Edit, "0.12");
    EXPECT_EQ(El(x.s, "Br").Color[0], 0.12f);
    EXPECT_EQ(f.Bars[1].Position, 38);

    // A slider that does not move keeps the stored value in full precision.
    AtomPropertiesForm g(x.s);
    // The bar already stands where 0.125 would put it, since 12.5 rounds to 12. Nothing moves, no
    // handler runs, and the table keeps 0.125 instead of 0.12.
    g.Bars[0].Position = 12;
    El(x.s, "Br").Color[0] = 0.125f;
    g.ComboBox1Change("Br");
    EXPECT_EQ(El(x.s, "Br").Color[0], 0.125f);
}

TEST(AtomProperties, CancelAfterLoadDefaultRestoresTheOpeningValues) {
    PrefFormsFixture x;
    // Values unlike the defaults, alpha included, so that the defaults and the opening values can
    // be told apart below.
    El(x.s, "C").Color = {0.1f, 0.2f, 0.3f, 0.5f};
    El(x.s, "C").Ball = 0.7;
    AtomPropertiesForm f(x.s);
    ASSERT_TRUE(f.Open());
    f.ComboBox1Change("C");
    // Loading the defaults also drops the chosen element: the combo box is blank and the colour
    // bars are disabled, while the ball bar stays enabled.
    f.Button4Click();
    EXPECT_EQ(f.ComboText, "");
    EXPECT_FALSE(f.Bars[0].Enabled);
    EXPECT_EQ(f.Bars[0].Edit, "");
    EXPECT_TRUE(f.Bars[3].Enabled);
    EXPECT_EQ(El(x.s, "C").Color, (RGBA{0, 0.41f, 0.36f, 1}));
    EXPECT_EQ(El(x.s, "C").Ball, 0.33);
    // Cancel goes back to what the table held when the window opened, not to the defaults just
    // loaded, and refreshes the atoms' radii with it.
    f.Button2Click();
    EXPECT_EQ(El(x.s, "C").Color, (RGBA{0.1f, 0.2f, 0.3f, 0.5f}));
    EXPECT_EQ(El(x.s, "C").Ball, 0.7);
    EXPECT_EQ(x.s.Mol.AtomRadius[0], 0.7);
    EXPECT_TRUE(f.Closed);
    EXPECT_TRUE(x.s.Menu.Enabled("AtomProperties1"));
}

TEST(AtomProperties, SaveWritesColorAndBallButNeverCPK) {
    PrefFormsFixture x;
    // An older file with a value in each of two sections. Saving must replace H_Ball and leave
    // H_CPK as it is.
    vxtest::WriteText(x.dir / "AtomProp.ini", "[CPK]\r\nH_CPK=9\r\n[Ball]\r\nH_Ball=5\r\n");
    AtomPropertiesForm f(x.s);
    ASSERT_TRUE(f.Open());
    f.Button4Click();
    ASSERT_TRUE(f.Button3Click());
    IniFile ini(x.dir / "AtomProp.ini");
    // 88 table entries with four colour components each make 352 colour keys; the ball radius has
    // one key per entry.
    EXPECT_EQ(ini.ReadSection("Color").size(), 352u);
    EXPECT_EQ(ini.ReadSection("Ball").size(), 88u);
    // The colour is a single, written after widening to a double, so 0.93 shows its rounding at 15
    // digits. The ball radius is a double and stays 0.23.
    EXPECT_EQ(ini.ReadString("Color", "H_Color[2]", ""), "0.930000007152557");
    EXPECT_EQ(ini.ReadString("Color", "Br_Color[3]", ""), "1");
    EXPECT_EQ(ini.ReadString("Color", "C_Color[0]", ""), "0");
    EXPECT_EQ(ini.ReadString("Ball", "H_Ball", ""), "0.23");
    EXPECT_EQ(ini.ReadString("Ball", "Du_Ball", ""), "1");
    EXPECT_EQ(ini.ReadSection("CPK").size(), 1u);
    EXPECT_EQ(ini.ReadString("CPK", "H_CPK", ""), "9");
    // Sections already in the file keep their places and the new one goes to the end.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"CPK", "Ball", "Color"}));
    EXPECT_FALSE(f.Closed);

    // A file that cannot be written: reported, nothing claimed.
    PrefFormsFixture y;
    // A folder with the file's name makes the write fail on any platform, without a need for file
    // permissions.
    std::filesystem::create_directory(y.dir / "AtomProp.ini");
    AtomPropertiesForm g(y.s);
    EXPECT_FALSE(g.Button3Click());
    ASSERT_FALSE(y.s.log.Lines().empty());
    EXPECT_NE(y.s.log.Lines().back().find("Cannot write"), std::string::npos);
}

TEST(BondProperties, OpeningRoundsToTheBarsAndCancelRestoresExactValues) {
    PrefFormsFixture x;
    Settings& t = x.s.Set;
    // The values are chosen off the bars' steps or past their ends, so that opening has to change
    // them and Cancel has something exact to bring back.
    t.BondRadius = 1.37;
    t.H_BondCriterion = 2.5;
    t.H_BondAngleCriterion = 120.4;
    t.Bond_Color = {0.333f, 0.5f, 0.5f, 0.25f};
    BondPropertiesForm f(x.s);
    f.Open();
    EXPECT_FALSE(x.s.Menu.Enabled("BondProperties1"));
    // 1.37 is past the end of the bar, so opening alone already sets the bond radius to 1.0.
    // Unlike the ball radius in the atom window, the box shows the clamped value.
    EXPECT_EQ(f.Bar(4).Position, 100);
    EXPECT_EQ(f.Bar(4).Edit, "1");
    EXPECT_EQ(t.BondRadius, 1.0);
    EXPECT_EQ(f.Bar(9).Edit, "2.5");
    // The angle bar works in whole degrees, so 120.4 becomes 120 in the bar, the box and the
    // setting.
    EXPECT_EQ(f.Bar(10).Position, 120);
    EXPECT_EQ(f.Bar(10).Edit, "120");
    EXPECT_EQ(t.H_BondAngleCriterion, 120.0);
    EXPECT_EQ(t.Bond_Color[0], 0.33f);
    EXPECT_EQ(f.Bar(13).Position, 2);
    EXPECT_EQ(f.Bar(5).Edit, "2.1");
    EXPECT_EQ(f.Bar(12).Edit, "2.7");
    EXPECT_EQ(f.Bar(11).Edit, "1.5");

    // This bar has 100 steps to the unit, so position 300 is a criterion of 3.0.
    f.MoveBar(5, 300);
    f.MoveBar(13, 7);
    f.CheckBox1Click(false);
    EXPECT_EQ(t.BondCriterion, 3.0);
    // The width and the broken-line flag live in the scene and not in the settings, and Cancel
    // leaves them as they were last set.
    EXPECT_EQ(x.s.Scene.HBondLineWidth, 7);
    EXPECT_FALSE(x.s.Scene.HBondBrokenLine);
    f.Button2Click();
    EXPECT_EQ(t.BondRadius, 1.37);
    EXPECT_EQ(t.BondCriterion, 2.1);
    EXPECT_EQ(t.H_BondAngleCriterion, 120.4);
    EXPECT_EQ(t.Bond_Color, (RGBA{0.333f, 0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(x.s.Scene.HBondLineWidth, 7);  // line style is not restored
    EXPECT_FALSE(x.s.Scene.HBondBrokenLine);
    EXPECT_TRUE(x.s.Menu.Enabled("BondProperties1"));
}

TEST(BondProperties, CriteriaDoNotRepaintColoursDo) {
    PrefFormsFixture x;
    BondPropertiesForm f(x.s);
    f.Open();
    const int paints = x.s.RepaintCount;
    // One step up from wherever each bar stands, so that its handler runs. These bars hold the
    // bond criteria, and moving them must not repaint.
    for (int n : {5, 9, 10, 11, 12}) f.MoveBar(n, f.Bar(n).Position + 1);
    EXPECT_EQ(x.s.RepaintCount, paints);
    // Sends each bar to its lowest position, or one above if it is already there. The position
    // therefore changes every time, and eight bars give exactly eight repaints.
    for (int n : {1, 2, 3, 4, 6, 7, 8, 13}) f.MoveBar(n, f.Bar(n).Position == f.Bar(n).Min ? f.Bar(n).Min + 1 : f.Bar(n).Min);
    EXPECT_EQ(x.s.RepaintCount, paints + 8);
}

// Apply copies the bond radius to the atoms only where the atoms are drawn as thick as the bonds,
// under Stick1 and SeeThrough1. In the other two styles the atom radius must not take the stick
// value.
TEST(BondProperties, ApplySetsStickRadiiOnlyInThePlainOrDottedStickStyle) {
    struct Case {
        const char* item;
        bool stick;
    } cases[] = {{"Stick1", true}, {"SeeThrough1", true}, {"SeeThrough2", false}, {"BallAndStick1", false}};
    for (const auto& c : cases) {
        PrefFormsFixture x;
        ToggleMenuItem(x.s.Menu, c.item);
        BondPropertiesForm f(x.s);
        f.Open();
        f.MoveBar(4, 30);
        f.Button1Click();
        EXPECT_TRUE(f.Closed);
        EXPECT_TRUE(x.s.Menu.Enabled("BondProperties1"));
        // Bar 4 at 30 is a bond radius of 0.3, and a stick atom has 0.95 of that, 0.285. The
        // comparison's result must equal the flag, so the same line covers both outcomes.
        EXPECT_EQ(x.s.Mol.AtomRadius[0] == 0.95 * 0.3, c.stick) << c.item;
    }
}

TEST(BackgroundColor, OpeningRoundsHalfToEvenAndCancelRestores) {
    PrefFormsFixture x;
    Settings& t = x.s.Set;
    t.BG_Red = 0;
    t.BG_Green = 0.125;
    t.BG_Blue = 0.67;
    BackgroundColorForm f(x.s);
    f.Open();
    EXPECT_FALSE(x.s.Menu.Enabled("Background1"));
    // 0.125 is 12.5 steps and goes to the even 12, so the setting becomes 0.12. The box shows the
    // bar position itself, "12", and not the fraction.
    EXPECT_EQ(f.Bars[1].Position, 12);
    EXPECT_EQ(t.BG_Green, 0.12);
    EXPECT_EQ(f.Bars[1].Edit, "12");
    EXPECT_EQ(f.Bars[2].Edit, "67");
    // MoveBar counts the bars from 1 while Bars counts from 0, so this moves the red bar, Bars[0].
    f.MoveBar(1, 50);
    EXPECT_EQ(t.BG_Red, 0.5);
    f.Button2Click();
    EXPECT_EQ(t.BG_Red, 0.0);
    EXPECT_EQ(t.BG_Green, 0.125);
    EXPECT_TRUE(x.s.Menu.Enabled("Background1"));

    // Black opens without moving any bar or repainting.
    t.BG_Red = t.BG_Green = t.BG_Blue = 0;
    // With all three values at 0 the bars already stand at their places, so opening runs no
    // handler. The count must not change.
    const int paints = x.s.RepaintCount;
    BackgroundColorForm g(x.s);
    g.Open();
    EXPECT_EQ(x.s.RepaintCount, paints);
}

TEST(BackgroundColor, PresetsSetTheColourAndTheBars) {
    PrefFormsFixture x;
    BackgroundColorForm f(x.s);
    f.Open();
    // On the second pass the bars are already in place and do not move, yet the preset must still
    // leave the same colour and positions.
    for (int i = 0; i < 2; ++i) {
        f.PanelClick(2);
        EXPECT_EQ(x.s.Set.BG_Green, 0.38);
        EXPECT_EQ(x.s.Set.BG_Blue, 0.67);
        EXPECT_EQ(f.Bars[1].Position, 38);
    }
    f.PanelClick(5);
    EXPECT_EQ(x.s.Set.BG_Blue, 0.8);
    EXPECT_EQ(f.Bars[2].Edit, "80");
    f.Button1Click();
    EXPECT_EQ(x.s.Set.BG_Blue, 0.8);
    EXPECT_TRUE(x.s.Menu.Enabled("Background1"));
}

TEST(GraphicsQuality, BarsFollowTheStyleAndCancelEqualisesStacksAndSlices) {
    PrefFormsFixture x;
    Settings& t = x.s.Set;
    t.HdivBS = 2;  // below the bar's range
    // Differs from HdivBS, so that it can be seen which of the two Cancel uses for both.
    t.VdivBS = 9;
    GraphicsQualityForm f(x.s);
    f.Open();
    EXPECT_FALSE(x.s.Menu.Enabled("GraphicsQuality21"));
    EXPECT_TRUE(f.Bars[0].Enabled);
    EXPECT_FALSE(f.Bars[1].Enabled);
    // The bar cannot go below 4, but the box shows the real 2 and the setting stays 2. Opening
    // this window does not store the bar's position, unlike the bond window.
    EXPECT_EQ(f.Bars[0].Position, 4);
    EXPECT_EQ(f.Bars[0].Edit, "2");
    EXPECT_EQ(t.HdivBS, 2);
    // One move sets both divisions and also the sphere's slices, so the picture follows at once.
    // MoveBar counts from 1 here as well: this is Bars[0].
    f.MoveBar(1, 24);
    EXPECT_EQ(t.HdivBS, 24);
    EXPECT_EQ(t.VdivBS, 24);
    EXPECT_EQ(t.SphereSlices, 24);
    f.MoveBar(2, 50);  // the CPK bar does nothing in this mode
    EXPECT_EQ(t.HdivCPK, 32);
    f.Button2Click();
    // Cancel gives HdivBS its opening value and copies it to VdivBS, so the 9 from before is not
    // brought back.
    EXPECT_EQ(t.HdivBS, 2);
    EXPECT_EQ(t.VdivBS, 2);
    EXPECT_EQ(t.SphereSlices, 2);

    ToggleMenuItem(x.s.Menu, "CPK1");
    GraphicsQualityForm g(x.s);
    g.Open();
    EXPECT_FALSE(g.Bars[0].Enabled);
    EXPECT_TRUE(g.Bars[1].Enabled);
    // Changed behind the window's back. Apply still ends with both CPK divisions equal, at 32.
    t.VdivCPK = 7;
    g.Button1Click();
    EXPECT_EQ(t.HdivCPK, 32);
    EXPECT_EQ(t.VdivCPK, 32);

    GraphicsQualityForm h(x.s);
    h.Open();
    h.CheckBox1Click(false);
    EXPECT_FALSE(x.s.Scene.Styles.WireAntialias);
}

TEST(MousePicking, CancelRestoresApplyKeeps) {
    PrefFormsFixture x;
    MousePickingForm f(x.s);
    f.Open();
    EXPECT_FALSE(x.s.Menu.Enabled("MousePickingSensitivity1"));
    f.MoveBar(9);
    EXPECT_EQ(x.s.Set.MousePickSize, 9.0);
    EXPECT_EQ(f.Bar.Edit, "9");
    f.Button2Click();
    // 5 is the value the session started with; the move to 9 had reached the setting at once.
    EXPECT_EQ(x.s.Set.MousePickSize, 5.0);
    EXPECT_TRUE(x.s.Menu.Enabled("MousePickingSensitivity1"));

    MousePickingForm g(x.s);
    g.Open();
    g.MoveBar(40);  // clamped to the end
    g.Button1Click();
    EXPECT_EQ(x.s.Set.MousePickSize, 15.0);
}

TEST(SurfaceProperties, OpeningRoundsToTheBarsCancelRestoresExactValues) {
    PrefFormsFixture x;
    Settings& t = x.s.Set;
    // The fourth component has no bar here, so 0.7 must pass through the window unchanged.
    t.Dot_Color = {0.333f, 0.5f, 1.0f, 0.7f};
    t.Dot_Ball = t.DotRadius = 0.065;
    x.s.Scene.Styles.DotPointSize = 2.4;
    SurfacePropertiesForm f(x.s);
    f.Open();
    EXPECT_FALSE(x.s.Menu.Enabled("DotSurfaceProperties1"));
    // Each bar takes the value at its resolution (halves to even).
    const int pos[] = {33, 50, 100, 6, 2};
    const char* edit[] = {"0.33", "0.5", "1", "0.06", "2"};
    // Bar counts from 1, the two arrays from 0. In the fourth entry 0.065 is 6.5 steps, which goes
    // to the even 6; the dot size 2.4 goes to 2 on a bar of whole numbers.
    for (int n = 1; n <= SurfacePropertiesForm::kBars; ++n) {
        EXPECT_EQ(f.Bar(n).Position, pos[n - 1]) << n;
        EXPECT_EQ(f.Bar(n).Edit, edit[n - 1]) << n;
    }
    EXPECT_EQ(t.Dot_Color[0], 0.33f);
    EXPECT_EQ(t.Dot_Ball, 0.06);
    EXPECT_EQ(t.DotRadius, 0.06);
    EXPECT_EQ(x.s.Scene.Styles.DotPointSize, 2.0);

    const int paints = x.s.RepaintCount;
    f.MoveBar(2, 20);
    f.MoveBar(4, 25);
    f.MoveBar(5, 40);  // clamped to the end
    EXPECT_EQ(x.s.RepaintCount, paints + 3);
    EXPECT_EQ(t.Dot_Color[1], 0.2f);
    // One bar drives both Dot_Ball and DotRadius, so the two have to stay equal after each move.
    EXPECT_EQ(t.Dot_Ball, 0.25);
    EXPECT_EQ(t.DotRadius, 0.25);
    EXPECT_EQ(f.Bar(4).Edit, "0.25");
    EXPECT_EQ(x.s.Scene.Styles.DotPointSize, 10.0);
    EXPECT_EQ(f.Bar(5).Edit, "10");

    f.Button2Click();
    EXPECT_TRUE(f.Closed);
    EXPECT_EQ(t.Dot_Color, (RGBA{0.333f, 0.5f, 1.0f, 0.7f}));
    EXPECT_EQ(t.Dot_Ball, 0.065);
    EXPECT_EQ(t.DotRadius, 0.065);
    EXPECT_EQ(x.s.Scene.Styles.DotPointSize, 2.4);
    EXPECT_TRUE(x.s.Menu.Enabled("DotSurfaceProperties1"));
}

TEST(OrbitalProperties, RadioButtonsChooseTheColourTheBarsEditAndCancelRestoresBoth) {
    PrefFormsFixture x;
    Settings& t = x.s.Set;
    // The two colours differ in each component that has a bar, so a bar that edits the wrong one
    // shows up in the comparisons.
    t.PPhase_Color = {1.0f, 0.0f, 0.5f, 1.0f};
    t.NPhase_Color = {0.0f, 0.7f, 1.0f, 0.9f};
    t.MODotSize = 0.03;
    OrbitalPropertiesForm f(x.s);
    f.Open();
    EXPECT_FALSE(x.s.Menu.Enabled("MOProperties"));
    EXPECT_TRUE(f.RadioButton1);
    EXPECT_FALSE(f.RadioButton2);
    // The colour bars' boxes show the position itself, 0 to 100.
    EXPECT_EQ((std::vector<std::string>{f.Bar(1).Edit, f.Bar(2).Edit, f.Bar(3).Edit, f.Bar(4).Edit}),
              (std::vector<std::string>{"100", "0", "50", "0.03"}));

    f.MoveBar(2, 40);
    EXPECT_EQ(t.PPhase_Color[1], 0.4f);
    EXPECT_EQ(t.NPhase_Color[1], 0.7f);

    // Passing false picks the second colour. The bars are then loaded from NPhase_Color, and
    // moving them to their new places must not write into PPhase_Color, which is compared whole
    // further down.
    f.RadioButtonClick(false);
    EXPECT_TRUE(f.RadioButton2);
    EXPECT_EQ((std::vector<int>{f.Bar(1).Position, f.Bar(2).Position, f.Bar(3).Position}),
              (std::vector<int>{0, 70, 100}));
    f.MoveBar(1, 25);
    f.MoveBar(4, 10);
    // Only the first component came from a bar; the others lie on bar steps and alpha has no bar,
    // so they are unchanged.
    EXPECT_EQ(t.NPhase_Color, (RGBA{0.25f, 0.7f, 1.0f, 0.9f}));
    EXPECT_EQ(t.PPhase_Color, (RGBA{1.0f, 0.4f, 0.5f, 1.0f}));
    EXPECT_EQ(t.MODotSize, 0.1);

    f.Button2Click();
    EXPECT_EQ(t.PPhase_Color, (RGBA{1.0f, 0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(t.NPhase_Color, (RGBA{0.0f, 0.7f, 1.0f, 0.9f}));
    EXPECT_EQ(t.MODotSize, 0.03);
    EXPECT_TRUE(x.s.Menu.Enabled("MOProperties"));
}

TEST(SurfaceAndOrbitalProperties, ApplyKeepsTheValuesForSavePreferences) {
    PrefFormsFixture x;
    SurfacePropertiesForm surface(x.s);
    surface.Open();
    surface.MoveBar(4, 12);
    surface.Button1Click();
    OrbitalPropertiesForm orbital(x.s);
    orbital.Open();
    orbital.RadioButtonClick(false);
    orbital.MoveBar(3, 30);
    orbital.FormClose();  // the close box keeps the values too
    EXPECT_TRUE(x.s.Menu.Enabled("DotSurfaceProperties1"));
    EXPECT_TRUE(x.s.Menu.Enabled("MOProperties"));
    // The preferences are written from the session's settings and not from the windows, so finding
    // the values in the file proves that both ways of closing kept them.
    ASSERT_TRUE(SavePreferences1Click(x.s));
    const IniFile ini(x.dir.path() / "Vexil.ini");
    EXPECT_EQ(ini.ReadString("DotSurfaceProperties", "Dot_Ball", ""), "0.12");
    // Bar 3 is the third component, index 2, and position 30 is 0.3.
    EXPECT_EQ(ini.ReadString("MOProperties", "NPhase_Color[2]", ""), "0.3");
}

TEST(IsosurfaceProperties, BarsEditTheChosenColourOnlyAndCancelRestoresAll) {
    PrefFormsFixture x;
    Settings& t = x.s.Set;
    t.P_ElPotColor = {1.0f, 0.4f, 0.0f, 1.0f};
    // Copies taken before the window opens, as the defaults themselves are not spelled out here.
    const RGBA dens = t.ElDensColor, neg = t.N_ElPotColor;
    x.s.Orbitals.CubeDensityLoaded = true;  // the item opens the window only while there is a density grid
    IsosurfacePropertiesForm f(x.s);
    f.Open();
    EXPECT_FALSE(x.s.Menu.Enabled("IsosurfaceProperties1"));
    EXPECT_EQ((std::vector<std::string>{f.Bar(1).Edit, f.Bar(2).Edit, f.Bar(3).Edit}),
              (std::vector<std::string>{"", "", ""}));
    // "Red" before a choice: only its text changes.
    const int paints = x.s.RepaintCount;
    f.MoveBar(1, 30);
    EXPECT_EQ(f.Bar(1).Edit, "0.3");
    EXPECT_EQ(t.ElDensColor, dens);
    EXPECT_EQ(t.P_ElPotColor, (RGBA{1.0f, 0.4f, 0.0f, 1.0f}));
    EXPECT_EQ(t.N_ElPotColor, neg);

    // The argument is the number of the button: 2 picks P_ElPotColor and 3 picks N_ElPotColor.
    // Choosing one loads the bars from it and fills the boxes, which were blank until then.
    f.RadioButtonClick(2);
    EXPECT_EQ((std::vector<int>{f.Bar(1).Position, f.Bar(2).Position, f.Bar(3).Position}),
              (std::vector<int>{100, 40, 0}));
    EXPECT_EQ((std::vector<std::string>{f.Bar(1).Edit, f.Bar(2).Edit, f.Bar(3).Edit}),
              (std::vector<std::string>{"1", "0.4", "0"}));
    f.MoveBar(3, 50);
    EXPECT_EQ(t.P_ElPotColor, (RGBA{1.0f, 0.4f, 0.5f, 1.0f}));
    // Asks only for some repaint, since loading the bars after a choice may add its own.
    EXPECT_GT(x.s.RepaintCount, paints);
    f.RadioButtonClick(3);
    f.MoveBar(1, 20);
    EXPECT_EQ(t.N_ElPotColor[0], 0.2f);
    EXPECT_EQ(t.ElDensColor, dens);

    f.Button2Click();
    EXPECT_EQ(t.P_ElPotColor, (RGBA{1.0f, 0.4f, 0.0f, 1.0f}));
    EXPECT_EQ(t.N_ElPotColor, neg);
    EXPECT_TRUE(f.Closed);
    EXPECT_TRUE(x.s.Menu.Enabled("IsosurfaceProperties1"));
}
