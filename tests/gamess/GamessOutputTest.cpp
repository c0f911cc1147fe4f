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
#include "gamess/GamessOutput.h"
#include "io/LoadDispatch.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Drives the GAMESS loader through a scratch home folder and a session built on it. A typical test
// writes a synthetic output into home, hands it over with Load, then checks the model, the log,
// the scripted messages and the step files under PDB/OptResults. Loads into one GamessSession
// share all of this, which lets a test check that a refused file leaves the earlier model and
// steps alone. Tests against real outputs need the shared data folder and skip without it. home is
// declared before s because the session's constructor takes its path, and it outlives s on
// destruction.
struct GamessSession {
    vxtest::TempDir home;
    Session s{home.path()};
    void Load(const fs::path& p) {
        // LoadGAMESS gets no file name as an argument, so the path has to be in the session's load
        // state before the call.
        s.Load.CurrentFileName = p.string();
        LoadGAMESS(s);
    }
    fs::path StepFolder() const { return home / "PDB" / "OptResults"; }
    // Counts files whose names start with "Opt_". The list file OptResultsList.txt lies in the
    // same folder but lacks the underscore, so it is not counted. The directory iterator throws if
    // the folder does not exist, so call this after a load that has written steps.
    int StepFiles() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(StepFolder()))
            if (e.path().filename().string().starts_with("Opt_")) ++n;
        return n;
    }
};

// A small model loaded before, to see that refusals keep it.
void LoadWater(GamessSession& g) {
    // Atom count, an empty comment line and three atom rows: the smallest model that can be told
    // apart from an empty one.
    vxtest::WriteText(g.home / "w.xyz", "3\n\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n");
    g.s.Load.CurrentFileName = (g.home / "w.xyz").string();
    // Goes through the load dispatch and not LoadGAMESS, because this file is an xyz file.
    SelectLoadEngine(g.s);
    // An ASSERT in a helper leaves the helper and not the calling test, so after a failure here
    // the test would run on without its water model.
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 3);
}

// A geometry block of an output as GAMESS prints it.
std::string Block(const std::vector<std::string>& atoms) {
    // Title, column heads and rule take three lines, then come the atom rows and one blank line.
    // Three atoms therefore make a block of 7 lines, which the line numbers expected in the
    // refusal tests rely on.
    std::string t = " COORDINATES OF ALL ATOMS ARE (ANGS)\n   ATOM   CHARGE       X              Y              Z\n"
                    " ------------------------------------------------------------\n";
    for (const auto& a : atoms) t += a + "\n";
    return t + "\n";
}

// The three rows are full fixed-width lines. Tests search for them and cut or overwrite them at
// character offsets, so a change of spacing here shifts those edits.
const char* kO = " O           8.0   0.0000000000   0.0000000000   0.1173000000";
// Differs from kH2 in the sign of Y, so a text search for this row cannot stop at the other
// hydrogen.
const char* kH1 = " H           1.0   0.0000000000   0.7572000000  -0.4692000000";
const char* kH2 = " H           1.0   0.0000000000  -0.7572000000  -0.4692000000";

std::string WaterOutput(int blocks) {
    std::string t = " EXECUTION OF GAMESS BEGUN Mon Aug  5 12:54:31 2019\n";
    // The step index is appended as the last digit of the energy: -74.960, -74.961 and so on. From
    // the eleventh block on it would add a second digit, -74.9610, and the values would no longer
    // fall step by step.
    for (int i = 0; i < blocks; ++i) t += Block({kO, kH1, kH2}) + " FINAL RHF ENERGY IS      -74.96" + std::to_string(i) + " AFTER  9 ITERATIONS\n\n";
    return t;
}

// Prints one "file" line per output with path, number of geometries and last SCF energy, then a
// "dipole" line if there is one, then an "atom" line for each atom of the last geometry. cclib
// gives energies in eV, so they are converted to hartree, the unit of the output. %r writes the
// numbers without rounding.
const char* kGamessCclibScript = R"(import sys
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

// What the script reported for one output. The atoms are those of the last geometry, in file order
// and in Angstrom.
struct GamessCclibResult {
    int steps = 0;
    // In hartree, already converted by the script.
    double energy = 0;
    // Stays empty when cclib found no moments; otherwise X, Y and Z.
    std::vector<double> dipole;
    std::vector<std::array<double, 3>> atoms;
};

}  // namespace

