#pragma once
namespace vx {

class WindowRegistry;

// The MOPAC window and its custom keyword window, by form name.
void RegisterMopacWindows(WindowRegistry& r);

}  // namespace vx
