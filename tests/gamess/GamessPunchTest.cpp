// Normal modes from a punch file and the intensities of the matching output.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "gamess/GamessOutput.h"
#include "gamess/GamessPunch.h"
#include "io/LoadDispatch.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// A normal-mode section for n atoms: masses, then 3n modes whose frequency
// is 100 + mode and whose displacements are mode + atom / 100.
StringList ModeSection(int n, bool blankColumn9 = true) {
    StringList l{"----- START OF NORMAL MODES FOR -MOLPLT- PROGRAM -----", "ATOMIC MASSES"};
    // Masses go five to a line, so seven atoms give a line of five and a line of two, and the
    // first MODE line moves down by one.
    for (int i = 0; i < n; i += 5) {
        std::string line;
        for (int k = i; k < std::min(n, i + 5); ++k) line += "    12.00000";
        l.push_back(line);
    }
    for (int m = 0; m < 3 * n; ++m) {
        char h[64];
        // Before the value stand 4 + 6 + 13 characters, so it starts in column 24; the narrower
        // number field below gives 4 + 5 + 13 and column 23. From mode 10 on the wide field has a
        // digit in column 9 too, so that column of a single line does not tell the layouts apart.
        if (blankColumn9) std::snprintf(h, sizeof h, "MODE%6d   FREQUENCY=%10.5f (CM**-1)", m + 1, 100.0 + m);
        else std::snprintf(h, sizeof h, "MODE%5d   FREQUENCY=%10.5f (CM**-1)", m + 1, 100.0 + m);
        l.push_back(h);
        for (int a = 0; a < n; ++a) {
            char d[80];
            // Mode, atom and axis can be read back from a value: y is x negated and z is x
            // doubled, so a mix-up of any of them shows. Mode index 3 and atom index 1 give 3.01,
            // -3.01 and 6.02.
            const double v = m + a / 100.0;
            std::snprintf(d, sizeof d, "%17.9E%17.9E%17.9E", v, -v, 2 * v);
            l.push_back(d);
        }
    }
    l.push_back("----- END OF NORMAL MODES FOR -MOLPLT- PROGRAM -----");
    return l;
}

// An intensity line of up to five values.
std::string IntensityLine(std::string_view head, std::vector<double> values) {
    std::string l(head);
    // The label is padded to 18 columns and each value then takes 12, so the first value ends in
    // column 30. Both labels used here have 17 characters and get one blank.
    l.resize(18, ' ');
    for (double v : values) {
        char f[16];
        std::snprintf(f, sizeof f, "%12.5f", v);
        l += f;
    }
    return l;
}

// A session in its own temporary folder that loads punch files through the menu handler. `home`
// comes first because `s` is built from its path, and it is destroyed after `s`.
struct PunchSession {
    vxtest::TempDir home;
    Session s{home.path()};
    void LoadPunch(const fs::path& p) {
        // One name is queued for each load, meant for the punch dialog. If the load then asks for
        // an output file as well, that second dialog finds no name and counts as cancelled.
        s.scripted().fileNames.push_back(p.string());
        LoadNewGAMESSPunchClick(s);
    }
};

}  // namespace

