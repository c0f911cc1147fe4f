// The MO level diagram windows: the diagram, the handlers, the PostScript
// page, and the Gaussian and GAMESS readers on small fixtures and real outputs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "TestSupport.h"
#include "common/FileText.h"
#include "gamess/GamessOrbitals.h"
#include "orbitals/VecMOViewer.h"
#include "render/LobeSet.h"
#include "orbitals/MOLevelReaders.h"
#include "orbitals/MOLevels.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

std::vector<int> Offsets(const std::vector<double>& e) {
    // Range and scale are passed because the builder needs them; the sideways offsets compared
    // here are taken from the energies.
    LevelDiagram d;
    BuildLevelDiagram(e, 1.0, -1.0, 250, d);
    return d.offX;
}

// A window of `spin` that shows `levels` as a reader leaves them.
MOLevelsForm& LevelsLoaded(Session& s, Spin spin, std::vector<double> levels, int homo) {
    MOLevelsForm& f = OpenMOLevelsForm(s, spin);
    // The HOMO is a number counted from one, as the window shows it. The energies are moved in,
    // and the tests read them back from the session.
    f.ShowLoadedLevels(s, std::move(levels), homo);
    return f;
}

bool Near(double a, double b) { return std::fabs(a - b) < 1e-9; }

}  // namespace

TEST(MOLevelDiagram, DegenerateNeighboursStandSideBySide) {
    // Two neighbours are set at -30 and 30, three at -55, 0 and 55, four at -85, -28, 28 and 85.
    // Four is the largest group: a fifth close level starts again at 0, and a fifth and sixth form
    // a new pair.
    const struct {
        std::vector<double> E;
        std::vector<int> Off;
    } cases[] = {
        // Judged between neighbours: the outer two of the middle three differ by 0.0001.
        {{-0.60, -0.50000, -0.49995, -0.49990, -0.40}, {0, -55, 0, 55, 0}},
        {{-0.5, -0.49995, -0.4999, -0.49985, -0.4998}, {-85, -28, 28, 85, 0}},
        {{-0.5, -0.49995, -0.4999, -0.49985, -0.4998, -0.49975}, {-85, -28, 28, 85, -30, 30}},
        {{-0.70, -0.3, -0.29995}, {0, -30, 30}},
        {{-0.3, -0.29995}, {-30, 30}},
        {{-0.3}, {0}},
        {{}, {}},
        // Descending neighbours count as degenerate (the difference is taken upwards).
        {{-0.2, -0.3}, {-30, 30}},
    };
    for (const auto& c : cases) EXPECT_EQ(Offsets(c.E), c.Off) << c.E.size() << " levels";
}

