// UTChem geometry files and the texts of the "UTChem Input" window.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ModelTools.h"
#include "io/UTChemReader.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Drives the UTChem geometry loader through a session's scripted file dialog and checks the model,
// menu items and log it leaves. UTChemSession writes each text to one file in its own temporary
// folder, queues that path as the dialog's answer and runs the load command, so one session can
// take several texts in turn. The window test loads nothing and sets the session's fields
// directly.
const char* kRefusal = "Warning: Loaded file is not an UTChem ( *.atom ) file!";

struct UTChemSession {
    vxtest::TempDir home;
    // Must stay below `home`: members are built in declaration order, and this one needs the
    // folder's path.
    Session s{home.path()};
    void Load(const std::string& text) {
        vxtest::WriteText(home / "g.fullatom", text);
        s.scripted().fileNames.push_back((home / "g.fullatom").string());
        LoadUTChemOutputatom1Click(s);
    }
};

// Six fields an atom, the third to fifth being x, y and z. No "#" line closes the text; tests that
// want one append it.
const std::string kUtchemWater =
    " geometry\n O 8.0 0.0 0.0 0.117 1\n H 1.0 0.0 0.757 -0.467 1\n H 1.0 0.0 -0.757 -0.4671234 1\n";

}  // namespace

TEST(UTChemGeometry, FullatomAtomAndFieldCounts) {
    struct Case {
        const char* what;
        std::string text;
        int atoms;  // -1: refused
        bool unitsMessage;
    } cases[] = {
        {".fullatom", kUtchemWater + " # end\n", 3, false},
        {".atom", kUtchemWater, 3, true},
        {"five fields", " g\n O 8.0 0.0 0.0 0.117\n # end\n", -1, false},
        {"seven fields", " g\n O 8.0 0.0 0.0 0.117 1 2\n # end\n", -1, false},
    };
    for (const auto& c : cases) {
        UTChemSession u;
        // Disabled first, so the later check proves that the load enabled it, on a refusal too.
        u.s.Menu.SetEnabled("UTChem1", false);
        u.Load(c.text);
        EXPECT_EQ(!u.s.scripted().messages.empty() && u.s.scripted().messages[0] == kUTChemUnitsMessage, c.unitsMessage)
            << c.what;
        EXPECT_TRUE(u.s.Menu.Enabled("UTChem1")) << c.what;
        if (c.atoms < 0) {
            EXPECT_TRUE(u.s.log.Contains(kRefusal)) << c.what;
            EXPECT_EQ(u.s.Mol.MaxAtmNum, 0) << c.what;
            continue;
        }
        EXPECT_EQ(u.s.Mol.MaxAtmNum, c.atoms) << c.what;
        // The O-H distances are about 0.96 and H-H about 1.51, so only the two O-H pairs bond.
        EXPECT_EQ(u.s.Mol.BondCount, 2) << c.what;
        EXPECT_TRUE(u.s.Load.UseAltCoords) << c.what;
        // Compared exactly: all seven decimals of -0.4671234 must survive.
        EXPECT_EQ(u.s.Mol.AltZ, (std::vector<double>{0.117, -0.467, -0.4671234})) << c.what;
        EXPECT_EQ(u.s.Mol.AtomElement, (std::vector<std::string>{"O", "H", "H"})) << c.what;
    }
}

TEST(UTChemGeometry, FailureAfterAnEarlierLoadKeepsEverything) {
    UTChemSession u;
    u.Load(kUtchemWater + " #\n");
    ASSERT_EQ(u.s.Mol.MaxAtmNum, 3);
    // `auto` makes copies here, so the loads below cannot change what they are compared with.
    const auto altX = u.s.Mol.AltX;
    const auto records = u.s.Mol.AtomRecordList;
    for (const std::string& bad : {std::string(" g\n C 6.0 0.0 x1 0.0 1\n C 6 0 1.5 0 1\n #\n"),
                                   std::string(" g\n C 6.0 0.0 0.0 0.0\n #\n")}) {
        u.s.Menu.SetEnabled("UTChem1", false);
        u.Load(bad);
        EXPECT_EQ(u.s.Mol.MaxAtmNum, 3) << bad;
        EXPECT_EQ(u.s.Mol.AltX, altX) << bad;
        EXPECT_TRUE(u.s.Load.UseAltCoords) << bad;
        EXPECT_EQ(u.s.Mol.AtomRecordList, records) << bad;
        EXPECT_TRUE(u.s.Menu.Enabled("UTChem1")) << bad;
    }
    EXPECT_TRUE(u.s.log.Contains("Warning: Line 2 of " + (u.home / "g.fullatom").string() +
                                 ": the coordinate \"x1\" is no number."));
    // A cancelled dialog enables the item too and changes nothing.
    u.s.Menu.SetEnabled("UTChem1", false);
    // Each Load queued one name for its own call, so none is left for this one.
    LoadUTChemOutputatom1Click(u.s);
    EXPECT_TRUE(u.s.Menu.Enabled("UTChem1"));
    EXPECT_EQ(u.s.Mol.MaxAtmNum, 3);
}

TEST(UTChemGeometry, LoadUnbindsSave) {
    UTChemSession u;
    u.s.Load.SaveFileName = "/home/user/mine.pdb";
    u.s.Menu.SetEnabled("Save", true);
    u.Load(kUtchemWater + " #\n");
    EXPECT_EQ(u.s.Load.SaveFileName, "");
    EXPECT_FALSE(u.s.Menu.Enabled("Save"));
}

TEST(UTChemGeometry, InputWindowTexts) {
    UTChemSession u;
    u.s.Set.SCRATCH = "/scratch/ut";
    u.s.Set.NPROC = "4";
    // The second path is cut at a slash, from 50 characters to 40, by losing "/very/long".
    for (const auto& [path, title] : std::vector<std::pair<std::string, std::string>>{
             {"/a/b.fullatom", "*** /a/b.fullatom"},
             {"/very/long/folder/name/for/the/geometry/x.fullatom", "*** /folder/name/for/the/geometry/x.fullatom"}}) {
        u.s.Load.CurrentFileName = path;
        const UTChemInputTexts t = MakeUTChemInputTexts(u.s);
        EXPECT_EQ(t.Title, title);
        EXPECT_EQ(t.Scratch, "/scratch/ut");
        EXPECT_EQ(t.Nproc, "4");
    }
    // Until the window is built the item says so and changes nothing.
    u.s.Menu.SetEnabled("UTChem1", true);
    UTChem1Click(u.s);
    EXPECT_TRUE(u.s.log.Contains("### UTChem Input : this tool is not built yet. ###"));
    EXPECT_TRUE(u.s.Menu.Enabled("UTChem1"));
}
