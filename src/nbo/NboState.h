#pragma once
// The NBO, NEDA and probe-atom windows' state held by the session.
#include <memory>
#include <vector>

namespace vx {

class ProbePlacementForm;

struct NboState {
    // "NBO/NEDA/PAA (Probe Atom Analysis)" (Form145) while open, one per role:
    // opened by "NBO / PAA" of the "Gaussian Input" window, or by
    // Calculations > "Firefly NBO/NEDA/PAA".
    std::shared_ptr<ProbePlacementForm> GaussianProbe, FireflyProbe;
    // The surface vertices as they were when the first probe window opened;
    // the windows expand the shown surface from them and put them back on
    // closing.
    std::vector<double> PAASavedVertexX, PAASavedVertexY, PAASavedVertexZ;
};

}  // namespace vx
