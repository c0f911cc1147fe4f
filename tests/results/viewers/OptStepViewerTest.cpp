// "Energy/Grad/Geometry Changes during Optimization": the graph's points, the
// series choice, showing a step from its file, playback, the capture series
// (and its failures), closing and another model loaded while it plays; on
// the real GAMESS and Gaussian optimisations through their readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "TestSupport.h"
#include "app/ResultOpeners.h"
#include "common/FileText.h"
#include "gamess/GamessOutput.h"
#include "gamess/GaussianOutput.h"
#include "io/LoadDispatch.h"
#include "io/PdbLoader.h"
#include "io/SessionForLoads.h"
#include "render/Capture.h"
#include "results/viewers/FrameCache.h"
#include "results/viewers/OptStepViewer.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

struct OptViewSession : vxtest::SaveSession {
    OptStepViewerForm* f = nullptr;
    // Reads an optimisation output of the shared data and opens the viewer;
    // false when the file is absent.
    bool Open(const char* name, void (*reader)(Session&)) {
        const fs::path p = vxtest::SharedData(name);
        if (!fs::exists(p)) return false;
        fs::copy_file(p, home / fs::path(name).filename());
        s.Load.CurrentFileName = (home / fs::path(name).filename()).string();
        reader(s);
        f = OpenOptStepViewer(s);
        return f != nullptr;
    }
    fs::path Step(int n) const { return home / "PDB" / "OptResults" / ("Opt_" + std::to_string(n) + ".pdb"); }
};

// The points of a graph: the centres of its squares.
std::vector<std::pair<int, int>> OptGraphPoints(const PlotDisplayList& l) {
    std::vector<std::pair<int, int>> p;
    for (const PlotOp& o : l.Ops)
        if (o.What == PlotOp::Fill) p.emplace_back(o.x1 + 2, o.y1 + 2);
    return p;
}

}  // namespace

TEST(OptStepViewer, GraphPoints) {
    StringList six = {"-10", "-12", "-13", "-13.5", "-14", "-14"};
    auto p = OptGraphPoints(BuildOptGraph(six, 1, 0, -1, true));
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(OptGraphStep(6), 100);
    EXPECT_EQ(p[0], std::pair(2, 2));      // the highest on row 2
    EXPECT_EQ(p[5], std::pair(502, 402));  // the lowest on row 402
    EXPECT_EQ(p[3], std::pair(302, 402 - 50));
    // The amplitude stretches upwards from the lowest value; the shift moves left.
    p = OptGraphPoints(BuildOptGraph(six, 10, 30, -1, true));
    EXPECT_EQ(p[3], std::pair(272, 402 - 500));
    EXPECT_EQ(p[5], std::pair(472, 402));
    // The red column at the selected step, and left of the area with none.
    const PlotDisplayList l = BuildOptGraph(six, 1, 0, 2, true);
    EXPECT_EQ(l.Ops.back().Color, kPlotRed);
    EXPECT_EQ(std::tuple(l.Ops.back().x1, l.Ops.back().y1, l.Ops.back().y2), std::tuple(202, 0, 405));
    EXPECT_EQ(BuildOptGraph(six, 1, 0, -1, true).Ops.back().x1, 2 - 100);

    StringList many(300, "-1");
    many[0] = "0";
    EXPECT_EQ(OptGraphStep(300), 2);
    EXPECT_EQ(OptGraphPoints(BuildOptGraph(many, 1, 0, -1, true)).back(), std::pair(600, 402));
    // All equal: the bottom row; one value: one point at 2 - shift on it.
    for (const auto& pt : OptGraphPoints(BuildOptGraph({"5", "5", "5"}, 1, 0, -1, true))) EXPECT_EQ(pt.second, 402);
    EXPECT_EQ(OptGraphPoints(BuildOptGraph({"5"}, 1, 7, 0, true)), (std::vector<std::pair<int, int>>{{-5, 402}}));
    // Only white unless the energy list holds more than one entry.
    EXPECT_EQ(BuildOptGraph(six, 1, 0, 0, false).Ops.size(), 1u);
}

