// Firefly relaxed PES scans (point lines, point files, tables, energies, cut
// and garbled outputs, refused programs) and the last geometry of an
// unconverged search, against Debian's cclib on real outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "TestSupport.h"
#include "app/Commands.h"
#include "common/FileText.h"
#include "io/CclibScript.h"
#include "io/LoadDispatch.h"
#include "gamess/PesScanOutput.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// The scan fixture: water, the first O-H distance 0.90 to 1.10 in five
// points; a "SUBJECT TO" line after the second marker; the fourth point has
// no energy line of its own.
const double kScanX[5] = {0.90, 0.95, 1.00, 1.05, 1.10};

// A session that already holds a water model, so a refused load has something to keep and an
// accepted one something to replace. The folder is declared before the session because members are
// built in that order: the session takes its path from the folder, and at the end the session is
// destroyed first and the folder last.
struct PesSession {
    vxtest::TempDir home;
    Session s{home.path()};
    PesSession() {
        s.Set.onlySymUnique = false;
        // The first hydrogen stands at 0.96, a distance that no point of the scan fixture has. A
        // model left over from here therefore cannot pass for the loaded first point at 0.90.
        vxtest::WriteText(home / "w.xyz", "3\n\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n");
        s.Load.CurrentFileName = (home / "w.xyz").string();
        SelectLoadEngine(s);
    }
    // The loader gets its path from the session and not as an argument, so the name must be set
    // before the call. The same holds for onlySymUnique: a test that needs another value sets it
    // before calling this.
    void Load(const fs::path& p) {
        s.Load.CurrentFileName = p.string();
        LoadGAMESS_PESScan(s);
    }
    fs::path Folder() const { return home / "PDB" / "PESResults"; }
    // Counts the point files in the result folder. "PESResultsList.txt" does not count, as its
    // fourth character is "R" and not "_". The result is also 0 when the folder does not exist;
    // directory_iterator would throw on it.
    int PointFiles() const {
        int n = 0;
        if (fs::exists(Folder()))
            for (const auto& e : fs::directory_iterator(Folder()))
                if (e.path().filename().string().starts_with("PES_")) ++n;
        return n;
    }
    fs::path Write(const std::string& name, const std::string& text) {
        vxtest::WriteText(home / name, text);
        return home / name;
    }
};

std::string ScanFixture() { return vxtest::ReadAll(vxtest::TestData("firefly_pes_scan.out")); }

// Changes the first occurrence only. Nesting two calls with the same text changes the first two
// occurrences, which the case with unequal points relies on. A text that is not found fails the
// test, because the case would otherwise run on the unchanged good output.
std::string Replaced(std::string t, const std::string& from, const std::string& to) {
    const size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) t.replace(at, from.size(), to);
    return t;
}

// The bond of the model between atoms a and b (from 1); -1 when none.
int ScanBondOf(const Molecule& m, int a, int b) {
    // A bond holds its atom numbers, counted from 1, in either order, so both directions are
    // compared. Finding the bond by its atoms keeps the tests independent of the order of the bond
    // list.
    for (int k = 0; k < m.BondCount; ++k)
        if ((m.BondList[0][size_t(k)] == a && m.BondList[1][size_t(k)] == b) ||
            (m.BondList[0][size_t(k)] == b && m.BondList[1][size_t(k)] == a))
            return k;
    return -1;
}

}  // namespace

