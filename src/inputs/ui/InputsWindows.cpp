#include "inputs/ui/InputsWindows.h"

#include "inputs/ui/GaussianInputWindow.h"
#include "inputs/ui/GaussianUtilitiesWindow.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterInputsWindows(WindowRegistry& r) {
    // Calculations > "Gaussian" (the command has disabled its item).
    r.AddForm("Form36", ShowTForm36);
    // Calculations > "Gaussian Utilities" (the command has disabled its item).
    r.AddForm("Form37", ShowTForm37);
}

}  // namespace vx
