// Molecular orbitals tabulated in the $CUBE group of a punch file, and what
// the cube orbital viewer opens with.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "TestSupport.h"
#include "app/ResultOpeners.h"
#include "gamess/GamessCube.h"
#include "gamess/GamessCubeOrbitals.h"
#include "io/LoadDispatch.h"
#include "session/Session.h"
#include "common/Units.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Formats into a fixed buffer: text beyond 159 characters is cut without an error. The arguments
// go through C varargs, so a std::string has to be passed as a const char*.
template <class... A>
std::string F(const char* fmt, A... a) {
    char l[160];
    std::snprintf(l, sizeof l, fmt, a...);
    return l;
}

// Gives each point and orbital of the small test grids its own number, so that swapped axes or
// orbitals show. The orbital's position is the whole part and the point the thousandths,
// subtracted for odd positions: Value(1, 2, 3, 0) is 0.123 and Value(1, 2, 3, 1) is 0.877. Three
// decimals survive the printed format even at position 12, where 12.101 becomes 1.21010E+01.
double Value(int x, int y, int z, size_t m) { return (x * 100 + y * 10 + z) * (m % 2 ? -1.0 : 1.0) * 1e-3 + double(m); }

struct CubeAtom {
    const char* label;
    double charge, x, y, z;  // Angstrom
};
const CubeAtom kCubeAtoms[] = {{"O", 8, 0, 0, 0.1}, {"H", 1, 0, 0.75, -0.45}, {"CL", 17, 2.0, 0, 0}};

// The $CUBE orbital group: the orbital list in lines of twelve, the header,
// the axis lines, atom lines and the values, orbital fastest.
std::string CubeGroup(const std::vector<int>& mos, int nx, int ny, int nz) {
    std::string t = " $CUBE\n molecular orbitals\n";
    // Both prefixes are twelve characters wide and each number takes five, so a full line has 72
    // characters and a line with one orbital 17. The parser tells list lines by these lengths.
    for (size_t i = 0; i < mos.size(); i += 12) {
        t += i == 0 ? " Orbitals # " : "            ";
        for (size_t j = i; j < std::min(mos.size(), i + 12); ++j) t += F("%5d", mos[j]);
        t += "\n";
    }
    // The 3 must match the number of entries in kCubeAtoms, which are written as the atom lines
    // below.
    t += F("%4d%13.6f%13.6f%13.6f\n", 3, -1.0, -2.0, -3.0);
    // The three steps differ so that a mix-up of the axes is noticed.
    t += F("%4d%11.6f%11.6f%11.6f\n", nx, 0.25, 0.0, 0.0);
    t += F("%4d%11.6f%11.6f%11.6f\n", ny, 0.0, 0.5, 0.0);
    t += F("%4d%11.6f%11.6f%11.6f\n", nz, 0.0, 0.0, 0.75);
    // The coordinates go in unconverted. A reader that took them from here as bohr would put the
    // oxygen at z = 0.053, while the tests expect the 0.1 Angstrom of the other geometry blocks.
    for (const CubeAtom& a : kCubeAtoms) t += F("%4d%10.4f%13.6f%13.6f%13.6f\n", int(a.charge), a.charge, a.x, a.y, a.z);
    for (int x = 0; x < nx; ++x)
        for (int y = 0; y < ny; ++y) {
            // The count restarts for each x, y column, so a column begins on a new line. Five z
            // points with three orbitals are 15 values, in lines of 6, 6 and 3.
            size_t n = 0;
            for (int z = 0; z < nz; ++z)
                for (size_t m = 0; m < mos.size(); ++m) {
                    t += F("%13.5E", Value(x, y, z, m));
                    if (++n % 6 == 0) t += "\n";
                }
            // A column whose length is a multiple of six has already ended its line; another break
            // would leave an empty one.
            if (n % 6) t += "\n";
        }
    return t + " $END\n";
}