// The element comes from the nuclear charge and not from the label: "CA" with 6.0 is carbon, with
// 20.0 calcium. A charge of 0.0 has no element, so the label "BQ" is kept.
TEST(GamessOutput, CoordinateLineElementAndUnits) {
    struct Case {
        const char* line;
        bool bohr;
        const char* element;
        // Expected X in Angstrom, also for the bohr case: 2.6723873767 * 0.529177249 is about
        // 1.41417.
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
    // A letter inside a number, a charge that is a word, and a row that ends before its third
    // coordinate.
    for (const char* bad : {" C           6.0  -1.41686x3288   0.2341505881   0.0000000000",
                            " C           six  -1.4168673288   0.2341505881   0.0000000000",
                            " C           6.0  -1.4168673288   0.234150"}) {
        GamessAtomLine a;
        std::string why;
        EXPECT_FALSE(ParseGamessCoordinateLine(bad, false, a, why)) << bad;
        // The reason text is what a user gets to see for a refused line, so a refusal without one
        // counts as a failure too.
        EXPECT_FALSE(why.empty());
    }
}

TEST(GamessOutput, StepListSkipsFirstBlockUnlessSaddleOrIrc) {
    // Five blocks: an ordinary run drops the first and gives four steps, while setting either the
    // third or the fourth argument keeps all five.
    const StringList lines = SplitLines(WaterOutput(5));
    EXPECT_EQ(ParseAllGamessGeom(lines, true, false, false, false).Steps.size(), 4u);
    EXPECT_EQ(ParseAllGamessGeom(lines, true, true, false, false).Steps.size(), 5u);
    EXPECT_EQ(ParseAllGamessGeom(lines, true, false, true, false).Steps.size(), 5u);
    // One all-atom block and bohr blocks: the bohr blocks, converted.
    std::string t = WaterOutput(1);
    // The second title line stands under the first here and there is no rule of dashes, so the
    // rows begin two lines below the title and not three.
    for (int i = 0; i < 3; ++i)
        t += " ATOM      ATOMIC                      COORDINATES (BOHR)\n"
             "           CHARGE         X                   Y                   Z\n"
             " O           8.0     0.0000000000        0.0000000000        1.0000000000\n"
             " H           1.0     0.0000000000        1.4000000000       -0.8000000000\n\n";
    const GamessGeometry g = ParseAllGamessGeom(SplitLines(t), true, false, false, false);
    // Three bohr blocks give three steps: the rule that drops the first block is not applied to
    // them.
    ASSERT_EQ(g.Steps.size(), 3u);
    // The oxygen lies at Z = 1.0 bohr, so the converted value is the factor itself.
    EXPECT_NEAR(g.Steps[0].Z[0], 0.529177249, 1e-12);
    EXPECT_EQ(g.Notes.front(), "*** No \"COORDINATES OF ALL ATOMS\" Line");
}

// Two kinds of damage with different outcomes: a file that merely ends too early still yields its
// complete steps, while an unreadable number in the middle refuses the whole file. The second load
// runs in the same session, so the result of the first is what must survive.
TEST(GamessOutput, CutOffLastBlockIsDroppedAndGarbledFieldRefused) {
    GamessSession g;
    LoadWater(g);
    // Cut inside the last block's second atom line.
    std::string text = WaterOutput(4);
    // The last occurrence is the first hydrogen of the fourth block, which is step 3 because the
    // first block is not a step.
    const size_t lastH = text.rfind(kH1);
    // The 30 characters kept of the row end within X, so Y and Z are missing.
    vxtest::WriteText(g.home / "cut.out", text.substr(0, lastH + 30));
    g.Load(g.home / "cut.out");
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
    // This tells that the file was loaded at all, since the water model from before has three
    // atoms as well. Four blocks less the first and the cut one leave two steps.
    EXPECT_EQ(g.s.Gamess.EnergyChangeFiles.size(), 2u);
    EXPECT_TRUE(g.s.log.Contains("Warning: The last geometry (step 3) was cut off by the end of the file and was not loaded."));
    EXPECT_EQ(g.StepFiles(), 2);
    // Without a stationary point the last geometry goes to the long-format coordinates.
    EXPECT_TRUE(g.s.Mol.LongCoordsValid);
    EXPECT_FALSE(g.s.Mol.HasStationaryPoint);

    // A letter in a coordinate of the second block: a message naming the
    // line; the model and the step files stay.
    const std::string before = vxtest::ReadAll(g.StepFolder() / "Opt_1.pdb");
    const auto atomsBefore = g.s.Mol.AtomX;
    text = WaterOutput(4);
    // The inner search finds the oxygen row of the first block, the outer one starts a character
    // later and so finds that of the second.
    const size_t second = text.find(kO, text.find(kO) + 1);
    // Offset 25 lies within the decimals of X.
    text.replace(second + 25, 1, "x");
    vxtest::WriteText(g.home / "bad.out", text);
    g.Load(g.home / "bad.out");
    // The count covers both loads: the cut file gave a warning in the log and no message, the
    // garbled one gives this single message.
    ASSERT_EQ(g.s.scripted().messages.size(), 1u);
    EXPECT_NE(g.s.scripted().messages[0].find("Line 14 "), std::string::npos) << g.s.scripted().messages[0];
    EXPECT_EQ(g.s.Mol.AtomX, atomsBefore);
    EXPECT_EQ(vxtest::ReadAll(g.StepFolder() / "Opt_1.pdb"), before);
    // Still the two files of the cut output. The garbled one has four blocks and would have
    // brought three steps.
    EXPECT_EQ(g.StepFiles(), 2);
}

TEST(GamessOutput, StepFilesReplaceTheOldSetThroughItsList) {
    GamessSession g;
    vxtest::WriteText(g.home / "five.out", WaterOutput(5));
    vxtest::WriteText(g.home / "three.out", WaterOutput(3));
    g.Load(g.home / "five.out");
    // Five blocks without the first.
    EXPECT_EQ(g.StepFiles(), 4);
    g.Load(g.home / "three.out");
    // The second load must remove Opt_3.pdb and Opt_4.pdb. If it merely wrote over the old set,
    // four files would remain and the extra two would belong to another molecule's run.
    EXPECT_EQ(g.StepFiles(), 2);
    // The list names the current files in step order, with CR LF line ends.
    EXPECT_EQ(vxtest::ReadAll(g.StepFolder() / "OptResultsList.txt"), "Opt_1.pdb\r\nOpt_2.pdb\r\n");
    const std::string step = vxtest::ReadAll(g.StepFolder() / "Opt_2.pdb");
    EXPECT_EQ(step.substr(0, 6), "HETATM");
    // Atom 1, the oxygen, is bonded to 2 and 3. The numbers are right-aligned in fields of five
    // characters.
    EXPECT_NE(step.find("\r\nCONECT    1    2    3\r\n"), std::string::npos) << step;
    // The energy list has three entries though there are two step files: the energy after the
    // skipped first block is kept.
    EXPECT_EQ(g.s.Gamess.EnergyChangeList1, (StringList{"-74.960", "-74.961", "-74.962"}));
    // An output without gradient lines gets a "0" for each energy, so the lists keep the same
    // length.
    EXPECT_EQ(g.s.Gamess.EnergyChangeList3, (StringList{"0", "0", "0"}));
}

TEST(GamessOutput, RefusedFilesKeepTheModel) {
    GamessSession g;
    LoadWater(g);
    const std::string caption = g.s.Load.CaptionFileName;
    vxtest::WriteText(g.home / "g.out", " Entering Gaussian System\n Normal termination of Gaussian\n");
    // An output of another program, which also holds no geometry, so both warnings are due.
    g.Load(g.home / "g.out");
    EXPECT_TRUE(g.s.log.Contains("Warning: Loaded file is not a GAMESS Output!"));
    EXPECT_TRUE(g.s.log.Contains("Warning: There is no optimized geometry!"));
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
    // The window caption must end in "..." and the caption of the water file, as before the
    // refused load. If MainCaption were shorter than that, the subtraction would wrap and substr
    // would throw.
    EXPECT_EQ(g.s.Load.MainCaption.substr(g.s.Load.MainCaption.size() - caption.size() - 3), "..." + caption);
    // An output without coordinate blocks.
    vxtest::WriteText(g.home / "e.out", " EXECUTION OF GAMESS BEGUN\n");
    // This file does open like a GAMESS output, so it gets past the program check and is refused
    // for having no atoms.
    g.Load(g.home / "e.out");
    EXPECT_TRUE(g.s.log.Contains("MaxAtmNum = 0 : There is no atom!"));
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
}

TEST(GamessOutput, MoreUniqueAtomsThanTheOutputStatesAreRefused) {
    std::vector<fs::path> files = {vxtest::TestData("bad/gamess-unique-atoms-more-than-total.out")};
    const fs::path repro = vxtest::SharedData("bad/gamess-unique-block-longer-than-total.out");
    // The shared file is an addition: without the data folder the test still runs on its own
    // fixture.
    if (fs::exists(repro)) files.push_back(repro);
    for (const fs::path& file : files) {
        GamessSession g;
        LoadWater(g);
        // A full copy, so the comparison after the load covers the whole model and not just its
        // atom count.
        const Molecule before = g.s.Mol;
        const std::string text = vxtest::ReadAll(file);
        // The lines logged up to here belong to the water load, which must not count in the search
        // for "Done".
        const size_t logged = g.s.log.Count();
        g.Load(file);
        EXPECT_TRUE(g.s.Mol == before) << file;
        ASSERT_EQ(g.s.scripted().messages.size(), 1u) << file;
        EXPECT_NE(g.s.scripted().messages[0].find(" atoms; the output states "), std::string::npos)
            << g.s.scripted().messages[0];
        for (size_t k = logged; k < g.s.log.Count(); ++k) EXPECT_EQ(g.s.log.Lines()[k].find("Done"), std::string::npos);
        // The loader must not write to the file it reads.
        EXPECT_EQ(vxtest::ReadAll(file), text);
    }
    // Placed at the end so the checks above run first. A failure recorded there still makes the
    // test fail, because GoogleTest reports a test as skipped just when nothing in it failed.
    if (!fs::exists(repro)) GTEST_SKIP() << "shared data folder absent: only the own fixture was tried";
}

TEST(GamessOutput, RepeatedOrSurplusUniqueAtomsAreRefused) {
    // Each file with the refusal it must get: the line and the atoms named.
    struct Case {
        fs::path file;
        std::string message;
    };
    std::vector<Case> cases = {
        {vxtest::TestData("bad/gamess-unique-atoms-repeated-within-total.out"),
         "Warning: Line 7 of the output: atom 3 of the geometry of line 2 lies where atom 1 does (line 5): the "
         "block lists an atom twice."}};
    // Holds the doubled files and lives to the end of the test, as they are loaded in the loop
    // further down, after the block that writes them.
    vxtest::TempDir work;
    if (vxtest::HaveSharedData()) {
        cases.push_back({vxtest::SharedData("bad/gamess-unique-block-doubled-equals-total.out"),
                         "Warning: Line 10 of the output: atom 6 of the geometry of line 2 lies where atom 1 does "
                         "(line 5): the block lists an atom twice."});
        // Real optimisations with the unique atoms after the stationary
        // point listed twice (10 unique atoms each, 20 in all).
        for (const char* name : {"gamess/dvb_gopt_a.out", "firefly/dvb_gopt_a.out"}) {
            std::string text = vxtest::ReadAll(vxtest::SharedData(name));
            // Searches from the last "EQUILIBRIUM GEOMETRY LOCATED" on, to get the unique atoms of
            // the final geometry and not those of a step. If that text were missing, the search
            // would start past the end and the ASSERT below would stop the test.
            const size_t at = text.find(" COORDINATES OF SYMMETRY UNIQUE ATOMS", text.rfind("EQUILIBRIUM GEOMETRY LOCATED"));
            ASSERT_NE(at, std::string::npos) << name;
            // The line after the rule of dashes is the first atom row.
            const size_t first = text.find('\n', text.find("------", at)) + 1;
            // The rows end at a blank line (Firefly) or at the all-atom title.
            size_t end = first;
            // The molecule has just carbon and hydrogen, so its rows begin with " C" or " H". So
            // does the title " COORDINATES", which would be taken for a carbon row without the
            // check inside the loop.
            while (text.compare(end, 2, " C") == 0 || text.compare(end, 2, " H") == 0) {
                if (text.compare(end, 12, " COORDINATES") == 0) break;
                end = text.find('\n', end) + 1;
            }
            const std::string rows = text.substr(first, end - first);
            // The copy goes directly behind the original rows, so the block reads as one list of
            // 20 atoms.
            text.insert(end, rows);
            // Both outputs have the same file name, so the folder name goes into the new one:
            // gamess-doubled.out and firefly-doubled.out.
            const fs::path file = work / (std::string(name).substr(0, std::string(name).find('/')) + "-doubled.out");
            vxtest::WriteText(file, text);
            // Line number of the title: the newlines before it, plus one. The position was taken
            // before the rows were inserted, but it lies above them and is still right.
            const size_t header = size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n')) + 1;
            size_t input = 0;  // the first unique block, the input geometry
            const size_t in = text.find(" COORDINATES OF SYMMETRY UNIQUE ATOMS");
            input = size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(in), '\n')) + 1;
            // The message names two places: the block with too many rows and the first unique
            // block, from which the 10 atoms are taken.
            cases.push_back({file, "Warning: Line " + std::to_string(header) + " of the output: the geometry of line " +
                                       std::to_string(input) + " states 10 atoms, but the file holds 20."});
        }
    }
    for (const Case& c : cases) {
        GamessSession g;
        LoadWater(g);
        const Molecule before = g.s.Mol;
        const size_t logged = g.s.log.Count();
        g.Load(c.file);
        EXPECT_TRUE(g.s.Mol == before) << c.file;
        ASSERT_EQ(g.s.scripted().messages.size(), 1u) << c.file;
        // The whole message is compared, so a refusal for another reason or with a wrong line
        // number fails.
        EXPECT_EQ(g.s.scripted().messages[0], c.message) << c.file;
        for (size_t k = logged; k < g.s.log.Count(); ++k)
            EXPECT_EQ(g.s.log.Lines()[k].find("Done"), std::string::npos) << g.s.log.Lines()[k];
    }
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent: only the own fixture was tried";
}

