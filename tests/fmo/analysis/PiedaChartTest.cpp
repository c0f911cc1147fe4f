// The PIEDA column chart: the colour table and dialog, the chart form's
// creation, handlers and cascades, the display list, the embedded PDB file,
// and the real outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/IniFile.h"
#include "fmo/analysis/ChartColors.h"
#include "fmo/analysis/ChartDrawing.h"
#include "fmo/analysis/EmbeddedPdb.h"
#include "fmo/analysis/FmoOutputLoader.h"
#include "fmo/analysis/PiedaChart.h"
#include "io/SessionForLoads.h"
#include "render/Capture.h"
#include "session/Session.h"

using namespace vx;

// ---- colours ----------------------------------------------------------------------

TEST(ChartColors, ReadsLowEightBitsWithDefaults) {
    // The defaults come from missing keys: 300 keeps its low eight bits, 300 - 256 = 44, and -1
    // becomes 255. cl1P_B is left unwritten, so blue falls back to its default of 0.
    vxtest::TempDir home;
    IniFile ini(home / "FMOColumnChart.ini");
    ini.WriteInteger("Color1", "cl1P_R", 300);
    ini.WriteInteger("Color1", "cl1P_G", -1);
    ChartColorState c;
    ReadChartColors(ini, ColorFamily::Pieda, c);
    EXPECT_EQ(c.Get("1P"), ComposeColor(44, 255, 0));
    EXPECT_EQ(c.Get("1M"), ComposeColor(0, 0, 255));
    EXPECT_EQ(c.Get("L0"), ComposeColor(255, 255, 255));
    EXPECT_EQ(ChartColorIndex("l0"), -1);  // keys are case-sensitive
    EXPECT_EQ(ChartColorKeys().size(), 63u);
}

// Runs one colour state through the dialog's outcomes in sequence: saved to the INI file, applied
// for the session and cancelled, then applied to a key that Cancel does not restore. The steps
// share c, so a later step starts from the colours and backups the earlier ones left.
TEST(ChartColors, ApplySaveAndCancel) {
    vxtest::TempDir home;
    IniFile ini(home / "FMOColumnChart.ini");
    ChartColorState c;
    std::vector<std::string> swatched;
    // The recorder joins form name and panel number, so "Form1429" further down means panel 9 of
    // Form142.
    for (const char* form : {"Form110", "Form142"})
        c.Swatches[form] = [&swatched, form](int panel, int) { swatched.push_back(form + std::to_string(panel)); };
    // "L0" saved lands in section LP0; every saved family is written, PA_ none.
    OpenColorDialog(c, "2D Map Color", "Level 0", ComposeColor(1, 2, 3), "L0");
    // The box decides what Button1 does: checked, the colour goes to the INI file as well as to
    // memory; unchecked, it is a temporary apply that Cancel can take back.
    ColorCheckBox1Click(c, true);
    EXPECT_EQ(c.Button1Caption, "Apply and Save");
    ASSERT_TRUE(ColorButton1Click(c, ini));
    EXPECT_FALSE(c.Visible);
    // The fallback -5 cannot be a colour part, so a match proves that the key was really written.
    // Green of (1, 2, 3) is 2.
    EXPECT_EQ(ini.ReadInteger("LP0", "clL0_G", -5), 2);
    EXPECT_EQ(ini.ReadInteger("sColor11", "scl11M_B", -5), 255);
    EXPECT_FALSE(ini.SectionExists("PA_Color1"));
    ChartColorState back;
    // Reading into a fresh state shows that the colour survives through the file and not just in
    // c.
    ReadChartColors(ini, ColorFamily::Level, back);
    EXPECT_EQ(back.Get("L0"), ComposeColor(1, 2, 3));
    // Two temporary applies, then Cancel opened on "s4M": both restored,
    // only the PCM chart's swatch reset.
    ColorCheckBox1Click(c, false);
    // Taken before the two applies, as the reference for what Cancel has to bring back.
    const int was2P = c.Get("2P"), was4M = c.Get("s4M");
    OpenColorDialog(c, "Column Chart Color", "Ees (Positive)", ComposeColor(9, 9, 9), "2P");
    ColorButton1Click(c, ini);
    OpenColorDialog(c, "Column Chart Color", "Cover (Negative)", ComposeColor(8, 8, 8), "s4M");
    ColorButton1Click(c, ini);
    EXPECT_EQ(c.Get("2P"), ComposeColor(9, 9, 9));
    // Drops the swatch calls made by the applies, so that the list holds just what Cancel
    // triggers.
    swatched.clear();
    // The dialog was last opened on "s4M". Both colours return to their old values, yet one swatch
    // call is made, for the key the dialog stands on.
    ColorButton2Click(c);
    EXPECT_EQ(c.Get("2P"), was2P);
    EXPECT_EQ(c.Get("s4M"), was4M);
    EXPECT_EQ(swatched, std::vector<std::string>{"Form1429"});
    // A partition-analysis colour has no backup: Cancel keeps it.
    OpenColorDialog(c, "Column Chart Color", "EDI (Positive)", ComposeColor(7, 7, 7), "PA_3P");
    ColorButton1Click(c, ini);
    ColorButton2Click(c);
    EXPECT_EQ(c.Get("PA_3P"), ComposeColor(7, 7, 7));
    // "PA_3P" and "3P" are separate keys: changing the first leaves the second at its default.
    EXPECT_EQ(c.Get("3P"), ComposeColor(109, 255, 0));
}

