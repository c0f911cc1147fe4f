// "Firefly NEDA/PAA Visualizer" and "Scale Color" over made NEDA outputs:
// the reading with its worksheet lines and levels, the component choice, a
// refused output, and the level colours applied, cancelled and saved.
#include <gtest/gtest.h>

#include "ProbeResultFixtures.h"
#include "common/IniFile.h"
#include "nbo/NedaVisualizer.h"
#include "nbo/ProbeResultReaders.h"
#include "nbo/ProbeResultScaling.h"
#include "nbo/ScaleColor.h"
#include "session/Session.h"

using namespace vx;
using vxtest::NedaFields;
using vxtest::NedaSummaryLines;
using vxtest::NedaValues;

namespace {

// A folder of four vertices and three outputs: 1 normal, 2 united, 3 broken
// with an overflowed CT; vertex 4 beyond the list.
struct NedaFolderSession {
    // The folders are declared before the session because members are built in this order and s
    // needs app.path(). They are also destroyed after it.
    vxtest::TempDir dir, app;
    Session s{app.path()};
    NedaFolderSession() {
        vxtest::WriteProbeFolder(dir.path(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, "NEDAPAA_List.txt", 3,
                                 ".inp");
        // The eleven values all differ, so a test can tell which component was read: the first,
        // -2, comes back as CT, the fourth, 3, as XC and the last, -8, as E.
        SaveLines(dir / "1.out", NedaSummaryLines(NedaValues({-2, -9, -1, 3, 1, 0.5, -20, 6, 4, 0.2, -8})));
        vxtest::NedaFields united = vxtest::NedaValues({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
        // The fives must not reach the display: a united probe is read as 0 and gets level 12,
        // whichever component is chosen.
        united.United = true;
        SaveLines(dir / "2.out", NedaSummaryLines(united));
        vxtest::NedaFields broken = vxtest::NedaValues({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        broken.Broken = true;
        broken.Text[kNedaCT] = "*********";
        StringList lines = NedaSummaryLines(broken);
        SaveLines(dir / "3.out", lines);
        OpenNedaVisualizer(s);
        // The folder has to be queued before the click, which opens the dialog that takes it.
        s.scripted().fileNames.push_back(dir.str());
        NedaButton1Click(s);
    }
    // Looks the window up afresh at each call, so it follows a release and a new opening. It must
    // not be called while the window is released.
    NedaVisualizerForm& f() { return *s.ProbeResults.Form146; }
    // Levels count from 1 to 12 and the array from 0, so level 12 is element 11.
    int LevelColor(int level) const { return s.ProbeResults.PAALevelColor[size_t(level - 1)]; }
    RGBA Dot(size_t i) const { return s.Scene.Styles.PAAProbeColor[i]; }
    RGBA Level(int level) const { return ProbeColorRGBA(LevelColor(level)); }
};

}  // namespace

TEST(NedaVisualizer, ReadingLevelsAndTheComponentChoice) {
    NedaFolderSession t;
    EXPECT_EQ(t.f().Edit3, t.dir.str());
    ASSERT_TRUE(t.f().Button2Enabled);
    // Opening the window and choosing the folder may have logged lines of their own; the mark
    // limits the comparison to this reading.
    const size_t mark = t.s.log.Count();
    NedaButton2Click(t.s);
    EXPECT_EQ(t.s.log.Since(mark),
              (std::vector<std::string>{"Probe atom in 2.out was united to parent molecule.",
                                        "Target molecule in 3.out was broken by the probe atom.",
                                        "NEDAPAA_List.txt names 3 outputs but Vexil.ver holds 4 vertices: vertex 4 "
                                        "has no output and is shown as 0."}));
    EXPECT_TRUE(t.s.scripted().messages.empty());
    EXPECT_EQ(t.s.Scene.Styles.PAAVertexCount, 4);
    EXPECT_EQ(t.f().RadioGroup1, kNedaE);
    EXPECT_EQ(t.f().Edit1, "-8");
    // The 5 of the united output and the 1 of the broken one are both replaced by 0, the same as
    // for the vertex without an output.
    EXPECT_EQ(t.s.ProbeResults.PAARawValue1, (std::vector<double>{-8, 0, 0, 0}));
    // E: -8 the only negative value (level 5), the united probe level 12,
    // the broken target and the vertex beyond the list level 6.
    EXPECT_EQ(t.Dot(0), t.Level(5));
    EXPECT_EQ(t.Dot(1), t.Level(12));
    EXPECT_EQ(t.Dot(2), t.Level(6));
    EXPECT_EQ(t.Dot(3), t.Level(6));
    EXPECT_EQ(t.f().MarkMinus5, "-8");
    EXPECT_EQ(t.f().Mark5, "");
    EXPECT_TRUE(t.f().RadioGroup1Enabled && t.f().ComboEnabled && t.f().CheckBox2Enabled && t.f().Button2Enabled);
    EXPECT_TRUE(t.s.Menu.Enabled("SeeThrough2"));

    // Item 0 is vertex 1, so Edit1 shows the values of 1.out from here on: -2 for CT and 3 for XC.
    NedaComboBox1Change(t.s, 0);
    NedaRadioGroup1Click(t.s, kNedaCT);
    EXPECT_EQ(t.f().Edit1, "-2");
    EXPECT_EQ(t.Dot(0), t.Level(5));
    // A single positive value falls on level 7, just above the zero level 6, as a single negative
    // one falls on level 5. The mark moves to the positive side with it.
    NedaRadioGroup1Click(t.s, kNedaXC);
    EXPECT_EQ(t.f().Edit1, "3");
    EXPECT_EQ(t.Dot(0), t.Level(7));
    EXPECT_EQ(t.Dot(1), t.Level(12));
    EXPECT_EQ(t.f().Mark5, "3");

    NedaFormClose(t.s);
    EXPECT_FALSE(t.s.Scene.Styles.ShowPAADots);
    EXPECT_TRUE(t.s.Menu.Enabled("FireflyNEDAPAAUtility1"));
}

TEST(NedaVisualizer, OverflowedFieldsAreNotedAndABadFieldRefusesTheReading) {
    NedaFolderSession t;
    vxtest::NedaFields big = vxtest::NedaValues({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    big.Text[kNedaEL] = "***********";
    // Overwrites the broken output with one that is neither broken nor united, so its other fields
    // count and the overflow is worth a note.
    SaveLines(t.dir / "3.out", NedaSummaryLines(big));
    const size_t mark = t.s.log.Count();
    NedaButton2Click(t.s);
    // Entry 0 is the note on the united 2.out, so the overflow in 3.out comes second.
    EXPECT_EQ(t.s.log.Since(mark)[1], "Too large value found in 3.out was set to 0.00");
    EXPECT_EQ(t.s.ProbeResults.NEDAProbeWork[kNedaEL][2], 0.0);
    EXPECT_EQ(t.s.ProbeResults.NEDAProbeWork[kNedaCORE][2], 8.0);

    // Now 1.out holds a field that is no number: nothing changes.
    vxtest::NedaFields bad = vxtest::NedaValues({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    bad.Text[kNedaPOL] = "  1.2.3.4";
    SaveLines(t.dir / "1.out", NedaSummaryLines(bad));
    const std::vector<RGBA> before = t.s.Scene.Styles.PAAProbeColor;
    // Moves away from E first. A refused reading that still reset the choice or the colours would
    // then show, which it could not do with E on display.
    NedaRadioGroup1Click(t.s, kNedaCORE);
    const std::vector<RGBA> shown = t.s.Scene.Styles.PAAProbeColor;
    NedaButton2Click(t.s);
    ASSERT_EQ(t.s.scripted().messages.size(), 1u);
    EXPECT_NE(t.s.scripted().messages[0].find("1.out, line 8"), std::string::npos) << t.s.scripted().messages[0];
    EXPECT_EQ(t.s.Scene.Styles.PAAProbeColor, shown);
    // Guards the comparison above: it means something because the colours of E and CORE differ.
    EXPECT_NE(shown, before);
    EXPECT_EQ(t.f().RadioGroup1, kNedaCORE);
    EXPECT_TRUE(t.f().Button2Enabled);
}

TEST(ScaleColor, ApplyCancelSaveAndReopen) {
    NedaFolderSession t;
    NedaButton2Click(t.s);
    // A copy and not a reference, since the session's colours are changed below and the starting
    // values are needed again.
    const std::array<int, 12> fromFile = t.s.ProbeResults.PAALevelColor;
    EXPECT_EQ(t.LevelColor(12), 0);
    EXPECT_EQ(t.LevelColor(2), ProbeColorOf(75, 180, 255));
    ScaleColorForm& c = t.s.ProbeResults.Form147;

    // Level 3 applied for the session, then "Cancel".
    NedaSwatchClick(t.s, 3);
    EXPECT_TRUE(c.Visible);
    EXPECT_EQ(c.Label1, "Level -3 to -2");
    EXPECT_EQ(c.ScrollBar, (std::array<int, 3>{130, 255, 255}));
    // Bars 0, 1 and 2 are red, green and blue. Moving one changes the preview panel; the session's
    // colour waits for the button.
    ScaleColorBarChange(c, 0, 10);
    EXPECT_EQ(c.Panel1, ProbeColorOf(10, 255, 255));
    EXPECT_TRUE(ScaleColorButton1Click(t.s));
    EXPECT_EQ(t.LevelColor(3), ProbeColorOf(10, 255, 255));
    EXPECT_TRUE(c.Visible);
    ScaleColorButton2Click(t.s);
    // Cancel also takes back a colour that was already applied, here red 10 back to 130.
    EXPECT_EQ(t.LevelColor(3), fromFile[2]);
    EXPECT_FALSE(c.Visible);

    // Levels 2 and 5 applied, then "Apply and Save" on 7: all twelve saved.
    const std::array<std::pair<int, int>, 3> edits = {{{2, 11}, {5, 22}, {7, 33}}};
    for (const auto& [level, red] : edits) {
        NedaSwatchClick(t.s, level);
        ScaleColorBarChange(c, 0, red);
        // The box is ticked for level 7 alone, so levels 2 and 5 are applied without saving and
        // reach the file with this last save.
        if (level == 7) ScaleColorCheckBox1Click(c, true);
        EXPECT_EQ(c.Button1Caption, level == 7 ? "Apply and Save" : "Temporarily Apply");
        EXPECT_TRUE(ScaleColorButton1Click(t.s));
    }
    EXPECT_FALSE(c.Visible);
    const IniFile& ini = t.s.Ini("NBONEDA.ini");
    EXPECT_EQ(ini.ReadInteger("Color2", "ncl2_R", -1), 11);
    EXPECT_EQ(ini.ReadInteger("Color5", "ncl5_R", -1), 22);
    EXPECT_EQ(ini.ReadInteger("Color7", "ncl7_R", -1), 33);
    // Level 12 was not edited. The default of -1 shows a missing key, so reading 0 proves that it
    // was written.
    EXPECT_EQ(ini.ReadInteger("Color12", "ncl12_B", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Color11", "ncl11_B", -1), 255);
    EXPECT_EQ(c.tmp, t.s.ProbeResults.PAALevelColor);

    // The dots keep their colours until a component is chosen.
    const RGBA dot0 = t.Dot(0);
    // Level 5 already has red 22 in the table, but the dot keeps the colour it was given at the
    // reading.
    EXPECT_EQ(dot0, ProbeColorRGBA(fromFile[4]));
    NedaRadioGroup1Click(t.s, kNedaE);
    EXPECT_EQ(t.Dot(0), t.Level(5));
    EXPECT_NE(t.Dot(0), dot0);

    // A colour applied without saving lasts until the window opens again.
    NedaSwatchClick(t.s, 9);
    ScaleColorBarChange(c, 2, 200);
    // Unticks the box, so that the blue of 200 stays out of the file.
    ScaleColorCheckBox1Click(c, false);
    ScaleColorButton1Click(t.s);
    EXPECT_EQ(ProbeBlue(t.LevelColor(9)), 200);
    NedaFormClose(t.s);
    EXPECT_FALSE(c.Visible);
    // Closing hides the window; after the release, opening builds it again with the saved colours.
    // Level 9 loses its blue of 200, and level 7 keeps the red of 33.
    ReleaseNedaVisualizer(t.s);
    OpenNedaVisualizer(t.s);
    EXPECT_EQ(ProbeBlue(t.LevelColor(9)), 0);
    EXPECT_EQ(ProbeRed(t.LevelColor(7)), 33);
    EXPECT_EQ(c.tmp, t.s.ProbeResults.PAALevelColor);
}
