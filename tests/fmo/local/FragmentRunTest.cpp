// Fragment optimisations run through the job scripts with a stand-in for
// GAMESS (US) that moves every input atom 0.25 Angstrom along x: what moves,
// what stays, and when a series of fragments stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "TestSupport.h"
#include "common/FileText.h"
#include "fmo/local/FragmentOptimisation.h"
#include "fmo/local/FragmentOptimiser.h"
#include "fmo/local/LocalStructureDefiner.h"
#include "io/SessionForLoads.h"
#include "render/LocalStructureViewers.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// The window side of a run: a callback at every pump of the wait.
class PumpedWindows : public RecordedWindows {
public:
    std::function<void()> OnPump;
    void ProcessEvents() override {
        if (OnPump) OnPump();
    }
};

// The stand-in "rungms": prints an optimised block of every atom of
// "Vexil.inp"; from run `failFrom` on (counted in the file "runs") it prints
// nothing.
std::string FakeRungms(int failFrom) {
    return "#!/bin/bash\n"
           "n=$(( $(cat runs 2>/dev/null || echo 0) + 1 )); echo $n > runs\n"
           "sleep 0.2\n"
           "if [ $n -ge " + std::to_string(failFrom) + " ]; then exit 1; fi\n"
           "echo ' GAMESS VERSION = 30 SEP 2019 (R2)'\n"
           "echo '      ***** EQUILIBRIUM GEOMETRY LOCATED *****'\n"
           "echo ' COORDINATES OF ALL ATOMS ARE (ANGS)'\n"
           "echo '   ATOM   CHARGE       X              Y              Z'\n"
           "echo ' ------------------------------------------------------------'\n"
           "awk '/^C1  0/{on=1;next} /^ [$]END/{on=0} on{printf \" %-10s%5.1f %14.10f %14.10f %14.10f\\n\",$1,$2,$3+0.25,$4,$5}' Vexil.inp\n"
           "echo\n"
           "echo '    NUCLEAR ENERGY    =       100.0'\n"
           "echo '    ELECTRON ENERGY   =      -200.0'\n"
           "echo '    TOTAL ENERGY      =      -100.0'\n"
           "echo ' EXECUTION OF GAMESS TERMINATED NORMALLY'\n";
}

// Propane's carbons cut between 2 and 3 (fragments 1: 1 2 4 5, 2: 3 6) and
// two waters (fragments 3 and 4).
struct RunSession : vxtest::SaveSession {
    PumpedWindows windows;
    fs::path job;
    explicit RunSession(int failFrom = 1000) {
        vxtest::WriteText(home / "prop.xyz", "12\n\n"
                                             "C 0 0 0\nC 1.54 0 0\nC 3.08 0 0\nH -0.5 0.9 0\nH -0.5 -0.9 0\nH 3.58 0.9 0\n"
                                             "O 10 0 0\nH 10.96 0 0\nH 9.76 0.93 0\n"
                                             "O 20 0 0\nH 20.96 0 0\nH 19.76 0.93 0\n");
        Load(home / "prop.xyz");
        s.SetWindows(&windows);
        job = home / "gamess us";
        fs::create_directories(job);
        s.Set.Linux = true;
        s.Set.WineskinApp = false;
        s.Set.WinGamessBase = job.string();
        s.Set.WinGamessExeName = "gamess.00.x";
        vxtest::WriteText(job / "gamess.00.x", "");
        vxtest::WriteText(job / "rungms", FakeRungms(failFrom));
        fs::permissions(job / "rungms", fs::perms::owner_all);
        FmoState& f = s.Fmo;
        f.FMO_Frag = {{"1", "2", "4", "5"}, {"3", "6"}, {"7", "8", "9"}, {"10", "11", "12"}};
        f.NumFrag = 4;
        f.FMO_Charge = {0, 0, 0, 0};
        f.FMO_FragName = {"A", "B", "W1", "W2"};
        s.Mol.FragMarkA.assign(12, "");
        s.Mol.FragMarkA[1] = "A";
        s.Mol.FragMarkA[2] = "B";
        s.Scene.LSVFragmentMode = true;
        f.LSVRanges[0].Open = true;
        form = &OpenFragOptForm(s);
        form->CheckBox7 = false;  // only the fractioning atoms frozen
    }
    FragmentOptimisationForm* form = nullptr;
    std::vector<double> X() const { return s.Mol.AtomX; }
    void Range(int from, int to) {
        s.Fmo.LSVFragFirst[0] = from;
        s.Fmo.LSVFragLast[0] = to;
        form->RadioGroup2 = 1;
        form->Button4Click();
    }
    int Runs() { return std::stoi(vxtest::ReadAll(job / "runs")); }
};

