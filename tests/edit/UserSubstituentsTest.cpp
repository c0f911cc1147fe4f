// User-defined substituents (the file written from the model, the placement on
// a clicked hydrogen, its one Undo) and "Reassign Atom Numbers".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "io/SessionForLoads.h"
#include "edit/Measurements.h"
#include "edit/Picking.h"
#include "edit/AtomRenumbering.h"
#include "edit/SubstituentPlacement.h"
#include "io/UserSubstituents.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"

using namespace vx;
using vxtest::SaveSession;

namespace {

// Methane with the hydrogen that marks the attachment as atom 1.
const StringList kMethaneHFirst = {
    "HETATM    1  H1  MET     1       1.090   0.000   0.000", "HETATM    2  C   MET     1       0.000   0.000   0.000",
    "HETATM    3  H2  MET     1      -0.363   1.028   0.000", "HETATM    4  H3  MET     1      -0.363  -0.514   0.890",
    "HETATM    5  H4  MET     1      -0.363  -0.514  -0.890", "CONECT    1    2",
    "CONECT    2    1    3    4    5", "CONECT    3    2", "CONECT    4    2", "CONECT    5    2", "END"};

const StringList kEthane = {
    "HETATM    1  C1  ETH     1       0.000   0.000   0.000", "HETATM    2  C2  ETH     1       1.540   0.000   0.000",
    "HETATM    3  H1  ETH     1      -0.363   1.028   0.000", "HETATM    4  H2  ETH     1      -0.363  -0.514   0.890",
    "HETATM    5  H3  ETH     1      -0.363  -0.514  -0.890", "HETATM    6  H4  ETH     1       1.903   1.028   0.000",
    "HETATM    7  H5  ETH     1       1.903  -0.514   0.890", "HETATM    8  H6  ETH     1       1.903  -0.514  -0.890",
    "CONECT    1    2    3    4    5", "CONECT    2    1    6    7    8", "CONECT    3    1", "CONECT    4    1",
    "CONECT    5    1", "CONECT    6    2", "CONECT    7    2", "CONECT    8    2", "END"};

struct Substituents : SaveSession {
    Substituents() { s.Modes.UserDefinedSubstituent = PlaceUserDefinedSubstituent; }
    // Saves the model now loaded as a substituent file named `name`.
    std::string SaveAs(const std::string& name) {
        const std::string path = (s.AppFolder / "UserDefinedSubstituents" / name).string();
        s.scripted().fileNames.push_back(path);
        Substituent1Click(s);
        return path;
    }
    void Place(int atom, const std::string& file) {
        s.scripted().fileNames.push_back(file);
        s.Menu.SetChecked("UserDefined1", true);
        AtomPicked(s, atom);
    }
};

Point3 UserAt(const Session& s, int a) {
    return {s.Mol.AtomX[size_t(a - 1)], s.Mol.AtomY[size_t(a - 1)], s.Mol.AtomZ[size_t(a - 1)]};
}

bool Bonded(const Molecule& m, int a, int b) {
    for (int k = 0; k < m.BondCount; ++k)
        if ((m.BondList[0][size_t(k)] == a && m.BondList[1][size_t(k)] == b) ||
            (m.BondList[0][size_t(k)] == b && m.BondList[1][size_t(k)] == a))
            return true;
    return false;
}

}  // namespace

TEST(UserSubstituents, FileLines) {
    struct Case {
        const char* name;
        StringList model;
        StringList lines;  // the file's lines
        bool dummy;
    };
    const Case cases[] = {
        {"one atom", {"HETATM    1  C   MOL     1       1.000   2.000   3.000"},
         {"HETATM    1  X                   1.000   2.000   3.000", "END"}, false},
        {"atom 1 a dummy",
         {"ATOM      1  C   ALA A   1       0.000   0.000   0.000", "TER       2      ALA A   1",
          "ATOM      3  N   ALA B   2       1.400   0.000   0.000", "TER       4      ALA B   2", "CONECT    1    3"},
         {"HETATM    1  X                   0.000   0.000   0.000", "HETATM    3  N                   1.400   0.000   0.000",
          "CONECT    1    3", "CONECT    3    1", "END"},
         true},
    };
    for (const Case& c : cases) {
        SaveSession t;
        t.Load(t.Write("m.pdb", c.model));
        bool dummy = false;
        EXPECT_EQ(SubstituentFileLines(t.s, dummy), c.lines) << c.name;
        EXPECT_EQ(dummy, c.dummy) << c.name;
    }
    // An animation frame on show gives its coordinates.
    SaveSession t;
    t.Load(t.Write("m.pdb", {"HETATM    1  C   MOL     1       1.000   2.000   3.000"}));
    t.s.Frames.MultiFrameMode = true;
    t.s.Frames.CurrentFrame = 0;
    t.s.Frames.FrameX = {{4}};
    t.s.Frames.FrameY = {{5}};
    t.s.Frames.FrameZ = {{6}};
    bool dummy = false;
    EXPECT_EQ(SubstituentFileLines(t.s, dummy).front(), "HETATM    1  X                   4.000   5.000   6.000");
}

