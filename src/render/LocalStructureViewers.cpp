/*
 * Keeps four local views of one molecule, each with its own atom range, box, centre, zoom and
 * snapshot inside the session. Opening or refreshing a viewer takes a snapshot, finds the box of
 * the chosen atoms and rewrites the snapshot positions relative to the box's centre. Painting then
 * filters that snapshot through the atom and bond tests of the current mode and fills a draw list.
 * The mode flags and the orientation are shared by the viewers, so changing them affects them all,
 * while closing resets only the range record of one.
 */
#include "render/LocalStructureViewers.h"

#include <algorithm>

#include "common/IniFile.h"
#include "model/Connectivity.h"
#include "render/ViewMath.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {

namespace {

// Guards the accessors below, which index with n - 1 and check nothing themselves; the public
// functions that index by viewer test this first.
bool Valid(int n) { return n >= 1 && n <= kLocalViewers; }

FmoState::LSVRange& Range(Session& s, int n) { return s.Fmo.LSVRanges[size_t(n - 1)]; }
const FmoState::LSVRange& Range(const Session& s, int n) { return s.Fmo.LSVRanges[size_t(n - 1)]; }
LocalViewerState& Viewer(Session& s, int n) { return s.Scene.LocalViewers[size_t(n - 1)]; }

// Both ends count, so 5 to 8 holds four atoms. A partner number of 0, meaning none, falls outside
// any range that starts at 1 or later.
bool InRange(const FmoState::LSVRange& r, int atom) { return atom >= r.FirstAtom && atom <= r.LastAtom; }

const std::vector<bool>& FragMembers(const Molecule& m, int n) {
    switch (n) {
        case 1: return m.LSV1FragMember;
        case 2: return m.LSV2FragMember;
        case 3: return m.LSV3FragMember;
        default: return m.LSV4FragMember;
    }
}

// m(i): atom index i is a member of a fragment chosen for structure n.
bool Member(const Molecule& m, int n, int i) {
    // An index beyond the member list counts as not chosen, so a list shorter than the atom count
    // is harmless here.
    const auto& v = FragMembers(m, n);
    return i >= 0 && size_t(i) < v.size() && v[size_t(i)];
}

bool IsHydrogen(const Molecule& m, int atom) {
    return atom >= 1 && size_t(atom - 1) < m.AtomElement.size() && m.AtomElement[size_t(atom - 1)] == "H";
}

// The first bonded partner of an atom (row 1 of its ConRec column); 0 for none.
int FirstPartner(const Molecule& m, int atom) {
    const int col = ConRecColumn(m, atom);
    if (col < 0 || m.ConRec.size() < 2 || size_t(col) >= m.ConRec[1].size()) return 0;
    return m.ConRec[1][size_t(col)];
}

bool HasMark(const Molecule& m, int atom, const char* mark) {
    return atom >= 1 && size_t(atom - 1) < m.FragMarkA.size() && m.FragMarkA[size_t(atom - 1)] == mark;
}

// Viewer 1's fragment colours of atom index i: red for an active fragment of
// layer 2 under "Show Active Fragment", lime for a frozen one under "Show
// Polarizable Buffer"; null for neither.
const RGBA* FragmentStateColor(const Session& s, int i) {
    const SceneState& sc = s.Scene;
    if (i < 0 || size_t(i) >= sc.AtomFragment.size()) return nullptr;
    // AtomFragment counts fragments from 1; an entry of 0 becomes -1 and is turned away by the
    // next test.
    const int f = sc.AtomFragment[size_t(i)] - 1;
    if (f < 0 || size_t(f) >= s.Fmo.FMO_ActiveFrag.size() || size_t(f) >= s.Fmo.FMO_FragLayer.size()) return nullptr;
    if (s.Fmo.FMO_FragLayer[size_t(f)] != 2) return nullptr;
    const int active = s.Fmo.FMO_ActiveFrag[size_t(f)];
    if (active == 1 && sc.LSVShowActiveFragment) return &ColorRed;
    if (active == 0 && sc.LSVShowPolarizableBuffer) return &ColorLime;
    return nullptr;
}

void ShiftSnapshot(Session& s, int n) {
    LocalViewerState& v = Viewer(s, n);
    // Positions are computed from the model's coordinates, not from the snapshot's present ones,
    // so centring repeatedly never adds up shifts. The count is cut to the shortest source because
    // the model may hold a different number of atoms than the snapshot.
    const Molecule& m = s.Mol;
    const size_t count = std::min({size_t(std::max(0, m.MaxAtmNum)), size_t(v.Snap.SnapAtomCount), m.AtomX.size(),
                                   m.AtomY.size(), m.AtomZ.size()});
    for (size_t i = 0; i < count; ++i) {
        v.Snap.SnapX[i] = m.AtomX[i] - v.ViewerCentreX;
        v.Snap.SnapY[i] = m.AtomY[i] - v.ViewerCentreY;
        v.Snap.SnapZ[i] = m.AtomZ[i] - v.ViewerCentreZ;
    }
}

// The box of the atom indexes `take` accepts, in atom order; false (box
// unchanged) when none does.
template <class Take>
bool BoxOver(Session& s, int n, Take take) {
    const Molecule& m = s.Mol;
    const size_t count = std::min({size_t(std::max(0, m.MaxAtmNum)), m.AtomX.size(), m.AtomY.size(), m.AtomZ.size()});
    bool any = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!take(int(i))) continue;
        const double x = m.AtomX[i], y = m.AtomY[i], z = m.AtomZ[i];
        // The first accepted atom sets all six limits. Growing the box from the zeros above would
        // wrongly pull the origin into it.
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            minZ = maxZ = z;
            any = true;
            continue;
        }
        maxX = std::max(maxX, x), minX = std::min(minX, x);
        maxY = std::max(maxY, y), minY = std::min(minY, y);
        maxZ = std::max(maxZ, z), minZ = std::min(minZ, z);
    }
    if (!any) return false;
    FmoState::LSVRange& r = Range(s, n);
    r.MinX = minX, r.MaxX = maxX, r.MinY = minY, r.MaxY = maxY, r.MinZ = minZ, r.MaxZ = maxZ;
    return true;
}

