// The readers of XYZ, Molfile, Mol2 and CIF files on small fixtures: their
// worksheet lines, the bond rule on distances, the format quirks they mend,
// and that a broken file leaves the model the user had.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "TestSupport.h"
#include "app/Commands.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "io/CifReader.h"
#include "io/LoadDispatch.h"
#include "io/Mol2Reader.h"
#include "io/MolfileReader.h"
#include "io/SaveCommands.h"
#include "io/XyzReader.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

using StructLoader = void (*)(Session&);

// The folder is declared before the session, so it exists when the session is built from its path
// and is removed only after the session is gone.
struct ReaderSession {
    vxtest::TempDir home;
    Session s{home.path()};
    void Load(StructLoader load, const fs::path& p) {
        // The readers take their file from this field, so setting it replaces the dialog. An empty
        // path acts as a cancelled dialog.
        s.Load.CurrentFileName = p.string();
        load(s);
    }
    // Writes `text` as `name` in the temporary folder and loads it.
    void LoadText(StructLoader load, const std::string& name, const std::string& text) {
        vxtest::WriteText(home / name, text);
        Load(load, home / name);
    }
    // Atom pairs of the bond list, 1-based, lower number first.
    std::vector<std::pair<int, int>> Bonds() const {
        std::vector<std::pair<int, int>> b;
        for (int k = 0; k < s.Mol.BondCount; ++k)
            b.emplace_back(s.Mol.BondList[0][size_t(k)], s.Mol.BondList[1][size_t(k)]);
        // Sorted by first atom and then second, so tests can compare bonds without depending on
        // the order in which a reader found them. The two atoms inside a pair are not swapped.
        std::sort(b.begin(), b.end());
        return b;
    }
};

// This text goes to the worksheet, while the next one is shown in a message box; the table of
// broken files below depends on the difference.
const char* kXyzRefusal = "Warning: Loaded file is not a free formatted/WebLab xyz file!";
const char* kStructInvalid = "Warning : Invalid format was found. Please check the loaded file.";

}  // namespace

// The cases bracket a limit that depends on the elements: C-H bonds at 1.0 but not at 1.6, C-C at
// 2.05 but not at 2.1, Si-C at 2.2 but not at 2.7. Two hydrogens do not bond even at 0.74. There
// is no lower limit, so two carbons at one point count as bonded. A lower-case "h" does not get
// the short hydrogen limit and bonds at 1.6.
TEST(StructureReaders, DistanceBondRuleEdgeCases) {
    struct Case {
        const char* a;
        const char* b;
        double d;
        int bonds;
    } cases[] = {
        {"C", "H", 1.0, 1},  {"C", "H", 1.6, 0},  {"C", "C", 2.05, 1}, {"C", "C", 2.1, 0},
        {"C", "C", 2.2, 0},  {"Si", "C", 2.2, 1}, {"Si", "C", 2.7, 0}, {"h", "C", 1.6, 1},
        {"H", "H", 0.74, 0}, {"C", "C", 0.0, 1},  {"H", "H", 0.0, 0},
    };
    for (const auto& c : cases) {
        ReaderSession t;
        // The second atom is placed on the X axis, so its X value is the distance. The file has
        // neither count nor title and consists of two atom lines.
        t.LoadText(LoadFFXYZ, "pair.xyz",
                   std::string(c.a) + " 0.0 0.0 0.0\n" + c.b + " " + FloatToStr(c.d) + " 0.0 0.0\n");
        // Stops a case whose atoms were not read, since a bond count of 0 would then look right
        // for the wrong reason.
        ASSERT_EQ(t.s.Mol.MaxAtmNum, 2) << c.a << c.b << c.d;
        EXPECT_EQ(t.s.Mol.BondCount, c.bonds) << c.a << "-" << c.b << " at " << c.d;
    }
}