TEST(UserSubstituents, SaveAsWritesReloadsAndARefusalChangesNothing) {
    Substituents t;
    Session& s = t.s;
    t.Load(t.Write("methane.pdb", kMethaneHFirst));
    const std::string file = t.SaveAs("methyl.pdb");
    EXPECT_EQ(s.scripted().messages.front(), "Be sure to reassign the atom number of hydrogen to be substituted to #1.");
    EXPECT_EQ(s.Load.CurrentFileName, file);
    EXPECT_EQ(s.Mol.AtomElement[0], "X");  // reloaded
    EXPECT_EQ(s.Mol.MaxAtmNum, 5);
    // A No to the overwrite question: the file and "Save" stay as they were.
    const std::string before = vxtest::ReadAll(file);
    const std::string save = s.Load.SaveFileName, current = s.Load.CurrentFileName;
    s.Load.CurrentFileName = t.Write("other.pdb", kEthane).string();
    s.scripted().fileNames.push_back(file);
    s.scripted().answers.push_back(Answer::No);
    Substituent1Click(s);
    EXPECT_EQ(vxtest::ReadAll(file), before);
    EXPECT_EQ(s.Load.SaveFileName, save);
    EXPECT_EQ(s.Load.CurrentFileName, (t.home / "other.pdb").string());
}

TEST(UserSubstituents, DummyAtomsAreDroppedWithFourLines) {
    Substituents t;
    Session& s = t.s;
    t.Load(t.Write("chains.pdb", {"ATOM      1  C   ALA A   1       0.000   0.000   0.000", "TER       2      ALA A   1",
                                  "ATOM      3  N   ALA B   2       1.400   0.000   0.000", "TER       4      ALA B   2",
                                  "CONECT    1    3"}));
    ASSERT_EQ(s.Mol.MaxAtmNum, 4);
    t.SaveAs("two.pdb");
    const auto& l = s.log.Lines();
    const auto at = std::find(l.begin(), l.end(), "TER record (dummy atom) was deleted during Save As procedure.");
    ASSERT_NE(at, l.end());
    EXPECT_EQ(*(at - 1), std::string(61, '#'));
    EXPECT_EQ(*(at + 1), "And the saved file will be automatically reloaded.");
    EXPECT_EQ(*(at + 2), std::string(61, '#'));
    EXPECT_EQ(s.Mol.MaxAtmNum, 2);  // reloaded without them
}

TEST(UserSubstituents, MethylOnEthaneGivesPropaneAndOneUndoTakesItBack) {
    Substituents t;
    Session& s = t.s;
    t.Load(t.Write("methane.pdb", kMethaneHFirst));
    const std::string methyl = t.SaveAs("methyl.pdb");
    t.Load(t.Write("ethane.pdb", kEthane));
    const Molecule ethane = s.Mol;
    t.Place(6, methyl);  // a hydrogen of C2
    ASSERT_EQ(s.Mol.MaxAtmNum, 11);
    EXPECT_EQ(std::count(s.Mol.AtomElement.begin(), s.Mol.AtomElement.end(), "C"), 3);
    EXPECT_EQ(std::count(s.Mol.AtomElement.begin(), s.Mol.AtomElement.end(), "X"), 0);
    // The new carbon is bonded to C2, 1.59 Angstrom away.
    int carbon = 0;
    for (int a = 3; a <= 11; ++a)
        if (s.Mol.AtomElement[size_t(a - 1)] == "C") carbon = a;
    ASSERT_TRUE(Bonded(s.Mol, 2, carbon));
    EXPECT_NEAR(Distance(UserAt(s, 2), UserAt(s, carbon)), 1.59, 0.003);
    EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo Add User Defined Substituent");
    EXPECT_TRUE(s.Menu.Checked("UserDefined1"));  // the mode stays armed
    EXPECT_FALSE(s.Mol.EditPerformed);
    Undo1Click(s);
    EXPECT_EQ(s.Mol.MaxAtmNum, 8);
    EXPECT_EQ(s.Mol.AtomX, ethane.AtomX);
    EXPECT_EQ(s.Mol.BondCount, ethane.BondCount);
    EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo");
    EXPECT_FALSE(s.Menu.Enabled("Undo1"));
}

