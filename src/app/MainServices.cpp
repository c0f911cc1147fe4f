#include "app/MainServices.h"

#include "session/Session.h"

namespace vx {

void EraseWorksheetClick(Session& s) { s.log.Clear(); }

int EditToolBoxIndex(const MenuState& menu) {
    static constexpr const char* kEditItems[18] = {
        "MoveAtom",  "DeleteAtom", "ChangeAtom", "AddHydrogen", "MakeBond",  "DeleteBond",
        "MoveGroupAlongBond1", "MoveGroupwithAngleChange1", "RotateGroupAroundBond1", "AddMethyl", "AddSP2",
        "AddSP1",    "AddPhenyl",  "AddGlycosyl", "AddOH",      "AddFormyl", "AddNH2", "UserDefined1"};
    for (int k = 0; k < 18; ++k)
        if (menu.Checked(kEditItems[k])) return k;
    return -1;
}

std::optional<int> RefreshEditBox(const Session& s) {
    if (s.Menu.Enabled("ShowEditToolBox1")) return std::nullopt;
    return EditToolBoxIndex(s.Menu);
}

}  // namespace vx
