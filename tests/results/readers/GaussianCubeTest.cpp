// The cube readers: real orbital and density cubes, the files each reader
// refuses, generated cubes for the layout's cases, and the potential scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "io/SessionForLoads.h"
#include "results/CheckpointText.h"
#include "results/CubeText.h"
#include "results/readers/FormattedCheckpoint.h"
#include "results/readers/GaussianCube.h"
#include "session/Session.h"
#include "common/Units.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {


using CubeReader = void (*)(Session&);
using vxtest::Cube;
using vxtest::ListLine;

// Starts with water loaded from a checkpoint, so that a cube test has a molecule to compare with
// after a refusal. Cube readers then run in the same session, taking their path from the scripted
// prompt.
struct GaussianCubeSession : vxtest::SaveSession {
    GaussianCubeSession() {
        vxtest::WriteText(home / "m.fchk", vxtest::FchkGeometry({8, 1, 1}, {0, 0, 0, 1.8, 0, 0, 0, 1.8, 0}));
        s.scripted().fileNames.push_back((home / "m.fchk").string());
        LoadGaussianFChk4Geometry(s);
    }
    // Queues the path and then calls the reader, which has no path argument of its own.
    void Run(CubeReader r, const fs::path& p) {
        s.scripted().fileNames.push_back(p.string());
        r(s);
    }
    bool Logged(const std::string& line) const {
        const auto& l = s.log.Lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // Looks for a piece of text within the lines from `from` on. The index is used unclamped, so
    // it must not exceed the log's length; the callers pass the length noted just before the load.
    bool LoggedPart(const std::string& part, size_t from) const {
        const auto& l = s.log.Lines();
        return std::any_of(l.begin() + std::ptrdiff_t(from), l.end(),
                           [&](const std::string& x) { return x.find(part) != std::string::npos; });
    }
};

}  // namespace

TEST(GaussianCube, BenzeneOrbitalCubeAgainstAPlainReading) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const std::string python = FindExecutable("python3");
    // The second reading is a Python script, so without the interpreter the test is skipped before
    // anything is loaded.
    if (python.empty()) GTEST_SKIP() << "python3 is not installed";
    const fs::path file = vxtest::SharedData("cube/benzene-homo.cube");
    GaussianCubeSession g;
    g.Run(LoadGaussianCube4MO, file);
    ASSERT_TRUE(g.Logged("Extraction of CUBE MO : Done"));
    const Molecule& m = g.s.Mol;
    ASSERT_EQ(m.MaxAtmNum, 12);
    EXPECT_EQ(std::count(m.AtomElement.begin(), m.AtomElement.begin() + 12, "C"), 6);
    EXPECT_EQ(std::count(m.AtomElement.begin(), m.AtomElement.begin() + 12, "H"), 6);
    EXPECT_NEAR(m.LongX[0], 0.312243, 1e-6);
    EXPECT_NEAR(m.LongY[0], 1.352956, 1e-6);
    EXPECT_NEAR(m.LongZ[0], -0.000002, 1e-6);
    const OrbitalState& o = g.s.Orbitals;
    EXPECT_EQ(o.CubeMOIndex, (std::vector<int>{21}));
    // One orbital on 55 x 55 x 40 points gives 121000 values.
    ASSERT_EQ(o.CubeMOGrid.size(), 121000u);
    EXPECT_TRUE(g.s.Menu.Enabled("CUBEMOViewer1"));
    EXPECT_TRUE(g.s.Menu.Enabled("MOProperties"));
    const auto top = std::max_element(o.CubeMOGrid.begin(), o.CubeMOGrid.end());
    EXPECT_NEAR(*top, 0.212535, 1e-6);
    // Checks the order of the grid: z runs fastest, then y, then x. The maximum at x 29, y 35, z
    // 21 is therefore at (29 * 55 + 35) * 40 + 21 = 65221; with two axes exchanged it would be
    // elsewhere.
    EXPECT_EQ(top - o.CubeMOGrid.begin(), (29 * 55 + 35) * 40 + 21);

    // Every value as a reading that splits the lines after the list on blanks.
    vxtest::TempDir dir;
    const fs::path script = dir / "values.py", out = dir / "values.txt";
    // The script takes the atom count without its sign, since a negative count marks an orbital
    // cube, and skips six header lines, the atoms and one list line: 19 lines for twelve atoms. It
    // prints with repr, which gives back the same double when read, so the comparison can be
    // exact.
    vxtest::WriteText(script,
                      "import sys\n"
                      "lines = open(sys.argv[1]).read().splitlines()\n"
                      "a = abs(int(lines[2].split()[0]))\n"
                      "v = ' '.join(lines[6 + a + 1:]).split()\n"
                      "open(sys.argv[2], 'w').write('\\n'.join(repr(float(x)) for x in v))\n");
    ASSERT_EQ(RunAndWait(python, {script.string(), file.string(), out.string()}).exitCode, 0);
    StringList values;
    ASSERT_TRUE(LoadLines(out, values));
    ASSERT_EQ(values.size(), o.CubeMOGrid.size());
    // Stops at the first difference instead of reporting up to 121000 of them.
    for (size_t k = 0; k < values.size(); ++k) ASSERT_EQ(o.CubeMOGrid[k], *ParseFloat(values[k])) << k;
}

