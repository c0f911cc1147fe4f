#pragma once
// The windows of the structure builders, registered by form name.
namespace vx {

class WindowRegistry;

void RegisterBuildWindows(WindowRegistry& r);

}  // namespace vx