TEST(MOLevelDiagram, RowsRoundHalvesToEven) {
    LevelDiagram d;
    // The arguments after the energies are the upper bound, the lower bound and the pixels per
    // unit. Rows count down from the upper bound: (0 + 1.25) * 2 = 2.5 rounds to 2 and (0 + 1.75)
    // * 2 = 3.5 rounds to 4, the even neighbour in both cases.
    BuildLevelDiagram({-1.25, -1.75, -0.5}, 0.0, -2.0, 2.0, d);
    EXPECT_EQ(d.Levels, (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(d.ZeroLevel, 0);
    EXPECT_EQ(d.MinLevel, 4);
    EXPECT_EQ(d.MaxLevel, 0);
}

TEST(MOLevelForm, ALoadSelectsTheHomoAndSpansFiveHundredPixels) {
    Session s;
    MOLevelsForm& f = OpenMOLevelsForm(s, Spin::Alpha);
    // Until levels are loaded the bars and the save button stay disabled and there is nothing to
    // draw.
    EXPECT_FALSE(f.ScrollBar1.Enabled || f.ScrollBar2.Enabled || f.ScrollBar3.Enabled || f.Button4Enabled);
    EXPECT_TRUE(f.DisplayList(s).empty());
    f.ShowLoadedLevels(s, {-0.5, 0.25}, 1);
    EXPECT_EQ(s.Orbitals.MOLevelEnergy, (std::vector<double>{-0.5, 0.25}));
    // The default range of -1 to 1 over 500 pixels gives 250 pixels per unit. The levels fall at
    // (1 + 0.5) * 250 = 375 and at (1 - 0.25) * 250 = 187.5, which rounds to the even 188.
    EXPECT_EQ(f.Diagram.Levels, (std::vector<int>{375, 188}));
    EXPECT_EQ(f.Diagram.ZeroLevel, 250);
    EXPECT_EQ(f.Diagram.MinLevel, 500);
    EXPECT_EQ(f.Edit1, "-0.5");
    EXPECT_EQ(f.Edit2, "1");
    EXPECT_EQ(f.Edit2Hint, "HOMO: #1");
    // The bar's upper end is the number of levels, since its position is the number of the
    // selected orbital.
    EXPECT_EQ(f.ScrollBar1.Max, 2);
    EXPECT_EQ(f.ComboBox1.Text, "-1.0");
    EXPECT_EQ(f.ComboBox2.Text, "1.0");
    EXPECT_TRUE(f.Button4Enabled && f.ScrollBar2.Enabled && f.ScrollBar3.Enabled);

    // Moving the bar changes the selected level and its energy, but the hint keeps naming the HOMO
    // found at loading.
    f.MoveScrollBar1(s, 2);
    EXPECT_EQ(f.Edit1, "0.25");
    EXPECT_EQ(f.Edit2, "2");
    EXPECT_EQ(f.Edit2Hint, "HOMO: #1");
    // The list outlives the window.
    ReleaseMOLevelsForm(s, Spin::Alpha);
    // The energies belong to the session's orbitals and not to the window, so releasing the form
    // must not clear them.
    EXPECT_EQ(s.Orbitals.MOLevelEnergy.size(), 2u);
    EXPECT_TRUE(s.Menu.Enabled("GaussianMOLevelsGraphicalViewer1"));
}

TEST(MOLevelForm, FactorBoxesScaleAtTheNextBarMove) {
    Session s;
    MOLevelsForm& f = LevelsLoaded(s, Spin::Beta, {-0.5}, 1);
    f.CheckBox1Click(true);
    f.CheckBox2Click(true);
    EXPECT_FALSE(f.CheckBox1);
    // The two factor boxes exclude each other: ticking the second has cleared the first.
    EXPECT_TRUE(f.CheckBox2);
    EXPECT_EQ(f.fac, 250);  // nothing yet
    f.MoveScrollBar2(s, 600);
    // The ticked box multiplies the bar's 600 by 100, and dividing by the range of 2 gives 30000
    // pixels per unit. The level at -0.5 then lies at 1.5 * 30000 = 45000.
    EXPECT_EQ(f.fac, 100.0 * 600 / 2);
    EXPECT_EQ(f.Diagram.Levels[0], 45000);
    EXPECT_EQ(f.Edit4, "600");
    // A range change brings back 500 pixels; the bar keeps showing 600.
    f.ComboBox1Change(s, "-2.0");
    // A new range works the scale out afresh as 500 / (1 - (-2)) and drops the factor that the bar
    // had applied.
    EXPECT_EQ(f.fac, 500.0 / 3);
    EXPECT_EQ(f.Diagram.MinLevel, 500);
    EXPECT_EQ(f.Edit4, "600");
    f.CheckBox2Click(false);
    // Clearing one box does not tick the other, so both can be off.
    EXPECT_FALSE(f.CheckBox1 || f.CheckBox2);
}

TEST(MOLevelForm, RangeBoxesIgnoreWhatGivesNoFiniteScale) {
    Session s;
    MOLevelsForm& f = LevelsLoaded(s, Spin::Alpha, {-0.8, -0.2, 0.6}, 2);
    const LevelDiagram before = f.Diagram;
    // The first three texts are not numbers. A lower bound of 1.0 would make the range zero, and
    // 3.0 would put it above the upper bound. In all five cases the old bound and rows stay.
    for (const char* text : {"-", "", "abc", "1.0", "3.0"}) {
        f.ComboBox1Change(s, text);
        EXPECT_EQ(f.MinEV, -1.0) << text;
        EXPECT_EQ(f.Diagram.Levels, before.Levels) << text;
        EXPECT_EQ(f.ComboBox1.Text, text);  // the box shows what was typed
    }
    // The upper box follows the same rule: -1.5 lies below the lower bound of -1.0 and is ignored.
    f.ComboBox2Change(s, "-1.5");
    EXPECT_EQ(f.MaxEV, 1.0);
    // The words Min and Max stand for the lowest and highest loaded energy, here -0.8 and 0.6.
    f.ComboBox1Change(s, "Min");
    EXPECT_EQ(f.MinEV, -0.8);
    EXPECT_EQ(f.ComboBox1.ItemIndex, 19);
    f.ComboBox2Change(s, "Max");
    EXPECT_EQ(f.MaxEV, 0.6);
    // The bounds span 0.6 + 0.8 = 1.4. The comparison has a tolerance because these decimals have
    // no exact binary form.
    EXPECT_TRUE(Near(f.fac, 500 / 1.4));
    EXPECT_EQ(f.Diagram.MinLevel, 500);

    // An empty list has no "Min".
    Session fresh;
    MOLevelsForm& g = OpenMOLevelsForm(fresh, Spin::Beta);
    g.ComboBox1Change(fresh, "Min");
    EXPECT_EQ(g.MinEV, 0.0);
    EXPECT_FALSE(g.MOLevelsOK);
    g.ComboBox2Change(fresh, "0.5");
    // With the lower bound still 0 and the upper one now 0.5 the range is positive, so the diagram
    // becomes valid even without a level in it.
    EXPECT_TRUE(g.MOLevelsOK);
    EXPECT_TRUE(g.Diagram.Levels.empty());
    // The selected number (100) lies beyond the empty list: no energy, no mark.
    g.ScrollBar1Change(fresh);
    EXPECT_EQ(g.Edit1, "");
    // Red is the colour of the selection marks, so none may appear when the selected number has no
    // level.
    for (const LevelSpan& sp : g.DisplayList(fresh)) EXPECT_NE(sp.Color, kLevelRed);
}

TEST(MOLevelForm, DisplayListDrawsLevelsMarksAndReferenceLines) {
    Session s;
    MOLevelsForm& f = LevelsLoaded(s, Spin::Alpha, {-0.5, -0.49995, 0.2}, 3);
    // The third bar shifts the picture vertically. Its -300 is added to each drawn row below,
    // while the rows stored in the diagram do not change.
    f.MoveScrollBar3(-300);
    EXPECT_EQ(f.Edit5, "-300");
    const std::vector<LevelSpan> spans = f.DisplayList(s);
    auto count = [&](uint32_t c) {
        return std::count_if(spans.begin(), spans.end(), [&](const LevelSpan& x) { return x.Color == c; });
    };
    ASSERT_EQ(count(kLevelBlack), 3);
    EXPECT_EQ(count(kLevelRed), 2);
    // Dots start at column 1 and repeat every three, so 93 of them end at 1 + 92 * 3 = 277. Dashes
    // repeat every five, so 56 end at 1 + 55 * 5 = 276.
    EXPECT_EQ(count(kLevelBlue), 93);
    EXPECT_EQ(count(kLevelLime), 56);
    EXPECT_EQ(count(kLevelAqua), 56);
    // Level lines: 50 pixels from column 70 plus the offset, every row shifted by offY.
    EXPECT_EQ(spans[0].X, 40);
    EXPECT_EQ(spans[0].Y, 375 - 300);
    EXPECT_EQ(spans[0].Width, 50);
    EXPECT_EQ(spans[1].X, 100);
    EXPECT_EQ(spans[2].X, 70);
    // The level at 0.2 has the row (1 - 0.2) * 250 = 200 before the shift.
    EXPECT_EQ(spans[2].Y, 200 - 300);
    // The marks of MO 3, left and right of the level lines.
    EXPECT_EQ(spans[3].X, 3);
    EXPECT_EQ(spans[3].Width, 62);
    EXPECT_EQ(spans[3].Y, 200 - 300);
    EXPECT_EQ(spans[4].X, 125);
    // Dots of one pixel every three columns; dashes of two every five.
    EXPECT_EQ(spans[5].X, 1);
    EXPECT_EQ(spans[5].Width, 1);
    EXPECT_EQ(spans[6].X, 4);
    EXPECT_EQ(spans[5].Y, 250 - 300);
    // The 93 dots are followed by the dashes of the lower bound at row 500. Those of the upper
    // bound at row 0 come last, which is why the final span lies at -300.
    EXPECT_EQ(spans[5 + 93].X, 1);
    EXPECT_EQ(spans[5 + 93].Width, 2);
    EXPECT_EQ(spans[5 + 93].Y, 500 - 300);
    EXPECT_EQ(spans.back().X, 276);
    EXPECT_EQ(spans.back().Y, -300);
}

TEST(MOLevelForm, PostScriptPage) {
    Session s;
    MOLevelsForm& f = LevelsLoaded(s, Spin::Alpha, {-0.5}, 1);
    f.MoveScrollBar3(-300);  // the shift is not written
    const StringList ps = f.PostScriptLines();
    // Each level takes one line of the page and the rest takes 422 lines, so the total grows by
    // one with each further level.
    ASSERT_EQ(ps.size(), 1u + 422u);
    const StringList head{"%! Vexil 25.1.2.64", "gsave", "/Times-Roman findfont", "12 scalefont setfont", "",
                          "120   325  moveto     170   325  lineto", "     ", "1   450  moveto", "2   450  lineto"};
    // Page coordinates run upwards, with y = 700 - row. The level's row 375 becomes 325 and the
    // zero row 250 becomes 450. Across, the level's column 70 becomes 120.
    EXPECT_EQ(StringList(ps.begin(), ps.begin() + 9), head);
    // The zero line starts at index 7 and uses two lines per dot, a moveto and a lineto. Its 93
    // dots fill 186 lines, so the last moveto is at 7 + 184 and the label follows at 7 + 186.
    EXPECT_EQ(ps[7 + 184], "277   450  moveto");
    EXPECT_EQ(ps[7 + 185], "278   450  lineto");
    EXPECT_EQ(ps[7 + 186], "( 0.0) show");
    EXPECT_EQ(ps[7 + 187], "1   200  moveto");
    EXPECT_EQ(ps[7 + 188], "3   200  lineto");
    // The 56 dashes of the lower bound fill 112 lines from 7 + 187 on. Its label is at offset 112,
    // and the upper bound's dashes begin at offset 113.
    EXPECT_EQ(ps[7 + 187 + 111], "278   200  lineto");
    EXPECT_EQ(ps[7 + 187 + 112], "( -1.0) show");
    EXPECT_EQ(ps[7 + 187 + 113], "1   700  moveto");
    EXPECT_EQ(StringList(ps.end() - 4, ps.end()), (StringList{"( 1.0) show", "stroke", "showpage", "grestore"}));

    // The range boxes' texts are labels; PostScript string delimiters are escaped.
    f.ComboBox1Change(s, "Min");
    // This text is not a number and leaves the range alone, but the box keeps it, and the page
    // prints what the box shows.
    f.ComboBox2Change(s, "(a\\b)");
    EXPECT_EQ(f.PostScriptLines()[7 + 187 + 112], "( Min) show");
    EXPECT_EQ(f.PostScriptLines().back(), "grestore");
    // The label of the upper bound is the fourth line from the end, before stroke, showpage and
    // grestore. The earlier page's size still serves as index because the number of lines has not
    // changed.
    EXPECT_EQ(f.PostScriptLines()[ps.size() - 4], "( \\(a\\\\b\\)) show");
}

TEST(MOLevelForm, SaveAsPostScriptAsksBeforeOverwriting) {
    vxtest::TempDir dir;
    Session s;
    MOLevelsForm& f = LevelsLoaded(s, Spin::Alpha, {-0.5, 0.1}, 1);
    const fs::path file = dir / "MOLevels.ps";
    // The scripted session answers the file dialog from this list, so a name has to be supplied
    // before each click that opens the dialog.
    s.scripted().fileNames = {file.string()};
    f.Button4Click(s);
    const std::string first = vxtest::ReadAll(file);
    EXPECT_EQ(s.scripted().dialogs.back(), "Save MO Levels Diagram As PostScript File|MOLevels");
    EXPECT_EQ(s.scripted().filters.back(), "PostScript file ( *.ps )|*.ps");
    // The file is compared byte for byte with the page's lines joined by CR LF, so another line
    // ending would fail.
    EXPECT_EQ(first, JoinLines(f.PostScriptLines(), "\r\n"));

    // "No" keeps the file; "Yes" writes the same page again.
    f.ComboBox1Change(s, "-0.5");
    s.scripted().fileNames = {file.string()};
    s.scripted().answers = {Answer::No};
    f.Button4Click(s);
    // The question gives the bare file name, without its folder.
    EXPECT_EQ(s.scripted().questions.back(), "MOLevels.ps already exists. Overwrite?");
    EXPECT_EQ(vxtest::ReadAll(file), first);
    // The old range is restored, so the page written after Yes is again the same as the first.
    f.ComboBox1Change(s, "-1.0");
    s.scripted().fileNames = {file.string()};
    s.scripted().answers = {Answer::Yes};
    f.Button4Click(s);
    EXPECT_EQ(vxtest::ReadAll(file), first);
}

// ---- Gaussian ---------------------------------------------------------------

namespace {

// An eigenvalue line: the 28-character label and ten-column fields.
std::string EigenLine(const char* label, std::initializer_list<const char*> values) {
    std::string line = label;
    // The label is padded to 28 characters, because the values are found by column and have to
    // begin at the same place whatever the label's length.
    line.resize(28, ' ');
    for (const char* v : values) {
        std::string field(10, ' ');
        const std::string t = v;
        // Values are set flush right in their field. One longer than ten characters would make 10
        // - t.size() wrap around and replace throw, so callers must keep to the width.
        field.replace(10 - t.size(), t.size(), t);
        line += field;
    }
    return line;
}

StringList GaussianText(const StringList& block, const char* version = " Gaussian 16:  ES64L-G16RevA.03 25-Dec-2016") {
    StringList l{" Entering Gaussian System", version, " SCF Done", "     Population analysis using the SCF density."};
    l.insert(l.end(), block.begin(), block.end());
    // This line closes the eigenvalue block. Tests of cut files remove it again.
    l.push_back(" Condensed to atoms (all electrons):");
    return l;
}

}  // namespace

TEST(GaussianLevels, BlocksOfFiveSortedWithTheHomoCountedBeforeTheSort) {
    const StringList block{
        EigenLine(" Alpha  occ. eigenvalues --", {"-10.0", "-1.0", "-0.9", "-0.8", "-0.3"}),
        EigenLine(" Alpha  occ. eigenvalues --", {"-0.4", "-0.2"}),
        EigenLine(" Alpha virt. eigenvalues --", {"-0.25", "0.1", "0.2", "0.3", "0.4"}),
        EigenLine(" Alpha virt. eigenvalues --", {"0.5"}),
    };
    GaussianLevelRead r = ReadGaussianLevels(GaussianText(block), Spin::Alpha);
    ASSERT_EQ(r.End, LevelReadEnd::Read) << r.Error;
    // The occupied -0.2 and the virtual -0.25 change places in the sort. The HOMO stays 7, from 5
    // + 2 occupied values counted beforehand, although the seventh energy in the sorted list is
    // now -0.25.
    EXPECT_EQ(r.Energies, (std::vector<double>{-10, -1, -0.9, -0.8, -0.4, -0.3, -0.25, -0.2, 0.1, 0.2, 0.3, 0.4, 0.5}));
    EXPECT_EQ(r.Homo, 7);
    EXPECT_EQ(r.Notes, (StringList{"parsing Gaussian output ..."}));

    // Five values filling their ten columns without a blank between them.
    StringList touching = block;
    touching[0] = EigenLine(" Alpha  occ. eigenvalues --", {"-10.000000", "-1.0000000", "-0.9000000", "-0.8000000",
                                                              "-0.3000000"});
    // 28 characters of label and five fields of ten make 78. Values that touch can be told apart
    // by their columns but not by splitting at blanks.
    ASSERT_EQ(touching[0].size(), 78u);
    r = ReadGaussianLevels(GaussianText(touching), Spin::Alpha);
    EXPECT_EQ(r.Energies.size(), 13u);

    // A last occupied line of another length gives no values.
    StringList odd = block;
    odd[1] += "   ";
    r = ReadGaussianLevels(GaussianText(odd), Spin::Alpha);
    // The changed line has 28 + 20 + 3 = 51 characters, which fits no whole number of fields. Its
    // two values drop out of both counts, leaving 5 occupied and 11 in all.
    EXPECT_EQ(r.Homo, 5);
    EXPECT_EQ(r.Energies.size(), 11u);
}

TEST(GaussianLevels, WhatIsNotReadAndWhy) {
    const StringList good{EigenLine(" Alpha  occ. eigenvalues --", {"-0.5"}),
                          EigenLine(" Alpha virt. eigenvalues --", {"0.5"})};
    StringList bad = good;
    bad[0] = EigenLine(" Alpha  occ. eigenvalues --", {"-0.5", "x"});
    StringList shortLine = good;
    // An occupied line that is followed by another is read as a full row of five. This one holds
    // two values, so its third field is empty and the read fails on an empty number.
    shortLine.insert(shortLine.begin(), EigenLine(" Alpha  occ. eigenvalues --", {"-0.7", "-0.6"}));
    StringList none{EigenLine(" Alpha  occ. eigenvalues --", {"-0.5"}) + " ",
                    EigenLine(" Alpha virt. eigenvalues --", {"0.5"}) + " "};
    StringList notGaussian = GaussianText(good);
    notGaussian[1] = " Some other program";
    StringList populationFirst = GaussianText(good);
    // Without its first three lines the text opens with the population analysis, and the version
    // line is then put in after it. A block heading at index 0 is not accepted as found.
    populationFirst.erase(populationFirst.begin(), populationFirst.begin() + 3);
    populationFirst.insert(populationFirst.begin() + 1, " Gaussian 09:");
    const struct {
        const char* Name;
        StringList Lines;
        LevelReadEnd End;
        std::string Last;  // the last note or the error
    } cases[] = {
        {"a field that is not a number", GaussianText(bad), LevelReadEnd::Failed,
         "Warning: The MO eigenvalue \"x\" on line 5 is not a number; nothing was changed."},
        {"a line too short for its five values", GaussianText(shortLine), LevelReadEnd::Failed,
         "Warning: The MO eigenvalue \"\" on line 5 is not a number; nothing was changed."},
        {"no values at all", GaussianText(none), LevelReadEnd::Failed, "Warning: No MO Eigen Values found"},
        {"no version line", notGaussian, LevelReadEnd::NoBlock, "Warning: No MO Eigen Values found"},
        {"population analysis on line 0", populationFirst, LevelReadEnd::NoBlock, "Warning: No MO Eigen Values found"},
        {"no population analysis", StringList{" Gaussian 16:", " nothing"}, LevelReadEnd::NoBlock,
         "Warning: No MO Eigen Values found"},
        {"no energy block", GaussianText({" nothing"}), LevelReadEnd::Nothing, "parsing Gaussian output ..."},
    };
    for (const auto& c : cases) {
        const GaussianLevelRead r = ReadGaussianLevels(c.Lines, Spin::Alpha);
        EXPECT_EQ(r.End, c.End) << c.Name;
        // A failed read explains itself in Error, while the other endings leave their reason as
        // the last note.
        EXPECT_EQ(r.End == LevelReadEnd::Failed ? r.Error : r.Notes.back(), c.Last) << c.Name;
        EXPECT_TRUE(r.Energies.empty()) << c.Name;
    }
    // Gaussian 94 is read, with a note.
    const GaussianLevelRead old = ReadGaussianLevels(GaussianText(good, " GAUSSIAN 94:"), Spin::Beta);
    EXPECT_EQ(old.End, LevelReadEnd::Read);
    EXPECT_EQ(old.Notes, (StringList{"### Gaussian 90 and 94 are not fully supported. ###",
                                     "parsing Gaussian output ...", "WARNING : No Beta MO Eigen Values found.",
                                     "But I try to find Alpha MO eigen values instead of Beta ones."}));
}

TEST(GaussianLevels, AFailedReadLeavesTheWindowAsItWas) {
    vxtest::TempDir dir;
    Session s(dir.path());
    MOLevelsForm& f = LevelsLoaded(s, Spin::Alpha, {-0.5, 0.5}, 1);
    f.Edit3 = "before.out";
    const fs::path bad = dir / "bad.log";
    // Fortran prints asterisks when a number does not fit its field, so such a value can occur in
    // a real output and must stop the read.
    SaveLines(bad, GaussianText({EigenLine(" Alpha  occ. eigenvalues --", {"-0.5", "*****"}),
                                 EigenLine(" Alpha virt. eigenvalues --", {"0.5"})}));
    const fs::path other = dir / "other.log";
    SaveLines(other, {" not an output"});
    // The three files fail at different stages: a bad number inside a block, a text that is no
    // Gaussian output, and a name that does not exist. None of them may touch the energies or the
    // selection.
    for (const fs::path& p : {bad, other, dir / "missing.log"}) {
        s.scripted().fileNames = {p.string()};
        LoadGaussianLevels(s, Spin::Alpha);
        EXPECT_EQ(s.Orbitals.MOLevelEnergy, (std::vector<double>{-0.5, 0.5})) << p;
        EXPECT_EQ(f.ScrollBar1.Max, 2) << p;
        EXPECT_EQ(f.Edit1, "-0.5") << p;
        EXPECT_TRUE(s.Load.DialogFolderReset) << p;
        // The flag is cleared by hand, so that each of the three loads has to set it again.
        s.Load.DialogFolderReset = false;
    }
    // A bad field keeps the new name in the box; a file without a block puts the one before back.
    EXPECT_EQ(f.Edit3, "bad.log");
    EXPECT_TRUE(s.log.Contains("Warning: File does not exist : Gaussian Output for MO Eigenvalues"));
    // A cancelled dialog says nothing.
    const size_t mark = s.log.Count();
    // An empty name stands for a cancelled dialog. The log must not grow, and the current file
    // name ends up empty.
    s.scripted().fileNames = {""};
    LoadGaussianLevels(s, Spin::Alpha);
    EXPECT_EQ(s.log.Count(), mark);
    EXPECT_EQ(s.Load.CurrentFileName, "");
}

TEST(GaussianLevels, RealOutputs) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    vxtest::TempDir home;
    Session s(home.path());
    MOLevelsForm& f = OpenMOLevelsForm(s, Spin::Alpha);
    s.scripted().fileNames = {vxtest::SharedData("gaussian/dvb_sp.out").string()};
    const size_t mark = s.log.Count();
    LoadGaussianLevels(s, Spin::Alpha);
    const StringList lines = s.log.Since(mark);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "---------New Gaussian Output for MO Eigenvalues --------");
    EXPECT_EQ(lines[1], "parsing Gaussian output ...");
    EXPECT_EQ(lines[2], "Extraction of Gaussian MO Eigenvalues : Done");
    EXPECT_EQ(s.Mol.MaxAtmNum, 20);  // the structure loaded after the levels
    EXPECT_EQ(f.Edit3, "dvb_sp.out");
    EXPECT_EQ(f.Label4, "Gaussian Output");
    const std::vector<double>& e = s.Orbitals.MOLevelEnergy;
    ASSERT_EQ(e.size(), 60u);
    EXPECT_EQ(f.ScrollBar1.Position, 35);
    EXPECT_EQ(f.Edit1, "-0.15308");
    EXPECT_EQ(f.Edit2Hint, "HOMO: #35");
    // Index 34 is orbital 35, the HOMO: (1 + 0.15308) * 250 = 288.27 gives row 288. The next
    // level, at 0.03742, gives 240.6 and so row 241.
    EXPECT_EQ(f.Diagram.Levels[34], 288);
    EXPECT_EQ(e[35], 0.03742);
    EXPECT_EQ(f.Diagram.Levels[35], 241);
    // These indices begin pairs of nearly equal energies, which stand side by side. The level at
    // index 6 has no close neighbour and stays in the middle.
    for (int pair : {0, 2, 4, 8}) {
        EXPECT_EQ(f.Diagram.offX[size_t(pair)], -30) << pair;
        EXPECT_EQ(f.Diagram.offX[size_t(pair + 1)], 30) << pair;
    }
    EXPECT_EQ(f.Diagram.offX[6], 0);
    // The 422 fixed lines of the page and one for each of the 60 levels.
    EXPECT_EQ(f.PostScriptLines().size(), 482u);

    // Unrestricted: each window its own set.
    const std::string un = vxtest::SharedData("gaussian/dvb_un_sp.log").string();
    MOLevelsForm& b = OpenMOLevelsForm(s, Spin::Beta);
    // Both loads open the dialog, so the same name is queued twice.
    s.scripted().fileNames = {un, un};
    LoadGaussianLevels(s, Spin::Alpha);
    LoadGaussianLevels(s, Spin::Beta);
    // The alpha set has its HOMO at 35 and the beta set at 34, so the two windows must keep their
    // own positions and energies after loading the same file.
    EXPECT_EQ(f.ScrollBar1.Position, 35);
    EXPECT_EQ(f.Edit1, "-0.36976");
    EXPECT_EQ(b.ScrollBar1.Position, 34);
    EXPECT_EQ(b.Edit1, "-0.38882");
    EXPECT_TRUE(s.log.Contains("Extraction of Gaussian Beta MO Eigenvalues : Done"));
    EXPECT_TRUE(std::is_sorted(s.Orbitals.MOLevelEnergyBeta.begin(), s.Orbitals.MOLevelEnergyBeta.end()));
}

