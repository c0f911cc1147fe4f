// The checkpoint readers: geometries of real checkpoints against Open Babel,
// the IRC path of a real checkpoint with its point files, the trajectory of a
// generated one, and what each refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "io/SessionForLoads.h"
#include "results/CheckpointText.h"
#include "results/readers/FormattedCheckpoint.h"
#include "session/Session.h"
#include "common/Units.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {


// The readers take no path, so a test hands one over through the session's scripted file prompt
// and then inspects the session and its log. A test that needs clean tables makes a new instance,
// as the loops over cases do.
struct FchkSession : vxtest::SaveSession {
    // The path has to be queued before the call, because the reader asks for its file while it
    // runs. One call queues one name.
    void Run(void (*reader)(Session&), const fs::path& p) {
        s.scripted().fileNames.push_back(p.string());
        reader(s);
    }
    fs::path Points() const { return home / "PDB" / "IRCResults"; }
    // Compares whole lines, so a change of wording or a missing full stop fails. The search covers
    // the log from its start, including what an earlier load wrote.
    bool Logged(const std::string& line) const {
        const auto& l = s.log.Lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // Whether some line from `from` on starts with `start`.
    bool LoggedStart(const std::string& start, size_t from = 0) const {
        const auto& l = s.log.Lines();
        // Clamping `from` to the log's length keeps the start iterator within the range; with
        // `from` at or past the end the range is empty and the answer is false.
        return std::any_of(l.begin() + std::ptrdiff_t(std::min(from, l.size())), l.end(),
                           [&](const std::string& x) { return x.starts_with(start); });
    }
    // Puts a known molecule of three atoms in the session, so that a refused load can be shown to
    // have left it alone. The coordinates are in bohr. The assertion ends this helper but not the
    // calling test, as fatal assertions return from their own function.
    void LoadWater() {
        vxtest::WriteText(home / "m.fchk", vxtest::FchkGeometry({8, 1, 1}, {0, 0, 0, 1.8, 0, 0, 0, 1.8, 0}));
        Run(LoadGaussianFChk4Geometry, home / "m.fchk");
        ASSERT_EQ(s.Mol.MaxAtmNum, 3);
    }
};

// One atom line of an XYZ file: the element symbol and the position in angstrom, the unit that
// LongX, LongY and LongZ are compared in.
struct XyzAtom {
    std::string element;
    double x, y, z;
};

// Open Babel's reading of a checkpoint; empty when it refuses the file.
std::vector<XyzAtom> OpenBabelXyz(const std::string& obabel, const vxtest::TempDir& dir, const fs::path& file) {
    const fs::path out = dir / "ob.xyz";
    std::error_code ec;
    // The caller uses one folder for several checkpoints. Without this removal a failed conversion
    // would leave the previous file's ob.xyz to be read as the result for this one. The error code
    // overload keeps a missing file from throwing.
    fs::remove(out, ec);
    const auto r = RunAndWait(obabel, {"-ifchk", file.string(), "-oxyz", "-O", out.string(), "---errorlevel", "0"});
    StringList lines;
    std::vector<XyzAtom> atoms;
    // The exit code is not looked at: a program that did not start, or an output that cannot be
    // loaded, gives the empty list that the caller asserts against.
    if (!r.started || !LoadLines(out, lines)) return atoms;
    // An XYZ file opens with the atom count and a title line, so the atoms start at index 2. Lines
    // that do not parse as a symbol and three numbers, such as a blank last line, are passed over.
    for (size_t k = 2; k < lines.size(); ++k) {
        std::istringstream w(lines[k]);
        XyzAtom a;
        if (w >> a.element >> a.x >> a.y >> a.z) atoms.push_back(a);
    }
    return atoms;
}

// Looks a bond up by its two atom numbers, counted from 1, in the order they are stored: a bond
// held as 1-2 is not found by asking for 2-1. The result is size_t(-1) when there is no match, so
// callers must test it before using it as an index.
size_t BondIndex(const Molecule& m, int a, int b) {
    for (int k = 0; k < m.BondCount; ++k)
        if (m.BondList[0][size_t(k)] == a && m.BondList[1][size_t(k)] == b) return size_t(k);
    return size_t(-1);
}

// A water path of `points` points with these IRC values, atom 1 moving along X.
vxtest::FchkPath WaterPath(const std::vector<double>& irc) {
    vxtest::FchkPath p;
    p.Z = {8, 1, 1};
    p.Points = long(irc.size());
    for (size_t q = 0; q < irc.size(); ++q) {
        // The results go in pairs, energy first and IRC value second. The energies fall by 0.01 a
        // point, so point 2 gets -76.02.
        p.Results.push_back(-76.0 - 0.01 * double(q));
        p.Results.push_back(irc[q]);
        // The x of atom 1 is 0.1 bohr times the point's index, which lets a test tell from the
        // tables which point of the file landed in which row.
        for (double v : {0.1 * double(q), 0.0, 0.0, 1.8, 0.0, 0.0, 0.0, 1.8, 0.0}) p.Geometry.push_back(v);
    }
    return p;
}

}  // namespace

