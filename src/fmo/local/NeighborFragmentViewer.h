#pragma once
// The "Neighboring FMO Fragments Viewer" (Form138) of FMO > "Find Neighboring
// Fragments": its snapshot (s.Scene.NeighborViewer) of the model at the last
// search, centred on the reference fragment, drawn with the reference red,
// the chosen neighbour yellow and fractioned bonds magenta, and turned and
// zoomed on its own. The search itself is fmo/local/NeighborFragments.h.
#include "common/Text.h"

namespace vx {

struct Session;
struct MirrorDrawList;

// The menu command's part after its guard: the search window with `items`
// ("1" .. NumFrag), item 0 selected, and a new hidden viewer with its own
// orientation and zoom and the uncentred snapshot of the model.
void OpenNeighborFragments(Session& s, StringList items);

// "Find": the search, then the viewer's snapshot of the model less the
// centre of the reference fragment (nothing changes when it is refused).
void NfFindButton(Session& s);
// The viewer's snapshot: the whole model less the centre of the last search.
void RefreshNF(Session& s);

// What one paint of the viewer draws: the flagged atoms (reference red, the
// chosen neighbour yellow, others in their colours), the bonds touching them
// (fractioned bonds magenta), the labels. Nothing when the search or the
// snapshot no longer fits the model. Reads the live fragment marks and atom
// numbers.
void NfDrawList(const Session& s, MirrorDrawList& out);

// The viewer's mouse and zoom; nothing while "Lock View Point" is checked
// (the bar itself is disabled then).
void NfViewerMouseMove(Session& s, int x, int y, bool leftButton, bool shift, bool alt);
void NfViewerWheel(Session& s, bool down);
void NfViewerZoomBar(Session& s, int position);

}  // namespace vx
