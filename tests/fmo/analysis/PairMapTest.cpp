// The 2D map of fragment-pair interactions: the band classifier, the level
// store, the map over the protein-ligand output (cells, clicks, legend,
// threshold, fragment model), its extract, and the difference of two outputs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/IniFile.h"
#include "fmo/analysis/FmoAnalysis.h"
#include "fmo/analysis/FmoOutputLoader.h"
#include "fmo/analysis/FmoOutputTables.h"
#include "fmo/analysis/OutputDifference.h"
#include "fmo/analysis/PairMap.h"
#include "fmo/analysis/PartialMap.h"
#include "fmo/analysis/PiedaChart.h"
#include "gamess/GamessOutput.h"
#include "io/SessionForLoads.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Ten bounds in falling order, five above zero and five below. Zero is no entry, so index 5 is the
// first negative bound, -2.
const LevelSet kEnergy{10, 8, 6, 4, 2, -2, -4, -6, -8, -10};
const double kPairNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// With predefined levels a bound belongs to the band above it: 8 is in P5 and 7.999 in P4, -2 in
// M1 and -2.0001 in M2. The top bound is the exception, as 10 is still P5 and only more than 10 is
// over. NaN is white, not a level.
TEST(PairMapBands, PredefinedRelativeAndDistance) {
    const struct {
        double v;
        MapBand b;
    } predefined[] = {{10, kLevelP5},    {10.0001, kOverP5}, {8, kLevelP5},  {7.999, kLevelP4}, {2, kLevelP2},
                      {0.5, kLevelP1},   {0, kLevel0},       {-2, kLevelM1}, {-2.0001, kLevelM2},
                      {-10, kLevelM5},   {-10.5, kUnderM5},  {kPairNaN, kBandWhite}};
    for (const auto& c : predefined) EXPECT_EQ(PredefinedBand(c.v, kEnergy), c.b) << c.v;
    // Values already divided by the maximum, in steps of a fifth. The two ends differ: 3.0 stays
    // in P5, while anything below -1 turns white, such as -10000 / 27.561, about -363.
    const struct {
        double n;
        MapBand b;
    } relative[] = {{1.0, kLevelP5}, {3.0, kLevelP5}, {0.8, kLevelP5}, {0.1, kLevelP1}, {0, kLevel0},
                    {-0.2, kLevelM1}, {-1.0, kLevelM5}, {-1.0001, kBandWhite}, {-10000 / 27.561, kBandWhite},
                    {kPairNaN, kBandWhite}};
    for (const auto& c : relative) EXPECT_EQ(RelativeBand(c.n), c.b) << c.n;
    const LevelSet r = DefaultMapLevels().Set[kRSet];
    // Both level tables go through the same DistanceBand. A distance of zero or less is silver
    // whichever table is given, so it never takes a level colour.
    const struct {
        double r;
        MapBand predefined, relative;
    } distance[] = {{10, kLevelP5, kLevelP5}, {9.5, kLevelP4, kLevelP5}, {5, kLevel0, kLevelP5},
                    {1.1, kLevelM4, kLevel0}, {0.5, kLevelM5, kLevelM3}, {0.1, kLevelM5, kLevelM5},
                    {0, kBandSilver, kBandSilver}, {-1, kBandSilver, kBandSilver}};
    for (const auto& c : distance) {
        EXPECT_EQ(DistanceBand(c.r, r), c.predefined) << c.r;
        EXPECT_EQ(DistanceBand(c.r, RelativeDistanceLevels()), c.relative) << c.r;
    }
}

// The same stored number must land in different bands depending on the unit flag, which counts for
// predefined levels only.
TEST(PairMapBands, HartreeScaledOnlyWhereTheTableSaysSo) {
    FmoAnalysisData d;
    d.PIEDANumFrag = 2;
    for (auto* m : {&d.PairR, &d.PairEEE}) m->Resize(2);
    // A distance above zero is needed, or the cell would be silver whatever its energy. Values are
    // set at (1, 0) and read at (0, 1), so the store must be symmetric.
    d.PairR.Set(1, 0, 2.0);
    d.PairEEE.Set(1, 0, -0.01);
    BandGridKey k;
    k.N = 2;
    k.Quantity = MapQuantity::EEE;
    k.Levels = kEnergy;
    // -0.01 times 627.51 is -6.2751, between -8 and -6 and so in M4. Unscaled, -0.01 lies just
    // below zero, in M1.
    d.PairEnergiesInHartree = true;  // -6.2751 kcal/mol
    EXPECT_EQ(CellBand(k, d, 0, 1), kLevelM4);
    d.PairEnergiesInHartree = false;  // -0.01 kcal/mol
    EXPECT_EQ(CellBand(k, d, 0, 1), kLevelM1);
    // Relative: divided by the maximum as stored.
    k.Predefined = false;
    // The quotient is -0.01 / 0.01 = -1, the last value that still has a level.
    k.Maximum = 0.01;
    EXPECT_EQ(CellBand(k, d, 0, 1), kLevelM5);
    // The diagonal (distance 0) stays silver; outside the data too.
    EXPECT_EQ(CellBand(k, d, 1, 1), kBandSilver);
    // With N = 2 the valid indices are 0 and 1, so row 2 is past the end.
    EXPECT_EQ(CellBand(k, d, 0, 2), kBandSilver);
}