TEST(GaussianCube, DensityCubesAndWhatEachReaderRefuses) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    // The cubes have the same number of points along each axis, so `points` gives the grid's size
    // by its cube: 6 points make 216 values.
    struct Case {
        const char* file;
        int points;
    } cases[] = {{"cube/cubegen_ch4_6points.cube", 6}, {"cube/cubegen_h2o_5points.cube", 5},
                 {"cube/cubegen_nh3_7points.cube", 7}};
    for (const auto& c : cases) {
        GaussianCubeSession g;
        g.Run(LoadGaussianCube4ElDens, vxtest::SharedData(c.file));
        ASSERT_TRUE(g.Logged("Extraction of Electron Density : Done")) << c.file;
        const OrbitalState& o = g.s.Orbitals;
        EXPECT_EQ(o.CubeNX, c.points);
        EXPECT_EQ(o.CubeGrid.size(), size_t(c.points * c.points * c.points));
        EXPECT_TRUE(o.CubeDensityLoaded);
        EXPECT_TRUE(g.s.Menu.Enabled("ElDensandElPot1"));
        if (c.points == 6) {
            // The sum shows that the values were read as a whole, and the position of the maximum
            // shows their order: x 3, y 3, z 3 is index (3 * 6 + 3) * 6 + 3 = 129.
            double sum = 0;
            for (double v : o.CubeGrid) sum += v;
            EXPECT_NEAR(sum, 0.5669662, 1e-7);
            const auto top = std::max_element(o.CubeGrid.begin(), o.CubeGrid.end());
            EXPECT_NEAR(*top, 0.162411, 1e-6);
            EXPECT_EQ(top - o.CubeGrid.begin(), (3 * 6 + 3) * 6 + 3);
        }
        // The same density file goes to the two other readers, and each has to refuse it in its
        // own words and keep the molecule.
        const std::pair<CubeReader, std::string> others[] = {
            {LoadGaussianCube4MO, "Warning: Loaded file does NOT contain Gaussian Cube MO."},
            {LoadGaussianCube4ElPot, "Warning: Loaded file does NOT contain Gaussian Electrostatic Potential."}};
        for (const auto& [reader, warning] : others) {
            // A new session, because the outer one already holds the atoms of the cube and could
            // not show that a refusal changed nothing.
            GaussianCubeSession h;
            const Molecule before = h.s.Mol;
            h.Run(reader, vxtest::SharedData(c.file));
            EXPECT_TRUE(h.Logged(warning)) << c.file;
            EXPECT_TRUE(h.s.Mol == before) << c.file;
        }
    }

    // A random cube: refused by its title and by the "." where the list
    // belongs; titled a density, refused for its step off the axis.
    const std::string aelta = vxtest::ReadAll(vxtest::SharedData("cube/aelta.cube"));
    struct Refusal {
        std::string text;
        CubeReader reader;
        const char* line;  // part of the worksheet line
    } refusals[] = {
        {aelta, LoadGaussianCube4MO, "Warning: Loaded file does NOT contain Gaussian Cube MO."},
        {aelta, LoadGaussianCube4ElDens, "Warning: Loaded file does NOT contain Gaussian Electron Density."},
        {aelta, LoadGaussianCube4ElPot, "Warning: Loaded file does NOT contain Gaussian Electrostatic Potential."},
        {"Density" + aelta.substr(aelta.find('\n')), LoadGaussianCube4ElDens, "c.cube Line 4: the step vector"},
    };
    for (const auto& r : refusals) {
        GaussianCubeSession g;
        const Molecule before = g.s.Mol;
        // Saved as c.cube, the name that appears in the expected line about the step vector.
        vxtest::WriteText(g.home / "c.cube", r.text);
        const size_t from = g.s.log.Lines().size();
        g.Run(r.reader, g.home / "c.cube");
        EXPECT_TRUE(g.LoggedPart(r.line, from)) << r.line << "\n" << JoinLines(g.s.log.Lines(), "\n");
        EXPECT_TRUE(g.s.Mol == before) << r.line;
        EXPECT_TRUE(g.s.Orbitals.CubeGrid.empty());
    }
}

