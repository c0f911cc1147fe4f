// The partition-analysis chart, 2D map and extract over a small output of
// three segments: what a load opens, the chart's maxima and stacked columns,
// the map's cells by the shared levels, the extract's name, the colours.
#include <gtest/gtest.h>

#include <algorithm>

#include "PaOutput.h"
#include "TestSupport.h"
#include "common/IniFile.h"
#include "common/Text.h"
#include "fmo/analysis/ChartColors.h"
#include "fmo/analysis/ChartDrawing.h"
#include "fmo/analysis/FmoOutputLoader.h"
#include "fmo/analysis/LevelsEditor.h"
#include "fmo/analysis/PairMap.h"
#include "fmo/analysis/PartialMap.h"
#include "fmo/analysis/PiedaChart.h"
#include "io/SessionForLoads.h"
#include "session/Session.h"

using namespace vx;

namespace {

struct PaLoad : vxtest::SaveSession {
    void LoadOutput(const vxtest::PaOutputOptions& o) {
        s.Load.CurrentFileName = Write("p.out", vxtest::PaOutput(o)).string();
        LoadGamessOutput4FMO(s);
    }
    PiedaChartForm& Chart() { return *s.Fmo.Form159; }
    PairMapForm& Map() { return *s.Fmo.Form160; }
    int Band(int c, int r) {
        Map().Update();
        return Map().Grid.At(c - 1, r - 1);
    }
};

}  // namespace

TEST(PaWindows, LoadOpensTheChartAndItsMaps) {
    for (bool firefly : {false, true}) {
        SCOPED_TRACE(firefly ? "Firefly" : "GAMESS");
        PaLoad t;
        t.s.scripted().messages.clear();
        t.LoadOutput({.Firefly = firefly});
        ASSERT_TRUE(t.s.Fmo.Form159);
        EXPECT_FALSE(t.s.Fmo.Form110);  // no pair table, and Firefly never: no PIEDA window
        EXPECT_TRUE(t.s.Fmo.Form160 && t.s.Fmo.Form162);
        EXPECT_TRUE(t.s.FmoData.PAWindowsOpen);
        EXPECT_FALSE(t.s.Menu.Enabled("LoadFMOoutputout1"));
        PiedaChartForm& c = t.Chart();
        EXPECT_EQ(c.Caption, "PA (Partition Analysis) of p.out : Segment #1 : SEGA");
        EXPECT_EQ(c.PA, "p.out");
        EXPECT_EQ(c.N, 3);
        EXPECT_EQ(t.s.Scene.FragColor.size(), 3u);
        EXPECT_EQ(t.s.Fmo.Form162->Caption, "Partially Extracted 2D Map of FMO Partition Analysiis");
        EXPECT_EQ(t.Map().Caption, "2D Map of FMO Partition Analysis");
    }
    // A second load adds a chart and keeps the one map set; closing a chart
    // takes the set down and lets the menu item load again.
    PaLoad t;
    t.LoadOutput({});
    t.s.Load.CurrentFileName = t.Write("q.out", vxtest::PaOutput({})).string();
    LoadGamessOutput4FMO(t.s);
    ASSERT_EQ(t.s.Fmo.PACharts.size(), 2u);
    EXPECT_EQ(t.Chart().PA, "q.out");
    ReleasePaChart(t.s, t.s.Fmo.PACharts[0].get());
    EXPECT_FALSE(t.s.Fmo.Form160);
    EXPECT_FALSE(t.s.FmoData.PAWindowsOpen);
    EXPECT_TRUE(t.s.Menu.Enabled("LoadFMOoutputout1"));
    EXPECT_EQ(t.s.Fmo.Form159->PA, "q.out");
}

