// Density and potential grids from the $CUBE groups of a punch file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "TestSupport.h"
#include "gamess/GamessCube.h"
#include "io/LoadDispatch.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

double Dens(int x, int y, int z) { return x * 100 + y * 10 + z * 0.5 - 3; }
// Depends on the sum of the indices alone, so several points share a value. The maximum is 1 at
// the origin; the last of 2 x 3 x 13 points is -15 * 0.25 + 1 = -2.75.
double Pot(int x, int y, int z) { return -(x + y + z) * 0.25 + 1; }

// Takes the format from the caller, so the same helper writes header and axis lines in
// twelve-column or wider fields. It adds the line break itself.
std::string Line(const char* fmt, int n, double a, double b, double c) {
    char l[96];
    std::snprintf(l, sizeof l, fmt, n, a, b, c);
    return std::string(l) + "\n";
}

// One $CUBE group of the given title on an nx x ny x nz grid (steps 0.5 bohr).
std::string Group(const char* title, int nx, int ny, int nz, double (*f)(int, int, int)) {
    std::string t = " $CUBE\n " + std::string(title) + "\n (not read)\n" +
                    Line("%5d%12.6f%12.6f%12.6f", 3, -1.0, -2.0, -3.0) + Line("%5d%12.6f%12.6f%12.6f", nx, 0.5, 0, 0) +
                    Line("%5d%12.6f%12.6f%12.6f", ny, 0, 0.5, 0) + Line("%5d%12.6f%12.6f%12.6f", nz, 0, 0, 0.5);
    // Oxygen 1 bohr up, a hydrogen bonded to it, and an atomic number of no element.
    t += "    8    8.000000    0.000000    0.000000    1.000000\n";
    t += "    1    1.000000    0.000000    1.430000    0.000000\n";
    t += "   99    0.000000    5.000000    5.000000    5.000000\n";
    for (int x = 0; x < nx; ++x)
        for (int y = 0; y < ny; ++y)
            for (int z = 0; z < nz; ++z) {
                char v[16];
                std::snprintf(v, sizeof v, "%13.5E", f(x, y, z));
                t += v;
                // Six values to a line, and each column ends its line. Twelve z points fill two
                // lines exactly, thirteen leave one value alone on a third, and five make one
                // short line.
                if (z % 6 == 5 || z == nz - 1) t += "\n";
            }
    return t + " $END\n";
}

// The water loaded first gives the refusal tests a molecule that must survive. The directory comes
// before the session, which is built from its path.
struct GamessCubeSession {
    vxtest::TempDir home;
    Session s{home.path()};
    GamessCubeSession() {
        vxtest::WriteText(home / "w.xyz", "3\n\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n");
        s.Load.CurrentFileName = (home / "w.xyz").string();
        SelectLoadEngine(s);
    }
    void Load(const std::string& text) {
        vxtest::WriteText(home / "c.pun", text);
        s.Load.CurrentFileName = (home / "c.pun").string();
        LoadGamessPunchElDensElPot(s);
    }
};

}  // namespace