// The definer as a run finds it: viewer 1 open, "by FMO Fragment".
LocalDefinerForm& OpenDefiner(Session& s) {
    OpenLocalViewer(s, 1);
    LocalDefinerForm& d = OpenLocalDefiner(s);
    d.ViewerOpened(1);
    d.UserClick(d.RadioGroup1, 1);
    return d;
}

// Atom indexes (from 0) whose x moved by the stand-in's 0.25.
std::vector<int> Moved(const std::vector<double>& before, const std::vector<double>& after) {
    std::vector<int> m;
    for (size_t i = 0; i < before.size(); ++i)
        if (std::abs(after[i] - before[i] - 0.25) < 1e-6) m.push_back(int(i));
        else EXPECT_NEAR(after[i], before[i], 1e-12) << i;
    return m;
}

}  // namespace

TEST(FragmentRun, FreeAtomsMoveFrozenAtomsAndCappedPartnersStay) {
    for (int caps : {0, 1}) {
        RunSession t;
        ASSERT_EQ(t.s.Mol.MaxAtmNum, 12);
        ASSERT_TRUE(t.form->Button4Enabled);
        t.form->RadioGroup3 = caps;
        t.s.Fmo.LSVFragFirst[0] = t.s.Fmo.LSVFragLast[0] = 1;
        t.s.Mol.LSV1FragMember.assign(12, false);
        for (int a : {0, 1, 3, 4}) t.s.Mol.LSV1FragMember[size_t(a)] = true;
        const auto before = t.X();
        t.form->Button4Click();
        // Atom 2 is frozen (a fractioning atom), atom 3 is where the cap went.
        EXPECT_EQ(Moved(before, t.X()), (std::vector<int>{0, 3, 4})) << caps;
        EXPECT_TRUE(t.s.log.Contains("Fragment Optimization has started.")) << caps;
        EXPECT_TRUE(t.s.log.Contains("Calculation has finished.")) << caps;
        EXPECT_EQ(t.s.Fmo.CapAtoms.size(), caps ? 5u : 1u) << caps;  // CONH2 or H on atom 3
        EXPECT_FALSE(t.s.Fmo.FragOptRunning) << caps;
        EXPECT_TRUE(t.form->Button4Enabled) << caps;
        // The job's copies go under the structure file's name.
        EXPECT_TRUE(fs::exists(t.job / "Vexil" / "prop.out")) << caps;
    }
}

TEST(FragmentRun, AbortDuringTheThirdFragmentStopsAfterIt) {
    RunSession t;
    bool pressed = false;
    t.windows.OnPump = [&] {
        if (t.s.Fmo.LSVFragFirst[0] == 3 && !pressed) {
            pressed = true;
            t.form->Button5Click();
        }
    };
    const auto before = t.X();
    t.Range(2, 4);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(t.Runs(), 2);
    // Fragment 2 (6; 3 is a fractioning atom) and fragment 3 (the whole water).
    EXPECT_EQ(Moved(before, t.X()), (std::vector<int>{5, 6, 7, 8}));
    const auto& msgs = t.s.scripted().messages;
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0], "Optimization has stopped at Fragment #3\r\nCheck " + (t.job / "Vexil.out").string() + ".");
    EXPECT_FALSE(t.form->Button5Enabled);
    EXPECT_TRUE(t.form->Button4Enabled);
}

TEST(FragmentRun, NoOutputAfterASuccessMovesNothingAndStops) {
    RunSession t(2);  // the second job prints nothing
    const auto before = t.X();
    t.Range(3, 4);
    EXPECT_EQ(t.Runs(), 2);
    EXPECT_EQ(Moved(before, t.X()), (std::vector<int>{6, 7, 8}));  // fragment 3 only
    EXPECT_TRUE(t.s.Fmo.FragOptRunning);
    // The loop ended at its end; a longer range stops before the next fragment.
    RunSession u(2);
    u.form->RadioGroup2 = 2;  // all fragments
    u.form->Button4Click();
    EXPECT_EQ(u.Runs(), 2);
    ASSERT_EQ(u.s.scripted().messages.size(), 1u);
    EXPECT_TRUE(u.s.scripted().messages[0].starts_with("Optimization has stopped at Fragment #2\r\n"));
}