// The $DATA group of a C1 run, with its basis lines and blank-led separators.
std::string DataGroup() {
    std::string t = " $DATA\nwater and chlorine\nC1       0\n";
    // Each atom is followed by a basis line, the source of the "STO-3G" the tests look for in the
    // log, and by a separator made of blanks rather than an empty line.
    for (const CubeAtom& a : kCubeAtoms) t += F("%-10s%5.1f%18.10f%18.10f%18.10f\n   STO     3\n        \n", a.label, a.charge, a.x, a.y, a.z);
    return t + " $END\n";
}

// The geometry block of a successful search.
std::string SearchBlock(const char* scf) {
    std::string t = F("----- RESULTS FROM SUCCESSFUL %-8s GEOMETRY SEARCH -----\n", scf);
    t += "----- COORDS, ORBS, GRADIENT, AND APPROX. HESSIAN -----\n COORDINATES OF SYMMETRY UNIQUE ATOMS (ANGS)\n";
    t += "   ATOM   CHARGE       X              Y              Z\n ------------------------------\n";
    for (const CubeAtom& a : kCubeAtoms) t += F(" %-10s%5.1f%15.10f%15.10f%15.10f\n", a.label, a.charge, a.x, a.y, a.z);
    // This line says RHF whatever scf is, so the UHF test depends on the word in the search line
    // above.
    return t + "--- OPTIMIZED RHF      MO-S --- GENERATED\n";
}

// An output with the bohr table, counts and an orbital listing of `norb`
// orbitals over `nbasis` functions (energies -1.0, -0.9, ...).
std::string CubeOutput(int electrons, int nbasis, int norb) {
    std::string t = "\n          ******************************************************\n"
                    "          *         GAMESS VERSION = 30 SEP 2019 (R2)          *\n"
                    " EXECUTION OF GAMESS BEGUN Mon Aug  5 12:55:16 2019\n";
    for (int k = 0; k < 36; ++k) t += "\n";
    t += " ATOM      ATOMIC                      COORDINATES (BOHR)\n"
         "           CHARGE         X                   Y                   Z\n";
    // Divided by the bohr length because the table is in bohr: 0.1 Angstrom is printed as about
    // 0.189, and the loader has to convert it back.
    for (const CubeAtom& a : kCubeAtoms)
        t += F(" %-10s%5.1f%17.10f%20.10f%20.10f\n", a.label, a.charge, a.x / kBohrInAngstrom, a.y / kBohrInAngstrom, a.z / kBohrInAngstrom);
    t += "\n";
    t += F(" %-45s=%5d\n", "NUMBER OF CARTESIAN GAUSSIAN BASIS FUNCTIONS", nbasis);
    t += F(" %-45s=%5d\n", "NUMBER OF ELECTRONS", electrons);
    // Both spins get half of the electrons, so an odd count would lose one here.
    t += F(" %-45s=%5d\n", "NUMBER OF OCCUPIED ORBITALS (ALPHA)", electrons / 2);
    t += F(" %-45s=%5d\n", "NUMBER OF OCCUPIED ORBITALS (BETA )", electrons / 2);
    t += "\n          ------------\n          EIGENVECTORS\n          ------------\n\n";
    // Orbitals are printed in blocks of five columns; seven make one block of five and one of two.
    for (int b = 0; b * 5 < norb; ++b) {
        const int n = std::min(5, norb - b * 5);
        std::string num = "               ", energy = "               ", sym = "               ";
        for (int j = 0; j < n; ++j) {
            num += F("%11d", b * 5 + j + 1);
            energy += F("%11.4f", -1.0 + 0.1 * (b * 5 + j));
            // The label goes by the column within the block, so it starts again with A1 at orbital
            // 6, and orbital 7 is B2.
            sym += F("      %-5s", j % 2 ? "B2" : "A1");
        }
        t += num + "\n" + energy + "\n" + sym + "\n";
        for (int k = 0; k < nbasis; ++k) t += F("%5d  O  1  S  %10.6f\n", k + 1, 0.1);
        t += "\n";
    }
    return t + "\n ...... END OF RHF CALCULATION ......\n";
}