TEST(GamessCube, DensityAndPotentialGrids) {
    // The z counts cover the line breaks: full lines, a single value left over and one short line.
    // The last case also shows that a density without a potential loads.
    struct Case {
        int nz;
        bool potential;
    } cases[] = {{12, true}, {13, true}, {5, false}};
    for (const auto& c : cases) {
        GamessCubeSession g;
        g.s.Menu.SetChecked("Verbose1", true);
        std::string text = "punch\n" + Group("ELECTRON DENSITY", 2, 3, c.nz, Dens);
        if (c.potential) text += Group("ES POTENTIAL", 2, 3, c.nz, Pot);
        g.Load(text);
        const OrbitalState& o = g.s.Orbitals;
        ASSERT_EQ(g.s.Mol.MaxAtmNum, 3) << c.nz;
        // Atomic number 99 becomes "X" instead of failing the load.
        EXPECT_EQ(g.s.Mol.AtomElement, (std::vector<std::string>{"O", "H", "X"}));
        ASSERT_FALSE(g.s.Mol.AtomRecordList.empty());
        // The oxygen lies 1 bohr up, which is 0.529 Angstrom in the atom record.
        EXPECT_NE(g.s.Mol.AtomRecordList[0].find("   0.529"), std::string::npos) << g.s.Mol.AtomRecordList[0];
        EXPECT_TRUE(o.CubeDensityLoaded);
        EXPECT_EQ(o.PotentialLoaded, c.potential);
        EXPECT_EQ(o.CubeNZ, c.nz);
        // Origin and steps keep the numbers of the file; unlike the atoms they are not converted
        // to Angstrom.
        EXPECT_EQ(o.CubeOriginY, -2.0);
        EXPECT_EQ(o.CubeStepZ, 0.5);
        ASSERT_EQ(o.CubeGrid.size(), size_t(2 * 3 * c.nz));
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 3; ++y)
                for (int z = 0; z < c.nz; ++z) {
                    // z runs fastest and x slowest: with thirteen z points, (1, 2, 4) is at (1 * 3
                    // + 2) * 13 + 4 = 69.
                    const size_t i = (size_t(x) * 3 + size_t(y)) * size_t(c.nz) + size_t(z);
                    ASSERT_NEAR(o.CubeGrid[i], Dens(x, y, z), 1e-3) << x << y << z;
                    if (c.potential) {
                        ASSERT_NEAR(o.PotentialGrid[i], Pot(x, y, z), 1e-6) << x << y << z;
                    }
                }
        // Comparing the two flags with != demands that the potential grid is empty exactly when
        // the case has no potential.
        EXPECT_TRUE(o.PotentialGrid.empty() != c.potential);
        EXPECT_EQ(o.ElDensMin, -3.0);
        EXPECT_NEAR(o.ElDensMax, Dens(1, 2, c.nz - 1), 1e-3);
        EXPECT_TRUE(g.s.log.Contains("nzcube : " + std::to_string(c.nz)));
        EXPECT_TRUE(g.s.log.Contains("Extraction of ElDens/ElPot : Done"));
        EXPECT_TRUE(g.s.Menu.Enabled("ElDensandElPot1"));
        EXPECT_EQ(g.s.log.Contains("ElPotMax : 1"), c.potential);
    }
}

TEST(GamessCube, RefusedAndBrokenFilesChangeNothing) {
    const std::string good = "punch\n" + Group("ELECTRON DENSITY", 2, 3, 13, Dens) + Group("ES POTENTIAL", 2, 3, 13, Pot);
    GamessCubeSession g;
    g.Load(good);
    ASSERT_TRUE(g.s.Orbitals.PotentialLoaded);
    const auto grid = g.s.Orbitals.CubeGrid;
    const auto x = g.s.Mol.AtomX;
    // A potential alone is no density group and no potential after one.
    g.Load("punch\n" + Group("ES POTENTIAL", 2, 3, 13, Pot));
    EXPECT_TRUE(g.s.log.Contains("Electron Density or Electrostatic Potential data!"));
    // Cut inside the potential's values, and a field that is not a number.
    std::string garbled = good;
    // The first such exponent belongs to the density value 100 at x = 1, y = 0, z = 6, so this
    // file already fails in its first group.
    garbled[garbled.find("E+02")] = 'x';
    for (const std::string& bad : {good.substr(0, good.size() - 200), garbled}) {
        g.Load(bad);
        EXPECT_EQ(g.s.Orbitals.CubeGrid, grid);
        EXPECT_TRUE(g.s.Orbitals.PotentialLoaded);
        EXPECT_EQ(g.s.Mol.AtomX, x);
    }
    // The total over all loads so far: two messages for four loads, of which two were broken
    // files.
    EXPECT_EQ(g.s.scripted().messages.size(), 2u);
    // A potential on another grid: refused with a worksheet line, the density kept.
    g.Load("punch\n" + Group("ELECTRON DENSITY", 2, 3, 13, Dens) + Group("ES POTENTIAL", 2, 2, 13, Pot));
    EXPECT_TRUE(g.s.Orbitals.CubeDensityLoaded);
    // The potential loaded before must go as well, since the new density replaces the grid it
    // belonged to.
    EXPECT_FALSE(g.s.Orbitals.PotentialLoaded);
    EXPECT_TRUE(g.s.Orbitals.PotentialGrid.empty());
    EXPECT_TRUE(g.s.log.Contains(
        "Warning: The potential grid (2 x 2 x 13) differs from the density grid (2 x 3 x 13); the potential was not loaded."));
}