// A water optimisation shown by its unique atoms (O and one H) in two steps,
// each block ended as GAMESS (US) ends it (at the all-atom title) or as
// Firefly does (at a blank line); `rule` false leaves the rule of dashes out
// of the second block.
std::string UniqueWater(bool gamessUs, bool rule) {
    std::string t = gamessUs ? " EXECUTION OF GAMESS BEGUN Mon Oct 18 02:35:11 2004\n"
                             : " EXECUTION OF FIREFLY BEGUN 12:54:31  5-AUG-2019\n";
    // Three atoms in all, while the unique blocks list two of them.
    t += " TOTAL NUMBER OF ATOMS               =    3\n";
    for (int b = 0; b < 2; ++b) {
        t += " COORDINATES OF SYMMETRY UNIQUE ATOMS (ANGS)\n   ATOM   CHARGE       X              Y              Z\n";
        // The first block has its rule in either case, so it is the second block alone that is
        // damaged.
        if (rule || b == 0) t += " " + std::string(60, '-') + "\n";
        // The Firefly form has a blank line after the unique rows, which moves everything below it
        // down by one line.
        t += std::string(kO) + "\n" + kH1 + "\n" + (gamessUs ? "" : "\n") + Block({kO, kH1, kH2});
    }
    return t;
}

