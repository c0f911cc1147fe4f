// The XYZ, CIF and Mol2 readers and the imported atom lines give the same
// result on one thread and on several: the same atoms, coordinates, labels,
// bonds, model text and lines, and on a garbled file the same first error
// (the earliest bad line in file order, whichever slab finds it first).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Text.h"
#include "io/CifReader.h"
#include "io/Mol2Reader.h"
#include "io/StructureImport.h"
#include "io/XyzReader.h"
#include "session/Settings.h"

using namespace vx;

namespace {

// Builders generate small XYZ, CIF and Mol2 texts of kThreadsAtoms rows, swapping single rows for
// bad ones on request, and the tests feed them to the readers through one function pointer type. A
// text is first read on one thread and that result is checked against fixed expectations; reads on
// more threads are then compared with it field by field. The atom lines are tested the same way
// from a structure already read, so a difference there cannot come from the reader. Rows count
// from 0, line numbers in messages from 1.
constexpr int kThreadsAtoms = 40;
const char* const kSymbols[] = {"C", "H", "O", "N", "Cl"};

// Strictly growing in i over the 40 rows on each axis, so a row that lands in the wrong place
// changes the numbers compared. The values run from 0 to about 29.4; times 0.03, as Cif uses them,
// they stay below 1.
double Coord(int i, int axis) { return 0.731 * i + 1.37 * axis - 0.0004 * i * i * (axis + 1); }

// Row `row` of each text is replaced by the line given for it.
struct Garble {
    // -1 matches no row, since the builders count from 0.
    int row = -1;
    std::string line;
};

// The first entry for a row wins and the order of the list has no other effect, so a test may name
// a later row before an earlier one.
std::string Replace(int row, const std::string& line, const std::vector<Garble>& garbles) {
    for (const auto& g : garbles)
        if (g.row == row) return g.line;
    return line;
}

// Rows 0, 3, 6 and so on end in CR LF, the others in a bare LF, and the gaps between fields differ
// in width. A replaced row keeps its line end, because only the text before it goes through
// Replace.
std::string GarbledXyz(const std::vector<Garble>& garbles = {}) {
    std::string t = std::to_string(kThreadsAtoms) + "\ngenerated\n";
    for (int i = 0; i < kThreadsAtoms; ++i)
        t += Replace(i,
                     std::string(kSymbols[i % 5]) + "  " + FormatFixed(Coord(i, 0), 0, 5) + " " +
                         FormatFixed(Coord(i, 1), 0, 5) + "   " + FormatFixed(Coord(i, 2), 0, 5) + " ",
                     garbles) +
             (i % 3 ? "\n" : "\r\n");
    return t;
}

// The first cell length and every x fraction carry a bracketed uncertainty, as in 20.5(1), so the
// reader has to take the number before the bracket.
std::string Cif(const std::vector<Garble>& garbles = {}) {
    std::string t = "data_x\n_cell_length_a 20.5(1)\n_cell_length_b 21\n_cell_length_c 22\n"
                    "_cell_angle_alpha 90\n_cell_angle_beta 95.5\n_cell_angle_gamma 100\nloop_\n"
                    "_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n";
    for (int i = 0; i < kThreadsAtoms; ++i) {
        t += Replace(i,
                     std::string(kSymbols[i % 5]) + std::to_string(i + 1) + " " +
                         FormatFixed(0.03 * Coord(i, 0), 0, 6) + "(3) " + FormatFixed(0.03 * Coord(i, 1), 0, 6) +
                         " " + FormatFixed(0.03 * Coord(i, 2), 0, 6),
                     garbles) +
             "\n";
        // A line of blanks within the loop: the clean text must still give 40 atoms, so it may
        // neither end the loop nor count as a row.
        if (i == 20) t += "  \n";
    }
    return t + "loop_\n_other\n";
}

// Atom ids are their positions up to atom `apart`, then 10 times their
// positions; a chain of bonds.
std::string Mol2(int apart, const std::vector<Garble>& atomGarbles = {},
                 const std::vector<Garble>& bondGarbles = {}) {
    // With apart 25, row 24 has id 25 and row 25 has id 260; with 40 every id equals its position,
    // with 0 none does. Atoms and bonds both use it, so the clean chain stays whole.
    auto id = [&](int i) { return std::to_string(i < apart ? i + 1 : 10 * (i + 1)); };
    std::string t = "@<TRIPOS>MOLECULE\nm\n" + std::to_string(kThreadsAtoms) + " " + std::to_string(kThreadsAtoms - 1) +
                    "\nSMALL\n\n@<TRIPOS>ATOM\n";
    for (int i = 0; i < kThreadsAtoms; ++i) {
        t += Replace(i,
                     "  " + id(i) + " " + kSymbols[(i + 1) % 5] + std::to_string(i) + " " +
                         FormatFixed(Coord(i, 0), 0, 4) + " " + FormatFixed(Coord(i, 1), 0, 4) + " " +
                         FormatFixed(Coord(i, 2), 0, 4) + " " + (i % 4 ? kSymbols[i % 5] : "Du") + " 1 RES",
                     atomGarbles) +
             "\n";
        if (i == 10) t += "\n";
    }
    t += "@<TRIPOS>BOND\n";
    for (int i = 0; i + 1 < kThreadsAtoms; ++i)
        t += Replace(i, std::to_string(i + 1) + " " + id(i) + " " + id(i + 1) + " 1", bondGarbles) + "\n";
    return t;
}

// The Mol2 file's sections rearranged: its bond list first with another
// section after it, or its bond list left out (and its record stating no
// bonds) and a second molecule with bonds (not read) after the first.
std::string Mol2BondsFirst() {
    const std::string t = Mol2(kThreadsAtoms);
    const size_t atoms = t.find("@<TRIPOS>ATOM"), bonds = t.find("@<TRIPOS>BOND");
    // The bonds now name ids whose atoms come only later in the text, so they cannot be resolved
    // while the file is read from top to bottom.
    return t.substr(0, atoms) + t.substr(bonds) + "@<TRIPOS>SUBSTRUCTURE\n1 RES 1\n" +
           t.substr(atoms, bonds - atoms);
}
std::string Mol2BondsOnlyInASecondMolecule() {
    std::string t = Mol2(kThreadsAtoms);
    // The line ends on both sides make the search match the whole count line "40 39" rather than
    // the same digits within another line.
    const std::string counts = "\n" + std::to_string(kThreadsAtoms) + " " + std::to_string(kThreadsAtoms - 1) + "\n";
    t.replace(t.find(counts), counts.size(), "\n" + std::to_string(kThreadsAtoms) + " 0\n");
    // The second molecule's bond joins ids 1 and 2, which the first molecule has as well. Reading
    // on too far would therefore show up as one bond where none is expected.
    return t.substr(0, t.find("@<TRIPOS>BOND")) +
           "@<TRIPOS>MOLECULE\nsecond\n2 1\n@<TRIPOS>ATOM\n1 C1 0 0 0 C.3\n2 C2 1.5 0 0 C.3\n@<TRIPOS>BOND\n1 1 2 1\n";
}

// Coordinates are compared exactly, without a tolerance: the same text has to give the same
// doubles. After a failed read the atoms and bonds kept up to the bad line are compared too.
void ExpectSame(const ImportResult& a, const ImportResult& b, int threads) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    EXPECT_EQ(a.Outcome, b.Outcome);
    EXPECT_EQ(a.Notes, b.Notes);
    const ImportedStructure &s = a.Structure, &t = b.Structure;
    EXPECT_EQ(s.Element, t.Element);
    EXPECT_EQ(s.X, t.X);
    EXPECT_EQ(s.Y, t.Y);
    EXPECT_EQ(s.Z, t.Z);
    EXPECT_EQ(s.SiteLabel, t.SiteLabel);
    EXPECT_EQ(s.Bonds, t.Bonds);
    EXPECT_EQ(s.Records, t.Records);
    EXPECT_EQ(s.BondsByDistance, t.BondsByDistance);
}

