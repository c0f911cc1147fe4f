// The menu table: a well-formed tree with the exact captions, the start-up
// states, radio groups, and a menu item behind every view command.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Commands.h"
#include "session/MenuState.h"
#include "session/MenuTable.h"

namespace vx {
namespace {

TEST(MenuTable, TreeIsWellFormed) {
    std::set<std::string> seen;
    for (const MenuRow& r : MenuTable()) {
        EXPECT_TRUE(seen.insert(r.Name).second) << "duplicate " << r.Name;
        if (*r.Parent) {
            EXPECT_TRUE(seen.count(r.Parent)) << r.Name << " before its parent " << r.Parent;
        }
        if (std::string(r.Flags).find('r') != std::string::npos) {
            EXPECT_STRNE(r.Group, "") << r.Name;
        }
    }
}

TEST(MenuTable, Captions) {
    MenuState m;
    LoadMenuTable(m);
    const std::pair<const char*, const char*> cases[] = {
        {"Verbose1", "Verbose"},
        {"Wire1", "Plain"},
        {"Stick1", "Plain"},
        {"BallAndStick1", "Ball and Stick"},
        {"CPK1", "CPK ( Space Filling )"},
        {"SeeThrough1", "With Dotted Molecular Surface"},
        {"DotSurfaceandWire1", "With Dotted Molecular Surfacee"},
        {"ShowHydrogenBonds1", "Hydrogen Bonds"},
        {"SkipHydrogenBondDetection1", "Skip Hydrogen Bond Detection"},
        {"AutoCentering", "Auto Centering"},
        {"AutoZoom1", "Auto Zoom"},
        {"Undo1", "Undo"},
        {"AtomProperties1", "Atom Properties"},
        {"BondProperties1", "Bond Properties"},
        {"DumpHydrogenBonds1", "Hydrogen Bonds"},
        {"LoadDefaultPreferences1", "Load Default Preferences ( DefaultVexil.ini )"},
        {"New1", "Load New PDB File ( *.pdb )"},
        {"Zoom01", "Zoom Position --> 0"},
        {"ViewalongXAxis1", "Along X Axis ( yellow )"},
        {"ViewalongYAxis1", "Along Y Axis ( cyan )"},
        {"ViewalongZAxis1", "Along Z Axis ( green )"},
        {"OrthographicProjection1", "Orthographic Projection"},
        {"UseFMO55GUI1", "FMO 5.5 (since GAMESS 2021R1)"},
    };
    for (const auto& [name, caption] : cases) {
        ASSERT_TRUE(m.Has(name)) << name;
        EXPECT_EQ(m.Find(name)->Caption, caption) << name;
    }
}

TEST(MenuTable, StartStates) {
    MenuState m;
    LoadMenuTable(m);
    EXPECT_TRUE(m.Checked("BallAndStick1"));
    EXPECT_TRUE(m.Checked("SkipHydrogenBondDetection1"));
    EXPECT_FALSE(m.Checked("Verbose1"));
    EXPECT_FALSE(m.Enabled("Undo1"));
    EXPECT_FALSE(m.Enabled("TrapezoidalQuad1"));
    EXPECT_FALSE(m.Enabled("ResetTranslation1"));
    EXPECT_FALSE(m.Find("NEDAPAA1")->Visible);
    EXPECT_TRUE(m.Find("Verbose1")->Checkable);
    EXPECT_TRUE(m.Find("Stick1")->Radio);
}

TEST(MenuTable, ChoosingChecksAsAClickDoes) {
    MenuState m;
    LoadMenuTable(m);
    ToggleMenuItem(m, "Verbose1");
    EXPECT_TRUE(m.Checked("Verbose1"));
    ToggleMenuItem(m, "Verbose1");
    EXPECT_FALSE(m.Checked("Verbose1"));
    ToggleMenuItem(m, "CPK1");
    EXPECT_TRUE(m.Checked("CPK1"));
    EXPECT_FALSE(m.Checked("BallAndStick1"));
    ToggleMenuItem(m, "CPK1");  // a radio item stays checked
    EXPECT_TRUE(m.Checked("CPK1"));
    ToggleMenuItem(m, "RainbowWire1");  // other groups are left alone
    EXPECT_TRUE(m.Checked("CPK1"));
    ToggleMenuItem(m, "Zoom01");  // a plain command has no check
    EXPECT_FALSE(m.Checked("Zoom01"));
}

TEST(MenuTable, ViewCommandsHaveItems) {
    MenuState m;
    LoadMenuTable(m);
    for (const char* name : {"Zoom01", "ResetZoom1", "ResetTranslation1", "AutoZoom1", "ViewalongXAxis1",
                             "ViewalongYAxis1", "ViewalongZAxis1", "OrthographicProjection1", "ShowCoordinateAxis1",
                             "ShowGuides1", "BallAndStick1", "CPK1", "Stick1"}) {
        EXPECT_TRUE(m.Has(name)) << name;
        EXPECT_NE(FindCommand(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// A command registered under a name the menu table lacks could never run.
TEST(MenuTable, EveryRegisteredCommandHasItsItem) {
    MenuState m;
    LoadMenuTable(m);
    ASSERT_FALSE(Commands().Items().empty());
    for (const std::string& name : Commands().Items()) EXPECT_TRUE(m.Has(name)) << name;
}

}  // namespace
}  // namespace vx

#include "TestSupport.h"
#include "edit/EditTestSupport.h"
#include "session/Session.h"

namespace vx {
namespace {

// A reader's file dialog answered with Cancel: one dialog, then nothing
// written and nothing changed of the model or its file name.
TEST(MenuTable, ACancelledFileDialogWritesNothing) {
    for (const char* item : {"LoadNewGamessOutput", "LoadNewGAMESSPunch", "LoadNewGAMESSPunchpunforMolecularOrbitals1",
                             "LoadNewGAMESSPunchpunforElDensElPot1", "LoadNewGAMESSPunchpunforCubeMO",
                             "LoadNewGAMESSInput1", "LoadNewGAMESSIRCdatairc1", "LoadNewPCGAMESSOutputoutforPESScan1",
                             "LoadNewGaussian", "LoadFMOoutputout1", "Rendezvous2"}) {
        vxtest::TempDir dir;
        Session s(dir.path());
        LoadMenuTable(s.Menu);
        vxtest::Build(s, {{"C", 0, 0, 0}, {"O", 1.2, 0, 0}});
        s.Load.CurrentFileName = (dir / "model.pdb").string();
        const Molecule before = s.Mol;
        const size_t mark = s.log.Count();
        CommandFn run = FindCommand(item);
        ASSERT_NE(run, nullptr) << item;
        run(s);
        EXPECT_EQ(s.scripted().dialogs.size(), 1u) << item;
        EXPECT_EQ(s.log.Since(mark), StringList{}) << item << ": " << s.log.Since(mark).front();
        EXPECT_EQ(s.Load.CurrentFileName, (dir / "model.pdb").string()) << item;
        EXPECT_EQ(s.Mol, before) << item;
    }
}

// A grey item's tip: the outside program it lacks, else what it waits for,
// else its hint; an enabled item's tip is its hint.
TEST(MenuTable, AGreyItemsTipSaysWhatItWaitsFor) {
    MenuItem it;
    it.Name = "NormalModeViewer1";
    it.Hint = "the hint";
    EXPECT_EQ(ItemTip(it), "the hint");
    it.Enabled = false;
    EXPECT_EQ(ItemTip(it), GreyReason("NormalModeViewer1"));
    EXPECT_NE(GreyReason("NormalModeViewer1").find("normal modes"), std::string_view::npos);
    it.Why = "Needs its program.";
    EXPECT_EQ(ItemTip(it), "Needs its program.");
    it.Name = "NoSuchItem";
    it.Why.clear();
    EXPECT_EQ(ItemTip(it), "the hint");
    // The look-up finds the reasons of many items (the table stays sorted).
    MenuState m;
    LoadMenuTable(m);
    size_t reasons = 0;
    for (const std::string& name : m.Order()) reasons += !GreyReason(name).empty();
    EXPECT_GT(reasons, 40u);
}

}  // namespace
}  // namespace vx
