// "IRC Data Viewer " and its plot over a GAMESS path written for the test
// (Firefly packets) and the real Gaussian path of peroxide: stepping loads
// the point's file quietly, the plot's marker and curves, "Save As Text",
// playback, closing and another model loaded while the viewer is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TestSupport.h"
#include "app/ResultOpeners.h"
#include "common/FileText.h"
#include "gamess/IrcData.h"
#include "io/LoadDispatch.h"
#include "io/SessionForLoads.h"
#include "results/readers/FormattedCheckpoint.h"
#include "results/viewers/IrcViewer.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

std::string IrcViewNum(double v) { return FormatFixed(v, 12, 6); }

// A Firefly path of water: point p has its oxygen at z = 0.1 p bohr, the
// energy -76 - 0.001 (p - 5)^2 and the gradient 0.01 p.
StringList IrcViewPath(int points) {
    StringList l;
    for (int p = 0; p < points; ++p) {
        const double z = 0.1 * p;
        l.push_back(" ***** BEGIN IRC INFORMATION PACKET *****");
        l.push_back(vxtest::At({{1, "POINT=   1  STOTAL=  0.10000"}, {33, IrcViewNum(-76 - 0.001 * (p - 5) * (p - 5))}}));
        l.push_back("         X                   Y                   Z");
        const double atoms[3][3] = {{0, 0, z}, {1.8, 0, z}, {0, 1.8, z}};
        const char* el[3] = {"O", "H", "H"};
        for (int a = 0; a < 3; ++a)
            l.push_back(vxtest::At(
                {{1, el[a]}, {16, IrcViewNum(atoms[a][0])}, {36, IrcViewNum(atoms[a][1])}, {56, IrcViewNum(atoms[a][2])}}));
        l.push_back(vxtest::At({{1, "MASS-WEIGHTED GRADIENT"}, {36, IrcViewNum(0.01 * p)}}));
        for (int a = 0; a < 3; ++a) l.push_back("   0.0001   0.0002   0.0003");
    }
    return l;
}

struct IrcViewSession : vxtest::SaveSession {
    IrcViewerForm* f = nullptr;
    // The path loaded, the viewer's start (point 1 as the model) and the form.
    void Open(int points) {
        s.Load.CurrentFileName = Write("path.irc", IrcViewPath(points)).string();
        LoadGamessIrcData(s);
        OpenStarted();
    }
    void OpenStarted() {
        ASSERT_TRUE(StartIrcViewer(s));
        f = OpenIrcViewer(s);
        ASSERT_NE(f, nullptr);
    }
    fs::path Work(const char* name) const { return home / "Work" / name; }
};

std::vector<double> IrcViewReadBack(const fs::path& p) {
    StringList l;
    EXPECT_TRUE(LoadLines(p, l)) << p;
    std::vector<double> v;
    for (const std::string& x : l) v.push_back(StrToFloatDef(x, -999));
    return v;
}

}  // namespace

TEST(IrcViewer, StepsQuietlyMarksThePlotAndSavesText) {
    IrcViewSession g;
    g.s.Set.AutoZoom = true;
    g.Open(11);
    IrcViewerForm& f = *g.f;
    EXPECT_EQ(f.BarMax, 11);
    EXPECT_EQ(f.Edit2, FloatToStr(g.s.Irc.IRCEnergy[0]));
    EXPECT_FALSE(g.s.Set.AutoZoom);
    EXPECT_FALSE(g.s.Menu.Enabled("AutoZoom1"));
    EXPECT_FALSE(g.s.Menu.Enabled("IRCDataViewer1"));
    EXPECT_TRUE(g.s.Rebuild.QuietReload);

    // Point 3 from its file, without a log line.
    const size_t lines = g.s.log.Lines().size();
    f.ScrollBar1Change(3);
    EXPECT_EQ(g.s.log.Lines().size(), lines);
    EXPECT_EQ(f.Edit1, "3");
    EXPECT_EQ(f.Edit2, "-76.009");
    EXPECT_EQ(f.Edit3, "0.02");
    EXPECT_EQ(g.s.Irc.IRCCurrentPoint, 2);
    EXPECT_EQ(fs::path(g.s.Load.CurrentFileName), g.home / "PDB" / "IRCResults" / "IRC_3.pdb");
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 3);
    EXPECT_NEAR(g.s.Mol.AtomZ[0], g.s.Irc.IRCZ[2][0], 1e-3);

    // The plot opens with its marker at the left border until the point moves.
    f.Button2Click();
    ASSERT_TRUE(f.Plot);
    EXPECT_FALSE(f.Button2Enabled);
    EXPECT_EQ(f.Plot->td, 40);
    EXPECT_EQ(f.Plot->IRCLine, 0);
    EXPECT_EQ(f.Plot->Ene[5], 5);  // the highest energy, point 6
    EXPECT_EQ(f.Plot->Ene[0], 255);
    EXPECT_EQ(f.Plot->Ene[10], 255);
    EXPECT_EQ(f.Plot->Grad[10], 5);
    f.ScrollBar1Change(6);
    EXPECT_EQ(f.Plot->IRCLine, 200);
    f.PlotClose();
    EXPECT_FALSE(f.Plot);
    EXPECT_TRUE(f.Button2Enabled);
    f.Button2Click();  // a second plot
    ASSERT_TRUE(f.Plot);

    f.PlotSaveAsText();
    EXPECT_EQ(IrcViewReadBack(g.Work("IRC_Energy.txt")), g.s.Irc.IRCEnergy);
    EXPECT_EQ(IrcViewReadBack(g.Work("IRC_Grad.txt")), g.s.Irc.IRCGradient);
    EXPECT_FALSE(fs::exists(g.Work("IRC.txt")));
    EXPECT_TRUE(g.s.log.Contains("Saved: " + g.Work("IRC_Energy.txt").string()));
}

