// The MSMS sphere file: its line format, one sphere per real atom, dummy
// atoms left out.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/Text.h"
#include "results/surfaces/MsmsInput.h"
#include "io/LoadDispatch.h"
#include "session/Session.h"

using namespace vx;

// Checks the sphere file at two levels: the text MsmsSphereLine makes for one sphere, and the
// Vexil.xyzr that MakeMsmsInput writes for a loaded model. The file tests name a PDB file in the
// session, load it and write into a temporary folder. Expected lines for whole files are built
// with MsmsSphereLine or cut from its first column, so they rest on the format the first test pins
// down.
TEST(MsmsInput, SphereLineFormat) {
    struct Case {
        double x, y, z, r;
        // Coordinates are rounded to three decimals in fields of eight, three spaces apart. A
        // wider number such as 10000.000 pushes the rest to the right instead of losing digits.
        const char* line;
    } cases[] = {
        {1.5, -0.25, 10, 1.7, "   1.500     -0.250     10.000    1.70"},
        {10000, -1000, 0, 2, "10000.000   -1000.000      0.000    2.00"},
        {-12.3456, 0.1, 123.4, 1.2, " -12.346      0.100    123.400    1.20"},
    };
    for (const Case& c : cases) EXPECT_EQ(MsmsSphereLine(c.x, c.y, c.z, c.r), c.line);
}

namespace {

Session& LoadedMsmsSession(Session& s, const std::filesystem::path& file) {
    // Has to come before SelectLoadEngine, which loads the file named here.
    s.Load.CurrentFileName = file.string();
    SelectLoadEngine(s);
    return s;
}

}  // namespace

TEST(MsmsInput, OneSpherePerAtomWithItsRadius) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    vxtest::TempDir home;
    Session s(home.path());
    LoadedMsmsSession(s, vxtest::SharedData("pdb/ch5plus.pdb"));
    ASSERT_EQ(s.Mol.MaxAtmNum, 6);
    ASSERT_TRUE(MakeMsmsInput(s, home.path()));
    const StringList lines = SplitLines(vxtest::ReadAll(home / "Vexil.xyzr"));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], MsmsSphereLine(1.084, 0.018, -0.2, s.Mol.AtomCPKRadius[0]));
    EXPECT_EQ(lines[5], MsmsSphereLine(2.147, -0.036, 0.138, s.Mol.AtomCPKRadius[5]));
    EXPECT_NE(s.Mol.AtomCPKRadius[0], s.Mol.AtomCPKRadius[5]);  // carbon and hydrogen differ
    EXPECT_NE(vxtest::ReadAll(home / "Vexil.xyzr").find("\r\n"), std::string::npos);
}

TEST(MsmsInput, DummyAtomsAreNoSpheres) {
    vxtest::TempDir home;
    Session s(home.path());
    LoadedMsmsSession(s, vxtest::TestData("msms/gly_ter.pdb"));
    ASSERT_EQ(s.Mol.MaxAtmNum, 3);  // two atoms and the dummy of the TER record
    ASSERT_EQ(s.Mol.AtomElement[2], "Du");
    ASSERT_TRUE(MakeMsmsInput(s, home.path()));
    const StringList lines = SplitLines(vxtest::ReadAll(home / "Vexil.xyzr"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 8), "   2.400");
    EXPECT_TRUE(s.log.Contains("Du is a dummy atom and is NOT included in the sphere file."));
}

TEST(MsmsInput, AFolderThatCannotBeWrittenSaysSo) {
    vxtest::TempDir home;
    Session s(home.path());
    LoadedMsmsSession(s, vxtest::TestData("msms/gly_ter.pdb"));
    // The folder is not created on demand: the call fails and shows exactly one message.
    EXPECT_FALSE(MakeMsmsInput(s, home / "no such folder"));
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_NE(s.scripted().messages[0].find("cannot be written"), std::string::npos);
}