// A punch cut inside the potential's last value (alone on its line) is
// refused with the line; one that ends after the value without its " $END"
// and line break loads.
TEST(GamessCube, APunchCutInsideItsLastValueIsRefused) {
    const std::string good = "punch\n" + Group("ELECTRON DENSITY", 2, 3, 13, Dens) + Group("ES POTENTIAL", 2, 3, 13, Pot);
    const std::string values = good.substr(0, good.rfind(" $END"));  // ends in " -2.75000E+00\n"
    // Every line ends with a break, so the number of breaks is the number, counted from one, of
    // the line with the last value.
    const std::string line = std::to_string(std::count(values.begin(), values.end(), '\n'));
    for (const bool cut : {true, false}) {
        GamessCubeSession g;
        const auto x = g.s.Mol.AtomX;
        // The cut leaves "-2.", which still reads as a number; accepting it would store -2 in
        // place of -2.75. The other text loses just its final line break, so its last value is
        // complete.
        g.Load(cut ? values.substr(0, values.rfind("75000E")) : values.substr(0, values.size() - 1));
        EXPECT_EQ(g.s.Orbitals.PotentialLoaded, !cut);
        EXPECT_EQ(g.s.log.Contains("Warning: The $CUBE data of " + (g.home / "c.pun").string() +
                                   " cannot be read: the grid of 2 x 3 x 13 points: line " + line + ": value 1 (\"-2.\") ends "
                                   "before its exponent."),
                  cut)
            << JoinLines(g.s.log.Lines(), "\n");
        if (cut) {
            // The atom lines were intact, but the molecule must not change when the grid after
            // them is refused.
            EXPECT_EQ(g.s.Mol.AtomX, x);
        }
    }
}

TEST(GamessCube, HeadAndAtomLinesInTwelveColumnsOrWiderFields) {
    // GAMESS's 12-column fields, full-width numbers running together, and the
    // wider fields of the orbital viewer's density export.
    struct Case {
        // In the first case -1234.567890 fills its twelve columns completely, so no blank
        // separates the numbers and they can be told apart by column alone. The second case has a
        // narrower count and thirteen-column fields.
        const char* head;
        const char* atom;
        double origin, x;
    } cases[] = {
        {"%5d%12.6f%12.6f%12.6f", "    8    8.000000-1234.567890    0.000000    1.000000\n", -1234.56789, -1234.56789},
        {"%4d%13.6f%13.6f%13.6f", "   8    8.0000  -123.456789     0.000000     1.000000\n", -123.456789, -123.456789},
    };
    for (const Case& c : cases) {
        std::string text = Group("ELECTRON DENSITY", 2, 3, 5, Dens);
        const size_t head = text.find("    3   -1.000000");
        // The old line is replaced together with its line break, because Line brings its own.
        text.replace(head, text.find('\n', head) + 1 - head, Line(c.head, 3, c.origin, c.origin, c.origin));
        const size_t atom = text.find("    8    8.000000");
        text.replace(atom, text.find('\n', atom) + 1 - atom, c.atom);
        GamessCubeSession g;
        g.Load("punch\n" + text);
        ASSERT_TRUE(g.s.log.Contains("Extraction of ElDens/ElPot : Done")) << c.head;
        // All three origin coordinates are equal, and the last one is checked: it comes out right
        // only if the fields before it were split correctly.
        EXPECT_NEAR(g.s.Orbitals.CubeOriginZ, c.origin, 1e-9) << c.head;
        // The atom is converted from bohr, so -1234.56789 becomes about -653.305.
        EXPECT_NEAR(g.s.Mol.AtomX[0], c.x * 0.529177249, 1e-3) << c.head;
        EXPECT_EQ(g.s.Orbitals.CubeGrid.size(), 30u);
    }
}
