/*
 * Ties form names to the functions that show or create the probe result windows, so they can be
 * opened by name.
 */
#include "nbo/ui/ProbeResultWindows.h"

#include "nbo/ui/NedaVisualizerWindow.h"
#include "nbo/ui/ProbeResultGaussianWindow.h"
#include "nbo/ui/ScaleColorWindow.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterProbeResultWindows(WindowRegistry& r) {
    r.AddForm("Form144", ShowTForm144);
    r.AddForm("Form146", ShowTForm146);
    r.AddStartupForm("Form147", CreateTForm147);
}

}  // namespace vx