TEST(PesScan, ExtractsEveryPointWithFilesTablesAndOneEnergyEach) {
    PesSession g;
    // Turned off by hand first, so finding it on at the end proves that the load switched it on.
    g.s.Menu.SetEnabled("PESScanViewer1", false);
    g.Load(vxtest::TestData("firefly_pes_scan.out"));
    const Molecule& m = g.s.Mol;
    const FrameState& f = g.s.Frames;
    // Stops the test on a wrong count, since the lines below index the atoms directly.
    ASSERT_EQ(m.MaxAtmNum, 3);
    // The first point is the model and the stationary-point set.
    EXPECT_NEAR(m.AtomX[1], 0.90, 1e-9);
    EXPECT_TRUE(m.HasStationaryPoint);
    EXPECT_EQ(m.StationaryX, (std::vector<double>{0.0, 0.90, -0.24}));
    // Base lines: the marker, shifted by one from the "SUBJECT TO" line on.
    EXPECT_EQ(f.PESLines, (StringList{"15", "34", "53", "69", "87"}));
    // One energy for each point, in scan order. The fourth point repeats the third one's
    // -76.0200000000, which keeps the entries in step with the point numbers instead of moving the
    // fifth energy up to the fourth place.
    EXPECT_EQ(f.PESEnergyList,
              (StringList{"-75.9900000000", "-76.0100000000", "-76.0200000000", "-76.0200000000", "-75.9800000000"}));
    EXPECT_EQ(f.PESPointCount, 5);
    for (const char* line : {"*** Firefly Output ***", "*** Equilibrium Geometry Located *** : Line 16",
                             "      SUBJECT TO THE CONSTRAINTS OF THE SCAN", "parsing Gamess.out ...",
                             "---Extracting Opt. Geom. from Relaxed PES Scan Output ---"})
        EXPECT_TRUE(g.s.log.Contains(line)) << line;
    // The point files and their list.
    EXPECT_EQ(g.PointFiles(), 5);
    // The names stand in scan order and each ends with CR LF, the last one too.
    EXPECT_EQ(vxtest::ReadAll(g.Folder() / "PESResultsList.txt"),
              "PES_1.pdb\r\nPES_2.pdb\r\nPES_3.pdb\r\nPES_4.pdb\r\nPES_5.pdb\r\n");
    const std::string p3 = vxtest::ReadAll(g.Folder() / "PES_3.pdb");
    EXPECT_EQ(p3.substr(0, 6), "HETATM");
    // The moving hydrogen of point 3, at kScanX[2] = 1.00, written with three decimals.
    EXPECT_NE(p3.find("   1.000   0.000   0.000"), std::string::npos) << p3;
    // One CONECT record carries both bonds of the oxygen, from atom 1 to atoms 2 and 3.
    EXPECT_NE(p3.find("\r\nCONECT    1    2    3\r\n"), std::string::npos) << p3;
    // The tables: every point's atoms and the O-H bond's length along the scan.
    ASSERT_EQ(f.PESX.size(), 5u);
    const int oh = ScanBondOf(m, 1, 2);
    // A missing bond gives -1, which as a size_t would index far outside the tables below.
    ASSERT_GE(oh, 0);
    for (size_t i = 0; i < 5; ++i) {
        ASSERT_EQ(f.PESX[i].size(), 3u);
        // The oxygen is at the origin and this hydrogen on the x axis, so its x value equals the
        // O-H length checked below: at i = 1 both are 0.95. The other hydrogen keeps y = 0.93 at
        // every point.
        EXPECT_NEAR(f.PESX[i][1], kScanX[i], 1e-12) << i;
        EXPECT_NEAR(f.PESY[i][2], 0.93, 1e-12) << i;
        ASSERT_EQ(f.PESBondLength[i].size(), size_t(m.BondCount));
        EXPECT_NEAR(f.PESBondLength[i][size_t(oh)], kScanX[i], 1e-12) << i;
        ASSERT_EQ(f.PESBondAngles[i].size(), 2u);
        EXPECT_NEAR(f.PESBondAngles[i][0][size_t(oh)], 90.0, 1e-9) << i;  // in the xy plane
    }
    EXPECT_TRUE(g.s.Menu.Enabled("PESScanViewer1"));
    EXPECT_FALSE(g.s.Menu.Enabled("Save"));
}