TEST(UserSubstituents, PlacementThatCannotBeMadeChangesNothing) {
    struct Case {
        const char* name;
        std::function<std::string(Substituents&)> file;  // the file the dialog answers
        int atom;
    };
    const Case cases[] = {
        {"cancelled dialog", [](Substituents&) { return std::string(); }, 6},
        {"not a PDB file", [](Substituents& t) { return t.Write("x.pdb", {"REMARK"}).string(); }, 6},
        {"marker without partner",
         [](Substituents& t) {
             return t.Write("lone.pdb", {"HETATM    1  X                   0.000   0.000   0.000",
                                         "HETATM    2  C                   3.000   0.000   0.000", "END"})
                 .string();
         },
         6},
    };
    for (const Case& c : cases) {
        Substituents t;
        Session& s = t.s;
        t.Load(t.Write("ethane.pdb", kEthane));
        const Molecule before = s.Mol;
        t.Place(c.atom, c.file(t));
        EXPECT_EQ(s.Mol, before) << c.name;
        EXPECT_TRUE(s.Mol.UndoRecordList2.empty()) << c.name;
        EXPECT_FALSE(s.Mol.EditPerformed) << c.name;
    }
    // An atom without partner: no dialog at all.
    Substituents t;
    t.Load(t.Write("ions.pdb", {"HETATM    1 NA   NA      1       0.000   0.000   0.000",
                                "HETATM    2 CL   CL      2       5.000   0.000   0.000"}));
    const Molecule before = t.s.Mol;
    t.Place(1, "never asked");
    EXPECT_EQ(t.s.Mol, before);
    EXPECT_TRUE(t.s.scripted().dialogs.empty());
}

// ---- renumbering -------------------------------------------------------------------------

namespace {

// A chain of `n` carbons 1.5 A apart on X, bonded in order.
StringList UserChain(int n) {
    StringList t;
    for (int k = 1; k <= n; ++k)
        t.push_back("HETATM" + FormatInt(k, 5) + "  C   MOL     1    " + FormatFixed(1.5 * k, 8, 3) +
                    "   0.000   0.000");
    for (int k = 1; k <= n; ++k) {
        std::string l = "CONECT" + FormatInt(k, 5);
        if (k > 1) l += FormatInt(k - 1, 5);
        if (k < n) l += FormatInt(k + 1, 5);
        t.push_back(l);
    }
    return t;
}

// The old atom (by its X) now at each number.
std::vector<int> OldOrder(const Session& s) {
    std::vector<int> out;
    for (int a = 1; a <= s.Mol.MaxAtmNum; ++a) out.push_back(int(std::lround(s.Mol.AtomX[size_t(a - 1)] / 1.5)));
    return out;
}

}  // namespace

TEST(Reassign, ClicksGiveTheNewOrder) {
    struct Case {
        const char* name;
        int atoms;
        int start;
        std::vector<int> clicks;
        std::vector<int> order;  // old numbers in the new order
    };
    const Case cases[] = {
        {"clicks 3, 1 of five", 5, 1, {3, 1}, {3, 1, 2, 4, 5}},
        {"start from 4, atom 9 of ten", 10, 4, {9}, {1, 2, 3, 9, 4, 5, 6, 7, 8, 10}},
        {"a click repeated and on nothing", 5, 1, {4, 4, 0, 2}, {4, 2, 1, 3, 5}},
    };
    for (const Case& c : cases) {
        SaveSession t;
        Session& s = t.s;
        const auto file = t.Write("chain.pdb", UserChain(c.atoms));
        t.Load(file);
        const std::string caption = s.Load.MainCaption;
        ReassignAtomNumbersClick(s);
        EXPECT_TRUE(s.Reassign.Open);
        EXPECT_TRUE(s.Menu.Checked("ShowAtomNumber1"));
        EXPECT_FALSE(s.Menu.Enabled("Atom1"));
        if (c.start > 1) ReassignStartFrom(s, c.start);
        for (int a : c.clicks) AtomPicked(s, a);
        EXPECT_TRUE(s.Reassign.Button1Enabled) << c.name;
        EXPECT_FALSE(s.Reassign.ComboBox1Enabled) << c.name;
        ReassignExecute(s);
        EXPECT_EQ(OldOrder(s), c.order) << c.name;
        // Bonds follow the atoms: each joins two atoms 1.5 A apart.
        EXPECT_EQ(s.Mol.BondCount, c.atoms - 1) << c.name;
        for (int b = 0; b < s.Mol.BondCount; ++b) EXPECT_NEAR(s.Mol.BondLength[size_t(b)], 1.5, 1e-9) << c.name;
        EXPECT_EQ(s.Load.CurrentFileName, file.string()) << c.name;
        EXPECT_EQ(s.Load.MainCaption, caption) << c.name;
        EXPECT_TRUE(std::filesystem::exists(s.AppFolder / "Work" / "Reassigned.pdb"));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "Reassigned.pdb"));
        EXPECT_EQ(s.Reassign.HitCounter, 0);  // the table is cleared
        ReassignClose(s);
        EXPECT_FALSE(s.Menu.Checked("ShowAtomNumber1"));
        EXPECT_TRUE(s.Menu.Enabled("ReassignAtomNumbers"));
    }
}

