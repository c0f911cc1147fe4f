// The PCM monomer chart: the form's creation, normalisation and cascades,
// its display list, a load into the open chart, and the protein-ligand output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "TestSupport.h"
#include "common/IniFile.h"
#include "fmo/analysis/ChartColors.h"
#include "fmo/analysis/ChartDrawing.h"
#include "fmo/analysis/FmoOutputLoader.h"
#include "fmo/analysis/OutputDifference.h"
#include "fmo/analysis/PcmChart.h"
#include "fmo/analysis/PiedaChart.h"
#include "io/SessionForLoads.h"
#include "session/Session.h"

using namespace vx;

namespace {

// N fragments "F1" .. "FN"; term k's value of fragment i is given per term.
struct PcmData {
    vxtest::TempDir home;
    Session s{home.path()};

    explicit PcmData(int n) { Fill(n); }
    void Fill(int n) {
        FmoAnalysisData& d = s.FmoData;
        d.PIEDANumFrag = n;
        d.PIEDAFragName.clear();
        for (int i = 0; i < n; ++i) d.PIEDAFragName.push_back("F" + std::to_string(i + 1));
        for (auto& t : d.FragPCM) t.assign(size_t(n), 0.0);
    }
    void Term(int k, std::vector<double> v) { s.FmoData.FragPCM[k - 1] = std::move(v); }
    PcmChartForm& Open() {
        OpenPcmWindow(s);
        return *s.Fmo.Form142;
    }
    // The chart's display list as now drawn; it stays valid until the next call, so the
    // pointers the helpers below return into it can be read after the statement.
    const ChartDisplayList& List(bool capture = false) {
        last = ChartDisplayList{};
        BuildPcmChart(*s.Fmo.Form142, s.FmoData, s.Fmo.Colors, capture, last);
        return last;
    }
    ChartDisplayList last;
};

// The columns: rectangles standing on the base line.
std::vector<const ChartOp*> PcmColumns(const ChartDisplayList& l) {
    std::vector<const ChartOp*> out;
    for (const ChartOp& o : l.Ops)
        if (o.kind == ChartOp::Rect && o.y1 == 200) out.push_back(&o);
    return out;
}

const ChartOp* TextAt(const ChartDisplayList& l, int x, int y) {
    for (const ChartOp& o : l.Ops)
        if (o.kind == ChartOp::Text && o.x1 == x && o.y1 == y) return &o;
    return nullptr;
}

}  // namespace

TEST(PcmChart, NormalizeKeepsTheMagnificationWithinTheBar) {
    const struct {
        std::vector<double> values;
        int magnification;
    } cases[] = {
        {{291.0, -12}, 1},        // 200 / 291 floors to 0
        {{0.5, -1.0383}, 100},    // 192 kept at 100
        {{-72.077, 3}, 2},
        {{0, 0}, 1},              // nothing to scale by
        {{1e-320, 0}, 100},       // a quotient beyond any integer
        {{40, -50}, 4},
    };
    for (const auto& c : cases) {
        PcmData t(2);
        t.Term(11, c.values);
        PcmChartForm& f = t.Open();
        f.SetCheck(11, true);
        EXPECT_EQ(f.ScrollBar[3].Position, c.magnification) << c.values[0];
        EXPECT_EQ(f.BarHeight, c.magnification);
        EXPECT_TRUE(f.isNormalized);
    }
}