enum class CubeLayout { P, B, A };

struct Files {
    std::string punch, output;  // output empty: none
};

Files Make(CubeLayout layout, const std::vector<int>& mos, int nx, int ny, int nz, const char* scf = "RHF") {
    // P has the search block in the punch and no output, B has an output beside the punch, and A
    // has neither, which leaves $DATA as the geometry source besides the cube group itself.
    // Energies can come from B alone.
    switch (layout) {
        case CubeLayout::P: return {DataGroup() + SearchBlock(scf) + CubeGroup(mos, nx, ny, nz), ""};
        case CubeLayout::B: return {DataGroup() + CubeGroup(mos, nx, ny, nz), CubeOutput(10, 7, 7)};
        case CubeLayout::A: return {DataGroup() + CubeGroup(mos, nx, ny, nz), ""};
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

// Starts with a water molecule already loaded, so a refused punch has an earlier state to
// preserve. The directory is declared before the session because the session is built from its
// path and must be destroyed first.
struct CubeMOSession {
    vxtest::TempDir home;
    Session s{home.path()};
    CubeMOSession() {
        vxtest::WriteText(home / "w.xyz", "3\n\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n");
        s.Load.CurrentFileName = (home / "w.xyz").string();
        SelectLoadEngine(s);
    }
    void Load(const Files& f) {
        // Removes the output of an earlier Load; otherwise a layout without an output would pick
        // up the old energies. A missing file is no error for remove.
        fs::remove(home / "c.out");
        vxtest::WriteText(home / "c.pun", f.punch);
        if (!f.output.empty()) vxtest::WriteText(home / "c.out", f.output);
        // Set anew for each load, because a successful one leaves the name of the output here.
        s.Load.CurrentFileName = (home / "c.pun").string();
        LoadGamessPunchCubeMO(s);
    }
};

}  // namespace

TEST(GamessCubeOrbitals, OrbitalListByLineLength) {
    const std::vector<int> thirteen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -13};
    StringList lines = SplitLines(CubeGroup(thirteen, 1, 1, 1));
    ASSERT_EQ(lines[2].size(), 72u);
    ASSERT_EQ(lines[3].size(), 17u);
    std::vector<int> index;
    size_t header = 0;
    std::string why;
    ASSERT_TRUE(ParseCubeOrbitalList(lines, 0, index, header, why)) << why;
    EXPECT_EQ(index, thirteen);
    EXPECT_EQ(header, 4u);
    // A line of another length holds no orbital; a garbled number or a
    // missing header is refused.
    lines[3] += " ";
    // With 18 characters the second line fits no whole number of five-column fields after the
    // prefix. Its -13 is dropped and the twelve of the first line remain.
    ASSERT_TRUE(ParseCubeOrbitalList(lines, 0, index, header, why));
    EXPECT_EQ(index.size(), 12u);
    lines[3] = "              x";  // 17 characters
    // Now 14 blanks, x and ab make 17, so the length passes and the field itself has to fail as a
    // number.
    lines[3] += "ab";
    EXPECT_FALSE(ParseCubeOrbitalList(lines, 0, index, header, why));
    EXPECT_FALSE(ParseCubeOrbitalList(StringList(lines.begin(), lines.begin() + 4), 0, index, header, why));
}

