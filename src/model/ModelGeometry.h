#pragma once
// Display radii of the atoms for each style, and the centring and zoom of a
// freshly built molecule.
namespace vx {

struct Session;

void SetBallAndStickRadii(Session& s);
void SetCPKRadii(Session& s);
void SetStickRadii(Session& s);
void MoveToCenter(Session& s);
void SetAutoZoom(Session& s);

}  // namespace vx
