#pragma once
// The windows of the geometry tools, registered by form name.
namespace vx {

class WindowRegistry;

void RegisterToolsWindows(WindowRegistry& r);

}  // namespace vx