TEST(Reassign, EightPartnersAtomRecordsAndTheLongSet) {
    SaveSession t;
    Session& s = t.s;
    // Atom 1 with eight partners, written as ATOM records with a TER.
    StringList lines;
    for (int k = 1; k <= 9; ++k)
        lines.push_back("ATOM  " + FormatInt(k, 5) + "  C   MOL A   1    " + FormatFixed(k == 1 ? 0 : 1.5 * std::cos(k), 8, 3) +
                        FormatFixed(k == 1 ? 0 : 1.5 * std::sin(k), 8, 3) + FormatFixed(k == 1 ? 0 : 0.2 * k, 8, 3));
    lines.push_back("TER      10      MOL A   1");
    lines.push_back("CONECT    1    2    3    4    5    6    7    8    9");
    t.Load(t.Write("star.pdb", lines));
    ASSERT_EQ(s.Mol.AtomRecordCount, 9);
    s.Mol.LongX.assign(size_t(s.Mol.MaxAtmNum), 0);
    for (int k = 0; k < s.Mol.MaxAtmNum; ++k) s.Mol.LongX[size_t(k)] = k + 0.125;
    s.Mol.LongY = s.Mol.LongZ = s.Mol.LongX;
    s.Mol.LongCoordsValid = true;
    ReassignAtomNumbersClick(s);
    AtomPicked(s, 5);
    ReassignExecute(s);
    EXPECT_EQ(s.Mol.AtomRecordCount, 0);  // HETATM records only
    EXPECT_GT(s.Mol.HetatmRecordCount, 0);
    int partners = 0;
    for (size_t r = 1; r <= 8; ++r) partners += s.Mol.ConRec[r][size_t(ConRecColumn(s.Mol, 2))] != 0;
    EXPECT_EQ(partners, 8);  // old atom 1 is now atom 2
    ASSERT_TRUE(s.Mol.LongCoordsValid);
    EXPECT_EQ(s.Mol.LongX[0], 4.125);  // old atom 5 first
    EXPECT_EQ(s.Mol.LongX[1], 0.125);
}

// The file written: the atoms in the new order with their new numbers, then
// a CONECT line of each atom that has partners, in the old order, numbers
// renumbered, CR LF.
TEST(Reassign, FileHoldsTheRenumberedLines) {
    SaveSession t;
    Session& s = t.s;
    StringList lines = UserChain(3);
    lines.insert(lines.begin() + 3, "HETATM    4  O   MOL     1       9.000   9.000   9.000");
    t.Load(t.Write("lone.pdb", lines));
    ASSERT_EQ(s.Mol.MaxAtmNum, 4);
    ReassignAtomNumbersClick(s);
    AtomPicked(s, 3);
    AtomPicked(s, 4);
    ReassignExecute(s);
    std::string written;
    ASSERT_TRUE(ReadWholeFile(s.AppFolder / "Work" / "Reassigned.pdb", written));
    const std::string blanks(16, ' ');
    EXPECT_EQ(written, "HETATM    1  C" + blanks + "   4.500   0.000   0.000\r\n"
                       "HETATM    2  O" + blanks + "   9.000   9.000   9.000\r\n"
                       "HETATM    3  C" + blanks + "   1.500   0.000   0.000\r\n"
                       "HETATM    4  C" + blanks + "   3.000   0.000   0.000\r\n"
                       "CONECT    3    4\r\n"
                       "CONECT    4    3    1\r\n"
                       "CONECT    1    4\r\n");
}

TEST(Reassign, TableThatIsNoPermutationIsRefused) {
    SaveSession t;
    Session& s = t.s;
    t.Load(t.Write("chain.pdb", UserChain(4)));
    ReassignAtomNumbersClick(s);
    ReassignSetCell(s, 1, "2");
    ReassignSetCell(s, 2, "2");
    s.Reassign.HitCounter = 2;
    const Molecule before = s.Mol;
    ReassignExecute(s);
    EXPECT_EQ(s.Mol, before);
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(s.AppFolder / "Work" / "Reassigned.pdb"));
    ReassignSetCell(s, 2, "x");
    ReassignExecute(s);
    EXPECT_EQ(s.scripted().messages.size(), 2u);
}
