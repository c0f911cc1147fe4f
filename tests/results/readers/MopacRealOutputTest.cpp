// Real MOPAC outputs: the stored ones against Debian's cclib, and jobs of
// Debian's mopac run here and loaded back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "io/CclibScript.h"
#include "io/SessionForLoads.h"
#include "results/readers/MopacOutput.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// True only when every named file exists in the shared data; an empty list also gives true, since
// all_of holds for no elements.
bool RealHaveShared(std::initializer_list<const char*> names) {
    return std::all_of(names.begin(), names.end(), [](const char* n) { return fs::exists(vxtest::SharedData(n)); });
}

// Reads doubles separated by blanks and stops at the first word that is not a number or at the end
// of the line. An empty line gives an empty vector, which is what the cclib script writes for a
// file without orbital energies.
std::vector<double> RealNumbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

// cclib's last geometry (one atom a line) and first orbital energy set.
constexpr const char* kCclibGeometry =
    "import sys, cclib\n"
    "out = open(sys.argv[1], 'w')\n"
    "for f in sys.argv[2:]:\n"
    "    d = cclib.io.ccread(f)\n"
    "    c = d.atomcoords[-1] if hasattr(d, 'atomcoords') else []\n"
    "    out.write('%d\\n' % len(c))\n"
    "    for a in c: out.write('%.10f %.10f %.10f\\n' % tuple(a))\n"
    "    e = d.moenergies[0] if hasattr(d, 'moenergies') else []\n"
    "    out.write(' '.join('%.6f' % x for x in e) + '\\n')\n";

// Logged compares whole lines, so leading blanks count, and it searches the log from its start: a
// line left by an earlier load in the same session also matches.
struct MopacRealSession : vxtest::SaveSession {
    void Drop(const fs::path& p) { Load(p); }
    bool Logged(const std::string& line) const {
        const auto& l = s.log.Lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
};

// Runs Debian's mopac on `deck` in `dir` as "<name>.mop"; false when it
// is missing or failed to start.
bool RunMopac(const fs::path& dir, const std::string& name, const std::string& deck) {
    vxtest::WriteText(dir / (name + ".mop"), deck);
    // The exit status is not looked at. A job that MOPAC refuses still leaves an .out file, and
    // the test of the bad keyword below needs that to count as a run.
    const auto r = vx::RunAndWait("/usr/bin/mopac", {(dir / (name + ".mop")).string()});
    return r.started && fs::exists(dir / (name + ".out"));
}

// A MOPAC deck opens with three lines, the keywords, a title and a comment, and the atoms follow.
// The comment line is left blank here; without it the first atom would be taken for the comment.
std::string RealDeck(const std::string& keywords, const std::vector<std::string>& atoms) {
    std::string t = keywords + "\nmade by the tests\n\n";
    for (const auto& a : atoms) t += a + "\n";
    return t;
}

}  // namespace

