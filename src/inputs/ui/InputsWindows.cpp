#include "inputs/ui/InputsWindows.h"

#include "inputs/ui/GaussianInputWindow.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterInputsWindows(WindowRegistry& r) {
    // Calculations > "Gaussian" (the command has disabled its item).
    r.AddForm("Form36", ShowTForm36);
}

}  // namespace vx
