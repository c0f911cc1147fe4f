// The Gaussian output loader: real outputs against Debian's cclib, the
// orientation choice and its fallbacks, the "Entering Link 1" rule, energies,
// the dipole, older columns and what refuses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "TestSupport.h"
#include "common/FileText.h"
#include "io/CclibScript.h"
#include "gamess/GaussianOutput.h"
#include "io/LoadDispatch.h"
#include "io/SessionForLoads.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// A session whose two coordinate menu items are set as an opposite pair: the first asks for the
// input orientation, the second for the standard one. `Load` hands a path straight to the loader
// without a dialog, and `StepFiles` counts the step files that the loader left in the folder under
// `home`.
struct GaussianSession : vxtest::SaveSession {
    explicit GaussianSession(bool standard = false) {
        s.Menu.SetChecked("GaussianOutputCoordinate1", !standard);
        s.Menu.SetChecked("GaussianOutputCoordinate2", standard);
    }
    void Load(const fs::path& p) {
        s.Load.CurrentFileName = p.string();
        LoadGaussian(s);
    }
    fs::path Steps() const { return home / "PDB" / "OptResults"; }
    int StepFiles() const { return vxtest::CountFiles(Steps(), "Opt_"); }
};

// An orientation table of water shifted by `dx` (Gaussian 03 and later
// columns, or those of Gaussian 90/94).
void GaussTable(StringList& l, const char* kind, double dx, bool old = false) {
    // A table is nine lines: title, rule, two headings, rule, three atoms, rule. The tests below
    // find rows by index and expect line numbers in messages, so a line added here shifts them.
    l.push_back(std::string("                         ") + kind);
    l.push_back(" ---------------------------------------------------------------------");
    l.push_back(" Center     Atomic      Atomic             Coordinates (Angstroms)");
    l.push_back(" Number     Number       Type             X           Y           Z");
    l.push_back(" ---------------------------------------------------------------------");
    // The oxygen has x = 0, so after a load `LongX[0]` is the shift `dx` itself and tells which
    // table the model came from.
    const double xyz[3][3] = {{0, 0, 0.1173}, {0, 0.7572, -0.4692}, {0, -0.7572, -0.4692}};
    const int z[3] = {8, 1, 1};
    // The older rows have no type column and narrower number fields, so the coordinates start in
    // another column than in the newer rows.
    for (int a = 0; a < 3; ++a)
        l.push_back(old ? Format("%5d%10d        %12.6f%12.6f%12.6f", {a + 1, z[a], xyz[a][0] + dx, xyz[a][1], xyz[a][2]})
                        : Format("%7d%11d%12d    %12.6f%12.6f%12.6f",
                                 {a + 1, z[a], 0, xyz[a][0] + dx, xyz[a][1], xyz[a][2]}));
    l.push_back(" ---------------------------------------------------------------------");
}

StringList Banner(const char* version = "Gaussian 09:  EM64L-G09RevD.01 24-Apr-2013") {
    return {" Entering Gaussian System, Link 0=g09", std::string(" ") + version};
}

// Pads with blank lines so that the next line pushed gets index `until`, counted from 0. A list
// that is already that long is left as it is.
void Filler(StringList& l, size_t until) {
    while (l.size() < until) l.push_back(" ");
}

// The output is a flat list of tagged lines: "file" opens a record, and the "dipole" and "atom"
// lines after it belong to that record. The atoms are those of the last geometry, and a file
// without a dipole has no "dipole" line.
const char* kGaussCclibScript = R"(import sys
import cclib
with open(sys.argv[1], 'w') as out:
    for path in sys.argv[2:]:
        d = cclib.io.ccread(path)
        out.write('file %s %d\n' % (path, len(d.atomcoords)))
        if hasattr(d, 'moments') and len(d.moments) > 1:
            out.write('dipole %r %r %r\n' % tuple(d.moments[1]))
        for p in d.atomcoords[-1]:
            out.write('atom %r %r %r\n' % (p[0], p[1], p[2]))
)";

struct GaussCclibResult {
    int geometries = 0;
    std::vector<double> dipole;
    std::vector<std::array<double, 3>> atoms;
};

// What Debian's cclib reads of the shared outputs; empty when it cannot run.
std::map<std::string, GaussCclibResult> GaussCclib(const std::vector<std::string>& files) {
    std::map<std::string, GaussCclibResult> cc;
    const auto out = vxtest::RunCclibScript(kGaussCclibScript, files);
    if (!out) return cc;
    GaussCclibResult* cur = nullptr;
    for (const auto& line : *out) {
        std::istringstream w(line);
        std::string kind;
        w >> kind;
        if (kind == "file") {
            std::string path;
            w >> path;
            // Records are keyed by the bare file name, so callers look up "dvb_gopt.out" without
            // its folder. The pointer stays valid while later files are added, because `std::map`
            // does not move its elements.
            cur = &cc[fs::path(path).filename().string()];
            w >> cur->geometries;
        } else if (kind == "dipole") {
            cur->dipole.resize(3);
            w >> cur->dipole[0] >> cur->dipole[1] >> cur->dipole[2];
        } else {
            // Any tag other than "file" and "dipole" is taken as an atom. `cur` is set by then,
            // because the script writes the "file" line of a record first.
            std::array<double, 3> p{};
            w >> p[0] >> p[1] >> p[2];
            cur->atoms.push_back(p);
        }
    }
    return cc;
}