TEST(FragmentRun, FromAfterToRunsTheFromFragmentAndClosingStopsAfterTheJob) {
    RunSession t;
    const auto before = t.X();
    t.Range(4, 2);
    EXPECT_EQ(t.Runs(), 1);
    EXPECT_EQ(Moved(before, t.X()), (std::vector<int>{9, 10, 11}));

    // Closing the window during fragment 1 of all: no further job, no message.
    RunSession u;
    u.windows.OnPump = [&] {
        if (u.s.Fmo.Form150 && u.s.Fmo.Form150->Running) ReleaseFragOptForm(u.s);
    };
    u.form->RadioGroup2 = 2;
    u.form->Button4Click();
    EXPECT_EQ(u.Runs(), 1);
    EXPECT_FALSE(u.s.Fmo.Form150);
    EXPECT_TRUE(u.s.scripted().messages.empty());
}

TEST(FragmentRun, DefinerShowsTheSeriesAndItsCloseStopsItAfterTheJob) {
    RunSession t;
    OpenDefiner(t.s);
    // The fragment box and the name box of local structure 1 at each job.
    std::vector<std::string> shown;
    t.windows.OnPump = [&] {
        LocalDefinerForm* d = DefinerForm(t.s);
        if (!d) return;
        const std::string seen = d->ComboBox(9).Text + " " + d->Edit2.Text;
        if (shown.empty() || shown.back() != seen) shown.push_back(seen);
        if (t.s.Fmo.LSVFragFirst[0] == 2) {
            d->FormClose(0, 0);
            ReleaseLocalDefiner(t.s);
        }
    };
    t.form->RadioGroup2 = 2;  // all fragments
    t.form->Button4Click();
    EXPECT_EQ(shown, (std::vector<std::string>{"1 A", "2 B"}));
    EXPECT_EQ(t.Runs(), 2);
    EXPECT_FALSE(FragOptForm(t.s));  // closed with the definer
    EXPECT_TRUE(t.s.scripted().messages.empty());

    // Opened again: "Execute" follows the mode, and the next run goes.
    t.windows.OnPump = nullptr;
    LocalDefinerForm& d = OpenDefiner(t.s);
    FragmentOptimisationForm& again = OpenFragOptForm(t.s);
    EXPECT_TRUE(again.Button4Enabled);
    d.UserClick(d.RadioGroup1, 0);
    EXPECT_FALSE(again.Button4Enabled);
    d.UserClick(d.RadioGroup1, 1);
    ASSERT_TRUE(again.Button4Enabled);
    ASSERT_TRUE(t.s.Fmo.FragOptRunning);
    again.RadioGroup2 = 0;
    again.Button4Click();
    EXPECT_EQ(t.Runs(), 3);
    EXPECT_FALSE(t.s.Fmo.FragOptRunning);
}

TEST(FragmentRun, SingleFragmentTakesTheDefinersChargeAWholeNumberOnly) {
    struct Case {
        const char* typed;
        const char* deck;  // the $CONTRL line's start; null: refused
    };
    for (const Case& c : {Case{" -1 ", " $CONTRL ICHARG=-1 MULT=1"}, Case{"1e", nullptr}, Case{"", nullptr},
                          Case{"1 2", nullptr}}) {
        RunSession t;
        LocalDefinerForm& d = OpenDefiner(t.s);
        d.UserEdit(d.Edit1, c.typed);
        t.form->Button4Click();
        const fs::path deck = FragmentJobFolder(t.s.Set) / "Vexil.inp";
        if (c.deck) {
            EXPECT_EQ(t.Runs(), 1) << c.typed;
            EXPECT_TRUE(vxtest::ReadAll(deck).find(c.deck) != std::string::npos) << c.typed;
        } else {
            EXPECT_FALSE(fs::exists(t.job / "runs")) << c.typed;
            EXPECT_FALSE(fs::exists(deck)) << c.typed;
            EXPECT_EQ(t.s.scripted().messages, (std::vector<std::string>{"Fragment charge should be an integer."}))
                << c.typed;
            EXPECT_TRUE(t.form->Button4Enabled) << c.typed;
        }
    }
}
