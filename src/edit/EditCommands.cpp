/*
 * Binds the names of the editing and measuring menu items to the functions that carry them out, so
 * that a command can be found by name in the table. Handlers that need nothing but the session are
 * registered directly. The edit modes share one function that must be told which item was clicked,
 * so each of them is wrapped in a small lambda supplying its name. Nothing is executed here apart
 * from the registration itself.
 */
#include "edit/EditCommands.h"

#include "edit/AtomRenumbering.h"
#include "edit/EditModes.h"
#include "edit/EditToolBox.h"
#include "edit/IsolatedAtoms.h"
#include "edit/PrincipalAxes.h"
#include "edit/WholeMolecule.h"
#include "session/CommandTable.h"

namespace vx {

void RegisterEditCommands(CommandTable& t) {
    t.Add("CompleteMissingBonds1", CompleteMissingBonds1Click);
    t.Add("ReassignAtomNumbers", ReassignAtomNumbersClick);
    // Whole-molecule transforms
    t.Add("MoveToCenter1", Movetocenter1Click);
    t.Add("Movespecifiedatomtocenter1", Movespecifiedatomtocenter1Click);
    t.Add("ConverttoEnantiomer1", ConverttoEnantiomer1Click);
    t.Add("ReflectioninYZPlanemirrorimage1", ReflectioninYZPlanemirrorimage1Click);
    t.Add("ReflectioninZXPlanemirrorimage1", ReflectioninZXPlanemirrorimage1Click);
    t.Add("ToPrincipalAxes", ToPrincipalAxesClick);
    t.Add("AdjusttoXYPlane", AdjusttoXYPlaneClick);
    t.Add("AdjusttoXZPlane", AdjusttoXZPlaneClick);
    t.Add("AdjusttoYZPlanesigmavplane1", AdjusttoYZPlanesigmavplane1Click);
    t.Add("AdjusttoXAxisprincipalrotationaxis1", AdjusttoXAxisprincipalrotationaxis1Click);
    t.Add("AdjusttoYXLine1", AdjusttoYXLine1Click);
    // Edit modes: each item's handler runs after the item checked or unchecked itself
    t.Add("MoveAtom", [](Session& s) { EditModeItemClick(s, "MoveAtom"); });
    // The name is given twice because the handler receives only the session. EditModeItemClick
    // looks its argument up in its own mode table and returns silently when it is not there, so a
    // misspelt argument would leave an item that does nothing.
    t.Add("DeleteAtom", [](Session& s) { EditModeItemClick(s, "DeleteAtom"); });
    t.Add("ChangeAtom", [](Session& s) { EditModeItemClick(s, "ChangeAtom"); });
    t.Add("AddHydrogen", [](Session& s) { EditModeItemClick(s, "AddHydrogen"); });
    t.Add("MakeBond", [](Session& s) { EditModeItemClick(s, "MakeBond"); });
    t.Add("DeleteBond", [](Session& s) { EditModeItemClick(s, "DeleteBond"); });
    t.Add("MoveGroupAlongBond1", [](Session& s) { EditModeItemClick(s, "MoveGroupAlongBond1"); });
    t.Add("MoveGroupwithAngleChange1", [](Session& s) { EditModeItemClick(s, "MoveGroupwithAngleChange1"); });
    t.Add("RotateGroupAroundBond1", [](Session& s) { EditModeItemClick(s, "RotateGroupAroundBond1"); });
    // From here to UserDefined1 the items are substituents: they enable no atom fields, and
    // switching one on logs which atom to click next.
    t.Add("AddMethyl", [](Session& s) { EditModeItemClick(s, "AddMethyl"); });
    t.Add("AddSP2", [](Session& s) { EditModeItemClick(s, "AddSP2"); });
    t.Add("AddSP1", [](Session& s) { EditModeItemClick(s, "AddSP1"); });
    t.Add("AddPhenyl", [](Session& s) { EditModeItemClick(s, "AddPhenyl"); });
    // This mode also opens the glycosyl window, which EditModeItemClick does before it handles the
    // mode.
    t.Add("AddGlycosyl", [](Session& s) { EditModeItemClick(s, "AddGlycosyl"); });
    t.Add("AddOH", [](Session& s) { EditModeItemClick(s, "AddOH"); });
    t.Add("AddFormyl", [](Session& s) { EditModeItemClick(s, "AddFormyl"); });
    t.Add("AddNH2", [](Session& s) { EditModeItemClick(s, "AddNH2"); });
    t.Add("UserDefined1", [](Session& s) { EditModeItemClick(s, "UserDefined1"); });
    // The three "Modify" modes collect 2, 3 and 4 atoms in this order and are not shown in the
    // tool box.
    t.Add("ModifyBondLength1", [](Session& s) { EditModeItemClick(s, "ModifyBondLength1"); });
    t.Add("ModifyBondAngle1", [](Session& s) { EditModeItemClick(s, "ModifyBondAngle1"); });
    t.Add("ModifyDihedralAngle", [](Session& s) { EditModeItemClick(s, "ModifyDihedralAngle"); });
    // Registered directly, since EditModeItemClick would only forward this item to the same
    // function.
    t.Add("AlignFourAtoms1", AlignFourAtoms1Click);
    t.Add("EnableSafetyMode1", EnableSafetyMode1Click);
    t.Add("ShowEditToolBox1", ShowEditToolBox1Click);
    // Measurements
    t.Add("InteratomicDistance1", InteratomicDistance1Click);
    // The measurement handlers switch the edit modes off, and the edit handlers switch the
    // measurements off, so the two kinds replace each other.
    t.Add("BondAngle1", BondAngle1Click);
    t.Add("DihedralAngle1", DihedralAngle1Click);
}

}  // namespace vx
