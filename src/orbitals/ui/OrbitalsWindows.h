#pragma once
// The windows of the orbital viewers, registered by form name.
namespace vx {

class WindowRegistry;

void RegisterOrbitalsWindows(WindowRegistry& r);

}  // namespace vx