TEST(FormattedCheckpoint, GeometriesAgreeWithOpenBabel) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const std::string obabel = FindExecutable("obabel");
    if (obabel.empty()) GTEST_SKIP() << "Open Babel (obabel) is not installed: scripts/setup installs it";
    vxtest::TempDir dir;
    for (const char* name : {"dvb_gopt", "dvb_ir", "dvb_un_sp", "methanol_g16_opt", "water_mp2", "peroxide_irc",
                             "peroxide_relaxed_scan"}) {
        const fs::path file = vxtest::SharedData(std::string("fchk/") + name + ".fchk");
        const std::vector<XyzAtom> ob = OpenBabelXyz(obabel, dir, file);
        // An empty list here would mean Open Babel read nothing, and the comparison loop below
        // would have nothing to check.
        ASSERT_FALSE(ob.empty()) << name;
        // A new session for each checkpoint, so that atoms or bonds of the one before cannot make
        // up for something this load missed.
        FchkSession g;
        g.Run(LoadGaussianFChk4Geometry, file);
        const Molecule& m = g.s.Mol;
        // Asserted rather than expected, because the loop indexes both lists by the same counter.
        ASSERT_EQ(size_t(m.MaxAtmNum), ob.size()) << name;
        for (size_t i = 0; i < ob.size(); ++i) {
            EXPECT_EQ(m.AtomElement[i], ob[i].element) << name << " atom " << i + 1;
            EXPECT_NEAR(m.LongX[i], ob[i].x, 1e-5) << name << " atom " << i + 1;
            EXPECT_NEAR(m.LongY[i], ob[i].y, 1e-5) << name << " atom " << i + 1;
            EXPECT_NEAR(m.LongZ[i], ob[i].z, 1e-5) << name << " atom " << i + 1;
        }
        // One file is also held to written-in numbers, at a tolerance ten times tighter than the
        // comparison above, so the result does not rest on Open Babel alone.
        if (std::string(name) == "dvb_gopt") {
            EXPECT_NEAR(m.LongX[0], 0.269445, 1e-6);
            EXPECT_NEAR(m.LongY[0], 1.410118, 1e-6);
            EXPECT_NEAR(m.LongZ[0], 0, 1e-6);
            EXPECT_GT(m.BondCount, 0);
        }
    }
}

