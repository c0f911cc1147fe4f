/*
 * Checks the bulk operations on the mode items directly, without menu commands: the resets work on
 * the checked marks and the edit flag, while disabling and enabling work on the enabled state, and
 * each has its own exceptions.
 */
#include <gtest/gtest.h>

#include "session/Session.h"
#include "edit/EditModes.h"

using namespace vx;

TEST(EditModes, ResetUnchecksEveryEditItemButNotTheMeasurements) {
    Session s;
    for (auto name : kEditModeItems) s.Menu.SetChecked(name, true);
    s.Menu.SetChecked("BondAngle1", true);
    s.Mol.EditModeActive = true;
    ResetEditButtons(s);
    for (auto name : kEditModeItems) EXPECT_FALSE(s.Menu.Checked(name)) << name;
    EXPECT_TRUE(s.Menu.Checked("BondAngle1"));
    EXPECT_FALSE(s.Mol.EditModeActive);
    ResetMeasurementButtons(s);
    EXPECT_FALSE(s.Menu.Checked("BondAngle1"));
}

TEST(EditModes, UserDefinedSubstituentSurvivesItsOwnRebuilds) {
    Session s;
    s.Menu.SetChecked("UserDefined1", true);
    s.Menu.SetChecked("AddOH", true);
    // With an edit performed, the reset spares UserDefined1 but still unchecks AddOH; the first
    // test, which does not set this flag, expects UserDefined1 to be cleared too.
    s.Mol.EditPerformed = true;
    ResetEditButtons(s);
    EXPECT_TRUE(s.Menu.Checked("UserDefined1"));
    EXPECT_FALSE(s.Menu.Checked("AddOH"));
}

TEST(EditModes, DisableLeavesSubstituentAndAlignAlone) {
    Session s;
    s.Menu.SetEnabled("AlignFourAtoms1", false);
    DisableEditButtons(s);
    int disabled = 0;
    for (auto name : kEditModeItems) disabled += s.Menu.Enabled(name) ? 0 : 1;
    EXPECT_EQ(disabled, 21);  // the twenty, plus "Align Four Atoms" disabled before
    EXPECT_TRUE(s.Menu.Enabled("UserDefined1"));
    EnableEditButtons(s);
    EXPECT_TRUE(s.Menu.Enabled("MoveAtom"));
    // Enabling must not touch the align item, which was disabled before the call.
    EXPECT_FALSE(s.Menu.Enabled("AlignFourAtoms1"));
}
