#pragma once
// Drawing a mirror window (a local structure viewer or a multi-file display
// window) on its own context: the context's fixed state, its projection and
// one frame of a snapshot as balls and sticks, turned by the main view's
// rotation.
#include "render/DisplaySnapshot.h"
#include "render/ViewState.h"
#include "render/gl/Scene.h"
#include "session/Settings.h"

namespace vx {

// The fixed state of a fresh mirror context: depth test, lighting, lights 0
// and 1 (positions from the settings as they are now, white diffuse, 60 %
// grey specular), normalisation, the front material's shininess 120 and
// white specular, the quadric and the sphere and cylinder programs. The
// context must be current. The "OpenGL Lights" window never reaches it.
void InitMirrorGL(SceneContext& ctx, const Settings& set);

// ApplyPerspective of a mirror: with `ortho` the square extent
// +-|zoom + 2| whatever the window's shape, else a 45 degree perspective with
// the window's aspect. Leaves GL_MODELVIEW selected. An empty window loads
// nothing.
void SetMirrorProjection(bool ortho, double zoom, int width, int height);

// Drawscene of a mirror: clears to the background colour, looks from
// (0, 0, zoom + 5) at (0, 0, zoom), turns by the main view's rotation and
// draws the list: hydrogen-bond lines, spheres of the snapshot radii, bond
// cylinders of BondRadius, then the labels with the context's glyph lists
// (facing the viewer, offset, scaled and coloured by the label settings).
// With `lobes` that set is drawn before the spheres as DrawLobeSet draws it
// under the display flags of `flags` (whatever ShowMOLobes says).
void DrawMirrorScene(SceneContext& ctx, const Settings& set, const ViewState& view, double zoom,
                     const DisplaySnapshot& snap, const MirrorDrawList& list, const LobeSet* lobes = nullptr,
                     const SceneState* flags = nullptr);

}  // namespace vx