TEST(FormattedCheckpoint, CheckpointsOpenBabelRefuses) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    FchkSession g;
    g.Run(LoadGaussianFChk4Geometry, vxtest::SharedData("fchk/ch3_rohf_sto3g_g03.fchk"));
    // A reference to the session's molecule, so the checks after the second load below see the new
    // atoms without fetching it again.
    const Molecule& m = g.s.Mol;
    ASSERT_EQ(m.MaxAtmNum, 4);
    EXPECT_EQ(std::vector<std::string>(m.AtomElement.begin(), m.AtomElement.begin() + 4),
              (std::vector<std::string>{"C", "H", "H", "H"}));
    EXPECT_NEAR(m.LongX[0], 0, 1e-6);
    EXPECT_NEAR(m.LongY[0], 0.047306, 1e-6);
    EXPECT_NEAR(m.LongZ[0], 0, 1e-6);

    // The second load runs in the same session: one atom must replace the four, with no bond left
    // over from them.
    g.Run(LoadGaussianFChk4Geometry, vxtest::SharedData("fchk/h_sto3g.fchk"));
    ASSERT_EQ(m.MaxAtmNum, 1);
    EXPECT_EQ(m.AtomElement[0], "H");
    EXPECT_EQ(m.AtomX[0], 0);
    EXPECT_EQ(m.BondCount, 0);
    // A single atom has nothing to be bonded to, so its records must hold no connectivity line.
    for (const std::string& l : m.AtomRecordList) EXPECT_FALSE(l.starts_with("CONECT"));
}

TEST(FormattedCheckpoint, IrcPathOfPeroxide) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    FchkSession g;
    g.Run(LoadGaussianFChk4IRC, vxtest::SharedData("fchk/peroxide_irc.fchk"));
    EXPECT_TRUE(g.Logged("IRC Number of geometries: 21"));
    const Molecule& m = g.s.Mol;
    ASSERT_EQ(m.MaxAtmNum, 4);
    EXPECT_EQ(std::vector<std::string>(m.AtomElement.begin(), m.AtomElement.begin() + 4),
              (std::vector<std::string>{"O", "O", "H", "H"}));
    // The model is the file's first point, not the current geometry.
    EXPECT_NEAR(m.LongX[0], -0.693238, 1e-6);
    EXPECT_NEAR(m.LongY[0], -0.027088, 1e-6);
    EXPECT_NEAR(m.LongZ[0], 0.126327, 1e-6);

    const IrcTables& t = g.s.Irc;
    EXPECT_TRUE(t.IRCIsGaussian);
    ASSERT_EQ(t.IRCPointCount, 21);
    ASSERT_EQ(t.IRCX.size(), 21u);
    // The tables are ordered by ascending IRC value, not by the file's order. With 21 points the
    // values run from -1.0568576 at index 0 to 0 at index 10, the middle row.
    EXPECT_TRUE(std::is_sorted(t.IRCGradient.begin(), t.IRCGradient.end()));
    EXPECT_NEAR(t.IRCGradient[0], -1.0568576, 1e-7);
    EXPECT_NEAR(t.IRCEnergy[0], -148.757803, 1e-6);
    EXPECT_EQ(t.IRCGradient[10], 0);
    EXPECT_NEAR(t.IRCEnergy[10], -148.750432, 1e-6);
    EXPECT_EQ(t.IRCWork[0], 0);
    // Row 10 is the file's first point, which is also the model, so the two x values must agree
    // exactly and not just closely.
    EXPECT_EQ(t.IRCX[10][0], m.LongX[0]);
    const size_t oo = BondIndex(m, 1, 2);
    // Without this stop a missing O-O bond would index the length tables with size_t(-1).
    ASSERT_NE(oo, size_t(-1));
    EXPECT_NEAR(t.IRCBondLength[10][oo], 1.4057, 5e-5);
    EXPECT_NEAR(t.IRCBondLength[0][oo], 1.3979, 5e-5);
    EXPECT_TRUE(g.s.Menu.Enabled("IRCDataViewer1"));

    // One entry for each point in file order, giving its place in the sorted tables. The first
    // point (IRC value 0) is place 11, the next ten climb to 21, and the last ten go down from 10
    // to 1.
    StringList order = {"11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21"};
    for (int n = 10; n >= 1; --n) order.push_back(std::to_string(n));
    EXPECT_EQ(t.IRCOrderList, order);
    EXPECT_EQ(vxtest::ReadAll(g.Points() / "IRC_CrossRef.txt"), JoinLines(order, "\r\n"));
    StringList names;
    for (int n = 1; n <= 21; ++n) names.push_back("IRC_" + std::to_string(n) + ".pdb");
    EXPECT_EQ(vxtest::ReadAll(g.Points() / "IRCResultsList.txt"), JoinLines(names, "\r\n"));
    // IRC_1.pdb is the file's last point: its atoms as the tables hold them.
    const StringList first = g.Read(g.Points() / "IRC_1.pdb");
    // Four atom records and at least one connectivity record are needed for the index 4 used
    // below.
    ASSERT_GE(first.size(), 5u);
    // The coordinates are 8 columns wide with three decimals, formatted here from row 0 of the
    // tables, so the file and the tables must hold the same point.
    EXPECT_EQ(first[0], "HETATM    1  O                " + FormatFixed(t.IRCX[0][0], 8, 3) +
                            FormatFixed(t.IRCY[0][0], 8, 3) + FormatFixed(t.IRCZ[0][0], 8, 3));
    EXPECT_TRUE(first[4].starts_with("CONECT    1    2"));
}

