#pragma once
// The windows of the input makers of the outside programs, registered by
// form name.
namespace vx {

class WindowRegistry;

void RegisterInputsWindows(WindowRegistry& r);

}  // namespace vx
