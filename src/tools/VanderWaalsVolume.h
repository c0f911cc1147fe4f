#pragma once
// Calculations > "Van der Waals Volume": the sum of the atoms' van der Waals
// spheres less, for every bond, the caps by which the two bonded spheres
// overlap (the lens, when the bond is listed at both atoms). Overlaps of
// atoms that are not bonded are not corrected.
#include <string_view>

namespace vx {

struct Session;
struct Settings;

// The radius of an element symbol, matched by exact text ("Cl" and "CL";
// "cl", "Du" and unknown symbols take vdw_X).
double VanderWaalsRadius(const Settings& set, std::string_view symbol);

// Appends the volume line (and the isolated-atom notice) to the worksheet.
void CalcVanderWaalsVolume(Session& s);

}  // namespace vx
