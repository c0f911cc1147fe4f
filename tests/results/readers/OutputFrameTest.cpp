// The output reader frame, run through the checkpoint geometry reader: the
// caption, cancel and missing file, the bond rule of the frame, symbols of
// atomic numbers and the array section rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "TestSupport.h"
#include "common/FileText.h"
#include "io/SessionForLoads.h"
#include "model/BondRule.h"
#include "results/CheckpointText.h"
#include "results/readers/FormattedCheckpoint.h"
#include "results/readers/OutputFrame.h"
#include "session/Session.h"
#include "common/Units.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {


// A test session that loads molecules without a user. Molecule writes a checkpoint file into home
// and hands back its path, Geometry feeds that path to the loader, and the tests then read the
// model, menu, caption and log from s.
struct FrameSession : vxtest::SaveSession {
    // Loads `path` through the menu's reader, the dialog answering with it.
    void Geometry(const std::string& path) {
        // The answer must be queued before the loader runs, because the scripted dialog takes it
        // from there. An empty path plays the part of Cancel.
        s.scripted().fileNames.push_back(path);
        LoadGaussianFChk4Geometry(s);
    }
    // Only writes the file and loads nothing. The lengths of z and bohr are not compared here, so
    // a test may pass a coordinate too many on purpose.
    fs::path Molecule(const std::string& name, const std::vector<int>& z, const std::vector<double>& bohr) {
        const fs::path p = home / name;
        vxtest::WriteText(p, vxtest::FchkGeometry(z, bohr));
        return p;
    }
    // Compares whole lines for equality anywhere in the log, so it tells neither how often nor in
    // which order a line came.
    bool Logged(const std::string& line) const {
        const auto& l = s.log.Lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
};

// Water in bohr.
const std::vector<int> kWaterZ = {8, 1, 1};
// One oxygen with two hydrogens 1.8 bohr (0.953 Angstrom) from it; the hydrogens are 2.55 bohr
// (1.35 Angstrom) apart.
const std::vector<double> kFrameWater = {0, 0, 0, 1.8, 0, 0, 0, 1.8, 0};

// The partner rule as the frame states it, pair by pair.
bool FramePartner(const Settings& set, double d, const std::string& a, const std::string& b) {
    // Within BondCriterion two heavy atoms are partners at once, and a pair with one hydrogen is
    // settled by HX_Max alone. Such a pair beyond HX_Max returns false here and does not reach
    // CheckBond.
    if (d < set.BondCriterion) {
        if (a != "H" && b != "H") return true;
        if ((a == "H") != (b == "H")) return d < set.HX_Max;
    }
    // Reached by two hydrogens at whatever distance, and by other pairs from BondCriterion on.
    // Both the limit and CheckBond must then agree.
    return d < set.BondLimit && CheckBond(d, a, b);
}

}  // namespace

// The distances sit on both sides of each limit: O-H holds at 1.49 and is gone at 1.50, C-C holds
// at 2.09 and is gone at 2.10, so the limit itself is outside. Fe-N at 2.5 still bonds, beyond the
// reach of C-C.
TEST(OutputFrame, BondDistancesOfTheFrameRule) {
    struct Case {
        const char *a, *b;
        double d;
        bool bonded;
    } cases[] = {{"H", "H", 0.74, false}, {"O", "H", 1.49, true},  {"O", "H", 1.50, false}, {"C", "C", 2.09, true},
                 {"C", "C", 2.10, false}, {"Fe", "N", 2.5, true},  {"Fe", "N", 2.7, false}, {"H", "FE", 1.2, true}};
    Settings set;
    for (const auto& c : cases) {
        // The two atoms differ in x only, so c.d is their distance. One bond is listed twice, once
        // from each end.
        const StringList l = FrameConectLines(set, {c.a, c.b}, {0, c.d}, {0, 0}, {0, 0});
        if (c.bonded)
            EXPECT_EQ(l, (StringList{"CONECT    1    2", "CONECT    2    1"})) << c.a << "-" << c.b << " " << c.d;
        else
            EXPECT_TRUE(l.empty()) << c.a << "-" << c.b << " " << c.d;
    }
}