TEST(GamessPunch, SectionHeadAndFrequencyColumn) {
    // Seven atoms: the head is the masses line, a line of five and a line of
    // two; the frequency starts in column 24 after a blank in column 9, else in 23.
    for (bool blank : {true, false}) {
        NormalModes modes;
        std::string why;
        ASSERT_TRUE(ParseNormalModes(ModeSection(7, blank), 7, modes, why)) << why;
        ASSERT_EQ(modes.Frequency.size(), 21u);
        EXPECT_EQ(modes.Frequency[0], 100.0);
        EXPECT_EQ(modes.Frequency[20], 120.0);
        ASSERT_EQ(modes.DX.size(), 21u);
        ASSERT_EQ(modes.DX[20].size(), 7u);
        // The first index is the mode and the second the atom: mode index 20 and atom index 6 give
        // 20 + 6/100 = 20.06.
        EXPECT_DOUBLE_EQ(modes.DX[20][6], 20.06);
        EXPECT_DOUBLE_EQ(modes.DY[3][1], -3.01);
        EXPECT_DOUBLE_EQ(modes.DZ[3][1], 6.02);
    }
    // Cut short or garbled: refused with the reason.
    StringList cut = ModeSection(3);
    // This drops the END line and the last two displacement lines, so mode 9 keeps one atom of
    // three.
    cut.resize(cut.size() - 3);
    StringList garbled = ModeSection(3);
    // Index 10 is the third atom of mode 2, after three head lines, a block of four and a MODE
    // line. Character 3 is the decimal point of 1.02, so the field starts "1x02".
    garbled[10].replace(3, 1, "x");
    for (const StringList& bad : {cut, garbled, StringList{"no modes here"}}) {
        NormalModes modes;
        std::string why;
        EXPECT_FALSE(ParseNormalModes(bad, 3, modes, why));
        EXPECT_FALSE(why.empty());
        // A refused section must hand back nothing, not the modes read before the bad line.
        EXPECT_TRUE(modes.Frequency.empty());
    }
}

