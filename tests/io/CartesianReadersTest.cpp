// The ".vcc" and ".cc1"/".cc2" readers: their checks, conversions, the load
// with the long-format set, and round trips through the writers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "TestSupport.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "io/CartesianReaders.h"
#include "io/LoadDispatch.h"
#include "io/PdbLoader.h"
#include "io/SaveCommands.h"
#include "io/SessionForLoads.h"
#include "io/StructureWriters.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Compared for equality with the whole list of message boxes, so it must match the reader's text
// letter for letter, including the blank before the colon.
const std::string kCartInvalidFormat = "Warning : Invalid format was found. Please check the loaded file.";

// Lays out one ".vcc" atom line: 3 columns of symbol, 7 of serial and three coordinates of 17,
// which makes 61, then 7 columns for each partner. With eight partners the line is 117 characters
// long. Only x varies; y and z stay 0.
std::string VccAtom(const std::string& e, int k, double x, const std::vector<int>& partners = {}) {
    std::string line = Format("%3s%7d%17.10f%17.10f%17.10f", {e, k, x, 0.0, 0.0});
    for (int p : partners) line += Format("%7d", {p});
    return line;
}

// Lays out one ".cc1"/".cc2" atom line: 3 + 5 + 3 * 12 + 5 = 49 columns, the last five holding a
// 0, then 5 columns for each partner. The first partner therefore ends in column 54, and six
// partners make 79 characters.
std::string CcAtom(const std::string& e, int k, double x, const std::vector<int>& partners = {}) {
    std::string line = Format("%3s%5d%12.6f%12.6f%12.6f%5d", {e, k, x, 0.0, 0.0, 0});
    for (int p : partners) line += Format("%5d", {p});
    return line;
}

// Atom 1 bonded to atoms 2..n+1.
StringList Star(int n, bool vcc) {
    // Gives n + 1 atom lines whose bonds are listed from both ends: atom 1 names all the others
    // and each of them names atom 1. Each atom after the first sits at x = its serial, so no two
    // atoms share a place.
    std::vector<int> all;
    for (int k = 2; k <= n + 1; ++k) all.push_back(k);
    StringList lines;
    lines.push_back(vcc ? VccAtom("C", 1, 0, all) : CcAtom("C", 1, 0, all));
    for (int k = 2; k <= n + 1; ++k) lines.push_back(vcc ? VccAtom("H", k, k, {1}) : CcAtom("H", k, k, {1}));
    return lines;
}

// The count line is taken from the atoms given, so a file built here always has two lines more
// than its count. Tests that need a wrong count or a stray line change the result afterwards or
// write the lines out themselves.
StringList VccFile(StringList atoms, const std::string& header = "Vexil Cartesian Coordinate : x.pdb") {
    StringList f{header, IntToStr(int64_t(atoms.size()))};
    f.insert(f.end(), atoms.begin(), atoms.end());
    return f;
}

// The count comes as text and not as a number because its width is itself under test: "  3" and
// "3" name the same count but are not judged alike.
StringList CcFile(StringList atoms, const std::string& count) {
    StringList f{count};
    f.insert(f.end(), atoms.begin(), atoms.end());
    return f;
}

using vxtest::SaveSession;

// Atoms, bonds and coordinates of the model, for comparisons.
struct ModelShape {
    std::vector<std::string> elements;
    std::vector<std::vector<int>> bonds;
    std::vector<double> x, y, z;
    bool operator==(const ModelShape&) const = default;
};

// Copies the parts that two models are compared by. Bonds keep the order of BondList, so models
// with the same bonds in another order compare as different.
ModelShape Shape(const Session& s) {
    ModelShape r;
    const Molecule& m = s.Mol;
    r.elements = m.AtomElement;
    for (int b = 0; b < m.BondCount; ++b) r.bonds.push_back({m.BondList[0][size_t(b)], m.BondList[1][size_t(b)]});
    // The long coordinates are preferred where they are valid, since a comparison of the shorter
    // ones could miss digits lost on the way. The same choice is made for all three axes.
    r.x = m.LongCoordsValid ? m.LongX : m.AtomX;
    r.y = m.LongCoordsValid ? m.LongY : m.AtomY;
    r.z = m.LongCoordsValid ? m.LongZ : m.AtomZ;
    return r;
}

}  // namespace