// Each case loads the good scan and then an altered output over it in the same session. Model,
// point files and tables must still be those of the first load, so nothing of a refused output may
// reach them, however far the reading got.
TEST(PesScan, RefusedOutputsKeepTheModelFilesAndTables) {
    const std::string good = ScanFixture();
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        bool message;
    } cases[] = {
        {"gamess-us",
         Replaced(Replaced(good, "Firefly version 8.0.1, build number 8540", "GAMESS VERSION = 1 MAY 2013 (R1)"),
                  "EXECUTION OF FIREFLY BEGUN", "EXECUTION OF GAMESS BEGUN"),
         {"*** GAMESS (US) Output***", "Warning: Load Firefly (PC GAMESS) output!"},
         false},
        {"not-gamess",
         Replaced(good, "EXECUTION OF FIREFLY BEGUN", "Entering Gaussian System"),
         {"Warning: Loaded file is not a GAMESS Output!", "Warning: There is no optimized geometry!"},
         false},
        {"letter-in-coordinate",
         Replaced(good, " H           1.0   1.0000000000", " H           1.0   1.00000x0000"),
         {"Warning: Line 60 of the output cannot be read (the X coordinate is not a number):  H           1.0   "
          "1.00000x0000   0.0000000000   0.0000000000"},
         true},
        {"unequal-points",
         Replaced(Replaced(good, " H           1.0  -0.2400000000   0.9300000000   0.0000000000\n\n", "\n"),
                  " H           1.0  -0.2400000000   0.9300000000   0.0000000000\n\n", "\n"),
         {"Warning: Scan point 3 at Line 51 holds 3 atoms, the first point 2."},
         true},
        {"energy-not-a-number",
         Replaced(good, "-76.0100000000 AFTER", "**************** AFTER"),
         {},
         true},
    };
    for (const Case& c : cases) {
        PesSession g;
        g.Load(vxtest::TestData("firefly_pes_scan.out"));
        ASSERT_EQ(g.PointFiles(), 5) << c.name;
        // Copies, not references: the second load works on the same session and would otherwise
        // change both sides of the comparison.
        const auto atoms = g.s.Mol.AtomX;
        const std::string file = vxtest::ReadAll(g.Folder() / "PES_2.pdb");
        const auto table = g.s.Frames.PESX;
        g.Load(g.Write(std::string(c.name) + ".out", c.text));
        for (const auto& line : c.lines) EXPECT_TRUE(g.s.log.Contains(line)) << c.name << ": " << line;
        EXPECT_TRUE(g.s.log.Contains("The model on the screen was kept.")) << c.name;
        EXPECT_EQ(g.s.scripted().messages.size(), c.message ? 1u : 0u) << c.name;
        EXPECT_EQ(g.s.Mol.AtomX, atoms) << c.name;
        // The number of files would stay at five if they were rewritten, so the content of one is
        // compared too.
        EXPECT_EQ(vxtest::ReadAll(g.Folder() / "PES_2.pdb"), file) << c.name;
        EXPECT_EQ(g.PointFiles(), 5) << c.name;
        EXPECT_EQ(g.s.Frames.PESX, table) << c.name;
        EXPECT_EQ(g.s.Frames.PESEnergyList.size(), 5u) << c.name;
    }
}

// An output that breaks off is not refused: the complete points load and a warning names the lost
// one. This differs from the cases above, where a fault inside the text rejects the whole output.
TEST(PesScan, CutScanLoadsItsCompletePointsAndReplacesTheOldSet) {
    const std::string good = ScanFixture();
    // Cut inside the last point's block, and right after the last marker.
    const size_t lastH = good.rfind(" H           1.0   1.1000000000");
    // The marker is 40 characters long, so a cut 45 characters after its start keeps it whole but
    // leaves no atom line behind it.
    const size_t lastMarker = good.rfind("***** EQUILIBRIUM GEOMETRY LOCATED *****");
    struct Case {
        const char* name;
        std::string text;
        // Null when the case expects no second log line.
        const char* extra;
    } cases[] = {
        {"in-block", good.substr(0, lastH + 30), nullptr},
        {"after-marker", good.substr(0, lastMarker + 45), "... but there is no coordinate."},
    };
    for (const Case& c : cases) {
        PesSession g;
        g.Load(vxtest::TestData("firefly_pes_scan.out"));
        ASSERT_EQ(g.PointFiles(), 5);
        g.Load(g.Write(std::string(c.name) + ".out", c.text));
        EXPECT_TRUE(g.s.log.Contains("Warning: Scan point 5 was cut off by the end of the file and was not loaded."))
            << c.name;
        if (c.extra) {
            EXPECT_TRUE(g.s.log.Contains(c.extra)) << c.name;
        }
        EXPECT_EQ(g.s.Frames.PESLines, (StringList{"15", "34", "53", "69"})) << c.name;
        EXPECT_EQ(g.s.Frames.PESEnergyList.size(), 4u) << c.name;
        EXPECT_EQ(g.s.Frames.PESX.size(), 4u) << c.name;
        // The first load left five files, so a count of four shows that the old set was removed
        // and not just written over. A leftover PES_5.pdb would pass for a point of the new scan.
        EXPECT_EQ(g.PointFiles(), 4) << c.name;
        EXPECT_FALSE(fs::exists(g.Folder() / "PES_5.pdb")) << c.name;
        EXPECT_EQ(g.s.Mol.MaxAtmNum, 3) << c.name;
    }
}

