// A click in a single-atom edit mode: which mode acts, when none may, what
// each hands on, the resets after it, safety mode and the substituent hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/EditModes.h"
#include "edit/Picking.h"
#include "edit/SingleAtomEdits.h"
#include "EditTestSupport.h"
#include "session/MenuTable.h"

using namespace vx;
using namespace vxtest;

namespace {

// Methane: carbon 1, hydrogens 2-5.
void SingleMethane(Session& s) {
    LoadMenuTable(s.Menu);
    Build(s, {{"C", 0, 0, 0}, {"H", 0.63, 0.63, 0.63}, {"H", -0.63, -0.63, 0.63}, {"H", -0.63, 0.63, -0.63},
              {"H", 0.63, -0.63, -0.63}},
          {Conect({1, 2, 3, 4, 5}), Conect({2, 1}), Conect({3, 1}), Conect({4, 1}), Conect({5, 1})});
}

// The stored coordinate sets, the frozen atoms, the restart option, the second
// molecule and the centre point, all as an edit must clear them.
void MarkDerivedData(Session& s) {
    s.Mol.HasStationaryPoint = s.Mol.LongCoordsValid = s.Load.UseAltCoords = true;
    s.Gamess.FrozenAtomList = {"2"};
    s.Set.irest = "1";
    s.Mol.FirstMaxAtmNum = 3;
    s.Mol.CenterPointX = 1;
}

bool DerivedDataCleared(const Session& s) {
    return !s.Mol.HasStationaryPoint && !s.Mol.LongCoordsValid && !s.Load.UseAltCoords &&
           s.Gamess.FrozenAtomList.empty() && s.Set.irest == "0" && s.Mol.FirstMaxAtmNum == 0 &&
           s.Mol.CenterPointX == 0;
}

std::vector<std::string> Calls;

void RegisterRecordingHooks(Session& s) {
    Calls.clear();
    for (const char* name : {"SubstituteMethyl", "SubstituteSP2", "SubstituteSP1", "SubstitutePhenyl", "SubstituteOH",
                             "SubstituteFormyl", "SubstituteNH2", "SubstituteGlycosyl1", "SubstituteGlycosyl2",
                             "SubstituteGlycosyl3"})
        s.Modes.Substituents[name] = [name](Session&, int atom, int index) {
            Calls.push_back(std::string(name) + " " + std::to_string(atom) + " " + std::to_string(index));
        };
}

}  // namespace

TEST(SingleAtomEdits, FirstArmedModeActsOnlyWhileTheOtherWindowsAreClosed) {
    struct Case {
        const char* name;
        std::vector<const char*> checked;
        bool viewerOpen, closelyLocatedOpen;
        int atoms;              // atoms left
        std::string formShown;  // "" none
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"move atom before delete atom", {"DeleteAtom", "MoveAtom"}, false, false, 5, "Form19", {}},
        {"a substituent before delete atom", {"DeleteAtom", "AddOH"}, false, false, 5, "", {"SubstituteOH 2 0"}},
        {"delete atom before change atom", {"ChangeAtom", "DeleteAtom"}, false, false, 4, "", {}},
        {"change atom before add hydrogen", {"AddHydrogen", "ChangeAtom"}, false, false, 5, "Form13", {}},
        {"viewer 1 open", {"DeleteAtom"}, true, false, 5, "", {}},
        {"closely located atoms open", {"AddMethyl"}, false, true, 5, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        SingleMethane(s);
        RegisterRecordingHooks(s);
        for (const char* item : c.checked) s.Menu.SetChecked(item, true);
        s.Fmo.LSVRanges[0].Open = c.viewerOpen;
        s.Menu.SetEnabled("FindCloselyLocatedAtoms1", !c.closelyLocatedOpen);
        AtomPicked(s, 2);
        EXPECT_EQ(s.Mol.MaxAtmNum, c.atoms);
        const auto shown = s.recorded().FormsShown();
        EXPECT_EQ(shown.empty() ? "" : shown.back(), c.formShown);
        EXPECT_EQ(Calls, c.calls);
        EXPECT_EQ(s.Pick.PickedAtom, 0);
    }
}