TEST(GaussianCube, HeaderNumbersOfOtherWidths) {
    // An electron-density map whose header fields are 13 columns wide.
    const auto file = vxtest::SharedData("cube/3ek3-2fofc.cub");
    // This file has a check of its own, so a shared folder without it skips the test instead of
    // failing it.
    if (!fs::exists(file)) GTEST_SKIP() << "cube/3ek3-2fofc.cub is not in the shared data";
    GaussianCubeSession g;
    g.Run(LoadGaussianCube4ElDens, file);
    ASSERT_TRUE(g.Logged("Extraction of Electron Density : Done")) << JoinLines(g.s.log.Lines(), "\n");
    const Molecule& m = g.s.Mol;
    ASSERT_EQ(m.MaxAtmNum, 1751);
    EXPECT_EQ(m.AtomElement[0], "N");
    EXPECT_EQ(m.AtomElement[1], "C");
    // The header gives positions in bohr and the molecule holds angstrom. The grid's origin and
    // steps below are compared without a factor: they stay in the file's unit.
    EXPECT_NEAR(m.LongX[0], -9.018 * kBohrInAngstrom, 1e-9);
    EXPECT_NEAR(m.LongY[0], 48.276 * kBohrInAngstrom, 1e-9);
    EXPECT_NEAR(m.LongZ[0], 35.73 * kBohrInAngstrom, 1e-9);
    const OrbitalState& o = g.s.Orbitals;
    EXPECT_EQ(o.CubeNX, 55);
    EXPECT_EQ(o.CubeNY, 64);
    EXPECT_EQ(o.CubeNZ, 61);
    EXPECT_DOUBLE_EQ(o.CubeOriginX, -36.5437);
    EXPECT_DOUBLE_EQ(o.CubeOriginY, 27.07624);
    EXPECT_DOUBLE_EQ(o.CubeOriginZ, 7.03746);
    EXPECT_DOUBLE_EQ(o.CubeStepX, 0.73087);
    EXPECT_DOUBLE_EQ(o.CubeStepY, 0.84613);
    EXPECT_DOUBLE_EQ(o.CubeStepZ, 1.00535);
    // Three different counts, 55 x 64 x 61 = 214720 values, so a mix-up of the axes would show in
    // the checks above.
    ASSERT_EQ(o.CubeGrid.size(), size_t(55 * 64 * 61));
    EXPECT_DOUBLE_EQ(o.CubeGrid[0], -5.19709e-18);
    EXPECT_TRUE(o.CubeDensityLoaded);
    // Its values run on over the columns' ends, six to a line with a short
    // line after every plane: read as one run of 13-column fields.
    StringList lines;
    ASSERT_TRUE(LoadLines(file, lines));
    std::vector<double> run;
    // The values start after six header lines and 1751 atoms; a density cube has no orbital list
    // between them. The text is cut every 13 columns, and the blanks are trimmed before parsing. A
    // short last field is still taken, as substr stops at the end of the line.
    for (size_t l = 6 + 1751; l < lines.size(); ++l)
        for (size_t f = 0; f * 13 < lines[l].size(); ++f) run.push_back(*ParseFloat(Trim(lines[l].substr(f * 13, 13))));
    ASSERT_EQ(run.size(), o.CubeGrid.size());
    for (size_t k = 0; k < run.size(); ++k) ASSERT_EQ(o.CubeGrid[k], run[k]) << k;

    // Blank-separated words that are no numbers, or too few or too many of
    // them, are still refused by the line.
    const std::string text = vxtest::ReadAll(file);
    const size_t line4 = text.find("   55      0.73087");
    // Tested because replace throws when given a position past the end of the text.
    ASSERT_NE(line4, std::string::npos);
    const std::string steps = "   55      0.73087      0.00000      0.00000";
    struct Refusal {
        const char* what;
        std::string line4;
        const char* logged;
    } refusals[] = {
        {"a word that is no number", "   55      0.73087      0.0000x      0.00000", "c.cube Line 4: the step in columns"},
        {"a number short", "   55      0.73087      0.00000", "c.cube Line 4: the step in columns"},
        {"a number too many", steps + "      0.00000", "c.cube Line 4: the step in columns"},
        {"a count that is no integer", "   5.5      0.73087      0.00000      0.00000", "c.cube Line 4: the point count"},
    };
    for (const auto& r : refusals) {
        GaussianCubeSession h;
        const Molecule before = h.s.Mol;
        std::string bad = text;
        // Works on a copy of the text, so one case's change does not carry over into the next.
        bad.replace(line4, steps.size(), r.line4);
        vxtest::WriteText(h.home / "c.cube", bad);
        const size_t from = h.s.log.Lines().size();
        h.Run(LoadGaussianCube4ElDens, h.home / "c.cube");
        EXPECT_TRUE(h.LoggedPart(r.logged, from)) << r.what << "\n" << JoinLines(h.s.log.Lines(), "\n");
        EXPECT_TRUE(h.s.Mol == before) << r.what;
        EXPECT_TRUE(h.s.Orbitals.CubeGrid.empty()) << r.what;
    }
}