TEST(PcmChart, OneTermAtATimeAndItsControls) {
    PcmData t(40);
    t.Term(1, std::vector<double>(40, 20.0));
    t.Term(5, std::vector<double>(40, -0.5));
    PcmChartForm& f = t.Open();
    EXPECT_TRUE(t.s.FmoData.PCMWindowOpen);
    EXPECT_EQ(t.s.recorded().Requests.back(), "ShowForm Form142");
    EXPECT_EQ(std::make_pair(f.Top, f.Left), std::make_pair(3, 20));
    // Opens on sigma(cav), normalised.
    EXPECT_EQ(f.CheckedTerm(), 1);
    EXPECT_EQ(f.Edit[1].Color, kYellow);
    EXPECT_EQ(f.ScrollBar[3].Position, 10);
    EXPECT_TRUE(f.isNormalized);
    EXPECT_FALSE(f.Button1Enabled);
    EXPECT_EQ(f.Edit[5].Text, "-0.5");
    // Q_Cav replaces it.
    f.SetCheck(5, true);
    EXPECT_FALSE(f.CheckBox[1].Checked);
    EXPECT_EQ(f.Edit[1].Color, kWhite);
    EXPECT_EQ(f.Edit[5].Color, kYellow);
    EXPECT_EQ(f.ScrollBar[3].Position, 100);
    // A hand move of the magnification ends the normalisation.
    f.SetPosition(3, 7);
    EXPECT_FALSE(f.isNormalized);
    // Unchecking the term leaves none; normalised, but no line is written.
    f.SetCheck(5, false);
    EXPECT_EQ(f.CheckedTerm(), 0);
    EXPECT_TRUE(f.isNormalized);
    EXPECT_EQ(f.ScrollBar[3].Position, 7);
    EXPECT_EQ(TextAt(t.List(), 650, 420), nullptr);
    EXPECT_TRUE(PcmColumns(t.List()).empty());
    // Without "Auto Normalize" a term change only clears the flag.
    f.SetCheck(14, false);
    EXPECT_TRUE(f.Button1Enabled);
    f.SetCheck(1, true);
    EXPECT_FALSE(f.isNormalized);
    EXPECT_EQ(f.ScrollBar[3].Position, 7);
    // "From" 30 and "To" 12: fragments 12 .. 30, cursor on 12.
    f.ComboBox1 = 29;
    f.ComboBox2 = 11;
    f.ComboBoxChange();
    EXPECT_EQ(std::make_pair(f.FromF, f.ToF), std::make_pair(11, 29));
    EXPECT_EQ(f.ScrollBar[1].Max, 19);
    EXPECT_EQ(f.Cursor, 11);
    EXPECT_EQ(f.Edit[12].Text, "12");
    // A typed entry that is no item changes nothing.
    f.ComboBox1 = -1;
    f.ComboBoxChange();
    EXPECT_EQ(std::make_pair(f.FromF, f.ToF), std::make_pair(11, 29));
    f.SetPosition(1, 19);
    EXPECT_EQ(f.Cursor, 29);
    // Thresholds.
    f.SetCheck(15, true);
    EXPECT_TRUE(f.CheckBox[16].Enabled && f.ScrollBar[5].Enabled && f.ThresholdON);
    for (auto [pos, text] : {std::pair{25, "-2.5"}, {0, "0"}}) {
        f.SetPosition(5, pos);
        EXPECT_EQ(f.Edit[16].Text, text);
    }
    // Swatch 23 edits "s11M".
    f.PanelClick(23);
    EXPECT_EQ(t.s.Fmo.Colors.curr, "s11M");
    EXPECT_EQ(t.s.Fmo.Colors.Label1, "Gsol (Negative)");
    // Closing: the flag cleared and the place written.
    f.Top = 44;
    ReleasePcmChart(t.s);
    EXPECT_FALSE(t.s.FmoData.PCMWindowOpen);
    EXPECT_EQ(ReadPcmPlace(t.s.Ini("WinPos.ini")).Top, 44);
}