struct PlaceDefault {
    int T, L, W, H;
};
// Values stand in the order top, left, width, height: viewer 2 starts at top 200, left 845.
constexpr PlaceDefault kPlaceDefaults[kLocalViewers] = {
    {0, 845, 430, 415}, {200, 845, 430, 415}, {400, 485, 430, 415}, {600, 485, 430, 415}};

}  // namespace

const char* LocalViewerFormName(int n) {
    static const char* const names[kLocalViewers] = {"Form104", "Form106", "Form107", "Form108"};
    return Valid(n) ? names[n - 1] : "";
}

std::string LocalViewerCaption(int n) { return "Local Structure Viewer " + std::to_string(n); }
std::string LocalViewerMenuItem(int n) { return "LocalStructureViewer" + std::to_string(n); }
int LocalViewerZoomMax(int n) { return n == 1 ? 400 : 100; }

bool LocalViewerOpen(const Session& s, int n) { return Valid(n) && Range(s, n).Open; }

ViewerPlace ReadLocalViewerPlace(const IniFile& ini, int n) {
    if (!Valid(n)) return {};
    // The section name is also the prefix of its keys, so viewer 2 reads LSV2_T from section LSV2.
    const std::string sec = "LSV" + std::to_string(n);
    const PlaceDefault& d = kPlaceDefaults[n - 1];
    return {ini.ReadInteger(sec, sec + "_T", d.T), ini.ReadInteger(sec, sec + "_L", d.L),
            ini.ReadInteger(sec, sec + "_W", d.W), ini.ReadInteger(sec, sec + "_H", d.H)};
}