// The grid's fast fill gives the band of every cell as the cell rule does.
TEST(PairMapBands, GridMatchesTheCellRule) {
    const int n = 23;
    FmoAnalysisData d;
    d.PIEDANumFrag = n;
    for (auto* m : {&d.PairR, &d.PairTot, &d.PairEEE}) m->Resize(n);
    d.PairQ.Resize(n);
    d.FragDeltaQ.assign(n, 0.0);
    // A fixed seed gives the same data in each run, so a failure can be repeated. The unsigned
    // product wraps by definition, and the shift drops the low bits, which vary least in such a
    // generator.
    unsigned x = 7;
    auto next = [&x] { return (x = x * 1103515245u + 12345u) >> 8; };
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            // About one pair in seven gets distance 0, so silver cells are mixed in among the
            // others; the rest reach 12.99, past the top distance level of 10.
            d.PairR.Set(i, j, next() % 7 == 0 ? 0.0 : (next() % 1300) / 100.0);
            // From -13 to 12.99, so that both the over and the under band occur.
            d.PairTot.Set(i, j, int(next() % 2600) / 100.0 - 13);
            // From -0.02 to 0.0199 hartree, about 12.5 kcal/mol either way, which passes the outer
            // levels only once it has been scaled.
            d.PairEEE.Set(i, j, int(next() % 400) / 10000.0 - 0.02);
            d.PairQ.Set(i, j, int(next() % 120) / 1000.0 - 0.06);
        }
    for (int k = 0; k < n; ++k) d.FragDeltaQ[size_t(k)] = int(next() % 120) / 1000.0 - 0.06;
    d.PairEnergiesInHartree = true;
    const MapLevels L = DefaultMapLevels();
    // Ranges are counted from 0 with both ends included. They cover the full map, square parts,
    // and parts whose rows and columns differ; the Delta Q part, columns 1 to 9 by rows 4 to 15,
    // meets the diagonal only at 4 to 9. Nothing was stored for Stacked, so there the two ways
    // must agree on absent data.
    struct Case {
        MapQuantity q;
        bool predefined, threshold;
        int fx, tx, fy, ty;
    } cases[] = {{MapQuantity::Tot, true, false, 0, n - 1, 0, n - 1},  {MapQuantity::Tot, false, true, 3, 17, 3, 17},
                 {MapQuantity::Tot, true, true, 2, 20, 5, 9},          {MapQuantity::R, true, false, 0, n - 1, 0, n - 1},
                 {MapQuantity::R, false, false, 4, 12, 4, 12},          {MapQuantity::EEE, true, false, 0, n - 1, 0, n - 1},
                 {MapQuantity::Qij, true, true, 0, n - 1, 0, n - 1},    {MapQuantity::DeltaQ, true, false, 1, 9, 4, 15},
                 {MapQuantity::Stacked, true, false, 0, 4, 0, 4}};
    for (const Case& c : cases) {
        BandGridKey k;
        k.N = n;
        k.Quantity = c.q;
        k.Predefined = c.predefined;
        // A negative index means that the quantity has no level table; without the test below, the
        // cast to size_t would index far outside the set.
        const int set = TraitsOf(c.q).Levels;
        if (set >= 0) k.Levels = L.Set[size_t(set)];
        // Less than the largest totals, so relative values run past 1 and below -1: 12.99 / 9.5 is
        // about 1.37.
        k.Maximum = 9.5;
        k.Threshold = c.threshold;
        k.TH_M = -3;
        k.TH_P = 2;
        k.FromX = c.fx, k.ToX = c.tx, k.FromY = c.fy, k.ToY = c.ty;
        BandGrid g;
        ASSERT_TRUE(UpdateBandGrid(k, d, g));
        EXPECT_FALSE(UpdateBandGrid(k, d, g));  // unchanged: kept
        // Grid cells count from the corner of the range, the cell rule from fragment 0, hence the
        // added offsets. ASSERT ends the test at the first differing cell instead of reporting
        // hundreds.
        for (int r = 0; r < g.Rows; ++r)
            for (int col = 0; col < g.Cols; ++col)
                ASSERT_EQ(g.At(col, r), CellBand(k, d, c.fx + col, c.fy + r)) << int(c.q) << " " << col << " " << r;
    }
}