double GaussDistance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

}  // namespace

TEST(GaussianOutput, OptimisationsAgreeWithCclib) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const auto cc = GaussCclib({"gaussian/dvb_gopt.out", "gaussian/dvb_gopt_g09.out"});
    // Both records have to be there before `cc.at` is used below, which throws for a missing key.
    if (cc.size() != 2) GTEST_SKIP() << "cclib for Debian's python3 (python3-cclib) is not installed: scripts/setup installs it";
    for (const char* file : {"dvb_gopt.out", "dvb_gopt_g09.out"}) {
        const GaussCclibResult& want = cc.at(file);
        // Standard orientation: the optimised geometry itself.
        GaussianSession g(true);
        // Set beforehand so that the check below shows the load clearing it.
        g.s.Mol.HasStationaryPoint = true;
        // The file goes in by the drop handler here; the input orientation further down goes
        // through the loader directly.
        WMDropFiles(g.s, {vxtest::SharedData(std::string("gaussian/") + file).string()});
        const Molecule& m = g.s.Mol;
        ASSERT_EQ(size_t(m.MaxAtmNum), want.atoms.size()) << file;
        EXPECT_EQ(g.StepFiles(), 5) << file;
        EXPECT_EQ(g.s.Gamess.EnergyChangeFiles.size(), 5u) << file;
        EXPECT_TRUE(g.s.log.Contains("### Gaussian Coordinate System : Standard Orientation")) << file;
        EXPECT_TRUE(m.LongCoordsValid) << file;
        EXPECT_FALSE(m.HasStationaryPoint) << file;
        // The `Long` coordinates are held to the printed six decimals, while `AtomX` is allowed
        // 5e-4, half a unit of the third decimal.
        for (size_t i = 0; i < want.atoms.size(); ++i) {
            EXPECT_NEAR(m.LongX[i], want.atoms[i][0], 1e-6) << file << " atom " << i + 1;
            EXPECT_NEAR(m.LongY[i], want.atoms[i][1], 1e-6) << file << " atom " << i + 1;
            EXPECT_NEAR(m.LongZ[i], want.atoms[i][2], 1e-6) << file << " atom " << i + 1;
            EXPECT_NEAR(m.AtomX[i], want.atoms[i][0], 5e-4) << file << " atom " << i + 1;
        }
        ASSERT_TRUE(g.s.Gamess.DipoleLoaded) << file;
        EXPECT_NEAR(g.s.Gamess.DipoleX, want.dipole[0], 1e-4) << file;
        EXPECT_NEAR(g.s.Gamess.DipoleZ, want.dipole[2], 1e-4) << file;
        EXPECT_TRUE(g.s.log.Contains("*** Dipole moment ***")) << file;
        EXPECT_TRUE(g.s.Menu.Enabled("ShowDipoleMoment1")) << file;
        EXPECT_EQ(g.s.Gamess.EnergyChangeList1.size(), 5u) << file;
        EXPECT_EQ(g.s.Gamess.EnergyChangeList3.size(), 5u) << file;

        // Input orientation: another frame, the same distances.
        GaussianSession in(false);
        in.Load(vxtest::SharedData(std::string("gaussian/") + file));
        EXPECT_TRUE(in.s.log.Contains("### Gaussian Coordinate System : Input Orientation")) << file;
        EXPECT_EQ(in.StepFiles(), 5) << file;
        const Molecule& mi = in.s.Mol;
        ASSERT_EQ(size_t(mi.MaxAtmNum), want.atoms.size()) << file;
        // The two orientations differ by a rotation and a shift, so the coordinates cannot be
        // compared with those of cclib. The distances between atom pairs do not change and would
        // show a swapped or misread atom.
        for (size_t i = 0; i < want.atoms.size(); ++i)
            for (size_t j = i + 1; j < want.atoms.size(); ++j)
                EXPECT_NEAR(GaussDistance({mi.LongX[i], mi.LongY[i], mi.LongZ[i]}, {mi.LongX[j], mi.LongY[j], mi.LongZ[j]}),
                            GaussDistance(want.atoms[i], want.atoms[j]), 1e-4)
                    << file << " " << i + 1 << "-" << j + 1;
    }
}