TEST(FormattedCheckpoint, IrcTiesKeepFileOrderAndOldFilesGoByPlainName) {
    FchkSession g;
    const fs::path points = g.Points();
    fs::create_directories(points);
    // Number 30 lies beyond the four points this load writes, so the file can disappear only by
    // being cleared as an old result, not by being overwritten.
    vxtest::WriteText(points / "IRC_30.pdb", "old");
    vxtest::WriteText(points / "Vexil.ini", "keep");
    vxtest::WriteText(g.home / "PDB" / "keep.txt", "keep");
    // The list an earlier load would have left. One entry is a plain point file, two lead out of
    // the folder, and one names a file that is no point file. After the load IRC_30.pdb must be
    // gone, while Vexil.ini and keep.txt must still be there.
    vxtest::WriteText(points / "IRCResultsList.txt", "IRC_30.pdb\r\n..\\keep.txt\r\n../keep.txt\r\nVexil.ini\r\n");
    // The values 0, 1, 1, -1 sort to -1, 0, 1, 1, so the file's points take places 2, 3, 4 and 1.
    // The two equal values keep their file order; an unstable sort could swap places 3 and 4.
    vxtest::WriteText(g.home / "p.fchk", vxtest::FchkPathText(WaterPath({0, 1, 1, -1})));
    g.Run(LoadGaussianFChk4IRC, g.home / "p.fchk");
    ASSERT_EQ(g.s.Irc.IRCPointCount, 4);
    EXPECT_EQ(g.s.Irc.IRCOrderList, (StringList{"2", "3", "4", "1"}));
    // Point 1 (x 0.1 bohr) is IRC_3, point 2 (x 0.2 bohr) IRC_4.
    EXPECT_DOUBLE_EQ(g.s.Irc.IRCX[2][0], 0.1 * kBohrInAngstrom);
    EXPECT_DOUBLE_EQ(g.s.Irc.IRCX[3][0], 0.2 * kBohrInAngstrom);
    EXPECT_EQ(vxtest::CountFiles(points, "IRC_"), 5);  // four points and the cross reference
    EXPECT_FALSE(fs::exists(points / "IRC_30.pdb"));
    EXPECT_TRUE(fs::exists(points / "Vexil.ini"));
    EXPECT_TRUE(fs::exists(g.home / "PDB" / "keep.txt"));
}