TEST(GamessOutput, UniqueBlockWithoutItsRuleIsRefused) {
    // Each file with the refusal it must get, naming the row taken for the
    // rule and the block's title; "" for a sound file, which loads O and H.
    struct Case {
        std::string name, text, message;
    };
    std::vector<Case> cases;
    for (const bool us : {true, false}) {
        const std::string kind = us ? "GAMESS (US)" : "Firefly";
        // The undamaged form of the same text comes first, to show that the missing rule alone
        // causes the refusal.
        cases.push_back({kind, UniqueWater(us, true), ""});
        cases.push_back({kind + " without the rule", UniqueWater(us, false),
                         "Warning: Line " + std::string(us ? "17" : "18") +
                             " of the output cannot be read (no rule of dashes under the column titles of line " +
                             (us ? "15" : "16") + "): " + kO});
    }
    // A crossover whose first unique block holds nothing and whose second
    // block lacks its rule: it loaded 1 H of 2 with "Done".
    const fs::path repro = vxtest::SharedData("bad/gamess-oracle-first-unique-block-empty.out");
    if (fs::exists(repro))
        cases.push_back({"shared crossover", vxtest::ReadAll(repro),
                         "Warning: Line 7 of the output cannot be read (no rule of dashes under the column titles of "
                         "line 5):  H           1.0   3.7041807225   1.4469312585   0.0000000000"});
    for (const Case& c : cases) {
        GamessSession g;
        LoadWater(g);
        const Molecule before = g.s.Mol;
        vxtest::WriteText(g.home / "u.out", c.text);
        const size_t logged = g.s.log.Count();
        g.Load(g.home / "u.out");
        if (c.message.empty()) {
            // Two atoms and not three: the unique atoms are taken although the test changes no
            // setting.
            ASSERT_EQ(g.s.Mol.MaxAtmNum, 2) << c.name;
            EXPECT_EQ(g.s.Mol.AtomElement[0], "O") << c.name;
            EXPECT_EQ(g.s.Mol.AtomElement[1], "H") << c.name;
            EXPECT_TRUE(g.s.log.Contains("*** Only SYMMETRY UNIQUE ATOMS are shown ***")) << c.name;
            // A sound file ends here; the checks below are for refusals.
            continue;
        }
        EXPECT_TRUE(g.s.Mol == before) << c.name;
        ASSERT_EQ(g.s.scripted().messages.size(), 1u) << c.name;
        EXPECT_EQ(g.s.scripted().messages[0], c.message) << c.name;
        for (size_t k = logged; k < g.s.log.Count(); ++k)
            EXPECT_EQ(g.s.log.Lines()[k].find("Done"), std::string::npos) << g.s.log.Lines()[k];
    }
    if (!fs::exists(repro)) GTEST_SKIP() << repro.string() << " is absent: only the own fixtures were tried";
}

TEST(GamessOutput, MenuItemOpensItsOwnDialog) {
    GamessSession g;
    // The folder set here is the one the dialog must start in, as checked below.
    g.s.Set.Gamess = g.home.str();
    vxtest::WriteText(g.home / "w.out", WaterOutput(2));
    // The answer is queued before the click, since the dialog takes its file name from this list.
    g.s.scripted().fileNames.push_back((g.home / "w.out").string());
    LoadNewGamessOutputClick(g.s);
    ASSERT_EQ(g.s.scripted().dialogs.size(), 1u);
    // A scripted dialog is recorded as its title and start folder, joined by a bar.
    EXPECT_EQ(g.s.scripted().dialogs[0], "Load new GAMESS Output File|" + g.home.str());
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
    // Save stays off for a model that came from a program's output.
    EXPECT_FALSE(g.s.Menu.Enabled("Save"));
}