TEST(GaussianOutput, OlderOutputsAndSinglePoints) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    // An empty result does not skip this test: cclib is needed for one dipole component further
    // down, and the rest runs without it.
    const auto cc = GaussCclib({"gaussian/tms_nmr.log"});
    // Gaussian 03 with standard tables only; the dipole in the older columns.
    GaussianSession g;
    // The session asks for the input orientation, which this output does not have, so the load has
    // to say so and fall back to the standard tables.
    g.Load(vxtest::SharedData("gaussian/tms_nmr.log"));
    EXPECT_TRUE(g.s.log.Contains("There is no Input Orientation Coordinates."));
    EXPECT_TRUE(g.s.log.Contains("Thus I try to read Standard Orientation Coordinates."));
    EXPECT_TRUE(g.s.log.Contains("### Gaussian Coordinate System : Standard Orientation"));
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 17);
    EXPECT_EQ(g.StepFiles(), 9);
    ASSERT_TRUE(g.s.Gamess.DipoleLoaded);
    EXPECT_DOUBLE_EQ(g.s.Gamess.DipoleX, 0.0133);
    EXPECT_DOUBLE_EQ(g.s.Gamess.DipoleTotal, 0.0143);
    EXPECT_TRUE(g.s.log.Contains("Total : 0.0143 Debye"));
    if (cc.count("tms_nmr.log")) {
        const auto& want = cc.at("tms_nmr.log").dipole;
        ASSERT_EQ(want.size(), 3u);
        EXPECT_NEAR(g.s.Gamess.DipoleY, want[1], 1e-6);
    }
    // A single point: one table of each kind.
    GaussianSession sp;
    sp.Load(vxtest::SharedData("gaussian/dvb_sp.out"));
    EXPECT_TRUE(sp.s.log.Contains("*** No Input orientation"));
    EXPECT_TRUE(sp.s.log.Contains("* Retrieving initial geometry ..."));
    EXPECT_EQ(sp.s.Mol.MaxAtmNum, 20);
    // The one geometry of the single point still gives a step file.
    EXPECT_EQ(sp.StepFiles(), 1);
    // A GAMESS output is not a Gaussian output; the model stays.
    sp.Load(vxtest::SharedData("gamess/dvb_gopt_a.out"));
    EXPECT_TRUE(sp.s.log.Contains("Warning: Loaded file is not a Gaussian Output!"));
    EXPECT_TRUE(sp.s.log.Contains("Warning: There is no optimized geometry!"));
    // The model read from the single point is still there after the refusal.
    EXPECT_EQ(sp.s.Mol.MaxAtmNum, 20);
}

TEST(GaussianOutput, LinkLinesDropTheTableAfterThem) {
    struct Case {
        const char* what;
        // The index counts from 0 and is the place where the line ends up in the finished list.
        std::vector<size_t> links;  // line index of each "Entering Link 1" line
        int steps;
        double lastShift;
    } cases[] = {
        // No stationary point: the last table, an energy after it, is a step.
        {"link before line 80", {10}, 5, 0.4},
        {"second link after line 80", {10, 150}, 4, 0.4},
        {"link at line 80", {80}, 5, 0.4},
    };
    for (const auto& c : cases) {
        StringList l = Banner();
        // Table t starts at index 60 + 40 t, that is 60, 100, 140, 180 and 220. A link line goes
        // in once, before the first table that starts after it: link 150 comes between the tables
        // at 140 and 180, so the table at 180 (shift 0.3) is dropped and four steps remain.
        for (int t = 0; t < 5; ++t) {
            for (size_t link : c.links)
                if (l.size() <= link && link < 60 + 40 * size_t(t)) {
                    Filler(l, link);
                    l.push_back(" Entering Link 1 = /g09/l1.exe PID= 1");
                }
            Filler(l, 60 + 40 * size_t(t));
            GaussTable(l, "Input orientation:", 0.1 * t);
            // The energy carries the table number, so table 4 gives "-76.04". It also makes the
            // last table count as a step.
            l.push_back(" SCF Done:  E(RHF) =  -76.0" + std::to_string(t) + "     A.U. after   9 cycles");
        }
        GaussianSession g;
        g.Load(g.Write("links.log", l));
        EXPECT_EQ(g.StepFiles(), c.steps) << c.what;
        ASSERT_EQ(g.s.Mol.MaxAtmNum, 3) << c.what;
        // The last table has shift 0.4 in each case: the table dropped in the second case is the
        // one before it, so the final geometry does not change.
        EXPECT_NEAR(g.s.Mol.LongX[0], c.lastShift, 1e-12) << c.what;
        EXPECT_TRUE(g.s.log.Contains(" Stationary point was NOT found.")) << c.what;
        EXPECT_EQ(g.s.Gamess.EnergyChangeList1.back(), "-76.04") << c.what;
    }
}

