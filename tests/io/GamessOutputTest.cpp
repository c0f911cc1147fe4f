// The GAMESS/Firefly output loader: the coordinate-line parser, real outputs
// against Debian's cclib, the step files, refused and broken outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "TestSupport.h"
#include "common/FileText.h"
#include "io/CclibScript.h"
#include "io/GamessOutput.h"
#include "io/LoadDispatch.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Each session gets its own temporary home, so step files from one test can't show up in another.
// The order of the members matters: home is built first because s takes its path, and it is
// destroyed last, after the session that uses the folder.
struct GamessSession {
    vxtest::TempDir home;
    Session s{home.path()};
    void Load(const fs::path& p) {
        s.Load.CurrentFileName = p.string();
        LoadGAMESS(s);
    }
    fs::path StepFolder() const { return home / "PDB" / "OptResults"; }
    // The underscore in "Opt_" keeps OptResultsList.txt, which lies in the same folder, out of the
    // count. Call this after a load that wrote steps: directory_iterator throws when the folder
    // doesn't exist.
    int StepFiles() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(StepFolder()))
            if (e.path().filename().string().starts_with("Opt_")) ++n;
        return n;
    }
};

// A small model loaded before, to see that refusals keep it.
void LoadWater(GamessSession& g) {
    vxtest::WriteText(g.home / "w.xyz", "3\n\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n");
    g.s.Load.CurrentFileName = (g.home / "w.xyz").string();
    SelectLoadEngine(g.s);
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 3);
}

// A geometry block of an output as GAMESS prints it.
std::string Block(const std::vector<std::string>& atoms) {
    std::string t = " COORDINATES OF ALL ATOMS ARE (ANGS)\n   ATOM   CHARGE       X              Y              Z\n"
                    " ------------------------------------------------------------\n";
    for (const auto& a : atoms) t += a + "\n";
    return t + "\n";
}

// Fixed columns: the charge starts at index 13, the digits of x at 19, y at 34 and z at 49. Tests
// cut and patch these lines by offset, so a changed width moves what they hit.
const char* kO = " O           8.0   0.0000000000   0.0000000000   0.1173000000";
const char* kH1 = " H           1.0   0.0000000000   0.7572000000  -0.4692000000";
const char* kH2 = " H           1.0   0.0000000000  -0.7572000000  -0.4692000000";

// One banner line, then nine lines per block: three of heading, three atoms, an empty line, the
// energy and another empty line. The garbled-field test counts on this layout. The block's index
// is glued to "-74.96", so blocks 0, 1 and 2 carry -74.960, -74.961 and -74.962, and an energy
// tells which block it came from.
std::string WaterOutput(int blocks) {
    std::string t = " EXECUTION OF GAMESS BEGUN Mon Aug  5 12:54:31 2019\n";
    for (int i = 0; i < blocks; ++i) t += Block({kO, kH1, kH2}) + " FINAL RHF ENERGY IS      -74.96" + std::to_string(i) + " AFTER  9 ITERATIONS\n\n";
    return t;
}

// The "file" line comes first for each output, because the test hangs the dipole and atom lines
// that follow on it. cclib holds SCF energies in eV, so they are turned into hartree, the unit
// GAMESS prints. moments[0] is the reference point and moments[1] the dipole, hence the length
// test. %r writes enough digits to read the same value back.
const char* kCclibScript = R"(import sys
import cclib
from cclib.parser.utils import convertor
with open(sys.argv[1], 'w') as out:
    for path in sys.argv[2:]:
        d = cclib.io.ccread(path)
        xyz = d.atomcoords[-1]
        out.write('file %s %d %r\n' % (path, len(d.atomcoords), convertor(d.scfenergies[-1], 'eV', 'hartree')))
        if hasattr(d, 'moments') and len(d.moments) > 1:
            out.write('dipole %r %r %r\n' % tuple(d.moments[1]))
        for p in xyz:
            out.write('atom %r %r %r\n' % (p[0], p[1], p[2]))
)";