TEST(GaussianCube, OrbitalListsAndValueLayout) {
    // `list` holds the lines between the atoms and the values: the number of orbitals first, then
    // their numbers, which may go on over several lines. `orbitals` and `index` are what the
    // reader should make of it.
    struct Case {
        const char* what;
        std::vector<std::string> list;
        int nz, orbitals;
        std::vector<int> index;
    };
    std::vector<int> twelve = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Values are written six to a line and a new line starts after NZ x K of them. So 50 x 2 = 100
    // ends in a line of four, while 6 x 2 = 12 fills two lines exactly and must not be followed by
    // an empty one. In the last case the count and the numbers come from the second list line.
    const Case cases[] = {
        {"twelve orbitals on lines of 50 and 15", {ListLine({12, 1, 2, 3, 4, 5, 6, 7, 8, 9}), ListLine({10, 11, 12})}, 3, 12, twelve},
        {"NZ x K = 100", {ListLine({2, 5, 6})}, 50, 2, {5, 6}},
        {"a multiple of 6", {ListLine({2, 7, 8})}, 6, 2, {7, 8}},
        {"a negative orbital", {ListLine({2, 9, -9})}, 4, 2, {9, -9}},
        {"a 12-character line gives nothing", {"    2    3  ", ListLine({2, 3, 4})}, 4, 2, {3, 4}},
    };
    for (const auto& c : cases) {
        Cube cube;
        cube.List = c.list;
        // Only the z count changes; the other two stay at 2, which gives the 2 * 2 in the expected
        // size. Twelve orbitals on three points make 144 values.
        cube.N[2] = c.nz;
        cube.Orbitals = c.orbitals;
        GaussianCubeSession g;
        vxtest::WriteText(g.home / "mo.cube", cube.Text());
        g.Run(LoadGaussianCube4MO, g.home / "mo.cube");
        ASSERT_TRUE(g.Logged("Extraction of CUBE MO : Done")) << c.what;
        const OrbitalState& o = g.s.Orbitals;
        EXPECT_EQ(o.CubeMOIndex, c.index) << c.what;
        ASSERT_EQ(o.CubeMOGrid.size(), size_t(2 * 2 * c.nz * c.orbitals)) << c.what;
        // Takes the point x 1, y 0 at the last z for every orbital. Exchanging x and y, or orbital
        // and z, would reach another value.
        for (int m = 0; m < c.orbitals; ++m)
            EXPECT_NEAR(o.CubeMOValue(1, 0, c.nz - 1, size_t(m)), cube.Value(1, 0, c.nz - 1, m), 1e-9) << c.what;
    }
}

