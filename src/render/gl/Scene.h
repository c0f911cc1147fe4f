#pragma once
// Drawing the main view with fixed-function OpenGL on the current context.
#include "app/Session.h"

namespace vx {

// Clears the frame to the background colour and draws the scene.
void DrawScene(Session& s, int width, int height);

}  // namespace vx