TEST(OutputFrame, GridSearchGivesEveryPairOfTheRuleUncapped) {
    // A dense cloud (many atoms with more than eight partners) compared with
    // the all-pairs reading of the rule.
    std::mt19937 rng(7);
    // 400 atoms in a cube of edge 6 give nearly two atoms per unit of volume. The seed is fixed,
    // and the expected lines come from the same points, so no coordinates need to be written down
    // here.
    std::uniform_real_distribution<double> u(0, 6);
    const char* kinds[] = {"H", "C", "O", "Fe", "H", "N"};
    std::vector<std::string> e;
    std::vector<double> x, y, z;
    for (int i = 0; i < 400; ++i) {
        e.push_back(kinds[i % 6]);
        x.push_back(u(rng));
        y.push_back(u(rng));
        z.push_back(u(rng));
    }
    Settings set;
    StringList expected;
    size_t most = 0;
    for (size_t i = 0; i < e.size(); ++i) {
        // Atoms count from 1 in fields five wide. All partners go on this one line however many
        // there are, in rising order because j rises; the final comparison therefore checks the
        // order as well.
        std::string line = "CONECT" + FormatInt(int64_t(i) + 1, 5);
        size_t count = 0;
        for (size_t j = 0; j < e.size(); ++j) {
            const double d = std::sqrt((x[j] - x[i]) * (x[j] - x[i]) + (y[j] - y[i]) * (y[j] - y[i]) +
                                       (z[j] - z[i]) * (z[j] - z[i]));
            if (j != i && FramePartner(set, d, e[i], e[j])) {
                line += FormatInt(int64_t(j) + 1, 5);
                ++count;
            }
        }
        most = std::max(most, count);
        // An atom without partners gets no line at all.
        if (count) expected.push_back(line);
    }
    // Without an atom of more than eight partners, a cap at eight would go unnoticed.
    ASSERT_GT(most, 8u);
    EXPECT_EQ(FrameConectLines(set, e, x, y, z), expected);
}

TEST(OutputFrame, CaptionCancelAndMissingFile) {
    FrameSession g;
    // The dialog opens in GaussianScr once that folder exists, else in GaussianBase.
    g.s.Set.GaussianScr = (g.home / "none").string();
    g.s.Set.GaussianBase = "/base";
    g.Geometry(g.Molecule("w.fchk", kWaterZ, kFrameWater).string());
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 3);
    // A load moves GaussianScr to the folder of the chosen file, which is where the second dialog,
    // the cancelled one, then opens.
    EXPECT_EQ(g.s.Set.GaussianScr, g.home.path().string());
    g.Geometry("");
    EXPECT_EQ(g.s.scripted().dialogs, (std::vector<std::string>{
                                          "Load new Gaussian Formatted Checkpoint for Geometry|/base",
                                          "Load new Gaussian Formatted Checkpoint for Geometry|" + g.s.Set.GaussianScr}));
    // The title is taken from the caption itself, up to the five spaces that part it from the file
    // name.
    const std::string title = g.s.Load.MainCaption.substr(0, g.s.Load.MainCaption.find("     "));

    // Paths of 45 and 46 characters.
    for (size_t len : {45u, 46u}) {
        const std::string folder = g.home.path().string() + "/";
        ASSERT_LT(folder.size() + 6, len);
        // The 5 is the length of ".fchk". The check above leaves at least two letters for the
        // name, so a long temporary folder stops the test here.
        const std::string name = std::string(len - folder.size() - 5, 'a') + ".fchk";
        const std::string path = folder + name;
        ASSERT_EQ(path.size(), len);
        g.Molecule(name, kWaterZ, kFrameWater);
        g.Geometry(path);
        ASSERT_EQ(g.s.Mol.MaxAtmNum, 3);
        if (len == 45) {
            EXPECT_EQ(g.s.Load.MainCaption, title + "     " + path);
            EXPECT_EQ(g.s.Load.CaptionFileName, path);
        } else {
            // At 46 characters the first one is dropped, which leaves the last 45 behind the three
            // dots.
            EXPECT_EQ(g.s.Load.MainCaption, title + "     ..." + path.substr(1));
            EXPECT_EQ(g.s.Load.CaptionFileName, path.substr(1));
        }
    }
    // Copies, since the loads below may change both. They hold the state left by the path of 46
    // characters.
    const std::string caption = g.s.Load.MainCaption, shown = g.s.Load.CaptionFileName;

    // Cancel: no line, the item disabled, the caption and model kept.
    g.s.Menu.SetEnabled("IRCDataViewer1", true);
    const size_t lines = g.s.log.Lines().size();
    g.Geometry("");
    EXPECT_EQ(g.s.log.Lines().size(), lines);
    EXPECT_FALSE(g.s.Menu.Enabled("IRCDataViewer1"));
    EXPECT_EQ(g.s.Load.MainCaption, caption);
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
    EXPECT_TRUE(g.s.Load.CurrentFileName.empty());

    // A missing file: both warnings, the old name after "...".
    g.Geometry((g.home / "none.fchk").string());
    const auto& l = g.s.log.Lines();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[l.size() - 2], "Warning: File does not exist : Gaussian Formatted Check File for IRC");
    EXPECT_EQ(l.back(), "Warning: Loaded file does NOT contain Gaussian Geometry.");
    // The caption repeats the tail of the last file that did load and does not name none.fchk.
    EXPECT_EQ(g.s.Load.MainCaption, title + "     ..." + shown);
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
}