bool LocalViewerPlaceStored(const IniFile& ini, int n) {
    if (!Valid(n)) return false;
    const std::string sec = "LSV" + std::to_string(n);
    // Top and left alone decide; a stored place without a width or height still counts.
    return ini.ValueExists(sec, sec + "_T") && ini.ValueExists(sec, sec + "_L");
}

bool WriteLocalViewerPlace(IniFile& ini, int n, const ViewerPlace& p) {
    if (!Valid(n)) return false;
    const std::string sec = "LSV" + std::to_string(n);
    return ini.WriteInteger(sec, sec + "_T", p.Top) && ini.WriteInteger(sec, sec + "_L", p.Left) &&
           ini.WriteInteger(sec, sec + "_W", p.Width) && ini.WriteInteger(sec, sec + "_H", p.Height);
}

ViewerPlace ReadDefinerPlace(const IniFile& ini, int openingViewer) {
    const bool first = openingViewer == 1;
    return {ini.ReadInteger("LSDefiner", "LSDefiner_T", first ? 106 : 0),
            ini.ReadInteger("LSDefiner", "LSDefiner_L", first ? 420 : 0), 0, 0};
}

bool OpenLocalViewer(Session& s, int n) {
    if (!Valid(n) || s.Mol.MaxAtmNum <= 0) return false;
    LocalViewerState& v = Viewer(s, n);
    // The snapshot has to come first: centring writes into its positions and goes no further than
    // its atom count, so a later snapshot would undo the shift.
    TakeSnapshot(v.Snap, s.Mol, s.Elements, SnapRadius::Ball);
    MoveSelectedAtomsToCenter(s, n);
    s.Menu.SetEnabled(LocalViewerMenuItem(n).c_str(), false);
    Range(s, n).Open = true;
    return true;
}

void RefreshLocalViewer(Session& s, int n) {
    if (!Valid(n)) return;
    TakeSnapshot(Viewer(s, n).Snap, s.Mol, s.Elements, SnapRadius::Display);
    MoveSelectedAtomsToCenter(s, n);
}

void RefreshOpenLocalViewers(Session& s) {
    // Closed viewers are passed over; they get a new snapshot when they are opened.
    for (int n = 1; n <= kLocalViewers; ++n)
        if (LocalViewerOpen(s, n)) RefreshLocalViewer(s, n);
}

bool FindMaxMinCoordInSelectedAtoms(Session& s, int n) {
    if (!Valid(n)) return false;
    const FmoState::LSVRange r = Range(s, n);
    const Molecule& m = s.Mol;
    // Indexes run from 0 and range limits from 1, hence i + 1. Range 3 to 6 tests indexes 2 to 5.
    return BoxOver(s, n, [&](int i) {
        return InRange(r, i + 1) && !(size_t(i) < m.AtomElement.size() && m.AtomElement[size_t(i)] == "Du");
    });
}

bool FindMaxMinCoordInSelectedFragments(Session& s, int n) {
    if (!Valid(n)) return false;
    return BoxOver(s, n, [&](int i) { return Member(s.Mol, n, i); });
}

void MoveSelectedAtomsToCenter(Session& s, int n) {
    if (!Valid(n)) return;
    LocalViewerState& v = Viewer(s, n);
    if (s.Mol.MaxAtmNum < 2) {
        // A lone atom needs no box. The count test keeps an empty snapshot from being indexed.
        if (v.Snap.SnapAtomCount > 0) v.Snap.SnapX[0] = v.Snap.SnapY[0] = v.Snap.SnapZ[0] = 0;
        return;
    }
    const bool found =
        s.Scene.LSVFragmentMode ? FindMaxMinCoordInSelectedFragments(s, n) : FindMaxMinCoordInSelectedAtoms(s, n);
    // When no atom qualifies, the earlier centre stays in use, but the shift below still runs
    // because the snapshot may have just been retaken with unshifted positions.
    if (found) {
        const FmoState::LSVRange& r = Range(s, n);
        // The centre is the middle of the box, not the mean of the atoms: limits -1 and 5 give 2,
        // so those atoms are drawn from -3 to 3.
        v.ViewerCentreX = (r.MinX + r.MaxX) / 2;
        v.ViewerCentreY = (r.MinY + r.MaxY) / 2;
        v.ViewerCentreZ = (r.MinZ + r.MaxZ) / 2;
    }
    ShiftSnapshot(s, n);
}