TEST(PairMapLevels, DefaultsAndTheFile) {
    vxtest::TempDir home;
    IniFile ini(home / "FMO2DMap.ini");
    // Read before anything has been written to the file, so these values are the built-in
    // defaults.
    MapLevels m = ReadMapLevels(ini);
    EXPECT_EQ(m.Comment_Levels, "My predefined levels #1");
    EXPECT_EQ(m.Set[kTotSet], kEnergy);
    EXPECT_DOUBLE_EQ(m.Set[kQSet][9], -0.05);
    EXPECT_DOUBLE_EQ(m.Set[kRSet][0], 10);
    EXPECT_EQ(m.Form126_Top, 450);
    EXPECT_EQ(LevelKeys(kRSet)[0], "R_10");
    EXPECT_EQ(LevelKeys(kdDVSet)[5], "dDV_M1");
    // EEE_M1 is the sixth key and so comes back at index 5. The second read must take up the
    // changed values from the file.
    ini.WriteFloat("EEE_Levels", "EEE_M1", -1.5);
    ini.WriteString("Comment", "Comment_Levels", "mine");
    m = ReadMapLevels(ini);
    EXPECT_DOUBLE_EQ(m.Set[kEEESet][5], -1.5);
    EXPECT_EQ(m.Comment_Levels, "mine");
}

// ---- the protein-ligand output ----------------------------------------------------------

namespace {

// Loads an output through the same call as the program, which takes the file from
// Load.CurrentFileName; the name must therefore be set first.
struct MapLoad : vxtest::SaveSession {
    void LoadOutput(const std::string& name) {
        s.Load.CurrentFileName = vxtest::SharedData(name).string();
        LoadGamessOutput4FMO(s);
    }
    // Dereferences the form without a test, so a caller first asserts that the load has created
    // it.
    PairMapForm& Map() { return *s.Fmo.Form118; }
    // Band of column fragment c, row fragment r (from 1).
    int Band(int c, int r) { return Map().Grid.At(c - 1, r - 1); }
};

}  // namespace

