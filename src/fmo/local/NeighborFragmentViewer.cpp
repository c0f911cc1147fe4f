/*
 * Turns the result of the last neighbour search into a draw list and keeps that picture's own
 * orientation and zoom. Three sources meet here: the search result in s.Fmo.NF.Viewer, the
 * snapshot in s.Scene.NeighborViewer and the live molecule. Find runs the search first and then
 * takes the snapshot again, because the snapshot is shifted by the centre the search has just
 * stored. NfDrawList then joins the sources by atom index, so it first checks that their sizes
 * agree. Whatever alters the picture ends by raising the viewer's Generation.
 */
#include "fmo/local/NeighborFragmentViewer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "fmo/local/NeighborFragments.h"
#include "render/DisplaySnapshot.h"
#include "render/ViewMath.h"
#include "session/Session.h"

namespace vx {

namespace {

const RGBA kRed{1, 0, 0, 1}, kYellow{1, 1, 0, 1}, kMagenta{0.9f, 0, 0.8f, 1};

void ViewerChanged(Session& s) { ++s.Fmo.NF.Viewer.Generation; }

// An index outside the marks gives an empty text, which equals neither "A" nor "B", so a bond to
// such an atom is not taken as fractioned.
std::string_view Mark(const Molecule& m, int atomIndex) {
    return size_t(atomIndex) < m.FragMarkA.size() ? std::string_view(m.FragMarkA[size_t(atomIndex)]) : std::string_view();
}

}  // namespace

void OpenNeighborFragments(Session& s, StringList items) {
    // This also sets the stored centre to zero, which matches the uncentred snapshot taken below.
    OpenNfForm(s, std::move(items));
    // A new viewer: its own orientation and zoom, the model as it is now.
    NeighborViewerScene& scene = s.Scene.NeighborViewer;
    scene.Quaternion = {1, 0, 0, 0};
    Qrot(scene.Rotation, scene.Quaternion);
    scene.ScrollBar1.Position = 0;
    TakeSnapshot(scene.Snapshot, s.Mol, s.Elements, SnapRadius::Display);
    ViewerChanged(s);
}

void NfFindButton(Session& s) {
    if (FindNF(s)) RefreshNF(s);
}

void RefreshNF(Session& s) {
    const NfViewerState& v = s.Fmo.NF.Viewer;
    TakeSnapshot(s.Scene.NeighborViewer.Snapshot, s.Mol, s.Elements, SnapRadius::Display, v.CenterX, v.CenterY,
                 v.CenterZ);
    ViewerChanged(s);
}

void NfDrawList(const Session& s, MirrorDrawList& out) {
    out.Clear();
    const NfViewerState& v = s.Fmo.NF.Viewer;
    const DisplaySnapshot& snap = s.Scene.NeighborViewer.Snapshot;
    const Molecule& m = s.Mol;
    // One index i is used below for the snapshot, the flags and the fragment table, so a
    // difference in length would read past an end.
    if (!NfSearchFits(v, m) || size_t(std::max(snap.SnapAtomCount, 0)) != v.NeighborFragMember.size()) return;
    // Atoms of no fragment carry -1 in AtomFrag; without the test for a negative Ref they would
    // all match an unset reference.
    const auto inRef = [&](int i) { return v.Ref >= 0 && v.AtomFrag[size_t(i)] == v.Ref; };
    const auto inNeig = [&](int i) { return v.Neig >= 0 && v.AtomFrag[size_t(i)] == v.Neig; };
    for (int i = 0; i < snap.SnapAtomCount; ++i) {
        if (!v.NeighborFragMember[size_t(i)]) continue;
        out.Atoms.push_back(i);
        out.AtomColors.push_back(inRef(i) ? kRed : inNeig(i) ? kYellow : SnapColorOf(snap, s.Elements, i));
        if (v.ShowNL) out.Labels.push_back({i, size_t(i) < m.AtomSerial.size() ? m.AtomSerial[size_t(i)] : i + 1});
    }
    for (int b = 0; b < snap.SnapBondCount; ++b) {
        const int e1 = snap.SnapBondList[0][size_t(b)] - 1, e2 = snap.SnapBondList[1][size_t(b)] - 1;
        // One flagged end is enough, so a bond leading out of the drawn set is still drawn.
        if (!v.NeighborFragMember[size_t(e1)] && !v.NeighborFragMember[size_t(e2)]) continue;
        const std::string_view a1 = Mark(m, e1), a2 = Mark(m, e2);
        const bool fractioned = (a1 == "A" && a2 == "B") || (a1 == "B" && a2 == "A");
        out.Bonds.push_back(b);
        // The order of the cases decides: a fractioned bond between the reference and the
        // neighbour is magenta, and an ordinary bond between them is red.
        out.BondColors.push_back(fractioned                 ? kMagenta
                                 : inRef(e1) || inRef(e2)   ? kRed
                                 : inNeig(e1) || inNeig(e2) ? kYellow
                                                            : s.Set.Bond_Color);
    }
}

void NfViewerMouseMove(Session& s, int x, int y, bool leftButton, bool shift, bool alt) {
    ViewState& view = s.View;
    if (view.ViewPointLock) return;
    NeighborViewerScene& v = s.Scene.NeighborViewer;
    view.ShiftKeyDown = shift;
    view.AltKeyDown = alt;
    if (leftButton && !alt) {
        view.MouseDragRotating = true;
        SnapshotDragTurn(x - v.LastX, y - v.LastY, shift, v.Quaternion, v.Rotation);
    }
    // The position is stored on moves without the button too, so a drag starts from where the
    // pointer last was and does not jump.
    v.LastX = x;
    v.LastY = y;
    view.MouseDragRotating = false;
    ViewerChanged(s);
}

void NfViewerZoomBar(Session& s, int position) {
    ScrollBarCtl& bar = s.Scene.NeighborViewer.ScrollBar1;
    bar.SetPosition(position);
    // Orthographic projection allows no negative position: a wheel step up from 0 asks for -1 and
    // ends at 0 again.
    if (s.View.OrthoProjection && bar.Position < 0) bar.Position = 0;
    ViewerChanged(s);
}

void NfViewerWheel(Session& s, bool down) {
    if (s.View.ViewPointLock) return;
    NfViewerZoomBar(s, s.Scene.NeighborViewer.ScrollBar1.Position + (down ? 1 : -1));
}

}  // namespace vx