// ---- a chart over hand-made data ------------------------------------------------------

namespace {

// N fragments; pair (0, j) exists for every j with the given values.
struct SmallChart {
    // Declared before s because members are initialised in order and s takes its path from home;
    // on destruction the session goes first, while the folder still exists.
    vxtest::TempDir home;
    Session s{home.path()};
    std::shared_ptr<PiedaChartForm> f;

    explicit SmallChart(int n, bool dispersion = false) {
        FmoAnalysisData& d = s.FmoData;
        d.PIEDANumFrag = n;
        for (auto* m : {&d.PairR, &d.PairQ, &d.PairTot, &d.PairEEE, &d.PairdDV, &d.PairEes, &d.PairEex, &d.PairEctmix,
                        &d.PairGsol})
            m->Resize(size_t(n));
        d.PairZ.Resize(size_t(n));
        // Without this the dispersion table stays unsized, which is how the data says that the
        // output had no dispersion column.
        if (dispersion) d.PairEdisp.Resize(size_t(n));
        d.FragDeltaQ.assign(size_t(n), 0);
        for (int i = 0; i < n; ++i) d.PIEDAFragName.push_back("F" + std::to_string(i + 1));
        // Distances are set for pairs with fragment 0 alone, so the default reference, fragment 1
        // on screen, has partners.
        for (int j = 1; j < n; ++j) d.PairR.Set(0, size_t(j), 1.0);
    }
    PiedaChartForm& Create() {
        // The form is shared by the fixture and the session, and is registered in the session
        // before FormCreate runs. The brush folder does not exist unless the test has made it
        // beforehand.
        f = std::make_shared<PiedaChartForm>(s);
        s.Fmo.Form110 = f;
        f->FormCreate((home.path() / "Brush_BMP").string());
        return *f;
    }
};

// Picks the rectangles whose left edge is at the given x, in drawing order, so index 0 is the
// column drawn first in that slot. The pointers lead into l.Ops: use them before the list is built
// again.
std::vector<const ChartOp*> Rects(const ChartDisplayList& l, int left) {
    std::vector<const ChartOp*> out;
    for (const ChartOp& o : l.Ops)
        if (o.kind == ChartOp::Rect && o.x1 == left) out.push_back(&o);
    return out;
}

}  // namespace