TEST(GamessOutput, RealOutputsAgreeWithCclib) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    struct Case {
        const char* file;
        // Number of step files expected from the loader, fixed here and not taken from cclib.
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
    // One run of the script serves all files, and no result means that cclib is absent.
    const auto out = vxtest::RunCclibScript(kGamessCclibScript, files);
    if (!out) GTEST_SKIP() << "cclib for Debian's python3 (python3-cclib) is not installed: scripts/setup installs it";
    std::map<std::string, GamessCclibResult> cc;
    GamessCclibResult* cur = nullptr;
    // Each line is split at blanks, so a path with a blank in it would be read wrongly. The
    // "dipole" and "atom" lines carry no path and belong to the last "file" line.
    for (const auto& line : *out) {
        std::istringstream w(line);
        std::string kind;
        w >> kind;
        if (kind == "file") {
            std::string path;
            w >> path;
            // The pointer stays good while later files are added, because a std::map does not move
            // its elements.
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
        // The key must be spelled exactly as the script printed the path. For an unknown path the
        // brackets create an empty entry, and the atom count check below then fails.
        const GamessCclibResult& want = cc[path];
        GamessSession g;
        // cclib lists all atoms, so the loader must not limit itself to the unique ones.
        g.s.Set.onlySymUnique = false;
        g.Load(path);
        const Molecule& m = g.s.Mol;
        ASSERT_EQ(size_t(m.MaxAtmNum), want.atoms.size()) << c.file;
        EXPECT_EQ(g.s.Gamess.EnergyChangeFiles.size(), size_t(c.steps)) << c.file;
        EXPECT_EQ(g.StepFiles(), c.steps) << c.file;
        EXPECT_EQ(m.HasStationaryPoint, c.stationary) << c.file;
        EXPECT_EQ(m.LongCoordsValid, !c.stationary) << c.file;
        // The final geometry is in one of two sets: the stationary coordinates if the run
        // converged, else the long-format ones.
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
        // The last energy string is compared as a number. Were it unreadable it would become 0,
        // far from the reference, and fail.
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
        // Half of the 20 atoms of this molecule are unique by symmetry.
        g.s.Set.onlySymUnique = true;
        WMDropFiles(g.s, {vxtest::SharedData(file).string()});
        EXPECT_EQ(g.s.Mol.MaxAtmNum, 10) << file;
        EXPECT_TRUE(g.s.log.Contains("*** Only SYMMETRY UNIQUE ATOMS are shown ***")) << file;
        EXPECT_TRUE(g.s.log.Contains(" THE POINT GROUP OF THE MOLECULE IS CNH     ")) << file;
    }
}

TEST(GamessOutput, TruncatedRealOutputsLoadTheirCompleteStepsOrReport) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    for (const char* file : {"gamess/dvb_gopt_a.out", "firefly/dvb_gopt_a.out", "gamess/dvb_gopt_a_unconverged.out",
                             "gamess/nh3_ts_ir.out", "gamess/water_mp2.out", "firefly/dvb_gopt_a_unconverged.out"}) {
        const std::string text = vxtest::ReadAll(vxtest::SharedData(file));
        ASSERT_FALSE(text.empty()) << file;
        GamessSession g;
        LoadWater(g);
        // Twenty cuts at 1/21 to 20/21 of the text, so the whole file is not among them. With 2100
        // characters the cuts would be at 100, 200 and so on up to 2000. They fall wherever they
        // fall: inside numbers, titles or between blocks.
        for (int k = 1; k <= 20; ++k) {
            const size_t cut = text.size() * size_t(k) / 21;
            vxtest::WriteText(g.home / "cut.out", text.substr(0, cut));
            const size_t mark = g.s.log.Count();
            g.Load(g.home / "cut.out");
            // The session is kept from cut to cut. A cut too short to load must leave the model of
            // the one before, at first the water molecule, so there are atoms after each load.
            ASSERT_GT(g.s.Mol.MaxAtmNum, 0) << file << " cut at " << cut;
            // A load that wrote step files: the last one is the model.
            const auto added = g.s.log.Since(mark);
            // The list of step files may stem from an earlier cut, so the check below is made just
            // when this load logged that it was retrieving steps.
            const bool wrote = std::any_of(added.begin(), added.end(), [](const std::string& l) {
                return l.starts_with("# Retrieving intermediate geometry");
            });
            if (wrote) {
                const int n = int(g.s.Gamess.EnergyChangeFiles.size());
                // Steps are numbered from 1, so the file with the highest number is the last
                // geometry.
                const std::string last = vxtest::ReadAll(g.StepFolder() / ("Opt_" + std::to_string(n) + ".pdb"));
                int atoms = 0;
                // Counts the atom records of that file.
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
    // Exactly 20 characters. With 12 for each mode the line length is 20 + 12 * n, and the
    // counting depends on that.
    std::string line = "       FREQUENCY:   ";
    // Both forms are 12 characters wide; they differ in the last one, "I" or a blank.
    for (char c : modes) line += c == 'I' ? "    825.18 I" : "    825.18  ";
    return line;
}

}  // namespace

// Modes are numbered on across lines: after a full line of five, the second field of the next line
// is mode 7. The mode is named just when exactly one is imaginary, so two in one line give a count
// and no number.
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
        // The lines are put straight into the session, since CheckImgFreq works on the stored
        // output and needs no file.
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
    s.Gamess.GamessOutputLines = {FrequencyLine("rI") + " "};
    CheckImgFreq(s);
    EXPECT_TRUE(s.log.Contains("Number of Imaginary Frequency : 0"));
    // Clears the summary of the call before, so that the count below tells about the next call
    // alone.
    s.log.Clear();
    s.Gamess.GamessOutputLines = {" NOTHING HERE"};
    CheckImgFreq(s);
    EXPECT_EQ(s.log.Count(), 0u);
}

TEST(GamessOutput, SaddlePointOutputReportsItsImaginaryMode) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    GamessSession g;
    // A transition state has one imaginary mode, and here it is the first of the list.
    g.Load(vxtest::SharedData("gamess/nh3_ts_ir.out"));
    EXPECT_TRUE(g.s.log.Contains("Number of Imaginary Frequency : 1"));
    EXPECT_TRUE(g.s.log.Contains("There is Only ONE Imaginary Frequency at Normal Mode #1"));
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 4);
}

