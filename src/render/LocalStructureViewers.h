#pragma once
// The logic of the four local structure viewers ("Local Structure Viewer 1"
// to "4", TForm104, TForm106, TForm107, TForm108): the snapshot and its
// centring, which atoms and bonds each drawing mode shows in which colour,
// the drag, wheel and zoom bar, the placement in MultiDisp.ini and the close.
// Viewers are numbered 1 to 4; their open flag, atom range and box are
// s.Fmo.LSVRanges[n - 1], their zoom, centre and snapshot
// s.Scene.LocalViewers[n - 1].
#include <array>
#include <string>

#include "render/DisplaySnapshot.h"
#include "render/ViewControl.h"

namespace vx {

struct Session;
class IniFile;

inline constexpr int kLocalViewers = 4;

// The form name ("Form104", "Form106", "Form107", "Form108"), the caption and
// the menu item ("LocalStructureViewer1" ...) of viewer n.
const char* LocalViewerFormName(int n);
std::string LocalViewerCaption(int n);
std::string LocalViewerMenuItem(int n);
// The zoom bar's largest position: 400 for viewer 1, 100 for the others.
int LocalViewerZoomMax(int n);

bool LocalViewerOpen(const Session& s, int n);

// A window's outer place in screen pixels.
struct ViewerPlace {
    int Top = 0, Left = 0, Width = 0, Height = 0;
    bool operator==(const ViewerPlace&) const = default;
};
// The place of viewer n from section "LSV<n>" of MultiDisp.ini (keys
// LSV<n>_T, _L, _W, _H), with the defaults of each viewer.
ViewerPlace ReadLocalViewerPlace(const IniFile& ini, int n);
// Whether MultiDisp.ini holds a place of viewer `n` (one written when it
// closed), not only the built-in one.
bool LocalViewerPlaceStored(const IniFile& ini, int n);
// Writes the four keys in the order T, L, W, H; a failed write skips the
// rest. False when a write failed.
bool WriteLocalViewerPlace(IniFile& ini, int n, const ViewerPlace& p);
// The definer's place (Top, Left) from section "LSDefiner": defaults 106 and
// 420 when viewer 1 opens it, 0 and 0 for the others.
ViewerPlace ReadDefinerPlace(const IniFile& ini, int openingViewer);

// The opener's core (LocalStructureViewer<n>Click without the windows):
// nothing with an empty model (false); otherwise the snapshot of the ball
// radii is taken and centred, the viewer's item disabled and its flag set.
bool OpenLocalViewer(Session& s, int n);
// Refresh: the snapshot again with the display radii, then centred.
void RefreshLocalViewer(Session& s, int n);
// TForm105.RefreshLSV: Refresh of every open viewer, 1 to 4.
void RefreshOpenLocalViewers(Session& s);
// MoveSelectedAtomsToCenter: the bounding box of the local structure (range
// or fragment mode), its centre, and the snapshot positions taken afresh
// from the model less that centre. With fewer than two atoms the first atom
// goes to the origin and the box and centre stay. The model's reference
// point CenterPointX/Y/Z is never moved.
void MoveSelectedAtomsToCenter(Session& s, int n);
// The box over the atoms of the range (not "Du") or over the fragment
// members; false (box unchanged) when no atom qualifies.
bool FindMaxMinCoordInSelectedAtoms(Session& s, int n);
bool FindMaxMinCoordInSelectedFragments(Session& s, int n);

// The three drawing modes, in their order of precedence.
enum class LocalViewerMode { AttachedHydrogen, Fragment, Range };
LocalViewerMode CurrentLocalViewerMode(const Session& s);
// Whether atom number `atom` (from 1) belongs to local structure n as the
// current mode counts it, and whether the bond (a, c) does; the main view's
// highlight of the open viewers' structures reads the same tests. In the
// attached-hydrogen mode a hydrogen counts through its first bonded partner,
// found through the atom's ConRec column.
bool LocalStructureHasAtom(const Session& s, int n, int atom);
bool LocalStructureHasBond(const Session& s, int n, int a, int c);
// What one paint of viewer n draws from its snapshot: the hydrogen bonds
// (attached-hydrogen mode, while the Show menu's "Hydrogen Bonds" is enabled
// and checked), the spheres and cylinders of the mode with their colours
// (fractioned bonds magenta; in fragment mode viewer 1's active fragments
// red and polarizable buffer lime), and the numeric labels while "Show
// Numeric Labels" is set. The list is refilled in place.
void ListLocalStructure(const Session& s, int n, MirrorDrawList& out);

// FormMouseMove of a viewer: under ViewPointLock nothing; a left drag
// without ALT turns the one view orientation (so the main view and every
// viewer turn); the last mouse position is shared with the main view. True
// when the main view and the mirrors are to be repainted (always, unless
// locked).
bool LocalViewerMouseMove(Session& s, const MouseMoveEvent& e);
// The zoom bar's change: ViewerZoom := position.
void LocalViewerZoomBar(Session& s, int n, int position);
// The wheel: the bar's position one step down (+1) or up (-1) within
// 0..LocalViewerZoomMax; nothing under ViewPointLock (false). Returns true
// when the position may have changed (the bar is then moved by the caller).
bool LocalViewerWheel(Session& s, int n, int step, int& barPosition);

// FormClose of viewer n: the place written to MultiDisp.ini, the flag
// cleared, the box zeroed, the range 1 to 1, the item enabled.
void LocalViewerClosed(Session& s, int n, const ViewerPlace& place);

}  // namespace vx
