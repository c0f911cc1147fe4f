/*
 * Puts each window opening of the outside-program menu behind its own guard. Gaussian and the two
 * layer commands change their flags only once OpenForm has succeeded, while the plain openers
 * leave that handling to OpenFormDisabling. The probe window differs: it is created first, its
 * memos are filled, and it is shown last.
 */
#include "app/OutsideCommands.h"

#include "app/Handover.h"
#include "common/FileText.h"
#include "edit/EditModes.h"
#include "io/LoaderCommon.h"
#include "nbo/ProbePlacement.h"
#include "results/surfaces/ElDensPotViewer.h"
#include "results/surfaces/MsmsOptions.h"
#include "session/ModelNeeded.h"
#include "session/Session.h"

namespace vx {

NedaPrefill MakeNedaPrefill(const Session& s) {
    NedaPrefill p;
    // Order is kept and blank entries are dropped, so "A", "", "B" gives two keyword lines.
    for (const std::string& l : s.Set.FireflyLines)
        if (!l.empty()) p.FireflyKeywords.push_back(l);
    for (const std::string& l : s.Set.AdditionalLines)
        if (!l.empty()) p.AdditionalKeywords.push_back(l);
    return p;
}

void Gaussian1Click(Session& s) {
    // If the form does not open, the flag stays as it was and the menu item remains usable for
    // another try.
    if (!OpenForm(s, "Form36", "Gaussian Input")) return;
    s.Outside.GaussianWindowOpen = true;
    s.Menu.SetEnabled("Gaussian1", false);
}

void ONIOMLayers1Click(Session& s) {
    if (!FormAvailable(s, "Form48")) {
        ToolNotBuiltYet(s, "ONIOM Layers");
        return;
    }
    // Edit modes are reset only after the availability check, so an unavailable window leaves the
    // current mode alone. The pick mode follows a successful opening; otherwise it would be on
    // with no window to receive the picks.
    ResetEditButtons(s);
    if (OpenForm(s, "Form48", "ONIOM Layers")) s.PickConsumers.OniomPickMode = true;
}

void SIMOMMLayers1Click(Session& s) {
    if (!FormAvailable(s, "Form101")) {
        ToolNotBuiltYet(s, "SIMOMM Layers");
        return;
    }
    ResetEditButtons(s);
    if (OpenForm(s, "Form101", "SIMOMM Layers")) s.Scene.SimommPickMode = true;
}

void NEDAPAA1Click(Session& s) {
    ProbePlacementForm* f = OpenProbeWindow(s, false);
    // A null form means there is nothing to fill or show.
    if (!f) return;
    NedaPrefill p = MakeNedaPrefill(s);
    f->Memo2 = std::move(p.FireflyKeywords);
    f->Memo1 = std::move(p.AdditionalKeywords);
    s.ShowForm("Form145");
}

void Msms1Click(Session& s) {
    if (!ModelLoadedFor(s, "making a molecular surface with MSMS")) return;
    if (MakeMsmsOptionsForm(s)) s.ShowForm("Form14");
}

void ElDensandElPot1Click(Session& s) { OpenElDensPotViewer(s); }

void CompleteMissingH1Click(Session& s) {
    if (!ModelLoadedFor(s, "completing missing hydrogen atoms")) return;
    OpenFormDisabling(s, "Form114", "CompleteMissingH1", "Completion of Missing Hydrogen");
}

void GaussianUtilities1Click(Session& s) { OpenFormDisabling(s, "Form37", "GaussianUtilities1", "Gaussian Utilities"); }
void AMBERInputFileMaker1Click(Session& s) {
    OpenFormDisabling(s, "Form60", "AMBERInputFileMaker1", "TINKER-AMBER/CHARMM/OPLSAAL Input File Maker");
}
void GaussianAMBERUtility1Click(Session& s) {
    OpenFormDisabling(s, "Form143", "GaussianAMBERUtility1", "Gaussian/AMBER Utility for Polypeptide");
}
void NBOonSESUtilities1Click(Session& s) {
    OpenFormDisabling(s, "Form144", "NBOonSESUtilities1", "Gaussian NBO/PAA Visualizer");
}
void FireflyNEDAPAAUtility1Click(Session& s) {
    OpenFormDisabling(s, "Form146", "FireflyNEDAPAAUtility1", "Firefly NEDA/PAA Visualizer");
}

}  // namespace vx