LocalViewerMode CurrentLocalViewerMode(const Session& s) {
    if (s.Scene.LSVShowSelectedOnly) return LocalViewerMode::AttachedHydrogen;
    if (s.Scene.LSVFragmentMode) return LocalViewerMode::Fragment;
    return LocalViewerMode::Range;
}

bool LocalStructureHasAtom(const Session& s, int n, int atom) {
    if (!Valid(n)) return false;
    const FmoState::LSVRange& r = Range(s, n);
    switch (CurrentLocalViewerMode(s)) {
        case LocalViewerMode::AttachedHydrogen:
            // With range 5 to 8, hydrogen 20 belongs when its first partner is atom 6, though 20
            // itself lies outside.
            return InRange(r, atom) || (IsHydrogen(s.Mol, atom) && InRange(r, FirstPartner(s.Mol, atom)));
        case LocalViewerMode::Fragment: return Member(s.Mol, n, atom - 1);
        case LocalViewerMode::Range: break;
    }
    return InRange(r, atom);
}

bool LocalStructureHasBond(const Session& s, int n, int a, int c) {
    if (!Valid(n)) return false;
    const FmoState::LSVRange& r = Range(s, n);
    switch (CurrentLocalViewerMode(s)) {
        case LocalViewerMode::AttachedHydrogen:
            return InRange(r, a) && (InRange(r, c) || IsHydrogen(s.Mol, c));
        // One end in a chosen fragment is enough, so bonds crossing the fragment's edge are listed
        // too; range mode asks for both ends.
        case LocalViewerMode::Fragment: return Member(s.Mol, n, a - 1) || Member(s.Mol, n, c - 1);
        case LocalViewerMode::Range: break;
    }
    return InRange(r, a) && InRange(r, c);
}

void ListLocalStructure(const Session& s, int n, MirrorDrawList& out) {
    out.Clear();
    if (!Valid(n)) return;
    const DisplaySnapshot& snap = s.Scene.LocalViewers[size_t(n - 1)].Snap;
    const Molecule& m = s.Mol;
    const FmoState::LSVRange& r = Range(s, n);
    const LocalViewerMode mode = CurrentLocalViewerMode(s);
    // The frozen and active colours need both conditions; the other viewers and modes fall back to
    // the snapshot's atom colours and the set bond colour.
    const bool fragmentColours = n == 1 && mode == LocalViewerMode::Fragment;

    if (mode == LocalViewerMode::AttachedHydrogen && s.Menu.Enabled("ShowHydrogenBonds1") &&
        s.Menu.Checked("ShowHydrogenBonds1")) {
        for (int e = 0; e < snap.SnapHBondCount; ++e) {
            // Row 0 holds the hydrogen and rows 1 to 7 its partners, with 0 for an unused place.
            // Hydrogen 12 with the single partner 30 gives the index pair 11, 29. The hydrogen's
            // first bonded atom decides whether the entry belongs, not the hydrogen's own number.
            const int h = snap.SnapHBondTable[0][size_t(e)];
            if (!InRange(r, FirstPartner(m, h))) continue;
            for (size_t k = 1; k < 8; ++k) {
                const int p = snap.SnapHBondTable[k][size_t(e)];
                if (p > 0) out.HBonds.push_back({h - 1, p - 1});
            }
        }
    }

    // Atoms: in range mode only the range is walked.
    int first = 0, last = snap.SnapAtomCount - 1;
    // The range is clipped to the snapshot, so a last atom beyond its end reads nothing outside
    // it. If the range starts past the end, the loop does not run.
    if (mode == LocalViewerMode::Range) {
        first = std::max(0, r.FirstAtom - 1);
        last = std::min(last, r.LastAtom - 1);
    }
    for (int i = first; i <= last; ++i) {
        if (!LocalStructureHasAtom(s, n, i + 1)) continue;
        const RGBA* col = fragmentColours ? FragmentStateColor(s, i) : nullptr;
        // Atoms and AtomColors grow together, so equal positions in both lists describe the same
        // atom; Bonds and BondColors are kept in step likewise.
        out.Atoms.push_back(i);
        out.AtomColors.push_back(col ? *col : SnapColorOf(snap, s.Elements, i));
        if (s.Scene.LocalViewerShowsSelection && size_t(i) < m.AtomSerial.size())
            out.Labels.push_back({i, m.AtomSerial[size_t(i)]});
    }

    for (int b = 0; b < snap.SnapBondCount; ++b) {
        const int a = snap.SnapBondList[0][size_t(b)], c = snap.SnapBondList[1][size_t(b)];
        if (!LocalStructureHasBond(s, n, a, c)) continue;
        const RGBA* col = &s.Set.Bond_Color;
        const bool aToB = HasMark(m, a, "A") && HasMark(m, c, "B");
        const bool bToA = HasMark(m, a, "B") && HasMark(m, c, "A");
        // A bond marked A to B is magenta in every mode, one marked B to A only in fragment mode.
        // Magenta is tested first and so wins over the fragment state colours.
        if (aToB || (mode == LocalViewerMode::Fragment && bToA)) col = &ColorMagenta;
        else if (fragmentColours) {
            // The bond takes the state colour of its first end only, and keeps the set colour when
            // that end has none.
            if (const RGBA* f = FragmentStateColor(s, a - 1)) col = f;
        }
        out.Bonds.push_back(b);
        out.BondColors.push_back(*col);
    }
}

