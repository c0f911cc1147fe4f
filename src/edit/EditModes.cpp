#include "edit/EditModes.h"

#include "session/Session.h"
#include "edit/Picking.h"

namespace vx {

void ResetMeasurementButtons(Session& s) {
    for (auto name : kMeasurementItems) s.Menu.SetChecked(name, false);
}

void ResetEditButtons(Session& s) {
    for (auto name : kEditModeItems) {
        if (name == "UserDefined1" && s.Mol.EditPerformed) continue;
        s.Menu.SetChecked(name, false);
    }
    // The edit tool box (open while its menu item is disabled) mirrors the
    // checked edit item, so with none checked it shows no selection.
    s.Mol.EditModeActive = false;
}

namespace {
void SetLockableEnabled(Session& s, bool on) {
    for (auto name : kEditModeItems) {
        if (name == "UserDefined1" || name == "AlignFourAtoms1") continue;
        s.Menu.SetEnabled(name, on);
    }
}
}  // namespace

namespace {
void MeasurementClick(Session& s, std::string_view item) {
    ResetEditButtons(s);
    ResetSelectedAtom1234(s);
    if (!s.Menu.Checked(item)) return;
    for (auto name : kMeasurementItems)
        if (name != item) s.Menu.SetChecked(name, false);
}
}  // namespace

void InteratomicDistance1Click(Session& s) { MeasurementClick(s, "InteratomicDistance1"); }
void BondAngle1Click(Session& s) { MeasurementClick(s, "BondAngle1"); }
void DihedralAngle1Click(Session& s) { MeasurementClick(s, "DihedralAngle1"); }

void DisableEditButtons(Session& s) { SetLockableEnabled(s, false); }
void EnableEditButtons(Session& s) { SetLockableEnabled(s, true); }

}  // namespace vx
