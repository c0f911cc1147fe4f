#pragma once
// The NMR tables of the last shielding load (a GAMESS (US) GIAO output or a
// Gaussian NMR output), which the NMR Data Viewer turns into chemical shifts.
// A GAMESS load that stores shieldings empties the couplings.
// A load that finds no carbon and no hydrogen keeps all four shielding
// arrays; the two arrays of a kind are always replaced together.
#include <vector>

#include "common/Text.h"

namespace vx {

struct NmrTables {
    // Carbon entries in the order of the output: atom number (from 1, as
    // printed) and isotropic shielding in ppm.
    std::vector<double> NMRShielding;
    std::vector<int> NMRAtomIndex;
    // Hydrogen entries, the same way.
    std::vector<double> NMRHShielding;
    std::vector<int> NMRHAtomIndex;
    // The last Gaussian NMR output held a spin-spin coupling J block.
    bool NMRTensorFound = false;
    // J in Hz, [row atom][column atom] from 0: the lower triangle with the
    // diagonal as printed, the other cells 0.
    std::vector<std::vector<double>> NMRTensor;
    // One line per hydrogen pair: "%5d%3s%5d%5s%11.6f" of the first atom,
    // " : ", the second atom, five blanks and J.
    StringList NMRCouplingLines;
};

}  // namespace vx