TEST(GamessCubeOrbitals, LayoutsGridAndEnergies) {
    // The shapes vary the line breaks. P and A have 15 values per column, which end in a short
    // line; B has 26 per column and thirteen orbitals, so its list needs a second line. A also
    // starts with a negative orbital number.
    struct Case {
        CubeLayout layout;
        std::vector<int> mos;
        int nx, ny, nz;
    } cases[] = {
        {CubeLayout::P, {3, 4, 5}, 2, 3, 5},
        {CubeLayout::B, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 2, 1, 2},
        {CubeLayout::A, {-3, 2, 7}, 1, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.layout));
        CubeMOSession g;
        g.s.Menu.SetChecked("Verbose1", true);
        g.Load(Make(c.layout, c.mos, c.nx, c.ny, c.nz));
        const OrbitalState& o = g.s.Orbitals;
        ASSERT_TRUE(g.s.log.Contains("Extraction of CUBE MO : Done")) << g.s.log.Text();
        ASSERT_EQ(g.s.Mol.MaxAtmNum, 3);
        // The chlorine's two-letter label stays a chlorine.
        EXPECT_EQ(g.s.Mol.AtomElement, (std::vector<std::string>{"O", "H", "Cl"}));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(g.s.Mol.AtomX[size_t(i)], kCubeAtoms[i].x, 1e-6);
        EXPECT_NEAR(g.s.Mol.AtomZ[0], 0.1, 1e-6);
        EXPECT_EQ(o.CubeMOIndex, c.mos);
        EXPECT_EQ(o.CubeNZ, c.nz);
        EXPECT_EQ(o.CubeOriginZ, -3.0);
        EXPECT_EQ(o.CubeStepX, 0.25);
        EXPECT_EQ(o.CubeStepZ, 0.75);
        // All orbitals share one flat array: the number of points times the number of orbitals, 2
        // x 3 x 5 x 3 = 90 for the first case.
        ASSERT_EQ(o.CubeMOGrid.size(), size_t(c.nx * c.ny * c.nz) * c.mos.size());
        for (int x = 0; x < c.nx; ++x)
            for (int y = 0; y < c.ny; ++y)
                for (int z = 0; z < c.nz; ++z)
                    for (size_t m = 0; m < c.mos.size(); ++m)
                        ASSERT_NEAR(o.CubeMOValue(x, y, z, m), Value(x, y, z, m), 1e-6) << x << y << z << m;
        EXPECT_TRUE(g.s.log.Contains("BasisSet : STO-3G"));
        // This counts the tabulated orbitals, not those of the output: 13 for B, although its
        // output lists 7.
        EXPECT_TRUE(g.s.log.Contains("Number of MO : " + std::to_string(c.mos.size())));
        EXPECT_TRUE(g.s.log.Contains("nzcube : " + std::to_string(c.nz)));
        EXPECT_TRUE(g.s.Menu.Enabled("CUBEMOViewer1"));
        EXPECT_TRUE(g.s.Menu.Enabled("MOProperties"));
        EXPECT_TRUE(g.s.Load.PunchForMO);
        // The name is switched to the output even for P and A, where no such file exists.
        EXPECT_EQ(g.s.Load.CurrentFileName, (g.home / "c.out").string());
        if (c.layout == CubeLayout::B) {
            ASSERT_EQ(o.MOEnergy.size(), 7u);
            EXPECT_DOUBLE_EQ(o.MOEnergy[6], -0.4);
            EXPECT_EQ(o.MOSymmetry[6], "B2");
            // Despite its name this takes the electron count of the output, the 10 given to
            // CubeOutput, not its 7 orbitals.
            EXPECT_EQ(o.NumMOsInVec, 10);
        } else {
            EXPECT_TRUE(o.MOEnergy.empty());
            EXPECT_EQ(o.NumMOsInVec, 0);
            EXPECT_TRUE(g.s.log.Contains("Warning: The corresponding GAMESS Output does not exist."));
        }
    }
}

TEST(GamessCubeOrbitals, UhfFromTheSearchLine) {
    CubeMOSession g;
    // Set by hand, so that a load which resets the flag without a search line would be caught.
    g.s.Orbitals.MOIsUHF = true;
    g.Load(Make(CubeLayout::A, {1}, 1, 1, 1));  // no search line: kept
    EXPECT_TRUE(g.s.Orbitals.MOIsUHF);
    // With a search line the flag follows its word in both directions: RHF clears it here, UHF
    // sets it again below.
    g.Load(Make(CubeLayout::P, {1}, 1, 1, 1, "RHF"));
    EXPECT_FALSE(g.s.Orbitals.MOIsUHF);
    g.Load(Make(CubeLayout::P, {1, -1}, 1, 1, 1, "UHF"));
    EXPECT_TRUE(g.s.Orbitals.MOIsUHF);
    EXPECT_TRUE(g.s.log.Contains("***** UHF calculation *****"));
}