// The count line, the title and empty lines at the end are all optional, and the four layouts must
// give the same two atoms.
TEST(StructureReaders, XyzCountTitleAndLongCoordinates) {
    struct Case {
        const char* text;
        int atoms;
    } cases[] = {
        {"2\n\nO 0.0 0.0 0.0\nH 0.123456789 0.0 0.0\n", 2},   // WebLab: count and empty title
        {"2\nO 0.0 0.0 0.0\nH 0.123456789 0.0 0.0\n", 2},     // count, no title
        {"O 0.0 0.0 0.0\nH 0.123456789 0.0 0.0\n", 2},        // atom lines only
        {"2\nwater\nO 0.0 0.0 0.0\nH 0.123456789 0.0 0.0\n\n \n", 2},  // trailing empty lines
    };
    for (const auto& c : cases) {
        ReaderSession t;
        t.LoadText(LoadFFXYZ, "w.xyz", c.text);
        ASSERT_EQ(t.s.Mol.MaxAtmNum, c.atoms) << c.text;
        // The long coordinates keep the nine decimals of the file, which the three decimals of an
        // atom line could not hold. Tests that need full precision therefore read LongX and not
        // the atom lines.
        EXPECT_TRUE(t.s.Mol.LongCoordsValid);
        EXPECT_EQ(t.s.Mol.LongX, (std::vector<double>{0.0, 0.123456789}));
        EXPECT_EQ(t.s.Mol.AtomElement, (std::vector<std::string>{"O", "H"}));
        EXPECT_EQ(t.s.Mol.BondCount, 1);
        // An XYZ file leaves no model text, unlike the Mol2 and Molfile readers tested below,
        // which keep the lines of their file here.
        EXPECT_TRUE(t.s.Mol.PdbRecordList.empty());
        EXPECT_TRUE(t.s.Menu.Enabled("Save"));
        // Save is enabled and aimed at the file just loaded. Of the four readers, only the XYZ one
        // leaves Save enabled.
        EXPECT_EQ(t.s.Load.SaveFileName, (t.home / "w.xyz").string());
    }
}

// Saves from one session and loads into another, so nothing but the file can carry the digits
// across. The atoms include a two-letter symbol and negative values.
TEST(StructureReaders, WebLabRoundTripKeepsDigitsAtomsAndBonds) {
    ReaderSession t;
    t.LoadText(LoadFFXYZ, "in.xyz",
               "C   0.12345678  -1.23456789   2.00000001\n"
               "C   1.65432109  -1.23456789   2.00000001\n"
               "H  -0.44444444  -0.30000007   2.00000001\n"
               "Cl  2.33333333   0.55555555   2.00000001\n");
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 4);
    const fs::path out = t.home / "out.xyz";
    // The save command asks for a file name, so the answer has to be queued first.
    t.s.scripted().fileNames.push_back(out.string());
    SaveasWebLab1Click(t.s);
    ASSERT_TRUE(fs::exists(out));

    ReaderSession u;
    u.Load(LoadFFXYZ, out);
    ASSERT_EQ(u.s.Mol.MaxAtmNum, 4);
    EXPECT_EQ(u.s.Mol.AtomElement, t.s.Mol.AtomElement);
    // Exact comparison: eight decimals written and read again must give the same double.
    EXPECT_EQ(u.s.Mol.LongX, t.s.Mol.LongX);
    EXPECT_EQ(u.s.Mol.LongY, t.s.Mol.LongY);
    EXPECT_EQ(u.s.Mol.LongZ, t.s.Mol.LongZ);
    // Checked against the literal as well, since two sessions that had lost digits in the same way
    // would still agree with each other.
    EXPECT_EQ(u.s.Mol.LongX[0], 0.12345678);
    EXPECT_EQ(u.Bonds(), t.Bonds());
    // The distances are about 1.53 for C-C, 1.09 for C-H and 1.91 for C-Cl, all within the bond
    // limits; the remaining pairs are more than 2.2 apart.
    EXPECT_EQ(u.Bonds(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 4}}));
}

// Runs the four readers through the same three steps: a good file, a missing file and a cancelled
// dialog. The steps share one session, so the second can check that the model of the first is
// still there.
TEST(StructureReaders, ReaderLinesAndMissingFile) {
    struct Case {
        StructLoader load;
        const char* fixture;
        const char* lead;
        const char* separator;
        const char* missing;
        bool save;
    } cases[] = {
        {LoadFFXYZ, "xyz_trailing_empty.xyz", "Free Formatted / WebLab XYZ File: ",
         "------------------New Free Formatted / WebLab XYZ File--------------------",
         "Warning: File does not exist. : New Free Formatted / WebLab XYZ File", true},
        {LoadMDLMol, "mol_water_charge.mol", "MDL Molfile: ",
         "---------------------New MDL Molfile-----------------------",
         "Warning: File does not exist. : New MDL Molfile", false},
        {LoadTriposMol2, "mol2_ragged.mol2", "Tripos Mol2 File: ",
         "---------------------New Tripos Mol2 File-----------------------",
         "Warning: File does not exist. : New Tripos Mol2 File", false},
        {LoadCIF, "cif_cubic.cif", "CIF File: ", "------------------New CIF File--------------------",
         "Warning: File does not exist. : New CIF File", false},
    };
    for (const auto& c : cases) {
        ReaderSession t;
        t.s.Menu.SetChecked("Verbose1", true);
        const fs::path file = vxtest::TestData(c.fixture);
        t.Load(c.load, file);
        // Guards the two index accesses below, which would read past the end of a shorter log.
        ASSERT_GE(t.s.log.Lines().size(), 2u);
        EXPECT_EQ(t.s.log.Lines()[0], c.lead + file.string());
        EXPECT_EQ(t.s.log.Lines()[1], c.separator);
        EXPECT_GT(t.s.Mol.MaxAtmNum, 0) << c.fixture;
        // Only the XYZ row expects Save to be enabled; the other three formats leave it off.
        EXPECT_EQ(t.s.Menu.Enabled("Save"), c.save) << c.fixture;
        EXPECT_TRUE(t.s.Load.DialogFolderReset);

        // A missing file: the warning, the caption restored, the model kept.
        const auto atoms = t.s.Mol.AtomRecordList;
        const std::string caption = t.s.Load.MainCaption;
        t.s.log.Clear();
        t.Load(c.load, t.home / "none.file");
        // The whole log is compared. The line with the file name is written before the file is
        // looked for, and the separator is missing because the reader stops at the warning.
        EXPECT_EQ(t.s.log.Lines(), (std::vector<std::string>{c.lead + (t.home / "none.file").string(), c.missing}));
        EXPECT_EQ(t.s.Load.MainCaption, caption);
        EXPECT_EQ(t.s.Mol.AtomRecordList, atoms);

        // A cancelled dialog (empty name) logs nothing.
        t.s.log.Clear();
        // An empty name must end the load before the line with the file name, so the log stays
        // empty.
        t.Load(c.load, "");
        EXPECT_TRUE(t.s.log.Lines().empty());
    }
}