// Separates the two ways a file can fail: Refused for a file whose layout is not that of the
// format, Invalid for one whose count or numbers cannot be read or that is too short.
TEST(CartesianReaders, VccChecks) {
    struct Case {
        const char* what;
        StringList lines;
        ImportOutcome expected;
    };
    // Star(2) gives three atoms, so the good file has five lines. The sixth is empty and still
    // counts as a line too many.
    StringList extraLine = VccFile(Star(2, true));
    extraLine.push_back("");
    StringList shifted = VccFile(Star(1, true));
    // A blank is put in front and the last character dropped, so the line keeps its length and
    // only its columns move. A check of the length alone would let it through.
    shifted[2] = " " + shifted[2].substr(0, shifted[2].size() - 1);
    const Case cases[] = {
        {"written by the program", VccFile(Star(3, true)), ImportOutcome::Converted},
        {"header in lower case", VccFile(Star(1, true), "vexil cartesian coordinate : a"), ImportOutcome::Converted},
        {"first atom with eight partners", VccFile(Star(8, true)), ImportOutcome::Converted},
        {"no header", VccFile(Star(1, true), "Cartesian : a"), ImportOutcome::Refused},
        {"one line more than the count", extraLine, ImportOutcome::Refused},
        {"first atom line shifted", shifted, ImportOutcome::Refused},
        {"count no number", {"Vexil Cartesian Coordinate", "two", VccAtom("C", 1, 0)}, ImportOutcome::Invalid},
        {"fewer than three lines", {"Vexil Cartesian Coordinate", "0"}, ImportOutcome::Invalid},
        {"coordinate no number",
         VccFile({VccAtom("C", 1, 0), "  H      2     1.x000000000     0.0000000000     0.0000000000"}),
         ImportOutcome::Invalid},
    };
    for (const Case& c : cases) {
        const ImportResult r = ConvertVCCtoPDB(c.lines);
        EXPECT_EQ(r.Outcome, c.expected) << c.what;
        if (c.expected == ImportOutcome::Invalid) {
            // Only Invalid results are held to exactly one note; for the other outcomes the notes
            // are left unchecked.
            EXPECT_EQ(r.Notes.size(), 1u) << c.what;  // where the file went wrong
        }
    }
}

// Mostly about the count line: three characters with leading blanks or four digits are taken,
// while a bare "3" or a "3" behind four blanks is refused. A count that fits the width but is no
// number, such as " 3x", is Invalid instead.
TEST(CartesianReaders, CcChecks) {
    struct Case {
        const char* what;
        StringList lines;
        ImportOutcome expected;
    };
    // Four digits fill the count line without a leading blank, which the one-digit "3" may not do.
    // The file has exactly 1000 atom lines, so that the count agrees with them.
    StringList thousand{"1000"};
    for (int k = 1; k <= 1000; ++k) thousand.push_back(CcAtom("C", k, k * 0.01));
    const Case cases[] = {
        {"count in three columns", CcFile(Star(2, false), "  3"), ImportOutcome::Converted},
        {"count without leading blanks", CcFile(Star(2, false), "3"), ImportOutcome::Refused},
        {"count with four leading blanks", CcFile(Star(2, false), "    3"), ImportOutcome::Refused},
        {"count of four digits", thousand, ImportOutcome::Converted},
        {"first atom with six partners (79 characters)", CcFile(Star(6, false), "  7"), ImportOutcome::Converted},
        {"first atom with eight partners", CcFile(Star(8, false), "  9"), ImportOutcome::Converted},
        {"count of three characters but no number", CcFile(Star(2, false), " 3x"), ImportOutcome::Invalid},
        {"only a count of 0", {"  0"}, ImportOutcome::NoAtoms},
        {"count larger than the lines", CcFile(Star(2, false), "  4"), ImportOutcome::Refused},
        {"serial no number", CcFile({CcAtom("C", 1, 0), "  C    x    0.000000    0.000000    0.000000    0"}, "  2"),
         ImportOutcome::Invalid},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertCCtoPDB(c.lines).Outcome, c.expected) << c.what;
    }
}

using CartBonds = std::vector<std::pair<int, int>>;