// Follows one loaded output through the map, the chart and the 3D scene, each step building on the
// state the last one left. Fragment numbers in boxes and scroll bars count from 1, while data
// indices, RefFrag and Cursor count from 0.
TEST(PairMapOutput, CellsClicksAndTheFragmentModel) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    MapLoad t;
    t.LoadOutput(vxtest::k7JY4Log);
    ASSERT_TRUE(t.s.Fmo.Form118);
    PairMapForm& m = t.Map();
    PiedaChartForm& chart = *t.s.Fmo.Form110;
    m.Update();
    EXPECT_EQ(m.Link().ps, 4);
    EXPECT_EQ(m.Link().CW, 41 * 4);
    ASSERT_EQ(m.Grid.Cols, 41);
    ASSERT_EQ(m.Grid.Rows, 41);
    EXPECT_EQ(m.Quantity(), MapQuantity::Tot);
    // Fragments 4 and 2. The value lies between -4 and -2, hence M2 for column 2, row 4 on the
    // next line.
    EXPECT_DOUBLE_EQ(t.s.FmoData.PairTot(3, 1), -2.689);
    EXPECT_EQ(t.Band(2, 4), kLevelM2);
    EXPECT_EQ(t.Band(3, 1), kLevelP1);
    EXPECT_EQ(t.Band(2, 1), kBandSilver);  // bonded: R 0
    EXPECT_EQ(t.Band(3, 3), kBandSilver);
    EXPECT_EQ(m.Label[18], "    10.000");
    EXPECT_EQ(m.Label[28], "   -10.000");
    EXPECT_EQ(m.Label[23], "  Exact  0");
    EXPECT_EQ(m.Label[17], "kcal/mol");
    // Relative to MaxTot 27.561.
    m.SetCheck(7, false);
    EXPECT_EQ(t.Band(2, 4), kLevelM1);
    EXPECT_EQ(m.Label[18], "    27.561");
    EXPECT_FALSE(m.CheckBox9Enabled);
    m.SetCheck(7, true);

    // A click on the gap pixel 7 belongs to column 2.
    m.PaintBox1MouseDown(7, 15);
    EXPECT_EQ(m.Link().Edit2, "2");
    EXPECT_EQ(m.Link().Edit3, "4");
    EXPECT_EQ(chart.ScrollBar[1].Position, 4);
    EXPECT_EQ(chart.RefFrag, 3);
    EXPECT_EQ(chart.Cursor, 1);
    EXPECT_EQ(m.Link().cur_x, 1);
    EXPECT_EQ(m.Link().cur_y, 3);
    // Below the last row: only the Column box follows.
    m.PaintBox1MouseDown(20, 41 * 4 + 3);
    EXPECT_EQ(m.Link().Edit2, "6");
    EXPECT_EQ(m.Link().Edit3, "4");
    EXPECT_EQ(chart.Cursor, 1);

    // The ligand as the reference, the protein coloured by its interaction.
    chart.SetPosition(1, 41);
    EXPECT_EQ(m.Link().Edit3, "41");
    m.SetCheck(9, true);
    EXPECT_TRUE(t.s.Scene.ShowMapFragments);
    ASSERT_EQ(t.s.Scene.FragColor.size(), 41u);
    const RGBA& five = t.s.Scene.FragColor[4];
    EXPECT_FLOAT_EQ(five[0], 0);
    EXPECT_FLOAT_EQ(five[1], 0);
    EXPECT_FLOAT_EQ(five[2], float(120 / 255.0));
    EXPECT_FLOAT_EQ(t.s.Scene.FragColor[40][0], 0.6f);  // the reference: 154 / 255 to two decimals
    EXPECT_GT(t.s.Scene.AtomFragment.size(), 0u);
    // Threshold band -0.5 .. 0.5 deselects the weak partners, and stays in
    // force for the model after "Set Threshold" is unchecked.
    m.SetCheck(6, true);
    // The box holds a power of ten that divides the bar positions, so position 5 stands for 0.5.
    // It is set before the bars are moved, because they are read with it.
    m.ComboBox1 = 1;
    m.SetPosition(2, 5);
    m.SetPosition(3, 5);
    size_t deselected = 0;
    for (int k = 0; k < 40; ++k) {
        const double v = t.s.FmoData.PairTot(size_t(k), 40);
        // A partner at distance 0 is not weak, however small its value, and a value exactly on a
        // bound stays selected.
        const bool weak = t.s.FmoData.PairR(size_t(k), 40) > 0 && -0.5 < v && v < 0.5;
        EXPECT_EQ(t.s.Scene.FragSelected[size_t(k)], !weak) << k;
        deselected += weak;
    }
    // Without a weak partner the loop above would pass even if the threshold did nothing.
    EXPECT_GT(deselected, 0u);
    m.SetCheck(6, false);
    // The count runs over all 41 fragments while the loop left out the ligand, so this also
    // requires the reference itself to be selected.
    EXPECT_EQ(std::count(t.s.Scene.FragSelected.begin(), t.s.Scene.FragSelected.end(), false), long(deselected));
    // Closing the map hides it and takes the model down.
    chart.SetCheck(14, true);
    m.FormClose();
    EXPECT_FALSE(chart.CheckBox[14].Checked);
    EXPECT_FALSE(t.s.Scene.ShowMapFragments);
    EXPECT_FALSE(m.CheckBox9);
}

