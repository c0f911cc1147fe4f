#pragma once
// The probe result windows: "Gaussian NBO/PAA Visualizer" (Form144), "Firefly
// NEDA/PAA Visualizer" (Form146), opened by form name, and "Scale Color"
// (Form147), created hidden at start.
namespace vx {

class WindowRegistry;

void RegisterProbeResultWindows(WindowRegistry& r);

}  // namespace vx