// ---- GAMESS -----------------------------------------------------------------

namespace {

// A GAMESS (US) output of `n` orbitals and `n` basis functions, printed in
// rows of five with a label line and the coefficient lines below each row.
StringList GamessText(int n, int occupied, int removedByEcp = 0) {
    auto num = [](int v, size_t width = 5) {
        std::string t = IntToStr(v);
        // Numbers are set flush right in their column, as the tests overwrite counts at fixed
        // positions. A number wider than its column would make the subtraction wrap around.
        return std::string(width - t.size(), ' ') + t;
    };
    // The order of the lines is relied on below: index 1 is the run line, 2 the basis function
    // count, 7 the block's heading and 11 the first energies. The line about core electrons, when
    // asked for, moves the heading and the energies down by one.
    StringList l{" GAMESS VERSION = 1 MAY 2013", " EXECUTION OF GAMESS BEGUN Mon"};
    l.push_back(" NUMBER OF CARTESIAN GAUSSIAN BASIS FUNCTIONS =" + num(n));
    l.push_back(" NUMBER OF ELECTRONS                          =" + num(2 * occupied));
    l.push_back(" NUMBER OF OCCUPIED ORBITALS (ALPHA)          =" + num(occupied));
    l.push_back(" NUMBER OF OCCUPIED ORBITALS (BETA )          =" + num(occupied));
    if (removedByEcp) l.push_back(" THE ECP RUN REMOVES " + num(removedByEcp, 4) + " CORE ELECTRONS");
    l.push_back("          ------------");
    l.push_back("          EIGENVECTORS");
    l.push_back("          ------------");
    l.push_back("");
    // A row of orbitals takes n + 4 lines: numbers, energies, labels, n coefficient lines and a
    // blank. With n = 13 that is 17 lines, and the three rows hold 5, 5 and 3 orbitals.
    for (int first = 0; first < n; first += 5) {
        const int count = std::min(5, n - first);
        std::string numbers(15, ' '), energies(15, ' '), labels(15, ' ');
        for (int j = 0; j < count; ++j) {
            // Energies rise by 0.1 from -1.0, so orbital 13 gets -1.0 + 0.1 * 12 = 0.2. Four
            // decimals make the first one seven characters wide, and it starts at column 15 + 4 =
            // 19.
            const std::string e = FloatToStrF(-1.0 + 0.1 * (first + j), 4);
            numbers += std::string(11 - IntToStr(first + j + 1).size(), ' ') + IntToStr(first + j + 1);
            energies += std::string(11 - e.size(), ' ') + e;
            labels += "      A    ";
        }
        l.push_back(numbers);
        l.push_back(energies);
        l.push_back(labels);
        // The content of these lines plays no part in the level tests, but their number does,
        // since the reader has to step over n of them to reach the next row.
        for (int a = 0; a < n; ++a) l.push_back("    1  C  1  S    0.1");
        l.push_back("");
    }
    l.push_back(" END OF RHF CALCULATION");
    return l;
}

}  // namespace