TEST(OptStepViewer, GamessOptimisationShowPlayCaptureClose) {
    OptViewSession g;
    g.s.Set.AutoZoom = true;
    if (!g.Open("gamess/dvb_gopt_a.out", LoadGAMESS)) GTEST_SKIP() << "gamess/dvb_gopt_a.out is not in the shared data";
    OptStepViewerForm& f = *g.f;
    const GamessState& gs = g.s.Gamess;
    const int steps = f.Steps();
    ASSERT_GT(steps, 2);
    EXPECT_EQ(f.Caption, "Energy/Grad/Geometry Changes during Optimization  [ dvb_gopt_a.out ]");
    EXPECT_EQ(f.ListBox1, gs.EnergyChangeList1);
    EXPECT_FALSE(f.CheckBox3Enabled);
    EXPECT_EQ(f.Color, kOptCream);
    EXPECT_EQ(f.Edit5, (g.home / "dvb_gopt_a_Opt").string());
    EXPECT_FALSE(g.s.Set.AutoZoom);
    EXPECT_FALSE(g.s.Menu.Enabled("SummarizeEnergyChangesDuring1"));
    // The energies fall step by step.
    const PlotDisplayList graph = f.Paint();
    const auto points = OptGraphPoints(graph);
    ASSERT_EQ(points.size(), gs.EnergyChangeList1.size());
    EXPECT_EQ(points.front().second, 2);
    EXPECT_EQ(points.back().second, 402);

    // A click loads the step with the loader's lines.
    size_t lines = g.s.log.Lines().size();
    f.ListBox1Click(2);
    EXPECT_EQ(f.Edit2, "3");
    EXPECT_EQ(f.Selected, 2);
    EXPECT_EQ(fs::path(g.s.Load.CurrentFileName), g.Step(3));
    EXPECT_GT(g.s.log.Lines().size(), lines);
    EXPECT_TRUE(g.s.log.Contains("---------------------New PDB File-----------------------"));

    // Series: "Max Grad" fills its list in money green; MP2 is not there.
    f.RadioGroup1Click(1);
    EXPECT_EQ(f.ListBox1, gs.EnergyChangeList3);
    EXPECT_EQ(f.Color, kOptMoneyGreen);
    EXPECT_EQ(f.Selected, 2);  // the red line keeps the shown step

    // Playback is quiet and without the bond phase's repaint.
    f.CheckBox1Click(true);
    EXPECT_TRUE(g.s.Rebuild.QuietReload);
    EXPECT_TRUE(g.s.Rebuild.SuppressBondPhaseRepaint);
    lines = g.s.log.Lines().size();
    f.Timer1Timer();
    EXPECT_EQ(f.Selected, 3);
    EXPECT_EQ(fs::path(g.s.Load.CurrentFileName), g.Step(4));
    EXPECT_EQ(g.s.log.Lines().size(), lines);
    EXPECT_GT(g.s.Mol.MaxAtmNum, 0);

    // The capture series stops playback and writes one picture per step.
    f.Button1Click();
    EXPECT_FALSE(f.Play.ShowAnimation);
    const std::vector<std::string>& frames = g.s.recorded().Frames;
    ASSERT_EQ(int(frames.size()), steps);
    const int digits = DecimalDigits(steps);
    for (int n = 1; n <= steps; ++n) {
        std::string number = std::to_string(n);
        number.insert(0, size_t(std::max(0, digits - int(number.size()))), '0');
        EXPECT_EQ(frames[size_t(n - 1)], (g.home / "dvb_gopt_a_Opt" / (number + ".png")).string());
    }
    EXPECT_TRUE(fs::is_directory(g.home / "dvb_gopt_a_Opt"));
    EXPECT_EQ(f.Button1, "Capture Screenshots");
    EXPECT_TRUE(f.Button1Enabled && f.RadioButtonsEnabled && f.Edit5Enabled);
    EXPECT_FALSE(g.s.Rebuild.QuietReload);
    EXPECT_FALSE(g.s.Rebuild.SuppressBondPhaseRepaint);

    f.Top = 300;
    f.Left = 40;
    f.CheckBox1Click(true);
    std::shared_ptr<OptStepViewerForm> keep = g.s.Playback.Form100;
    ReleaseOptStepViewer(g.s);
    EXPECT_TRUE(keep->Closed);
    EXPECT_EQ(g.s.Playback.Form100, nullptr);
    EXPECT_FALSE(g.s.Rebuild.QuietReload);
    EXPECT_TRUE(g.s.Set.AutoZoom);
    EXPECT_TRUE(g.s.Menu.Enabled("AutoZoom1"));
    EXPECT_TRUE(g.s.Menu.Enabled("SummarizeEnergyChangesDuring1"));
    EXPECT_EQ(g.s.Ini("WinPos.ini").ReadInteger("Form100", "F100_T", 0), 300);
    EXPECT_EQ(g.s.Ini("WinPos.ini").ReadInteger("Form100", "F100_L", 0), 40);
}