TEST(GamessCubeOrbitals, CutShortOrGarbledChangesNothing) {
    for (CubeLayout layout : {CubeLayout::P, CubeLayout::B, CubeLayout::A}) {
        SCOPED_TRACE(int(layout));
        CubeMOSession g;
        const Files good = Make(layout, {3, 4, 5}, 2, 3, 5);
        g.Load(good);
        ASSERT_EQ(g.s.Orbitals.CubeMOIndex.size(), 3u);
        // A copy, because the loads below work on the session's own state and the comparison needs
        // the values from before.
        const OrbitalState before = g.s.Orbitals;
        const auto x = g.s.Mol.AtomX;
        const std::string caption = g.s.Load.MainCaption;
        // Cut in the values, in the atom lines of the group, in the header
        // and in the orbital list; a value and a header field not a number.
        const std::string& p = good.punch;
        const size_t list = p.find(" Orbitals #");
        // The header line has 43 characters and a line break, so the cut at head + 50 falls six
        // characters into the first axis line. The cut at list + 20 leaves the twelve-character
        // prefix, one whole number and three characters of the next.
        const size_t head = p.find("   3    -1.000000");
        std::vector<std::string> bad{p.substr(0, p.size() - 90), p.substr(0, p.find("   8    8.0000")),
                                     p.substr(0, head + 50), p.substr(0, list + 20)};
        std::string garbled = p;
        // Hits the exponent of the last value, 2.12400E+00, so everything before it has been read
        // when the error appears.
        garbled[garbled.rfind("E+0")] = 'x';
        bad.push_back(garbled);
        std::string header = p;
        // Replaces the minus sign of the first origin coordinate and keeps the column widths.
        header[head + 8] = '#';
        bad.push_back(header);
        // A grid far larger than the file: refused before anything is sized.
        std::string huge = p;
        // The count is replaced by one of equal width, so just the grid size changes: 9999 x 3 x 5
        // points with three orbitals would need 449955 values.
        huge.replace(huge.find("   2   0.250000"), 4, "9999");
        bad.push_back(huge);
        for (size_t k = 0; k < bad.size(); ++k) {
            const size_t messages = g.s.scripted().messages.size();
            // The output stays good, so with layout B a refused punch must also keep the reader
            // from taking over the output's energies.
            g.Load({bad[k], good.output});
            const OrbitalState& o = g.s.Orbitals;
            EXPECT_EQ(o.CubeMOIndex, before.CubeMOIndex) << k;
            EXPECT_EQ(o.CubeMOGrid, before.CubeMOGrid) << k;
            EXPECT_EQ(o.CubeNX, before.CubeNX) << k;
            EXPECT_EQ(o.MOEnergy, before.MOEnergy) << k;
            EXPECT_EQ(o.NumMOsInVec, before.NumMOsInVec) << k;
            EXPECT_EQ(g.s.Mol.AtomX, x) << k;
            EXPECT_TRUE(g.s.Menu.Enabled("CUBEMOViewer1")) << k;
            // Exactly one message per refused file, and it must name the punch.
            ASSERT_EQ(g.s.scripted().messages.size(), messages + 1) << k;
            EXPECT_NE(g.s.scripted().messages.back().find((g.home / "c.pun").string()), std::string::npos) << k;
        }
        // A punch without orbitals is refused and the viewer item disabled;
        // the loaded orbitals stay with their grid.
        g.Load({DataGroup(), ""});
        EXPECT_TRUE(g.s.log.Contains("Warning: Loaded file does not contain $CUBE MO data!"));
        EXPECT_FALSE(g.s.Menu.Enabled("CUBEMOViewer1"));
        EXPECT_EQ(g.s.Orbitals.CubeMOGrid, before.CubeMOGrid);
        EXPECT_EQ(g.s.Mol.AtomX, x);
    }
}

