#pragma once
// The windows of the output readers, registered by form name.
namespace vx {

class WindowRegistry;
void RegisterResultsWindows(WindowRegistry& r);

}  // namespace vx
