#pragma once
// OpenGL 1.x fixed function and GLU.
#include <GL/gl.h>
#include <GL/glu.h>