TEST(FormattedCheckpoint, IrcFilesThatDoNotAddUpAreRefusedWithTheirLine) {
    const std::string good = vxtest::FchkPathText(WaterPath({0, 0.5, -0.5}));
    // Removes `count` characters from the first place `from` occurs. A text that does not occur
    // makes erase throw, so a mistyped label cannot pass as an intact file.
    auto without = [&](const std::string& from, size_t count) {
        std::string t = good;
        t.erase(t.find(from), count);
        return t;
    };
    // Returns the line below the label's line with its line break, so that erasing it leaves no
    // blank line behind.
    auto lineAfter = [&](const std::string& label) {
        const size_t k = good.find('\n', good.find(label)) + 1;
        return good.substr(k, good.find('\n', k) - k + 1);
    };
    // Removes the line above a label that starts its own line. The character at end - 1 is the
    // break closing that line, so the backward search starts at end - 2 to find the break before
    // it.
    auto withoutLineBefore = [&](const std::string& label) {
        std::string t = good;
        const size_t end = t.find(label);
        const size_t k = t.rfind('\n', end - 2) + 1;
        return t.erase(k, end - k);
    };
    struct Case {
        const char* what;
        std::string text;
        const char* start;  // of the worksheet line
    } cases[] = {
        {"results cut", without(lineAfter("Results for each"), lineAfter("Results for each").size()),
         "Warning: Section \"IRC point       1 Results for each geome\""},
        {"last geometry line missing", withoutLineBefore("IRC point       1 Gradient"),
         "Warning: Section \"IRC point       1 Geometries\""},
        {"letter in a value", [&] {
             std::string t = good;
             // Overwrites the fifth character of the first line of coordinates, which leaves the
             // length and the line count as they were: the value itself has to be refused.
             t[t.find('\n', t.find("Geometries")) + 5] = 'x';
             return t;
         }(), "Warning: Line "},
        {"no point count", without("IRC Number of geometries", 40), "Warning: The file holds no section"},
        {"no gradient label", without("IRC point       1 Gradient", 10), "Warning: The file holds no section"},
    };
    for (const auto& c : cases) {
        FchkSession g;
        g.LoadWater();
        // A copy, since the reader works on the session's own molecule and a reference would
        // compare it with itself.
        const Molecule before = g.s.Mol;
        vxtest::WriteText(g.home / "p.fchk", c.text);
        // The log's length before the load, so that a warning from the water load cannot satisfy
        // the check.
        const size_t from = g.s.log.Lines().size();
        g.Run(LoadGaussianFChk4IRC, g.home / "p.fchk");
        EXPECT_TRUE(g.LoggedStart(c.start, from)) << c.what;
        // A refusal must leave no half-finished state: the old molecule stays, the path tables
        // stay empty and no cross reference is written.
        EXPECT_TRUE(g.s.Mol == before) << c.what;
        EXPECT_EQ(g.s.Irc.IRCPointCount, 0) << c.what;
        EXPECT_FALSE(fs::exists(g.Points() / "IRC_CrossRef.txt")) << c.what;
    }
}