TEST(IrcViewer, PlaybackAndClosingRestoreTheFlags) {
    IrcViewSession g;
    g.s.Set.AutoZoom = true;
    g.Open(3);
    IrcViewerForm& f = *g.f;
    f.CheckBox3Click(true);
    f.CheckBox4Click(true);
    std::vector<int> seen;
    for (int k = 0; k < 6; ++k) {
        f.Timer1Timer();
        seen.push_back(f.ScrollBar1);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 2, 1, 2, 3}));
    f.Timer1Timer();
    EXPECT_EQ(f.ScrollBar1, 2);
    EXPECT_TRUE(g.s.Playback.Backward(ViewerKind::Irc));  // turned at 3, kept for the next window
    f.Button2Click();
    f.Button1Click();  // "Close" while playing
    EXPECT_TRUE(f.Closed);
    EXPECT_FALSE(f.Plot);
    EXPECT_FALSE(g.s.Rebuild.QuietReload);
    EXPECT_TRUE(g.s.Set.AutoZoom);
    EXPECT_TRUE(g.s.Menu.Enabled("AutoZoom1"));
    EXPECT_TRUE(g.s.Menu.Enabled("IRCDataViewer1"));
    ReleaseIrcViewer(g.s);
    EXPECT_EQ(g.s.Playback.Form27, nullptr);
    // The last point shown stays, and loads log again.
    EXPECT_EQ(fs::path(g.s.Load.CurrentFileName).filename(), "IRC_2.pdb");
    g.Load(g.home / "PDB" / "IRCResults" / "IRC_1.pdb");
    EXPECT_TRUE(g.s.log.Contains("---------------------New PDB File-----------------------"));
}

TEST(IrcViewer, AnotherModelClosesTheViewer) {
    IrcViewSession g;
    g.Open(5);
    IrcViewerForm& f = *g.f;
    f.CheckBox3Click(true);
    f.Timer1Timer();
    std::shared_ptr<IrcViewerForm> keep = g.s.Playback.Form27;
    vxtest::WriteText(g.home / "co.xyz", "2\n\nC 0 0 0\nO 1.2 0 0\n");
    g.Load(g.home / "co.xyz");
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 2);
    EXPECT_TRUE(keep->Closed);
    EXPECT_EQ(g.s.Playback.Form27, nullptr);
    EXPECT_FALSE(g.s.Rebuild.QuietReload);
    // The path does not fit the new model: its item stays disabled.
    EXPECT_FALSE(g.s.Menu.Enabled("IRCDataViewer1"));
    // A late tick of the closed viewer leaves the new model.
    const std::vector<double> x(g.s.Mol.AtomX.begin(), g.s.Mol.AtomX.begin() + 2);
    keep->Timer1Timer();
    keep->ScrollBar1Change(4);
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 2);
    EXPECT_EQ(std::vector<double>(g.s.Mol.AtomX.begin(), g.s.Mol.AtomX.begin() + 2), x);
    EXPECT_EQ(fs::path(g.s.Load.CurrentFileName).filename(), "co.xyz");
}

TEST(IrcViewer, OnePointPath) {
    IrcViewSession g;
    g.Open(1);
    IrcViewerForm& f = *g.f;
    f.Button2Click();
    ASSERT_TRUE(f.Plot);
    EXPECT_EQ(f.Plot->td, 0);
    EXPECT_EQ(f.Plot->Ene, std::vector<int>{255});
    f.CheckBox3Click(true);
    f.Timer1Timer();
    EXPECT_EQ(f.ScrollBar1, 1);
}

TEST(IrcViewer, GaussianPathOfPeroxide) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    IrcViewSession g;
    g.s.scripted().fileNames.push_back(vxtest::SharedData("fchk/peroxide_irc.fchk").string());
    LoadGaussianFChk4IRC(g.s);
    ASSERT_TRUE(g.s.Irc.IRCIsGaussian);
    g.OpenStarted();
    IrcViewerForm& f = *g.f;
    EXPECT_EQ(f.BarMax, 21);
    EXPECT_EQ(f.Label6, "              IRC");
    EXPECT_EQ(f.Label7, "");
    f.ScrollBar1Change(11);
    EXPECT_EQ(f.Edit3, "0");  // the transition state's reaction coordinate
    f.Button2Click();
    ASSERT_TRUE(f.Plot);
    EXPECT_EQ(f.Plot->td, 20);
    EXPECT_FALSE(f.Plot->CheckBox2Enabled);
    EXPECT_FALSE(f.Plot->CheckBox2);
    const PlotDisplayList l = f.Plot->Paint();
    EXPECT_TRUE(std::none_of(l.Ops.begin(), l.Ops.end(), [](const PlotOp& o) { return o.Color == kPlotBlue; }));
    f.PlotSaveAsText();
    EXPECT_EQ(IrcViewReadBack(g.Work("IRC_Energy.txt")), g.s.Irc.IRCEnergy);
    EXPECT_EQ(IrcViewReadBack(g.Work("IRC.txt")), g.s.Irc.IRCGradient);
    EXPECT_FALSE(fs::exists(g.Work("IRC_Grad.txt")));
}