// Normalize picks the largest whole scale that keeps the highest column within its room, with 1 as
// the floor. For 37.5 that is 5, as 5 x 37.5 = 187.5 fits into 200 and 6 x 37.5 = 225 does not;
// 250 and 0 both end at 1. The charge case fits 0.05 taken a thousandfold: 4 x 50 = 200. In the
// tall cases the bar height is 1.8 times the position, rounded: 20 gives 36, 12 gives 21.6 and so
// 22.
TEST(PiedaChart, NormalizeExamples) {
    struct Case {
        const char* what;
        double max;
        bool stacked, tall, charge;
        int position, barHeight;
    } cases[] = {
        {"total 37.5", 37.5, false, false, false, 5, 5},   {"total 250", 250, false, false, false, 1, 1},
        {"tall total 10", 10, false, true, false, 20, 36}, {"charge 0.05", 0.05, false, false, true, 4, 4},
        {"stacked 30", 30, true, false, false, 6, 6},      {"tall stacked 30", 30, true, true, false, 12, 22},
        {"maximum 0", 0, false, false, false, 1, 1},       {"stacked maximum 0", 0, true, false, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallChart t(3);
        PiedaChartForm& f = t.Create();
        // Starts from a position that none of the cases expects, so a Normalize that did nothing
        // would fail.
        f.SetPosition(3, 50);
        if (c.tall) f.SetCheck(13, true);
        if (c.stacked) f.SetCheck(11, true);
        if (c.charge) f.SetCheck(9, true);
        // Set after the boxes, so that nothing the check handlers do can replace the case's
        // maximum. The three fields get the same value because the mode decides which one counts.
        f.MaxTot = c.max;
        f.MaxQij = c.max;
        f.MaxStackCol = c.max;
        f.Normalize();
        EXPECT_EQ(f.ScrollBar[3].Position, c.position);
        EXPECT_EQ(f.BarHeight, c.barHeight);
        EXPECT_TRUE(f.isNormalized);
    }
}

// Slots are 10 pixels wide from x = 50, and their first two pixels do not react: 52 to 59 select
// slot 1, and 62 starts slot 2.
TEST(PiedaChart, ClicksMoveTheCursorBoxOnlyInsideASlot) {
    SmallChart t(5);
    PiedaChartForm& f = t.Create();
    const std::pair<int, int> clicks[] = {{50, 1}, {51, 1}, {52, 1}, {59, 1}, {60, 1}, {61, 1}, {62, 2}, {69, 2}};
    f.SetPosition(4, 3);
    for (auto [x, pos] : clicks) {
        // Back to 3 before each click, a position no click in the table selects, so an ignored
        // click can be told from one that moved the box.
        f.SetPosition(4, 3);
        f.PaintBox1MouseDown(x);
        // For the four border pixels the pos in the table is not used; the position has to stay at
        // 3.
        EXPECT_EQ(f.ScrollBar[4].Position, x == 50 || x == 51 || x == 60 || x == 61 ? 3 : pos) << x;
    }
    // With scroll bar 2 at 2, the same stretch of x values no longer moves the box, inside a slot
    // or on its border.
    f.SetPosition(2, 2);
    for (int x = 40; x < 70; ++x) {
        f.SetPosition(4, 3);
        f.PaintBox1MouseDown(x);
        EXPECT_EQ(f.ScrollBar[4].Position, 3) << x;
    }
}

// Follows one form through a chain of handler calls, each step building on the state the last one
// left. Combo boxes, FromF, ToF and Cursor count from 0, while scroll bars and edit texts count
// from 1.
TEST(PiedaChart, RangeThresholdAndTermCascades) {
    SmallChart t(12);
    PiedaChartForm& f = t.Create();
    // "from" 12 while "to" shows 5: fragments 5 to 12.
    f.ComboBox1 = 11;
    // The ends are given in reverse and get swapped: FromF = 4, ToF = 11, which leaves 8 fragments
    // for the scroll bar. The cursor goes to the first of them.
    f.ComboBox2 = 4;
    f.ComboBoxChange();
    EXPECT_EQ(f.FromF, 4);
    EXPECT_EQ(f.ToF, 11);
    EXPECT_EQ(f.ScrollBar[4].Max, 8);
    EXPECT_EQ(f.Edit[4].Text, "5");
    EXPECT_EQ(f.Cursor, 4);
    // Position 3 in a range starting at index 4 is 4 + 3 - 1 = 6, shown as fragment 7. The map
    // counts from the start of the range, so cur_x = 6 - 4 = 2.
    f.SetPosition(4, 3);
    EXPECT_EQ(f.Cursor, 6);
    EXPECT_EQ(f.Map.Edit2, "7");
    EXPECT_EQ(f.Map.cur_x, 2);
    // Reference 9 has index 8, which gives cur_y = 8 - 4 = 4.
    f.SetPosition(1, 9);
    EXPECT_EQ(f.Map.cur_y, 4);
    // A pick outside the items changes nothing.
    f.ComboBox1 = -1;
    f.ComboBoxChange();
    EXPECT_EQ(f.FromF, 4);
    // Threshold edits follow the charge-transfer box.
    f.SetCheck(8, true);
    // The scroll bar works in tenths, so 15 reads as 1.5; once charge transfer is checked the same
    // position stands for 15 / 10000. The text has to be rewritten when the box changes, although
    // the bar did not move.
    f.SetPosition(6, 15);
    EXPECT_EQ(f.Edit[14].Text, "-1.5");
    f.SetCheck(9, true);
    EXPECT_EQ(f.Edit[14].Text, "-0.0015");
    EXPECT_FALSE(f.CheckBox[1].Checked);
    EXPECT_EQ(f.Edit[12].Color, kLime);
    EXPECT_EQ(f.Editor.Label11, "Charge Transfer Amount");
    // Zero is written without a sign or decimals.
    f.SetPosition(6, 0);
    EXPECT_EQ(f.Edit[14].Text, "0");
    // Unchecking the only term empties the titles and disables the editor.
    f.SetCheck(9, false);
    EXPECT_EQ(f.Map.Label1, "");
    EXPECT_FALSE(f.Editor.Enabled);
    // Stacked mode without dispersion or Ebs/Erc columns.
    f.SetCheck(11, true);
    for (int b : {2, 3, 4, 15}) EXPECT_TRUE(f.CheckBox[size_t(b)].Checked && !f.CheckBox[size_t(b)].Enabled) << b;
    for (int b : {1, 5, 6, 9, 17}) EXPECT_FALSE(f.CheckBox[size_t(b)].Checked) << b;
    f.SetCheck(11, false);
    // Leaving stacked mode goes to the total, not back to the earlier choice: no term was checked
    // before the mode was entered.
    EXPECT_TRUE(f.CheckBox[1].Checked);
    EXPECT_TRUE(f.CheckBox[6].Enabled && !f.CheckBox[6].Checked);
    for (int b : {2, 3, 4, 15}) EXPECT_FALSE(f.CheckBox[size_t(b)].Checked) << b;
    EXPECT_EQ(f.Editor.Label11, "Total Pair Interaction");
}

// Stacking keeps two running heights, one upward from the base line at y = 200 for positive terms
// and one downward for negative terms. Ees 10 covers 200 to 190, Eex -4 covers 200 to 204, and 3
// continues at 190 up to 187. A negative term in between does not disturb the upward pile.
TEST(PiedaChart, StackedColumnAndTicks) {
    SmallChart t(2);
    FmoAnalysisData& d = t.s.FmoData;
    d.PairEes.Set(0, 1, 10);
    d.PairEex.Set(0, 1, -4);
    d.PairEctmix.Set(0, 1, 3);
    PiedaChartForm& f = t.Create();
    f.SetCheck(11, true);
    ChartDisplayList l;
    BuildPiedaChart(f, d, t.s.Fmo.Colors, false, l);
    const auto rects = Rects(l, 61);  // fragment 2's slot: L = 60
    ASSERT_GE(rects.size(), 3u);
    EXPECT_EQ(std::make_pair(rects[0]->y1, rects[0]->y2), std::make_pair(200, 190));  // Ees up
    EXPECT_EQ(std::make_pair(rects[1]->y1, rects[1]->y2), std::make_pair(200, 204));  // Eex down
    EXPECT_EQ(std::make_pair(rects[2]->y1, rects[2]->y2), std::make_pair(190, 187));  // Ect+mix on top
    // cumP is 10 + 3; cumM holds the size of the negative pile, 4, without its sign.
    EXPECT_EQ(f.cumP[1], 13);
    EXPECT_EQ(f.cumM[1], 4);
    // The sign of the term picks the colour key: P for positive, M for negative.
    EXPECT_EQ(rects[0]->brush, t.s.Fmo.Colors.Get("2P"));
    EXPECT_EQ(rects[1]->brush, t.s.Fmo.Colors.Get("3M"));
    // The tick sets switch between 4 and 5, 18 and 19, 38 and 39.
    for (auto [a, b] : {std::pair{4, 5}, std::pair{18, 19}, std::pair{38, 39}}) {
        EXPECT_NE(ChartTicks(a).Long, ChartTicks(b).Long) << a;
        // The scale just below a switch point still gives the same ticks: 3 like 4, 17 like 18, 37
        // like 38. So the change lies exactly between a and b.
        EXPECT_EQ(ChartTicks(a).Long, ChartTicks(a - 1 > 1 ? a - 1 : a).Long) << a;
    }
    EXPECT_EQ(ChartTicks(1).Long, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(ChartTickValues()[40], 5.0);
    EXPECT_EQ(ChartTickValues()[89], 0.1);
    // With BarHeight 2 the tick 100 is drawn above the base line only.
    f.SetPosition(3, 2);
    BuildPiedaChart(f, d, t.s.Fmo.Colors, false, l);
    int at0 = 0, at400 = 0;
    for (const ChartOp& o : l.Ops)
        if (o.kind == ChartOp::Line && o.x1 == 24) at0 += o.y1 == 0, at400 += o.y1 == 400;
    EXPECT_EQ(at0, 1);
    EXPECT_EQ(at400, 0);
}

TEST(PiedaChart, MissingBrushFileStopsThePatterns) {
    SmallChart t(2);
    std::filesystem::create_directories(t.home / "Brush_BMP");
    // Copies four of the pattern files, leaving the fifth out. This has to happen before Create,
    // since FormCreate loads them.
    for (int k = 1; k <= 4; ++k)
        std::filesystem::copy_file(std::filesystem::path(VEXIL_SOURCE_DATA) / "Brush_BMP" / ("BM-" + std::to_string(k) + ".bmp"),
                                   t.home / "Brush_BMP" / ("BM-" + std::to_string(k) + ".bmp"));
    PiedaChartForm& f = t.Create();
    // Comparing the whole list checks that the message came once. The patterns that did load stay
    // loaded, but the box that turns them on is disabled.
    EXPECT_EQ(t.s.scripted().messages,
              std::vector<std::string>{"8x8 bitmap files are required for drawing bar with patterns.\r\n"
                                       "Place them in the Brush_BMP folder at the base folder of Vexil."});
    EXPECT_FALSE(f.CheckBox[12].Enabled);
    EXPECT_TRUE(f.BM[3].Loaded);
    EXPECT_FALSE(f.BM[4].Loaded);
    EXPECT_EQ(f.LB[0], 200);
}

// Values are right-aligned in a field of eight characters with three decimals, and a longer number
// widens the field rather than being cut. 9999.9994 rounds to 9999.999 and just fits.
TEST(PiedaChart, EmbeddedValueFieldAndLines) {
    EXPECT_EQ(EmbeddedValueField(-12.345), " -12.345");
    // A stored sentinel widens the field.
    EXPECT_EQ(EmbeddedValueField(-100000.0), "-100000.000");
    EXPECT_EQ(EmbeddedValueField(9999.9994), "9999.999");
    // Two atoms, one per fragment; the pair total GAMESS printed as asterisks.
    Molecule m;
    m.MaxAtmNum = 2;
    m.AtomSerial = {1, 2};
    m.AtomElement = {"O", "O"};
    m.AtomX = {0.0, 3.0};
    m.AtomY = {0.0, 0.0};
    m.AtomZ = {0.0, 0.0};
    FmoAnalysisData d;
    d.PIEDANumFrag = 2;
    d.PairR.Resize(2);
    d.PairTot.Resize(2);
    d.PairR.Set(1, 0, 0.5);
    d.PairTot.Set(1, 0, -100000.0);
    const StringList lines = EmbeddedPdbLines(m, {{"1"}, {"2"}}, {"WAT1", "WAT2"}, d, 0, 0, "Vexil");
    // Eight header lines come before the atoms, so atom i, counted from 0, is at lines[8 + i].
    const std::string& second = lines[8 + 1];
    // The 60 columns before the value plus the 11 characters of "-100000.000". The first atom
    // belongs to the reference fragment and gets 0.000.
    EXPECT_EQ(second.size(), 71u);
    EXPECT_EQ(second.substr(60), "-100000.000");
    EXPECT_EQ(lines[8].substr(60), "   0.000");
    // Loaded as a PDB file, the widened line keeps its atom's element and
    // coordinates (they stand before column 61, the element columns 77-78
    // past its end).
    vxtest::SaveSession t;
    t.Load(t.Write("embedded.pdb", lines));
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 2);
    EXPECT_EQ(t.s.Mol.AtomElement[1], "O");
    EXPECT_DOUBLE_EQ(t.s.Mol.AtomX[1], 3.0);
    EXPECT_DOUBLE_EQ(t.s.Mol.AtomY[1], 0.0);
}

// ---- the real outputs -------------------------------------------------------------------

namespace {

// The loader takes the path from the session and not as an argument, so the name has to be set
// before the call.
struct ChartLoad : vxtest::SaveSession {
    void LoadOutput(const std::string& name) {
        s.Load.CurrentFileName = vxtest::SharedData(name).string();
        LoadGamessOutput4FMO(s);
    }
};

}  // namespace

TEST(PiedaChartOutput, ProteinLigandComplex) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    ChartLoad t;
    t.LoadOutput(vxtest::k7JY4Log);
    ASSERT_TRUE(t.s.Fmo.Form110);
    PiedaChartForm& f = *t.s.Fmo.Form110;
    EXPECT_EQ(f.Caption,
              "PIEDA (Pair Interaction Energy Decomposition Analysis) of 7JY4_W47_A_702_FMO_5_H.log : Fragment #1 : GLYA1121");
    EXPECT_TRUE(t.s.FmoData.PIEDAWindowsOpen);
    EXPECT_FALSE(t.s.Menu.Enabled("LoadFMOoutputout1"));
    EXPECT_TRUE(f.Button3Enabled);
    EXPECT_EQ(f.CheckBox[3].Caption, "Zero-order Term");
    EXPECT_DOUBLE_EQ(f.MaxTot, 27.561);
    // Higher than MaxTot because terms of opposite sign cancel in a total but pile up separately
    // in a stack. The scales follow: 200 / 27.561 = 7.26 gives 7, 200 / 68.879 = 2.9 gives 2.
    EXPECT_NEAR(f.MaxStackCol, 68.879, 1e-9);
    f.Normalize();
    EXPECT_EQ(f.ScrollBar[3].Position, 7);
    f.SetCheck(11, true);
    f.Normalize();
    EXPECT_EQ(f.ScrollBar[3].Position, 2);
    f.SetCheck(11, false);
    // Reference 41 (LIG), cursor on fragment 5.
    f.SetPosition(1, 41);
    f.SetPosition(4, 5);
    EXPECT_TRUE(f.Caption.ends_with(" : Fragment #41 : LIG")) << f.Caption;
    // The first value is the total and the other five add up to it: -17.925 + 3.909 - 1.886 -
    // 0.388 - 0.583 = -16.873.
    const std::string want[] = {"-16.873", "-17.925", "3.909", "-1.886", "-0.388", "-0.583"};
    const int edits[] = {5, 6, 7, 8, 9, 17};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(f.Edit[size_t(edits[k])].Text, want[k]) << edits[k];
    f.SetPosition(4, 26);
    EXPECT_EQ(f.Edit[5].Text, "-16.687");
    // The two strongest partners of the ligand: the lowest columns (at the
    // largest magnification, so that close values differ in pixels).
    f.SetPosition(3, 100);
    ChartDisplayList l;
    BuildPiedaChart(f, t.s.FmoData, t.s.Fmo.Colors, false, l);
    std::vector<std::pair<int, int>> depth;  // (rows below the base line, fragment)
    // Columns start at x = 51 and are 10 apart, so x1 = 91 gives (91 - 51) / 10 + 1 = fragment 5.
    // Upward columns also start at 200, but their depth is negative and sorts to the end.
    for (const ChartOp& o : l.Ops)
        if (o.kind == ChartOp::Rect && o.y1 == 200 && o.x1 >= 51 && o.x1 < 51 + 41 * 10)
            depth.push_back({o.y2 - 200, (o.x1 - 51) / 10 + 1});
    std::sort(depth.rbegin(), depth.rend());
    ASSERT_GE(depth.size(), 2u);
    EXPECT_EQ(depth[0], std::make_pair(1687, 5));
    EXPECT_EQ(depth[1], std::make_pair(1669, 26));
    f.SetPosition(3, 1);
    BuildPiedaChart(f, t.s.FmoData, t.s.Fmo.Colors, false, l);
    const auto fifth = Rects(l, 91);
    ASSERT_FALSE(fifth.empty());
    // 200 + 17 for the total of -16.873. It also shows that building replaces the list: the deep
    // column of the previous build had the same left edge and would otherwise come first.
    EXPECT_EQ(fifth[0]->y2, 217);
    EXPECT_EQ(t.s.FmoData.PIEDAFragName[25], "ASPA1203");
    // The ligand's own slot holds no column.
    EXPECT_TRUE(Rects(l, 451).empty());

    // "Save As PDB" of the total.
    const auto pdb = t.home / "lig.pdb";
    // The answer to the file dialog is queued before the call, because the scripted session
    // replies as soon as the dialog opens.
    t.s.scripted().fileNames.push_back(pdb.string());
    SavePiedaAsPdb(t.s);
    EXPECT_EQ(t.s.scripted().dialogs.back(), "Save As PDB|7JY4_W47_A_702_FMO_5_H_Ref41_Etot");
    const StringList lines = t.Read(pdb);
    EXPECT_EQ(lines[3], "REMARK  99 Pair Interactions : at cols 61-68 in F8.3");
    EXPECT_EQ(lines[4], "REMARK  99 Reference Fragment : 41");
    EXPECT_EQ(lines.back(), "END");
    // Atom 37, after eight header lines. Its line carries the fragment's value, with the reference
    // number 41 in columns 57-58.
    const std::string& atom37 = lines[8 + 36];
    EXPECT_EQ(atom37.substr(17, 3), "GLY");
    EXPECT_EQ(atom37.substr(25, 1), "5");
    EXPECT_EQ(atom37.substr(56, 2), "41");
    EXPECT_EQ(atom37.substr(60, 8), " -16.873");
    const std::string& last = lines[8 + 652];  // an atom of the ligand
    EXPECT_EQ(last.substr(17, 3), "LIG");
    EXPECT_EQ(last.substr(60, 8), "   0.000");
    EXPECT_TRUE(f.Button3Enabled);
    // No term checked.
    for (int b : {1, 2, 3, 4, 5}) f.CheckBox[size_t(b)].Checked = false;
    SavePiedaAsPdb(t.s);
    EXPECT_EQ(t.s.scripted().messages.back(), "Please specify FMO interaction");
    // Fragments that do not fit the table: a worksheet line, nothing asked.
    f.CheckBox[1].Checked = true;
    t.s.Fmo.FMO_Frag.pop_back();
    // Counted beforehand, so that an unchanged number proves the save ended before the file
    // dialog.
    const size_t asked = t.s.scripted().dialogs.size();
    SavePiedaAsPdb(t.s);
    EXPECT_EQ(t.s.scripted().dialogs.size(), asked);
    EXPECT_TRUE(t.s.log.Contains("Save As PDB: the fragments of the FMO input do not fit this output and the model; "
                                 "nothing is saved."));
}

