#pragma once
// Constants shared by the geometry and the readers of other programs' files.
#include <numbers>

namespace vx {

inline constexpr double kPi = std::numbers::pi;
// One bohr in Angstrom, as the quantum chemistry programs print it.
inline constexpr double kBohrInAngstrom = 0.529177249;

}  // namespace vx