TEST(GaussianOutput, StationaryPointWithoutLaterTableMp2AndOldColumns) {
    // Tables before a stationary point, none after it.
    StringList l = Banner("Gaussian 94:  IBM-RS6000-G94RevB.3");
    for (int t = 0; t < 3; ++t) {
        GaussTable(l, "Input orientation:", 0.1 * t, true);
        // The digit 7 + t is the last of the mantissa and D+02 is a Fortran exponent:
        // -0.76123456787D+02 is read as -76.123456787, and the next two end in 8 and 9.
        l.push_back(" E2 =    -0.2043D+00 EUMP2 =    -0.7612345678" + std::to_string(7 + t) + "D+02");
    }
    l.push_back("    -- Stationary point found.");
    l.push_back(" Done.");
    GaussianSession g;
    g.s.Menu.SetChecked("Verbose1", true);
    g.Load(g.Write("g94.log", l));
    const Log& log = g.s.log;
    EXPECT_TRUE(log.Contains("### Gaussian 90 and 94 are not fully supported. ###"));
    EXPECT_TRUE(log.Contains("There is no Input Orientation Coordinates."));
    EXPECT_TRUE(log.Contains("*** Probably, the initial structure is already optimized. ***"));
    EXPECT_TRUE(log.Contains("EUMP2 = -76.123456789"));
    EXPECT_TRUE(log.Contains(" EUMP2 = -76.123456789"));
    EXPECT_EQ(g.s.Gamess.EnergyChangeList2, (StringList{"-76.123456787", "-76.123456788", "-76.123456789"}));
    EXPECT_DOUBLE_EQ(g.s.Gamess.LastEnergy4, -76.123456789);
    // No "SCF Done" line follows the last table, so two of the three tables become steps and the
    // model comes from the second, whose shift is 0.1.
    EXPECT_EQ(g.StepFiles(), 2);
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 3);
    EXPECT_NEAR(g.s.Mol.LongX[0], 0.1, 1e-12);
    EXPECT_NEAR(g.s.Mol.LongY[1], 0.7572, 1e-12);
    // This message counts lines from 0. The list has 34 lines and the stationary point is the last
    // but one, so its index is 32, which is `l.size() - 2`.
    EXPECT_TRUE(log.Contains("Stationary point found! : Line " + std::to_string(l.size() - 2)));
    // Standard orientation asked, no standard table: the input tables.
    GaussianSession st(true);
    st.Load(st.Write("g94.log", l));
    EXPECT_TRUE(st.s.log.Contains("### Gaussian Coordinate System : Input Orientation"));
    EXPECT_EQ(st.s.Mol.MaxAtmNum, 3);
}

TEST(GaussianOutput, CutTablesAndDipolesRefused) {
    GaussianSession g;
    StringList good = Banner("Gaussian 16:  ES64L-G16RevA.03 25-Dec-2016");
    GaussTable(good, "Input orientation:", 0);
    GaussTable(good, "Input orientation:", 0.2);
    GaussTable(good, "Input orientation:", 0.2);
    good.push_back(" Dipole moment (field-independent basis, Debye):");
    good.push_back("    X=              0.0000    Y=              0.0000    Z=              2.0000  Tot=              2.0000");
    g.Load(g.Write("good.log", good));
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 3);
    ASSERT_TRUE(g.s.Gamess.DipoleLoaded);
    // The dipole lies along +z, which gives 0 for the first angle and 90 for the second.
    EXPECT_DOUBLE_EQ(g.s.Scene.DipoleAngle1, 0.0);
    EXPECT_DOUBLE_EQ(g.s.Scene.DipoleAngle2, 90.0);
    EXPECT_EQ(g.StepFiles(), 2);
    // The bytes of the last step file are kept, because a refused load could rewrite the file and
    // still leave the number of files the same.
    const std::string step = vxtest::ReadAll(g.Steps() / "Opt_2.pdb");
    const auto atoms = g.s.Mol.AtomX;

    // Twenty-six lines reach as far as the oxygen row of the third table; its hydrogens and its
    // closing rule are missing.
    StringList cutTable(good.begin(), good.begin() + 26);  // inside the third table
    // The output states three atoms after its first table; the second (a
    // step) is a row short.
    StringList rowDropped = good;
    rowDropped.erase(rowDropped.begin() + 17);
    rowDropped.insert(rowDropped.begin() + 11, " NAtoms=    3 NActive=    3 NUniq=    2 SFac= 2.25D+00 NAtFMM=   60");
    StringList lastDipole(good.begin(), good.end() - 1);
    StringList garbled = good;
    garbled[9].replace(40, 3, "abc");
    struct Case {
        const char* name;
        const StringList& lines;
        std::string line;
    } cases[] = {
        {"cut.log", cutTable, "Warning: The orientation table at Line 21 is cut off by the end of the file."},
        {"row.log", rowDropped,
         "Warning: The orientation table at Line 13: \"NAtoms=\" at Line 12 states 3 atoms, but the file holds 2."},
        {"dipole.log", lastDipole,
         "Warning: The last \"Dipole moment\" line (Line 30) ends the file: the output is cut off."},
        {"garbled.log", garbled, "Warning: Line 10 of the output cannot be read (an orientation table line): " +
                                     TrimRight(garbled[9])},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the count of one below belongs to this refusal alone.
        g.s.scripted().messages.clear();
        g.Load(g.Write(c.name, c.lines));
        EXPECT_TRUE(g.s.log.Contains(c.line)) << c.name;
        ASSERT_EQ(g.s.scripted().messages.size(), 1u) << c.name;
        // A refusal has to come before anything is replaced: the atoms, the step files, their
        // bytes and the dipole are still those of the good file.
        EXPECT_EQ(g.s.Mol.AtomX, atoms) << c.name;
        EXPECT_EQ(g.StepFiles(), 2) << c.name;
        EXPECT_EQ(vxtest::ReadAll(g.Steps() / "Opt_2.pdb"), step) << c.name;
        EXPECT_TRUE(g.s.Gamess.DipoleLoaded) << c.name;
    }
}