// The map's own quantity boxes exclude one another and override the chart's choice, until a box on
// the chart is checked. Each step relies on the boxes and the clicked cell left by the one before.
TEST(PairMapOutput, OwnQuantitiesLegendAndThreshold) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    MapLoad t;
    t.LoadOutput(vxtest::k7JY4Log);
    ASSERT_TRUE(t.s.Fmo.Form118);
    PairMapForm& m = t.Map();
    PiedaChartForm& chart = *t.s.Fmo.Form110;
    const FmoAnalysisData& d = t.s.FmoData;
    // This output prints Eij-Ei-Ej in kcal/mol: shown as read.
    ASSERT_FALSE(d.PairEnergiesInHartree);
    // 17 / 4 = 4 and 161 / 4 = 40, so the value shown must be that of indices (4, 40).
    m.PaintBox1MouseDown(4 * 4 + 1, 40 * 4 + 1);  // column 5, row 41
    m.SetCheck(3, true);
    EXPECT_EQ(m.Link().Label1, "Eij-Ei-Ej");
    EXPECT_EQ(chart.Editor.Label11, "Eij-Ei-Ej");
    EXPECT_EQ(m.Edit[5], FloatToStr(d.PairEEE(4, 40)));
    EXPECT_EQ(m.Label[18], "        10.000");
    // Distance: eleven bands, no over or under panel, R_10 .. " 0.0".
    m.SetCheck(2, true);
    EXPECT_FALSE(m.Link().CheckBox3);
    EXPECT_EQ(m.Link().Label1, "Interfragment Distance");
    EXPECT_FALSE(m.Panel[13].Visible);
    EXPECT_EQ(m.Label[19], " 10");
    EXPECT_EQ(m.Label[28], " 0.0");
    EXPECT_FALSE(m.Label23Visible);
    EXPECT_TRUE(m.Label29Visible);
    EXPECT_EQ(chart.Editor.LevelNames[0], "Level_10");
    EXPECT_EQ(t.Band(3, 3), kBandSilver);
    // Delta Q: only the diagonal, au.
    m.SetCheck(5, true);
    EXPECT_EQ(m.Link().Label1, "Delta Q");
    EXPECT_EQ(m.Label3, "No Value");
    EXPECT_EQ(m.Label[17], "au");
    EXPECT_EQ(m.Label[18], "    0.0500");
    EXPECT_EQ(t.Band(1, 2), kBandSilver);
    // A cell on the diagonal, fragment 5 with itself, has a charge to show. The next click, one
    // row lower, must empty the box.
    m.PaintBox1MouseDown(4 * 4 + 1, 4 * 4 + 1);
    EXPECT_EQ(m.Edit[4], FloatToStr(d.FragDeltaQ[4]));
    m.PaintBox1MouseDown(4 * 4 + 1, 5 * 4 + 1);
    EXPECT_EQ(m.Edit[4], "");
    // Threshold bars: the band and its boxes.
    m.SetCheck(6, true);
    // The bound is position / 10^divisor, negated for bar 3: 2000 / 10^5 gives -0.02. The text
    // shows a thousandth of it, so 1.5 reads "0.0015" and -0.02 reads "-2E-5". Position 0 on the
    // negative bar must read "0", without a sign.
    const struct {
        int divisor, bar, position;
        double bound;
        const char* text;
    } bars[] = {{2, 2, 150, 1.5, "0.0015"}, {0, 2, 150, 150, "0.15"}, {2, 3, 0, 0, "0"}, {5, 3, 2000, -0.02, "-2E-5"}};
    for (const auto& c : bars) {
        m.ComboBox1 = c.divisor;
        m.ComboBox1Change();
        m.SetPosition(c.bar, c.position);
        EXPECT_DOUBLE_EQ(c.bar == 2 ? m.TH_P : m.TH_M, c.bound);
        EXPECT_EQ(m.Edit[size_t(c.bar + 5)], c.text);
    }
    // Unchecking Delta Q gives the chart's title back; the chart's Q box
    // takes over from the map's boxes.
    m.SetCheck(5, false);
    EXPECT_EQ(m.Link().Label1, "Total Pair Interaction");
    EXPECT_EQ(m.Label3, "Interfragment Distance = 0");
    m.SetCheck(4, true);
    chart.SetCheck(9, true);
    EXPECT_FALSE(m.Link().CheckBox4);
    EXPECT_EQ(m.Quantity(), MapQuantity::Qij);
    // No quantity at all: silver cells, an empty legend.
    chart.SetCheck(9, false);
    // Writing Checked directly sets the field alone, hence the explicit Update after the loop.
    for (int b : {1, 2, 3, 4, 5, 9, 15, 17}) chart.CheckBox[size_t(b)].Checked = false;
    m.Update();
    EXPECT_EQ(m.Quantity(), MapQuantity::None);
    EXPECT_EQ(t.Band(3, 1), kBandSilver);
    EXPECT_EQ(m.Label[17], "");
    EXPECT_EQ(m.Label[18], "");
}

