// The line formats of the PDB, ".cc2", WebLab ".xyz" and ".vcc" writers on
// small hand-made models.
#include <gtest/gtest.h>

#include <tuple>

#include "io/StructureWriters.h"
#include "model/Molecule.h"

using namespace vx;

namespace {

// Builds small molecules in memory and compares the text lines that the writers return with exact
// expected strings, so column widths, rounding and line order all count. WritersModel turns
// AtomRow rows into a Molecule whose bonds sit in ConRec. A test then passes that molecule, with
// the set from DisplayCoordinates or PreferredCoordinates, to one of the Make...Lines functions.
// Some tests change the molecule between two calls to show what switches the output.
struct AtomRow {
    std::string element;
    double x, y, z;
    std::vector<int> partners;  // ConRec rows 1.. of the atom's column, zeros kept
};

// Atom k (from 1) has ConRec column k - 1, own number k when it has partners.
Molecule WritersModel(const std::vector<AtomRow>& atoms) {
    Molecule m;
    const size_t n = atoms.size();
    m.MaxAtmNum = int(n);
    // Row 0 holds the atom's own number and rows 1 to 8 its partners. An atom without partners
    // keeps a column of zeros, own number included.
    m.ConRec.assign(9, std::vector<int>(n, 0));
    for (size_t i = 0; i < n; ++i) {
        m.AtomSerial.push_back(int(i + 1));
        m.AtomElement.push_back(atoms[i].element);
        m.AtomX.push_back(atoms[i].x);
        m.AtomY.push_back(atoms[i].y);
        m.AtomZ.push_back(atoms[i].z);
        if (atoms[i].partners.empty()) continue;
        m.ConRec[0][i] = int(i + 1);
        // The bound of 8 keeps r + 1 inside the nine rows; a ninth partner would be left out.
        for (size_t r = 0; r < atoms[i].partners.size() && r < 8; ++r) m.ConRec[r + 1][i] = atoms[i].partners[r];
    }
    return m;
}

std::vector<int> Eight() { return {2, 3, 4, 5, 6, 7, 8, 9}; }

}  // namespace

TEST(StructureWriters, PdbHetatmColumnsAndConectSkippingZeros) {
    Molecule m = WritersModel({{"C", 1.5, -2.25, 10.125, {2}}, {"Cl", -0.25, 0, 123.4567, {1, 0, 3}}, {"H", 0, 0, 0, {}}});
    const StringList lines = MakePdbLines(m, DisplayCoordinates(m), false);
    // Three HETATM lines, two CONECT lines and END: with the last argument false, the unbonded H
    // adds nothing after its HETATM line.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "HETATM    1  C   LIG A   1       1.500  -2.250  10.125  1.00  0.00           C");
    EXPECT_EQ(lines[1], "HETATM    2 Cl   LIG A   1      -0.250   0.000 123.457  1.00  0.00          Cl");
    // A two-letter symbol starts one column before a one-letter one, so both end in the same
    // column: "Cl" at 12 and 76, "C" at 13 and 77.
    EXPECT_EQ(lines[1].substr(12, 2), "Cl");
    EXPECT_EQ(lines[1].substr(76, 2), "Cl");
    EXPECT_EQ(lines[0].substr(13, 1), "C");
    EXPECT_EQ(lines[0].substr(77, 1), "C");
    EXPECT_EQ(lines[3], "CONECT    1    2");
    EXPECT_EQ(lines[4], "CONECT    2    1    3");  // a zero row is skipped, not a stop
    EXPECT_EQ(lines[5], "END");

    // Save keeps the empty line of a column without CONECT data.
    const StringList save = MakePdbLines(m, DisplayCoordinates(m), true);
    ASSERT_EQ(save.size(), 7u);
    EXPECT_EQ(save[5], "");
}

TEST(StructureWriters, PdbOfOneAtomAndOfDummyAtoms) {
    Molecule one = WritersModel({{"O", 0, 0, 0, {}}});
    EXPECT_EQ(MakePdbLines(one, DisplayCoordinates(one), true),
              (StringList{"HETATM    1  O   LIG A   1       0.000   0.000   0.000  1.00  0.00           O", "END"}));

    Molecule m = WritersModel({{"C", 0, 0, 0, {2}}, {"O", 1.2, 0, 0, {1}}, {"Du", 0, 0, 0, {}}, {"N", 3, 0, 0, {}},
                        {"Du", 0, 0, 0, {}}});
    // Starts as the opposite of the expected result, like `none` below, so that a writer that left
    // the flag alone would fail.
    bool skipped = false;
    const StringList save = MakePdbLines(m, DisplayCoordinates(m), true, &skipped);
    EXPECT_TRUE(skipped);
    // Three HETATM lines keeping the serial gap, five CONECT lines (three empty), END.
    ASSERT_EQ(save.size(), 9u);
    EXPECT_EQ(save[2].substr(6, 5), "    4");
    EXPECT_EQ(save[3], "CONECT    1    2");
    EXPECT_EQ(save[5], "");
    EXPECT_EQ(save[7], "");
    const StringList saveAs = MakePdbLines(m, DisplayCoordinates(m), false, &skipped);
    EXPECT_EQ(saveAs.size(), 6u);
    bool none = true;
    MakePdbLines(one, DisplayCoordinates(one), false, &none);
    EXPECT_FALSE(none);
}