TEST(OptStepViewer, EmptyGradientSeriesAndFailedCaptures) {
    OptViewSession g;
    if (!g.Open("gaussian/dvb_gopt.out", LoadGaussian)) GTEST_SKIP() << "gaussian/dvb_gopt.out is not in the shared data";
    OptStepViewerForm& f = *g.f;
    ASSERT_GT(f.Steps(), 1);
    EXPECT_EQ(f.ListBox1, g.s.Gamess.EnergyChangeList1);
    g.s.Gamess.EnergyChangeList4.clear();
    f.RadioGroup1Click(2);
    EXPECT_EQ(f.RadioGroup1, 0);
    EXPECT_EQ(f.ListBox1, g.s.Gamess.EnergyChangeList1);

    // A folder that cannot be made, then pictures that cannot be written:
    // each stops with a message and restores the controls and flags.
    vxtest::WriteText(g.home / "file", "x");
    f.Edit5 = (g.home / "file" / "sub").string();
    f.CheckBox1Click(true);
    f.Button1Click();
    ASSERT_EQ(g.s.scripted().messages.size(), 1u);
    EXPECT_TRUE(g.s.recorded().Frames.empty());
    f.Edit5 = (g.home / "pictures").string();
    g.s.recorded().FrameResult = WindowService::FrameSave::WriteFailed;
    f.RadioButton2Click();
    EXPECT_FALSE(g.s.Set.asPNG);
    f.Button1Click();
    ASSERT_EQ(g.s.scripted().messages.size(), 2u);
    EXPECT_EQ(g.s.recorded().Frames.size(), 1u);
    EXPECT_EQ(g.s.recorded().Frames[0].substr(g.s.recorded().Frames[0].size() - 4), ".bmp");
    EXPECT_EQ(f.Button1, "Capture Screenshots");
    EXPECT_TRUE(f.Button1Enabled && f.RadioButtonsEnabled && f.Edit5Enabled);
    EXPECT_FALSE(g.s.Rebuild.QuietReload);
    EXPECT_FALSE(g.s.Rebuild.SuppressBondPhaseRepaint);
}

TEST(OptStepViewer, AnotherModelOrOutputClosesIt) {
    OptViewSession g;
    if (!g.Open("gamess/dvb_gopt_a.out", LoadGAMESS)) GTEST_SKIP() << "gamess/dvb_gopt_a.out is not in the shared data";
    std::shared_ptr<OptStepViewerForm> keep = g.s.Playback.Form100;
    keep->CheckBox1Click(true);
    keep->Timer1Timer();
    vxtest::WriteText(g.home / "co.xyz", "2\n\nC 0 0 0\nO 1.2 0 0\n");
    g.Load(g.home / "co.xyz");
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 2);
    EXPECT_TRUE(keep->Closed);
    EXPECT_EQ(g.s.Playback.Form100, nullptr);
    EXPECT_FALSE(g.s.Rebuild.QuietReload);
    keep->Timer1Timer();
    keep->ListBox1Click(1);
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 2);
    EXPECT_EQ(fs::path(g.s.Load.CurrentFileName).filename(), "co.xyz");

    // A new optimisation output closes an open viewer through its hook first.
    g.f = OpenOptStepViewer(g.s);
    keep = g.s.Playback.Form100;
    g.s.Load.CurrentFileName = (g.home / "dvb_gopt_a.out").string();
    LoadGAMESS(g.s);
    EXPECT_TRUE(keep->Closed);
    EXPECT_TRUE(g.s.Menu.Enabled("SummarizeEnergyChangesDuring1"));
}