struct CclibResult {
    int steps = 0;
    double energy = 0;
    std::vector<double> dipole;
    std::vector<std::array<double, 3>> atoms;
};

}  // namespace

// The nuclear charge decides the element, not the label: CA with charge 6.0 is C, CA with 20.0 is
// Ca, and CARBON with 6.0 is C again. At charge 0.0 the label BQ itself is kept. With bohr set the
// coordinates are multiplied by 0.529177249, so 2.6723873767 becomes about 1.41417.
TEST(GamessOutput, CoordinateLineElementAndUnits) {
    struct Case {
        const char* line;
        bool bohr;
        const char* element;
        double x;
    } cases[] = {
        {" C           6.0  -1.4168673288   0.2341505881   0.0000000000", false, "C", -1.4168673288},
        {" C1          6.0   1.0000000000   0.0000000000   0.0000000000", false, "C", 1.0},
        {" CARBON      6.0   1.0000000000   0.0000000000   0.0000000000", false, "C", 1.0},
        {" CA          6.0   1.0000000000   0.0000000000   0.0000000000", false, "C", 1.0},
        {" CA         20.0   1.0000000000   0.0000000000   0.0000000000", false, "Ca", 1.0},
        {" CL         17.0   1.0000000000   0.0000000000   0.0000000000", false, "Cl", 1.0},
        {" BQ          0.0   1.0000000000   0.0000000000   0.0000000000", false, "BQ", 1.0},
        {" C           6.0     2.6723873767       -0.4474975755        0.0000000000", true, "C",
         2.6723873767 * 0.529177249},
    };
    for (const auto& c : cases) {
        GamessAtomLine a;
        std::string why;
        ASSERT_TRUE(ParseGamessCoordinateLine(c.line, c.bohr, a, why)) << c.line << ": " << why;
        EXPECT_EQ(a.Element, c.element) << c.line;
        EXPECT_NEAR(a.X, c.x, 1e-12) << c.line;
    }
    // A letter inside x, a charge that is a word, and a line that ends in y with no z. Each has to
    // return false and also give a reason in why.
    for (const char* bad : {" C           6.0  -1.41686x3288   0.2341505881   0.0000000000",
                            " C           six  -1.4168673288   0.2341505881   0.0000000000",
                            " C           6.0  -1.4168673288   0.234150"}) {
        GamessAtomLine a;
        std::string why;
        EXPECT_FALSE(ParseGamessCoordinateLine(bad, false, a, why)) << bad;
        EXPECT_FALSE(why.empty());
    }
}

// Five blocks give four steps in a plain run, and five as soon as either the third or the fourth
// argument is true.
TEST(GamessOutput, StepListSkipsFirstBlockUnlessSaddleOrIrc) {
    const StringList lines = SplitLines(WaterOutput(5));
    EXPECT_EQ(ParseAllGamessGeom(lines, true, false, false, false).Steps.size(), 4u);
    EXPECT_EQ(ParseAllGamessGeom(lines, true, true, false, false).Steps.size(), 5u);
    EXPECT_EQ(ParseAllGamessGeom(lines, true, false, true, false).Steps.size(), 5u);
    // One all-atom block and bohr blocks: the bohr blocks, converted.
    std::string t = WaterOutput(1);
    // All three bohr blocks become steps: no first block is skipped here, although neither flag is
    // set. The oxygen's z of 1.0 bohr has to come out as 0.529177249.
    for (int i = 0; i < 3; ++i)
        t += " ATOM      ATOMIC                      COORDINATES (BOHR)\n"
             "           CHARGE         X                   Y                   Z\n"
             " O           8.0     0.0000000000        0.0000000000        1.0000000000\n"
             " H           1.0     0.0000000000        1.4000000000       -0.8000000000\n\n";
    const GamessGeometry g = ParseAllGamessGeom(SplitLines(t), true, false, false, false);
    ASSERT_EQ(g.Steps.size(), 3u);
    EXPECT_NEAR(g.Steps[0].Z[0], 0.529177249, 1e-12);
    EXPECT_EQ(g.Notes.front(), "*** No \"COORDINATES OF ALL ATOMS\" Line");
}

