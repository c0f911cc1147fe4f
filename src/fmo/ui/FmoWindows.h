#pragma once
// The windows of this area, added to the application's window registry.
namespace vx {

class WindowRegistry;
void RegisterFmoWindows(WindowRegistry& r);

}  // namespace vx