TEST(GaussianOutput, MenuItemOpensItsOwnDialog) {
    GaussianSession g;
    g.s.Set.Gaussian = g.home.str();
    StringList l = Banner();
    GaussTable(l, "Input orientation:", 0);
    // Two equal tables are the smallest input with both a step and a later geometry.
    GaussTable(l, "Input orientation:", 0);
    g.s.scripted().fileNames.push_back(g.Write("w.log", l).string());
    LoadNewGaussianClick(g.s);
    ASSERT_EQ(g.s.scripted().dialogs.size(), 1u);
    // The scripted session records a dialog as its title and its starting folder joined by "|";
    // the folder is the one set for Gaussian above.
    EXPECT_EQ(g.s.scripted().dialogs[0], "Load new Gaussian Output File for Optimized Geometry|" + g.home.str());
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
    // Loading an output leaves the Save item disabled.
    EXPECT_FALSE(g.s.Menu.Enabled("Save"));
}

TEST(GaussianOutput, TablesWithoutTheirTitleLineKeepAtomOne) {
    // Every orientation table one title line short: atom 1 is still read.
    StringList l = Banner("Gaussian 16:  ES64L-G16RevA.03 25-Dec-2016");
    for (int t = 0; t < 2; ++t) {
        GaussTable(l, "Input orientation:", 0.1 * t);
        // The erase counts from the end of the list, so it has to follow each table at once. The
        // nine lines of the table end there, and the seventh from the end is the first heading.
        l.erase(l.end() - 7);  // " Center     Atomic ..."
    }
    l.push_back("    -- Stationary point found.");
    GaussTable(l, "Input orientation:", 0.2);
    l.erase(l.end() - 7);
    GaussianSession g;
    g.Load(g.Write("short.log", l));
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 3);
    // The oxygen is the first row after the rule, so a reader that skipped a fixed number of
    // heading lines would lose it and start with a hydrogen.
    EXPECT_EQ(g.s.Mol.AtomElement[0], "O");
    EXPECT_NEAR(g.s.Mol.LongZ[0], 0.1173, 1e-12);
    EXPECT_NEAR(g.s.Mol.LongY[1], 0.7572, 1e-12);

    const fs::path repro = vxtest::SharedData("bad/gaussian-orientation-without-title-line.log");
    // The checks on the written table have already run by now; an absent file leaves out just the
    // real output.
    if (!fs::exists(repro)) GTEST_SKIP() << "shared repro file absent: " << repro;
    GaussianSession r;
    r.Load(repro);
    EXPECT_EQ(r.s.Mol.MaxAtmNum, 20);  // divinylbenzene whole
}

namespace {

// One row of an orientation table: atomic number and coordinates.
struct GaussRow {
    // The atomic number may be zero or negative for rows that are no ordinary atoms. The z
    // coordinate is called `zc` because `z` is taken.
    int z;
    double x, y, zc;
};

// An orientation table of the given rows (Gaussian 03 and later columns).
void GaussRows(StringList& l, const char* kind, const std::vector<GaussRow>& rows) {
    // The title has blanks on both sides, so it has to be recognised after trimming. A table is
    // six lines plus one for each row.
    l.push_back(std::string("                         ") + kind + "                         ");
    l.push_back(" ---------------------------------------------------------------------");
    l.push_back(" Center     Atomic      Atomic             Coordinates (Angstroms)");
    l.push_back(" Number     Number       Type             X           Y           Z");
    l.push_back(" ---------------------------------------------------------------------");
    for (size_t a = 0; a < rows.size(); ++a)
        l.push_back(Format("%7d%11d%12d    %12.6f%12.6f%12.6f",
                           {int(a) + 1, rows[a].z, 0, rows[a].x, rows[a].y, rows[a].zc}));
    l.push_back(" ---------------------------------------------------------------------");
}

const std::vector<GaussRow> kWaterRows = {{8, 0, 0, 0.1173}, {1, 0, 0.7572, -0.4692}, {1, 0, -0.7572, -0.4692}};

// Water with one more row put in at index `at`: 1 places it between the oxygen and the hydrogens,
// 3 appends it. The shared rows are copied and stay as they are.
std::vector<GaussRow> WaterWith(size_t at, GaussRow extra) {
    std::vector<GaussRow> rows = kWaterRows;
    rows.insert(rows.begin() + std::ptrdiff_t(at), extra);
    return rows;
}

}  // namespace