using ThreadsReader = ImportResult (*)(const std::string& text, int threads);

// These wrappers give the three readers one signature, so that a table can hold them. The name
// "g.mol2" comes back in the warnings about bad lines.
ImportResult ReadXyz(const std::string& text, int threads) { return ParseFreeFormattedXyz(text, threads); }
ImportResult ReadCif(const std::string& text, int threads) { return ParseCif(text, threads); }
ImportResult ReadMol2(const std::string& text, int threads) { return ConvertTriposMOL2toPDB(text, "g.mol2", threads); }

}  // namespace

TEST(ReaderThreads, WholeFilesAndAtomLinesDoNotDependOnTheThreadCount) {
    const struct {
        const char* name;
        ThreadsReader read;
        std::string text;
        size_t bonds;
    } cases[] = {
        {"xyz", ReadXyz, GarbledXyz(), 0},
        {"cif", ReadCif, Cif(), 0},
        {"mol2", ReadMol2, Mol2(kThreadsAtoms), kThreadsAtoms - 1},
        {"mol2 with ids apart from positions", ReadMol2, Mol2(0), kThreadsAtoms - 1},
        {"mol2 with ids apart from atom 26 on", ReadMol2, Mol2(25), kThreadsAtoms - 1},
        {"mol2 with its bond list first", ReadMol2, Mol2BondsFirst(), kThreadsAtoms - 1},
        {"mol2 with bonds only in a second molecule", ReadMol2, Mol2BondsOnlyInASecondMolecule(), 0},
    };
    const Settings set;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportResult one = c.read(c.text, 1);
        // Fixed expectations come first, because a read that failed alike on every thread count
        // would pass the comparison below.
        ASSERT_EQ(one.Outcome, ImportOutcome::Converted);
        ASSERT_EQ(one.Structure.Element.size(), size_t(kThreadsAtoms));
        EXPECT_EQ(one.Structure.Bonds.size(), c.bonds);
        std::string problem;
        const StringList lines = MakeImportedAtomLines(set, one.Structure, problem, 1);
        ASSERT_EQ(problem, "");
        // 3 and 7 do not divide the 40 rows evenly, and 64 is more threads than there are rows.
        for (int threads : {2, 3, 7, 64}) {
            ExpectSame(one, c.read(c.text, threads), threads);
            EXPECT_EQ(MakeImportedAtomLines(set, one.Structure, problem, threads), lines);
            EXPECT_EQ(problem, "");
        }
    }
}

