#pragma once
// The solid style commands of the "Models" menu: each sets its style flag,
// applies the radii of the style to a loaded model, sets the related menu
// items and repaints.
namespace vx {

struct Session;

void BallAndStick1Click(Session& s);
void CPK1Click(Session& s);
void Stick1Click(Session& s);

}  // namespace vx