// Bonds are expected as pairs of positions from 0, lower one first and in rising order, whereas
// partner columns hold serials. A bond named by both of its atoms must appear once.
TEST(CartesianReaders, BondsFromPartnerColumns) {
    // More than eight partners: the first eight (columns 50-89) count.
    StringList star = Star(9, false);
    // After the swap the carbon with serial 1 stands at position 1 and the hydrogen with serial 2
    // at position 0. Serial and position now differ, so a reader that mixed them up would give
    // other bonds.
    std::swap(star[0], star[1]);
    // Serial 10 is the carbon's ninth partner and falls beyond column 89. Had this line still
    // named atom 1, the bond would come in from its side and hide whether the ninth column was
    // read.
    star[9] = CcAtom("H", 10, 10);  // the ninth partner does not list the atom back
    ImportResult r = ConvertCCtoPDB(CcFile(star, " 10"));
    ASSERT_EQ(r.Outcome, ImportOutcome::Converted);
    EXPECT_EQ(r.Structure.Element[1], "C");
    EXPECT_EQ(r.Structure.Bonds, (CartBonds{{0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}}));
    EXPECT_TRUE(r.Structure.KeepLongCoords);

    // Serials with gaps: the bonds stay with the atoms the serials name; a
    // partner that names no atom is left out.
    r = ConvertCCtoPDB({"  3", CcAtom("O", 1, 0, {5}), CcAtom("H", 5, 1, {1, 9, 7}), CcAtom("H", 9, 2, {5})});
    // Serials 1, 5 and 9 become positions 0, 1 and 2. Partner 7 of the middle atom matches no
    // serial, so it adds no bond and does not fail the file.
    ASSERT_EQ(r.Outcome, ImportOutcome::Converted);
    EXPECT_EQ(r.Structure.Bonds, (CartBonds{{0, 1}, {1, 2}}));

    // A partner field holding 12 right-aligned in five columns is atom 12.
    StringList twelve;
    // Only atom 1 names its partner; atom 12 names none. The bond 0-11 must thus come from a
    // one-sided entry.
    for (int k = 1; k <= 12; ++k) twelve.push_back(CcAtom("H", k, k, k == 1 ? std::vector<int>{12} : std::vector<int>{}));
    r = ConvertCCtoPDB(CcFile(twelve, " 12"));
    EXPECT_EQ(r.Structure.Bonds, (CartBonds{{0, 11}}));

    // A ".vcc" third atom with eight partners keeps all eight.
    StringList vcc = VccFile({VccAtom("H", 1, 0, {3}), VccAtom("H", 2, 1, {3}), VccAtom("C", 3, 2, {1, 2, 4, 5, 6, 7, 8, 9}),
                              VccAtom("H", 4, 3, {3}), VccAtom("H", 5, 4, {3}), VccAtom("H", 6, 5, {3}),
                              VccAtom("H", 7, 6, {3}), VccAtom("H", 8, 7, {3}), VccAtom("H", 9, 8, {3})});
    r = ConvertVCCtoPDB(vcc);
    ASSERT_EQ(r.Outcome, ImportOutcome::Converted);
    EXPECT_EQ(r.Structure.Bonds, (CartBonds{{0, 2}, {1, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}}));
    EXPECT_EQ(r.Structure.X[2], 2.0);
}

TEST(CartesianReaders, LoadKeepsEveryDigitAndBindsSave) {
    SaveSession t;
    // Ten decimals are more than the three a PDB coordinate holds, so the values survive only if
    // they are carried beside the PDB records.
    const fs::path p = t.Write("w.vcc", VccFile({VccAtom("O", 1, 0.1234567891, {2}), VccAtom("H", 2, 0.9876543219, {1})}));
    // Set beforehand so that the check after the load shows it being cleared and not merely never
    // set.
    t.s.Mol.HasStationaryPoint = true;
    t.s.Menu.SetChecked("Verbose1", true);
    t.s.CurrentFolder = t.home.path();
    t.Load(p);
    const Molecule& m = t.s.Mol;
    ASSERT_EQ(m.MaxAtmNum, 2);
    EXPECT_EQ(m.BondCount, 1);
    EXPECT_TRUE(m.LongCoordsValid);
    EXPECT_FALSE(m.HasStationaryPoint);
    // Exact equality holds because ten decimals are written in full and read back to the same
    // double as the literal.
    EXPECT_EQ(m.LongX, (std::vector<double>{0.1234567891, 0.9876543219}));
    EXPECT_EQ(t.s.Load.SaveFileName, p.string());
    EXPECT_TRUE(t.s.Menu.Enabled("Save"));
    EXPECT_TRUE(t.s.Load.DialogFolderReset);
    EXPECT_TRUE(t.s.log.Contains("Vexil Cartesian Coordinate File: " + p.string()));
    EXPECT_TRUE(t.s.log.Contains("---------------------New Vexil Cartesian Coordinate File-----------------------"));
    EXPECT_EQ(t.Read(t.home / "VCCtoPDB.pdb").size(), 4u);
}

