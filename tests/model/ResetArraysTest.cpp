/*
 * Checks what ResetArrays leaves behind in a Session that still holds an earlier structure.
 * FillOldModel loads the model with stale values, then each test calls ResetArrays and compares
 * sizes, values, style flags and menu states with what a fresh rebuild should start from. The
 * stale contents differ from the expected ones wherever a reset is tested, so a leftover cannot
 * pass for a reset value. Each test, and each row of the style table, builds its own Session, so
 * no state carries over.
 */
#include <gtest/gtest.h>

#include "session/Session.h"
#include "model/Rebuild.h"

using namespace vx;

namespace {

// A model left over from a previous structure, with every array filled.
void FillOldModel(Session& s, int atoms) {
    // The stale arrays hold 7 entries while MaxAtmNum gets the caller's count, 3 or 0. A reset
    // that took its size from an old array instead of MaxAtmNum would therefore show up.
    Molecule& m = s.Mol;
    m.MaxAtmNum = atoms;
    m.BondCapacity = 4 * atoms;
    m.AtomSerial.assign(7, 3);
    m.AtomElement.assign(7, "C");
    m.ResidueName.assign(7, "ALA");
    m.AtomName.assign(7, " CA ");
    m.CAPDB = {"x"};
    m.ResNamePDB = {"ALA"};
    m.AtomX.assign(7, 1.5);
    m.ConRec.assign(9, std::vector<int>(7, 2));
    // 28 is 4 * 7, the capacity for the old seven atoms; with 3 atoms BondCapacity is 12, so
    // neither length may survive in the rows.
    m.BondList.assign(2, std::vector<int>(28, 5));
    m.BondInGroup.assign(28, true);
    m.OniomLayer.assign(7, "H");
    m.FragMarkA.assign(7, "*");
    m.LSV1FragMember.assign(7, true);
    s.Fmo.FMO_Frag.resize(2);
    // Hidden atoms here and layer "H" above are the opposite of the expected defaults, true and
    // "L".
    m.AtomVisible.assign(7, false);
    m.SimommMMAtomList = {"1"};
    m.TQResidueName = {"ALA"};
    m.ResidueTQColor.resize(1);
    m.TerSerial = {4};
    m.BondCount = 6;
}

}  // namespace

TEST(ResetArrays, SizesEveryArrayForTheNewStructure) {
    Session s;
    FillOldModel(s, 3);
    ResetArrays(s);
    const Molecule& m = s.Mol;
    EXPECT_EQ(m.AtomSerial, std::vector<int>(3, 0));
    EXPECT_EQ(m.AtomElement, std::vector<std::string>(3));
    EXPECT_EQ(m.ResidueName, std::vector<std::string>(3));
    EXPECT_EQ(m.AtomName, std::vector<std::string>(3));
    EXPECT_TRUE(m.CAPDB.empty());
    EXPECT_TRUE(m.ResNamePDB.empty());
    EXPECT_EQ(m.AtomX, std::vector<double>(3, 0.0));
    // FillOldModel never touches AtomColor, so this checks that the reset sizes it from MaxAtmNum
    // too.
    EXPECT_EQ(m.AtomColor, std::vector<RGBA*>(3, nullptr));
    // The row count stays at 9 and only the row length follows the atom count. It is asserted
    // first because the loop below would pass on an empty ConRec without checking anything.
    ASSERT_EQ(m.ConRec.size(), 9u);
    for (const auto& row : m.ConRec) EXPECT_EQ(row, std::vector<int>(3, 0));
    // The bond arrays keep no entry of the old bonds: the connectivity phase
    // sizes them to the bonds it lists.
    ASSERT_EQ(m.BondList.size(), 2u);
    for (const auto& row : m.BondList) EXPECT_TRUE(row.empty());
    ASSERT_EQ(m.BondAngles.size(), 2u);
    for (const auto& row : m.BondAngles) EXPECT_TRUE(row.empty());
    EXPECT_TRUE(m.BondLength.empty());
    EXPECT_TRUE(m.BondInGroup.empty());
    EXPECT_EQ(m.OniomLayer, std::vector<std::string>(3, "L"));
    EXPECT_EQ(m.SimommLayer, std::vector<std::string>(3, "L"));
    EXPECT_TRUE(m.SimommMMAtomList.empty());
    EXPECT_EQ(m.FragMarkA, std::vector<std::string>(3));
    EXPECT_TRUE(m.LSV1FragMember.empty());
    EXPECT_TRUE(s.Fmo.FMO_Frag.empty());
    EXPECT_EQ(m.AtomVisible, std::vector<bool>(3, true));
    EXPECT_TRUE(m.TQResidueName.empty());
    EXPECT_TRUE(m.ResidueTQColor.empty());
    // Counts, the TER table and the text lists are not the reset's business.
    EXPECT_EQ(m.MaxAtmNum, 3);
    // BondCount still says 6 although the BondList rows are now empty, so after a reset it is no
    // bound for indexing them.
    EXPECT_EQ(m.BondCount, 6);
    EXPECT_EQ(m.TerSerial, std::vector<int>{4});
}