TEST(FormattedCheckpoint, TrajectoryStepsAndResults) {
    // The refused count of 5 is too small because the total energy is taken from column 6, counted
    // from 0, so a geometry needs at least seven results. The count of 1000 checks that the stride
    // follows the file and is not fixed at 7.
    struct Case {
        long r;
        bool cut;  // the last results line dropped
        const char* refusal;
    } cases[] = {{7, false, nullptr}, {1000, false, nullptr}, {5, false, "results per geometry; the time"},
                 {7, true, "Warning: Section \"Traj num    1 Results for each geomet\""}};
    for (const auto& c : cases) {
        vxtest::FchkPath p;
        p.Trajectory = true;
        p.Z = {8, 1, 1};
        p.Points = 3;
        p.ResultsPerPoint = c.r;
        // Each result holds its own index, so a value read back tells its place: column c of step
        // q is q * r + c.
        for (long v = 0; v < 3 * c.r; ++v) p.Results.push_back(double(v));
        // Atom 1 rises along Z by 0.1 bohr a step while the other two stay, which changes both
        // bond lengths from step to step.
        for (int st = 0; st < 3; ++st)
            for (double v : {0.0, 0.0, 0.1 * st, 1.8, 0.0, 0.0, 0.0, 1.8, 0.0}) p.Geometry.push_back(v);
        std::string text = vxtest::FchkPathText(p);
        if (c.cut) {
            const size_t end = text.find("Traj num    1 Geometries");
            const size_t last = text.rfind('\n', end - 2) + 1;
            text.erase(last, end - last);
        }
        FchkSession g;
        g.LoadWater();
        const Molecule before = g.s.Mol;
        vxtest::WriteText(g.home / "t.fchk", text);
        const size_t from = g.s.log.Lines().size();
        g.Run(LoadGaussianFChk4Trajectory, g.home / "t.fchk");
        // Expected before the branch, since the count is logged for the refused cases as well.
        EXPECT_TRUE(g.Logged("Trajectory Number of geometries: 3")) << c.r;
        const TrajTables& t = g.s.Traj;
        if (c.refusal) {
            const auto& l = g.s.log.Lines();
            EXPECT_TRUE(std::any_of(l.begin() + std::ptrdiff_t(from), l.end(),
                                    [&](const std::string& x) { return x.find(c.refusal) != std::string::npos; }))
                << c.r;
            EXPECT_TRUE(g.s.Mol == before) << c.r;
            EXPECT_EQ(t.TrajStepCount, 0);
            EXPECT_FALSE(g.s.Menu.Enabled("ADMPBOMDTrajectoryViewer1"));
            // The refused cases stop here, as the tables indexed below are empty for them.
            continue;
        }
        ASSERT_EQ(t.TrajStepCount, 3) << c.r;
        const double r = double(c.r);
        // With seven results a step the times are columns 0, 7 and 14. The four energies below are
        // read the same way from offsets 2, 3, 4 and 6; the last gives 6, 13 and 20.
        EXPECT_EQ(t.TrajTime, (std::vector<double>{0, r, 2 * r}));
        EXPECT_EQ(t.Traj_NKE, (std::vector<double>{2, r + 2, 2 * r + 2}));
        EXPECT_EQ(t.Traj_EKE, (std::vector<double>{3, r + 3, 2 * r + 3}));
        EXPECT_EQ(t.Traj_PE, (std::vector<double>{4, r + 4, 2 * r + 4}));
        EXPECT_EQ(t.Traj_TE, (std::vector<double>{6, r + 6, 2 * r + 6}));
        EXPECT_DOUBLE_EQ(t.TrajZ[2][0], 0.2 * kBohrInAngstrom);
        // The model is the first step, where atom 1 has not moved yet.
        EXPECT_EQ(g.s.Mol.LongZ[0], 0);
        ASSERT_EQ(g.s.Mol.BondCount, 2);
        ASSERT_EQ(t.TrajBondLength[2].size(), 2u);
        EXPECT_NEAR(t.TrajBondLength[0][0], 1.8 * kBohrInAngstrom, 1e-12);
        // At step 2 atom 1 is 0.2 bohr above its start and its neighbour 1.8 bohr away along X, so
        // the bond is the root of 3.24 + 0.04, about 1.811 bohr.
        EXPECT_NEAR(t.TrajBondLength[2][0], std::hypot(1.8, 0.2) * kBohrInAngstrom, 1e-12);
        EXPECT_TRUE(g.s.Menu.Enabled("ADMPBOMDTrajectoryViewer1"));
    }
}

