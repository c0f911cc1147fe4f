// FMO > "Local Structure Viewers" > "# n" and "Residue Sequence Viewer": what
// the commands change and hand over, and the residue viewer's prefill.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/LocalStructureMenu.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {
namespace {

struct LocalMenu : ::testing::Test {
    vxtest::TempDir dir;
    Session s{dir.path()};
    LocalMenu() {
        LoadMenuTable(s.Menu);
        // Disabled until a model is loaded; the after-load reset enables them.
        for (const char* item :
             {"LocalStructureViewer1", "LocalStructureViewer2", "LocalStructureViewer3", "LocalStructureViewer4"}) {
            EXPECT_FALSE(s.Menu.Enabled(item)) << item;
            s.Menu.SetEnabled(item, true);
        }
        Molecule& m = s.Mol;
        m.MaxAtmNum = 2;
        m.AtomX = {1, 3};
        m.AtomY = {0, 0};
        m.AtomZ = {0, 0};
        m.AtomBallRadius = {0.3, 0.3};
        m.AtomElement = {"C", "C"};
    }
};

TEST_F(LocalMenu, ViewerOpensAloneWhileTheDefinerIsNotBuilt) {
    s.recorded().Forms = {"Form106"};
    LocalStructureViewerClick(s, 2);
    EXPECT_TRUE(s.Fmo.LSVRanges[1].Open);
    EXPECT_FALSE(s.Menu.Enabled("LocalStructureViewer2"));
    EXPECT_EQ(s.recorded().FormsShown(), (std::vector<std::string>{"Form106"}));
    EXPECT_EQ(s.log.Text(), "### Local Structure Definer : this tool is not built yet. ###\n");
    // The definer's state stays at its session defaults.
    EXPECT_FALSE(s.Modes.LSVControlOpen);
    EXPECT_FALSE(s.Scene.LocalViewerShowsSelection);
    EXPECT_FALSE(s.Scene.ShowLocalBox);
    EXPECT_EQ(s.Fmo.LSVRanges[1].FirstAtom, 1);
    EXPECT_EQ(s.Fmo.LSVRanges[1].LastAtom, 1);
}

TEST_F(LocalMenu, DefinerOpensWithTheFirstViewerAndSetsItsOptions) {
    s.recorded().Forms = {"Form104", "Form107", "Form105"};
    LocalStructureViewerClick(s, 1);
    EXPECT_TRUE(s.Modes.LSVControlOpen);
    EXPECT_EQ(s.Fmo.LSVOpeningViewer, 1);
    EXPECT_TRUE(s.Scene.LocalViewerShowsSelection);
    EXPECT_TRUE(s.Scene.ShowLocalBox);
    EXPECT_TRUE(s.Scene.ShowFractioningPointBox);
    LocalStructureViewerClick(s, 3);  // the open definer is reused
    EXPECT_EQ(s.recorded().FormsShown(), (std::vector<std::string>{"Form104", "Form105", "Form107"}));
    EXPECT_EQ(s.Fmo.LSVOpeningViewer, 1);
}

TEST_F(LocalMenu, NothingWithoutAtomsOrWithoutTheViewerWindow) {
    LocalStructureViewerClick(s, 4);  // no window registered
    EXPECT_EQ(s.log.Text(), "### Local Structure Viewer 4 : this tool is not built yet. ###\n");
    EXPECT_FALSE(s.Fmo.LSVRanges[3].Open);
    EXPECT_TRUE(s.Menu.Enabled("LocalStructureViewer4"));
    s.log.Clear();
    s.recorded().Forms = {"Form108"};
    s.Mol = Molecule{};
    LocalStructureViewerClick(s, 4);
    EXPECT_FALSE(s.Fmo.LSVRanges[3].Open);
    EXPECT_TRUE(s.recorded().FormsShown().empty());
    EXPECT_EQ(s.log.Text(), "");
}

TEST_F(LocalMenu, ResidueSequencePrefillAndHandOver) {
    Molecule& m = s.Mol;
    m.ResSeqPDB = {"1", "2", "5"};
    m.ResNamePDB = {"GLY", "ALA", "SER"};
    m.HighlightResidueList = {"A", "A", "B"};
    s.Load.CurrentFileName = "C:\\data\\1abc.model.pdb";
    ResidueSequencePrefill p = ResidueSequenceFor(s);
    EXPECT_EQ(p.ComboBox1, (std::vector<std::string>{"1", "2", "5"}));
    EXPECT_EQ(p.ComboBox2, (std::vector<std::string>{"GLY", "ALA", "SER"}));
    EXPECT_EQ(p.ComboBox3, (std::vector<std::string>{"A", "A", "B"}));
    EXPECT_EQ(p.ItemIndex, 0);
    EXPECT_EQ(p.Edit1, "GLY");
    EXPECT_EQ(p.Edit2, "A");
    EXPECT_EQ(p.Edit3, "1abc.model");
    EXPECT_TRUE(p.Button1Enabled);
    // One residue: the save button stays off; none: empty boxes, no item.
    m.ResSeqPDB.resize(1);
    EXPECT_FALSE(ResidueSequenceFor(s).Button1Enabled);
    m.ResSeqPDB.clear();
    m.ResNamePDB.clear();
    m.HighlightResidueList.clear();
    s.Load.CurrentFileName = "/tmp/x/water";
    p = ResidueSequenceFor(s);
    EXPECT_EQ(p.ItemIndex, -1);
    EXPECT_EQ(p.Edit1, "");
    EXPECT_EQ(p.Edit3, "water");

    s.Menu.SetEnabled("HighlightPDBResidue", true);
    HighlightPDBResidueClick(s);
    EXPECT_EQ(s.log.Text(), "### Residue Sequence Viewer : this tool is not built yet. ###\n");
    EXPECT_FALSE(s.Scene.ResidueHighlightActive);
    EXPECT_TRUE(s.Menu.Enabled("HighlightPDBResidue"));
    s.recorded().Forms = {"Form102"};
    HighlightPDBResidueClick(s);
    EXPECT_TRUE(s.Scene.ResidueHighlightActive);
    EXPECT_FALSE(s.Menu.Enabled("HighlightPDBResidue"));
}

}  // namespace
}  // namespace vx
