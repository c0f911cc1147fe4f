#include "app/LocalStructureMenu.h"

#include "app/Handover.h"
#include "fmo/local/LocalStructureDefiner.h"
#include "render/LocalStructureViewers.h"
#include "session/Session.h"

namespace vx {

void LocalStructureViewerClick(Session& s, int n) {
    if (s.Mol.MaxAtmNum <= 0 || n < 1 || n > kLocalViewers) return;
    const char* form = LocalViewerFormName(n);
    if (!FormAvailable(s, form)) {
        ToolNotBuiltYet(s, LocalViewerCaption(n));
        return;
    }
    OpenLocalViewer(s, n);
    s.ShowForm(form);
    if (!s.Modes.LSVControlOpen) {
        s.Fmo.LSVOpeningViewer = n;
        if (OpenForm(s, "Form105", "Local Structure Definer")) {
            s.Modes.LSVControlOpen = true;
            s.Scene.LocalViewerShowsSelection = true;
            s.Scene.ShowLocalBox = true;
            s.Scene.ShowFractioningPointBox = true;
        }
    }
    if (LocalDefinerForm* d = DefinerForm(s)) d->ViewerOpened(n);
}

void LocalStructureViewer1Click(Session& s) { LocalStructureViewerClick(s, 1); }
void LocalStructureViewer2Click(Session& s) { LocalStructureViewerClick(s, 2); }
void LocalStructureViewer3Click(Session& s) { LocalStructureViewerClick(s, 3); }
void LocalStructureViewer4Click(Session& s) { LocalStructureViewerClick(s, 4); }

void HighlightPDBResidueClick(Session& s) {
    if (!OpenForm(s, "Form102", "Residue Sequence Viewer")) return;
    s.Scene.ResidueHighlightActive = true;
    s.Menu.SetEnabled("HighlightPDBResidue", false);
}

}  // namespace vx