// Loads a good three-atom model first and then one bad file after another into the same session,
// so each failure must leave the model, its coordinates, the save name and the caption untouched
// for the next.
TEST(CartesianReaders, RefusedAndInvalidFilesLeaveThePreviousModel) {
    SaveSession t;
    const fs::path good = t.Write("good.cc2", CcFile(Star(2, false), "  3"));
    t.Load(good);
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 3);
    // A copy by value, so that later loads into the session cannot change what they are compared
    // with.
    const Molecule before = t.s.Mol;
    const std::string caption = t.s.Load.CaptionFileName;

    struct Case {
        const char* name;
        StringList lines;
        const char* logLine;  // nullptr: the centred invalid-format message
    };
    // None of these files declares more than two atoms, so a count of 3 afterwards can only be the
    // good model's. In "far.vcc" 12345.5 is a readable number but lies above the 9999.999 that the
    // atom record takes.
    const Case cases[] = {
        {"notvcc.vcc", {"Something else", "1", VccAtom("C", 1, 0)}, "Warning: Loaded file is not a Vexil Cartesian coordinate file!"},
        {"notcc.cc2", {"2", CcAtom("C", 1, 0)}, "Warning: Loaded file is not a Cartesian coordinate file!"},
        {"count.cc2", CcFile(Star(1, false), " 2x"), nullptr},
        {"coordinate.vcc", VccFile({VccAtom("C", 1, 0), "  C      2             abc"}), nullptr},
        {"zero.cc1", {"  0"}, "MaxAtmNum = 0 : There is no atom."},
        {"far.vcc", VccFile({VccAtom("C", 1, 0), VccAtom("C", 2, 12345.5)}),
         "Warning: Atom #2 ( C ) does not fit the atom record: symbols have at most 3 characters and coordinates lie "
         "between -999.999 and 9999.999 Angstrom."},
    };
    for (const Case& c : cases) {
        // Without this the box of an earlier file would remain in the list, and the comparison
        // with a single message would fail.
        t.s.scripted().messages.clear();
        const fs::path p = t.Write(c.name, c.lines);
        t.Load(p);
        if (c.logLine) {
            EXPECT_TRUE(t.s.log.Contains(c.logLine)) << c.name;
        } else {
            EXPECT_EQ(t.s.scripted().messages, StringList{kCartInvalidFormat}) << c.name;
        }
        EXPECT_EQ(t.s.Mol.MaxAtmNum, 3) << c.name;
        EXPECT_EQ(t.s.Mol.PdbRecordList, before.PdbRecordList) << c.name;
        EXPECT_EQ(t.s.Mol.LongX, before.LongX) << c.name;
        EXPECT_TRUE(t.s.Mol.LongCoordsValid) << c.name;
        EXPECT_EQ(t.s.Load.SaveFileName, good.string()) << c.name;
        EXPECT_EQ(t.s.Load.CaptionFileName, caption) << c.name;
        EXPECT_EQ(t.s.log.Lines().back(), "The model on the screen was kept.") << c.name;
    }
    t.Load(t.home / "missing.vcc");
    // For a missing file the warning itself is the last line, unlike the cases above, where the
    // note that the model was kept comes last.
    EXPECT_EQ(t.s.log.Lines().back(), "Warning: File does not exist. : New Vexil Cartesian Coordinate File");
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 3);
}

TEST(CartesianReaders, MenuItemsOpenInTheProgramFoldersOwnFolders) {
    SaveSession t;
    const fs::path p = t.Write("a.vcc", VccFile(Star(1, true)));
    // The answers are used up in order: the path goes to the first dialog, and the empty name
    // stands for a cancelled second one. The cancelled dialog is still recorded with its title and
    // folder.
    t.s.scripted().fileNames = {p.string(), ""};
    LoadNewVCC1Click(t.s);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 2);
    LoadNewCartesianCoordinateFilecc1cc21Click(t.s);  // cancelled
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 2);
    EXPECT_EQ(t.s.scripted().dialogs,
              (StringList{"Load new Vexil Cartesian Coordinate File|" + (t.home.path() / "VCC").string(),
                          "Load new Cartesian Coordinate 1/2 File|" + (t.home.path() / "CC").string()}));
}

