// The geometry launchers and the safety mode switch through real loads: the
// atom count at which a load switches the safety mode on, the menu switch
// lasting until the next load, and "Load and Dump" on two dropped files.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/Text.h"
#include "edit/EditModes.h"
#include "io/SessionForLoads.h"
#include "io/TwoMoleculeDrop.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// `n` carbon atoms in a row, 4 Angstrom apart (no bonds), as HETATM records.
StringList Row(int n) {
    StringList l;
    for (int i = 0; i < n; ++i)
        l.push_back(Format("%6s%5d%3s%16s%8.3f%8.3f%8.3f", {std::string("HETATM"), int64_t(i + 1), std::string("C"),
                                                             std::string(16, ' '), 4.0 * i, 0.0, 0.0}));
    l.push_back("END");
    return l;
}

TEST(SafetyModeAtLoad, AtomCountAndTheMenuSwitchUntilTheNextLoad) {
    struct Case {
        int atoms;
        bool on;
    };
    for (const Case c : {Case{300, false}, Case{301, true}}) {
        SCOPED_TRACE(c.atoms);
        vxtest::SaveSession t;
        const fs::path file = t.Write("row.pdb", Row(c.atoms));
        t.Load(file);
        ASSERT_EQ(t.s.Mol.MaxAtmNum, c.atoms);
        EXPECT_FALSE(t.s.Mol.ProteinPDB);
        EXPECT_EQ(t.s.Rebuild.SafetyMode, c.on);
        EXPECT_EQ(t.s.Menu.Checked("EnableSafetyMode1"), c.on);
        EXPECT_EQ(t.s.Menu["DeleteAtom"].Caption, c.on ? "Delete Atom  [ Safety Mode ]" : "Delete Atom");
        EXPECT_TRUE(t.s.log.Contains(c.on ? "Safety Mode is ON" : "Safety Mode is OFF"));

        // The item turns it the other way, until the next load sets it again.
        t.s.Menu.SetChecked("EnableSafetyMode1", !c.on);
        EnableSafetyMode1Click(t.s);
        EXPECT_EQ(t.s.Rebuild.SafetyMode, !c.on);
        EXPECT_EQ(t.s.Menu["AddHydrogen"].Caption, c.on ? "Add Hydrogen" : "Add Hydrogen [ Safety Mode ]");
        t.Load(file);
        EXPECT_EQ(t.s.Rebuild.SafetyMode, c.on);
        EXPECT_EQ(t.s.Menu.Checked("EnableSafetyMode1"), c.on);
        EXPECT_EQ(t.s.Menu["AddHydrogen"].Caption, c.on ? "Add Hydrogen [ Safety Mode ]" : "Add Hydrogen");
    }
}

TEST(GeometryLaunchers, LoadAndDumpWritesOneInformationReportPerFile) {
    vxtest::SaveSession t;
    const fs::path a = t.Write("a.pdb", Row(3)), b = t.Write("b.pdb", Row(2));
    LoadOneFileforGeometricInformation1Click(t.s);
    EXPECT_FALSE(t.s.Menu.Enabled("LoadTwoFilesforGeometryComparison1"));
    CompareDropFiles(t.s, {a.string(), b.string()});
    t.s.scripted().fileNames = {(t.home / "a.txt").string(), (t.home / "b.txt").string()};
    CompareLoad(t.s);
    for (const auto& [report, molecule] : {std::pair{"a.txt", a}, std::pair{"b.txt", b}}) {
        const StringList lines = t.Read(t.home / report);
        ASSERT_GE(lines.size(), 3u) << report;
        EXPECT_EQ(lines[0], "*********** Geometrical Information Dump ***********");
        EXPECT_EQ(lines[2], "Molecule: " + molecule.string());
    }
    CompareClose(t.s);
    EXPECT_FALSE(t.s.Load.Two.GeometricInformationMode);
    EXPECT_TRUE(t.s.Menu.Enabled("LoadOneFileforGeometricInformation1"));
}

}  // namespace