// A single located geometry becomes the model and one entry in the line list, but gives no file.
// The full scan loaded first leaves five files and filled tables, so the zero count and the empty
// table below show that the old scan was cleared.
TEST(PesScan, SinglePointWritesNoFileAndBuildsNoTables) {
    PesSession g;
    g.Load(vxtest::TestData("firefly_pes_scan.out"));
    ASSERT_EQ(g.PointFiles(), 5);
    // The output up to the end of the first point's block.
    const std::string good = ScanFixture();
    // The inner search finds the first marker and the outer one the next start of a search behind
    // it. Cutting there keeps exactly one marker, whatever search headings stand before it.
    const size_t second = good.find(" BEGINNING GEOMETRY SEARCH", good.find("EQUILIBRIUM GEOMETRY LOCATED"));
    g.Load(g.Write("one.out", good.substr(0, second) + " EXECUTION OF FIREFLY TERMINATED NORMALLY\n"));
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
    EXPECT_NEAR(g.s.Mol.AtomX[1], 0.90, 1e-9);
    EXPECT_EQ(g.s.Frames.PESLines, (StringList{"15"}));
    EXPECT_EQ(g.s.Frames.PESPointCount, 1);
    EXPECT_EQ(g.PointFiles(), 0);
    EXPECT_TRUE(g.s.Frames.PESX.empty());
    EXPECT_FALSE(g.s.Menu.Enabled("PESScanViewer1"));
}

