#include "app/FmoMenu.h"

#include "app/Handover.h"
#include "common/Text.h"
#include "edit/EditModes.h"
#include "session/ModelNeeded.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {

namespace {

void ChooseVersion(Session& s, const char* version) {
    s.Set.FMOVersion = version;
    s.Menu.SetCaption("FMOInput1", "FMO " + s.Set.FMOVersion + " (Gamess) Control Panel");
}

}  // namespace

std::string DummyAtomMessage(int n) {
    return "Atom #" + IntToStr(n) +
           " exists as dummy atom.\r\n\r\nDummy atom should be deleted before any calculation.\r\nBut it cannot be "
           "deleted as usual atoms.\r\n\r\nTo delete it, save as (HETATM/CONECT) format PDB file\r\nand reload the "
           "file.\r\n\r\nOr use " + MenuItemPath("DeleteTERrecordserialnumberandRenumber1") + ".";
}

void FMOInput1Click(Session& s) {
    const Molecule& m = s.Mol;
    if (!ModelLoadedFor(s, "opening the FMO control panel")) return;
    ResetEditButtons(s);
    for (int i = 0; i < m.MaxAtmNum; ++i)
        if (m.AtomElement[size_t(i)] == "Du") {
            s.prompt().Message(DummyAtomMessage(i + 1));
            return;
        }
    const FmoPanelPrefill p = FmoPanelFor(s);
    if (!OpenForm(s, p.FormName, "FMO " + s.Set.FMOVersion + " (Gamess) Control Panel")) return;
    s.Windows.FMOPanelOpen = true;
    s.Menu.SetEnabled("FMOInput1", false);
}

void UseFMO41GUI1Click(Session& s) { ChooseVersion(s, "4.1"); }
void UseFMO53GUI1Click(Session& s) { ChooseVersion(s, "5.3"); }
void UseFMO54GUI1Click(Session& s) { ChooseVersion(s, "5.4"); }
void UseFMO55GUI1Click(Session& s) { ChooseVersion(s, "5.5"); }

void MakeFMODifferenceFile1Click(Session& s) {
    if (OpenForm(s, "Form120", "Make FMO Output Difference")) s.Menu.SetEnabled("MakeFMODifferenceFile1", false);
}

}  // namespace vx
