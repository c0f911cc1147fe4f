#pragma once
// Where on the screen a sphere or a capped cylinder can appear: the quad that
// the sphere and cylinder shaders cover with fragments, each of which then
// finds the exact surface along its own eye ray. Everything here is in eye
// coordinates (the eye at the origin looking down -Z) and in normalised
// device coordinates of the projection.
#include <array>

#include "render/SceneTransform.h"

namespace vx {

// Four corners (x, y) in normalised device coordinates, counter-clockwise.
using ScreenQuad = std::array<float, 8>;

// The quad of a sphere of radius r around eye point c: its projected
// bounding rectangle, or the whole view when the sphere reaches the eye's
// plane. False when nothing of it can show (wholly behind the near plane or
// beside the view).
bool SphereQuad(const Mat4& projection, const std::array<double, 3>& c, double r, ScreenQuad& quad);

// The quad of the cylinder of radius r from eye point a to eye point b,
// capped at both ends: a rectangle along the projected axis that holds both
// end spheres. False when nothing of it can show.
bool CylinderQuad(const Mat4& projection, const std::array<double, 3>& a, const std::array<double, 3>& b, double r,
                  ScreenQuad& quad);

}  // namespace vx