bool LocalViewerMouseMove(Session& s, const MouseMoveEvent& e) {
    ViewState& v = s.View;
    // Under the lock the function leaves before the keys or the mouse position are recorded.
    if (v.ViewPointLock) return false;
    v.ShiftKeyDown = e.Shift;
    v.AltKeyDown = e.Alt;
    bool turned = false;
    if (e.Left && !e.Alt) {
        v.MouseDragRotating = true;
        TQuaternion inc;
        if (DragIncrement(e.X - v.LastMousePos.X, e.Y - v.LastMousePos.Y, s.Set.MouseSens, v.ShiftKeyDown, true, inc)) {
            ComposeView(v, inc);
            turned = true;
        }
    }
    // The position is stored on moves without a button as well, so a drag starting later measures
    // from the latest move instead of jumping.
    v.LastMousePos = {e.X, e.Y};
    // MouseDragRotating is still set while this paint runs and is cleared only afterwards, so the
    // painting can tell a drag from a still view.
    if (turned) s.FormPaint();
    v.MouseDragRotating = false;
    return turned;
}

void LocalViewerZoomBar(Session& s, int n, int position) {
    if (!Valid(n)) return;
    Viewer(s, n).ViewerZoom = position;
}

bool LocalViewerWheel(Session& s, int n, int step, int& barPosition) {
    if (!Valid(n) || s.View.ViewPointLock) return false;
    // Viewer 2 at 100 with step 1 stays at 100, and the result is still true.
    barPosition = std::clamp(barPosition + step, 0, LocalViewerZoomMax(n));
    Viewer(s, n).ViewerZoom = barPosition;
    return true;
}

void LocalViewerClosed(Session& s, int n, const ViewerPlace& place) {
    if (!Valid(n)) return;
    // The place is saved before the record is reset. Resetting also clears the open flag, so later
    // refreshes of the open viewers skip this one.
    WriteLocalViewerPlace(s.Ini("MultiDisp.ini"), n, place);
    FmoState::LSVRange& r = Range(s, n);
    r = FmoState::LSVRange{};  // closed, range 1 to 1, box zero
    EnableAsWaitedFor(s, LocalViewerMenuItem(n));
}

}  // namespace vx