TEST(PaChart, MaximaValuesAndTitles) {
    PaLoad t;
    t.LoadOutput({});
    PiedaChartForm& c = t.Chart();
    // E, EES, EDI, E_es, Enones over the pairs with a distance; (3, 2) has none.
    EXPECT_DOUBLE_EQ(c.MaxTot, 4.0);
    EXPECT_DOUBLE_EQ(c.MaxEes, 5.0);
    EXPECT_DOUBLE_EQ(c.MaxEex, 3.0);
    EXPECT_DOUBLE_EQ(c.MaxEctmix, 2.0);
    EXPECT_DOUBLE_EQ(c.MaxEdisp, 0.5);
    EXPECT_DOUBLE_EQ(c.MaxStackCol, 6.5);
    EXPECT_DOUBLE_EQ(c.MaxEEE, 0.0);  // no pair table: nothing read at segment indexes
    // The cursor on segment 2: the pair (1, 2) in the value edits.
    c.SetPosition(4, 2);
    const std::pair<int, const char*> values[] = {{5, "-4"},  {6, "-5"}, {7, "-1.5"}, {8, "2"},
                                                  {9, "0.5"}, {10, "3.5"}, {11, "1.2"}};
    for (auto [edit, text] : values) EXPECT_EQ(c.Edit[size_t(edit)].Text, text) << edit;
    EXPECT_EQ(c.Edit[15].Text, "");
    // The reference leaves the map's row alone; the bar width refreshes the values.
    c.SetPosition(1, 3);
    EXPECT_EQ(c.Caption, "PA (Partition Analysis) of p.out : Segment #3 : SEGC");
    EXPECT_EQ(c.Map.Edit3, "1");
    c.Edit[5].Text = "stale";
    c.SetPosition(2, 12);
    EXPECT_EQ(c.Edit[5].Text, "9");  // (3, 2): shown, though never charted
    // Term titles and levels.
    const std::tuple<int, const char*, const char*> titles[] = {
        {2, "EES", "Ees"}, {3, "EDI", "Eex"}, {4, "E_es", "Ectmix"}, {5, "Enones", "Edisp"},
        {1, "E = EES + EDI + Esolv", "Tot"}};
    for (auto [box, title, levels] : titles) {
        c.SetCheck(box, true);
        EXPECT_EQ(c.Map.Label1, title);
        EXPECT_EQ(c.Editor.Levels, levels);
        for (int b = 1; b <= 5; ++b) EXPECT_EQ(c.CheckBox[size_t(b)].Checked, b == box) << b;
    }
    // Normalize on E: Floor(200 / 4) = 50; stacked: Floor(200 / 6.5) = 30.
    c.Normalize();
    EXPECT_EQ(c.ScrollBar[3].Position, 50);
    c.SetCheck(11, true);
    EXPECT_FALSE(c.CheckBox[1].Enabled);
    for (int b = 2; b <= 5; ++b) EXPECT_TRUE(c.CheckBox[size_t(b)].Checked && !c.CheckBox[size_t(b)].Enabled);
    c.Normalize();
    EXPECT_EQ(c.ScrollBar[3].Position, 30);
    c.SetCheck(11, false);
    EXPECT_TRUE(c.CheckBox[1].Checked);
    EXPECT_EQ(c.Map.Label1, "E = EES + EDI + Esolv");
}

