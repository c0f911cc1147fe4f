#include "model/ui/ModelWindows.h"

#include "model/ui/DistanceWarningWindow.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterModelWindows(WindowRegistry& r) {
    r.AddStartupForm("Form123", CreateTForm123);
}

}  // namespace vx