// Text that stops too early costs just the unfinished last step, while a wrong character in a
// complete line refuses the whole file. The second half goes on with the session of the first, so
// the model and the two step files from the cut output are what the refusal has to keep.
TEST(GamessOutput, CutOffLastBlockIsDroppedAndGarbledFieldRefused) {
    GamessSession g;
    LoadWater(g);
    // Cut inside the last block's second atom line.
    std::string text = WaterOutput(4);
    // rfind lands on the first hydrogen of block 4, and 30 characters of that line end inside its
    // x field. Block 1 gives no step, blocks 2 and 3 are whole and block 4 would be step 3, so two
    // steps remain.
    const size_t lastH = text.rfind(kH1);
    vxtest::WriteText(g.home / "cut.out", text.substr(0, lastH + 30));
    g.Load(g.home / "cut.out");
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(g.s.Gamess.EnergyChangeFiles.size(), 2u);
    EXPECT_TRUE(g.s.log.Contains("Warning: The last geometry (step 3) was cut off by the end of the file and was not loaded."));
    EXPECT_EQ(g.StepFiles(), 2);
    EXPECT_TRUE(g.s.Mol.LongCoordsValid);
    EXPECT_FALSE(g.s.Mol.HasStationaryPoint);

    // A letter in a coordinate of the second block: a message naming the
    // line; the model and the step files stay.
    const std::string before = vxtest::ReadAll(g.StepFolder() / "Opt_1.pdb");
    const auto atomsBefore = g.s.Mol.AtomX;
    text = WaterOutput(4);
    // Searching from one past the first hit finds the oxygen of block 2. Offset 25 is the fifth
    // decimal of x, which turns into "0.0000x00000".
    const size_t second = text.find(kO, text.find(kO) + 1);
    text.replace(second + 25, 1, "x");
    vxtest::WriteText(g.home / "bad.out", text);
    g.Load(g.home / "bad.out");
    ASSERT_EQ(g.s.scripted().messages.size(), 1u);
    EXPECT_NE(g.s.scripted().messages[0].find("Line 14 "), std::string::npos) << g.s.scripted().messages[0];
    EXPECT_EQ(g.s.Mol.AtomX, atomsBefore);
    EXPECT_EQ(vxtest::ReadAll(g.StepFolder() / "Opt_1.pdb"), before);
    EXPECT_EQ(g.StepFiles(), 2);
}

// Five blocks leave Opt_1 to Opt_4 and three leave Opt_1 and Opt_2, so the second load has to
// remove Opt_3 and Opt_4. The list file must then name just the two current steps, with CRLF line
// ends.
TEST(GamessOutput, StepFilesReplaceTheOldSetThroughItsList) {
    GamessSession g;
    vxtest::WriteText(g.home / "five.out", WaterOutput(5));
    vxtest::WriteText(g.home / "three.out", WaterOutput(3));
    g.Load(g.home / "five.out");
    EXPECT_EQ(g.StepFiles(), 4);
    g.Load(g.home / "three.out");
    EXPECT_EQ(g.StepFiles(), 2);
    EXPECT_EQ(vxtest::ReadAll(g.StepFolder() / "OptResultsList.txt"), "Opt_1.pdb\r\nOpt_2.pdb\r\n");
    const std::string step = vxtest::ReadAll(g.StepFolder() / "Opt_2.pdb");
    EXPECT_EQ(step.substr(0, 6), "HETATM");
    EXPECT_NE(step.find("\r\nCONECT    1    2    3\r\n"), std::string::npos) << step;
    // The energy of the first block is listed although that block gives no step file: three
    // entries stand beside two files.
    EXPECT_EQ(g.s.Gamess.EnergyChangeList1, (StringList{"-74.960", "-74.961", "-74.962"}));
    EXPECT_EQ(g.s.Gamess.EnergyChangeList3, (StringList{"0", "0", "0"}));
}

