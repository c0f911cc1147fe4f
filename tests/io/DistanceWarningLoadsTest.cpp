// The "Checking Interatomic Distance" window belongs to the molecule whose
// check found the pair: a later load of any kind starts without it, and a
// refused load leaves the warning of the molecule that stays.
#include <gtest/gtest.h>

#include "SessionForLoads.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

const char* kClosePair =
    "HETATM    1  O   HOH     1       0.000   0.000   0.000  1.00  0.00           O\r\n"
    "HETATM    2  O   HOH     2       0.100   0.000   0.000  1.00  0.00           O\r\n"
    "HETATM    3  O   HOH     3       4.000   0.000   0.000  1.00  0.00           O\r\n";

struct Loads : vxtest::SaveSession {
    fs::path closePdb = home / "close.pdb";
    Loads() { vxtest::WriteText(closePdb, kClosePair); }
    void ExpectWarningOf(int i, int j) {
        EXPECT_TRUE(s.Rebuild.Form123.Visible);
        EXPECT_EQ(s.Rebuild.Form123.Label4, std::to_string(i));
        EXPECT_EQ(s.Rebuild.Form123.Label5, std::to_string(j));
    }
    void ExpectNoWarning(const char* after) {
        EXPECT_FALSE(s.Rebuild.Form123.Visible) << after;
        EXPECT_FALSE(s.Rebuild.ShowDistanceWarningOnLoad) << after;
        EXPECT_EQ(s.Rebuild.Form123.Label4, "") << after;
    }
};

}  // namespace

TEST(DistanceWarningLoads, PdbThenMol2ThenGamessOutputStartCleared) {
    const fs::path gamessOut = vxtest::SharedData("gamess/dvb_sp.out");
    if (!fs::exists(gamessOut)) GTEST_SKIP() << "shared data absent: " << gamessOut;
    Loads t;
    const fs::path mol2 = vxtest::TestData("mol2_ids.mol2");

    // Dismissed with "O.K.": the next molecule does not bring it back.
    t.Load(t.closePdb);
    t.ExpectWarningOf(1, 2);
    t.s.Rebuild.Form123.Visible = false;
    t.Load(mol2);
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 3);
    t.ExpectNoWarning("Mol2 after a dismissed warning");

    // Left open: the next molecule closes it.
    t.Load(t.closePdb);
    t.ExpectWarningOf(1, 2);
    t.Load(gamessOut);
    ASSERT_GT(t.s.Mol.MaxAtmNum, 3);
    t.ExpectNoWarning("GAMESS output after an open warning");
    t.Load(mol2);
    t.ExpectNoWarning("Mol2 after the GAMESS output");
}

TEST(DistanceWarningLoads, ARefusedFileKeepsTheWarningOfTheModelThatStays) {
    Loads t;
    t.Load(t.closePdb);
    t.ExpectWarningOf(1, 2);
    const fs::path broken = t.home / "broken.mol2";
    vxtest::WriteText(broken, "@<TRIPOS>MOLECULE\nx\n 5 0 0 0 0\nSMALL\n\n@<TRIPOS>ATOM\n      1 C1 oops\n");
    t.Load(broken);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 3);
    t.ExpectWarningOf(1, 2);
}