// Written, read and written again: the same lines (header aside) and the same
// atoms, bonds and coordinates.
TEST(CartesianReaders, RoundTripsThroughBothFormats) {
    struct Case {
        const char* what;
        StringList vcc;
    };
    StringList thousand;
    for (int k = 1; k <= 1000; ++k) {
        std::vector<int> partners;
        if (k > 1) partners.push_back(k - 1);
        if (k < 1000) partners.push_back(k + 1);
        // The chain runs from about -698.6 to 700.0000001, inside the range of an atom record. The
        // 1e-10 * k term fills the last decimals, so a road that rounds earlier changes the
        // values.
        thousand.push_back(VccAtom(k % 2 ? "C" : "N", k, 1.4 * k - 700.0 + 1e-10 * k, partners));
    }
    // The dummy at position 3 stands before the bonded Cl and C. Leaving it out moves them from
    // positions 4 and 5 to 3 and 4, and their bond has to move with them.
    StringList dummies = VccFile({VccAtom("O", 1, 0, {2}), VccAtom("H", 2, 0.96, {1}), VccAtom("Du", 3, 0),
                                  VccAtom("Cl", 4, 5.123456789, {5}), VccAtom("C", 5, 6.9, {4}), VccAtom("Du", 6, 0)});
    const Case cases[] = {
        {"first atom with eight partners", VccFile(Star(8, true))},
        {"1000 atoms", VccFile(thousand)},
        {"dummy atoms", dummies},
    };
    for (const Case& c : cases) {
        for (const std::string ext : {".vcc", ".cc2"}) {
            const bool vcc = ext == ".vcc";
            // A fresh session for each case and format, so nothing from the previous round trip
            // can stand in for what this one should read.
            SaveSession t;
            t.Load(t.Write("start.vcc", c.vcc));
            ASSERT_EQ(t.s.Mol.MaxAtmNum, int(c.vcc.size() - 2)) << c.what;
            const ModelShape start = Shape(t.s);
            // Three generations: each file saved from the model read from the one before.
            std::vector<StringList> files;
            std::vector<ModelShape> shapes;
            for (int g = 0; g < 3; ++g) {
                const fs::path p = t.home / ("gen" + IntToStr(g) + ext);
                t.s.scripted().fileNames = {p.string()};
                vcc ? SaveAsVCCClick(t.s) : SaveAsCC2Click(t.s);
                StringList lines = t.Read(p);
                // Must stop the test here, since erasing the first line of an empty list below
                // would be undefined.
                ASSERT_FALSE(lines.empty()) << c.what << ext;
                if (vcc) lines.erase(lines.begin());
                files.push_back(lines);
                t.Load(p);
                shapes.push_back(Shape(t.s));
            }
            EXPECT_EQ(files[1], files[2]) << c.what << ext;
            EXPECT_EQ(shapes[0], shapes[1]) << c.what << ext;
            // Here the name means the number of "Du" atoms and hides the list of lines declared
            // above.
            const auto dummies = std::count(start.elements.begin(), start.elements.end(), "Du");
            // The first ".cc2" file is saved from a model that still has its dummy atoms, the
            // second from one read without them. With dummies present, only the second and third
            // files are required to be equal.
            if (vcc || dummies == 0) {
                EXPECT_EQ(files[0], files[1]) << c.what << ext;
            }
            if (vcc) {
                EXPECT_EQ(start, shapes[0]) << c.what;
                continue;
            }
            // ".cc2" keeps six decimals, leaves the dummy atoms out and keeps
            // every bond between the atoms it writes.
            const ModelShape& read = shapes[0];
            // For the case with dummies this is 4 + 2 = 6. It must hold before the loop, which
            // indexes the atoms read by j without a check of its own.
            ASSERT_EQ(read.x.size() + size_t(dummies), start.x.size()) << c.what;
            for (size_t i = 0, j = 0; i < start.x.size(); ++i) {
                if (start.elements[i] == "Du") continue;
                // Half a unit of the sixth decimal is the most that rounding can add: 5.123456789
                // is written as 5.123457, about 2.1e-7 away.
                EXPECT_NEAR(start.x[i], read.x[j], 5e-7) << c.what;
                EXPECT_EQ(start.elements[i], read.elements[j]) << c.what;
                // Moves on only for atoms that were written, so j stays on the partner of i after
                // a skipped dummy.
                ++j;
            }
            // Only the number of bonds is compared, because the positions in the pairs shift once
            // dummies are gone.
            EXPECT_EQ(start.bonds.size(), read.bonds.size()) << c.what;
        }
    }
}