TEST(GaussianCube, AtomsTruncationAndBadFields) {
    Cube cube;
    cube.List = {ListLine({1, 4})};
    cube.N[2] = 4;  // value lines of 52 characters: shorter ones would continue the list
    // Covers the edges of the element lookup: 0 and 87 both come out as X, and 6 is an ordinary
    // carbon.
    cube.Z = {0, 87, 106, 6};
    cube.Atoms = {0, 0, 0, 4, 0, 0, 8, 0, 0, 12, 0, 0};
    const std::string good = cube.Text();
    {
        GaussianCubeSession g;
        vxtest::WriteText(g.home / "a.cube", good);
        g.Run(LoadGaussianCube4MO, g.home / "a.cube");
        ASSERT_EQ(g.s.Mol.MaxAtmNum, 4) << JoinLines(g.s.log.Lines(), "\n");
        EXPECT_EQ(std::vector<std::string>(g.s.Mol.AtomElement.begin(), g.s.Mol.AtomElement.begin() + 4),
                  (std::vector<std::string>{"X", "X", "C", "C"}));  // 106 is read as 06
        // The last atom is at 12 bohr, so its place shows that the odd atomic numbers before it
        // did not shift the coordinates.
        EXPECT_DOUBLE_EQ(g.s.Mol.LongX[3], 12 * kBohrInAngstrom);
    }
    auto negativeCount = good;
    negativeCount.replace(negativeCount.find("\n    2") + 1, 5, "   -2");
    auto offAxis = good;
    // Skips the eight characters of 0.500000 and replaces the twelve of the next field. The x step
    // then has a y part of 0.1, so the grid is no longer along the axes.
    offAxis.replace(offAxis.find("0.500000    0.000000") + 8, 12, "    0.100000");
    auto letter = good;
    // Three characters before the last E is a digit of the last value, so the length of the line
    // is unchanged and the value is refused for its letter.
    letter[letter.rfind('E') - 3] = 'x';
    struct Refusal {
        const char* what;
        std::string text;
        const char* line;
    } refusals[] = {
        {"one line short", good.substr(0, good.rfind('\n', good.size() - 2) + 1),
         "a.cube: the header states 16 values, but the file holds 12."},
        {"cut in the last line", good.substr(0, good.size() - 20), "Line 15: value"},
        {"negative point count", negativeCount, "Line 4: a negative point count"},
        {"step off the axis", offAxis, "Line 4: the step vector"},
        {"letter in a value", letter, "Line 15: value"},
        {"list to the end", good.substr(0, good.find(ListLine({1, 4})) + 10), "the orbital list runs to the end"},
        {"two orbitals counted, one listed", ReplaceAll(good, ListLine({1, 4}), ListLine({2, 4})),
         "a.cube Line 11: the orbital count states 2 orbitals, but the file holds 1."},
    };
    for (const auto& r : refusals) {
        GaussianCubeSession g;
        const Molecule before = g.s.Mol;
        vxtest::WriteText(g.home / "a.cube", r.text);
        const size_t from = g.s.log.Lines().size();
        g.Run(LoadGaussianCube4MO, g.home / "a.cube");
        EXPECT_TRUE(g.LoggedPart(r.line, from)) << r.what;
        EXPECT_TRUE(g.s.Mol == before) << r.what;
        // Besides the molecule, the orbital numbers and the viewer's menu entry must show no trace
        // of the refused file.
        EXPECT_TRUE(g.s.Orbitals.CubeMOIndex.empty()) << r.what;
        EXPECT_FALSE(g.s.Menu.Enabled("CUBEMOViewer1")) << r.what;
    }
}