TEST(GamessLevels, RowsOfFiveAndTheLastShorterRow) {
    const StringList text = GamessText(13, 6);
    GamessLevelRead r = ReadGamessLevels(text, Spin::Alpha, 0, false);
    ASSERT_EQ(r.End, LevelReadEnd::Read) << r.Error;
    ASSERT_EQ(r.Energies.size(), 13u);
    EXPECT_EQ(r.Energies[12], 0.2);
    EXPECT_EQ(r.Labels[0], "A");
    EXPECT_EQ(r.Start, 11u);  // the header on line 8 (from 1): the eigenvalues on line 12
    EXPECT_EQ(r.Homo, 6);
    EXPECT_TRUE(r.IsGamessUS);
    EXPECT_EQ(r.Notes, (StringList{"*** Perhaps, WinGamess Output***", "The first eigen value is found at line 12"}));

    // Dummy entries up to the loaded orbital set's rows, not in the level list.
    r = ReadGamessLevels(text, Spin::Alpha, 10, true);
    // Ten rows in the loaded set call for 10 * 2 = 20 entries. The file gives 13, so seven dummies
    // with the label --- fill the rest.
    EXPECT_EQ(r.Dummies, 7u);
    EXPECT_EQ(r.Energies.size(), 20u);
    EXPECT_EQ(r.Labels.back(), "---");
    EXPECT_EQ(StringList(r.Notes.end() - 3, r.Notes.end()),
              (StringList{"The number of Molecular Orbitals in output file is", "less than (Basis Functions * 2). ",
                          "7 dummy values (0.0000) are added to MO Energy List."}));

    // Electrons removed by core potentials lower the HOMO.
    const struct {
        // Alpha gives up the larger half of an odd number: 9 removed electrons take 5 from alpha
        // and 4 from beta, so 10 occupied become 5 and 6. With 3 occupied and 5 to take off, the
        // HOMO stops at 1 and does not go below.
        int Occupied, Removed;
        Spin Which;
        int Homo;
    } ecp[] = {{10, 9, Spin::Alpha, 5}, {10, 9, Spin::Beta, 6}, {10, 10, Spin::Beta, 5}, {3, 10, Spin::Alpha, 1}};
    for (const auto& c : ecp) {
        r = ReadGamessLevels(GamessText(13, c.Occupied, c.Removed), c.Which, 0, false);
        EXPECT_EQ(r.Homo, c.Homo) << c.Removed;
        // The electrons left are counted over both spins, for example 2 * 10 - 9 = 11.
        EXPECT_EQ(r.Counts.MOElectronCount, 2 * c.Occupied - c.Removed);
    }
}