// An extract keeps its range in fields counted from 0 and its typed bounds in boxes counted from
// 1. An entry that is refused changes its box but not the range.
TEST(PairMapOutput, ExtractRangesAndName) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    MapLoad t;
    t.LoadOutput(vxtest::k7JY4Log);
    ASSERT_TRUE(t.s.Fmo.Form127);
    PartialMapForm& e = *t.s.Fmo.Form127;
    EXPECT_EQ(e.CW_x, 164);
    e.ComboBoxChange(3, "30");
    e.ComboBoxChange(4, "41");
    // Rows 30 to 41 are indices 29 to 40, twelve rows of 4 pixels.
    EXPECT_EQ(e.FromF_y, 29);
    EXPECT_EQ(e.CW_y, 12 * 4);
    EXPECT_EQ(e.ProposedName(), "7JY4_W47_A_702_FMO_5_H.log_C1-41_R30-41");
    // From not below To, and numbers outside 1 .. 41, are set back.
    e.ComboBoxChange(1, "41");
    EXPECT_EQ(e.ComboBox[1], "40");
    EXPECT_EQ(e.FromF_x, 0);
    e.ComboBoxChange(4, "99");
    EXPECT_EQ(e.ComboBox[4], "31");
    EXPECT_EQ(e.ToF_y, 40);
    // The name follows the ranges the picture shows, not a box set back.
    EXPECT_EQ(e.ProposedName(), "7JY4_W47_A_702_FMO_5_H.log_C1-41_R30-41");
    e.Update();
    t.Map().Update();
    // The extract's first row is fragment 30, so its row r - 30 is compared with row r of the
    // whole map.
    for (int c = 1; c <= 41; c += 5)
        for (int r = 30; r <= 41; ++r) EXPECT_EQ(e.Grid.At(c - 1, r - 30), t.Band(c, r)) << c << " " << r;
    // Save As: the name proposed, the overwrite question, No writes nothing.
    const auto png = t.home / "x.png";
    // The file has to exist already, or there would be no overwrite question to answer.
    vxtest::WriteText(png, "old");
    int saved = 0;
    e.SavePicture = [&](const std::string&, bool) { return ++saved, true; };
    // Dialogs take their replies from these queues, so the file name and the answer are queued
    // before the click that uses them.
    t.s.scripted().fileNames.push_back(png.string());
    t.s.scripted().answers.push_back(Answer::No);
    e.Button1Click();
    EXPECT_EQ(t.s.scripted().dialogs.back(), "Save As PNG|7JY4_W47_A_702_FMO_5_H.log_C1-41_R30-41");
    EXPECT_EQ(saved, 0);
    t.s.scripted().fileNames.push_back(png.string());
    t.s.scripted().answers.push_back(Answer::Yes);
    e.Button1Click();
    EXPECT_EQ(saved, 1);
}

// ---- the difference ------------------------------------------------------------------

namespace {

// Sets text so that it ends in column first + width - 1, padding the line with blanks as needed:
// "21.000" put at 74 with width 9 fills columns 77 to 82. Text must not be longer than that end
// column, or the unsigned start position wraps.
void PairPut(std::string& line, int first, int width, const std::string& text) {
    const size_t end = size_t(first - 1 + width);
    if (line.size() < end) line.resize(end, ' ');
    line.replace(end - text.size(), text.size(), text);
}

// A GAMESS FMO output with a plain two-body table of n fragments, the total
// of pair (i, j) given by `tot`.
std::string PairOutput(int n, double (*tot)(int, int)) {
    std::string head = "    I    J DL  Z    R   Q(I->J)";
    PairPut(head, 53, 9, "EIJ-EI-EJ");
    PairPut(head, 66, 8, "dDIJ*VIJ");
    PairPut(head, 78, 5, "total");
    StringList t = {" EXECUTION OF GAMESS BEGUN Mon Aug  5 12:54:31 2019", "",
                    "                  The Fragment Molecular Orbital (FMO) method.", "   Version 5.4",
                    "                    " + std::string(kFmoCreditLine) + ",", "",
                    " One-body FMO properties.", " =======================", "", "   E"};
    for (int k = 1; k <= n; ++k) {
        std::string l = "    " + std::to_string(k) + "(F" + std::to_string(k) + "      ,L1)    -74.962620286";
        t.push_back(l);
    }
    t.push_back("");
    t.push_back(head);
    t.push_back(" " + std::string(90, '-'));
    // Only the total differs from row to row. Distance and charge are the same in each, so after a
    // difference the charge must be 0 while the distance stays 1.50.
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j) {
            std::string row;
            PairPut(row, 1, 5, std::to_string(i));
            PairPut(row, 6, 5, std::to_string(j));
            PairPut(row, 11, 3, "N1");
            PairPut(row, 14, 3, "0");
            PairPut(row, 17, 7, "1.50");
            PairPut(row, 24, 8, "0.0100");
            PairPut(row, 49, 13, "-0.001");
            PairPut(row, 62, 12, "0.0");
            PairPut(row, 74, 9, FormatFixed(tot(i, j), 9, 3));
            t.push_back(row);
        }
    t.push_back("");
    t.push_back(" EXECUTION OF GAMESS TERMINATED NORMALLY");
    return JoinLines(t) + "\r\n";
}

// The total spells out its pair, 31 for (3, 1), so a result shows which pair of the first output
// was used. Ones gives 4 for the same pair, and a correct match leaves 27.
double Tens(int i, int j) { return 10 * i + j; }
double Ones(int i, int j) { return i + j; }

