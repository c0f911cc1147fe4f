#pragma once
// Fragments of an FMO calculation and the ranges of the local structure
// viewers.
#include <array>

namespace vx {

struct FmoState {
    bool LSVClosed = false, FragmentSelectionMode = false;
    int NumFrag = 0;
    struct LSVRange {
        int FirstAtom = 1, LastAtom = 1;
        double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0, MinZ = 0, MaxZ = 0;
    };
    std::array<LSVRange, 4> LSVRanges{};

    void ResetForNewModel() {
        LSVClosed = false;
        FragmentSelectionMode = false;
        NumFrag = 0;
        LSVRanges.fill(LSVRange{});
    }
};

}  // namespace vx
