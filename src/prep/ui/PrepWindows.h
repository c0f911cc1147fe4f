#pragma once
// The windows of the structure builders and PDB utilities, registered by
// form name.
namespace vx {

class WindowRegistry;

void RegisterPrepWindows(WindowRegistry& r);

}  // namespace vx