// Sets up the two halves of a difference separately. First fills the session's data straight from
// the text and opens no chart, so a chart found later was opened by Second.
struct DiffSession : vxtest::SaveSession {
    // The first output's table as a load leaves it.
    void First(const std::string& text) {
        const StringList lines = SplitLines(text);
        const OutputLandmarks lm(lines);
        FmoAnalysisData d;
        PairTableRead r;
        ASSERT_TRUE(ReadPairTable(lm, "5.4", d, r)) << r.Error;
        // Taken from the old data before the move replaces it; a new FmoAnalysisData would
        // otherwise bring its own starting number.
        d.Revision = s.FmoData.Revision + 1;
        s.FmoData = std::move(d);
    }
    // Writes the text to a real file, because the loader reads from CurrentFileName. Returns the
    // loader's result, false when the difference is refused.
    bool Second(const std::string& text, int o1, int o2) {
        const auto p = home / "b.out";
        vxtest::WriteText(p, text);
        s.Load.CurrentFileName = p.string();
        return LoadGamessOutput4FMO2(s, o1, o2, "a_-_b");
    }
};

}  // namespace

// Offsets are accepted when both are 0, or when both are positive and the first is not above the
// second. A single zero is refused, and so is "00" beside "4".
TEST(OutputDifference, OffsetsAsTyped) {
    const struct {
        const char *a, *b;
        bool ok;
        int o1, o2;
    } cases[] = {{"0", "0", true, 0, 0},  {"3", "3", true, 3, 3},  {"2", "5", true, 2, 5}, {"5", "3", false, 0, 0},
                 {"0", "4", false, 0, 0}, {"4", "0", false, 0, 0}, {"00", "4", false, 0, 0}, {"-1", "2", false, 0, 0},
                 {"x", "2", false, 0, 0}};
    for (const auto& c : cases) {
        // Start values that no case expects, so an accepted pair that was not written would be
        // noticed. For a refused pair the values are left unchecked.
        int o1 = -7, o2 = -7;
        EXPECT_EQ(ParseDiffOffsets(c.a, c.b, o1, o2), c.ok) << c.a << "/" << c.b;
        if (c.ok) {
            EXPECT_EQ(std::make_pair(o1, o2), std::make_pair(c.o1, c.o2));
        }
    }
    // Both kinds of path separator are understood, and only the name without folder and extension
    // enters the title.
    EXPECT_EQ(DiffTitleOf("C:\\w\\a.out", "C:\\w\\b.out"), "a_-_b");
    EXPECT_EQ(DiffTitleOf("/x/7JY4.log", "/y/z.out"), "7JY4_-_z");
}

TEST(OutputDifference, MatchingByOffsets) {
    {
        // Offsets 0 and 0 with N1 > N2: fragment 4's pairs become 0.
        DiffSession t;
        t.First(PairOutput(4, Tens));
        ASSERT_TRUE(t.Second(PairOutput(3, Ones), 0, 0));
        const FmoAnalysisData& d = t.s.FmoData;
        // Index (1, 0) is pair (2, 1): 21 in the first output and 3 in the second. The next line
        // reads pair (3, 1) with its indices swapped, which must give the same as the stored
        // order.
        EXPECT_DOUBLE_EQ(d.PairTot(1, 0), 21 - 3);
        EXPECT_DOUBLE_EQ(d.PairTot(0, 2), 31 - 4);
        EXPECT_DOUBLE_EQ(d.PairTot(3, 1), 0);
        EXPECT_DOUBLE_EQ(d.PairQ(1, 0), 0);
        EXPECT_DOUBLE_EQ(d.PairR(3, 1), 1.5);  // distances kept
        ASSERT_TRUE(t.s.Fmo.Form110);
        EXPECT_EQ(t.s.Fmo.Form110->PIEDA, "a_-_b");
        EXPECT_EQ(t.s.Fmo.Form110->Caption, "Two-Body FMO Properties of a_-_b : Fragment #1 : F1");
        EXPECT_TRUE(t.s.Fmo.Form118);
    }
    {
        // "3" and "3": fragment 3 left out, 4 matched with the second's 3.
        DiffSession t;
        t.First(PairOutput(4, Tens));
        ASSERT_TRUE(t.Second(PairOutput(3, Ones), 3, 3));
        const FmoAnalysisData& d = t.s.FmoData;
        EXPECT_DOUBLE_EQ(d.PairTot(1, 0), 21 - 3);
        // Fragment 4 is matched with the second output's 3, so pair (4, 1) with 41 meets pair (3,
        // 1) with 4.
        EXPECT_DOUBLE_EQ(d.PairTot(3, 0), 41 - 4);
        EXPECT_DOUBLE_EQ(d.PairTot(3, 1), 42 - 5);
        EXPECT_DOUBLE_EQ(d.PairTot(2, 0), 0);
    }
    // One case for each refusal: a second output with more fragments; offsets 1 to 2, which would
    // leave two of four fragments against three; and offsets beyond the four fragments there are.
    const struct {
        int n1, n2, o1, o2;
        const char* message;
    } refused[] = {
        {3, 4, 0, 0, "The numer of fragments in output 1 (3)\r\nshould be larger than that of output 2 (4)."},
        {4, 3, 1, 2, "Warning :\r\nThe number of fragments in Output1 should be equal to\r\n"},
        {4, 3, 5, 5, "Warning :\r\nOffset1 and Offset2 should be smaller than the number of fragments in Output1."},
    };
    for (const auto& c : refused) {
        DiffSession t;
        t.First(PairOutput(c.n1, Tens));
        // A full copy, as the refusal must leave the first output's table as it was.
        const FmoAnalysisData before = t.s.FmoData;
        EXPECT_FALSE(t.Second(PairOutput(c.n2, Ones), c.o1, c.o2));
        ASSERT_FALSE(t.s.scripted().messages.empty());
        // Compares the beginning only, because the second message goes on after the text given
        // here.
        EXPECT_TRUE(t.s.scripted().messages.back().starts_with(c.message)) << t.s.scripted().messages.back();
        EXPECT_TRUE(t.s.FmoData.PairTot == before.PairTot);
        EXPECT_FALSE(t.s.Fmo.Form110);
    }
}