TEST(PiedaChartOutput, SeriesAndSynchronisation) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    ChartLoad t;
    t.LoadOutput(vxtest::k7JY4Log);
    ASSERT_TRUE(t.s.Fmo.Form110);
    PiedaChartForm& f = *t.s.Fmo.Form110;
    // The synchronisation is refused while the definer is not there.
    f.SetCheck(10, true);
    EXPECT_FALSE(f.CheckBox[10].Checked);
    EXPECT_FALSE(t.s.Fmo.SyncWithLocalStructure);
    EXPECT_TRUE(t.s.scripted().messages.back().starts_with("WARNING : To synchronize with Local Structure Viewers 1 and 2,\r\n"));
    // "Save As Graphics": one picture per fragment, reference 1 first.
    std::vector<std::string> files;
    std::vector<int> refs;
    // Stands in for the real picture writer and notes the reference at the moment of the call,
    // which shows that the chart moved on before its picture was taken. It reports success for PNG
    // alone.
    f.SavePicture = [&](const std::string& file, bool png) {
        files.push_back(std::filesystem::path(file).filename().string());
        refs.push_back(f.RefFrag + 1);
        return png;
    };
    // Starts at 7 to show that the series goes back to reference 1 by itself.
    f.SetPosition(1, 7);
    f.Button1Click();
    EXPECT_EQ(f.RefFrag, 0);
    EXPECT_TRUE(t.s.Anim.PIEDASelectionActive);
    EXPECT_FALSE(f.Button1Enabled);
    EXPECT_FALSE(t.s.Menu.Enabled("ShowCaptureScreenButton1"));
    ASSERT_TRUE(t.s.Anim.Form47);
    EXPECT_EQ(t.s.Anim.Form47->Edit1, "7JY4_W47_A_702_FMO_5_H");
    // The proposed name is replaced by a path in the temporary folder, so the series does not
    // touch the working folder.
    t.s.Anim.Form47->Edit1 = (t.home / "series").string();
    t.s.Anim.Form47->Button1Click();
    ASSERT_EQ(files.size(), 41u);
    EXPECT_EQ(files.front(), "1.png");
    EXPECT_EQ(files.back(), "41.png");
    EXPECT_EQ(refs.back(), 41);
    // The capture mode leaves the cursor box out.
    ChartDisplayList l;
    // The same builder serves screen and capture; the flag set to true is what drops the Frame
    // operation that draws the cursor box.
    BuildPiedaChart(f, t.s.FmoData, t.s.Fmo.Colors, true, l);
    EXPECT_TRUE(std::none_of(l.Ops.begin(), l.Ops.end(), [](const ChartOp& o) { return o.kind == ChartOp::Frame; }));
    CloseCaptureWindow(t.s);
    EXPECT_FALSE(t.s.Anim.PIEDASelectionActive);
    EXPECT_TRUE(f.Button1Enabled);
    // Closing the chart: the load item back, the place written.
    f.Top = 30;
    ReleasePiedaChart(t.s);
    EXPECT_TRUE(t.s.Menu.Enabled("LoadFMOoutputout1"));
    EXPECT_FALSE(t.s.FmoData.PIEDAWindowsOpen);
    EXPECT_EQ(ReadPiedaPlace(t.s.Ini("WinPos.ini")).Top, 30);
}