// A Z-matrix dummy atom (-1) and a periodic job's translation vector (-2) are
// rows of the tables but no atoms: the model holds the atoms "NAtoms=" counts.
// A ghost atom (0) is an atom "NAtoms=" counts, kept as "X".
TEST(GaussianOutput, DummyAndTranslationRowsAreNoAtoms) {
    struct Case {
        const char* what;
        const char* kind;
        std::vector<GaussRow> rows;
        // The count written into the "NAtoms=" line, which is also the size expected of the model:
        // the dummy and the translation vector are not counted, the ghost atom is.
        int stated;
        std::vector<std::string> elements;
    } cases[] = {
        {"dummy atom inside a Z-matrix table", "Z-Matrix orientation:", WaterWith(1, {-1, 0, 0, 1.1173}), 3,
         {"O", "H", "H"}},
        {"translation vector last", "Input orientation:", WaterWith(3, {-2, 5, 0, 0}), 3, {"O", "H", "H"}},
        {"ghost atom", "Input orientation:", WaterWith(3, {0, 0, 0, 2}), 4, {"O", "H", "H", "X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StringList l = Banner();
        l.push_back(" NAtoms=      " + std::to_string(c.stated) + " NQM=        3 NQMF=       0 NMMI=      0");
        for (int t = 0; t < 2; ++t) GaussRows(l, c.kind, c.rows);
        GaussianSession g;
        g.Load(g.Write("dummy.log", l));
        ASSERT_EQ(g.s.Mol.MaxAtmNum, c.stated) << JoinLines(g.s.log.Lines(), "\n");
        EXPECT_EQ(g.s.Mol.AtomElement, c.elements);
        // With the dummy at index 1 this shows that the hydrogens moved up into its place; the
        // dummy itself has y = 0.
        EXPECT_NEAR(g.s.Mol.LongY[1], 0.7572, 1e-12);
        EXPECT_NEAR(g.s.Mol.LongZ[2], -0.4692, 1e-12);
        // Two tables without an SCF energy after them give one step.
        EXPECT_EQ(g.StepFiles(), 1);
    }
    for (const fs::path& file :
         vxtest::SharedRepros({"bad/gaussian-zmatrix-dummy-atom.log", "bad/gaussian-translation-vector.log"})) {
        SCOPED_TRACE(file);
        GaussianSession g;
        g.Load(file);
        ASSERT_EQ(g.s.Mol.MaxAtmNum, 6) << JoinLines(g.s.log.Lines(), "\n");
        EXPECT_EQ(g.s.Mol.AtomElement, (std::vector<std::string>{"C", "H", "H", "H", "Cl", "Cl"}));
        EXPECT_NEAR(g.s.Mol.LongZ[5], 1.798579, 1e-12);
    }
}

// A dipole line of a layout the reader does not know or an MP2 energy that
// does not read is left unread with one warning line naming its line; the
// geometry loads.
TEST(GaussianOutput, AnAuxiliaryValueThatDoesNotReadIsLeftUnread) {
    StringList good = Banner("Gaussian 16:  ES64L-G16RevA.03 25-Dec-2016");
    for (int t = 0; t < 3; ++t) {
        GaussTable(good, "Input orientation:", 0.1 * t);
        good.push_back(" E2 =    -0.2043D+00 EUMP2 =    -0.7612345678" + std::to_string(7 + t) + "D+02");
    }
    good.push_back(" Dipole moment (field-independent basis, Debye):");
    // The line has no "Tot=" field. Three readable components are not enough, and the dipole
    // counts as not read.
    good.push_back("    X=     0.0032    Y=    -0.3586    Z=    -0.4770");
    StringList mp2 = good;
    // The first of three energies is garbled. The other two read well but are given up with it, so
    // the list is empty and not two entries long, which would no longer match the steps.
    mp2[11] = " E2 =    -0.2043D+00 EUMP2 =    -0.76123456ab8D+02";
    // This case gets a complete dipole line, so that the energy is its one source of warnings.
    mp2.back() = "    X=              0.0000    Y=              0.0000    Z=              2.0000  Tot=              2.0000";
    struct Case {
        const char* name;
        const StringList& lines;
        std::string warning;
        bool dipole;
        size_t mp2;
    } cases[] = {
        {"no-total.log", good,
         "Warning: Line 34 of the output holds the dipole moment in a layout this reader does not know (it reads "
         "the labelled fields X=, Y=, Z= and Tot=, each with its number); the dipole is left unread: " +
             TrimRight(good.back()),
         false, 3},
        {"mp2.log", mp2,
         "Warning: Line 12 of the output cannot be read (the MP2 energy); the MP2 energies are left unread: " +
             TrimRight(mp2[11]),
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaussianSession g;
        // Set beforehand, so that a dipole left unread has to turn the flag off instead of leaving
        // the value of an earlier load in force.
        g.s.Gamess.DipoleLoaded = true;
        g.Load(g.Write(c.name, c.lines));
        ASSERT_EQ(g.s.Mol.MaxAtmNum, 3) << JoinLines(g.s.log.Lines(), "\n");
        EXPECT_NEAR(g.s.Mol.LongX[0], 0.1, 1e-12);
        EXPECT_EQ(g.StepFiles(), 2);
        EXPECT_TRUE(g.s.log.Contains(c.warning)) << JoinLines(g.s.log.Lines(), "\n");
        const auto& log = g.s.log.Lines();
        // Counting the lines that start with "Warning" shows that the expected warning is the only
        // one, with no second one for the other energies or fields.
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& x) { return x.starts_with("Warning"); }),
                  1);
        EXPECT_EQ(g.s.Gamess.DipoleLoaded, c.dipole);
        EXPECT_EQ(g.s.Gamess.EnergyChangeList2.size(), c.mp2);
    }
}