TEST(GamessLevels, WhatIsNotReadAndWhy) {
    // A header that counts more basis functions than the block prints puts
    // the last row past the end of the file.
    StringList cut = GamessText(13, 6);
    // The text has 62 lines. With 30 functions claimed, each step to the next row is 34 lines
    // instead of 17, which leads out of the file before the six expected rows are read.
    cut[2].replace(48, 4, "  30");
    StringList bad = GamessText(7, 3);
    // Column 19 is where the first energy begins and seven is its width, so the bad text replaces
    // exactly one field of the row.
    bad[11].replace(19, 7, " -x.xxx");
    StringList notGamess = GamessText(7, 3);
    notGamess[1] = " something else";
    StringList noBlock = GamessText(7, 3);
    noBlock[7] = " nothing";
    StringList badCount = GamessText(7, 3);
    badCount[2].replace(48, 4, "  ab");
    const struct {
        const char* Name;
        StringList Lines;
        LevelReadEnd End;
        std::string Last;
    } cases[] = {
        {"a row past the end", cut, LevelReadEnd::Failed,
         "Warning: The MO eigenvalues run past the end of the file (line 81); nothing was changed."},
        {"an energy that is not a number", bad, LevelReadEnd::Failed,
         "Warning: The MO eigenvalue \"-x.xxx\" on line 12 is not a number; nothing was changed."},
        {"a count that is not a number", badCount, LevelReadEnd::Failed,
         "Warning: The count on line 3 is not a number."},
        {"no run line", notGamess, LevelReadEnd::Nothing, "Warning: Loaded file is not a GAMESS Output!"},
        {"no orbital block", noBlock, LevelReadEnd::NoBlock, "Warning: There is no MO data!"},
    };
    for (const auto& c : cases) {
        const GamessLevelRead r = ReadGamessLevels(c.Lines, Spin::Alpha, 0, false);
        EXPECT_EQ(r.End, c.End) << c.Name;
        EXPECT_EQ(r.End == LevelReadEnd::Failed ? r.Error : r.Notes.back(), c.Last) << c.Name;
    }
}

