/*
 * Registers the geometry tools' windows by form name: two through show functions, the viewer
 * through a startup creator.
 */
#include "tools/ui/ToolsWindows.h"

#include "session/ui/WindowRegistry.h"
#include "tools/ui/CloselyLocatedAtomsWindows.h"
#include "tools/ui/HighlightAtomWindow.h"

namespace vx {

void RegisterToolsWindows(WindowRegistry& r) {
    r.AddForm("Form121", ShowTForm121);
    r.AddForm("Form49", ShowTForm49);
    r.AddStartupForm("Form122", CreateTForm122);
}

}  // namespace vx