TEST(FormattedCheckpoint, TruncatedRealCheckpointsLoadOrSayWhy) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    // Goes through the folder itself instead of a list of names, so a checkpoint added there is
    // tested too.
    for (const auto& e : fs::directory_iterator(vxtest::SharedData("fchk"))) {
        const std::string text = vxtest::ReadAll(e.path());
        for (int cut = 1; cut < 16; ++cut) {
            // Each text goes to all three readers, also where it lacks the sections a reader
            // wants; that has to end in a warning as well.
            for (auto reader : {LoadGaussianFChk4Geometry, LoadGaussianFChk4IRC, LoadGaussianFChk4Trajectory}) {
                FchkSession g;
                g.LoadWater();
                const Molecule before = g.s.Mol;
                // Keeps from one to fifteen sixteenths of the text plus three characters: a text
                // of 1600 characters at cut 4 keeps 403. The multiplication comes first so that
                // the division does not lose the fraction.
                vxtest::WriteText(g.home / "cut.fchk", text.substr(0, text.size() * size_t(cut) / 16 + 3));
                const size_t from = g.s.log.Lines().size();
                g.Run(reader, g.home / "cut.fchk");
                // An unchanged molecule must come with a warning logged after the water load, and
                // a changed one must hold atoms. Which of the two happens depends on where the cut
                // falls.
                if (g.s.Mol == before)
                    EXPECT_TRUE(g.LoggedStart("Warning", from)) << e.path() << " cut " << cut;
                else
                    EXPECT_GT(g.s.Mol.MaxAtmNum, 0);
            }
        }
    }
}

TEST(FormattedCheckpoint, RealsAreReadAsTheGeneralReadingDoes) {
    // The fixed seed repeats the same numbers from run to run, so a failure can be reproduced.
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> mant(-10, 10);
    std::uniform_int_distribution<int> exp(-40, 40);
    char buf[64];
    for (int k = 0; k < 20000; ++k) {
        // Odd rounds print 16 columns with eight decimals and an exponent; even rounds print up to
        // 15 digits, where small and moderate sizes come without an exponent. Both spellings must
        // be understood.
        std::snprintf(buf, sizeof buf, k % 2 ? "%16.8E" : "%.15g", mant(rng) * std::pow(10.0, exp(rng)));
        double v = 0;
        ASSERT_TRUE(CheckpointReal(buf, v)) << buf;
        // Compared for equality, so a reading that is off in the last bit fails.
        EXPECT_EQ(v, *ParseFloat(buf)) << buf;
    }
    double v = 0;
    // Besides blanks and doubled signs, these are a D exponent, an exponent without a mantissa or
    // without digits, a number too large for a double, and a word that is no finite number.
    for (const char* bad : {"", "  ", "1.0D+00", "E+01", "1.0E", "1.0E+", "--1", "1e999", "nan", "1.2.3"})
        EXPECT_FALSE(CheckpointReal(bad, v)) << bad;
}