TEST(PcmChart, BrushBitmapsAndColours) {
    auto copyBrushes = [](const std::filesystem::path& home, int count) {
        std::filesystem::create_directories(home / "Brush_BMP");
        for (int k = 1; k <= count; ++k) {
            const std::string name = "BM-" + std::to_string(k) + ".bmp";
            std::filesystem::copy_file(std::filesystem::path(VEXIL_SOURCE_DATA) / "Brush_BMP" / name,
                                       home / "Brush_BMP" / name);
        }
    };
    {
        // BM-7 missing: one message, the patterns up to BM-6, colours only.
        PcmData t(2);
        IniFile ini(t.home / "FMOColumnChart.ini");
        ini.WriteInteger("sColor11", "scl11M_R", 258);
        copyBrushes(t.home.path(), 6);
        PcmChartForm& f = t.Open();
        EXPECT_EQ(t.s.scripted().messages.size(), 1u);
        EXPECT_FALSE(f.CheckBox[13].Enabled);
        EXPECT_TRUE(f.BM[5].Loaded);
        EXPECT_FALSE(f.BM[6].Loaded);
        EXPECT_EQ(f.Panel[23], ComposeColor(2, 0, 255));
        EXPECT_EQ(f.Panel[2], ComposeColor(255, 0, 0));
    }
    {
        // All eleven: "Use Bitmap Pattern" fills the columns and the
        // legend with the term's own pattern.
        PcmData t(2);
        t.Term(11, {1, -1});
        copyBrushes(t.home.path(), 11);
        PcmChartForm& f = t.Open();
        EXPECT_TRUE(t.s.scripted().messages.empty());
        f.SetCheck(11, true);
        f.SetCheck(13, true);
        const ChartDisplayList l = t.List();
        ASSERT_EQ(l.Patterns.size(), 11u);
        EXPECT_TRUE(l.Patterns[10].Loaded);
        const auto cols = PcmColumns(l);
        ASSERT_EQ(cols.size(), 2u);
        EXPECT_EQ(cols[0]->pattern, 10);
        EXPECT_EQ(cols[1]->pattern, 10);
        std::set<int> legend;
        for (const ChartOp& o : l.Ops)
            if (o.kind == ChartOp::Rect && o.y1 == 445) legend.insert(o.pattern);
        EXPECT_EQ(legend.size(), 11u);
    }
}

TEST(PcmChart, ALoadWithPcmDataRebuildsTheOpenChart) {
    PcmData t(3);
    t.Term(11, {-5, 1, 2});
    PcmChartForm& f = t.Open();
    f.SetCheck(11, true);
    f.SetPosition(1, 3);
    // A longer output loaded while the chart stays open.
    t.Fill(5);
    t.Term(11, {0, 0, 0, 0, 100});
    t.Term(4, {0, 0, 0, 0, 7});
    OpenPcmWindow(t.s);
    ASSERT_EQ(t.s.Fmo.Form142.get(), &f);
    EXPECT_EQ(f.N, 5);
    EXPECT_EQ(f.ToF, 4);
    EXPECT_EQ(f.ComboBox2, 4);
    EXPECT_EQ(f.ScrollBar[1].Max, 5);
    EXPECT_EQ(f.Cursor, 0);
    EXPECT_EQ(f.MaxMonoGsol, 100);
    EXPECT_EQ(f.MaxCover, 7);
    EXPECT_EQ(f.ScrollBar[3].Position, 2);
    EXPECT_EQ(PcmColumns(t.List()).size(), 5u);
    // Data shorter than the chart's range (a load without the table) draws
    // what there is.
    t.Fill(2);
    EXPECT_EQ(PcmColumns(t.List()).size(), 2u);
    f.SetPosition(1, 4);
    EXPECT_EQ(f.Edit[11].Text, "");
}

// ---- the display list ----------------------------------------------------------------

TEST(PcmChart, ScaleLabelsByMagnification) {
    const struct {
        int magnification;
        std::set<std::string> labels;
    } cases[] = {
        {1, {"0", "50", "100", "150", "200", "-50", "-100", "-150"}},
        {20, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8",
              "-9"}},
        {40, {"0",    "0.5",  "1",  "1.5",  "2",  "2.5",  "3",  "3.5",  "4",  "4.5",  "5",
              "-0.5", "-1",   "-1.5", "-2", "-2.5", "-3", "-3.5", "-4", "-4.5"}},
    };
    PcmData t(2);
    PcmChartForm& f = t.Open();
    f.SetCheck(14, false);
    for (const auto& c : cases) {
        f.SetPosition(3, c.magnification);
        std::set<std::string> labels;
        for (const ChartOp& o : t.List().Ops)
            if (o.kind == ChartOp::Text && (o.x1 == 0 || o.x1 == 3) && o.y1 < 400) labels.insert(o.text);
        EXPECT_EQ(labels, c.labels) << c.magnification;
    }
}

