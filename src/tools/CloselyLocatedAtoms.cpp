/*
 * Finds the atoms nearer to a chosen reference than a set distance and keeps the results in the
 * session, where a form record holds the inputs and grid rows and a viewer record holds a small
 * copy of the scene. FindCLA reads the inputs, runs the search, fills the rows and then has
 * RefreshCLA build the viewer's snapshot, which the PDB writer later turns into lines. Changing
 * the distance or the reference switches saving off until a search succeeds again. Atom numbers
 * count from 1 and array positions from 0, so array lookups subtract one.
 */
#include "tools/CloselyLocatedAtoms.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "common/FileText.h"
#include "edit/EditModes.h"
#include "edit/TypedEdits.h"
#include "model/Connectivity.h"
#include "render/ViewMath.h"
#include "session/ModelNeeded.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kItem = "FindCloselyLocatedAtoms1";

// The smallest of the atom count and the four array lengths, so an index below it is valid in each
// of these arrays; a negative count becomes 0.
int CoordinateCount(const Molecule& m) {
    return std::max(0, std::min<int>(m.MaxAtmNum, int(std::min({m.AtomX.size(), m.AtomY.size(), m.AtomZ.size(),
                                                                   m.AtomElement.size()}))));
}

// A whole number of 1 .. count, or 0.
int AtomNumber(const std::string& text, int count) {
    const std::string t = Trim(text);
    int n = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), n);
    // The whole text must be used up: "12a" stops at the a, and empty text or a number too large
    // for int fails as well. Zero is free to mean no atom because numbering starts at 1.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || n < 1 || n > count) return 0;
    return n;
}

StringList NumberItems(int count) {
    StringList items;
    items.reserve(size_t(std::max(count, 0)));
    for (int n = 1; n <= count; ++n) items.push_back(IntToStr(n));
    return items;
}

void SelectReference(Session& s, CloselyLocatedForm& f, int number) {
    f.ComboText = IntToStr(number);
    f.ItemIndex = number - 1;
    s.Scene.CloseContactAtomIndex = f.ItemIndex;
}

void ViewerChanged(Session& s) { ++s.Tools.Viewer.Generation; }

}  // namespace

// The result points into the session's own record, so it has to be fetched again after a call that
// may close or replace the form.
CloselyLocatedForm* ClaForm(Session& s) {
    auto& f = s.Tools.Form121;
    return f && !f->Closed && s.Windows.CloselyLocatedAtomsOpen ? &*f : nullptr;
}

void FindCloselyLocatedAtoms1Click(Session& s) {
    if (!ModelLoadedFor(s, "finding closely located atoms") || ClaForm(s)) return;
    CloselyLocatedForm f;
    f.ComboItems = NumberItems(s.Mol.MaxAtmNum);
    // The form is stored first because SelectReference writes to the stored record, not to the
    // local one, which has been moved from.
    s.Tools.Form121 = std::move(f);
    SelectReference(s, *s.Tools.Form121, 1);
    s.Windows.CloselyLocatedAtomsOpen = true;
    s.Modes.CloselyLocatedPanel = ModePanel{};
    s.Modes.CloselyLocatedPanel.ButtonEnabled = true;
    s.Menu.SetEnabled(kItem, false);
    ResetEditButtons(s);
    s.ShowForm("Form121");
    s.FormPaint();
}

std::vector<ClaHit> CloselyLocatedAtoms(const Molecule& m, int reference, double maxD, bool includeBonded) {
    std::vector<ClaHit> hits;
    const int n = CoordinateCount(m);
    if (reference < 1 || reference > n) return hits;
    const size_t r = size_t(reference - 1);
    const double rx = m.AtomX[r], ry = m.AtomY[r], rz = m.AtomZ[r];
    for (int i = 0; i < n; ++i) {
        if (size_t(i) == r) continue;
        const double dx = m.AtomX[size_t(i)] - rx, dy = m.AtomY[size_t(i)] - ry, dz = m.AtomZ[size_t(i)] - rz;
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Written as a negated test so that a distance which is not a number is left out too. The
        // limit itself is excluded: with 3.5, an atom at exactly 3.5 is not listed.
        if (!(maxD > d)) continue;
        if (!includeBonded) {
            // Only the listed atom's own partners are looked at.
            const int col = ConRecColumn(m, i + 1);
            bool bonded = false;
            for (size_t k = 1; k <= 8 && !bonded; ++k) bonded = ConRecAt(m, k, col) == reference;
            if (bonded) continue;
        }
        hits.push_back({i + 1, d});
    }
    return hits;
}