TEST(GamessLevels, RealOutputs) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const struct {
        const char* File;
        Spin Which;
        const char* Kind;
        size_t Levels;
        int Homo;
        double Energy;
        const char* Label;
    } cases[] = {
        {"gamess/dvb_sp.out", Spin::Alpha, "*** Perhaps, WinGamess Output***", 60, 35, -0.1494, "BG"},
        {"gamess/dvb_un_sp.out", Spin::Alpha, "*** Perhaps, WinGamess Output***", 60, 35, -0.3662, "A"},
        {"gamess/dvb_un_sp.out", Spin::Beta, "*** Perhaps, WinGamess Output***", 60, 34, -0.3851, "A"},
        {"firefly/dvb_un_sp.out", Spin::Alpha, "*** Firefly Output ***", 60, 35, -0.438, "BG"},
        {"firefly/dvb_un_sp.out", Spin::Beta, "*** Firefly Output ***", 60, 34, -0.4316, "BG"},
        {"gamess/MoOCl4-sp.out", Spin::Alpha, "*** Perhaps, WinGamess Output***", 71, 26, 0.1237, ""},
    };
    for (const auto& c : cases) {
        StringList lines;
        ASSERT_TRUE(LoadLines(vxtest::SharedData(c.File), lines)) << c.File;
        const GamessLevelRead r = ReadGamessLevels(lines, c.Which, 0, false);
        ASSERT_EQ(r.End, LevelReadEnd::Read) << c.File << ": " << r.Error;
        EXPECT_EQ(r.Notes.front(), c.Kind) << c.File;
        // The marker must be set for the unrestricted outputs and clear for the others, which are
        // told apart here by their file names.
        EXPECT_TRUE(r.SetMarker == (std::string(c.File).find("_un_") != std::string::npos)) << c.File;
        ASSERT_EQ(r.Energies.size(), c.Levels) << c.File;
        EXPECT_EQ(r.Homo, c.Homo) << c.File;
        // Exact comparison is meant: a decimal read correctly from the file gives the same double
        // as the same decimal in this table.
        EXPECT_EQ(r.Energies[size_t(c.Homo - 1)], c.Energy) << c.File;
        // An empty label in the table means that the symmetry is not checked for this file, not
        // that it is expected to be blank.
        if (*c.Label) {
            EXPECT_EQ(r.Labels[size_t(c.Homo - 1)], c.Label) << c.File;
        }
    }
}

