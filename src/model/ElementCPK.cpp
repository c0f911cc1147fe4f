#include "model/Elements.h"

namespace vx {

namespace {

// Space-filling radii in Angstrom, in the table order of kElementDefaults
// (mostly van der Waals radii; 2.0 where none is commonly tabulated).
constexpr std::array<double, kElementCount> kCPKRadii = {
    1.2,  1.7,  1.55, 1.52, 2.1,  1.8,  1.8,  1.47, 1.75, 1.85, 1.98,  // H C N O Si P S F Cl Br I
    1.9,                                                                // X
    1.4,  1.82, 1.8,  1.8,  1.54, 2.27, 1.73, 2.0,  1.88, 2.75,         // He Li Be B Ne Na Mg Al Ar K
    2.0,  2.0,  2.0,  2.0,  2.0,  2.0,  2.0,  2.0,  1.63, 1.4,  1.39,   // Ca Sc Ti V Cr Mn Fe Co Ni Cu Zn
    1.87, 2.0,  1.85, 1.9,  2.02, 2.44, 2.0,  2.0,  2.0,  2.0,  2.0,    // Ga Ge As Se Kr Rb Sr Y Zr Nb Mo
    2.0,  2.0,  2.0,  1.63, 1.72, 1.58, 1.93, 2.17, 2.0,  2.06, 2.16,   // Tc Ru Rh Pd Ag Cd In Sn Sb Te Xe
    2.0,  2.0,                                                          // Cs Ba
    2.0,  2.0,  2.0,  2.0,  2.0,  2.0,  2.0,  2.0,  2.0,  2.0,  2.0,    // La Ce Pr Nd Pm Sm Eu Gd Tb Dy Ho
    2.0,  2.0,  2.0,  2.0,                                              // Er Tm Yb Lu
    2.0,  2.0,  2.0,  2.0,  2.0,  2.0,  1.75, 1.66, 1.55, 2.0,  2.02,   // Hf Ta W Re Os Ir Pt Au Hg Tl Pb
    2.0,  2.0,  2.0,  2.0,                                              // Bi Po At Rn
    3.0,                                                                // Du
};

}  // namespace

// The start-up reader takes these for a missing "CPK" key of AtomProp.ini.
// A symbol that names no entry has the radius of "X".
double DefaultCPKRadius(std::string_view symbol) {
    for (size_t i = 0; i < kElementDefaults.size(); ++i)
        if (symbol == kElementDefaults[i].Symbol) return kCPKRadii[i];
    return kCPKRadii[ElementTable::kX];
}

}  // namespace vx