TEST(PesScan, MenuItemOpensItsOwnDialog) {
    PesSession g;
    const MenuItem* item = g.s.Menu.Find("LoadNewPCGAMESSOutputoutforPESScan1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption, "Extract Optimized Geometries from Firefly Relaxed PES Scan ( *.out ) ");
    g.s.Set.Gamess = g.home.str();
    // The answer that the scripted file dialog will give; it has to be queued before the command
    // runs.
    g.s.scripted().fileNames.push_back(vxtest::TestData("firefly_pes_scan.out").string());
    FindCommand("LoadNewPCGAMESSOutputoutforPESScan1")(g.s);
    ASSERT_EQ(g.s.scripted().dialogs.size(), 1u);
    // A dialog is recorded as its title and its start folder with a bar between them, so this one
    // line checks both the title and that Set.Gamess gives the folder.
    EXPECT_EQ(g.s.scripted().dialogs[0],
              "Extract Opt. Geom. from Firefly (PC GAMESS) Relaxed PES Scan Output|" + g.home.str());
    EXPECT_EQ(g.s.Frames.PESPointCount, 5);
    EXPECT_EQ(g.s.Set.Gamess, g.home.str());  // the folder does not follow the file
}

namespace {

// One complete block of two atoms with the hydrogen at 0.95, followed by the tail. The tails with
// a second block put that hydrogen at 0.97, so the x value tells which block was taken.
std::string LastGeometryOutput(const std::string& tail) {
    return " Firefly version 8.0.1\n EXECUTION OF FIREFLY BEGUN\n"
           " COORDINATES OF ALL ATOMS ARE (ANGS)\n   ATOM   CHARGE       X              Y              Z\n"
           " ------------------------------------------------------------\n"
           " O           8.0   0.0000000000   0.0000000000   0.0000000000\n"
           " H           1.0   0.9500000000   0.0000000000   0.0000000000\n\n" +
           tail;
}

}  // namespace

TEST(LastGeometry, MarkerCutAndNoMarkerCases) {
    // Expected are the number of atoms, the x value of the second atom and one of the notes. The
    // last complete block wins: 0.97 when both are whole, 0.95 when the second breaks off. The
    // input geometry in bohr is converted, 2.0 becoming 2 * 0.529177249 = 1.058354498.
    struct Case {
        const char* name;
        std::string text;
        size_t atoms;
        double x2;
        const char* line;
    } cases[] = {
        // The report within the last eight lines: nothing to read.
        {"marker-at-end", LastGeometryOutput(" **** THE GEOMETRY SEARCH IS NOT CONVERGED! ****\n\n THE NEXT PREDICTED\n"), 0, 0,
         "... but there is no coordinate."},
        // No report: the last block; one cut by the end of the file gives way.
        {"no-marker",
         LastGeometryOutput(" COORDINATES OF ALL ATOMS ARE (ANGS)\n   ATOM   CHARGE       X\n ---\n"
                            " O           8.0   0.0000000000   0.0000000000   0.0000000000\n"
                            " H           1.0   0.9700000000   0.0000000000   0.0000000000\n\n"),
         2, 0.97, " Optimization is NOT finished."},
        {"no-marker-cut",
         LastGeometryOutput(" COORDINATES OF ALL ATOMS ARE (ANGS)\n   ATOM   CHARGE       X\n ---\n"
                            " O           8.0   0.0000000000   0.0000000000   0.0000000000\n"
                            " H           1.0   0.97000"),
         2, 0.95, "Warning: The last geometry was cut off by the end of the file and was not loaded."},
        // Only the input geometry, in bohr.
        {"bohr",
         " EXECUTION OF FIREFLY BEGUN\n ATOM      ATOMIC                      COORDINATES (BOHR)\n"
         "           CHARGE         X                   Y                   Z\n"
         " O           8.0     0.0000000000        0.0000000000        0.0000000000\n"
         " H           1.0     2.0000000000        0.0000000000        0.0000000000\n\n",
         2, 2 * 0.529177249, " But I try to retrieve the last data. "},
    };
    for (const Case& c : cases) {
        const GamessLastGeometry g = LoadNotConvergedGamessOutput(SplitLines(c.text), false);
        // A missing, cut or unconverged geometry is told in the notes; the error text stays empty
        // in all four cases.
        EXPECT_TRUE(g.Error.empty()) << c.name << ": " << g.Error;
        ASSERT_EQ(g.Element.size(), c.atoms) << c.name;
        // The case without atoms has no second x value to read.
        if (c.atoms) {
            EXPECT_NEAR(g.X[1], c.x2, 1e-12) << c.name;
        }
        EXPECT_NE(std::find(g.Notes.begin(), g.Notes.end(), c.line), g.Notes.end()) << c.name;
    }
    // Through the loader: no coordinate keeps the model.
    PesSession p;
    // The model here is the water of the fixture, and a result of zero atoms must not empty it.
    const auto atoms = p.s.Mol.AtomX;
    p.Load(p.Write("end.out", cases[0].text));
    EXPECT_TRUE(p.s.log.Contains("... but there is no coordinate."));
    EXPECT_TRUE(p.s.log.Contains("MaxAtmNum = 0 : There is no atom!"));
    EXPECT_EQ(p.s.Mol.AtomX, atoms);
}

namespace {

// The first argument is the file to write, the others are the outputs to read. Each output gives
// one "file" line and then an "atom" line for each atom of its last geometry; the leading word is
// what the test below uses to tell the two apart.
const char* kLastGeometryScript = R"(import sys
import cclib
with open(sys.argv[1], 'w') as out:
    for path in sys.argv[2:]:
        d = cclib.io.ccread(path)
        out.write('file %s\n' % path)
        for p in d.atomcoords[-1]:
            out.write('atom %r %r %r\n' % (p[0], p[1], p[2]))
)";

}  // namespace

