#pragma once
// Drawing the "OpenGL Test" window on its own context: the context's fixed
// state, the projection and the frame (metaballs and the fixed test objects).
#include "render/OpenGLTestForm.h"
#include "render/gl/GlHeaders.h"
#include "session/Session.h"

namespace vx {

// TForm163.FormCreate's GL part on the current context: depth test,
// two-sided lighting with lights 0 and 1 at the main view's light positions,
// normalisation, the front and back material. Returns the window's quadric.
GLUquadric* InitOpenGLTestContext(const Settings& set);
// TForm163.SetProjection for a client area of w x h device pixels.
void SetOpenGLTestProjection(const Session& s, int w, int h);
// TForm163.DrawScene: the balls at the form's clock, the surface in the
// chosen mode, then the two spheres, two triangles and the thick line, all
// turned by the main view's orientation. The form's field must be prepared.
void DrawOpenGLTestScene(const Session& s, const OpenGLTestForm& form, GLUquadric* qo);

}  // namespace vx
