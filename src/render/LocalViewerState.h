#pragma once
// What a local structure viewer keeps for the whole run of the program, also
// while its window is closed: the camera offset of its zoom bar, the centre of
// the last centring and its snapshot. The open flag, the atom range and the
// bounding box are the one copy in FmoState::LSVRanges.
#include "render/DisplaySnapshot.h"

namespace vx {

struct LocalViewerState {
    double ViewerZoom = 0;
    double ViewerCentreX = 0, ViewerCentreY = 0, ViewerCentreZ = 0;
    DisplaySnapshot Snap;
};

}  // namespace vx