TEST(PcmChart, ColumnsHideFragAndThresholdLabels) {
    PcmData t(4);
    t.Term(11, {3, 0, -1, 1});
    PcmChartForm& f = t.Open();
    f.SetCheck(11, true);  // magnification 66
    f.SetCheck(14, false);
    f.SetPosition(3, 10);
    auto cols = PcmColumns(t.List());
    ASSERT_EQ(cols.size(), 4u);
    // Fragment 1: 30 pixels up in the positive colour; 2: no height, negative colour.
    EXPECT_EQ(std::make_tuple(cols[0]->x1, cols[0]->x2, cols[0]->y2), std::make_tuple(51, 60, 170));
    EXPECT_EQ(cols[0]->brush, t.s.Fmo.Colors.Get("s11P"));
    EXPECT_EQ(cols[1]->y2, 200);
    EXPECT_EQ(cols[1]->brush, t.s.Fmo.Colors.Get("s11M"));
    EXPECT_EQ(cols[2]->y2, 210);
    // "Hide Frag." at thresholds 0 and 0 hides exactly the zero.
    f.SetCheck(15, true);
    f.SetCheck(16, true);
    cols = PcmColumns(t.List());
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[1]->x1, 71);
    // It stays honoured after threshold mode is switched off.
    f.SetCheck(15, false);
    EXPECT_EQ(PcmColumns(t.List()).size(), 3u);
    // Threshold mode at 1.5 and 0: names above the tall column and from the
    // base line for the negative one; silver lines 15 pixels up and on the base.
    f.SetCheck(16, false);
    f.SetCheck(15, true);
    f.SetPosition(4, 15);
    std::map<std::string, std::pair<int, int>> up;
    std::set<int> silver;
    for (const ChartOp& o : t.List().Ops) {
        if (o.kind == ChartOp::UpText) up[o.text] = {o.x1, o.y1};
        if (o.kind == ChartOp::Line && o.pen == ComposeColor(192, 192, 192) && o.x2 == 1000) silver.insert(o.y1);
    }
    EXPECT_EQ(up, (std::map<std::string, std::pair<int, int>>{{"F1", {50, 168}}, {"F3", {70, 198}}}));
    EXPECT_EQ(silver, (std::set<int>{185, 200}));
    // A capture of the PIEDA chart leaves the lines out.
    silver.clear();
    for (const ChartOp& o : t.List(true).Ops)
        if (o.kind == ChartOp::Line && o.pen == ComposeColor(192, 192, 192)) silver.insert(o.y1);
    EXPECT_TRUE(silver.empty());
}

TEST(PcmChart, UnitsCursorAndMarks) {
    PcmData t(30);
    t.Term(5, std::vector<double>(30, 0.25));
    PcmChartForm& f = t.Open();
    // The unit of the axis and the normalisation line by the checked term.
    const struct {
        int term;
        const char* unit;
        const char* line;
    } units[] = {
        {1, "    A**2", "Normalized with Max Abs(Surf_Cav)= 0A**2"},
        {3, "    A**2", "Normalized with Max Abs(Surf_Es)= 0A**2"},
        {4, "      %", "Normalized with Max Abs(Cover)= 0%"},
        {5, "   a.u.", "Normalized with Max Abs(Q_Cav)= 0.25a.u."},
        {6, "       ", "Normalized with Max Abs(Eps_Eff)= 0"},
        {9, "kcal/mol", "Normalized with Max Abs(Gdisp)= 0kcal/mol"},
    };
    for (const auto& u : units) {
        f.SetCheck(u.term, true);
        const ChartDisplayList l = t.List();
        ASSERT_TRUE(TextAt(l, 0, 420));
        EXPECT_EQ(TextAt(l, 0, 420)->text, u.unit) << u.term;
        ASSERT_TRUE(TextAt(l, 650, 420));
        EXPECT_EQ(TextAt(l, 650, 420)->text, u.line);
        EXPECT_EQ(TextAt(l, 650, 420)->font, ComposeColor(255, 0, 0));
    }
    f.SetCheck(9, false);
    EXPECT_EQ(TextAt(t.List(), 0, 420)->text, "kcal/mol");
    // The cursor on fragment 7 of a range from fragment 1.
    for (int bw : {2, 10, 60}) {
        f.SetPosition(2, bw);
        f.SetPosition(1, 7);
        const ChartOp* cursor = TextAt(t.List(), 50 + 6 * bw, 400);
        ASSERT_TRUE(cursor) << bw;
        EXPECT_EQ(cursor->text, "F7 (#7)");
    }
    // Range 11 .. 30: marks for 10 (one slot left of the first column) and 20.
    f.SetPosition(2, 10);
    f.ComboBox1 = 10;
    f.ComboBox2 = 29;
    f.ComboBoxChange();
    std::map<std::string, int> marks;
    for (const ChartOp& o : t.List().Ops)
        if (o.kind == ChartOp::Text && o.y1 == 412) marks[o.text] = o.x1;
    EXPECT_EQ(marks, (std::map<std::string, int>{{"#10", 40}, {"#20", 140}}));
    // The legend reads the sigma terms.
    const ChartDisplayList l = t.List();
    ASSERT_TRUE(TextAt(l, 63, 433) && TextAt(l, 64, 433));
    EXPECT_EQ(TextAt(l, 64, 433)->text + TextAt(l, 63, 433)->text.substr(3), "\u03c3(cav)");
    EXPECT_EQ(TextAt(l, 863, 433)->text, "Gsol");
}

