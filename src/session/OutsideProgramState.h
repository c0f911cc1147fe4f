#pragma once
// What the outside-program commands of the main menu keep between their
// windows: the saved geometries of a Gaussian QST2/QST3 job, the charges and
// multiplicities of the ONIOM layers, and the modes the Gaussian window and
// the MOPAC geometry reader run in.
#include "common/Text.h"

namespace vx {

struct OutsideProgramState {
    // Reactant, product and initial transition state of a QST2/QST3 job.
    StringList QstReactant, QstProduct, QstInitialTS;
    bool GaussianWindowOpen = false;
    std::string OniomChargeReal = "0", OniomChargeInter = "0", OniomChargeModel = "0";
    std::string OniomMultReal = "1", OniomMultInter = "1", OniomMultModel = "1";
    bool OniomThreeLayer = false;
    // The MOPAC geometry reader runs after a MOPAC job of the program (true)
    // or from the menu (false).
    bool MopacOptGeometryMode = false;
};

}  // namespace vx
