#include "inputs/ui/InputsWindows.h"

#include "inputs/ui/GaussianAmberWindow.h"
#include "inputs/ui/GaussianInputWindow.h"
#include "inputs/ui/GaussianUtilitiesWindow.h"
#include "inputs/ui/MolekelLocationWindow.h"
#include "inputs/ui/OniomLayersWindow.h"
#include "inputs/ui/TinkerForceFieldWindow.h"
#include "inputs/ui/UTChemWindow.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterInputsWindows(WindowRegistry& r) {
    // Calculations > "Gaussian" (the command has disabled its item).
    r.AddForm("Form36", ShowTForm36);
    // Calculations > "Gaussian Utilities" (the command has disabled its item).
    r.AddForm("Form37", ShowTForm37);
    // Miscellaneous > "Invoke Molekel" while Molekel is not where the
    // settings say (the item stays enabled).
    r.AddForm("Form38", ShowTForm38);
    // Calculations > "ONIOM Layers" (the item stays enabled; a second choice
    // brings the open window to the front).
    r.AddForm("Form48", ShowOniomLayersWindow);
    // Calculations > "UTChem" (the command has disabled its item).
    r.AddForm("Form54", ShowTForm54);
    // Tools > "TINKER-MM Input File Maker" (the command has disabled its item).
    r.AddForm("Form60", ShowTForm60);
    // Tools > "Gaussian/AMBER Utility" (the command has disabled its item).
    r.AddForm("Form143", ShowTForm143);
}

}  // namespace vx
