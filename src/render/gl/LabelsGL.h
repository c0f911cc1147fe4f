#pragma once
// The label font of a rendering context: one display list per character code
// 0 to 254 (the list of 255 stays empty), each drawing its glyph as filled
// polygons one em high, extruded 0.01 along -Z, then moving right by the
// glyph's advance. The glyph outlines come from the window system as plain
// polygons (em units, y up).
#include <array>
#include <string_view>
#include <vector>

#include "session/Session.h"
#include "render/gl/Scene.h"

namespace vx {

struct GlyphOutline {
    // Closed contours of the glyph; the filled area is the nonzero winding.
    std::vector<std::vector<std::array<double, 2>>> Contours;
    double Advance = 0;  // em units
};
struct GlyphOutlineSet {
    std::array<GlyphOutline, 255> Glyphs;  // character codes 0 to 254
};

// TMainForm.BuildFont: reserves the 256 lists and fills them; the context
// must be current. Returns false when no lists could be reserved (then
// labels draw nothing).
bool BuildFont(SceneContext& ctx, const GlyphOutlineSet& font);
// TMainForm.KillFont: deletes the lists.
void KillFont(SceneContext& ctx);
// TMainForm.GLPrint: draws the glyphs of the codes at the current position,
// each moving the position on by its advance.
void GLPrint(const SceneContext& ctx, const std::vector<unsigned char>& codes);
void GLPrint(const SceneContext& ctx, std::string_view utf8);

// The atom labels and the vertex numbers of the probe-atom analysis.
void DrawAtomLabels(Session& s, SceneContext& ctx);
void DrawVertexNumbers(Session& s, SceneContext& ctx);

}  // namespace vx
