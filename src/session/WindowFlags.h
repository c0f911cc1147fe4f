#pragma once
// Windows that belong to the current structure, as open flags (a window
// closes itself when its flag is cleared), and the check boxes of the
// "TQ Representation" window that the residue recognition reads.
#include <array>

namespace vx {

struct WindowFlags {
    bool ShowAtomHighlight = false;  // "Highlight Specified Atom" shown
    bool FMOPanelOpen = false;
    bool MOViewerOpen = false;
    bool IRCViewerActive = false;
    bool AdjustPositionWindowOpen = false;  // "Adjust Position/Tilting Angles"
    bool CloselyLocatedAtomsOpen = false;

    // Check boxes of the "TQ Representation" window, in the order Gly, Ala,
    // Val, Leu, Ile, Met, Pro, Phe, Trp, Ser, Thr, Asn, Gln, Tyr, Cys, Lys,
    // Arg, His, Asp, Glu, Xaa; all checked at start.
    std::array<bool, 21> TQRepresentationChecked{true, true, true, true, true, true, true, true, true, true, true,
                                                 true, true, true, true, true, true, true, true, true, true};

    // The after-load reset of the flags it clears unconditionally (the
    // highlight, the position window and the FMO panel close by their own rules).
    void ResetForNewModel() {
        IRCViewerActive = false;
        MOViewerOpen = false;
    }
};

}  // namespace vx