void FindCLA(Session& s) {
    CloselyLocatedForm* f = ClaForm(s);
    if (!f) return;
    f->FindEnabled = f->SaveAsEnabled = f->SavePdbEnabled = false;
    const int reference = AtomNumber(f->ComboText, CoordinateCount(s.Mol));
    if (reference == 0) {
        s.prompt().Message("\"" + Trim(f->ComboText) + "\" is not an atom number of this model (1 to " +
                           IntToStr(s.Mol.MaxAtmNum) + ").");
        f->FindEnabled = true;
        return;
    }
    // The box and the viewer take the reference the grid is computed for.
    SelectReference(s, *f, reference);
    const std::vector<ClaHit> hits = CloselyLocatedAtoms(s.Mol, reference, f->MaxD, f->IncludeBonded);
    f->Rows.clear();
    f->FoundAtoms.clear();
    f->Found = int(hits.size());
    if (hits.empty()) {
        // One blank row stands in for an empty result, so the number of hits must be taken from
        // Found and not from the row count.
        f->Rows.push_back({"", "", "", ""});
    } else {
        f->Rows.reserve(hits.size());
        for (size_t r = 0; r < hits.size(); ++r) {
            const int atom = hits[r].Atom;
            f->FoundAtoms.push_back(atom);
            f->Rows.push_back({IntToStr(int64_t(r + 1)), FormatInt(atom, 10), s.Mol.AtomElement[size_t(atom - 1)],
                               FormatFixed(hits[r].Distance, 10, 2)});
        }
        // The viewer is brought up only when something was found; after an empty search its
        // visibility and its button stay as they were.
        f->ViewerButtonEnabled = true;
        s.Tools.Viewer.Visible = true;
        f->ViewerButtonCaption = "Close Viewer";
    }
    RefreshCLA(s);
    f->FindEnabled = f->SaveAsEnabled = f->SavePdbEnabled = true;
}