TEST(StructureWriters, Cc2TypeCodesPartnersAndDummyAtoms) {
    Molecule m = WritersModel({{"C", 0, 0, 0, {2, 3, 4}},
                        {"H", 1.0899999, 0, 0, {1}},
                        {"Du", 0, 0, 0, {1, 0, 5}},
                        {"O", -1, 2, 3, {1}},
                        {"N", 0, 0, 0, {}}});
    StringList lines = MakeCc2Lines(m, DisplayCoordinates(m));
    // Without the stationary set the dummy atom has no line, and the count says so.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "  4");
    // The type code is ten times the atomic number plus the number of partners: C with three gives
    // 6 * 10 + 3 = 63, N with none gives 70.
    EXPECT_EQ(lines[1], "  C    1    0.000000    0.000000    0.000000   63    2    3    4");
    EXPECT_EQ(lines[2], "  H    2    1.090000    0.000000    0.000000   11    1");
    EXPECT_EQ(lines[3], "  O    4   -1.000000    2.000000    3.000000   81    1");
    EXPECT_EQ(lines[4], "  N    5    0.000000    0.000000    0.000000   70");

    // From here PreferredCoordinates yields the stationary set, in which the dummy atom has a
    // place of its own, so it gets a line and the count rises from 4 to 5.
    m.HasStationaryPoint = true;
    m.StationaryX = m.StationaryY = m.StationaryZ = {0, 0, 0.5, 0, 0};
    lines = MakeCc2Lines(m, PreferredCoordinates(m));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "  5");
    // The dummy atom: type code 0 plus its partners, listed up to the first 0.
    EXPECT_EQ(lines[3], " Du    3    0.500000    0.500000    0.500000    1    1");
}

TEST(StructureWriters, EightPartnersGiveLinesOf89And117Characters) {
    std::vector<AtomRow> atoms{{"C", 0, 0, 0, Eight()}};
    for (int k = 2; k <= 9; ++k) atoms.push_back({"H", double(k), 0, 0, {1}});
    Molecule m = WritersModel(atoms);
    const StringList cc2 = MakeCc2Lines(m, DisplayCoordinates(m));
    // The fixed part takes 49 characters and a partner 5: 49 + 8 * 5 = 89. The type code before
    // them is 6 * 10 + 8 = 68.
    EXPECT_EQ(cc2[1].size(), 89u);
    EXPECT_EQ(cc2[1].substr(44, 5), "   68");
    const StringList vcc = MakeVccLines(m, DisplayCoordinates(m), "x");
    // Here the fixed part is 61 characters and a partner takes 7: 61 + 8 * 7 = 117, and 61 + 7 =
    // 68 for a hydrogen.
    EXPECT_EQ(vcc[2].size(), 117u);
    EXPECT_EQ(vcc[2].substr(61), "      2      3      4      5      6      7      8      9");
    EXPECT_EQ(vcc[3].size(), 68u);
}

TEST(StructureWriters, XyzDecimalsFollowTheCoordinateSet) {
    Molecule m = WritersModel({{"Cl", 1.23456789012, -2, 0, {}}, {"Du", 0, 0, 0, {}}, {"C", 0, 0, 0.5, {}}});
    StringList lines = MakeWebLabXyzLines(m, PreferredCoordinates(m));
    EXPECT_EQ(lines, (StringList{"2", "", "Cl                 1.235      -2.000       0.000",
                                 "C                  0.000       0.000       0.500"}));
    // With the long set valid the decimals go from three to ten. The long arrays keep an entry for
    // the dummy atom too, so index 2 is still the carbon.
    m.LongCoordsValid = true;
    m.LongX = {1.23456789012, 0, 0};
    m.LongY = {-2, 0, 0};
    m.LongZ = {0, 0, 0.5};
    lines = MakeWebLabXyzLines(m, PreferredCoordinates(m));
    EXPECT_EQ(lines[2], "Cl        1.2345678901    -2.0000000000     0.0000000000");
    EXPECT_EQ(lines[3], "C         0.0000000000     0.0000000000     0.5000000000");
}

TEST(StructureWriters, VccListsEveryAtomWithPartnersFiledByOwnNumber) {
    Molecule m = WritersModel({{"C", 0.123456789012, 0, 0, {3, 0, 7}}, {"Du", 0, 0, 0, {}}, {"O", 0, 0, -1, {1}}});
    // The columns of ConRec are filled in another order than the atoms.
    std::swap(m.ConRec[0][0], m.ConRec[0][2]);
    // The partners move with their own number: column 0 now describes atom 3 and column 2 atom 1.
    // Reading column i for atom i would swap the lists of C and O. Partner 7 stands behind a zero
    // and is not listed.
    for (size_t r = 1; r < 9; ++r) std::swap(m.ConRec[r][0], m.ConRec[r][2]);
    const std::string header(60, 'p');
    const StringList lines = MakeVccLines(m, DisplayCoordinates(m), header);
    EXPECT_EQ(lines, (StringList{"Vexil Cartesian Coordinate : " + header, "3",
                                 "  C      1     0.1234567890     0.0000000000     0.0000000000      3",
                                 " Du      2     0.0000000000     0.0000000000     0.0000000000",
                                 "  O      3     0.0000000000     0.0000000000    -1.0000000000      1"}));
}