TEST(GaussianCube, PotentialScaleAndGridFile) {
    std::vector<double> v = {0.5, 0.01, 2, -0.2, -0.001, -3, 0};
    // Both flags go in as true and must come out false, which shows that the function sets them
    // and does not just leave them.
    bool linearPositive = true, linearNegative = true;
    ScalePotentialLogarithmically(v, linearPositive, linearNegative);
    // Each sign is scaled on its own as 1 - log10|v| / log10(m), with m its smallest magnitude.
    // For the positive values m is 0.01, so 0.5 gives 1 - 0.30103 / 2 = 0.849485. For the negative
    // ones m is 0.001, so -0.2 gives -(1 - 0.69897 / 3) = -0.767010. The smallest of either sign
    // becomes 0, and a 0 stays 0.
    const double expected[] = {0.849485, 0, 1.150515, -0.767010, 0, -1.159040, 0};
    for (size_t k = 0; k < v.size(); ++k) EXPECT_NEAR(v[k], expected[k], 1e-6) << k;
    EXPECT_FALSE(linearPositive || linearNegative);
    // Here the smallest positive value is 2, above 1, and the positive side is left as it is with
    // its flag set to true. The single negative value is its own smallest magnitude and therefore
    // becomes 0.
    std::vector<double> w = {2, 5, -0.5};
    ScalePotentialLogarithmically(w, linearPositive, linearNegative);
    EXPECT_TRUE(linearPositive);
    EXPECT_EQ(w[0], 2);
    EXPECT_NEAR(w[2], 0, 1e-12);

    Cube cube;
    // The title decides whether a reader takes the file, so it has to name the potential for this
    // one.
    cube.Title = " potential";
    cube.N[0] = cube.N[1] = 1;
    cube.N[2] = 2;
    // Two points are enough to show the spelling in the grid file: a small number with a short
    // exponent, and a plain zero.
    cube.Value = [](int, int, int z, int) { return z == 0 ? 1.5e-6 : 0.0; };
    GaussianCubeSession g;
    vxtest::WriteText(g.home / "p.cube", cube.Text());
    g.Run(LoadGaussianCube4ElPot, g.home / "p.cube");
    ASSERT_TRUE(g.Logged("Extraction of Electrostatic Potential : Done"));
    EXPECT_TRUE(g.s.Orbitals.PotentialLoaded);
    // A potential is flagged separately and must not pass for a loaded density.
    EXPECT_FALSE(g.s.Orbitals.CubeDensityLoaded);
    // The file holds the values as the cube gave them, one to a line, with CR LF after the last
    // one too.
    EXPECT_EQ(vxtest::ReadAll(g.home / "Work" / "ElPotGrid.txt"), "1.5E-6\r\n0\r\n");
}

namespace {

// The text of a real cube up to the start of value line `keep` (counted from
// the first value line, `first` lines into the file), and the values the kept
// value lines hold.
std::pair<std::string, size_t> CubeCutAtLine(const std::string& text, size_t first, size_t keep) {
    // Walks over first + keep lines and returns the text up to the start of the next. The text
    // must have at least that many line breaks; callers ask for a part of the lines they counted.
    size_t at = 0, values = 0;
    for (size_t line = 0; line < first + keep; ++line) {
        const size_t end = text.find('\n', at);
        if (line >= first) {
            bool word = false;
            // A value is counted where a blank is followed by something else. The carriage return
            // counts as blank, so files with CR LF line ends give the same number.
            for (size_t k = at; k < end; ++k) {
                const bool blank = text[k] == ' ' || text[k] == '\r';
                if (!blank && !word) ++values;
                word = !blank;
            }
        }
        at = end + 1;
    }
    // The cut falls just after a line break, so the last value kept is whole, and the file has to
    // be refused for its count and not for a damaged value.
    return {text.substr(0, at), values};
}

}  // namespace