TEST(GamessOutput, RefusedFilesKeepTheModel) {
    GamessSession g;
    LoadWater(g);
    const std::string caption = g.s.Load.CaptionFileName;
    vxtest::WriteText(g.home / "g.out", " Entering Gaussian System\n Normal termination of Gaussian\n");
    g.Load(g.home / "g.out");
    EXPECT_TRUE(g.s.log.Contains("Warning: Loaded file is not a GAMESS Output!"));
    EXPECT_TRUE(g.s.log.Contains("Warning: There is no optimized geometry!"));
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
    // Compares the end of the window caption with "..." plus the earlier file's caption: for one
    // of 20 characters, the last 23. If the main caption were shorter than that, the subtraction
    // would wrap round and substr would throw, which fails the test too.
    EXPECT_EQ(g.s.Load.MainCaption.substr(g.s.Load.MainCaption.size() - caption.size() - 3), "..." + caption);
    // An output without coordinate blocks.
    vxtest::WriteText(g.home / "e.out", " EXECUTION OF GAMESS BEGUN\n");
    g.Load(g.home / "e.out");
    EXPECT_TRUE(g.s.log.Contains("MaxAtmNum = 0 : There is no atom!"));
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
}

// The scripted session records a dialog as its title, a bar and the start folder, which here comes
// from Set.Gamess. The queued file name is the user's answer, so it has to be in place before the
// click.
TEST(GamessOutput, MenuItemOpensItsOwnDialog) {
    GamessSession g;
    g.s.Set.Gamess = g.home.str();
    vxtest::WriteText(g.home / "w.out", WaterOutput(2));
    g.s.scripted().fileNames.push_back((g.home / "w.out").string());
    LoadNewGamessOutputClick(g.s);
    ASSERT_EQ(g.s.scripted().dialogs.size(), 1u);
    EXPECT_EQ(g.s.scripted().dialogs[0], "Load new GAMESS Output File|" + g.home.str());
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
    EXPECT_FALSE(g.s.Menu.Enabled("Save"));
}

