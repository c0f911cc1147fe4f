// What the frame viewers share: the stepping rule, the interval control, the
// plot step and scaling, the plot's display list and the text export.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "common/FileText.h"
#include "results/viewers/Playback.h"
#include "session/Session.h"

using namespace vx;

namespace {

// The positions a run of ticks visits from `pos`.
std::vector<int> PlaybackVisits(int pos, int lo, int hi, bool shuttle, int ticks) {
    PlaybackControls c;
    c.SetShowAnimation(true);
    c.ShuttleMode = shuttle;
    bool backward = false;
    std::vector<int> seen;
    for (int k = 0; k < ticks; ++k) seen.push_back(pos = c.Tick(pos, lo, hi, backward));
    return seen;
}

}  // namespace

TEST(Playback, SteppingRule) {
    struct Case {
        int from, lo, hi;
        bool shuttle;
        std::vector<int> visits;
    } cases[] = {
        {1, 1, 3, true, {2, 3, 2, 1, 2, 3}},
        {1, 1, 3, false, {2, 3, 1, 2}},
        {0, 0, 1, true, {1, 0, 1, 0}},
        {4, 4, 4, true, {4, 4}},
        {4, 4, 4, false, {4, 4}},
        {-1, 0, 2, false, {0, 1, 2, 0}},  // nothing selected yet: the first frame
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaybackVisits(c.from, c.lo, c.hi, c.shuttle, int(c.visits.size())), c.visits)
            << c.from << " in " << c.lo << ".." << c.hi << (c.shuttle ? " shuttle" : " wrap");
}

TEST(Playback, ControlsAndDirectionOfTheViewerKind) {
    PlaybackControls c(5);
    EXPECT_EQ(c.PeriodMs(), 500);
    EXPECT_EQ(c.IntervalText, "0.5");
    for (auto [p, ms, text] : {std::tuple{7, 700, "0.7"}, {10, 1000, "1"}, {15, 1500, "1.5"}, {1, 100, "0.1"},
                               {0, 100, "0.1"}, {31, 3000, "3"}}) {
        c.SetInterval(p);
        EXPECT_EQ(c.PeriodMs(), ms) << p;
        EXPECT_EQ(c.IntervalText, text) << p;
    }
    // Without "Show Animation" a tick leaves the frame; "Shuttle Mode" follows
    // its enabled state and keeps its check.
    bool backward = false;
    EXPECT_EQ(c.Tick(2, 1, 3, backward), 2);
    c.SetShowAnimation(true);
    c.ShuttleMode = true;
    EXPECT_TRUE(c.ShuttleEnabled);
    EXPECT_EQ(c.Tick(3, 1, 3, backward), 2);
    EXPECT_TRUE(backward);
    c.SetShowAnimation(false);
    EXPECT_FALSE(c.ShuttleEnabled);
    EXPECT_TRUE(c.ShuttleMode);

    // The direction belongs to the kind, in the session, not to a window.
    Session s;
    s.Playback.Backward(ViewerKind::Irc) = true;
    EXPECT_TRUE(s.Playback.Backward(ViewerKind::Irc));
    EXPECT_FALSE(s.Playback.Backward(ViewerKind::Md));
}

TEST(Playback, PlotStepAndScaling) {
    for (auto [n, td] : {std::pair{5, 100}, {8, 57}, {11, 40}, {21, 20}, {2, 400}, {1, 0}, {0, 0}, {801, 0}, {267, 2}})
        EXPECT_EQ(PlotStep(n), td) << n;
    // Own range: lowest at 255, highest at 5; halves to the even neighbour.
    EXPECT_EQ(ScalePlotSeries({-2.0, -1.0, 0.0, -1.5}), (std::vector<int>{255, 130, 5, 193}));
    EXPECT_EQ(ScalePlotSeries({10.0, 20.0, 30.0, 15.0, 25.0}), (std::vector<int>{255, 130, 5, 193, 67}));
    EXPECT_EQ(ScalePlotSeries({3.0, 3.0, 3.0}), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(ScalePlotSeries({7.0}), (std::vector<int>{255}));
    // A reference range: each series keeps its own lowest value at 255.
    const std::vector<double> wide = {0, 10}, narrow = {5, 6, 7};
    EXPECT_EQ(ScalePlotSeries(narrow, wide), (std::vector<int>{255, 230, 205}));
    EXPECT_EQ(ScalePlotSeries(wide, narrow), (std::vector<int>{255, 255 - 1250}));
    EXPECT_EQ(ScalePlotSeries(narrow, {1, 1}), (std::vector<int>{255, 255, 255}));
}

TEST(Playback, PlotDisplayList) {
    const PlotDisplayList l = BuildEnergyPlot(100, 200, kPlotGreen,
                                              {{{255, 5, 130, 255, 255}, kPlotRed, true}, {{1, 2, 3, 4, 5}, kPlotBlue, false}});
    ASSERT_FALSE(l.Ops.empty());
    EXPECT_EQ(l.Ops[0].What, PlotOp::Clear);
    EXPECT_EQ(l.Width, 401);
    EXPECT_EQ(l.Height, 260);
    auto count = [&](uint32_t c) {
        return std::count_if(l.Ops.begin(), l.Ops.end(), [&](const PlotOp& o) { return o.What == PlotOp::Line && o.Color == c; });
    };
    EXPECT_EQ(count(kPlotBlack), 4);  // the frame
    EXPECT_EQ(count(kPlotGreen), 1);
    EXPECT_EQ(count(kPlotRed), 4);
    EXPECT_EQ(count(kPlotBlue), 0);  // its box is unchecked
    const PlotOp& marker = l.Ops[5];
    EXPECT_EQ(std::tuple(marker.x1, marker.y1, marker.x2, marker.y2), std::tuple(200, 0, 200, 259));
    const PlotOp& last = l.Ops.back();
    EXPECT_EQ(std::tuple(last.x1, last.y1, last.x2, last.y2), std::tuple(300, 255, 400, 255));
    // One frame: the frame and the marker, no segment.
    EXPECT_EQ(BuildEnergyPlot(0, 0, kPlotGreen, {{{255}, kPlotRed, true}}).Ops.size(), 6u);
}

TEST(Playback, TextExportIntoTheWorkFolder) {
    vxtest::TempDir home;
    Session s(home.path());
    const std::vector<double> v = {-148.757803289, 1e-5, 0.1, -1.5e20, 0};
    EXPECT_EQ(SeriesLines(v), (StringList{"-148.757803289", "1E-5", "0.1", "-1.5E20", "0"}));
    ASSERT_TRUE(ExportSeries(s, {{"A.txt", SeriesLines(v)}, {"B.txt", {"1"}}}));
    StringList back;
    ASSERT_TRUE(LoadLines(home / "Work" / "A.txt", back));
    ASSERT_EQ(back.size(), v.size());
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(StrToFloatDef(back[i], -1), v[i]) << i;
    EXPECT_TRUE(s.log.Contains("Saved: " + (home / "Work" / "B.txt").string()));

    // A work folder that cannot be made: logged, nothing written, false.
    vxtest::WriteText(home / "blocked", "x");
    Session t(home / "blocked");
    EXPECT_FALSE(ExportSeries(t, {{"A.txt", {"1"}}}));
    const auto& lines = t.log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Cannot write"); }));
}