TEST(SingleAtomEdits, DummyAtomIsRefusedWithTheFiveLines) {
    Session s;
    LoadMenuTable(s.Menu);
    Build(s, {{"C", 0, 0, 0}, {"C", 1.5, 0, 0}, {"C", 3, 0, 0}}, {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2})});
    s.Mol.AtomElement[1] = "Du";  // as a TER record leaves it
    s.Menu.SetChecked("DeleteAtom", true);
    MarkDerivedData(s);
    AtomPicked(s, 2);
    EXPECT_EQ(s.Mol.MaxAtmNum, 3);
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_EQ(s.scripted().messages[0],
              "Dummy atom cannot be deleted as usual atoms.\r\nTo delete it, save as (HETATM/CONECT) format PDB "
              "file\r\nand reload the file.\r\n\r\nOr use FMO > PDB Utilities > \"Delete TER Record Serial Number "
              "and Renumber\".");
    EXPECT_EQ(s.Mol.FirstMaxAtmNum, 3);  // nothing else happened
}

TEST(SingleAtomEdits, DeleteAndAddHydrogenResetAndSafetyModeEndsTheMode) {
    for (bool safety : {false, true}) {
        SCOPED_TRACE(safety);
        Session s;
        SingleMethane(s);
        s.Rebuild.SafetyMode = safety;
        s.Menu.SetChecked("DeleteAtom", true);
        MarkDerivedData(s);
        AtomPicked(s, 5);
        EXPECT_EQ(s.Mol.MaxAtmNum, 4);
        EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo -- Delete Atom");
        EXPECT_TRUE(DerivedDataCleared(s));
        EXPECT_EQ(s.Menu.Checked("DeleteAtom"), !safety);
        AtomPicked(s, 4);
        EXPECT_EQ(s.Mol.MaxAtmNum, safety ? 4 : 3);

        s.Menu.SetChecked("DeleteAtom", false);
        s.Menu.SetChecked("AddHydrogen", true);
        MarkDerivedData(s);
        const int before = s.Mol.MaxAtmNum;
        AtomPicked(s, 1);
        EXPECT_EQ(s.Mol.MaxAtmNum, before + 1);
        EXPECT_EQ(s.Mol.AtomElement.back(), "H");
        EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo -- Add Hydrogen");
        EXPECT_TRUE(DerivedDataCleared(s));
        EXPECT_EQ(s.Menu.Checked("AddHydrogen"), !safety);
    }
}

TEST(SingleAtomEdits, AddHydrogenIgnoresHydrogensFullAtomsAndNumbersPastTheModel) {
    Session s;
    LoadMenuTable(s.Menu);
    // Atom 1 with eight partners.
    std::vector<TestAtom> atoms = {{"S", 0, 0, 0}};
    const double d = 1.2;
    for (double x : {-d, d})
        for (double y : {-d, d})
            for (double z : {-d, d}) atoms.push_back({"F", x, y, z});
    Build(s, atoms,
          {Conect({1, 2, 3, 4, 5, 6, 7, 8, 9}), Conect({2, 1}), Conect({3, 1}), Conect({4, 1}), Conect({5, 1}),
           Conect({6, 1}), Conect({7, 1}), Conect({8, 1}), Conect({9, 1})});
    ASSERT_EQ(s.Mol.MaxAtmNum, 9);
    s.Menu.SetChecked("AddHydrogen", true);
    MarkDerivedData(s);
    AtomPicked(s, 1);
    EXPECT_EQ(s.Mol.MaxAtmNum, 9);
    // A number beyond the atoms (a bond number while bonds are picked).
    s.Pick.PickedAtom = 10;
    SingleAtomPicked(s);
    EXPECT_EQ(s.Mol.MaxAtmNum, 9);
    EXPECT_EQ(s.Mol.FirstMaxAtmNum, 3);

    Session h;
    SingleMethane(h);
    h.Menu.SetChecked("AddHydrogen", true);
    AtomPicked(h, 3);
    EXPECT_EQ(h.Mol.MaxAtmNum, 5);
    EXPECT_FALSE(h.Menu.Enabled("Undo1"));
}