// The values the header states, whole: a cube cut inside its last value (a
// job that died mid-write) ends in a value short of its 13 columns without
// the exponent of the value before it, refused with its line; a sound last
// value fills its columns, with or without a line break after it.
TEST(GaussianCube, ValuesHeldToTheHeadersCount) {
    // Density: 2 x 2 x 3 points, four lines of three values (lines 9-12,
    // the last value 1.12000E-01); orbitals: two of them, four lines of six
    // values (lines 10-13); one value a line (the last, 1.10000E-01, on line 12).
    Cube dens;
    dens.Title = " Density";
    const std::string density = dens.Text();
    // With one point along z each column of the grid is a single value, which puts the last value
    // alone on its line with none before it there.
    Cube column = dens;
    column.N[2] = 1;
    const std::string single = column.Text();
    Cube mo;
    mo.List = {ListLine({2, 5, 6})};
    mo.Orbitals = 2;
    const std::string orbitals = mo.Text();
    // The text ends in a line break, so the search starts one character before it to find the
    // break that closes the line above.
    auto withoutLastLine = [](const std::string& t) { return t.substr(0, t.rfind('\n', t.size() - 2) + 1); };
    // Ends with the line of the last atom. A density cube has no orbital list, so what follows
    // that line would be the values.
    const std::string header = density.substr(0, density.find("\n", density.find("    1    1.000000")) + 1);
    // Two kinds of damage are told apart. A missing or surplus line gives both counts or the line
    // where the surplus starts; a cut within a value gives its line, its number there and the text
    // left of it. In the accepted case without an exponent, eight blanks and 0.112 make up the
    // full 13 columns, so nothing was cut off.
    struct Case {
        const char* what;
        CubeReader reader;
        std::string text;
        const char* refusal;  // empty: read
    } cases[] = {
        {"a density cube one line short", LoadGaussianCube4ElDens, withoutLastLine(density),
         ": the header states 12 values, but the file holds 9."},
        {"a density cube without values", LoadGaussianCube4ElDens, header,
         ": the header states 12 values, but the file holds 0."},
        {"a value after the last", LoadGaussianCube4ElDens, density.substr(0, density.size() - 1) + "  1.00000E-01\n",
         ": the header states 12 values, but the file goes on after them at line 12."},
        {"a line of values after the grid", LoadGaussianCube4ElDens, density + "  1.00000E-01  2.00000E-01\n",
         ": the header states 12 values, but the file goes on after them at line 13."},
        {"a second cube appended", LoadGaussianCube4ElDens, density + density,
         ": the header states 12 values, but the file goes on after them at line 13."},
        {"blank lines after the grid", LoadGaussianCube4ElDens, density + "\n   \n", ""},
        {"an orbital cube one line short", LoadGaussianCube4MO, withoutLastLine(orbitals),
         ": the header states 24 values, but the file holds 18."},
        {"an orbital cube run on", LoadGaussianCube4MO, orbitals + orbitals.substr(orbitals.rfind('\n', orbitals.size() - 2) + 1),
         ": the header states 24 values, but the file goes on after them at line 14."},
        {"cut after the point", LoadGaussianCube4ElDens, density.substr(0, density.rfind("12000E")),
         " Line 12: value 3 (\"1.\") ends before its exponent."},
        {"cut before the exponent", LoadGaussianCube4ElDens, density.substr(0, density.rfind("E")),
         " Line 12: value 3 (\"1.12000\") ends before its exponent."},
        {"cut inside the exponent", LoadGaussianCube4ElDens, density.substr(0, density.size() - 2),
         " Line 12: value 3 (\"1.12000E-0\") ends before its exponent."},
        {"cut inside a value alone on its line", LoadGaussianCube4ElDens, single.substr(0, single.rfind("10000E")),
         " Line 12: value 1 (\"1.\") ends before its exponent."},
        {"an orbital cube cut inside its last value", LoadGaussianCube4MO, orbitals.substr(0, orbitals.rfind("E")),
         " Line 13: value 6 (\"1.11200\") ends before its exponent."},
        {"no line break after the last value", LoadGaussianCube4ElDens, density.substr(0, density.size() - 1), ""},
        {"a last value without exponent filling its columns", LoadGaussianCube4ElDens,
         density.substr(0, density.rfind("  1.12000E-01")) + "        0.112", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GaussianCubeSession g;
        const Molecule before = g.s.Mol;
        vxtest::WriteText(g.home / "c.cube", c.text);
        g.Run(c.reader, g.home / "c.cube");
        const OrbitalState& o = g.s.Orbitals;
        // The accepted cases are variants of the density cube, so they share one check: 12 values,
        // the last being 0.112.
        if (!*c.refusal) {
            ASSERT_EQ(o.CubeGrid.size(), 12u) << JoinLines(g.s.log.Lines(), "\n");
            EXPECT_DOUBLE_EQ(o.CubeGrid.back(), 0.112);
            continue;
        }
        // The file's name and the tail from the table form the complete line, so counts and line
        // numbers have to match exactly.
        EXPECT_TRUE(g.Logged(std::string("Warning: c.cube") + c.refusal)) << JoinLines(g.s.log.Lines(), "\n");
        EXPECT_TRUE(g.s.Mol == before);
        // Nothing of the refused cube may stay behind, neither values nor orbital numbers, nor the
        // flag and point count checked below.
        EXPECT_TRUE(o.CubeGrid.empty() && o.CubeMOGrid.empty() && o.CubeMOIndex.empty());
        EXPECT_FALSE(o.CubeDensityLoaded);
        EXPECT_EQ(o.CubeNX, 0);
    }

    // Real cubes cut at a quarter, half and nine tenths of their value lines.
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    struct Real {
        const char* file;
        CubeReader reader;
        // Six header lines plus the atoms, and one more for an orbital list: 6 + 5 = 11 for
        // methane's density and 6 + 12 + 1 = 19 for benzene's orbital.
        size_t first;  // lines before the values
        uint64_t values;
    } reals[] = {{"cube/cubegen_ch4_6points.cube", LoadGaussianCube4ElDens, 11, 6 * 6 * 6},
                 {"cube/benzene-homo.cube", LoadGaussianCube4MO, 19, 55 * 55 * 40}};
    for (const Real& r : reals) {
        const std::string text = vxtest::ReadAll(vxtest::SharedData(r.file));
        // Counts line breaks, which is also what CubeCutAtLine steps over, so the two agree on
        // what a line is.
        const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) - r.first;
        for (const int percent : {25, 50, 90}) {
            SCOPED_TRACE(std::string(r.file) + " cut at " + std::to_string(percent) + "%");
            // Multiplied before dividing, so the number of lines is rounded down just once. `held`
            // is counted from the cut text itself and becomes the number expected in the warning.
            const auto [cut, held] = CubeCutAtLine(text, r.first, lines * size_t(percent) / 100);
            GaussianCubeSession g;
            const Molecule before = g.s.Mol;
            vxtest::WriteText(g.home / "cut.cube", cut);
            g.Run(r.reader, g.home / "cut.cube");
            EXPECT_TRUE(g.Logged("Warning: cut.cube: the header states " + std::to_string(r.values) +
                                 " values, but the file holds " + std::to_string(held) + "."))
                << JoinLines(g.s.log.Lines(), "\n");
            EXPECT_TRUE(g.s.Mol == before);
            EXPECT_TRUE(g.s.Orbitals.CubeGrid.empty() && g.s.Orbitals.CubeMOGrid.empty());
        }
    }
}