TEST(MopacRealOutput, StoredGeometriesMatchCclib) {
    const std::vector<std::string> files = {"mopac/dvb_gopt.out", "mopac/VECTORS.out", "mopac/benzene.out",
                                            "mopac/fecl6.out",    "mopac/o2_trip.out", "mopac/EIGEN.out"};
    // One missing file skips the whole test, because the script gets the full list and its answers
    // are then read back in the order of that list.
    for (const auto& f : files)
        if (!fs::exists(vxtest::SharedData(f))) GTEST_SKIP() << f << " is not in the shared data";
    const auto cc = vxtest::RunCclibScript(kCclibGeometry, files);
    if (!cc) GTEST_SKIP() << "cclib for Debian's python3 (python3-cclib) is not installed";
    // Runs through the script's answer for all files together. Each file takes n + 2 lines: the
    // atom count, n lines of coordinates and one line of energies.
    size_t line = 0;
    for (const auto& f : files) {
        MopacRealSession m;
        m.Drop(vxtest::SharedData(f));
        const size_t n = size_t(std::stoi((*cc)[line++]));
        // An ASSERT, since a different count would send the loop below past the end of the model's
        // coordinates.
        ASSERT_EQ(size_t(m.s.Mol.MaxAtmNum), n) << f;
        for (size_t a = 0; a < n; ++a) {
            const auto xyz = RealNumbers((*cc)[line++]);
            // The script prints ten decimals, so its rounding (at most 5e-11) lies well inside the
            // tolerance of 1e-8.
            EXPECT_NEAR(m.s.Mol.LongX[a], xyz[0], 1e-8) << f << " atom " << a;
            EXPECT_NEAR(m.s.Mol.LongY[a], xyz[1], 1e-8) << f << " atom " << a;
            EXPECT_NEAR(m.s.Mol.LongZ[a], xyz[2], 1e-8) << f << " atom " << a;
        }
        // Taken for each file, also where it is empty or not used. Left unread, it would be parsed
        // as the atom count of the next file.
        const auto energies = RealNumbers((*cc)[line++]);
        if (f == "mopac/VECTORS.out") {
            const OrbitalState& o = m.s.Orbitals;
            EXPECT_TRUE(o.MOIsUHF);
            EXPECT_EQ(o.MOBetaRowOffset, 2);
            EXPECT_EQ(o.NumMOAlpha, 17);
            // Orbitals 2 to 17 are sixteen for each spin, so the two sets make 32 rows, each with
            // 20 coefficients.
            ASSERT_EQ(o.MOCoef.size(), 32u);
            EXPECT_EQ(o.MOCoef[0].size(), 20u);
            // The stored energies begin at orbital 2 while cclib's list begins at orbital 1, hence
            // the two shifts: orbital 2 compares MOEnergy[0] with energies[1], and orbital 17
            // compares MOEnergy[15] with energies[16].
            for (int mo = 2; mo <= 17; ++mo)
                EXPECT_NEAR(o.MOEnergy[size_t(mo - 2)], energies[size_t(mo - 1)], 1e-3) << "MO " << mo;
            EXPECT_TRUE(m.s.Menu.Enabled("MolecularOrbitalViewer1"));
        } else {
            EXPECT_TRUE(m.Logged("*** No Molecular Orbital or Fail to Read ***")) << f;
        }
    }
    // A run of version 23, named only by "MOPAC v23" in its banner.
    if (fs::exists(vxtest::SharedData("mopac/Locate_TS.out"))) {
        MopacRealSession m;
        m.Drop(vxtest::SharedData("mopac/Locate_TS.out"));
        EXPECT_GT(m.s.Mol.MaxAtmNum, 0);
        EXPECT_TRUE(m.Logged("*** No Molecular Orbital or Fail to Read ***"));
    }
}

