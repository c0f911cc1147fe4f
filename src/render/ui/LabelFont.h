#pragma once
// The glyph outlines of the label font, taken from a system font: the named
// face when it is installed, otherwise the face fontconfig substitutes.
#include <string>

#include "render/gl/LabelsGL.h"

namespace vx {

// The outlines of character codes 0 to 254 (Latin-1) in em units, y up.
// Control characters have no outline and no advance.
GlyphOutlineSet LoadGlyphOutlines(const std::string& family);

}  // namespace vx
