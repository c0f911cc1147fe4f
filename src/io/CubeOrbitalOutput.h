#pragma once
// What the cube orbital punch reader takes from the output of the same run
// (the punch path with the extension ".out"): its final geometry lines, and
// the orbital energies, symmetry labels and electron count. Both are read
// into plain results with their worksheet lines, so the reader changes
// nothing until the whole punch has been read.
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

// The geometry of an output: the atom lines of its last "COORDINATES OF"
// table, else of its first "COORDINATES (BOHR)" table (FromBohrTable), up to
// the first empty line; none for a failed search ("FAILURE TO LOCATE") or a
// file that is not a GAMESS output.
struct CubeOutputGeometry {
    StringList Geometry;
    bool FromBohrTable = false;
    bool PolDiffuse = false;  // the basis options show polarization or diffuse functions
    StringList Log;           // worksheet lines, in order
};
CubeOutputGeometry ReadCubeOutputGeometry(const StringList& output);

// The orbital listing of an output: energies and labels of every printed
// orbital (alpha, then beta for an unrestricted run), and the electron count
// less the core electrons an ECP removes.
struct CubeOutputEnergies {
    std::vector<double> Energy;
    StringList Symmetry;
    int Electrons = 0;
    bool GamessUS = true;
    StringList Log;
};
// False with `why` when a listed energy is not a number.
bool ReadCubeOutputEnergies(const StringList& output, bool uhf, CubeOutputEnergies& out, std::string& why);

// The line written when the output beside a punch file does not exist.
inline constexpr const char* kCubeNoOutputLine = "Warning: The corresponding GAMESS Output does not exist.";

}  // namespace vx