TEST(GamessOutput, PostJobVerdictByRunType) {
    // Chooses which of the three run type flags is set for the case.
    enum Run { Energy, Optimize, Irc };
    struct Case {
        Run run;
        // False stands for a run that only checks its input: its normal end is reported as an OK
        // check and not as a finished optimisation.
        bool realRun;
        const char* tail;  // lines after the geometry blocks
        // Whole log lines that must be among those added, in whatever order.
        std::vector<std::string> expected;
        // Depends on the located geometry and not on how the program ended: the run that ends
        // abnormally after locating it still counts.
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
        // The save target of the water file, which must have changed once the output is loaded.
        const std::string xyz = g.s.Load.SaveFileName;
        fs::create_directories(g.home / "ff");
        // ParseGamessOutput gets no file name. It finds Vexil.out in the folder of the chosen
        // program: GamessBase with UsePCGAMESS set, and WinGamessBase in the last part of this
        // test.
        g.s.Set.GamessBase = (g.home / "ff").string();
        g.s.Gamess.UsePCGAMESS = true;
        g.s.Gamess.RunTypeEnergy = c.run == Energy;
        g.s.Gamess.RunTypeOptimize = c.run == Optimize;
        g.s.Gamess.RunTypeIRC = c.run == Irc;
        g.s.Gamess.ExeTypeRun = c.realRun;
        vxtest::WriteText(g.home / "ff" / "Vexil.out", WaterOutput(2) + c.tail);
        // Taken after the water load, so its log lines cannot meet an expectation by chance.
        const size_t mark = g.s.log.Count();
        ParseGamessOutput(g.s);
        const auto added = g.s.log.Since(mark);
        for (const auto& e : c.expected)
            EXPECT_NE(std::find(added.begin(), added.end(), e), added.end()) << c.tail << " lacks " << e;
        EXPECT_EQ(g.s.Mol.HasStationaryPoint, c.stationary) << c.tail;
        // The line holds the word ERROR but reports the state of the SCF iterations. It must not
        // be listed beside the real error, "Error: disk full".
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
    // The energy line must appear exactly twice: a third would mean a repeated report, a single
    // one that one of the two places fell silent.
    EXPECT_EQ(std::count(l.begin(), l.end(), " FINAL RHF ENERGY IS      -74.960 AFTER  9 ITERATIONS"), 2);
}

TEST(GamessOutput, ProgramKindAndUnconvergedRuns) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    struct Case {
        const char* file;
        const char* kind;
        // WinGAMESS counts as GAMESS (US), while PC GAMESS goes with Firefly.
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

namespace {

// An electrostatic-moments block as GAMESS prints it: origin in bohr, moment
// in Debye.
std::string MomentsBlock(std::array<double, 3> origin, std::array<double, 4> moment) {
    // Each line needs 49 characters for values that fit their 12-character fields, 13 + 3 * 12 and
    // 1 + 4 * 12, so 64 leaves room for the end of the string.
    char o[64], m[64];
    // The origin has three values, indented by 13 blanks; the moment line starts after one blank
    // and adds the total as a fourth.
    std::snprintf(o, sizeof o, "%13s%12.6f%12.6f%12.6f", "", origin[0], origin[1], origin[2]);
    std::snprintf(m, sizeof m, " %12.6f%12.6f%12.6f%12.6f", moment[0], moment[1], moment[2], moment[3]);
    return "          ELECTROSTATIC MOMENTS\n          ---------------------\n\n"
           " POINT   1           X           Y           Z (BOHR)    CHARGE\n" +
           std::string(o) + "\n         DX          DY          DZ         /D/  (DEBYE)\n" + m + "\n\n";
}

}  // namespace

TEST(GamessOutput, IrcMp2AndGradientSeriesWithRanges) {
    const std::string grad1 = "          MAXIMUM GRADIENT = 0.0300000    RMS GRADIENT = 0.0100000";
    const std::string grad2 = "          MAXIMUM GRADIENT = 0.0050000    RMS GRADIENT = 0.0020000";
    struct Case {
        std::string text;
        // Expected strings as printed in the output, digits included, since the lists keep text
        // and not numbers.
        StringList energies, mp2, maxGrad, rmsGrad;
    } cases[] = {
        // An IRC run: the series comes from the total-energy lines, not from the final energies.
        {" EXECUTION OF GAMESS BEGUN\n ENTIRE $IRC GROUP FOLLOW\n" + Block({kO, kH1, kH2}) +
             " TOTAL ENERGY            =     -74.9601000\n FINAL RHF ENERGY IS  -1.0 AFTER 9 ITERATIONS\n" +
             Block({kO, kH1, kH2}) + " TOTAL ENERGY            =     -74.9655000\n",
         {"-74.9601000", "-74.9655000"}, {}, {"0", "0"}, {"0", "0"}},
        // MP2 energies and gradient lines.
        {WaterOutput(1) + "          E(MP2)=      -76.0100000000\n" + grad1 + "\n" + Block({kO, kH1, kH2}) +
             " FINAL RHF ENERGY IS      -74.970 AFTER  9 ITERATIONS\n          E(MP2)=      -76.0300000000\n" +
             grad2 + "\n" + Block({kO, kH1, kH2}) + "          E(MP2)=      -76.0200000000\n",
         {"-74.960", "-74.970"}, {"-76.0100000000", "-76.0300000000", "-76.0200000000"},
         {"0.0300000", "0.0050000"}, {"0.0100000", "0.0020000"}},
    };
    for (const auto& c : cases) {
        // A new session for each case, so the MP2 energies of one cannot show up in the other.
        GamessSession g;
        vxtest::WriteText(g.home / "s.out", c.text);
        g.Load(g.home / "s.out");
        const GamessState& gs = g.s.Gamess;
        ASSERT_EQ(g.s.Mol.MaxAtmNum, 3) << c.text;
        EXPECT_EQ(gs.EnergyChangeList1, c.energies) << c.text;
        EXPECT_EQ(gs.EnergyChangeList2, c.mp2) << c.text;
        EXPECT_EQ(gs.EnergyChangeList3, c.maxGrad) << c.text;
        EXPECT_EQ(gs.EnergyChangeList4, c.rmsGrad) << c.text;
        // Gives the largest value first, then the smallest. The list must not be empty, because
        // there would be no element to read.
        auto range = [](const StringList& l) {
            std::vector<double> v;
            for (const auto& e : l) v.push_back(StrToFloatDef(e, 0));
            return std::pair{*std::max_element(v.begin(), v.end()), *std::min_element(v.begin(), v.end())};
        };
        // Despite their names these fields hold the range of the series. Energies of -74.960 and
        // -74.970 give LastTotalEnergy -74.960 and LastEnergy2 -74.970.
        EXPECT_EQ(std::pair(gs.LastTotalEnergy, gs.LastEnergy2), range(c.energies));
        EXPECT_EQ(std::pair(gs.LastEnergy5, gs.LastEnergy6), range(c.maxGrad));
        EXPECT_EQ(std::pair(gs.LastEnergy7, gs.LastEnergy8), range(c.rmsGrad));
        // The IRC case has no MP2 energies, and range cannot take an empty list.
        if (!c.mp2.empty()) {
            EXPECT_EQ(std::pair(gs.LastEnergy3, gs.LastEnergy4), range(c.mp2));
            // The log names the last MP2 energy, -76.0200000000, although the lowest is the one
            // before it, -76.0300000000.
            EXPECT_TRUE(g.s.log.Contains(" E(MP2)= " + c.mp2.back()));
        }
    }
}

TEST(GamessOutput, LoaderDiagnosticsFromTheEnd) {
    struct Case {
        const char* tail;
        std::vector<std::string> expected;  // in this order among the added lines
        std::vector<std::string> absent;
    } cases[] = {
        {" FAILURE TO LOCATE STATIONARY POINT, TOO MANY STEPS\n",
         {"*** Failure to Locate Stationary Point    ***"}, {}},
        {" THERE ARE ATOMS FOR WHICH NO PARAMETERS ARE AVAILABLE\n",
         {"*** Some elements have been specified", "*** for which NO PARAMETERS are available."}, {}},
        {" SCFTYP=RHF MUST HAVE MULT=1\n", {"*** SCFTYP=RHF must have MULT=1 ***"}, {}},
        {" PLEASE CHECK YOUR INPUT CHARGE AND MULTIPLICITY\n  NE=11\n  MULT=1\n",
         {"*** Check your input charge and multiplicity ***", "  NE=11", "  MULT=1"}, {}},
        // The basis line does not end the scan: the failure above it is still found.
        {" FAILURE TO LOCATE STATIONARY POINT\n ILLEGAL EXTENDED BASIS FUNCTION REQUESTED\n",
         {"*** Illegal extended basis function requested. ***", "*** Failure to Locate Stationary Point    ***"},
         {}},
        // The scan ends at the last diagnostic: an earlier one is not reported.
        {" SCFTYP=RHF MUST HAVE MULT=1\n FAILURE TO LOCATE STATIONARY POINT\n",
         {"*** Failure to Locate Stationary Point    ***"}, {"*** SCFTYP=RHF must have MULT=1 ***"}},
        // A stationary point: no diagnostics.
        {" FAILURE TO LOCATE STATIONARY POINT\n      ***** EQUILIBRIUM GEOMETRY LOCATED *****\n", {},
         {"*** Failure to Locate Stationary Point    ***"}},
    };
    for (const auto& c : cases) {
        GamessSession g;
        // The tail stands after two complete steps, so the diagnostics are added to a load that
        // succeeds.
        vxtest::WriteText(g.home / "d.out", WaterOutput(2) + c.tail);
        g.Load(g.home / "d.out");
        EXPECT_EQ(g.s.Mol.MaxAtmNum, 3) << c.tail;
        const auto& l = g.s.log.Lines();
        // Each search starts where the one before ended, which also checks the order. The order is
        // that of a scan from the end of the file: the basis message comes before the failure that
        // stands above it. Once a line is missing, the searches after it fail too.
        auto at = l.begin();
        for (const auto& e : c.expected) {
            at = std::find(at, l.end(), e);
            EXPECT_NE(at, l.end()) << c.tail << " lacks " << e;
        }
        for (const auto& e : c.absent) EXPECT_FALSE(g.s.log.Contains(e)) << c.tail << " has " << e;
    }
}

// The first angle is measured from the Z axis, the second in the XY plane from X. The moment (0,
// -1, 1) lies 45 degrees off Z and points along -Y, hence 45 and -90; (1, 0, 0) gives 90 and 0. A
// zero vector has no direction, so its pair of 90 is a convention of the loader.
TEST(GamessOutput, DipoleOfTheLastMomentsBlock) {
    struct Case {
        std::array<double, 3> origin;  // bohr
        std::array<double, 4> moment;  // Debye
        double angle1, angle2;
    } cases[] = {
        {{1, 2, 3}, {0, 0, 0, 0}, 90, 90},  // zero dipole: both angles 90, tip at the origin
        {{0, 0, 0}, {0, -1, 1, std::sqrt(2.0)}, 45, -90},
        {{0, 0, -2}, {1, 0, 0, 1}, 90, 0},
    };
    for (const auto& c : cases) {
        GamessSession g;
        // The first block has values that fit no case, so reading it in place of the last one
        // would fail the checks.
        vxtest::WriteText(g.home / "m.out", WaterOutput(2) + MomentsBlock({9, 9, 9}, {5, 5, 5, 8.66}) +
                                                MomentsBlock(c.origin, c.moment));
        g.Load(g.home / "m.out");
        const GamessState& gs = g.s.Gamess;
        const SceneState& sc = g.s.Scene;
        ASSERT_TRUE(gs.DipoleLoaded);
        // The origin is printed in bohr and must be brought to Angstrom like the atoms. -2 becomes
        // -1.058354498.
        const double ox = c.origin[0] * 0.529177249, oy = c.origin[1] * 0.529177249, oz = c.origin[2] * 0.529177249;
        EXPECT_NEAR(sc.DipoleOriginX, ox, 1e-12);
        EXPECT_NEAR(sc.DipoleOriginZ, oz, 1e-12);
        // The total is printed with six decimals: the root of 2 is read back as 1.414214, so the
        // tolerance is wider here than for the other values.
        EXPECT_NEAR(gs.DipoleTotal, c.moment[3], 1e-6);
        // The tip of the arrow is the origin in Angstrom plus the moment in Debye, taken number
        // for number without a scale factor.
        EXPECT_NEAR(gs.DipoleArrowWork1, ox + c.moment[0], 1e-12);
        EXPECT_NEAR(gs.DipoleArrowWork2, oy + c.moment[1], 1e-12);
        EXPECT_NEAR(gs.DipoleArrowWork3, oz + c.moment[2], 1e-12);
        EXPECT_NEAR(sc.DipoleAngle1, c.angle1, 1e-9);
        EXPECT_NEAR(sc.DipoleAngle2, c.angle2, 1e-9);
    }
}

TEST(GamessOutput, OneConectLinePerBondedAtom) {
    // Sulphur with six fluorines at 1.56 Angstrom (the fluorines 2.21 apart)
    // and a helium atom far away.
    const std::vector<std::string> atoms = {
        " S          16.0   0.0000000000   0.0000000000   0.0000000000",
        " F           9.0   1.5600000000   0.0000000000   0.0000000000",
        " F           9.0  -1.5600000000   0.0000000000   0.0000000000",
        " F           9.0   0.0000000000   1.5600000000   0.0000000000",
        " F           9.0   0.0000000000  -1.5600000000   0.0000000000",
        " F           9.0   0.0000000000   0.0000000000   1.5600000000",
        " F           9.0   0.0000000000   0.0000000000  -1.5600000000",
        " HE          2.0   9.0000000000   0.0000000000   0.0000000000",
    };
    GamessSession g;
    // The block is given twice because the first one is not a step; one step file comes out.
    vxtest::WriteText(g.home / "sf6.out", " EXECUTION OF GAMESS BEGUN\n" + Block(atoms) + Block(atoms));
    g.Load(g.home / "sf6.out");
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 8);
    StringList step;
    ASSERT_TRUE(LoadLines(g.StepFolder() / "Opt_1.pdb", step));
    StringList conect;
    for (const auto& l : step)
        if (l.starts_with("CONECT")) conect.push_back(l);
    // Seven records for eight atoms: sulphur and the fluorines have one each, the helium atom has
    // no bond and gets none.
    ASSERT_EQ(conect.size(), 7u);
    // All six partners stand on one line. The usual PDB record has room for four, so a reader that
    // splits longer lists would give two records here.
    EXPECT_EQ(conect[0], "CONECT    1    2    3    4    5    6    7");
    // Atoms 2 to 7 name sulphur as their one partner. The four blanks fill a five-character field
    // and are right for one-digit numbers alone.
    for (size_t i = 1; i < 7; ++i) EXPECT_EQ(conect[i], "CONECT" + std::string(4, ' ') + std::to_string(i + 1) + "    1");
    // Each bond counts once, although the file names it from both ends.
    EXPECT_EQ(g.s.Mol.BondCount, 6);
}

TEST(GamessOutput, EnergyChangeWindowClosesBeforeTheStepsAreReplaced) {
    for (bool open : {false, true}) {
        GamessSession g;
        int closed = 0;
        // Stands in for the window: it counts the call and enables the menu item again, as closing
        // the window would.
        g.s.Gamess.Form100Close = [&] {
            ++closed;
            g.s.Menu.SetEnabled("SummarizeEnergyChangesDuring1", true);
        };
        // A disabled menu item is the sign that the window is open. With the item enabled the
        // loader must not ask for a close.
        g.s.Menu.SetEnabled("SummarizeEnergyChangesDuring1", !open);
        vxtest::WriteText(g.home / "w.out", WaterOutput(3));
        g.Load(g.home / "w.out");
        EXPECT_EQ(closed, open ? 1 : 0);
        EXPECT_EQ(g.StepFiles(), 2);
    }
}

TEST(GamessOutput, FmoOptimisationEnergiesAndGradients) {
    // The FMO text holds this geometry four times, and its first is not a step, so three steps are
    // left.
    const std::string geometry = Block({kO, kH1, kH2});
    const std::string fmo =
        " $CONTRL RUNTYP=OPTIMIZE $END\n   Fragment Molecular Orbital (FMO) method\n"
        " NSERCH:   0  E=     -228.2837744811  GRAD. MAX=  0.0227530  R.M.S.=  0.0081880\n" +
        geometry + " NSERCH:   1  E=     -228.2900000000\n"
        "          MAXIMUM GRADIENT = 0.0200000    RMS GRADIENT = 0.0080000\n" +
        geometry + "          MAXIMUM GRADIENT = 0.0100000    RMS GRADIENT = 0.0040000\n" + geometry +
        " NSERCH=   2  ENERGY=" + std::string(11, ' ') + "-228.2950000000\n" + geometry;
    // RUNTYP below the first mention of the method does not make an FMO optimisation.
    const std::string notOptimisation =
        "   Fragment Molecular Orbital (FMO) method\n $CONTRL RUNTYP=OPTIMIZE $END\n" + geometry + geometry;
    // The same two lines in reverse order: RUNTYP=OPTIMIZE has to stand above the mention of the
    // method to count.
    EXPECT_FALSE(ParseAllGamessGeom(SplitLines(notOptimisation), true, false, false, false).FmoOptimization);

    const GamessGeometry geom = ParseAllGamessGeom(SplitLines(fmo), true, false, false, false);
    ASSERT_TRUE(geom.FmoOptimization);
    ASSERT_EQ(geom.Steps.size(), 3u);
    vxtest::TempDir home;
    Session s{home.path()};
    s.Menu.SetChecked("Verbose1", true);
    // A leftover from an earlier output, which has to be gone after the load because this text has
    // no MP2 energies.
    s.Gamess.EnergyChangeList2 = {"-1"};
    // Works from the parsed geometry, so no output file is needed here.
    LoadALLGamessGeom(s, geom);
    const GamessState& gs = s.Gamess;
    // The third step finds no energy line above it before the second step's block.
    EXPECT_EQ(gs.EnergyChangeList1, (StringList{"-228.2900000000", "-228.2950000000"}));
    EXPECT_TRUE(gs.EnergyChangeList2.empty());
    // Gradient lines stand above the second and third geometry, which gives two entries. The GRAD.
    // MAX of 0.0227530 on the first NSERCH line belongs to the skipped geometry and does not
    // appear.
    EXPECT_EQ(gs.EnergyChangeList3, (StringList{"0.0200000", "0.0100000"}));
    EXPECT_EQ(gs.EnergyChangeList4, (StringList{"0.0080000", "0.0040000"}));
    // Largest and smallest of the two energies, not first and last by position: -228.29 lies above
    // -228.295.
    EXPECT_EQ(gs.LastTotalEnergy, -228.29);
    EXPECT_EQ(gs.LastEnergy2, -228.295);
    EXPECT_EQ(gs.LastEnergy5, 0.02);
    EXPECT_EQ(gs.LastEnergy8, 0.004);
    EXPECT_TRUE(s.log.Contains("Retrieving Final Energy for FMO Normal Gamess Optimization..."));
    EXPECT_TRUE(s.log.Contains("Final Energy : -228.2950000000"));
    // All three steps get a file, even though just two of them have an energy.
    EXPECT_EQ(gs.EnergyChangeFiles.size(), 3u);
}
