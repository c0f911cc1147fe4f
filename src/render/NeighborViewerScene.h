#pragma once
// What the "Neighboring FMO Fragments Viewer" (Form138) draws from and how it
// is turned: the model as it was at the last search (at the window's opening,
// uncentred), less the centre of the reference fragment's bounding box, and
// the viewer's own orientation, zoom and last pointer position. Which atoms it
// draws, in which colours, and whether it is shown are FmoState::NF.
#include "common/ScrollBarCtl.h"
#include "render/DisplaySnapshot.h"
#include "render/ViewState.h"

namespace vx {

struct NeighborViewerScene {
    DisplaySnapshot Snapshot;
    TQuaternion Quaternion{1, 0, 0, 0};
    TRotmat Rotation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ScrollBarCtl ScrollBar1{-400, 400, 0, true, ""};  // the zoom (NFZoom)
    int LastX = 0, LastY = 0;
};

}  // namespace vx