TEST(PcmChart, SaveAsGraphicsAsksOnceAndWritesThePicture) {
    PcmData t(2);
    PcmChartForm& f = t.Open();
    f.PCM = "run.log";
    std::vector<std::pair<std::string, bool>> saved;
    f.SavePicture = [&](const std::string& file, bool png) {
        saved.push_back({std::filesystem::path(file).filename().string(), png});
        return true;
    };
    t.s.scripted().fileNames = {(t.home / "a.png").string(), (t.home / "b.BMP").string(), ""};
    f.Button2Click();
    f.Button2Click();
    f.Button2Click();  // cancelled
    EXPECT_EQ(saved, (std::vector<std::pair<std::string, bool>>{{"a.png", true}, {"b.BMP", false}}));
    EXPECT_EQ(t.s.scripted().dialogs.front(), "Save As Graphics|run_PCM_Surf_Cav");
    f.SavePicture = [](const std::string&, bool) { return false; };
    t.s.scripted().fileNames = {(t.home / "c.png").string()};
    f.Button2Click();
    EXPECT_EQ(t.s.scripted().messages.back(), "Warning: Cannot write file : " + (t.home / "c.png").string());
}

// ---- the protein-ligand output -----------------------------------------------------------

namespace {

struct PcmLoad : vxtest::SaveSession {
    void LoadOutput(const std::string& name) {
        s.Load.CurrentFileName = vxtest::SharedData(name).string();
        LoadGamessOutput4FMO(s);
    }
};

}  // namespace

TEST(PcmChartOutput, ProteinLigandComplex) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    PcmLoad t;
    t.LoadOutput(vxtest::k7JY4Log);
    ASSERT_TRUE(t.s.Fmo.Form142);
    PcmChartForm& f = *t.s.Fmo.Form142;
    EXPECT_TRUE(t.s.FmoData.PCMWindowOpen);
    EXPECT_EQ(f.CheckedTerm(), 1);
    EXPECT_EQ(f.ScrollBar[3].Position, 1);
    ChartDisplayList l;
    BuildPcmChart(f, t.s.FmoData, t.s.Fmo.Colors, false, l);
    ASSERT_TRUE(TextAt(l, 650, 420));
    EXPECT_EQ(TextAt(l, 650, 420)->text, "Normalized with Max Abs(Surf_Cav)= 291A**2");
    const struct {
        int term, magnification;
        double max;
        int fragment;  // where the largest absolute value lies
    } terms[] = {{5, 100, 1.0383, 13}, {11, 2, 72.077, 28}, {6, 1, 1075.813, 17}};
    for (const auto& c : terms) {
        f.SetCheck(c.term, true);
        EXPECT_EQ(f.ScrollBar[3].Position, c.magnification) << c.term;
        EXPECT_DOUBLE_EQ(f.MaxOf(c.term), c.max);
        EXPECT_DOUBLE_EQ(std::abs(t.s.FmoData.FragPCM[c.term - 1][size_t(c.fragment - 1)]), c.max);
    }
    // The ligand under the cursor.
    f.SetPosition(1, 41);
    const char* want[11] = {"291", "88", "97.6", "4.2", "-0.5624", "2.285", "-52.371", "36.38", "-5.819", "1.509",
                            "-20.301"};
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(f.Edit[size_t(k)].Text, want[k - 1]) << k;
    BuildPcmChart(f, t.s.FmoData, t.s.Fmo.Colors, false, l);
    ASSERT_TRUE(TextAt(l, 450, 400));
    EXPECT_EQ(TextAt(l, 450, 400)->text, "LIG (#41)");

    // The trimer without a PCM table, loaded into the open chart: it stays,
    // and draws no column past the new data.
    PcmChartForm* first = &f;
    t.LoadOutput("fmo/exam37.log");
    ASSERT_EQ(t.s.Fmo.Form142.get(), first);
    BuildPcmChart(f, t.s.FmoData, t.s.Fmo.Colors, false, l);
    EXPECT_EQ(PcmColumns(l).size(), 3u);
}