TEST(ReaderThreads, TheFirstBadLineInFileOrderDecides) {
    // Forty rows on four threads: slabs of ten. Bad rows in different slabs
    // and of different kinds, in both orders, and two in one slab.
    const std::string xyzShort = "C 1.0 2.0", xyzWord = "C 1.0 x 2.0";
    const std::string cifShort = "C9 0.1 0.2", cifWord = "C9 0.1 (0.2 0.3";
    const std::string mol2Short = "5 C 1.0 2.0";
    const struct {
        const char* name;
        ThreadsReader read;
        std::string text;
        // In the XYZ and CIF cases a short row gives Refused and an unreadable word Invalid, so
        // the outcome alone tells which of the two bad lines decided.
        ImportOutcome outcome;
        // The atoms read before the deciding line are kept, so the count equals that line's row:
        // bad rows 9 and 30 leave rows 0 to 8, which is 9 atoms.
        size_t atomsBefore;
    } cases[] = {
        {"xyz: short row, then a word", ReadXyz, GarbledXyz({{9, xyzShort}, {30, xyzWord}}), ImportOutcome::Refused, 9},
        {"xyz: a word, then a short row", ReadXyz, GarbledXyz({{12, xyzWord}, {25, xyzShort}}), ImportOutcome::Invalid, 12},
        {"xyz: two in one slab", ReadXyz, GarbledXyz({{35, xyzWord}, {31, xyzShort}}), ImportOutcome::Refused, 31},
        {"cif: short row, then a word", ReadCif, Cif({{8, cifShort}, {33, cifWord}}), ImportOutcome::Refused, 8},
        {"cif: a word, then a short row", ReadCif, Cif({{19, cifWord}, {20, cifShort}}), ImportOutcome::Invalid, 19},
        {"mol2 atoms", ReadMol2, Mol2(kThreadsAtoms, {{27, mol2Short}, {3, "4 N 1 2 z"}}), ImportOutcome::Invalid, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportResult one = c.read(c.text, 1);
        EXPECT_EQ(one.Outcome, c.outcome);
        EXPECT_EQ(one.Structure.Element.size(), c.atomsBefore);
        for (int threads : {3, 4, 40}) ExpectSame(one, c.read(c.text, threads), threads);
    }
    // The Mol2 atom line is named by its line in the file.
    EXPECT_EQ(ReadMol2(Mol2(kThreadsAtoms, {{27, mol2Short}, {3, "4 N 1 2 z"}}), 4).Notes,
              StringList{"Warning: Line 10 of g.mol2: the atom line does not hold an id, a name, three coordinates and "
                         "an atom type."});

    // Bonds: the dropped bonds before the first unreadable line are noted,
    // none after it, and that line is named.
    const std::string bonds = Mol2(kThreadsAtoms, {}, {{4, "5 5 99 1"}, {22, "23 23"}, {31, "32 x 33 1"}, {35, "36 98 1 1"}});
    const ImportResult one = ReadMol2(bonds, 1);
    EXPECT_EQ(one.Outcome, ImportOutcome::Invalid);
    // Row 4 names atom 99 and is only dropped, while row 22 lacks fields and stops the reading.
    // Rows 31 and 35 are bad as well but come later, so a note about either would mean a later
    // slab's findings leaked in.
    EXPECT_EQ(one.Notes,
              (StringList{"Warning: A bond to an atom that does not exist was dropped. : 5 5 99 1",
                          "Warning: Line 71 of g.mol2: the bond line does not hold an id, two atom ids and a bond type."}));
    // 22 rows stand before the unreadable one, and one of them was dropped: 22 - 1 = 21.
    EXPECT_EQ(one.Structure.Bonds.size(), 21u);
    for (int threads : {2, 4, 39}) ExpectSame(one, ReadMol2(bonds, threads), threads);
}

TEST(ReaderThreads, TheFirstAtomThatDoesNotFitIsNamed) {
    ImportedStructure st = ParseFreeFormattedXyz(GarbledXyz(), 1).Structure;
    st.BondsByDistance = false;
    // Index 7 is atom #8 in the message, and its symbol is kSymbols[7 % 5], "O". The value lies
    // above the limit of 9999.999.
    st.X[7] = 12345.0;
    // Four characters are one too many. This second misfit lies in the later half, so another
    // thread may meet it before the first one is found.
    st.Element[33] = "Xxxx";
    const Settings set;
    const std::string first =
        "Warning: Atom #8 ( O ) does not fit the atom record: symbols have at most 3 characters and coordinates lie "
        "between -999.999 and 9999.999 Angstrom.";
    for (int threads : {1, 2, 4, 40}) {
        SCOPED_TRACE(threads);
        std::string problem;
        // A misfit yields no lines at all, not those of the atoms before it.
        EXPECT_TRUE(MakeImportedAtomLines(set, st, problem, threads).empty());
        EXPECT_EQ(problem, first);
    }
}