TEST(GamessCubeOrbitals, GridsOfAnotherShapeAreDropped) {
    CubeMOSession g;
    g.Load(Make(CubeLayout::A, {1, 2}, 2, 2, 2));
    // Eight points with two orbitals.
    ASSERT_EQ(g.s.Orbitals.CubeMOGrid.size(), 16u);
    // A density on another grid replaces the counts: no orbital grid of the
    // old shape stays to be indexed with them.
    std::string density = " $CUBE\n ELECTRON DENSITY\n\n    1    0.000000    0.000000    0.000000\n";
    for (int k = 0; k < 3; ++k) density += F("%5d%12.6f%12.6f%12.6f\n", 3, 0.5, 0.5, 0.5);
    density += "    8    8.000000    0.000000    0.000000    0.000000\n";
    // Nine lines of three values fill the 3 x 3 x 3 grid, one line for each x, y column.
    for (int r = 0; r < 9; ++r) density += "  1.00000E-01  1.00000E-01  1.00000E-01\n";
    vxtest::WriteText(g.home / "d.pun", density + " $END\n");
    g.s.Load.CurrentFileName = (g.home / "d.pun").string();
    LoadGamessPunchElDensElPot(g.s);
    ASSERT_TRUE(g.s.Orbitals.CubeDensityLoaded) << g.s.log.Text();
    EXPECT_TRUE(g.s.Orbitals.CubeMOGrid.empty());
    EXPECT_TRUE(g.s.Orbitals.CubeMOIndex.empty());
}

TEST(GamessCubeOrbitals, ViewerPrefillIgnoresEnergiesTheCubeRunDidNotGive) {
    OrbitalState o;
    o.CubeMOIndex = {2, 3};
    o.MOEnergy = {-1.0, -0.9, 0, 0};  // completed to an earlier NumAO
    o.MOSymmetry = {"A1", "B2", "---", "---"};
    // Orbital 2 comes first in the list and is the second energy. With one energy from the cube
    // run it is not covered, although MOEnergy holds a number there; with two it is.
    for (auto [listed, energy] : {std::pair<size_t, const char*>{1, "Not available"}, {2, "-0.9"}}) {
        o.CubeMOEnergyCount = listed;
        EXPECT_EQ(MakeCubeMOViewerForm(o, true).Edit3, energy);
    }
}

TEST(GamessCubeOrbitals, ViewerPrefill) {
    // The prefill describes the first orbital of the list. A negative number, a number beyond the
    // seven energies and an empty list all show "Not available" and "---". The HOMO is half the
    // electrons, rounded up, so 9 and 10 both give 5; with no electrons the label stays empty.
    struct Case {
        std::vector<int> mos;
        int electrons;
        bool png;
        const char *energy, *symmetry, *homo;
    } cases[] = {
        {{-3, 1}, 9, true, "Not available", "---", "cf. HOMO: #5"},
        {{2, 3}, 10, false, "-0.9", "B2", "cf. HOMO: #5"},
        {{8}, 0, true, "Not available", "---", ""},
        {{}, 4, true, "Not available", "---", "cf. HOMO: #2"},
    };
    for (const Case& c : cases) {
        OrbitalState o;
        o.CubeMOIndex = c.mos;
        o.MOEnergy = {-1.0, -0.9, -0.8, -0.7, -0.6, -0.5, -0.4};
        o.MOSymmetry = {"A1", "B2", "A1", "B2", "A1", "B2", "A1"};
        o.NumMOsInVec = c.electrons;
        // Marks the whole list as coming from the cube run, so that here the orbital number alone
        // decides whether an energy is shown.
        o.CubeMOEnergyCount = o.MOEnergy.size();
        const CubeMOViewerForm f = MakeCubeMOViewerForm(o, c.png);
        EXPECT_EQ(f.ComboBox1.size(), c.mos.size());
        EXPECT_EQ(f.ComboBox1Index, c.mos.empty() ? -1 : 0);
        if (!c.mos.empty()) {
            EXPECT_EQ(f.ComboBox1[0], std::to_string(c.mos[0]));
        }
        EXPECT_EQ(f.Edit3, c.energy);
        EXPECT_EQ(f.Edit4, c.symmetry);
        EXPECT_EQ(f.Label6, c.homo);
        // The sliders and their text boxes open the same in every case; orbitals, electrons and
        // png have no influence on them.
        EXPECT_EQ(f.ScrollBar1, 60);
        EXPECT_EQ(f.Edit1, "0.006");
        EXPECT_EQ(f.ScrollBar2, 3);
        EXPECT_EQ(f.Edit2, "0.003");
        EXPECT_EQ(f.RadioButton4, c.png);
        EXPECT_EQ(f.RadioButton5, !c.png);
    }
}

