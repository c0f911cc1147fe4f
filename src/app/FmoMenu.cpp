#include "app/FmoMenu.h"

#include <filesystem>

#include "app/Handover.h"
#include "common/Text.h"
#include "edit/EditModes.h"
#include "session/Session.h"

namespace vx {

namespace {

void ChooseVersion(Session& s, const char* version) {
    s.Set.FMOVersion = version;
    s.Menu.SetCaption("FMOInput1", "FMO " + s.Set.FMOVersion + " (Gamess) Control Panel");
}

}  // namespace

FmoPanelPrefill FmoPanelFor(const Session& s) {
    const Settings& t = s.Set;
    FmoPanelPrefill p;
    const auto place = [&p](const char* form, int width, int height, int top, int left) {
        p.FormName = form;
        p.Width = width;
        p.Height = height;
        p.Top = top;
        p.Left = left;
    };
    if (t.FMOVersion == "4.1") place("Form140", t.F140_W1, t.F140_H1, t.F140_T, t.F140_L);
    else if (t.FMOVersion == "5.3") place("Form103", t.F103_W1, t.F103_H, t.F103_T, t.F103_L);
    else if (t.FMOVersion == "5.4") place("Form154", t.F154_W1, t.F154_H, t.F154_T, t.F154_L);
    else place("Form156", t.F156_W1, t.F156_H, t.F156_T, t.F156_L);
    p.Edit2 = std::filesystem::path(s.Load.CurrentFileName).filename().string();
    p.Edit6 = IntToStr(t.NumNodes);
    p.Edit7 = IntToStr(t.NumCPU);
    p.Edit1 = IntToStr(t.MemPerNode);
    if (s.Mol.MaxAtmNum > 500) p.RadioGroup3 = 1;
    return p;
}

std::string DummyAtomMessage(int n) {
    return "Atom #" + IntToStr(n) +
           " exists as dummy atom.\r\n\r\nDummy atom should be deleted before any calculation.\r\nBut it cannot be "
           "deleted as usual atoms.\r\n\r\nTo delete it, save as (HETATM/CONECT) format PDB file\r\nand reload the "
           "file.\r\n\r\nOr use FMO menu > PDB Utilities > Delete TER Record...";
}

void FMOInput1Click(Session& s) {
    const Molecule& m = s.Mol;
    if (m.MaxAtmNum < 1) return;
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
