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

namespace {

// A path's file name without folder ("/" or "\") and without its extension.
std::string BareFileName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

std::string Entry(const StringList& l, size_t i) { return i < l.size() ? l[i] : std::string(); }

}  // namespace

ResidueSequencePrefill ResidueSequenceFor(const Session& s) {
    const Molecule& m = s.Mol;
    ResidueSequencePrefill p;
    for (size_t i = 0; i < m.ResSeqPDB.size(); ++i) {
        p.ComboBox1.push_back(m.ResSeqPDB[i]);
        p.ComboBox2.push_back(Entry(m.ResNamePDB, i));
        p.ComboBox3.push_back(Entry(m.HighlightResidueList, i));
    }
    if (!p.ComboBox1.empty()) p.ItemIndex = 0;
    p.Edit1 = Entry(m.ResNamePDB, 0);
    p.Edit2 = Entry(m.HighlightResidueList, 0);
    p.Edit3 = BareFileName(s.Load.CurrentFileName);
    p.Button1Enabled = p.ComboBox1.size() > 1;
    return p;
}

void HighlightPDBResidueClick(Session& s) {
    if (!OpenForm(s, "Form102", "Residue Sequence Viewer")) return;
    s.Scene.ResidueHighlightActive = true;
    s.Menu.SetEnabled("HighlightPDBResidue", false);
}

}  // namespace vx