TEST(GamessCubeOrbitals, ViewerOpensThroughItsForm) {
    CubeMOSession g;
    g.Load(Make(CubeLayout::B, {-3, 2}, 1, 1, 1));
    ASSERT_TRUE(g.s.Menu.Enabled("CUBEMOViewer1"));
    CUBEMOViewer1Click(g.s);  // no window yet: nothing but the line
    EXPECT_FALSE(g.s.Orbitals.Form31);
    // The item must stay enabled when no window came up, or the viewer could not be asked for
    // again.
    EXPECT_TRUE(g.s.Menu.Enabled("CUBEMOViewer1"));
    // Makes the recorder accept Form31, so the same click now creates the form.
    g.s.recorded().Forms.insert("Form31");
    CUBEMOViewer1Click(g.s);
    ASSERT_TRUE(g.s.Orbitals.Form31);
    EXPECT_EQ(g.s.Orbitals.Form31->Edit3, "Not available");
    EXPECT_EQ(g.s.Orbitals.Form31->Label6, "cf. HOMO: #5");
    EXPECT_EQ(g.s.Orbitals.NumOccupiedMO, 5);
    EXPECT_EQ(g.s.Orbitals.CrossSectionMO, 0);
    // While the viewer is open its menu item is disabled.
    EXPECT_FALSE(g.s.Menu.Enabled("CUBEMOViewer1"));
    EXPECT_EQ(g.s.recorded().Requests.back(), "ShowForm Form31");
}

TEST(GamessCubeOrbitals, EnergiesFromARealOutput) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    CubeMOSession g;
    // Copied by hand instead of using g.Load, which would delete c.out before loading.
    fs::copy_file(vxtest::SharedData("gamess/dvb_sp.out"), g.home / "c.out");
    vxtest::WriteText(g.home / "c.pun", DataGroup() + CubeGroup({35, 36}, 1, 1, 2));
    g.s.Load.CurrentFileName = (g.home / "c.pun").string();
    LoadGamessPunchCubeMO(g.s);
    const OrbitalState& o = g.s.Orbitals;
    // The punch describes three atoms, so 20 shows that the output's geometry takes precedence
    // over $DATA.
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 20) << g.s.log.Text();  // from the output's bohr table
    ASSERT_EQ(o.MOEnergy.size(), 60u);
    EXPECT_DOUBLE_EQ(o.MOEnergy[0], -10.0162);
    EXPECT_EQ(o.MOSymmetry[0], "BU");
    EXPECT_EQ(CubeMOHomo(o), 35);
}