// Rebuilds the whole snapshot from the form's found atoms and the model, reusing the old buffers.
// With no open form the atom list is empty, so the snapshot ends up empty too.
void RefreshCLA(Session& s) {
    ClaViewerState& v = s.Tools.Viewer;
    const CloselyLocatedForm* f = ClaForm(s);
    const Molecule& m = s.Mol;
    DisplaySnapshot& snap = v.Snapshot;
    v.AtomNumbers.clear();
    if (f) v.AtomNumbers = f->FoundAtoms;
    const int count = CoordinateCount(m);
    v.RefAtom = f && f->ItemIndex >= 0 && f->ItemIndex < count ? f->ItemIndex + 1 : 0;
    // The reference goes last, after the found atoms, which keeps the other entries in step with
    // the grid rows: row 1 is entry 0.
    if (v.RefAtom > 0) v.AtomNumbers.push_back(v.RefAtom);
    const size_t n = v.AtomNumbers.size();
    snap.SnapAtomCount = int(n);
    snap.SnapBondCapacity = int(4 * n);
    snap.SnapHBondCount = 0;
    for (auto& row : snap.SnapHBondTable) row.clear();
    snap.SnapX.resize(n), snap.SnapY.resize(n), snap.SnapZ.resize(n), snap.SnapRadius.resize(n);
    snap.SnapColor.resize(n);
    const double rx = v.RefAtom ? m.AtomX[size_t(v.RefAtom - 1)] : 0, ry = v.RefAtom ? m.AtomY[size_t(v.RefAtom - 1)] : 0,
                 rz = v.RefAtom ? m.AtomZ[size_t(v.RefAtom - 1)] : 0;
    // Atom number -> snapshot index, for the bonds.
    std::vector<int> index(size_t(count) + 1, -1);
    for (size_t i = 0; i < n; ++i) {
        const int atom = v.AtomNumbers[i];
        const size_t a = size_t(atom - 1);
        index[size_t(atom)] = int(i);
        snap.SnapX[i] = m.AtomX[a] - rx;
        snap.SnapY[i] = m.AtomY[a] - ry;
        snap.SnapZ[i] = m.AtomZ[a] - rz;
        snap.SnapRadius[i] = a < m.AtomRadius.size() ? m.AtomRadius[a] : 0;
        snap.SnapColor[i] = a < m.AtomColor.size() ? ElementColorIndex(s.Elements, m.AtomColor[a]) : -1;
    }
    for (auto& row : snap.SnapBondList) row.clear();
    for (auto& row : snap.SnapBondAngles) row.clear();
    snap.SnapBondLength.clear();
    const size_t bonds = m.BondList.size() < 2 ? 0
                                               : std::min({size_t(std::max(m.BondCount, 0)), m.BondList[0].size(),
                                                           m.BondList[1].size(), m.BondLength.size()});
    const bool angles = m.BondAngles.size() >= 2;
    for (size_t b = 0; b < bonds; ++b) {
        const int e1 = m.BondList[0][b], e2 = m.BondList[1][b];
        if (e1 < 1 || e2 < 1 || e1 > count || e2 > count) continue;
        const int i1 = index[size_t(e1)], i2 = index[size_t(e2)];
        // A bond is kept only when both ends are in the snapshot, and it is renumbered to snapshot
        // positions from 1. With AtomNumbers 5, 9, 2 the entries are index[5] = 0 and index[9] =
        // 1, so the model's bond 5-9 is stored as 1-2.
        if (i1 < 0 || i2 < 0) continue;
        snap.SnapBondList[0].push_back(i1 + 1);
        snap.SnapBondList[1].push_back(i2 + 1);
        snap.SnapBondAngles[0].push_back(angles && b < m.BondAngles[0].size() ? m.BondAngles[0][b] : 0);
        snap.SnapBondAngles[1].push_back(angles && b < m.BondAngles[1].size() ? m.BondAngles[1][b] : 0);
        snap.SnapBondLength.push_back(m.BondLength[b]);
    }
    snap.SnapBondCount = int(snap.SnapBondLength.size());
    ViewerChanged(s);
}

void ClaScrollBarChange(Session& s, int position) {
    CloselyLocatedForm* f = ClaForm(s);
    if (!f) return;
    f->ScrollBar1.SetPosition(position);
    // The bar counts hundredths, so position 350 means 3.5. The value is read back from the bar,
    // so distance, text and bar agree.
    f->MaxD = f->ScrollBar1.Position / 100.0;
    f->ScrollBar1.Edit = FloatToStr(f->MaxD);
    // The rows still belong to the previous distance, and the proposed file name would carry the
    // new one, so saving waits for the next search.
    f->SaveAsEnabled = f->SavePdbEnabled = false;
}

void ClaReferenceChange(Session& s, const std::string& text) {
    CloselyLocatedForm* f = ClaForm(s);
    if (!f) return;
    f->ComboText = text;
    const int n = AtomNumber(text, int(f->ComboItems.size()));
    // Unlisted text gives n = 0 and so -1, which stands for nothing selected here and in the
    // scene.
    f->ItemIndex = n - 1;
    s.Scene.CloseContactAtomIndex = f->ItemIndex;
    f->SaveAsEnabled = f->SavePdbEnabled = false;
    s.FormPaint();
}

void ClaIncludeBonded(Session& s, bool checked) {
    if (CloselyLocatedForm* f = ClaForm(s)) f->IncludeBonded = checked;
}

void ClaViewerButton(Session& s) {
    CloselyLocatedForm* f = ClaForm(s);
    if (!f || !f->ViewerButtonEnabled) return;
    ClaViewerState& v = s.Tools.Viewer;
    v.Visible = !v.Visible;
    f->ViewerButtonCaption = v.Visible ? "Close Viewer" : "Open Viewer";
    ViewerChanged(s);
}

