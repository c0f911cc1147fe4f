/*
 * Builds a two-molecule model from dropped files through two windows whose state is kept in
 * s.Load.Two. Drops and deletions edit a window's list and set its load button; the load handlers
 * then pass the names to LoadOneFile and LoadAndMergeSecond. The append window merges one file
 * after the model on the screen and closes itself on success, while the comparison window pairs
 * two files or works through a longer list one by one. Opening a window disables its menu entries
 * until it is closed, and the drop, delete, load and close handlers do nothing without an open
 * window.
 */
#include "io/TwoMoleculeDrop.h"

#include <algorithm>

#include "io/LoadDispatch.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "io/SecondMolecule.h"
#include "io/SecondPlacement.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr size_t kMostListed = 100;

// A button disabled while its handler runs is enabled again on every way out.
struct ButtonBusy {
    // A reference into the form, so the form object must outlive this guard.
    bool& enabled;
    explicit ButtonBusy(bool& e) : enabled(e) { enabled = false; }
    ~ButtonBusy() { enabled = true; }
};

// Placement window for a fresh two-molecule model, unless the substituent
// mode or the comparison mode is on.
void OfferPlacement(Session& s) {
    if (!s.Menu.Checked("UserDefined1") && !s.Load.Two.ComparisonMode) AdjustRelativeDistance1Click(s);
}

// Null when the window was never opened or has been closed. A closed form stays in the optional
// until the next opening replaces it, so testing the optional alone is not enough.
CompareDropForm* Compare(Session& s) {
    auto& f = s.Load.Two.Form111;
    return f && !f->Closed ? &*f : nullptr;
}

AppendDropForm* Append(Session& s) {
    auto& f = s.Load.Two.Form133;
    return f && !f->Closed ? &*f : nullptr;
}

// A comparison needs exactly two names, a listing at least one. Call it after each change of the
// list.
void SetCompareLoadEnabled(CompareDropForm& f) {
    f.Button1Enabled = f.NF == 2 ? f.ListBox1.size() == 2 : !f.ListBox1.empty();
}

void OpenCompare(Session& s, CompareDropForm f) {
    // Both entries share Form111, so opening either set-up blocks the other until CompareClose; a
    // second opening would replace the form and its list.
    s.Menu.SetEnabled("LoadTwoFilesforGeometryComparison1", false);
    s.Menu.SetEnabled("LoadOneFileforGeometricInformation1", false);
    s.Load.Two.Form111 = std::move(f);
    s.ShowForm("Form111");
}

}  // namespace

bool LoadOneFile(Session& s, const std::string& path) {
    // The atom count alone can't prove success, since an earlier model may still be there. Only a
    // changed count of committed loads shows that this file was taken.
    const long before = s.Load.CommittedLoads;
    s.Load.CurrentFileName = path;
    SelectLoadEngine(s);
    return s.Load.CommittedLoads != before && s.Mol.MaxAtmNum > 0;
}

void RunDumpGeometry(Session& s) {
    if (s.Load.Two.DumpGeometry) s.Load.Two.DumpGeometry(s);
    else s.log.Add("### Geometry Dump : the geometry dump is not available yet. ###");
}

// ---- "Load and Append Another Molecule" ------------------------------------------------

void RendezvousClick(Session& s) {
    s.Menu.SetEnabled("Rendezvous", false);
    s.Menu.SetEnabled("Rendezvous2", false);
    s.Load.Two.Form133.emplace();
    s.ShowForm("Form133");
}

void AppendDropFiles(Session& s, const std::vector<std::string>& paths) {
    AppendDropForm* f = Append(s);
    if (!f || paths.empty()) return;
    f->ListBox1 = {paths.front()};
    f->Button1Enabled = f->ListBox1.size() == 1;
}

void AppendDelete(Session& s) {
    if (AppendDropForm* f = Append(s)) {
        f->ListBox1.clear();
        f->Button1Enabled = false;
    }
}

void AppendLoad(Session& s) {
    AppendDropForm* f = Append(s);
    if (!f || f->ListBox1.empty()) return;
    const std::string path = f->ListBox1.front();
    // Both names belong to the first molecule and are put back after the merge.
    const std::string kept = s.Load.CurrentFileName, keptSave = s.Load.SaveFileName;
    bool merged = false;
    {
        // The inner block ends the guard before the placement and closing steps, and also covers
        // the early return.
        const ButtonBusy busy(f->Button1Enabled);
        if (s.Mol.MaxAtmNum <= 0) {
            s.prompt().Message("Load a molecule first: another molecule is appended to the one on the screen.");
            return;
        }
        merged = LoadAndMergeSecond(s, path);
        s.Load.CurrentFileName = kept;
    }
    // After a failed merge the window stays open with its file listed, so the user can try again
    // or delete it.
    if (!merged) return;
    OfferPlacement(s);
    s.FormPaint();
    s.Menu.SetEnabled("AlignFourAtoms1", true);
    s.Load.CurrentFileName = kept;
    // The model carries the first molecule's file: its caption, and "Save"
    // as it was before the append (never the appended file).
    SetCaptionToFile(s, s.Load.Two.FirstMoleculeFile);
    s.Load.SaveFileName = keptSave;
    AppendClose(s);
}

void AppendClose(Session& s) {
    AppendDropForm* f = Append(s);
    if (!f) return;
    s.Menu.SetEnabled("Rendezvous", true);
    s.Menu.SetEnabled("Rendezvous2", true);
    // Only a flag is set and the form is kept, so references to its fields stay valid if it closes
    // during a load.
    f->Closed = true;
}

// ---- the comparison window -------------------------------------------------------------

