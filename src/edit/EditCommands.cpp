#include "edit/EditCommands.h"

#include "edit/EditModes.h"
#include "edit/IsolatedAtoms.h"
#include "edit/PrincipalAxes.h"
#include "edit/WholeMolecule.h"
#include "session/CommandTable.h"

namespace vx {

void RegisterEditCommands(CommandTable& t) {
    t.Add("CompleteMissingBonds1", CompleteMissingBonds1Click);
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
    // Measurements
    t.Add("InteratomicDistance1", InteratomicDistance1Click);
    t.Add("BondAngle1", BondAngle1Click);
    t.Add("DihedralAngle1", DihedralAngle1Click);
}

}  // namespace vx