TEST(MopacRealOutput, HeadedFinalBlocksOfNewerVersions) {
    // Force runs of Debian's mopac (tests/data, four decimals in 56 columns)
    // and of MOPAC2016 (50 columns): the last block of coordinates stands
    // under a "NO. ATOM" header.
    struct Case {
        fs::path file;
        std::vector<std::string> elements;
        std::vector<std::array<double, 3>> xyz;
    };
    // The coordinates are written as the outputs print them, to four decimals at most, so they can
    // be compared as equal doubles. The oxygen's 0.0015 and 0.0019 are the rounded 0.001451855 and
    // 0.001934599 that the job run further down gives for the same water.
    const Case cases[] = {
        {vxtest::TestData("mopac_force_water.out"),
         {"O", "H", "H"},
         {{0.0015, 0.0019, 0}, {0.9564, -0.0033, 0}, {-0.2422, 0.9255, 0}}},
        {vxtest::TestData("mopac_force_ammonium.out"),
         {"N", "H", "H", "H", "H"},
         {{0, 0, 0}, {1.03, 0, 0}, {-0.343, 0.971, 0}, {-0.343, -0.486, 0.841}, {-0.343, -0.486, -0.841}}},
        {vxtest::SharedData("mopac/h2o-force.out"),
         {"O", "H", "H"},
         {{0, 0, 0}, {0.9566, 0, 0}, {-0.2508, 0.9215, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        // An absent file passes over its own case only. GTEST_SKIP would end the test here and
        // lose the refusal check after the loop.
        if (!fs::exists(c.file)) {
            std::printf("skipped: %s is absent\n", c.file.string().c_str());
            continue;
        }
        MopacRealSession m;
        m.Drop(c.file);
        EXPECT_FALSE(m.Logged("*** No optimized geometry found ***"));
        ASSERT_EQ(m.s.Mol.MaxAtmNum, int(c.elements.size()));
        for (size_t a = 0; a < c.elements.size(); ++a) {
            EXPECT_EQ(m.s.Mol.AtomElement[a], c.elements[a]) << "atom " << a + 1;
            EXPECT_DOUBLE_EQ(m.s.Mol.LongX[a], c.xyz[a][0]) << "atom " << a + 1;
            EXPECT_DOUBLE_EQ(m.s.Mol.LongY[a], c.xyz[a][1]) << "atom " << a + 1;
            EXPECT_DOUBLE_EQ(m.s.Mol.LongZ[a], c.xyz[a][2]) << "atom " << a + 1;
        }
    }

    // A headed block with a line that holds no coordinates is refused by its
    // line, and the model stays.
    std::string text;
    ASSERT_TRUE(ReadWholeFile(vxtest::TestData("mopac_force_water.out"), text));
    // The row as it stands in the stored output. The replacement drops only the third coordinate
    // and keeps the line itself, so the line numbers of the file do not move and the warning can
    // be checked with its number.
    const std::string atom2 = "     2         H          0.9564     -0.0033      0.0000";
    // Needed before the replace: with the row not found, replace would get npos as its position
    // and throw.
    ASSERT_NE(text.find(atom2), std::string::npos);
    text.replace(text.find(atom2), atom2.size(), "     2         H          0.9564     -0.0033");
    vxtest::TempDir dir;
    vxtest::WriteText(dir / "cut.out", text);
    MopacRealSession m;
    // Ammonium goes in first because its five atoms differ from the three of water. Had the
    // refused file touched the model, the count at the end would not be 5.
    m.Drop(vxtest::TestData("mopac_force_ammonium.out"));
    ASSERT_EQ(m.s.Mol.MaxAtmNum, 5);
    m.Drop(dir / "cut.out");
    EXPECT_TRUE(m.Logged("Warning: MOPAC output, Line 36: an atom line of the geometry block holds no number, symbol and "
                         "three coordinates."));
    EXPECT_EQ(m.s.Mol.MaxAtmNum, 5);
}

TEST(MopacRealOutput, StoredForceRuns) {
    if (!RealHaveShared({"mopac/h2o-force.out", "mopac/test01.out"}))
        GTEST_SKIP() << "mopac/h2o-force.out and mopac/test01.out are not in the shared data";
    MopacRealSession m;
    // The queued name is the file that the loader call after it reads, so each call needs its own
    // push before it.
    m.s.scripted().fileNames.push_back(vxtest::SharedData("mopac/h2o-force.out").string());
    LoadMOPACOutput4NormalMode(m.s);
    const VibrationTables& v = m.s.Vib;
    EXPECT_EQ(v.VibFrequency, (std::vector<double>{1397.9, 2809.4, 2857.2}));
    EXPECT_EQ(v.VibIRIntensity, (std::vector<double>{0.5294, 1.2584, 0.3915}));
    ASSERT_EQ(m.s.Mol.MaxAtmNum, 3);
    // This road ends with other coordinates than the model road: for the same file the test above
    // expects the oxygen at x = 0, and here it is -0.0395.
    EXPECT_DOUBLE_EQ(m.s.Mol.LongX[0], -0.0395);
    EXPECT_DOUBLE_EQ(v.VibModeDX[1][1], 0.4762);
    // EXPECT_DOUBLE_EQ counts -0.0 and 0.0 as equal, so the sign of the zero is not held by this
    // line.
    EXPECT_DOUBLE_EQ(v.VibModeDZ[2][2], -0.0);

    // A MOPAC 6 banner that the version tests do not know: nothing changes.
    const int atoms = m.s.Mol.MaxAtmNum;
    m.s.scripted().fileNames.push_back(vxtest::SharedData("mopac/test01.out").string());
    LoadMOPACOutput4NormalMode(m.s);
    EXPECT_TRUE(m.Logged("Warning: No harmonic frequency"));
    EXPECT_TRUE(m.Logged("Warning: Loaded file does NOT contain Frequencies."));
    // The session is the one that loaded the water, so the atom count and the three frequencies
    // checked here are those of the first load.
    EXPECT_EQ(m.s.Mol.MaxAtmNum, atoms);
    EXPECT_EQ(m.s.Vib.VibFrequency.size(), 3u);
}

// A force run heads its normal coordinates "EIGENVECTORS" and "ASSOCIATED
// EIGENVECTORS": no orbital blocks, so the model road loads it without a
// warning, from its menu item and from File > Open alike.
TEST(MopacRealOutput, AForceRunLoadsWithoutWarnings) {
    if (!RealHaveShared({"mopac/h2o-force.out"})) GTEST_SKIP() << "mopac/h2o-force.out is not in the shared data";
    const fs::path file = vxtest::SharedData("mopac/h2o-force.out");
    // A fresh session for each road, so that the log searched below holds the lines of one load
    // only.
    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "Load MOPAC output" : "File > Open");
        MopacRealSession m;
        if (menu) {
            // The menu loader takes its file from CurrentFileName, where the normal mode loader is
            // fed through the scripted names.
            m.s.Load.CurrentFileName = file.string();
            LoadMOPACOutput4OptGeometry(m.s);
        } else {
            m.Drop(file);
        }
        ASSERT_EQ(m.s.Mol.MaxAtmNum, 3);
        const auto& l = m.s.log.Lines();
        // Looks for lines that begin with "Warning"; on a failure the whole log is printed to show
        // which one it was.
        EXPECT_TRUE(std::none_of(l.begin(), l.end(), [](const std::string& x) { return x.starts_with("Warning"); }))
            << JoinLines(l, "\n");
        EXPECT_TRUE(m.Logged("This output holds no eigenvectors: MOPAC writes them when the job has the VECTORS keyword."));
        EXPECT_TRUE(m.Logged("Total : 2.131 Debye"));
    }
}

// The jobs build on each other in one session: run b takes its atoms from the model that run a
// left, and the refused job must leave the model of run b in place. The chlorine and open-shell
// jobs have sessions of their own.
TEST(MopacRealOutput, JobsOfDebiansMopac) {
    if (!fs::exists("/usr/bin/mopac")) GTEST_SKIP() << "Debian's mopac is not installed (scripts/setup installs it)";
    vxtest::TempDir dir;
    // A: the optimised water with its orbitals.
    ASSERT_TRUE(RunMopac(dir.path(), "a", RealDeck("PM7 VECTORS ALLVEC",
                                                {"O 0.0 1 0.0 1 0.0 1", "H 0.96 1 0.0 1 0.0 1", "H -0.24 1 0.93 1 0.0 1"})));
    MopacRealSession m;
    m.Drop(dir.path() / "a.out");
    ASSERT_EQ(m.s.Mol.MaxAtmNum, 3);
    // The 1 after each coordinate in the deck lets MOPAC optimise it, so these are the relaxed
    // positions and not the 0.96 and 0.93 of the input. They are held to nine decimals.
    const double want[3][3] = {{0.001451855, 0.001934599, 0}, {0.956444863, -0.003254647, 0},
                               {-0.242229372, 0.925546782, 0}};
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(m.s.Mol.LongX[size_t(a)], want[a][0], 1e-9);
        EXPECT_NEAR(m.s.Mol.LongY[size_t(a)], want[a][1], 1e-9);
        EXPECT_NEAR(m.s.Mol.LongZ[size_t(a)], want[a][2], 1e-9);
    }
    // The archive's final geometry (8 decimals) and HOMO are the same.
    StringList arc;
    ASSERT_TRUE(LoadLines(dir.path() / "a.arc", arc));
    const auto fin = std::find_if(arc.begin(), arc.end(),
                                  [](const std::string& l) { return l.find("FINAL GEOMETRY OBTAINED") != std::string::npos; });
    // The atoms stand on the fourth to sixth lines after the heading. The test also fails when the
    // heading is not found: fin is then the end, and size + 7 is not below size.
    ASSERT_LT(fin - arc.begin() + 7, arc.end() - arc.begin());
    for (int a = 0; a < 3; ++a) {
        const std::string& l = *(fin + 4 + a);
        std::istringstream in(l);
        // f1 to f3 take the optimisation flag that follows each coordinate in the archive, so that
        // y and z are read from the right words.
        std::string el, f1, f2, f3;
        double x, y, z;
        in >> el >> x >> f1 >> y >> f2 >> z >> f3;
        EXPECT_EQ(el, m.s.Mol.AtomElement[size_t(a)]);
        EXPECT_NEAR(m.s.Mol.LongX[size_t(a)], x, 1e-8);
        EXPECT_NEAR(m.s.Mol.LongY[size_t(a)], y, 1e-8);
        EXPECT_NEAR(m.s.Mol.LongZ[size_t(a)], z, 1e-8);
    }
    // Stays 0 when the archive has no such line, and the comparison with -12.114 below then fails.
    // The first number after the equals sign is the HOMO, the second the LUMO.
    double arcHomo = 0;
    for (const std::string& l : arc)
        if (l.find("HOMO LUMO ENERGIES (EV) =") != std::string::npos) arcHomo = RealNumbers(l.substr(l.find('=') + 1))[0];
    EXPECT_TRUE(m.Logged("          FINAL HEAT OF FORMATION =        -57.79867 KCAL/MOL =    -241.82965 KJ/MOL"));
    for (const char* line : {"dX : 1.305", "dY : 1.685", "dZ : 0", "Total : 2.132 Debye",
                             "Molecular Orbitals from #1 to #6 have been found."})
        EXPECT_TRUE(m.Logged(line)) << line;
    const OrbitalState& orb = m.s.Orbitals;
    ASSERT_EQ(orb.MOEnergy.size(), 6u);
    EXPECT_DOUBLE_EQ(orb.MOEnergy[0], -29.629);
    EXPECT_DOUBLE_EQ(orb.MOEnergy[5], 6.344);
    EXPECT_EQ(orb.NumMOsInVec, 8);
    // The HOMO's number is half of NumMOsInVec, rounded up: (8 + 1) / 2 = 4. Taking off the number
    // of the first stored orbital, 1, gives index 3 of the six energies.
    EXPECT_DOUBLE_EQ(orb.MOEnergy[size_t((orb.NumMOsInVec + 1) / 2 - orb.MOBetaRowOffset)], -12.114);
    EXPECT_DOUBLE_EQ(arcHomo, -12.114);
    EXPECT_TRUE(m.s.Menu.Enabled("MolecularOrbitalViewer1"));
    EXPECT_TRUE(m.s.Menu.Enabled("ShowDipoleMoment1"));

    // B: the force run at the loaded coordinates.
    std::vector<std::string> atoms;
    for (int a = 0; a < 3; ++a) {
        char b[160];
        // The 0 after each coordinate holds it fixed. Nine decimals carry the optimised geometry
        // over closely enough for the force run to start at the minimum.
        std::snprintf(b, sizeof b, "%s %.9f 0 %.9f 0 %.9f 0", m.s.Mol.AtomElement[size_t(a)].c_str(),
                      m.s.Mol.LongX[size_t(a)], m.s.Mol.LongY[size_t(a)], m.s.Mol.LongZ[size_t(a)]);
        atoms.push_back(b);
    }
    ASSERT_TRUE(RunMopac(dir.path(), "b", RealDeck("PM7 FORCE", atoms)));
    m.s.scripted().fileNames.push_back((dir.path() / "b.out").string());
    LoadMOPACOutput4NormalMode(m.s);
    EXPECT_EQ(m.s.Vib.VibFrequency, (std::vector<double>{1396.5, 2810.8, 2861.0}));
    EXPECT_EQ(m.s.Vib.VibIRIntensity, (std::vector<double>{0.5273, 1.2550, 0.3911}));
    // The oxygen was at x = 0.001451855 after run a; as with the stored force run, this loader
    // brings its own coordinates into the model.
    EXPECT_DOUBLE_EQ(m.s.Mol.LongX[0], -0.0395);
    EXPECT_DOUBLE_EQ(m.s.Mol.LongY[0], -0.0516);
    EXPECT_TRUE(m.s.Menu.Enabled("NormalModeViewer1"));

    // A keyword MOPAC refuses: it still ends with "== MOPAC DONE ==".
    ASSERT_TRUE(RunMopac(dir.path(), "bad", RealDeck("PM7 BADKEYWORD", {"O 0.0 1 0.0 1 0.0 1"})));
    std::string bad;
    ASSERT_TRUE(ReadWholeFile(dir.path() / "bad.out", bad));
    EXPECT_NE(bad.find("== MOPAC DONE =="), std::string::npos);
    m.Drop(dir.path() / "bad.out");
    EXPECT_TRUE(m.Logged("UNRECOGNIZED KEY-WORDS: (BADKEYWORD)"));
    // The refused deck has one oxygen, so a count of 3 shows that the water is still loaded.
    EXPECT_EQ(m.s.Mol.MaxAtmNum, 3);

    // Chlorine takes nine AO rows under PM7.
    ASSERT_TRUE(RunMopac(dir.path(), "cl", RealDeck("PM7 1SCF VECTORS ALLVEC",
                                                 {"C 0.0 0 0.0 0 0.0 0", "Cl 1.78 0 0.0 0 0.0 0", "H -0.36 0 1.03 0 0.0 0",
                                                  "H -0.36 0 -0.51 0 0.89 0", "H -0.36 0 -0.51 0 -0.89 0"})));
    MopacRealSession cl;
    cl.Drop(dir.path() / "cl.out");
    EXPECT_EQ(cl.s.Orbitals.NumAO, 16);
    // One entry for each atom in deck order: four rows for carbon, nine for chlorine and one for
    // each hydrogen, 16 together.
    EXPECT_EQ(cl.s.Orbitals.MOAtomAORows, (std::vector<int>{4, 9, 1, 1, 1}));
    // A PM7 job is stored under the basis name PM6.
    EXPECT_EQ(cl.s.Orbitals.MOBasisName, "PM6");

    // An open shell: alpha and beta sets.
    ASSERT_TRUE(RunMopac(dir.path(), "ch3", RealDeck("PM6 UHF 1SCF VECTORS ALLVEC",
                                                  {"C 0.0 0 0.0 0 0.0 0", "H 1.08 0 0.0 0 0.0 0",
                                                   "H -0.54 0 0.935 0 0.0 0", "H -0.54 0 -0.935 0 0.0 0"})));
    MopacRealSession ch3;
    ch3.Drop(dir.path() / "ch3.out");
    const OrbitalState& u = ch3.s.Orbitals;
    EXPECT_TRUE(u.MOIsUHF);
    // Four functions on carbon and one on each of three hydrogens.
    EXPECT_EQ(u.NumAO, 7);
    ASSERT_EQ(u.MOEnergy.size(), 14u);
    EXPECT_DOUBLE_EQ(u.MOEnergy[0], -23.497);
    // Both spins share one list, the alpha set first: seven alpha energies fill indices 0 to 6,
    // and index 7 is the lowest beta orbital.
    EXPECT_DOUBLE_EQ(u.MOEnergy[7], -23.082);
}