TEST(SingleAtomEdits, SubstituentsCallTheirRoutineAndResetEvenWithoutASubstitution) {
    Session s;
    SingleMethane(s);
    RegisterRecordingHooks(s);
    s.Menu.SetChecked("AddMethyl", true);
    MarkDerivedData(s);
    AtomPicked(s, 1);  // a carbon: the routine decides, the reset runs
    EXPECT_EQ(Calls, std::vector<std::string>{"SubstituteMethyl 1 0"});
    EXPECT_TRUE(DerivedDataCleared(s));

    ResetEditButtons(s);
    s.Menu.SetChecked("AddGlycosyl", true);
    const std::pair<int, const char*> sugars[] = {{3, "SubstituteGlycosyl1 2 3"}, {8, "SubstituteGlycosyl1 2 8"},
                                                  {9, "SubstituteGlycosyl2 2 1"}, {16, "SubstituteGlycosyl3 2 4"}};
    for (auto [button, call] : sugars) {
        Calls.clear();
        s.Modes.GlycosylSugar = button;
        AtomPicked(s, 2);
        EXPECT_EQ(Calls, std::vector<std::string>{call});
    }
    // No sugar chosen: no call, the reset all the same.
    Calls.clear();
    s.Modes.GlycosylSugar = 0;
    MarkDerivedData(s);
    AtomPicked(s, 2);
    EXPECT_TRUE(Calls.empty());
    EXPECT_TRUE(DerivedDataCleared(s));
}

TEST(SingleAtomEdits, MissingSubstituentHookSaysSoAndChangesNothing) {
    Session s;
    SingleMethane(s);
    s.Modes.Substituents.erase("SubstituteNH2");  // the session registers every routine
    s.Menu.SetChecked("AddNH2", true);
    MarkDerivedData(s);
    const size_t mark = s.log.Count();
    AtomPicked(s, 2);
    const auto lines = s.log.Since(mark);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("SubstituteNH2"), std::string::npos);
    EXPECT_EQ(s.Mol.MaxAtmNum, 5);
    EXPECT_EQ(s.Mol.FirstMaxAtmNum, 3);
    EXPECT_TRUE(s.Mol.HasStationaryPoint);
}

TEST(SingleAtomEdits, MoveAtomOpensOnceAndAnotherPickStartsTheBarsAgain) {
    Session s;
    SingleMethane(s);
    s.Menu.SetChecked("MoveAtom", true);
    AtomPicked(s, 2);
    EXPECT_TRUE(s.MoveAtom.Visible);
    EXPECT_FALSE(s.MoveAtom.MoveAtomIdle);
    EXPECT_TRUE(s.Menu.Checked("ShowCoordinateAxis1"));
    s.MoveAtom.ScrollBar[0].Position = 40;
    s.MoveAtom.MoveAtomBar[0] = 40;
    s.MoveAtom.MoveAtomTotal[0] = 0.4;
    AtomPicked(s, 3);
    EXPECT_EQ(s.MoveAtom.MoveAtomSerial, 3);
    EXPECT_EQ(s.MoveAtom.MoveAtomIndex, 2);
    EXPECT_FALSE(s.MoveAtom.MoveAtomIdle);
    EXPECT_EQ(s.MoveAtom.ScrollBar[0].Position, 0);
    EXPECT_EQ(s.MoveAtom.ScrollBar[0].Edit, "0.0");
    EXPECT_EQ(s.MoveAtom.MoveAtomTotal[0], 0);
    EXPECT_EQ(s.recorded().FormsShown(), std::vector<std::string>{"Form19"});
    // A rebuild that replaces the model hides the window and ends the move.
    s.Menu.SetChecked("DeleteAtom", true);
    s.Menu.SetChecked("MoveAtom", false);
    AtomPicked(s, 5);
    EXPECT_FALSE(s.MoveAtom.Visible);
    EXPECT_TRUE(s.MoveAtom.MoveAtomIdle);
    EXPECT_EQ(s.MoveAtom.MoveAtomSerial, 0);
}