void ClaShowLabels(Session& s, bool checked) {
    if (CloselyLocatedForm* f = ClaForm(s)) f->ShowLabels = checked;
    s.Tools.Viewer.ShowLabels = checked;
    ViewerChanged(s);
}

void ClaPictureFormat(Session& s, bool bitmap) {
    if (CloselyLocatedForm* f = ClaForm(s)) f->Bitmap = bitmap;
}

void ClaExecute(Session& s) {
    CloselyLocatedForm* f = ClaForm(s);
    if (!f) return;
    ModePanel& panel = s.Modes.CloselyLocatedPanel;
    // Count, typed atoms, modes and reference are all read before the edit, because running it may
    // change the model, the fields or the menu.
    const int before = s.Mol.MaxAtmNum;
    const int atom1 = AtomNumber(panel.Fields[0], before), atom2 = AtomNumber(panel.Fields[1], before);
    const bool deleting = s.Menu.Checked("DeleteAtom") && atom1 > 0;
    const bool bonding = (s.Menu.Checked("MakeBond") || s.Menu.Checked("DeleteBond")) && atom1 > 0 && atom2 > 0 &&
                         atom1 != atom2;
    const int reference = AtomNumber(f->ComboText, before);
    ExecuteTypedEdit(s, panel);
    // The edit may have closed the form, so the old pointer is not used again.
    f = ClaForm(s);
    if (!f) return;
    if (s.Mol.MaxAtmNum != before) {
        // The reference keeps its atom: one lower when an atom below it went.
        f->ComboItems = NumberItems(s.Mol.MaxAtmNum);
        int r = reference > 0 ? reference : 1;
        // With reference 7, deleting atom 3 moves it to 6. Deleting atom 7 itself leaves 7, which
        // now names the atom after it, or the last one once clamped.
        if (deleting && s.Mol.MaxAtmNum < before && atom1 < r) --r;
        // The upper bound is held at 1 or more because std::clamp needs its limits in order, even
        // for a model left empty.
        SelectReference(s, *f, std::clamp(r, 1, std::max(s.Mol.MaxAtmNum, 1)));
    }
    if (deleting || bonding) FindCLA(s);
}

void ClaClose(Session& s) {
    auto& f = s.Tools.Form121;
    // A second close does nothing. The record is kept and only marked Closed; opening the window
    // again replaces it.
    if (!f || f->Closed) return;
    f->Closed = true;
    s.Windows.CloselyLocatedAtomsOpen = false;
    s.Menu.SetEnabled(kItem, true);
    ResetEditButtons(s);
    s.Tools.Viewer.Visible = false;
    ViewerChanged(s);
    s.FormPaint();
}

namespace {

std::string ProposedName(const Session& s, const CloselyLocatedForm& f, const std::string& middle,
                         const std::string& end) {
    // For mol.pdb, reference 12 and distance text 3.5, the PDB proposal is mol_CLA_12-3.5A in the
    // folder of the current file.
    const std::filesystem::path current(s.Load.CurrentFileName);
    return (current.parent_path() /
            (current.stem().string() + middle + Trim(f.ComboText) + "-" + f.ScrollBar1.Edit + end))
        .string();
}

}  // namespace

std::string ClaPictureFileName(Session& s) {
    CloselyLocatedForm* f = ClaForm(s);
    if (!f) return {};
    const std::string proposal = ProposedName(s, *f, "_", "");
    return f->Bitmap ? SaveFileNameAskingOverwrite(s.prompt(), "Save As Bitmap", "Bitmap file ( *.bmp )|*.bmp",
                                                   proposal, "bmp")
                     : SaveFileNameAskingOverwrite(s.prompt(), "Save As PNG", "PNG file ( *.png )|*.png", proposal,
                                                   "png");
}