// The model text of a Mol2 file is its lines as they stand (blank lines
// left out): atom and bond lines byte for byte, whatever their line ends,
// tabs and trailing blanks; a file refused afterwards leaves that text.
TEST(StructureReaders, Mol2KeepsItsLinesAsTheModelText) {
    // The lines mix blanks and tabs, and some end in blanks, so trimming or reformatting a line
    // would show up in the comparison.
    const StringList expected = {"@<TRIPOS>MOLECULE", "m", " 3 2 0 0 0", "SMALL", "NO_CHARGES", "@<TRIPOS>ATOM",
                                 "      1 O1          0.0000    0.0000    0.0000 O.3       1 HOH1       -0.8340  ",
                                 "2\tH1\t0.9572 0.0 0.0 H", "      3 H2         -0.2400    0.9266    0.0000 H",
                                 "@<TRIPOS>BOND", "     1     1     2    1 ", "\t2\t1\t3\t1",
                                 "@<TRIPOS>SUBSTRUCTURE", "     1 HOH1        1 RESIDUE"};
    // Run once with each kind of line end; the expected lines contain neither, so a carriage
    // return left at the end of a line would fail.
    for (const char* eol : {"\n", "\r\n"}) {
        std::string text;
        // After the fifth line (k == 4) a line of two blanks is added that the expected list does
        // not have. It must count as blank although it is not empty.
        for (size_t k = 0; k < expected.size(); ++k) text += expected[k] + eol + (k == 4 ? std::string("  ") + eol : "");
        ReaderSession t;
        t.LoadText(LoadTriposMol2, "lines.mol2", text);
        ASSERT_EQ(t.s.Mol.MaxAtmNum, 3) << eol;
        EXPECT_EQ(t.Bonds(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
        EXPECT_EQ(t.s.Mol.PdbRecordList, expected);

        // Loaded into the same session, this file fails at the Y value "zero", after its header
        // was accepted. The model and text of the good file must both survive.
        t.LoadText(LoadTriposMol2, "bad.mol2", "@<TRIPOS>MOLECULE\nm\n@<TRIPOS>ATOM\n1 C1 0.0 zero 0.0 C.3\n");
        EXPECT_EQ(t.s.Mol.MaxAtmNum, 3);
        EXPECT_EQ(t.s.Mol.PdbRecordList, expected);
    }
}

TEST(StructureReaders, MolfileBondsChargesAndVerboseFile) {
    ReaderSession t;
    // The verbose setting makes the reader also write its PDB translation, which the end of this
    // test reads back.
    t.s.Menu.SetChecked("Verbose1", true);
    // The translation goes to the current folder, so that is pointed at the temporary one to keep
    // the run from leaving files elsewhere.
    t.s.CurrentFolder = t.home.path();
    t.Load(LoadMDLMol, vxtest::TestData("mol_water_charge.mol"));
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(t.Bonds(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
    // The molecule has three atoms, so a bond from 1 to 9 has no partner. The reader drops that
    // bond with a warning that quotes its line and still loads the rest.
    EXPECT_TRUE(t.s.log.Contains("Warning: A bond to an atom that does not exist was dropped. :   1  9  1  0"));
    StringList lines;
    ASSERT_TRUE(LoadLines(vxtest::TestData("mol_water_charge.mol"), lines));
    EXPECT_EQ(t.s.Mol.PdbRecordList, lines);  // the file's lines stay as the model text

    StringList debug;
    ASSERT_TRUE(LoadLines(t.home / "MDLMOLtoPDB.pdb", debug));
    // Each bond gives two CONECT lines, one from either end and next to each other: bond 1-2
    // becomes "1 2" and then "2 1". The dropped bond to atom 9 leaves no line.
    EXPECT_EQ(debug, (StringList{"HETATM    1  O                   0.000   0.000   0.000",
                                 "HETATM    2  H                   0.957   0.000   0.000",
                                 "HETATM    3  H                  -0.240   0.927   0.000", "CONECT    1    2",
                                 "CONECT    2    1", "CONECT    1    3", "CONECT    3    1"}));
}

// Two fixtures: one whose atom lines differ in their number of columns, and one whose atom ids are
// not the positions 1, 2, 3.
TEST(StructureReaders, Mol2FieldsPerLineIdsAndElements) {
    ReaderSession t;
    t.Load(LoadTriposMol2, vxtest::TestData("mol2_ragged.mol2"));
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 3);
    // One atom line without the optional columns moves no later atom.
    EXPECT_EQ(t.s.Mol.AtomX, (std::vector<double>{0.0, 0.957, -0.240}));
    // Reading the section as one stream of fields instead of line by line would shift the values
    // of the atoms after a short line; these checks would catch it.
    EXPECT_EQ(t.s.Mol.AtomY, (std::vector<double>{0.0, 0.0, 0.927}));
    EXPECT_EQ(t.s.Mol.AtomElement, (std::vector<std::string>{"O", "H", "H"}));
    EXPECT_EQ(t.Bonds(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
    EXPECT_FALSE(t.s.Menu.Enabled("Save"));
    // The atom list: the HETATM lines, then both CONECT lines of each bond in file order.
    const StringList atomList = {"HETATM    1  O                   0.000   0.000   0.000",
                                 "HETATM    2  H                   0.957   0.000   0.000",
                                 "HETATM    3  H                  -0.240   0.927   0.000",
                                 "CONECT    1    2", "CONECT    2    1", "CONECT    1    3", "CONECT    3    1"};
    EXPECT_EQ(t.s.Mol.AtomRecordList, atomList);
    EXPECT_TRUE(t.s.Mol.HandedConectPairs.empty());

    // Atom ids 10, 20, 30: bonds found through the ids; a bond to id 99 is
    // dropped; the second molecule is not read.
    ReaderSession u;
    u.Load(LoadTriposMol2, vxtest::TestData("mol2_ids.mol2"));
    ASSERT_EQ(u.s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(u.s.Mol.AtomElement, (std::vector<std::string>{"C", "N", "Cl"}));
    // The pairs are positions in the atom list and not file ids: a bond between ids 10 and 20 is
    // stored as 1-2.
    EXPECT_EQ(u.Bonds(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
    // The warning quotes the bond line as the file has it, with ids 10 and 99, so it can be found
    // there.
    EXPECT_TRUE(u.s.log.Contains("Warning: A bond to an atom that does not exist was dropped. : 3    10    99    1"));
}

TEST(StructureReaders, ElementRules) {
    struct Mol2Case {
        const char* name;
        const char* type;
        const char* element;
    } mol2[] = {{"CA", "C.3", "C"},  {"CA", "Ca", "Ca"}, {"N1", "N.am", "N"}, {"CL1", "Cl", "Cl"},
                {"C12", "Du", "C"},  {"Cl1", "", "Cl"},  {"CA", "Any", "CA"}, {"C01", "LP", "C0"},
                {"O", "Du.C", "O"},  {"H5", "H", "H"}};
    // The part of the type before the dot decides if it is an element, so the name CA is carbon
    // with type C.3 but calcium with type Ca. Types such as Du, Any or LP, or an empty one, name
    // no element, and the atom name is used instead: C12 with Du gives C.
    for (const auto& c : mol2) EXPECT_EQ(Mol2Element(c.name, c.type), c.element) << c.name << " " << c.type;

    struct CifCase {
        const char* label;
        const char* element;
    } cif[] = {{"C12", "C"}, {"Fe1", "Fe"}, {"O2A", "O"}, {"H1A", "H"}, {"Cl", "Cl"},
               {"C(1)", "C"}, {"H(1)", "H"}, {"1A", "X"}, {"_x", "X"}};
    // The letters at the start of the label are the element, up to the first digit or bracket: O2A
    // gives O and C(1) gives C. A label that does not start with a letter gives X.
    for (const auto& c : cif) EXPECT_EQ(CifElement(c.label), c.element) << c.label;
}

TEST(StructureReaders, CifCellsWithUncertainties) {
    ReaderSession t;
    t.Load(LoadCIF, vxtest::TestData("cif_cubic.cif"));
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 4);
    // The cell values are logged as plain numbers, without the bracketed uncertainties that the
    // file may attach to them.
    for (const char* line : {"cell_length_a : 5", "cell_length_b : 5", "cell_length_c : 5", "cell_angle_alpha : 90",
                             "cell_angle_beta  : 90", "cell_angle_gamma : 90"})
        EXPECT_TRUE(t.s.log.Contains(line)) << line;
    // Fractions of a cubic cell with edge 5, so each coordinate is simply 5 times its fraction.
    // The third atom lies at (0.5, 3.0, 4.5) and the fourth at (0.5, 3.0, 3.5).
    const double fx[] = {0.0, 0.5, 0.1, 0.1}, fy[] = {0.0, 0.5, 0.6, 0.6}, fz[] = {0.0, 0.5, 0.9, 0.7};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(t.s.Mol.LongX[i], 5 * fx[i], 1e-12);
        EXPECT_NEAR(t.s.Mol.LongY[i], 5 * fy[i], 1e-12);
        EXPECT_NEAR(t.s.Mol.LongZ[i], 5 * fz[i], 1e-12);
    }
    // Labels keep their brackets and numbers; only the element is cut out of them.
    EXPECT_EQ(t.s.Mol.AtomSiteLabel, (std::vector<std::string>{"Na1", "Cl1", "C(1)", "H(1)"}));
    EXPECT_EQ(t.s.Mol.AtomElement, (std::vector<std::string>{"Na", "Cl", "C", "H"}));
    // Sodium and chlorine are about 4.33 apart, too far for a bond, which leaves the C-H pair as
    // the only one.
    EXPECT_EQ(t.Bonds(), (std::vector<std::pair<int, int>>{{3, 4}}));  // C(1)-H(1) at 1.0
    EXPECT_TRUE(t.s.Menu.Enabled("ShowatomsitelabelofCIF1"));
    EXPECT_TRUE(t.s.Mol.LongCoordsValid);
    EXPECT_FALSE(t.s.Menu.Enabled("Save"));

    // Monoclinic: a along x, b along y, c in the xz plane at beta from a.
    ReaderSession m;
    m.Load(LoadCIF, vxtest::TestData("cif_monoclinic.cif"));
    ASSERT_EQ(m.s.Mol.MaxAtmNum, 3);
    EXPECT_TRUE(m.s.log.Contains("cell_angle_beta  : 105.99"));
    // The angle is turned into radians because std::cos and std::sin expect them.
    const double a = 4.488, b = 31.886, c = 8.067, beta = 105.99 * M_PI / 180;
    const double px[] = {0.2512, 0.1, 0.15}, py[] = {0.58210, 0.6, 0.62}, pz[] = {0.37420, 0.2, 0.25};
    for (size_t i = 0; i < 3; ++i) {
        // The c axis leans back towards negative x because the cosine of 105.99 degrees is
        // negative. For the first atom this gives 4.488 x 0.2512 - 2.222 x 0.3742, about 0.296.
        // Leaving out the second term would give 1.127.
        EXPECT_NEAR(m.s.Mol.LongX[i], a * px[i] + c * std::cos(beta) * pz[i], 1e-9);
        EXPECT_NEAR(m.s.Mol.LongY[i], b * py[i], 1e-9);
        EXPECT_NEAR(m.s.Mol.LongZ[i], c * std::sin(beta) * pz[i], 1e-9);
    }
}

TEST(StructureReaders, BrokenFilesLeaveThePreviousModel) {
    // The gamma angle is left out on purpose: one case uses the cell as it is and must fail, and
    // the others add the angle they need, such as 180, which would flatten the cell.
    const std::string cell =
        "_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha 90\n_cell_angle_beta 90\n";
    const std::string sites = "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n";
    // Both atom lines are sound, so the case that adds a bad bond line can fail only in the bond
    // section.
    const std::string mol2 = "@<TRIPOS>MOLECULE\nm\n@<TRIPOS>ATOM\n1 C1 0.0 0.0 0.0 C.3\n2 C2 1.5 0.0 0.0 C.3\n";
    struct Case {
        StructLoader load;
        const char* name;
        std::string text;
        const char* message;  // a message box, else this worksheet line
        // Decides where the message is looked for. Faults in a number or in the structure of a
        // file appear in a message box; a wrong file type, no atoms or a value out of range are
        // worksheet lines.
        bool box;
    } cases[] = {
        {LoadFFXYZ, "count.xyz", "x2\n\nC 0 0 0\nC 1 0 0\n", kStructInvalid, true},
        {LoadFFXYZ, "coord.xyz", "C 0 0 0\nC 1.0.0 0 0\n", kStructInvalid, true},
        {LoadFFXYZ, "fields.xyz", "C 0 0 0\nC 1 0 0 0.5\n", kXyzRefusal, false},
        {LoadFFXYZ, "tabs.xyz", "C\t0\t0\t0\n", kXyzRefusal, false},
        {LoadFFXYZ, "far.xyz", "C 0 0 0\nC 12345.0 0 0\n",
         "Warning: Atom #2 ( C ) does not fit the atom record: symbols have at most 3 characters and coordinates "
         "lie between -999.999 and 9999.999 Angstrom.",
         false},
        {LoadFFXYZ, "none.xyz", "0\ntitle\n", "MaxAtmNum = 0 : There is no atom.", false},
        {LoadMDLMol, "short.mol", "a\nb\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n", "Warning: Loaded file is not a MDL Molfile!", false},
        {LoadMDLMol, "count.mol", "a\nb\n\n  x  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n", kStructInvalid, true},
        {LoadMDLMol, "coord.mol",
         "a\nb\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n    0.0000    x.0000    0.0000 C   0  0\nM  END\n",
         kStructInvalid, true},
        {LoadMDLMol, "missing.mol", "a\nb\n\n  2  0  0  0  0  0  0  0  0  0999 V2000\n    0.0000    0.0000    0.0000 C\n",
         kStructInvalid, true},
        {LoadTriposMol2, "none.mol2", "@<TRIPOS>ATOM\n1 C1 0 0 0 C.3\n", "Warning: Loaded file is not a Tripos Mol2 File!", false},
        {LoadTriposMol2, "coord.mol2", "@<TRIPOS>MOLECULE\nm\n@<TRIPOS>ATOM\n1 C1 0.0 zero 0.0 C.3\n", kStructInvalid, true},
        {LoadTriposMol2, "short.mol2", "@<TRIPOS>MOLECULE\nm\n@<TRIPOS>ATOM\n1 C1 0.0 0.0\n", kStructInvalid, true},
        {LoadTriposMol2, "bond.mol2", mol2 + "@<TRIPOS>BOND\n1 1 two 1\n", kStructInvalid, true},
        {LoadCIF, "gamma.cif", cell + sites + "C1 0 0 0\n", kStructInvalid, true},
        {LoadCIF, "flat.cif", cell + "_cell_angle_gamma 180\n" + sites + "C1 0 0 0\n", kStructInvalid, true},
        {LoadCIF, "noloop.cif", cell + "_cell_angle_gamma 90\n_atom_site_label C1\n", kStructInvalid, true},
        {LoadCIF, "paren.cif", cell + "_cell_angle_gamma 90\n" + sites + "C1 0.1(2 0 0\n", kStructInvalid, true},
        {LoadCIF, "tag.cif", cell + "_cell_angle_gamma 90\n" + sites + "C1 0.1 0 0\n_journal_doi x\n",
         "Warning: No _atom_site_label of CIF in the loaded file!", false},
        {LoadCIF, "nolabel.cif", cell + "_cell_angle_gamma 90\n", "Warning: No _atom_site_label of CIF in the loaded file!", false},
    };
    for (const auto& c : cases) {
        ReaderSession t;
        // Each case starts from a good three-atom model, because the point is what remains of it
        // after the broken load.
        t.Load(LoadFFXYZ, vxtest::TestData("xyz_trailing_empty.xyz"));
        ASSERT_EQ(t.s.Mol.MaxAtmNum, 3);
        const Molecule before = t.s.Mol;
        const std::string caption = t.s.Load.MainCaption, save = t.s.Load.SaveFileName;
        // Cleared so that the checks below see only the lines of the broken load.
        t.s.log.Clear();
        t.LoadText(c.load, c.name, c.text);
        // For a box the complete list of messages is compared, so a second box for the same fault
        // would fail the case.
        if (c.box)
            EXPECT_EQ(t.s.scripted().messages, (std::vector<std::string>{c.message})) << c.name;
        else
            EXPECT_TRUE(t.s.log.Contains(c.message)) << c.name;
        const Molecule& m = t.s.Mol;
        EXPECT_EQ(m.MaxAtmNum, 3) << c.name;
        EXPECT_EQ(m.BondCount, before.BondCount) << c.name;
        EXPECT_EQ(m.AtomRecordList, before.AtomRecordList) << c.name;
        EXPECT_EQ(m.PdbRecordList, before.PdbRecordList) << c.name;
        EXPECT_EQ(m.AtomX, before.AtomX) << c.name;
        EXPECT_EQ(m.LongX, before.LongX) << c.name;
        EXPECT_TRUE(m.LongCoordsValid) << c.name;
        // The save target must stay with the kept model. If it moved to the broken file, the next
        // Save would write the old molecule over that file.
        EXPECT_EQ(t.s.Load.SaveFileName, save) << c.name;
        EXPECT_EQ(t.s.Load.MainCaption, caption) << c.name;
        // Save stays enabled because the kept model came from an XYZ file, even when the refused
        // file is of a type that turns Save off.
        EXPECT_TRUE(t.s.Menu.Enabled("Save")) << c.name;
        // This line closes a refused load whether the fault was shown in a box or in the
        // worksheet. A missing file does not get it, as the exact log in the test of missing files
        // shows.
        EXPECT_EQ(t.s.log.Lines().back(), "The model on the screen was kept.") << c.name;
    }
}

// Dropping a file leaves the choice of reader to the program. The separator line differs for each
// reader, so finding it proves which one ran; the atom count proves that it finished.
TEST(StructureReaders, DroppedFilesReachTheirReaders) {
    struct Case {
        const char* fixture;
        const char* separator;
        int atoms;
    } cases[] = {
        {"xyz_trailing_empty.xyz", "------------------New Free Formatted / WebLab XYZ File--------------------", 3},
        {"mol_water_charge.mol", "---------------------New MDL Molfile-----------------------", 3},
        {"mol2_ragged.mol2", "---------------------New Tripos Mol2 File-----------------------", 3},
        {"cif_cubic.cif", "------------------New CIF File--------------------", 4},
    };
    for (const auto& c : cases) {
        ReaderSession t;
        WMDropFiles(t.s, {vxtest::TestData(c.fixture).string()});
        EXPECT_TRUE(t.s.log.Contains(c.separator)) << c.fixture;
        EXPECT_EQ(t.s.Mol.MaxAtmNum, c.atoms) << c.fixture;
    }
}

TEST(StructureReaders, MenuItemsOpenTheirDialogFolders) {
    struct Case {
        const char* item;
        const char* title;
        const char* folder;
    } cases[] = {
        {"LoadNewFreeFormattedXYZFilexyz1", "Load new Free Formatted / WebLab XYZ File", "XYZ"},
        {"LoadNewMDLMOLFilemol1", "Load new MDL Molfile", "MDL_Mol"},
        {"LoadNewTriposMol2Filemol21", "Load new Tripos Mol2 file", "Tripos_Mol2"},
        {"LoadNewCIFFilecif1", "Load new CIF File", "CIF"},
    };
    for (const auto& c : cases) {
        ReaderSession t;
        // The command is looked up by the name of its menu item, so a missing registration stops
        // the test here and not in a call through an empty function.
        const CommandFn run = FindCommand(c.item);
        ASSERT_TRUE(run) << c.item;
        // With the flag set, the dialog starts in the folder below the session's own; with it
        // clear, in the folder below the current directory.
        t.s.Load.DialogFolderReset = true;
        run(t.s);  // cancelled
        // The cancelled run has set the flag again, so it must be cleared before the second run
        // can show the other folder.
        t.s.Load.DialogFolderReset = false;
        run(t.s);
        const std::string here = (fs::current_path() / c.folder).string();
        // The whole list is compared, which also proves that each run opens exactly one dialog. No
        // file name is queued, so both are cancelled.
        EXPECT_EQ(t.s.scripted().dialogs,
                  (std::vector<std::string>{std::string(c.title) + "|" + (t.home / c.folder).string(),
                                            std::string(c.title) + "|" + here}));
        EXPECT_TRUE(t.s.Load.DialogFolderReset);  // set again by the (cancelled) load
        EXPECT_TRUE(t.s.log.Lines().empty());
        ASSERT_TRUE(t.s.Menu.Find(c.item));
        EXPECT_EQ(t.s.Menu.Find(c.item)->Parent, "LoadNewStructure1");
    }
}

// A file cut inside its last row (a job that died mid-write) is refused with
// the line: an atom line without its element or type, a bond line without its
// type, a bond block the counts state and the file lacks, a last Z without
// the decimals of the coordinates around it. A sound last line without a
// line break, and a file without the bonds it does not state, load.
TEST(StructureReaders, FilesCutInsideTheirLastRowAreRefusedWithTheLine) {
    const std::string mol =
        "water\n  test\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
        "    0.0000    0.0000    0.1173 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
        "    0.0000    0.7572   -0.4692 H   0  0  0  0  0  0  0  0  0  0  0  0\n"
        "    0.0000   -0.7572   -0.4692 H   0  0  0  0  0  0  0  0  0  0  0  0\n";
    const std::string bonds = "  1  2  1  0  0  0  0\n  1  3  1  0  0  0  0\nM  END\n";
    std::string noBonds = mol + "M  END";
    // Both texts are six characters long, so the fixed columns of the counts line do not move.
    // Only the first match is replaced, and that is the counts line.
    noBonds.replace(noBonds.find("  3  2"), 6, "  3  0");
    const std::string mol2 =
        "@<TRIPOS>MOLECULE\nwater\n 3 2 0 0 0\nSMALL\nNO_CHARGES\n\n@<TRIPOS>ATOM\n"
        "      1 O1          0.0000    0.0000    0.1173 O.3       1 HOH1        0.0000\n"
        "      2 H1          0.0000    0.7572   -0.4692 H         1 HOH1        0.0000\n"
        "      3 H2          0.0000   -0.7572   -0.4692 H         1 HOH1        0.0000\n";
    const std::string mol2Bonds = "@<TRIPOS>BOND\n     1     1     2    1\n     2     1     3    1\n";
    // There is no line break after the last number, and all coordinates have six decimals. That
    // makes a shorter last number recognisable: with four characters cut off it reads -0.46.
    const std::string xyz = "3\nwater\nO 0.000000 0.000000 0.117300\nH 0.000000 0.757200 -0.469200\n"
                            "H 0.000000 -0.757200 -0.469200";
    struct Case {
        const char* what;
        StructLoader load;
        const char* name;
        std::string text;
        // A file of mixed decimals has an empty refusal too: its values have three and four
        // decimals, so a last value with two gives no proof of a cut.
        std::string refusal;  // after "Warning: Line <n> of <path>: "; empty: loads 3 atoms
    } cases[] = {
        {"Molfile cut inside its last Z", LoadMDLMol, "a.mol", mol.substr(0, mol.rfind(".4692")),
         "Line 7 of a.mol: the atom line ends before its element (columns 32-34)."},
        {"Molfile without its stated bond block", LoadMDLMol, "b.mol", mol + "M  END\n",
         "Line 8 of b.mol: the counts line states 2 bonds, but the file holds 0."},
        {"Molfile ending after its atoms", LoadMDLMol, "c.mol", mol.substr(0, mol.size() - 1),
         "Line 7 of c.mol: the counts line states 2 bonds, but the file holds 0."},
        {"sound Molfile", LoadMDLMol, "d.mol", mol + bonds.substr(0, bonds.size() - 1), ""},
        {"Molfile stating no bonds", LoadMDLMol, "e.mol", noBonds, ""},
        {"Mol2 cut inside its last Z", LoadTriposMol2, "a.mol2", mol2.substr(0, mol2.rfind(".4692")),
         "Line 10 of a.mol2: the atom line does not hold an id, a name, three coordinates and an atom type."},
        {"Mol2 without its stated bond section", LoadTriposMol2, "b.mol2", mol2,
         "Line 10 of b.mol2: the MOLECULE record states 2 bonds, but the file holds 0."},
        {"Mol2 cut inside its last bond", LoadTriposMol2, "c.mol2", mol2 + mol2Bonds.substr(0, mol2Bonds.size() - 6),
         "Line 13 of c.mol2: the bond line does not hold an id, two atom ids and a bond type."},
        {"sound Mol2", LoadTriposMol2, "d.mol2", mol2 + mol2Bonds.substr(0, mol2Bonds.size() - 1), ""},
        {"XYZ cut inside its last Z", LoadFFXYZ, "a.xyz", xyz.substr(0, xyz.size() - 4),
         "Line 5 of a.xyz: the last number \"-0.46\" ends before its decimals."},
        {"XYZ cut after the point", LoadFFXYZ, "b.xyz", xyz.substr(0, xyz.size() - 6),
         "Line 5 of b.xyz: the last number \"-0.\" ends before its decimals."},
        {"sound XYZ", LoadFFXYZ, "c.xyz", xyz, ""},
        {"XYZ of mixed decimals", LoadFFXYZ, "d.xyz", "3\n\nO 0.000 0.000 0.117\nH 0.000 0.757 -0.4692\nH 0.000 -0.757 -0.47",
         ""},
    };
    for (const Case& c : cases) {
        // Adds the case's description to the checks that fail within this pass of the loop.
        SCOPED_TRACE(c.what);
        ReaderSession t;
        // The model loaded first also has three atoms, so an atom count of 3 alone would not show
        // whether the new file was taken.
        t.Load(LoadFFXYZ, vxtest::TestData("xyz_trailing_empty.xyz"));
        const Molecule before = t.s.Mol;
        t.LoadText(c.load, c.name, c.text);
        if (c.refusal.empty()) {
            EXPECT_EQ(t.s.Mol.MaxAtmNum, 3);
            // Different atom lines prove that the new file replaced the earlier model.
            EXPECT_NE(t.s.Mol.AtomRecordList, before.AtomRecordList);
            continue;
        }
        std::string line = "Warning: " + c.refusal;
        // The table holds bare file names, but the log shows the full path, which lies in a
        // temporary folder and is known only at run time. The name is therefore exchanged for the
        // path here.
        line.replace(line.find(c.name), std::string_view(c.name).size(), (t.home / c.name).string());
        EXPECT_TRUE(t.s.log.Contains(line)) << JoinLines(t.s.log.Lines(), "\n");
        // A refused file must leave the complete model equal to the copy, not just its atoms.
        EXPECT_TRUE(t.s.Mol == before);
    }
}