TEST(GamessPunch, IntensityLayouts) {
    const std::vector<double> five{1, 2, 3, 4, 5}, four{6, 7, 8, 9};
    struct Case {
        StringList lines;
        std::vector<double> ir, raman;
        bool ok;
    } cases[] = {
        // Three atoms: nine modes, the second line gives four.
        {{IntensityLine("    IR INTENSITY:", five), IntensityLine("    IR INTENSITY:", four)},
         {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, true},
        // Printed twice: the first lines count; lower case counts too.
        {{IntensityLine("    ir intensity:", five), IntensityLine("    IR INTENSITY:", four),
          IntensityLine("    IR INTENSITY:", {9, 9, 9, 9, 9}), IntensityLine("    IR INTENSITY:", {9, 9, 9, 9})},
         {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, true},
        // Raman activities beside the IR lines.
        {{IntensityLine("    IR INTENSITY:", five), IntensityLine("  RAMAN ACTIVITY:", {9, 8, 7, 6, 5}),
          IntensityLine("    IR INTENSITY:", four), IntensityLine("  RAMAN ACTIVITY:", {4, 3, 2, 1})},
         {1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1}, true},
        // Too few lines, or none.
        {{IntensityLine("    IR INTENSITY:", five)}, {}, {}, false},
        {{"nothing"}, {}, {}, false},
    };
    for (const auto& c : cases) {
        VibIntensities in;
        std::string why;
        EXPECT_EQ(ParseIntensities(c.lines, 3, in, why), c.ok) << c.lines[0];
        // For a refused case the expected lists are empty: the five values of a lone first line
        // must not be left in the result.
        EXPECT_EQ(in.IR, c.ir) << c.lines[0];
        EXPECT_EQ(in.Raman, c.raman) << c.lines[0];
    }
}

TEST(GamessPunch, C1PunchWithBasisLinesAndItsOutput) {
    // Atoms of a C1 $DATA group; the basis lines below each atom are not atoms.
    PunchSession p;
    // The atom lines are separated by a basis line and a blank line, so a reader that took
    // consecutive lines as atoms would go wrong after the oxygen.
    StringList punch{" $DATA  ", "water", "C1       0",
                     "O           8.0      0.0000000000      0.0000000000      0.1173000000", "   STO     3", "",
                     "H           1.0      0.0000000000      0.7572000000     -0.4692000000", "   STO     3", "",
                     "H           1.0      0.0000000000     -0.7572000000     -0.4692000000", "   STO     3", "",
                     " $END      "};
    for (const auto& l : ModeSection(3)) punch.push_back(l);
    ASSERT_TRUE(SaveLines(p.home / "w.dat", punch));
    // The output lies beside the punch under the same stem, so it is found without a second
    // dialog. Its five and four values cover the 3 x 3 = 9 modes.
    vxtest::WriteText(p.home / "w.out",
                      IntensityLine("    IR INTENSITY:", {1, 2, 3, 4, 5}) + "\n" +
                          IntensityLine("    IR INTENSITY:", {6, 7, 8, 9}) + "\n");
    // Values left from an earlier load: the output below has neither Raman activities nor rotatory
    // strengths, so both tables must come out empty.
    p.s.Vib.VibRamanActivity = p.s.Vib.VibRotatoryStrength = {1};
    p.LoadPunch(p.home / "w.dat");
    ASSERT_EQ(p.s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(p.s.Mol.AtomElement[0], "O");
    EXPECT_NEAR(p.s.Mol.AtomY[1], 0.7572, 1e-3);
    EXPECT_EQ(p.s.Mol.BondCount, 2);
    EXPECT_EQ(p.s.Vib.VibFrequency.size(), 9u);
    EXPECT_EQ(p.s.Vib.VibIRIntensity, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(p.s.Vib.VibRamanActivity.empty());
    EXPECT_TRUE(p.s.Vib.VibRotatoryStrength.empty());
    EXPECT_TRUE(p.s.Menu.Enabled("NormalModeViewer1"));
    EXPECT_FALSE(p.s.Menu.Enabled("CUBEMOViewer1"));
    EXPECT_FALSE(p.s.Gamess.NormalModesLoaded);
    EXPECT_TRUE(p.s.log.Contains("-------New GAMESS Punch for Normal Mode of Vibration------"));

    // A punch cut inside its modes, or without modes: the model and the tables stay.
    const auto freq = p.s.Vib.VibFrequency;
    // The five lines dropped are the END line and the whole of mode 9. Eight complete modes
    // remain, so the cut shows in the missing ninth mode and not in a broken line.
    punch.resize(punch.size() - 5);
    ASSERT_TRUE(SaveLines(p.home / "cut.dat", punch));
    vxtest::WriteText(p.home / "none.dat", " $DATA\n x\nC1       0\n $END\n");
    for (const char* name : {"cut.dat", "none.dat"}) {
        p.LoadPunch(p.home / name);
        EXPECT_EQ(p.s.Mol.MaxAtmNum, 3) << name;
        EXPECT_EQ(p.s.Vib.VibFrequency, freq) << name;
    }
    // This counts the message boxes since the session began: the good load and the two failed ones
    // raise one between them.
    EXPECT_EQ(p.s.scripted().messages.size(), 1u);
    EXPECT_TRUE(p.s.log.Contains("Warning: Loaded file does not contain normal mode of vibration data!"));

    // An output that cannot be found (the dialog cancelled): no intensities, said so.
    fs::remove(p.home / "w.out");
    p.LoadPunch(p.home / "w.dat");
    EXPECT_EQ(p.s.Vib.VibFrequency.size(), 9u);
    // The nine intensities of the first load must not stay beside the newly loaded modes.
    EXPECT_TRUE(p.s.Vib.VibIRIntensity.empty());
    EXPECT_TRUE(p.s.log.Contains("Warning: No output file was given: the IR and Raman intensities are not available."));
}

TEST(GamessPunch, RealPunchFilesAgreeWithCclib) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const std::string python = "/usr/bin/python3";
    vxtest::TempDir dir;
    // The script writes one line per output file, in the order of the arguments, as pairs of
    // frequency and intensity; line k therefore belongs to case k.
    vxtest::WriteText(dir / "cc.py", "import sys, cclib\n"
                                     "with open(sys.argv[1], 'w') as out:\n"
                                     "    for p in sys.argv[2:]:\n"
                                     "        d = cclib.io.ccread(p)\n"
                                     "        out.write(' '.join('%r %r' % (f, i) for f, i in zip(d.vibfreqs, d.vibirs)) + '\\n')\n");
    struct Case {
        const char* punch;
        int atoms;
    } cases[] = {{"gamess/nh3_ts_ir.dat", 4}, {"gamess/dvb_ir.dat", 20}};
    std::vector<std::string> args{(dir / "cc.py").string(), (dir / "cc.txt").string()};
    for (const auto& c : cases)
        args.push_back(fs::path(vxtest::SharedData(c.punch)).replace_extension(".out").string());
    const auto r = RunAndWait(python, args);
    StringList cc;
    // A run that fails in any way, or gives another number of lines than two, skips the comparison
    // instead of failing it.
    if (!r.started || r.exitCode != 0 || !LoadLines(dir / "cc.txt", cc) || cc.size() != 2)
        GTEST_SKIP() << "cclib for Debian's python3 (python3-cclib) is not installed: scripts/setup installs it";
    for (size_t k = 0; k < 2; ++k) {
        const auto& c = cases[k];
        PunchSession p;
        p.LoadPunch(vxtest::SharedData(c.punch));
        ASSERT_EQ(p.s.Mol.MaxAtmNum, c.atoms) << c.punch;
        const VibrationTables& v = p.s.Vib;
        ASSERT_EQ(v.VibFrequency.size(), size_t(3 * c.atoms)) << c.punch;
        ASSERT_EQ(v.VibIRIntensity.size(), size_t(3 * c.atoms)) << c.punch;
        // cclib lists the vibrations (the imaginary one negative) with their
        // IR intensities in km/mol; the punch lists every mode.
        std::istringstream w(cc[k]);
        // Modes at or below 100 are left out on both sides, which removes the near-zero
        // translations and rotations that cclib does not list. The magnitude is taken because the
        // punch gives an imaginary frequency without its sign.
        std::vector<std::pair<double, double>> want;
        for (double f, i; w >> f >> i;)
            if (std::fabs(f) > 100) want.emplace_back(std::fabs(f), i);
        std::vector<std::pair<double, double>> got;
        // The factor 42.255 brings the intensities of the table to the km/mol of cclib.
        for (size_t m = 0; m < v.VibFrequency.size(); ++m)
            if (v.VibFrequency[m] > 100) got.emplace_back(v.VibFrequency[m], v.VibIRIntensity[m] * 42.255);
        // The lists are compared pair by pair in file order, so a difference in length has to stop
        // the test before the indexing.
        ASSERT_EQ(got.size(), want.size()) << c.punch;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, want[i].first, 0.006) << c.punch << " mode " << i;
            // The tolerance is relative above 1 and absolute below it: 0.05 for an intensity of
            // 50, but 0.001 for one of 0.2.
            EXPECT_NEAR(got[i].second, want[i].second, 1e-3 * std::max(1.0, want[i].second)) << c.punch;
        }
    }
}

TEST(GamessPunch, RamanActivitiesOfTheMatchingOutput) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    vxtest::TempDir home;
    Session s{home.path()};
    // The loader takes its file from `CurrentFileName`, so this has to be set before the call. The
    // intensities come from a second pass over the same file, once the 20 atoms are known; 3 x 20
    // gives the 60 values.
    s.Load.CurrentFileName = vxtest::SharedData("firefly/dvb_raman.out").string();
    LoadGAMESS(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 20);
    LoadCorrespondOutFile(s, s.Load.CurrentFileName);
    ASSERT_EQ(s.Vib.VibRamanActivity.size(), 60u);
    EXPECT_EQ(s.Vib.VibRamanActivity[0], 12.675);
    EXPECT_EQ(s.Vib.VibRamanActivity[1], 1.828);
    EXPECT_EQ(s.Vib.VibRamanActivity[5], 9.607);
    EXPECT_EQ(s.Vib.VibRamanActivity[7], 3.995);
    EXPECT_EQ(s.Vib.VibIRIntensity.size(), 60u);
}
