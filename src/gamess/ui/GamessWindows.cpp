#include "gamess/ui/GamessWindows.h"

#include "gamess/ui/GamessOptionsWindow.h"
#include "gamess/ui/GamessPreviewWindow.h"
#include "gamess/ui/SimommLayersWindow.h"
#include "gamess/ui/ZMatrixWindow.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterGamessWindows(WindowRegistry& r) {
    r.AddItem("Gamess1", OpenFireflyOptions);
    r.AddItem("WinGamess1", OpenGamessUSOptions);
    r.AddForm("Form57", ShowTForm57);
    r.AddForm("Form101", ShowSimommLayersWindow);
    r.AddForm("Form86", ShowTForm86);
}

}  // namespace vx
