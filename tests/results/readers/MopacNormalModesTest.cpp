// MOPAC normal modes: the seven table layouts with full and partial blocks,
// the lines the table skips, the descriptions, and the failure paths.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "io/SessionForLoads.h"
#include "results/readers/MopacOutput.h"
#include "results/MopacOutputText.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;
using vxtest::Fmt;
using vxtest::PutEnd;

namespace {

// Columns count from 1. full is where the last mode number of a complete block ends; partial[k] is
// where number k + 1 ends in other positions, so partial holds cols - 1 entries. Frequency or
// displacement field k starts at its First + Step * k and spans its Width. A freqOff of 2 means
// that a symmetry line comes before the frequency line.
struct MopacColumns {
    int full;
    std::vector<int> partial;
    int cols, freqOff, freqFirst, freqStep, freqWidth, vecOff, vecFirst, vecStep, vecWidth;
};
// Worked for this layout: mode numbers 1 and 8 of a full block end at columns 19 and 89, while
// frequency 1 fills columns 13 to 22 and frequency 2 columns 23 to 32.
const MopacColumns kNew{89, {19, 29, 39, 49, 59, 69, 79}, 8, 2, 13, 10, 10, 4, 13, 10, 10};
const MopacColumns kMopacSix{77, {17, 29, 41, 53, 65}, 6, 1, 10, 12, 11, 3, 11, 12, 10};
const MopacColumns kShort{72, {16, 24, 32, 40, 48, 56, 64}, 8, 2, 12, 8, 7, 4, 11, 8, 8};
const MopacColumns kGeneral{73, {17, 25, 33, 41, 49, 57, 65}, 8, 2, 13, 8, 7, 4, 12, 8, 8};

double MopacFreq(int mode) { return 100.0 + 10 * mode; }
// Mode, atom and axis land in separate decimal places: mode 3, atom 2, axis 1 gives 0.0321. Four
// printed decimals hold the value in full, so a swapped column, row or axis shows up as a wrong
// number.
double MopacDisp(int mode, int atom, int axis) { return mode * 0.01 + atom * 0.001 + axis * 0.0001; }

// A force output: `banner` at its top, `atoms` atoms, `full` full blocks and
// a partial one of `partial` columns, descriptions of every mode.
std::string ForceOutput(const std::string& banner, const MopacColumns& c, bool mopac6, int full, int partial,
                        int atoms = 6) {
    using vxtest::At;
    std::string t = " ****\n" + banner + "\n\n\n\n\n";
    t += "          ORIENTATION OF MOLECULE IN FORCE CALCULATION\n\n    NO.       ATOM         X         Y         Z\n\n";
    const char* sym[3] = {"O", "H", "H"};
    const char* num[3] = {"8", "1", "1"};
    for (int a = 0; a < atoms; ++a) {
        std::string line = At({{6, std::to_string(a + 1)}, {17, mopac6 ? num[a % 3] : sym[a % 3]}});
        PutEnd(line, 30, Fmt("%.4f", 0.9 * a));
        PutEnd(line, 40, Fmt("%.4f", 0.1 * a));
        PutEnd(line, 50, "0.0000");
        t += line + "\n";
    }
    t += "\n\n           NORMAL COORDINATE ANALYSIS\n\n\n";
    int mode = 0;
    // A partial count of 0 adds no block, so 2 and 0 give two full blocks, while 0 and 3 give a
    // single block of three modes.
    const int blocks = full + (partial > 0 ? 1 : 0);
    for (int b = 0; b < blocks; ++b) {
        const int cols = b < full ? c.cols : partial;
        // The mode numbers end where the layout's header of k + 1 columns does.
        std::string root = "   Root No.";
        for (int k = 0; k < cols; ++k)
            PutEnd(root, k + 1 < c.cols ? c.partial[size_t(k)] : c.full, std::to_string(mode + k + 1));
        t += root + "\n\n";
        std::vector<std::string> entries;
        // With this line the frequencies are the second entry and the first displacement row the
        // fourth; without it they are the first and third.
        if (c.freqOff == 2) entries.push_back("                 1 A1");
        std::string freq;
        for (int k = 0; k < cols; ++k)
            PutEnd(freq, c.freqFirst + c.freqStep * k + c.freqWidth - 1, Fmt("%.1f", MopacFreq(mode + k)));
        entries.push_back(freq);
        entries.push_back("  ");
        for (int a = 0; a < atoms; ++a)
            for (int d = 0; d < 3; ++d) {
                std::string v;
                // Rows are numbered through atoms and axes, so atom 3's z is row 9. The number
                // ends right before the first displacement field, at column 12 in the new layout,
                // which the cut-table case relies on when it searches for row 9.
                PutEnd(v, c.vecFirst - 1, std::to_string(3 * a + d + 1));
                for (int k = 0; k < cols; ++k)
                    PutEnd(v, c.vecFirst + c.vecStep * k + c.vecWidth - 1, Fmt("%.4f", MopacDisp(mode + k, a, d)));
                entries.push_back(v);
            }
        for (size_t e = 0; e < entries.size(); ++e) {
            t += entries[e] + "\n";
            // Page marks and empty lines do not count in the table.
            if (e == 3) t += "1\n\n";
        }
        t += "\n\n";
        // Numbering runs on across blocks: after a full block of 8 the next header starts at 9.
        // The final value is the mode count the descriptions loop over.
        mode += cols;
    }
    // Another "Root No." header follows the table; the layout tests expect an exact mode count, so
    // it must not be taken for a further block.
    t += "           MASS-WEIGHTED COORDINATE ANALYSIS (NORMAL COORDINATES)\n\n   Root No.   1\n\n\n";
    t += "          DESCRIPTION OF VIBRATIONS\n\n";
    for (int m = 0; m < mode; ++m)
        t += " VIBRATION  " + std::to_string(m + 1) + "    1A1   ATOM PAIR\n FREQ.      " + Fmt("%.2f", MopacFreq(m)) +
             "\n T-DIPOLE    " + Fmt("%.4f", 0.5 + m * 0.01) + "\n TRAVEL      0.1687\n\n";
    return t + " == MOPAC DONE ==\n";
}

struct ForceSession : vxtest::SaveSession {
    // The loader takes no path argument, so the file is queued among the scripted file names
    // before the call.
    void Read(const std::string& text) {
        const fs::path p = home / "force.out";
        vxtest::WriteText(p, text);
        s.scripted().fileNames.push_back(p.string());
        LoadMOPACOutput4NormalMode(s);
    }
    bool Logged(const std::string& line) const {
        const auto& l = s.log.Lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
};

}  // namespace

// The mode count may not pass 3N, which is 18 for the six atoms used here; the largest case, two
// blocks of 8 and one mode, gives 17. The banner " MOPAC2007 7.1" comes with both the long and the
// short layout, so the version text alone cannot settle the columns.
TEST(MopacNormalModes, EveryLayoutWithFullAndPartialBlocks) {
    struct Case {
        const char* name;
        std::string banner;
        const MopacColumns& c;
        bool mopac6;
        int full, partial;
    } cases[] = {
        {"2016", " **  MOPAC2016, Version: 16.093M", kNew, false, 1, 2},
        {"2016 partial only", " **  MOPAC v22.0.6", kNew, false, 0, 3},
        {"2012", " MOPAC2012 Version 13.084", kNew, false, 2, 1},
        {"long 2007", " MOPAC2007 7.1", kNew, false, 1, 5},
        {"short 2007", " MOPAC2007 7.1", kShort, false, 1, 4},
        {"MOPAC 6", "  MOPAC:  Ver.6.00", kMopacSix, true, 2, 0},
        {"MOPAC 93", " MOPAC 93 (c) Fujitsu", kShort, false, 1, 7},
        {"general", " MOPAC 97 Fujitsu", kGeneral, false, 1, 1},
    };
    for (const Case& c : cases) {
        ForceSession f;
        f.Read(ForceOutput(c.banner, c.c, c.mopac6, c.full, c.partial));
        const VibrationTables& v = f.s.Vib;
        const int modes = c.full * c.c.cols + c.partial;
        ASSERT_EQ(v.VibFrequency.size(), size_t(modes)) << c.name;
        ASSERT_EQ(f.s.Mol.MaxAtmNum, 6) << c.name;
        EXPECT_EQ(f.s.Mol.AtomElement[0], "O") << c.name;
        EXPECT_NEAR(f.s.Mol.AtomX[2], 1.8, 1e-9) << c.name;
        for (int m = 0; m < modes; ++m) {
            EXPECT_DOUBLE_EQ(v.VibFrequency[size_t(m)], MopacFreq(m)) << c.name << " mode " << m;
            EXPECT_NEAR(v.VibIRIntensity[size_t(m)], 0.5 + m * 0.01, 1e-12) << c.name << " mode " << m;
            ASSERT_EQ(v.VibModeDX[size_t(m)].size(), 6u);
            for (int a = 0; a < 6; ++a) {
                EXPECT_NEAR(v.VibModeDX[size_t(m)][size_t(a)], MopacDisp(m, a, 0), 1e-12) << c.name << " " << m;
                EXPECT_NEAR(v.VibModeDY[size_t(m)][size_t(a)], MopacDisp(m, a, 1), 1e-12) << c.name << " " << m;
                EXPECT_NEAR(v.VibModeDZ[size_t(m)][size_t(a)], MopacDisp(m, a, 2), 1e-12) << c.name << " " << m;
            }
        }
        EXPECT_TRUE(f.Logged("Extraction of Normal Mode Vibrations : Done")) << c.name;
        EXPECT_TRUE(f.s.Gamess.NormalModesLoaded) << c.name;
        EXPECT_TRUE(f.s.Menu.Enabled("NormalModeViewer1")) << c.name;
        EXPECT_TRUE(f.s.Menu.Enabled("MOProperties")) << c.name;  // only its own window greys it
    }
}

// Both tables are filled beforehand with sizes that do not match the three modes loaded, so
// leftovers from an earlier result would be seen.
TEST(MopacNormalModes, RamanAndRotatoryTablesAreEmptied) {
    ForceSession f;
    f.s.Vib.VibRamanActivity = {1, 2};
    f.s.Vib.VibRotatoryStrength = {3};
    f.Read(ForceOutput(" **  MOPAC v22.0.6", kNew, false, 0, 3));
    ASSERT_EQ(f.s.Vib.VibFrequency.size(), 3u);
    EXPECT_TRUE(f.s.Vib.VibRamanActivity.empty());
    EXPECT_TRUE(f.s.Vib.VibRotatoryStrength.empty());
}

// Damages copies of one good ten-mode output and expects the earlier vibration table to survive.
// The old geometry survives too, except where the file merely lacks the table: there its six atoms
// replace the model.
TEST(MopacNormalModes, FailuresLeaveModelAndTables) {
    const std::string good = ForceOutput(" **  MOPAC v22.0.6", kNew, false, 1, 2);
    std::string cut = good.substr(0, good.find("          DESCRIPTION"));
    // The second block loses its last rows.
    cut = cut.substr(0, cut.find("\n           9 ", cut.find("   Root No.", cut.find("   Root No.") + 1)) + 1);
    std::string badDesc = good;
    badDesc.replace(badDesc.find("T-DIPOLE    0.5000"), 18, "T-DIPOLE    n/a");
    std::string badField = good;
    // The first "110.0" is mode 2 in the frequency line, since the descriptions come later in the
    // text.
    badField.replace(badField.find("110.0"), 5, "11x.0");
    // The headers of the two blocks, "Root No. 1 ... 8" and "Root No. 9 10",
    // damaged: the line named is the header's.
    const size_t head1 = good.find("   Root No."), head2 = good.find("   Root No.", head1 + 1);
    const size_t end1 = good.find('\n', head1), end2 = good.find('\n', head2);
    auto lineOf = [](const std::string& text, size_t at) {
        return "Line " + std::to_string(std::count(text.begin(), text.begin() + long(at), '\n') + 1) + ": ";
    };
    // Ten modes on three atoms.
    const std::string small = ForceOutput(" **  MOPAC v22.0.6", kNew, false, 1, 2, 3);
    const size_t smallHead2 = small.find("   Root No.", small.find("   Root No.") + 1);
    std::string nan = good, sequence = good, dropped = good;
    // The last three characters of that header are " 10", so it now reads 9 and NaN with its
    // length unchanged.
    nan.replace(end2 - 3, 3, "NaN");
    // 1 and 2 end at columns 19 and 29, where 9 and 10 stood, so the numbering is what differs.
    sequence.replace(head2, end2 - head2, "   Root No.       1         2");
    // The seventh number ends at column 79 and the eighth at 89, so 79 characters keep modes 1 to
    // 7 above a frequency line of 8.
    dropped.replace(head1, end1 - head1, good.substr(head1, 79));
    struct Case {
        const char* name;
        std::string text, line;
        bool newModel;
    } cases[] = {
        {"no version", "no program named here\n\n\n\n\n     1          O      -0.0395   -0.0516    0.0000\n",
         "Warning: No harmonic frequency", false},
        {"no table", good.substr(0, good.find("           NORMAL")), "Warning: Loaded file does NOT contain Frequencies.",
         true},
        {"cut table", cut, "Warning: MOPAC output, Line ", false},
        {"description", badDesc, "the vibration description holds no number", false},
        {"field", badField, "the frequency in columns", false},
        {"header no number", nan, lineOf(good, head2) + "this \"Root No.\" line holds \"NaN\" where a mode number belongs.",
         false},
        {"header out of sequence", sequence,
         lineOf(good, head2) + "the block's modes are numbered 1-2, but the 8 modes before it call for mode 9 next: a block "
                         "repeated or out of sequence.",
         false},
        {"header short of a number", dropped,
         lineOf(good, head1) + "the block numbers 7 modes (1-7), but its frequency line holds 8.", false},
        {"modes past 3N", small,
         lineOf(small, smallHead2) + "mode 10 lies past the 9 modes (3 x 3 atoms) of the geometry from Line 11.", false},
    };
    for (const Case& c : cases) {
        ForceSession f;
        // Start from a loaded two-atom model, a marker frequency of 42 and an enabled viewer, so
        // that kept and changed state can be told apart.
        vxtest::MopacRun start;
        start.Atoms = {{"C", 0, 0, 0, 4}, {"O", 1.2, 0, 0, 4}};
        const fs::path p = f.home / "start.out";
        vxtest::WriteText(p, start.Text());
        f.Load(p);
        ASSERT_EQ(f.s.Mol.MaxAtmNum, 2);
        f.s.Vib.VibFrequency = {42};
        f.s.Menu.SetEnabled("NormalModeViewer1", true);
        f.Read(c.text);
        EXPECT_EQ(f.s.Mol.MaxAtmNum, c.newModel ? 6 : 2) << c.name;
        EXPECT_EQ(f.s.Vib.VibFrequency, std::vector<double>{42}) << c.name;
        EXPECT_FALSE(f.s.Menu.Enabled("NormalModeViewer1")) << c.name;
        const auto& l = f.s.log.Lines();
        EXPECT_TRUE(std::any_of(l.begin(), l.end(),
                                [&](const std::string& x) { return x.find(c.line) != std::string::npos; }))
            << c.name;
        EXPECT_TRUE(f.Logged("Warning: Loaded file does NOT contain Frequencies.")) << c.name;
    }
}

TEST(MopacNormalModes, SharedRunWithAHeaderThatDoesNotReadIsRefused) {
    // A real water run whose first "Root No." header reads "1 2 NaN": its
    // block is no longer dropped, the load is refused by the header's line.
    const fs::path repro = vxtest::SharedData("bad/mopac-force-root-header-nan.out");
    if (!fs::exists(repro)) GTEST_SKIP() << repro.string() << " is absent";
    ForceSession f;
    f.Read(ForceOutput(" **  MOPAC v22.0.6", kNew, false, 0, 3));
    ASSERT_EQ(f.s.Vib.VibFrequency.size(), 3u);
    const Molecule before = f.s.Mol;
    const std::vector<double> frequencies = f.s.Vib.VibFrequency;
    // The first load logs its own "Done", so the scan below starts after the lines already there.
    const size_t logged = f.s.log.Count();
    f.s.scripted().fileNames.push_back(repro.string());
    LoadMOPACOutput4NormalMode(f.s);
    EXPECT_TRUE(f.Logged("Warning: MOPAC output, Line 229: this \"Root No.\" line holds \"NaN\" where a mode number "
                         "belongs."));
    for (size_t k = logged; k < f.s.log.Count(); ++k)
        EXPECT_EQ(f.s.log.Lines()[k].find("Done"), std::string::npos) << f.s.log.Lines()[k];
    EXPECT_TRUE(f.s.Mol == before);
    EXPECT_EQ(f.s.Vib.VibFrequency, frequencies);
}