// cclib reads the same four outputs, and the loader has to reach the same last geometry, energy
// and dipole. Step counts and the stationary flag come from the table instead. Without the shared
// folder or cclib the test is skipped, not failed.
TEST(GamessOutput, RealOutputsAgreeWithCclib) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    struct Case {
        const char* file;
        int steps;
        bool stationary;
    } cases[] = {
        {"gamess/dvb_gopt_a.out", 7, true},
        {"firefly/dvb_gopt_a.out", 24, true},
        {"firefly/dvb_gopt_a_pcgamess.out", 24, true},
        {"gamess/water_mp2.out", 1, false},
    };
    std::vector<std::string> files;
    for (const auto& c : cases) files.push_back(c.file);
    const auto out = vxtest::RunCclibScript(kCclibScript, files);
    if (!out) GTEST_SKIP() << "cclib for Debian's python3 (python3-cclib) is not installed: scripts/setup installs it";
    std::map<std::string, CclibResult> cc;
    // Points at the entry of the latest "file" line and is null before the first one. Adding
    // entries to a std::map doesn't move the others, so the pointer stays valid while the map
    // grows.
    CclibResult* cur = nullptr;
    for (const auto& line : *out) {
        std::istringstream w(line);
        std::string kind;
        w >> kind;
        if (kind == "file") {
            std::string path;
            w >> path;
            cur = &cc[path];
            w >> cur->steps >> cur->energy;
        } else if (kind == "dipole") {
            cur->dipole.resize(3);
            w >> cur->dipole[0] >> cur->dipole[1] >> cur->dipole[2];
        } else {
            std::array<double, 3> p{};
            w >> p[0] >> p[1] >> p[2];
            cur->atoms.push_back(p);
        }
    }
    for (const auto& c : cases) {
        const std::string path = vxtest::SharedData(c.file).string();
        // The key is the path as the script printed it, so it has to be spelled as SharedData
        // spells it here. An unknown path yields an empty result, which the atom count check then
        // reports.
        const CclibResult& want = cc[path];
        GamessSession g;
        // cclib's geometry holds all the atoms; with just the symmetry unique ones loaded, the
        // counts would differ.
        g.s.Set.onlySymUnique = false;
        g.Load(path);
        const Molecule& m = g.s.Mol;
        ASSERT_EQ(size_t(m.MaxAtmNum), want.atoms.size()) << c.file;
        EXPECT_EQ(g.s.Gamess.EnergyChangeFiles.size(), size_t(c.steps)) << c.file;
        EXPECT_EQ(g.StepFiles(), c.steps) << c.file;
        EXPECT_EQ(m.HasStationaryPoint, c.stationary) << c.file;
        EXPECT_EQ(m.LongCoordsValid, !c.stationary) << c.file;
        // The two flags checked above say which set the loader filled: Stationary for a located
        // stationary point, Long for any other last geometry.
        const auto& x = c.stationary ? m.StationaryX : m.LongX;
        const auto& y = c.stationary ? m.StationaryY : m.LongY;
        const auto& z = c.stationary ? m.StationaryZ : m.LongZ;
        ASSERT_EQ(x.size(), want.atoms.size()) << c.file;
        for (size_t i = 0; i < x.size(); ++i) {
            EXPECT_NEAR(x[i], want.atoms[i][0], 1e-6) << c.file << " atom " << i + 1;
            EXPECT_NEAR(y[i], want.atoms[i][1], 1e-6) << c.file << " atom " << i + 1;
            EXPECT_NEAR(z[i], want.atoms[i][2], 1e-6) << c.file << " atom " << i + 1;
        }
        ASSERT_FALSE(g.s.Gamess.EnergyChangeList1.empty()) << c.file;
        EXPECT_NEAR(StrToFloatDef(g.s.Gamess.EnergyChangeList1.back(), 0), want.energy, 1e-4) << c.file;
        ASSERT_TRUE(g.s.Gamess.DipoleLoaded) << c.file;
        ASSERT_EQ(want.dipole.size(), 3u) << c.file;
        EXPECT_NEAR(g.s.Gamess.DipoleX, want.dipole[0], 1e-5) << c.file;
        EXPECT_NEAR(g.s.Gamess.DipoleY, want.dipole[1], 1e-5) << c.file;
        EXPECT_NEAR(g.s.Gamess.DipoleZ, want.dipole[2], 1e-5) << c.file;
        EXPECT_TRUE(g.s.Menu.Enabled("ShowDipoleMoment1")) << c.file;
        EXPECT_TRUE(g.s.log.Contains("*** Electrostatic Moments ***")) << c.file;
    }
}

TEST(GamessOutput, SymmetryUniqueAtomsWhenChecked) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    for (const char* file : {"gamess/dvb_gopt_a.out", "firefly/dvb_gopt_a.out"}) {
        // Dropped on the window: the dispatch takes it to the loader.
        GamessSession g;
        g.s.Set.onlySymUnique = true;
        WMDropFiles(g.s, {vxtest::SharedData(file).string()});
        EXPECT_EQ(g.s.Mol.MaxAtmNum, 10) << file;
        EXPECT_TRUE(g.s.log.Contains("*** Only SYMMETRY UNIQUE ATOMS are shown ***")) << file;
        EXPECT_TRUE(g.s.log.Contains(" THE POINT GROUP OF THE MOLECULE IS CNH     ")) << file;
    }
}

