#include "render/gl/Scene.h"

#include "render/gl/GlHeaders.h"

namespace vx {

void DrawScene(Session& s, int width, int height) {
    glViewport(0, 0, width > 0 ? width : 1, height > 0 ? height : 1);
    glClearColor(float(s.Set.BG_Red), float(s.Set.BG_Green), float(s.Set.BG_Blue), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace vx