TEST(FormattedCheckpoint, GeometrySectionsHeldToTheirCounts) {
    // Ammonia: "Atomic numbers" on lines 4-5, "Current cartesian coordinates"
    // from line 8.
    const std::vector<int> z = {7, 1, 1, 1};
    std::vector<double> xyz = {0, 0, 0, 1.9, 0, 0, 0, 1.9, 0, 0, 0, 1.9};
    // Swaps the label's line for one that states another count and leaves the values below as they
    // are, so the statement and the content disagree.
    auto stating = [](std::string t, const std::string& label, long count) {
        const size_t at = t.find(label);
        const size_t line = t.rfind('\n', at) + 1;
        return t.replace(line, t.find('\n', at) + 1 - line, vxtest::FchkLabel(label, 'I', count));
    };
    // Does the same for the scalar line, which carries its number on the line itself. The number
    // of lines does not change, so the line numbers in the expected warnings hold.
    auto statingAtoms = [](std::string t, long count) {
        const size_t line = t.find("Number of atoms");
        return t.replace(line, t.find('\n', line) + 1 - line, vxtest::FchkScalar("Number of atoms", count));
    };
    const std::string good = vxtest::FchkGeometry(z, xyz);
    std::vector<double> longer = xyz, shorter = xyz;
    // Three coordinates more than four atoms need, against one fewer in `shorter`. The surplus is
    // accepted and the shortage refused.
    longer.insert(longer.end(), {5, 5, 5});
    shorter.pop_back();
    vxtest::FchkPath irc = WaterPath({0, 0.5}), traj = WaterPath({0, 0.5});
    traj.Trajectory = true;
    traj.ResultsPerPoint = 7;
    // Replaces the energy and IRC pairs of WaterPath by two points of seven results, matching
    // ResultsPerPoint.
    traj.Results.assign(14, 1.0);
    using Reader = void (*)(Session&);
    struct Case {
        const char* what;
        Reader reader;
        std::string text;
        std::string refusal;  // empty: read
    } cases[] = {
        {"four atoms stated five", LoadGaussianFChk4Geometry, stating(good, "Atomic numbers", 5),
         "Warning: Section \"Atomic numbers\" (Line 4): its label line states 5 values, but the file holds 4."},
        {"four atoms stated three", LoadGaussianFChk4Geometry, stating(good, "Atomic numbers", 3),
         "Warning: Section \"Atomic numbers\" (Line 4): its label line states 3 values, but the file holds 4."},
        {"a coordinate short", LoadGaussianFChk4Geometry, vxtest::FchkGeometry(z, shorter),
         "Warning: Section \"Current cartesian coordinates\" (Line 8): \"Atomic numbers\" states 4 atoms, 12 "
         "coordinates, but the file holds 11."},
        {"coordinates after the atoms' are not read", LoadGaussianFChk4Geometry, vxtest::FchkGeometry(z, longer), ""},
        {"IRC path stated four atoms", LoadGaussianFChk4IRC, stating(vxtest::FchkPathText(irc), "Atomic numbers", 4),
         "Warning: Section \"Atomic numbers\" (Line 4): its label line states 4 values, but the file holds 3."},
        {"trajectory stated two atoms", LoadGaussianFChk4Trajectory,
         stating(vxtest::FchkPathText(traj), "Atomic numbers", 2),
         "Warning: Section \"Atomic numbers\" (Line 4): its label line states 2 values, but the file holds 3."},
        {"four atoms, \"Number of atoms\" five", LoadGaussianFChk4Geometry, statingAtoms(good, 5),
         "Warning: Section \"Atomic numbers\" (Line 4): \"Number of atoms\" (Line 3) states 5 atoms, but the file "
         "holds 4."},
        {"IRC path of three atoms, \"Number of atoms\" two", LoadGaussianFChk4IRC,
         statingAtoms(vxtest::FchkPathText(irc), 2),
         "Warning: Section \"Atomic numbers\" (Line 4): \"Number of atoms\" (Line 3) states 2 atoms, but the file "
         "holds 3."},
        {"trajectory of three atoms, \"Number of atoms\" four", LoadGaussianFChk4Trajectory,
         statingAtoms(vxtest::FchkPathText(traj), 4),
         "Warning: Section \"Atomic numbers\" (Line 4): \"Number of atoms\" (Line 3) states 4 atoms, but the file "
         "holds 3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FchkSession g;
        g.LoadWater();
        const Molecule before = g.s.Mol;
        // The orientation is kept outside the molecule, so a refused load has to be checked for
        // leaving it alone separately.
        const std::vector<double> orient = g.s.Load.OrientX;
        vxtest::WriteText(g.home / "c.fchk", c.text);
        g.Run(c.reader, g.home / "c.fchk");
        // The accepted case has five triples for four atoms. Atom 4 must have z 1.9 bohr, its own
        // coordinate, and not the 5 of the surplus triple.
        if (c.refusal.empty()) {
            ASSERT_EQ(g.s.Mol.MaxAtmNum, 4) << JoinLines(g.s.log.Lines(), "\n");
            EXPECT_DOUBLE_EQ(g.s.Mol.LongZ[3], 1.9 * kBohrInAngstrom);
            continue;
        }
        // The whole line is compared, so the section, its line number and both counts must be
        // right.
        EXPECT_TRUE(g.Logged(c.refusal)) << JoinLines(g.s.log.Lines(), "\n");
        EXPECT_TRUE(g.s.Mol == before);
        EXPECT_EQ(g.s.Load.OrientX, orient);
        EXPECT_EQ(g.s.Irc.IRCPointCount, 0);
        EXPECT_EQ(g.s.Traj.TrajStepCount, 0);
    }
}