// Wherever an output breaks off, a load must not leave the session without a model. One session
// serves all the cuts of a file, so a cut that loads nothing keeps the water or the geometry of an
// earlier cut, and the atom count stays above zero.
TEST(GamessOutput, TruncatedRealOutputsLoadTheirCompleteStepsOrReport) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    for (const char* file : {"gamess/dvb_gopt_a.out", "firefly/dvb_gopt_a.out", "gamess/dvb_gopt_a_unconverged.out",
                             "gamess/nh3_ts_ir.out", "gamess/water_mp2.out", "firefly/dvb_gopt_a_unconverged.out"}) {
        const std::string text = vxtest::ReadAll(vxtest::SharedData(file));
        ASSERT_FALSE(text.empty()) << file;
        GamessSession g;
        LoadWater(g);
        for (int k = 1; k <= 20; ++k) {
            // k runs from 1 to 20 in steps of 1/21, so the whole file is never tried: 2100 bytes
            // would be cut at 100, 200 and so on up to 2000.
            const size_t cut = text.size() * size_t(k) / 21;
            vxtest::WriteText(g.home / "cut.out", text.substr(0, cut));
            const size_t mark = g.s.log.Count();
            g.Load(g.home / "cut.out");
            ASSERT_GT(g.s.Mol.MaxAtmNum, 0) << file << " cut at " << cut;
            // A load that wrote step files: the last one is the model.
            const auto added = g.s.log.Since(mark);
            const bool wrote = std::any_of(added.begin(), added.end(), [](const std::string& l) {
                return l.starts_with("# Retrieving intermediate geometry");
            });
            if (wrote) {
                // Step files are numbered from 1, so their count is also the number of the last
                // one. Its HETATM records, one per atom, must match the model. Without the log
                // line of this load the folder may still hold the files of an earlier cut, so
                // nothing is compared then.
                const int n = int(g.s.Gamess.EnergyChangeFiles.size());
                const std::string last = vxtest::ReadAll(g.StepFolder() / ("Opt_" + std::to_string(n) + ".pdb"));
                int atoms = 0;
                for (size_t p = last.find("HETATM"); p != std::string::npos; p = last.find("HETATM", p + 1)) ++atoms;
                EXPECT_EQ(atoms, g.s.Mol.MaxAtmNum) << file << " cut at " << cut;
            }
        }
    }
}

namespace {

// A "FREQUENCY:" line of fields of 12 characters after 20; 'I' marks an
// imaginary mode in its field's last column.
std::string FrequencyLine(const std::string& modes) {
    // Seven blanks, "FREQUENCY:" and three blanks make the 20 characters, and both forms of a
    // field are 12 long. One to five modes thus give lines of 32, 44, 56, 68 or 80 characters.
    std::string line = "       FREQUENCY:   ";
    for (char c : modes) line += c == 'I' ? "    825.18 I" : "    825.18  ";
    return line;
}

}  // namespace

// Mode numbers run on from line to line: in {"rrrrr", "rI"} the imaginary one is 5 + 2 = 7. The
// cases with a single imaginary mode put it in each of the five fields once, as every field has
// its own column to test.
TEST(GamessOutput, ImaginaryFrequencyCount) {
    struct Case {
        std::vector<std::string> lines;  // modes per line: 'I' imaginary, 'r' real
        int count;
        int mode;  // reported single mode, 0: none reported
    } cases[] = {
        {{"rrrrr", "rI"}, 1, 7},
        {{"I"}, 1, 1},
        {{"rrI"}, 1, 3},
        {{"rrrI"}, 1, 4},
        {{"rrrrI"}, 1, 5},
        {{"II", "rrr"}, 2, 0},
        {{"rrrrr", "rr"}, 0, 0},
    };
    for (const auto& c : cases) {
        vxtest::TempDir home;
        Session s{home.path()};
        for (const auto& m : c.lines) s.Gamess.GamessOutputLines.push_back(FrequencyLine(m));
        CheckImgFreq(s);
        EXPECT_TRUE(s.log.Contains("Number of Imaginary Frequency : " + std::to_string(c.count))) << c.lines[0];
        const std::string single = "There is Only ONE Imaginary Frequency at Normal Mode #" + std::to_string(c.mode);
        EXPECT_EQ(s.log.Contains(single), c.mode != 0) << c.lines[0];
    }
    // A line of another length counts nothing; an output without such lines
    // writes nothing.
    vxtest::TempDir home;
    Session s{home.path()};
    // Two modes give 44 characters and the added blank makes 45, so the marks aren't counted. The
    // line is still recognised, which is why a count of 0 is written.
    s.Gamess.GamessOutputLines = {FrequencyLine("rI") + " "};
    CheckImgFreq(s);
    EXPECT_TRUE(s.log.Contains("Number of Imaginary Frequency : 0"));
    s.log.Clear();
    s.Gamess.GamessOutputLines = {" NOTHING HERE"};
    CheckImgFreq(s);
    EXPECT_EQ(s.log.Count(), 0u);
}

