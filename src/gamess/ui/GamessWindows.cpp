#include "gamess/ui/GamessWindows.h"

#include "gamess/ui/GamessOptionsWindow.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterGamessWindows(WindowRegistry& r) {
    r.AddItem("Gamess1", OpenFireflyOptions);
    r.AddItem("WinGamess1", OpenGamessUSOptions);
}

}  // namespace vx