TEST(OutputFrame, ModelLongCoordinatesOrientationAndSymbols) {
    FrameSession g;
    // Switched on first, so that the checks below can see the load switch it off.
    g.s.Menu.SetChecked("AutoCentering", true);
    // Atomic numbers 0 and 87 are "X"; 1 bohr is 0.529 in the atom line.
    g.Geometry(g.Molecule("x.fchk", {0, 87, 6}, {1, 0, 0, 10, 0, 0, 20, 0, 0}).string());
    const Molecule& m = g.s.Mol;
    ASSERT_EQ(m.MaxAtmNum, 3);
    EXPECT_EQ(m.AtomElement[0], "X");
    EXPECT_EQ(m.AtomElement[1], "X");
    EXPECT_EQ(m.AtomElement[2], "C");
    EXPECT_TRUE(m.LongCoordsValid);
    // The long coordinates keep the full product, while the atom line checked next rounds it to
    // three decimals.
    EXPECT_DOUBLE_EQ(m.LongX[0], kBohrInAngstrom);
    EXPECT_EQ(m.AtomRecordList[0], "HETATM    1  X                   0.529   0.000   0.000");
    EXPECT_EQ(g.s.Load.OrientX, (std::vector<double>{kBohrInAngstrom, 10 * kBohrInAngstrom, 20 * kBohrInAngstrom}));
    EXPECT_FALSE(g.s.Menu.Checked("AutoCentering"));
    EXPECT_TRUE(g.Logged("*** Auto Centering : OFF ***"));
    EXPECT_FALSE(g.s.Menu.Enabled("Save"));

    // No atoms: the no-atom line, the model kept.
    g.Geometry(g.Molecule("empty.fchk", {}, {}).string());
    EXPECT_TRUE(g.Logged("MaxAtmNum = 0 : There is no atom!"));
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
}

// Six integers fill a line of this format, so 7 atoms leave one number on a second line, 6 end
// exactly with the line and 10 leave four.
TEST(OutputFrame, ArraySectionRule) {
    // 7, 6 and 10 atoms: whole lines and the rest of the next one.
    for (int n : {7, 6, 10}) {
        FrameSession g;
        std::vector<int> z;
        std::vector<double> c;
        for (int i = 0; i < n; ++i) {
            // Even places are carbon and odd ones hydrogen, so the last atom, at n - 1, is carbon
            // for odd n and hydrogen for even n.
            z.push_back(i % 2 ? 1 : 6);
            // Atom i lies at (3i, i + 0.1, i + 0.2) bohr. For n = 7 the last z is 6.2 bohr, and a
            // reader that slipped by one number would miss it.
            for (int k = 0; k < 3; ++k) c.push_back(k == 0 ? 3.0 * i : 0.1 * k + i);
        }
        // More coordinates than 3N: only the first 3N count.
        c.push_back(99);
        g.Geometry(g.Molecule("n.fchk", z, c).string());
        ASSERT_EQ(g.s.Mol.MaxAtmNum, n) << n;
        EXPECT_EQ(g.s.Mol.AtomElement[size_t(n - 1)], n % 2 ? "C" : "H");
        EXPECT_DOUBLE_EQ(g.s.Mol.LongZ[size_t(n - 1)], (0.2 + n - 1) * kBohrInAngstrom);
    }

    struct Case {
        const char* what;
        std::string text;
        int atoms;  // 0: not contained
    };
    const std::string water = vxtest::FchkGeometry(kWaterZ, kFrameWater);
    // Changes the first place where the text occurs. If it were absent, find would give npos and
    // replace would throw, so a case cannot quietly run on unchanged water.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = water;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Puts a section of reals, whose label starts with the same words, ahead of the true one. The
    // reader has to go on to the section of integers.
    std::string realFirst = water;
    realFirst.insert(realFirst.find("Atomic numbers"), vxtest::FchkLabel("Atomic numbers (as reals)", 'R', 3) +
                                                           "  8.00000000E+00  1.00000000E+00  1.00000000E+00\n");
    const Case cases[] = {
        {"capital label", replaced("Atomic numbers", "ATOMIC NUMBERS"), 3},
        {"lower-case type letter", replaced("Atomic numbers                             I", "Atomic numbers                             i"), 0},
        {"R before I passed over", realFirst, 3},
    };
    for (const auto& c : cases) {
        // A new session for each case, so the atoms of the case before cannot stand in for a load
        // that failed.
        FrameSession g;
        vxtest::WriteText(g.home / "c.fchk", c.text);
        g.Geometry((g.home / "c.fchk").string());
        EXPECT_EQ(g.s.Mol.MaxAtmNum, c.atoms) << c.what;
        if (c.atoms == 0) {
            EXPECT_TRUE(g.Logged("Warning: Loaded file does NOT contain Gaussian Geometry.")) << c.what;
        }
    }
}