void LoadTwoFilesforGeometryComparison1Click(Session& s) {
    s.Load.Two.ComparisonMode = true;
    CompareDropForm f;
    f.NF = 2;
    f.Caption = "Load Two Files for Geometric Comparison";
    f.Label1 = kCompareLabel1;
    f.Label3 = kCompareLabel3;
    f.LegendVisible = true;
    OpenCompare(s, std::move(f));
    s.Load.Two.GeometricInformationMode = false;
}

void LoadOneFileforGeometricInformation1Click(Session& s) {
    CompareDropForm f;
    // Any value but 2 selects the listing set-up. The 10 is no limit: CompareDropFiles accepts up
    // to kMostListed names.
    f.NF = 10;
    f.Caption = "Load File(s) for Geometric Information";
    f.Label1 = "Drag-and-drop molecular structure files to the above box.";
    f.Label3 = "Tripos mol2, Tinker XYZ, GAMESS output, Gaussian output, CIF.";
    f.Button1Caption = "Load and Dump";
    f.LegendVisible = false;
    OpenCompare(s, std::move(f));
    s.Load.Two.GeometricInformationMode = true;
}

void CompareDropFiles(Session& s, const std::vector<std::string>& paths) {
    CompareDropForm* f = Compare(s);
    if (!f) return;
    // Names past the limit are ignored. With NF = 2 and one name listed, a drop of three files
    // adds the first and leaves out the other two.
    const size_t most = f->NF == 2 ? 2 : kMostListed;
    for (const std::string& p : paths) {
        if (f->ListBox1.size() >= most) break;
        f->ListBox1.push_back(p);
    }
    // Selected must stay as long as ListBox1, so every change of the list resizes it and clears
    // the selection.
    f->Selected.assign(f->ListBox1.size(), false);
    SetCompareLoadEnabled(*f);
}

void CompareDeleteSelected(Session& s, const std::vector<int>& rows) {
    CompareDropForm* f = Compare(s);
    if (!f) return;
    // Rows are marked first and removed in one pass, so the indices keep their meaning and
    // duplicates or out-of-range rows do no harm. Rows 0, 2, 2 and 9 of A, B, C leave B.
    std::vector<bool> drop(f->ListBox1.size(), false);
    for (int r : rows)
        if (r >= 0 && size_t(r) < drop.size()) drop[size_t(r)] = true;
    StringList kept;
    for (size_t i = 0; i < f->ListBox1.size(); ++i)
        if (!drop[i]) kept.push_back(f->ListBox1[i]);
    f->ListBox1 = std::move(kept);
    f->Selected.assign(f->ListBox1.size(), false);
    SetCompareLoadEnabled(*f);
}

void CompareDeleteAll(Session& s) {
    if (CompareDropForm* f = Compare(s)) {
        f->ListBox1.clear();
        f->Selected.clear();
        f->Button1Enabled = false;
    }
}

void CompareLoad(Session& s) {
    CompareDropForm* f = Compare(s);
    // The guard below clears this flag, so a second click during a running load returns here.
    if (!f || !f->Button1Enabled) return;
    // A copy, so changes to the window's list while files load do not disturb the loop.
    const StringList names = f->ListBox1;
    const ButtonBusy busy(f->Button1Enabled);
    if (f->NF == 2) {
        if (names.size() < 2) return;
        if (!LoadOneFile(s, names[0])) {
            s.log.Add(NotLoadableMessage(names[0]));
            s.prompt().Message(NotLoadableMessage(names[0]));
            return;
        }
        if (!LoadAndMergeSecond(s, names[1])) return;
        Molecule& m = s.Mol;
        s.Menu.SetEnabled("DumpDiff1", true);
        // True when both molecules have the same number of atoms: 24 in all with 12 in the first
        // gives 12 == 12. The fit and the RMSD are offered only then, and the bond records are
        // compared only then.
        if (m.MaxAtmNum - m.FirstMaxAtmNum == m.FirstMaxAtmNum) {
            s.Menu.SetEnabled("LeastSquaresFit1", true);
            s.Menu.SetEnabled("CalculateRMSD1", true);
            if (IdenticalConectRecord(m)) {
                s.log.Add("*** Two molecules have identical CONECT record in PDB. ***");
                s.Menu.SetEnabled("DumpDiff2", true);
            }
        }
        s.Menu.SetEnabled("AlignFourAtoms1", true);
        OfferPlacement(s);
        // The pair is no file's model: "Save" would overwrite the second file.
        UnbindSave(s);
        return;
    }
    // A file that fails is skipped and the next one is still tried.
    for (const std::string& name : names) {
        if (!LoadOneFile(s, name)) {
            s.log.Add(NotLoadableMessage(name));
            s.prompt().Message(NotLoadableMessage(name));
            continue;
        }
        // The same file is merged onto itself, so the dump gets a model whose two halves come from
        // one source.
        if (!LoadAndMergeSecond(s, name)) continue;
        s.Menu.SetChecked("ShowCoordinateAxis1", true);
        s.Menu.SetEnabled("DumpDiff1", true);
        if (IdenticalConectRecord(s.Mol)) s.Menu.SetEnabled("DumpDiff2", true);
        UnbindSave(s);
        // Set before the dump, which reads its pairing mode from the session.
        s.Load.Two.DumpDiffMode = true;
        RunDumpGeometry(s);
    }
}

void CompareClose(Session& s) {
    CompareDropForm* f = Compare(s);
    if (!f) return;
    s.Menu.SetEnabled("LoadTwoFilesforGeometryComparison1", true);
    s.Menu.SetEnabled("LoadOneFileforGeometricInformation1", true);
    s.Load.Two.GeometricInformationMode = false;
    f->Closed = true;
}

}  // namespace vx