TEST(PaChart, StackedColumnsWithEnonesOnTop) {
    PaLoad t;
    t.LoadOutput({});
    PiedaChartForm& c = t.Chart();
    c.SetPosition(3, 10);  // 10 pixels per kcal/mol
    c.SetCheck(11, true);
    ChartDisplayList list;
    BuildPiedaChart(c, t.s.FmoData, t.s.Fmo.Colors, c.CaptureMode(), list);
    auto column = [&](int segment) {
        std::vector<ChartOp> ops;
        const int left = 50 + (segment - 1) * c.BarWidth + 1;
        for (const ChartOp& o : list.Ops)
            if (o.kind == ChartOp::Rect && o.x1 == left && o.y1 <= 2 * c.CW) ops.push_back(o);
        return ops;
    };
    const ChartColorState& k = t.s.Fmo.Colors;
    // Segment 2: EES -5 down, EDI -1.5 below it, E_es 2 up, Enones 0.5 on top.
    const std::vector<ChartOp> two = column(2);
    ASSERT_EQ(two.size(), 4u);
    const int expected[4][3] = {{200, 250, k.Get("PA_2M")}, {250, 265, k.Get("PA_3M")},
                                {200, 180, k.Get("PA_4P")}, {180, 175, k.Get("PA_5P")}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(two[size_t(i)].y1, expected[i][0]) << i;
        EXPECT_EQ(two[size_t(i)].y2, expected[i][1]) << i;
        EXPECT_EQ(two[size_t(i)].brush, expected[i][2]) << i;
    }
    // The reference's own slot stays empty, and so does a pair at distance 0.
    EXPECT_TRUE(column(1).empty());
    c.SetPosition(1, 2);
    BuildPiedaChart(c, t.s.FmoData, t.s.Fmo.Colors, c.CaptureMode(), list);
    EXPECT_TRUE(column(3).empty());
    // The legend has no Etot in stacked mode; the names are the segments'.
    auto texts = [&] {
        std::vector<std::string> v;
        for (const ChartOp& o : list.Ops)
            if (o.kind == ChartOp::Text && o.y1 == 2 * c.CW + 33) v.push_back(o.text);
        return v;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"E_ES", "E_DI", "Ees", "Enones"}));
    c.SetCheck(11, false);
    c.Normalize();
    BuildPiedaChart(c, t.s.FmoData, t.s.Fmo.Colors, c.CaptureMode(), list);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Normalized with Max Abs(Etot)= 4kcal/mol", "Etot", "E_ES", "E_DI",
                                                 "Ees", "Enones"}));
}

TEST(PaMap, CellsByTheSharedLevels) {
    PaLoad t;
    // EDI -1.5 falls in Level -2 only by the Eex levels written here.
    IniFile levels(t.home / "FMO2DMap.ini");
    levels.WriteFloat("Eex_Levels", "Eex_M1", -1.0);
    t.LoadOutput({});
    PairMapForm& m = t.Map();
    PiedaChartForm& c = t.Chart();
    struct Case {
        const char* what;
        int chartBox, mapBox;
        int b21, b31, b32;
    };
    const Case cases[] = {
        {"E by Tot_*", 1, 0, kLevelM2, kLevelP1, kBandSilver},
        {"Dispersion by Eex_*", 3, 0, kLevelM2, kLevelM2, kBandSilver},
        {"distance from PAMatrix1", 1, 2, kLevelM2, kLevelM1, kBandSilver},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.SetCheck(k.chartBox, true);
        if (k.mapBox) m.SetCheck(k.mapBox, true);
        EXPECT_EQ(t.Band(2, 1), k.b21);
        EXPECT_EQ(t.Band(1, 2), k.b21);
        EXPECT_EQ(t.Band(3, 1), k.b31);
        EXPECT_EQ(t.Band(3, 2), k.b32);
        EXPECT_EQ(t.Band(2, 2), kBandSilver);
        if (k.mapBox) m.SetCheck(k.mapBox, false);
    }
    EXPECT_EQ(m.Link().Label1, "E = EES + EDI + Esolv");  // unchecking the distance gave the title back
    // No quantity at all, relative levels: pairs with a distance are white.
    c.SetCheck(1, false);
    EXPECT_EQ(m.Link().Label1, "");
    m.SetCheck(7, false);
    EXPECT_EQ(t.Band(2, 1), kBandWhite);
    EXPECT_EQ(t.Band(3, 2), kBandSilver);
    // The pair arrays' quantities stay off without a pair table.
    EXPECT_FALSE(m.PairArrayBoxesEnabled);
    m.SetCheck(3, true);
    EXPECT_FALSE(m.Link().CheckBox3);
    // "Edit" shows the segments' level editor.
    m.SetCheck(7, true);
    m.Button1Click();
    EXPECT_EQ(t.s.recorded().FormsShown().back(), "Form161");
    EXPECT_TRUE(c.Editor.Visible);
}

