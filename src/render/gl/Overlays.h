#pragma once
// The overlays the frame draws before the model, in their fixed order:
// highlight box, Z-matrix marks, ONIOM and SIMOMM layers, fractioning
// points, the four local structure boxes, normal-mode arrows, the dipole
// arrow, hydrogen bonds, atom labels, vertex numbers, the molecular box,
// guides and coordinate axes. Each leaves lighting enabled.
#include "session/Session.h"
#include "render/Overlays.h"
#include "render/gl/Scene.h"

namespace vx {

void DrawOverlays(Session& s, SceneContext& ctx);

// One GL_LINES group, unlit, in the colours of its vertices; nothing for an
// empty group.
void DrawLineGroup(const LineGroup& g);

}  // namespace vx
