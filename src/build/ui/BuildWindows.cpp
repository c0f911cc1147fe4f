/*
 * Ties the form name Form30 to the function that shows its window.
 */
#include "build/ui/BuildWindows.h"

#include "build/ui/GlycosylSetWindow.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterBuildWindows(WindowRegistry& r) {
    r.AddForm("Form30", ShowTForm30);  // "Glycosyl Set"
}

}  // namespace vx