StringList ClaPdbLines(const Session& s, bool& droppedDummy) {
    const ClaViewerState& v = s.Tools.Viewer;
    const Molecule& m = s.Mol;
    const DisplaySnapshot& snap = v.Snapshot;
    droppedDummy = false;
    StringList lines;
    std::vector<int> written;
    // Coordinates come from the snapshot, already relative to the reference, while elements and
    // serials come from the model, so the snapshot must match the current model.
    for (size_t i = 0; i < v.AtomNumbers.size() && i < size_t(snap.SnapAtomCount); ++i) {
        const int atom = v.AtomNumbers[i];
        const size_t a = size_t(atom - 1);
        if (m.AtomElement[a] == "Du") {
            droppedDummy = true;
            continue;
        }
        written.push_back(atom);
        const int serial = a < m.AtomSerial.size() ? m.AtomSerial[a] : atom;
        lines.push_back(Format("%6s%5d%3s%16s%8.3f%8.3f%8.3f",
                               {"HETATM", serial, m.AtomElement[a], "", snap.SnapX[i], snap.SnapY[i], snap.SnapZ[i]}));
    }
    // Bonds only among the atoms the file holds: a partner outside it would
    // bond to whatever atom takes its number when the file is read back.
    if (v.AtomNumbers.size() > 2) {
        // Flags are indexed by atom number, hence the extra slot. A list of two atoms or fewer
        // gets no CONECT lines at all.
        std::vector<char> inFile(size_t(std::max(m.MaxAtmNum, 0)) + 1, 0);
        for (int atom : written) inFile[size_t(atom)] = 1;
        for (int atom : written) {
            const int col = ConRecColumn(m, atom);
            const int own = ConRecAt(m, 0, col);
            if (own == 0) continue;
            std::string line = "CONECT" + FormatInt(own, 5);
            bool any = false;
            for (size_t k = 1; k <= 8; ++k) {
                const int p = ConRecAt(m, k, col);
                if (p < 1 || p > m.MaxAtmNum || !inFile[size_t(p)]) continue;
                line += FormatInt(p, 5);
                any = true;
            }
            if (any) lines.push_back(std::move(line));
        }
    }
    lines.push_back("END");
    return lines;
}

void SaveCLAAsPDB(Session& s) {
    CloselyLocatedForm* f = ClaForm(s);
    if (!f) return;
    f->SavePdbEnabled = false;
    const std::string name = SaveFileNameAskingOverwrite(s.prompt(), "Save Closely Located Atoms As PDB",
                                                         "PDB file ( *.pdb )|*.pdb", ProposedName(s, *f, "_CLA_", "A"),
                                                         "pdb");
    if (name.empty()) return;
    bool dummy = false;
    // Building the lines also sets the dummy flag, and the notice below is logged only after the
    // file was written.
    if (!SaveLines(name, ClaPdbLines(s, dummy), "\r\n")) {
        s.log.Add("Error : cannot write " + name);
        return;
    }
    f->SavePdbEnabled = true;
    if (dummy) {
        const std::string rule(61, '#');
        s.log.Add(rule);
        s.log.Add("TER record (dummy atom) was deleted during Save As procedure.");
        s.log.Add(rule);
    }
}

// ---- the viewer's mouse ------------------------------------------------------------------------

void ClaViewerMouseMove(Session& s, int x, int y, bool leftButton, bool shift, bool alt) {
    ViewState& view = s.View;
    if (view.ViewPointLock) return;
    ClaViewerState& v = s.Tools.Viewer;
    view.ShiftKeyDown = shift;
    view.AltKeyDown = alt;
    if (leftButton && !alt) {
        SnapshotDragTurn(x - v.LastX, y - v.LastY, shift, v.Quaternion, v.Rotation);
    }
    // Recorded on moves without a button too, so a drag starts from the latest pointer position:
    // from 100 to 103 turns by a step of 3.
    v.LastX = x;
    v.LastY = y;
    ViewerChanged(s);
}

void ClaViewerWheel(Session& s, bool down) {
    if (s.View.ViewPointLock) return;
    ClaViewerState& v = s.Tools.Viewer;
    v.ScrollBar1.SetPosition(v.ScrollBar1.Position + (down ? 1 : -1));
    ViewerChanged(s);
}

void ClaViewerZoomBar(Session& s, int position) {
    if (s.View.ViewPointLock) return;
    s.Tools.Viewer.ScrollBar1.SetPosition(position);
    ViewerChanged(s);
}

}  // namespace vx