TEST(GamessLevels, TheWindowsReadTheirSetsAndLoadTheStructure) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    vxtest::TempDir home;
    Session s(home.path());
    s.Orbitals.NumAO = 60;  // a restricted $VEC set of the same molecule is loaded
    MOLevelsForm& a = OpenMOLevelsForm(s, Spin::Alpha);
    MOLevelsForm& b = OpenMOLevelsForm(s, Spin::Beta);
    const std::string un = vxtest::SharedData("gamess/dvb_un_sp.out").string();
    s.scripted().fileNames = {un, un};
    const size_t mark = s.log.Count();
    LoadGamessLevels(s, Spin::Alpha);
    const StringList lines = s.log.Since(mark);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "*** Perhaps, WinGamess Output***");
    // The notes count lines from one, and the order checked here is kind of program, place of the
    // first value, then the closing message.
    EXPECT_EQ(lines[1], "The first eigen value is found at line 1987");
    EXPECT_EQ(lines[2], "Extraction of GAMESS MO Eigenvalues : Done");
    EXPECT_EQ(s.Mol.MaxAtmNum, 20);
    LoadGamessLevels(s, Spin::Beta);
    EXPECT_EQ(a.Edit1, "-0.3662");
    EXPECT_EQ(b.Edit1, "-0.3851");
    EXPECT_EQ(a.Label4, "GAMESS Output");
    EXPECT_EQ(s.Orbitals.MOEnergy.size(), 60u);
    EXPECT_EQ(s.Orbitals.MOEnergyBeta[33], -0.3851);
    EXPECT_EQ(s.Orbitals.MOSymmetryBeta.size(), 60u);
    EXPECT_FALSE(s.Orbitals.MOIsUHF);  // the loaded set stays restricted
    EXPECT_EQ(s.Orbitals.NumMOsInVec, 69);  // electrons of the header

    // A file without orbitals changes none of it.
    const std::vector<double> before = s.Orbitals.MOLevelEnergy;
    // A Gaussian output is given to the GAMESS loader. It finds no orbitals, so the energies stay
    // and the box keeps the name of the file before.
    s.scripted().fileNames = {vxtest::SharedData("gaussian/dvb_sp.out").string()};
    LoadGamessLevels(s, Spin::Alpha);
    EXPECT_EQ(s.Orbitals.MOLevelEnergy, before);
    EXPECT_EQ(a.Edit3, "dvb_un_sp.out");
    EXPECT_EQ(s.Orbitals.MOEnergy.size(), 60u);
    EXPECT_TRUE(s.log.Contains("Warning: There is no MO data!"));
}

TEST(GamessLevels, AReloadOfTheSameMoleculeKeepsTheLobesAndTheViewer) {
    // The test needs the punch, its output and the output of another molecule, so it is skipped
    // unless all three are there.
    for (const char* f : {"gamess/dvb_sp.dat", "gamess/dvb_sp.out", "gamess/MoOCl4-sp.out"})
        if (!std::filesystem::exists(vxtest::SharedData(f))) GTEST_SKIP() << f << " is not in the shared data";
    vxtest::TempDir home;
    Session s(home.path());
    // The punch loads its output as the model and the $VEC tables.
    s.Load.CurrentFileName = vxtest::SharedData("gamess/dvb_sp.dat").string();
    LoadGamessPunch4MO(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 20);
    ASSERT_TRUE(s.Menu.Enabled("MolecularOrbitalViewer1"));
    VecMOViewerForm& v = OpenVecMOViewer(s);
    v.ComboBox2.Choose(3);
    v.ComboBox1.Choose(1);
    v.Button1Click(s);  // the HOMO
    const size_t plus = s.Scene.Lobes.PlusPoints(), minus = s.Scene.Lobes.MinusPoints();
    // The lobes must have points at this stage, otherwise the equal counts after the reload would
    // prove nothing.
    ASSERT_GT(plus, 0u);
    ASSERT_TRUE(s.Scene.ShowMOLobes);
    const double x0 = s.Mol.AtomX[0];

    MOLevelsForm& a = OpenMOLevelsForm(s, Spin::Alpha);
    s.scripted().fileNames = {vxtest::SharedData("gamess/dvb_sp.out").string()};
    LoadGamessLevels(s, Spin::Alpha);
    ASSERT_TRUE(s.log.Contains("Extraction of GAMESS MO Eigenvalues : Done"));
    EXPECT_EQ(a.Edit3, "dvb_sp.out");
    EXPECT_EQ(s.Mol.MaxAtmNum, 20);
    EXPECT_EQ(s.Mol.AtomX[0], x0);
    // The address is compared to show that the same viewer survives, and not one closed and opened
    // anew.
    EXPECT_EQ(s.Orbitals.Form22.get(), &v);
    EXPECT_FALSE(v.Closed);
    EXPECT_TRUE(s.Windows.MOViewerOpen);
    EXPECT_TRUE(s.Scene.ShowMOLobes);
    EXPECT_EQ(s.Scene.Lobes.PlusPoints(), plus);
    EXPECT_EQ(s.Scene.Lobes.MinusPoints(), minus);
    EXPECT_TRUE(s.Menu.Enabled("MOProperties"));
    EXPECT_FALSE(s.Menu.Enabled("MolecularOrbitalViewer1"));  // open already
    EXPECT_EQ(s.Orbitals.ReleaseForm22 != nullptr, true);

    // Another molecule closes the viewer and hides the lobes, as any load.
    s.scripted().fileNames = {vxtest::SharedData("gamess/MoOCl4-sp.out").string()};
    LoadGamessLevels(s, Spin::Alpha);
    // The second molecule has to differ in its number of atoms, which also confirms that its
    // structure was really loaded.
    ASSERT_NE(s.Mol.MaxAtmNum, 20);
    // The form that v refers to is no longer held here, so v must not be used from this point on.
    EXPECT_EQ(s.Orbitals.Form22, nullptr);
    EXPECT_FALSE(s.Windows.MOViewerOpen);
    EXPECT_FALSE(s.Scene.ShowMOLobes);
    EXPECT_FALSE(s.Menu.Enabled("MolecularOrbitalViewer1"));
    EXPECT_TRUE(s.Menu.Enabled("MOProperties"));  // only its own window greys it
}