TEST(PaMap, LevelsEditorFollowsTheChart) {
    PaLoad t;
    IniFile levels(t.home / "FMO2DMap.ini");
    levels.WriteFloat("Eex_Levels", "Eex_M1", -1.25);
    t.LoadOutput({});
    PiedaChartForm& c = t.Chart();
    LevelsEditorForm* e = EditorOf(t.s, c);
    ASSERT_TRUE(e);
    EXPECT_EQ(e, t.s.Fmo.Form161.get());
    EXPECT_EQ(c.Editor.Label11, "E = EES + EDI + Esolv");
    // EDI loads the Eex levels; a stacked chart disables the editor.
    c.SetCheck(3, true);
    EXPECT_EQ(e->Edit[6], "-1.25");
    EXPECT_EQ(e->Bar[6].Position, 1250);
    EXPECT_TRUE(e->Enabled);
    c.SetCheck(11, true);
    EXPECT_FALSE(e->Enabled);
    c.SetCheck(11, false);
    EXPECT_TRUE(e->Enabled);
    // A row moved by the editor changes the level the map reads: E -4 of
    // pair (2, 1) drops from Level -2 to Level -3.
    c.SetCheck(1, true);
    EXPECT_EQ(t.Band(2, 1), kLevelM2);
    e->SetPosition(7, 3500);
    EXPECT_DOUBLE_EQ(t.s.Fmo.Levels.Set[kTotSet][6], -3.5);
    EXPECT_EQ(t.Band(2, 1), kLevelM3);
    // The editor goes with the chart.
    ReleasePaChart(t.s, &c);
    EXPECT_FALSE(t.s.Fmo.Form161);
}

TEST(PaMap, PairArraysOnlyWhereTheyCoverTheSegments) {
    for (int fragments : {3, 2}) {
        SCOPED_TRACE(fragments);
        PaLoad t;
        t.LoadOutput({.PairFragments = fragments});
        ASSERT_TRUE(t.s.Fmo.Form110);
        PairMapForm& m = t.Map();
        const bool cover = fragments == 3;
        EXPECT_EQ(t.s.FmoData.PAPairArraysFit, cover);
        EXPECT_EQ(m.PairArrayBoxesEnabled, cover);
        EXPECT_DOUBLE_EQ(t.Chart().MaxEEE, cover ? 0.003 : 0.0);
        m.SetCheck(3, true);
        EXPECT_EQ(m.Link().CheckBox3, cover);
        // Every cell stays inside the arrays whatever the counts.
        EXPECT_EQ(t.Band(3, 3), kBandSilver);
        if (cover) {
            EXPECT_NE(t.Band(2, 1), kBandSilver);
        }
    }
}

TEST(PaMap, ExtractName) {
    PaLoad t;
    t.LoadOutput({});
    PartialMapForm& e = *t.s.Fmo.Form162;
    EXPECT_EQ(e.N, 3);
    EXPECT_EQ(e.ProposedName(), "p.out_C1-3_R1-3");
    e.Update();
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(e.Grid.At(c - 1, r - 1), t.Band(c, r)) << c << " " << r;
}

TEST(PaChart, ColourAppliedWritesNoSection) {
    PaLoad t;
    t.LoadOutput({});
    PiedaChartForm& c = t.Chart();
    ChartColorState& k = t.s.Fmo.Colors;
    c.PanelClick(5);
    EXPECT_EQ(k.curr, "PA_2M");
    EXPECT_EQ(k.Label1, "EES (Negative)");
    EXPECT_STREQ(ChartColorKeys()[size_t(ChartColorIndex("PA_2M"))].Variable, "PAChartColor4");
    ASSERT_EQ(k.Get("PA_2M"), ComposeColor(0, 106, 135));
    ColorScrollBarChange(k, 0, 10);
    ColorScrollBarChange(k, 1, 20);
    ColorScrollBarChange(k, 2, 30);
    ColorCheckBox1Click(k, true);
    IniFile& ini = t.s.Ini("FMOColumnChart.ini");
    ASSERT_TRUE(ColorButton1Click(k, ini));
    EXPECT_EQ(k.Get("PA_2M"), ComposeColor(10, 20, 30));
    EXPECT_EQ(c.Panel[5], ComposeColor(10, 20, 30));
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(ini.SectionExists("PA_Color" + IntToStr(n)));
}