TEST(GamessOutput, SaddlePointOutputReportsItsImaginaryMode) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    GamessSession g;
    g.Load(vxtest::SharedData("gamess/nh3_ts_ir.out"));
    EXPECT_TRUE(g.s.log.Contains("Number of Imaginary Frequency : 1"));
    EXPECT_TRUE(g.s.log.Contains("There is Only ONE Imaginary Frequency at Normal Mode #1"));
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 4);
}

// ParseGamessOutput is given no path. It finds Vexil.out in the folder set for the program:
// GamessBase with UsePCGAMESS on, WinGamessBase in the last part. The expected texts are compared
// as whole log lines, so blanks at either end count, and other lines may stand between them.
TEST(GamessOutput, PostJobVerdictByRunType) {
    enum Run { Energy, Optimize, Irc };
    struct Case {
        Run run;
        bool realRun;
        const char* tail;  // lines after the geometry blocks
        std::vector<std::string> expected;
        bool stationary;
    } cases[] = {
        {Energy, true, " EXECUTION OF GAMESS TERMINATED NORMALLY\n", {"Execution of GAMESS terminated normally"}, false},
        {Optimize, true, "      ***** EQUILIBRIUM GEOMETRY LOCATED *****\n THE NUCLEAR ENERGY IS 9.1\n a\n b\n"
                         " EXECUTION OF GAMESS TERMINATED NORMALLY\n",
         {"*** Equilibrium Geometry Located ***", " THE NUCLEAR ENERGY IS 9.1", " a", " b"}, true},
        {Optimize, false, "      ***** EQUILIBRIUM GEOMETRY LOCATED *****\n EXECUTION OF GAMESS TERMINATED NORMALLY\n",
         {"*** CHECK Run is OK ***"}, true},
        {Optimize, true, "      ***** EQUILIBRIUM GEOMETRY LOCATED *****\n EXECUTION OF GAMESS TERMINATED -ABNORMALLY-\n",
         {"Execution of GAMESS terminated abnormally", "But Equilibeium Geometry Located",
          "*** Equilibrium Geometry Located ***"}, true},
        {Optimize, true, " Error: disk full\n DIIS ERROR = 0.1\n SCF HAS NOT CONVERGED\n"
                         " EXECUTION OF GAMESS TERMINATED -ABNORMALLY-\n",
         {"#####", "##### SCF has not converged ", "*************************************", " Error: disk full"}, false},
        {Optimize, true, " FAILURE TO LOCATE STATIONARY POINT, TOO MANY STEPS\n EXECUTION OF GAMESS TERMINATED NORMALLY\n",
         {"*** Failure to Locate Stationary Point ***"}, false},
        {Irc, true, " 10 CONSTRAINED OPTIMIZATION STEPS WERE PERFORMED\n EXECUTION OF GAMESS TERMINATED NORMALLY\n",
         {"*** IRC Calculation Performed ***"}, false},
    };
    for (const auto& c : cases) {
        GamessSession g;
        LoadWater(g);
        const std::string xyz = g.s.Load.SaveFileName;
        fs::create_directories(g.home / "ff");
        g.s.Set.GamessBase = (g.home / "ff").string();
        g.s.Gamess.UsePCGAMESS = true;
        g.s.Gamess.RunTypeEnergy = c.run == Energy;
        g.s.Gamess.RunTypeOptimize = c.run == Optimize;
        g.s.Gamess.RunTypeIRC = c.run == Irc;
        // False makes it a check run: a located geometry and a normal end then bring out "***
        // CHECK Run is OK ***".
        g.s.Gamess.ExeTypeRun = c.realRun;
        vxtest::WriteText(g.home / "ff" / "Vexil.out", WaterOutput(2) + c.tail);
        const size_t mark = g.s.log.Count();
        ParseGamessOutput(g.s);
        const auto added = g.s.log.Since(mark);
        for (const auto& e : c.expected)
            EXPECT_NE(std::find(added.begin(), added.end(), e), added.end()) << c.tail << " lacks " << e;
        EXPECT_EQ(g.s.Mol.HasStationaryPoint, c.stationary) << c.tail;
        // The word ERROR alone doesn't make a line an error message: " Error: disk full" has to
        // reach the log, the DIIS line of the same output must not.
        EXPECT_EQ(std::count(added.begin(), added.end(), " DIIS ERROR = 0.1"), 0);
        // The verdict never lets Save overwrite the file the structure came from.
        EXPECT_FALSE(g.s.Menu.Enabled("Save")) << c.tail;
        EXPECT_NE(g.s.Load.SaveFileName, xyz);
    }
    // An energy run's final energy is written by the loader and by the check.
    GamessSession g;
    g.s.Set.WinGamessBase = g.home.str();
    g.s.Gamess.RunTypeEnergy = true;
    vxtest::WriteText(g.home / "Vexil.out", WaterOutput(1) + " EXECUTION OF GAMESS TERMINATED NORMALLY\n");
    ParseGamessOutput(g.s);
    const auto& l = g.s.log.Lines();
    EXPECT_EQ(std::count(l.begin(), l.end(), " FINAL RHF ENERGY IS      -74.960 AFTER  9 ITERATIONS"), 2);
}

