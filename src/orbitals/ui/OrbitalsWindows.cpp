/*
 * Links each orbital viewer's form name to the function that shows its window, and leaves the
 * thumbnail windows to register themselves through RegisterMOThumbnails.
 */
#include "orbitals/ui/OrbitalsWindows.h"

#include "orbitals/ui/CubeMOViewerWindow.h"
#include "orbitals/ui/MOLevelsWindow.h"
#include "orbitals/ui/MOThumbnailWindow.h"
#include "orbitals/ui/VecMOViewerWindow.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterOrbitalsWindows(WindowRegistry& r) {
    r.AddForm("Form40", ShowTForm40);
    r.AddForm("Form88", ShowTForm88);
    r.AddForm("Form22", ShowTForm22);
    r.AddForm("Form31", ShowTForm31);
    RegisterMOThumbnails(r);
}

}  // namespace vx