TEST(GamessCubeOrbitals, OutputReadAsForVecOrbitals) {
    // Five orbitals printed for seven basis functions; the energy list is
    // completed against the NumAO an earlier $VEC load left.
    CubeMOSession g;
    // Must be set before the load: five energies are read and two zeros with the label "---" are
    // added to reach this count.
    g.s.Orbitals.NumAO = 7;
    const Files five{DataGroup() + CubeGroup({1, 2}, 1, 1, 1), CubeOutput(10, 7, 5)};
    g.Load(five);
    const OrbitalState& o = g.s.Orbitals;
    ASSERT_TRUE(g.s.log.Contains("Extraction of CUBE MO : Done")) << g.s.log.Text();
    ASSERT_EQ(o.MOEnergy.size(), 7u);
    EXPECT_DOUBLE_EQ(o.MOEnergy[4], -0.6);
    EXPECT_EQ(o.MOEnergy[6], 0.0);
    EXPECT_EQ(o.MOSymmetry[6], "---");
    EXPECT_TRUE(g.s.log.Contains("2 dummy values (0.0000) are added to MO Energy List."));
    EXPECT_EQ(o.NumOccMOAlpha, 7);
    EXPECT_EQ(o.NumMOsInVec, 10);
    EXPECT_EQ(o.NumOccMOBeta, 5);
    EXPECT_TRUE(o.OrbitalEnergiesRead);
    EXPECT_EQ(o.NumAO, 7);
    EXPECT_TRUE(g.s.Gamess.IsGamessUSOutput);
    EXPECT_FALSE(g.s.Gamess.GamessOutputLines.empty());

    // An energy that is not a number: the orbitals load, the list stays
    // empty and the output is named.
    std::string garbled = five.output;
    // The replacement has the same width, so the other energies keep their columns and one field
    // is bad.
    garbled.replace(garbled.find(" -1.0000"), 8, " -1.0x00");
    g.Load({five.punch, garbled});
    ASSERT_EQ(o.CubeMOIndex, (std::vector<int>{1, 2}));
    // The list is emptied as a whole: neither the seven entries of the previous load nor the
    // readable energies of this one remain.
    EXPECT_TRUE(o.MOEnergy.empty());
    EXPECT_EQ(o.NumMOsInVec, 10);
    EXPECT_TRUE(g.s.log.Contains("Warning: The orbital energies of " + (g.home / "c.out").string() +
                                 " cannot be read: the orbital energy \"-1.0x00\" of line 57 is not a number."))
        << g.s.log.Text();

    // An atom line of the output that cannot be read names the output and
    // changes nothing.
    const auto x = g.s.Mol.AtomX;
    std::string atom = five.output;
    // The first match is the x coordinate of the oxygen in the bohr table, the first atom line of
    // the output.
    atom.replace(atom.find("0.0000000000"), 3, "x.x");
    const size_t messages = g.s.scripted().messages.size();
    g.Load({DataGroup() + CubeGroup({3}, 1, 1, 1), atom});
    ASSERT_EQ(g.s.scripted().messages.size(), messages + 1);
    // A match at position 0 means the message begins with this text.
    EXPECT_EQ(g.s.scripted().messages.back().rfind("Warning: The geometry of " + (g.home / "c.out").string(), 0), 0u)
        << g.s.scripted().messages.back();
    EXPECT_EQ(o.CubeMOIndex, (std::vector<int>{1, 2}));
    EXPECT_EQ(g.s.Mol.AtomX, x);

    // A final block without its rule of dashes: its first atom would be
    // taken for the rule, so the output's geometry is refused.
    const std::string noRule = five.output + "\n COORDINATES OF ALL ATOMS ARE (ANGS)\n   ATOM   CHARGE       X              Y              Z\n"
                                             " C           6.0   0.0000000000   0.0000000000   0.1000000000\n"
                                             " H           1.0   1.0900000000   0.0000000000   0.1000000000\n\n";
    // The atom lines are well formed, so the refusal rests on the absent rule alone. Orbital 3
    // must not replace the list from before.
    g.Load({DataGroup() + CubeGroup({3}, 1, 1, 1), noRule});
    ASSERT_EQ(g.s.scripted().messages.size(), messages + 2);
    EXPECT_NE(g.s.scripted().messages.back().find("no rule of dashes"), std::string::npos) << g.s.scripted().messages.back();
    EXPECT_EQ(o.CubeMOIndex, (std::vector<int>{1, 2}));
    EXPECT_EQ(g.s.Mol.AtomX, x);
}