TEST(PiedaChartOutput, TwoBodyTableAndALoadIntoTheOpenChart) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    ChartLoad t;
    t.LoadOutput(vxtest::k7JY4Log);
    ASSERT_TRUE(t.s.Fmo.Form110);
    // A plain pointer is enough to compare identity. The assertion after the second load stops the
    // test before it is followed if the form was replaced.
    const PiedaChartForm* first = t.s.Fmo.Form110.get();
    // The general GAMESS reader hands the trimer into the open chart.
    t.LoadOutput("fmo/exam37.log");
    ASSERT_EQ(t.s.Fmo.Form110.get(), first);
    const PiedaChartForm& f = *first;
    EXPECT_EQ(f.Caption, "Two-Body FMO Properties of exam37.log : Fragment #1 : FRAG01");
    // The two-body table has no decomposed terms, so their boxes and stacked mode are locked.
    for (int b : {2, 3, 4, 5, 11}) EXPECT_FALSE(f.CheckBox[size_t(b)].Enabled) << b;
    // Ranges, lists, stacks and maxima follow the new data.
    EXPECT_EQ(f.N, 3);
    EXPECT_EQ(f.ScrollBar[1].Max, 3);
    EXPECT_EQ(f.ToF, 2);
    EXPECT_EQ(f.cumP.size(), 3u);
    // The maximum is found anew for the loaded data; kept from the first output it would still be
    // 27.561 and spoil the scale.
    EXPECT_LT(f.MaxTot, 27.561);
}