TEST(LastGeometry, UnconvergedRealOutputsGiveCclibsLastGeometry) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const std::vector<std::string> files{"firefly/c1opt.gms", "firefly/dvb_gopt_a_unconverged.out"};
    const auto out = vxtest::RunCclibScript(kLastGeometryScript, files);
    if (!out) GTEST_SKIP() << "cclib for Debian's python3 (python3-cclib) is not installed: scripts/setup installs it";
    std::map<std::string, std::vector<std::array<double, 3>>> cc;
    // Points at the list of the file being read. Elements of a std::map stay in place when others
    // are added, so the pointer holds until the next "file" line replaces it.
    std::vector<std::array<double, 3>>* cur = nullptr;
    for (const auto& line : *out) {
        std::istringstream w(line);
        std::string kind;
        w >> kind;
        if (kind == "file") {
            std::string path;
            w >> path;
            cur = &cc[path];
        } else if (cur) {
            std::array<double, 3> p{};
            w >> p[0] >> p[1] >> p[2];
            cur->push_back(p);
        }
    }
    // The second output has 20 atoms, 10 of them symmetry-unique, so the setting changes its
    // count; the first gives 6 atoms with either setting.
    struct Case {
        const char* file;
        bool onlySymUnique;
        int atoms;
    } cases[] = {
        {"firefly/c1opt.gms", false, 6},
        {"firefly/c1opt.gms", true, 6},
        {"firefly/dvb_gopt_a_unconverged.out", false, 20},
        {"firefly/dvb_gopt_a_unconverged.out", true, 10},
    };
    for (const Case& c : cases) {
        // The index operator makes an empty entry for an unknown path. The check after it turns
        // that into a failure, where the loops below would otherwise run without anything to
        // compare with.
        const auto& want = cc[vxtest::SharedData(c.file).string()];
        ASSERT_FALSE(want.empty()) << c.file;
        PesSession g;
        g.s.Set.onlySymUnique = c.onlySymUnique;
        g.Load(vxtest::SharedData(c.file));
        const Molecule& m = g.s.Mol;
        ASSERT_EQ(m.MaxAtmNum, c.atoms) << c.file << " " << c.onlySymUnique;
        EXPECT_TRUE(g.s.log.Contains(" Finished but Geometry Search is NOT Converged !! ")) << c.file;
        EXPECT_FALSE(m.HasStationaryPoint) << c.file;
        EXPECT_EQ(g.PointFiles(), 0) << c.file;
        EXPECT_FALSE(g.s.Menu.Enabled("PESScanViewer1")) << c.file;
        // All atoms: cclib's last geometry atom by atom; the symmetry-unique
        // block: each atom one of cclib's (the model's 3 decimals).
        for (int i = 0; i < m.MaxAtmNum; ++i) {
            const double x = m.AtomX[size_t(i)], y = m.AtomY[size_t(i)], z = m.AtomZ[size_t(i)];
            // Equal counts mean the same atoms in the same order, so they are compared by index.
            // The tolerance of 5e-4 is half a unit of the third decimal, the most that rounding to
            // three decimals can move a value.
            if (size_t(m.MaxAtmNum) == want.size()) {
                EXPECT_NEAR(x, want[size_t(i)][0], 5e-4) << c.file << " atom " << i + 1;
                EXPECT_NEAR(y, want[size_t(i)][1], 5e-4) << c.file << " atom " << i + 1;
                EXPECT_NEAR(z, want[size_t(i)][2], 5e-4) << c.file << " atom " << i + 1;
            } else {
                bool found = false;
                for (const auto& p : want)
                    found = found || (std::fabs(p[0] - x) < 5e-4 && std::fabs(p[1] - y) < 5e-4 && std::fabs(p[2] - z) < 5e-4);
                EXPECT_TRUE(found) << c.file << " unique atom " << i + 1;
            }
        }
        if (c.atoms == 10) {
            EXPECT_TRUE(g.s.log.Contains("*** Only SYMMETRY UNIQUE ATOMS are shown ***"));
            EXPECT_NEAR(m.AtomX[0], -0.2897261350, 5e-4);  // the unique block's first atom
        }
    }
}

TEST(PesScan, RealFireflyOptimisationIsOnePointOfTheSymmetryUniqueLayout) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const fs::path file = vxtest::SharedData("firefly/dvb_gopt_a.out");
    for (const bool onlySymUnique : {false, true}) {
        // The output loader's model of the same output is the yardstick.
        PesSession want;
        want.s.Set.onlySymUnique = onlySymUnique;
        want.s.Load.CurrentFileName = file.string();
        SelectLoadEngine(want.s);
        PesSession g;
        g.s.Set.onlySymUnique = onlySymUnique;
        g.Load(file);
        const Molecule& m = g.s.Mol;
        ASSERT_EQ(m.MaxAtmNum, onlySymUnique ? 10 : 20);
        // Compared without a tolerance: both loaders have to arrive at identical numbers, rounding
        // included, and not just at close ones.
        EXPECT_EQ(m.AtomX, want.s.Mol.AtomX);
        EXPECT_EQ(m.AtomY, want.s.Mol.AtomY);
        EXPECT_EQ(m.StationaryX, want.s.Mol.StationaryX);
        EXPECT_TRUE(g.s.log.Contains("*** Coordinates of Symmetry Unique were found. ***"));
        // The line about finding the symmetry-unique block appears with both settings, while this
        // one must follow the setting.
        EXPECT_EQ(g.s.log.Contains("*** Only SYMMETRY UNIQUE ATOMS are shown ***"), onlySymUnique);
        EXPECT_EQ(g.s.Frames.PESLines.size(), 1u);
        EXPECT_EQ(g.PointFiles(), 0);
    }
}