// ---- blocks cut by the end of the file ------------------------------------------

TEST(MOLevelReaders, BlocksShorterThanTheirCountsAreRefused) {
    // GAMESS: water-sized blocks of 7 orbitals (eigenvalues on line 12).
    const StringList whole = GamessText(7, 3);
    StringList inRow = whole;                   // cut in the coefficients of the first row
    // Eleven lines come before the first energies, then the energies and their labels, then three
    // of the seven coefficient lines.
    inRow.resize(11 + 2 + 3);
    StringList afterRow = GamessText(7, 6);     // a whole first row, the second missing
    // This keeps the 11 lines before the energies, the 10 from the energies to the blank after the
    // row, and the numbers line of the second row. Six orbitals are occupied and the first row
    // brings five, so the missing one can be named.
    afterRow.resize(11 + 7 + 4);
    const GamessLevelRead a = ReadGamessLevels(inRow, Spin::Alpha, 0, false);
    EXPECT_EQ(a.End, LevelReadEnd::Failed);
    EXPECT_EQ(a.Error, "Warning: The MO block from line 12 is cut short: the file ends in its row of orbitals 1 to 5 "
                       "(7 basis functions); nothing was changed.");
    const GamessLevelRead b = ReadGamessLevels(afterRow, Spin::Alpha, 0, false);
    EXPECT_EQ(b.End, LevelReadEnd::Failed);
    EXPECT_EQ(b.Error, "Warning: The MO block from line 12 is cut short: 5 of 6 occupied orbitals; nothing was changed.");
    EXPECT_EQ(ReadGamessLevels(whole, Spin::Alpha, 0, false).End, LevelReadEnd::Read);

    // Gaussian: the lists against the symmetry labels the analysis states.
    const StringList symmetries{" Orbital symmetries:", "       Occupied  (A) (A)", "       Virtual   (A) (A)",
                                "                 (A)", " The electronic state is 1-A."};
    auto gaussian = [&](StringList block, bool stated, bool tail) {
        if (stated) block.insert(block.begin(), symmetries.begin(), symmetries.end());
        StringList l = GaussianText(block);
        if (!tail) l.pop_back();
        return ReadGaussianLevels(l, Spin::Alpha);
    };
    const std::string occ = EigenLine(" Alpha  occ. eigenvalues --", {"-0.9", "-0.5"});
    const std::string virt3 = EigenLine(" Alpha virt. eigenvalues --", {"0.1", "0.2", "0.3"});
    const std::string virt2 = EigenLine(" Alpha virt. eigenvalues --", {"0.1", "0.2"});
    // Either sign of completeness is enough by itself: here the stated counts agree although the
    // closing line is missing, and in the next check the closing line is there without stated
    // counts.
    EXPECT_EQ(gaussian({occ, virt3}, true, false).End, LevelReadEnd::Read);
    EXPECT_EQ(gaussian({occ, virt3}, false, true).End, LevelReadEnd::Read);
    // A closing line does not outweigh the labels: three virtual levels are stated and two are
    // listed, so the read fails.
    const GaussianLevelRead c = gaussian({occ, virt2}, true, true);
    EXPECT_EQ(c.End, LevelReadEnd::Failed);
    EXPECT_EQ(c.Error, "Warning: The MO block from line 10 is cut short: 2 of 3 virtual levels; nothing was changed.");
    // With neither labels nor a closing line nothing shows that the list is whole, so a block that
    // runs to the end of the file is refused.
    const GaussianLevelRead d = gaussian({occ, virt2}, false, false);
    EXPECT_EQ(d.End, LevelReadEnd::Failed);
    EXPECT_EQ(d.Error, "Warning: The MO eigenvalues from line 5 run to the end of the file, which looks cut; nothing "
                       "was changed.");
}

TEST(MOLevelReaders, CutRealOutputsLeaveTheWindowAsItWas) {
    const struct {
        const char* File;
        // The loader is kept as a function pointer, so that both programs' files go through the
        // same checks.
        void (*Load)(Session&, Spin);
        const char* Line;
    } cases[] = {
        {"bad/levels-gamess-cut-orbital-block.out", LoadGamessLevels, "is cut short: the file ends in its row"},
        {"bad/levels-gaussian-cut-virtual-list.log", LoadGaussianLevels, "is cut short: 10 of 25 virtual levels"},
    };
    for (const auto& c : cases) {
        const fs::path file = vxtest::SharedData(c.File);
        if (!fs::exists(file)) GTEST_SKIP() << "shared repro file absent: " << file;
        vxtest::TempDir home;
        Session s(home.path());
        // Known levels are put into the window first, so that a partly applied load would change
        // the energies or the bar's range.
        MOLevelsForm& f = LevelsLoaded(s, Spin::Alpha, {-0.5, 0.5}, 1);
        s.scripted().fileNames = {file.string()};
        c.Load(s, Spin::Alpha);
        EXPECT_EQ(s.Orbitals.MOLevelEnergy, (std::vector<double>{-0.5, 0.5})) << c.File;
        EXPECT_EQ(f.ScrollBar1.Max, 2) << c.File;
        EXPECT_EQ(s.Mol.MaxAtmNum, 0) << c.File;  // no structure loaded either
        EXPECT_FALSE(s.log.Contains("Extraction of GAMESS MO Eigenvalues : Done")) << c.File;
        EXPECT_FALSE(s.log.Contains("Extraction of Gaussian MO Eigenvalues : Done")) << c.File;
        bool said = false;
        // The text is searched for within the log lines, because the full message also holds line
        // numbers and counts of the particular file.
        for (const std::string& l : s.log.Lines()) said = said || l.find(c.Line) != std::string::npos;
        EXPECT_TRUE(said) << c.File;
    }
}