TEST(OutputDifference, WindowRefusesBadOffsetsAndAStaleFirstOutput) {
    DiffSession t;
    t.First(PairOutput(3, Tens));
    OutputDifferenceForm f(t.s);
    const auto missing = (t.home / "none.out").string();
    // One name for each of the two file buttons. Neither file exists, which the buttons accept;
    // the failure comes only when the files are read.
    t.s.scripted().fileNames = {missing, missing};
    f.Button3Click();
    // The button that starts the work needs both names, so it is still disabled after the first.
    EXPECT_FALSE(f.Button1Enabled);
    f.Button4Click();
    EXPECT_TRUE(f.Button1Enabled);
    EXPECT_EQ(t.s.scripted().dialogs.back().substr(0, 5), "FMO2|");
    f.Edit3 = "00";
    f.Edit4 = "4";
    f.Button1Click();
    EXPECT_EQ(t.s.scripted().messages.back(), "Warning : Offset1 and/or Offset2 are invalid.");
    // Bad offsets leave the window open for another try, unlike the unreadable output below, which
    // closes it.
    EXPECT_FALSE(f.Closed);
    // The first output cannot be read: the table held from before is not used.
    f.Edit3 = f.Edit4 = "0";
    const FmoAnalysisData before = t.s.FmoData;
    f.Button1Click();
    EXPECT_EQ(t.s.scripted().messages.back(), "Warning : Output 1 has no pair table; no difference is made.");
    EXPECT_TRUE(t.s.FmoData.PairTot == before.PairTot);
    EXPECT_TRUE(f.Closed);
}

// Subtracting a file from itself has a known result: energies and charges are zero wherever there
// is a value, and distances keep those of the first output.
TEST(OutputDifference, AnOutputWithItself) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    MapLoad t;
    const std::string path = vxtest::SharedData(vxtest::k7JY4Log).string();
    OutputDifferenceForm f(t.s);
    f.Edit1 = f.Edit2 = path;
    f.Button1Click();
    const FmoAnalysisData& d = t.s.FmoData;
    ASSERT_EQ(d.PIEDANumFrag, 41);
    ASSERT_TRUE(t.s.Fmo.Form110);
    EXPECT_EQ(t.s.Fmo.Form110->Caption, "PIEDA (Pair Interaction Energy Decomposition Analysis) of "
                                        "7JY4_W47_A_702_FMO_5_H_-_7JY4_W47_A_702_FMO_5_H : Fragment #1 : GLYA1121");
    EXPECT_EQ(t.s.Load.CurrentFileName, path);
    EXPECT_NE(t.s.Load.MainCaption.find("7JY4_W47_A_702_FMO_5_H.log"), std::string::npos);
    EXPECT_DOUBLE_EQ(d.PairTot(4, 40), 0);
    EXPECT_DOUBLE_EQ(d.PairQ(4, 40), 0);
    EXPECT_GT(d.PairR(4, 40), 0);  // kept
    t.Map().Update();
    for (int c = 1; c <= 41; ++c)
        for (int r = 1; r <= 41; ++r) {
            const int b = t.Band(c, r);
            EXPECT_TRUE(b == kLevel0 || b == kBandSilver) << c << " " << r;
            // Silver must come from distance 0 alone. A pair whose difference is zero has its own
            // band, Level0, and must not look like one without a value.
            EXPECT_EQ(b == kLevel0, d.PairR(size_t(c - 1), size_t(r - 1)) > 0) << c << " " << r;
        }
    EXPECT_FALSE(t.s.Menu.Enabled("LoadFMOoutputout1"));
}
