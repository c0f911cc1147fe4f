#pragma once
// The sphere file of an MSMS run: "Vexil.xyzr", one sphere per atom of the
// model, centred on the atom with the atom's space-filling radius.
#include <filesystem>
#include <string>

namespace vx {

struct Session;

// One sphere: "%8.3f   %8.3f   %8.3f   %5.2f" of X, Y, Z and the radius (a
// value wider than its field widens it).
std::string MsmsSphereLine(double x, double y, double z, double radius);

// Writes `folder`/"Vexil.xyzr" whole (CR LF), replacing an earlier one. Dummy
// atoms "Du" are no spheres and are left out with one worksheet line. False,
// with a message box and nothing written, when the file cannot be written.
bool MakeMsmsInput(Session& s, const std::filesystem::path& folder);

}  // namespace vx