// IsGamessUSOutput is true for WinGamess as well as GAMESS (US), and false for Firefly and PC
// GAMESS.
TEST(GamessOutput, ProgramKindAndUnconvergedRuns) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    struct Case {
        const char* file;
        const char* kind;
        bool us;
        bool stationary;
    } cases[] = {
        {"gamess/WinGAMESS.log", "*** WinGamess Output ***", true, false},
        {"gamess/dvb_gopt_a.out", "*** GAMESS (US) Output ***", true, true},
        {"firefly/dvb_gopt_a.out", "*** Firefly Output ***", false, true},
        {"firefly/dvb_gopt_a_pcgamess.out", "*** PC GAMESS Output ***", false, true},
        {"gamess/dvb_gopt_a_unconverged.out", "*** GAMESS (US) Output ***", true, false},
        {"firefly/dvb_gopt_a_unconverged.out", "*** Firefly Output ***", false, false},
    };
    for (const auto& c : cases) {
        GamessSession g;
        g.Load(vxtest::SharedData(c.file));
        EXPECT_TRUE(g.s.log.Contains(c.kind)) << c.file;
        EXPECT_EQ(g.s.Gamess.IsGamessUSOutput, c.us) << c.file;
        EXPECT_GT(g.s.Mol.MaxAtmNum, 0) << c.file;
        // The last geometry goes to the stationary set or, unconverged, to the long-format set.
        EXPECT_EQ(g.s.Mol.HasStationaryPoint, c.stationary) << c.file;
        EXPECT_EQ(g.s.Mol.LongCoordsValid, !c.stationary) << c.file;
    }
}