// The dipole line is read by its four labelled fields, however they are
// spaced: Gaussian 03's columns, Gaussian 09/16's, and an ONIOM summary's
// older spacing in a newer output.
TEST(GaussianOutput, TheDipoleIsReadInEveryLayout) {
    // In the last case the numbers fill their fields and touch the labels, as in "X=-12345.6789",
    // so splitting the line at blanks would not work.
    struct Case {
        const char* version;
        std::string line;
        double x, total;
    } cases[] = {
        {"Gaussian 16:  ES64L-G16RevA.03 25-Dec-2016",
         "    X=              0.5841    Y=              0.5101    Z=             -0.8839  Tot=              1.1759",
         0.5841, 1.1759},
        {"Gaussian 16:  ES64L-G16RevA.03 25-Dec-2016",
         "    X=     0.0032    Y=    -0.3586    Z=    -0.4770  Tot=     0.5968", 0.0032, 0.5968},
        {"Gaussian 03:  AM64L-G03RevD.01 13-Oct-2005",
         "    X=    -1.2345    Y=     0.0000    Z=     0.0000  Tot=     1.2345", -1.2345, 1.2345},
        {"Gaussian 16:  ES64L-G16RevA.03 25-Dec-2016",
         "    X=-12345.6789    Y=     0.0000    Z=     0.0000  Tot=12345.6789", -12345.6789, 12345.6789},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StringList l = Banner(c.version);
        GaussTable(l, "Input orientation:", 0);
        l.push_back(" ONIOM: Dipole moment (Debye):");
        l.push_back(c.line);
        GaussianSession g;
        g.Load(g.Write("dipole.log", l));
        ASSERT_EQ(g.s.Mol.MaxAtmNum, 3) << JoinLines(g.s.log.Lines(), "\n");
        ASSERT_TRUE(g.s.Gamess.DipoleLoaded) << JoinLines(g.s.log.Lines(), "\n");
        EXPECT_DOUBLE_EQ(g.s.Gamess.DipoleX, c.x);
        EXPECT_DOUBLE_EQ(g.s.Gamess.DipoleTotal, c.total);
        const auto& log = g.s.log.Lines();
        // A layout that is understood must not leave a warning either, even where the spacing is
        // that of an older version.
        EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& x) { return x.starts_with("Warning"); }));
    }
    // A real output with the dipole of its ONIOM summary last.
    const fs::path repro = vxtest::SharedData("bad/gaussian-oniom-dipole-line.log");
    if (!fs::exists(repro)) GTEST_SKIP() << "shared repro file absent: " << repro;
    GaussianSession g;
    g.Load(repro);
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 6) << JoinLines(g.s.log.Lines(), "\n");
    ASSERT_TRUE(g.s.Gamess.DipoleLoaded) << JoinLines(g.s.log.Lines(), "\n");
    EXPECT_DOUBLE_EQ(g.s.Gamess.DipoleX, 0.0032);
    EXPECT_DOUBLE_EQ(g.s.Gamess.DipoleY, -0.3586);
    EXPECT_DOUBLE_EQ(g.s.Gamess.DipoleZ, -0.4770);
    EXPECT_DOUBLE_EQ(g.s.Gamess.DipoleTotal, 0.5968);
    // The log gives the total as well, so the value read and the value shown to the user are both
    // checked.
    EXPECT_TRUE(g.s.log.Contains("Total : 0.5968 Debye"));
    const auto& log = g.s.log.Lines();
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& x) { return x.starts_with("Warning"); }))
        << JoinLines(log, "\n");
}