TEST(OptStepViewer, FrameCacheGivesTheModelOfLoadPDB) {
    OptViewSession g;
    if (!g.Open("gamess/dvb_gopt_a.out", LoadGAMESS)) GTEST_SKIP() << "gamess/dvb_gopt_a.out is not in the shared data";
    const int steps = g.f->Steps();
    ReleaseOptStepViewer(g.s);
    g.s.Rebuild.QuietReload = true;
    Session reference(g.home.path());
    reference.Rebuild.QuietReload = true;
    FrameCache cache;
    // Twice over the steps (the second pass from the cache), then backwards.
    std::vector<int> order;
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 1; n <= steps; ++n) order.push_back(n);
    for (int n = steps; n >= 1; --n) order.push_back(n);
    for (int n : order) {
        const std::string file = g.Step(n).string();
        const size_t lines = g.s.log.Lines().size(), refLines = reference.log.Lines().size();
        g.s.Load.CurrentFileName = reference.Load.CurrentFileName = file;
        cache.Show(g.s, file);
        LoadPDB(reference);
        const Molecule &a = g.s.Mol, &b = reference.Mol;
        ASSERT_GT(a.MaxAtmNum, 0) << n;
        ASSERT_EQ(a.MaxAtmNum, b.MaxAtmNum) << n;
        EXPECT_EQ(a.AtomX, b.AtomX) << n;
        EXPECT_EQ(a.AtomY, b.AtomY) << n;
        EXPECT_EQ(a.AtomZ, b.AtomZ) << n;
        EXPECT_EQ(a.AtomElement, b.AtomElement) << n;
        EXPECT_EQ(a.AtomRadius, b.AtomRadius) << n;
        for (int i = 0; i < a.MaxAtmNum; ++i) EXPECT_EQ(*a.AtomColor[size_t(i)], *b.AtomColor[size_t(i)]) << n;
        EXPECT_EQ(a.BondCount, b.BondCount) << n;
        EXPECT_EQ(a.BondList, b.BondList) << n;
        EXPECT_EQ(a.ConRec, b.ConRec) << n;
        EXPECT_EQ(a.AtomRecordList, b.AtomRecordList) << n;
        EXPECT_EQ(g.s.Load.MainCaption, reference.Load.MainCaption) << n;
        EXPECT_EQ(g.s.log.Lines().size() - lines, reference.log.Lines().size() - refLines) << n;
    }
    EXPECT_EQ(cache.Hits, 2 * steps);
    EXPECT_EQ(cache.Size(), size_t(steps));

    // A file rewritten since, or another display mode, is read again.
    const std::string text = vxtest::ReadAll(g.Step(1));
    vxtest::WriteText(g.Step(1), text.substr(0, text.find("CONECT")));
    fs::last_write_time(g.Step(1), fs::last_write_time(g.Step(1)) + std::chrono::seconds(5));
    g.s.Load.CurrentFileName = g.Step(1).string();
    cache.Show(g.s, g.Step(1).string());
    EXPECT_EQ(cache.Hits, 2 * steps);
    g.s.Menu.SetChecked("Wire1", !g.s.Menu.Checked("Wire1"));
    g.s.Load.CurrentFileName = g.Step(2).string();
    cache.Show(g.s, g.Step(2).string());
    EXPECT_EQ(cache.Hits, 2 * steps);
    // A load that logs always reads the file.
    g.s.Rebuild.QuietReload = false;
    cache.Show(g.s, g.Step(2).string());
    EXPECT_EQ(cache.Hits, 2 * steps);
}
