#include "nbo/ui/NboWindows.h"

#include "nbo/ui/ProbePlacementWindow.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterNboWindows(WindowRegistry& r) {
    // Calculations > "Firefly NBO/NEDA/PAA", and "NBO / PAA" of the
    // "Gaussian Input" window ("NBO/NEDA/PAA (Probe Atom Analysis)").
    r.AddForm("Form145", OpenProbePlacementWindows);
}

}  // namespace vx