// With zero atoms the per-atom arrays become empty, but the outer dimensions, 9 for ConRec and 2
// for BondList, must remain.
TEST(ResetArrays, EmptyModelHasEmptyArrays) {
    Session s;
    FillOldModel(s, 0);
    ResetArrays(s);
    const Molecule& m = s.Mol;
    EXPECT_TRUE(m.AtomSerial.empty());
    EXPECT_TRUE(m.AtomX.empty());
    EXPECT_TRUE(m.AtomVisible.empty());
    EXPECT_TRUE(m.OniomLayer.empty());
    ASSERT_EQ(m.ConRec.size(), 9u);
    for (const auto& row : m.ConRec) EXPECT_TRUE(row.empty());
    ASSERT_EQ(m.BondList.size(), 2u);
    EXPECT_TRUE(m.BondList[0].empty());
    EXPECT_TRUE(m.BondLength.empty());
    EXPECT_TRUE(m.BondInGroup.empty());
}

// With ResidueFieldsParsed set, the residue fields keep all 7 entries even though MaxAtmNum is 3:
// the reset neither clears nor trims them.
TEST(ResetArrays, ParsedResidueFieldsAreKept) {
    Session s;
    FillOldModel(s, 3);
    s.Mol.ResidueFieldsParsed = true;
    s.Mol.AtomRecordName.assign(7, "HETATM");
    ResetArrays(s);
    EXPECT_EQ(s.Mol.ResidueName, std::vector<std::string>(7, "ALA"));
    EXPECT_EQ(s.Mol.AtomRecordName, std::vector<std::string>(7, "HETATM"));
    EXPECT_EQ(s.Mol.AtomName, std::vector<std::string>(7, " CA "));
    EXPECT_EQ(s.Mol.CAPDB, StringList{"x"});
    EXPECT_TRUE(s.Mol.ResNamePDB.empty());  // cleared either way
}

TEST(ResetArrays, DisplayStyleFallsBack) {
    // One row per starting style: `checked` is the menu item ticked beforehand, "" for none, and
    // wireKept serves both as the initial StyleWire and as its expected value.
    struct Case {
        const char* checked;
        const char* expectChecked;  // nullptr: no style item is checked by the reset
        bool stick, cpk, ballAndStick, wireKept;
    } cases[] = {
        {"SeeThrough2", "Stick1", true, false, false, false},
        {"SeeThrough1", "Stick1", true, false, false, false},
        {"Stick1", "Stick1", true, false, false, false},
        {"CPK1", "CPK1", false, true, false, false},
        {"", "BallAndStick1", false, false, true, false},
        {"RainbowWire1", nullptr, false, false, false, true},
        {"TrapezoidalQuad1", nullptr, false, false, false, true},
        {"WirecoloredbychainID1", nullptr, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checked);
        Session s;
        Molecule& m = s.Mol;
        // Starting from false means that a flag found true after the reset was set by the reset.
        m.StyleBallAndStick = m.StyleCPK = m.StyleStick = false;
        // rfind with position 0 is a prefix test: "SeeThrough2" gives 0, "Stick1" gives npos.
        m.StyleSeeThrough = std::string(c.checked).rfind("SeeThrough", 0) == 0;
        m.StyleWire = c.wireKept;
        if (*c.checked) s.Menu.SetChecked(c.checked, true);
        ResetArrays(s);
        EXPECT_EQ(m.StyleStick, c.stick);
        EXPECT_EQ(m.StyleCPK, c.cpk);
        EXPECT_EQ(m.StyleBallAndStick, c.ballAndStick);
        EXPECT_FALSE(m.StyleSeeThrough);
        EXPECT_EQ(m.StyleWire, c.wireKept);
        // Rows with nullptr skip the menu checks, as a null name can be neither looked up nor
        // compared.
        if (c.expectChecked) {
            EXPECT_TRUE(s.Menu.Checked(c.expectChecked));
            for (const char* other : {"Stick1", "SeeThrough1", "SeeThrough2", "CPK1", "BallAndStick1"}) {
                // Wrapping one side in std::string compares the text; two bare char pointers would
                // compare addresses.
                if (std::string(other) != c.expectChecked) {
                    EXPECT_FALSE(s.Menu.Checked(other)) << other;
                }
            }
        }
    }
}

TEST(ResetArrays, ModelMenuItemsWaitForTheRebuild) {
    Session s;
    for (const char* item : {"WirecoloredbychainID1", "WirecoloredbySecondaryStructure1", "WireColoredbyChainIDOptions1",
                             "SecondaryStructureVisibility1", "HighlightPDBResidue", "ShowatomsitelabelofCIF1"}) {
        // Items start enabled and ticked, so a false found later is the work of the reset.
        s.Menu.SetEnabled(item, true);
        s.Menu.SetChecked(item, true);
    }
    s.Mol.ShowSiteLabels = true;
    ResetArrays(s);
    EXPECT_FALSE(s.Menu.Checked("WirecoloredbychainID1"));
    EXPECT_TRUE(s.Menu.Checked("WirecoloredbySecondaryStructure1"));  // only disabled
    for (const char* item : {"WirecoloredbychainID1", "WirecoloredbySecondaryStructure1", "WireColoredbyChainIDOptions1",
                             "SecondaryStructureVisibility1", "HighlightPDBResidue", "ShowatomsitelabelofCIF1"})
        EXPECT_FALSE(s.Menu.Enabled(item)) << item;
    EXPECT_FALSE(s.Menu.Checked("ShowatomsitelabelofCIF1"));
    EXPECT_FALSE(s.Mol.ShowSiteLabels);
}
