#pragma once
// Fragments of an FMO calculation and the ranges of the local structure
// viewers.
#include <array>
#include <string>
#include <vector>

namespace vx {

struct FmoState {
    bool LSVClosed = false, FragmentSelectionMode = false;
    int NumFrag = 0;
    // The fragment definition (per fragment, NumFrag entries): member atom
    // numbers (from 1, as text), charge, name, layer (1 low, 2 high), active
    // flag. The per-atom marks of the fractioning points are Molecule::FragMarkA.
    std::vector<std::vector<std::string>> FMO_Frag;
    std::vector<int> FMO_Charge;
    std::vector<std::string> FMO_FragName;
    std::vector<int> FMO_FragLayer;
    std::vector<int> FMO_ActiveFrag;
    // The FMO deck last parsed, and whether its FMO output gave the geometry.
    std::vector<std::string> FMOInputList4;
    bool FMOOutputLoaded = false;

    // A single-fragment optimisation: per atom of the fragment's input the
    // model atom number (from 1, as text), the fragment-local numbers of the
    // capping atoms, and the abort flag of a series of fragments.
    std::vector<std::string> XRef, CapAtoms;
    bool FragOptRunning = false;
    std::vector<double> FragOptX, FragOptY, FragOptZ;
    // Per local structure viewer (1 to 4 at 0 to 3) the one open flag, atom
    // range (atom numbers from 1, inclusive) and bounding box that the
    // viewer, the styles, the overlays, picking and the rebuild read.
    struct LSVRange {
        bool Open = false;
        int FirstAtom = 1, LastAtom = 1;
        double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0, MinZ = 0, MaxZ = 0;
    };
    std::array<LSVRange, 4> LSVRanges{};
    // The viewer (1 to 4) whose opener opened the local structure definer
    // last: the definer's place defaults depend on it.
    int LSVOpeningViewer = 0;

    void ResetForNewModel() {
        LSVClosed = false;
        FragmentSelectionMode = false;
        NumFrag = 0;
        LSVRanges.fill(LSVRange{});
    }
};

}  // namespace vx