// The PCM chart opens with the PIEDA chart: it is kept off the first's title
// bar and on a 1600 x 1200 screen; a place that already leaves the first in
// view is kept.
TEST(PcmChart, PlacedBesideAChartOpenedWithIt) {
    const struct {
        PiedaPlace first, wanted;
        bool kept;
    } cases[] = {
        {{3, 4}, {3, 20}, false},      // the saved defaults: exactly over each other
        {{3, 4}, {3, 4}, false},
        {{440, 560}, {430, 540}, false},
        {{3, 4}, {440, 560}, true},
        {{440, 560}, {3, 20}, true},
    };
    for (const auto& c : cases) {
        const PiedaPlace p = PlaceBesideChart(c.first, c.wanted);
        const bool kept = p.Top == c.wanted.Top && p.Left == c.wanted.Left;
        EXPECT_EQ(kept, c.kept) << c.wanted.Top << "," << c.wanted.Left;
        EXPECT_TRUE(TitleBarInView(c.first, p)) << p.Top << "," << p.Left;
        if (!kept) {
            EXPECT_GE(std::min(p.Top, p.Left), 0);
            EXPECT_LE(p.Left + kChartWindowWidth, kLayoutScreenWidth);
            EXPECT_LE(p.Top + kChartWindowHeight, kLayoutScreenHeight);
        }
    }
}

TEST(PcmChartOutput, OpensBesideThePiedaChart) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    PcmLoad t;
    t.LoadOutput(vxtest::k7JY4Log);
    ASSERT_TRUE(t.s.Fmo.Form110 && t.s.Fmo.Form142);
    const PiedaPlace pieda{t.s.Fmo.Form110->Top, t.s.Fmo.Form110->Left};
    const PiedaPlace pcm{t.s.Fmo.Form142->Top, t.s.Fmo.Form142->Left};
    EXPECT_FALSE(pieda.Top == pcm.Top && pieda.Left == pcm.Left);
    EXPECT_TRUE(TitleBarInView(pieda, pcm));
    EXPECT_LE(pcm.Left + kChartWindowWidth, kLayoutScreenWidth);
    EXPECT_LE(pcm.Top + kChartWindowHeight, kLayoutScreenHeight);
}

TEST(PcmChartOutput, NoChartWithoutTheTableOrForADifference) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    {
        PcmLoad t;
        t.LoadOutput("fmo/exam37.log");
        EXPECT_TRUE(t.s.Fmo.Form110);
        EXPECT_FALSE(t.s.Fmo.Form142);
        EXPECT_FALSE(t.s.FmoData.PCMWindowOpen);
    }
    {
        PcmLoad t;
        const std::string path = vxtest::SharedData(vxtest::k7JY4Log).string();
        OutputDifferenceForm d(t.s);
        d.Edit1 = d.Edit2 = path;
        d.Button1Click();
        ASSERT_TRUE(t.s.Fmo.Form110);
        EXPECT_FALSE(t.s.Fmo.Form142);
        EXPECT_FALSE(t.s.FmoData.PCMWindowOpen);
    }
}