// "Forces in standard orientation:" (iop(7/33=1)) heads a table of forces,
// not of atoms: a table title is a line of its own.
TEST(GaussianOutput, ForcesInStandardOrientationAreNoTable) {
    StringList l = Banner();
    const StringList forces = SplitLines(vxtest::ReadAll(vxtest::TestData("gaussian_forces_standard_orientation.txt")));
    // With an empty block the test would pass without putting a forces title into the output.
    ASSERT_FALSE(forces.empty());
    // The forces block follows each table and its energy, so a title matched by its words alone
    // would take the forces as a later geometry than the real table.
    for (int t = 0; t < 3; ++t) {
        GaussTable(l, "Standard orientation:", 0.1 * t);
        l.push_back(" SCF Done:  E(RHF) =  -76.0" + std::to_string(t) + "     A.U. after   9 cycles");
        l.insert(l.end(), forces.begin(), forces.end());
    }
    GaussianSession g(true);
    g.Load(g.Write("forces.log", l));
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 3) << JoinLines(g.s.log.Lines(), "\n");
    EXPECT_EQ(g.s.Mol.AtomElement, (std::vector<std::string>{"O", "H", "H"}));
    // The shift of the third table, so the model comes from the last table of atoms.
    EXPECT_NEAR(g.s.Mol.LongX[0], 0.2, 1e-12);
    EXPECT_NEAR(g.s.Mol.LongY[1], 0.7572, 1e-12);
    // Each of the three tables has an energy after it, so the last one counts as a step too, and
    // the forces blocks add none.
    EXPECT_EQ(g.StepFiles(), 3);
}

// Without "NAtoms=" (Gaussian 98, semi-empirical jobs) a table is held to the
// formula of its "Stoichiometry" line (ghost atoms have no element in it),
// and a table with two atoms at one place (written twice over) is refused.
TEST(GaussianOutput, TablesWithoutNAtomsHeldToTheirFormulaAndPlaces) {
    // The three rows twice over: the numbering runs on from 1 to 6, so what gives the copy away is
    // the places of the atoms and not their numbers.
    std::vector<GaussRow> doubled = kWaterRows;
    doubled.insert(doubled.end(), kWaterRows.begin(), kWaterRows.end());
    // These are the first two rows, the oxygen and one hydrogen, so the table is one atom short of
    // water.
    const std::vector<GaussRow> twoHydrogens(kWaterRows.begin(), kWaterRows.begin() + 2);
    auto output = [](const std::vector<GaussRow>& rows, const char* formula) {
        StringList l = Banner("Gaussian 98:  x86-Linux-G98RevA.11.3 5-Feb-2002");
        GaussRows(l, "Input orientation:", rows);
        if (formula) l.push_back(std::string(" Stoichiometry    ") + formula);
        return l;
    };
    struct Case {
        const char* what;
        StringList lines;
        std::string refusal;  // "": loads
    } cases[] = {
        {"a table written twice", output(doubled, nullptr),
         "Warning: Line 11 of the output: atom 4 of the orientation table at Line 3 lies where atom 1 does (Line "
         "8): the table lists an atom twice."},
        {"a table written twice, a formula", output(doubled, "H2O"),
         "Warning: The orientation table at Line 3: \"Stoichiometry\" at Line 15 states 3 atoms, but the file "
         "holds 6."},
        {"a row dropped", output(twoHydrogens, "H2O(1+,2)"),
         "Warning: The orientation table at Line 3: \"Stoichiometry\" at Line 11 states 3 atoms, but the file "
         "holds 2."},
        {"the formula's atoms", output(kWaterRows, "H2O"), ""},
        {"a ghost atom beside them", output(WaterWith(3, {0, 0, 0, 2}), "H2O"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GaussianSession g;
        StringList first = Banner();
        // A good model with shift 0.5 is loaded first. The tables of the cases have shift 0, so
        // `LongX[0]` tells afterwards whether the case replaced the model or left it.
        GaussTable(first, "Input orientation:", 0.5);
        GaussTable(first, "Input orientation:", 0.5);
        g.Load(g.Write("first.log", first));
        ASSERT_EQ(g.s.Mol.MaxAtmNum, 3);
        // The count of messages below has to start from this point and leave out what the first
        // load raised.
        g.s.scripted().messages.clear();
        g.Load(g.Write("table.log", c.lines));
        if (c.refusal.empty()) {
            // The comparison is not for equality because the ghost atom case has a fourth row
            // beside the three atoms of the formula.
            EXPECT_GE(g.s.Mol.MaxAtmNum, 3) << JoinLines(g.s.log.Lines(), "\n");
            EXPECT_NEAR(g.s.Mol.LongX[0], 0, 1e-12);
            continue;
        }
        EXPECT_TRUE(g.s.log.Contains(c.refusal)) << JoinLines(g.s.log.Lines(), "\n");
        ASSERT_EQ(g.s.scripted().messages.size(), 1u);
        EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
        // The refused table must leave the shifted water of the first file in place.
        EXPECT_NEAR(g.s.Mol.LongX[0], 0.5, 1e-12);
    }
    const fs::path repro = vxtest::SharedData("bad/gaussian-no-natoms-table-doubled.log");
    if (!fs::exists(repro)) GTEST_SKIP() << "shared repro file absent: " << repro;
    GaussianSession g;
    g.Load(repro);
    // Nothing was loaded into this session before, so the refusal leaves it without atoms.
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 0);
    EXPECT_TRUE(g.s.log.Contains("Warning: The orientation table at Line 138: \"Stoichiometry\" at Line 167 states 6 "
                                 "atoms, but the file holds 12."))
        << JoinLines(g.s.log.Lines(), "\n");
}
