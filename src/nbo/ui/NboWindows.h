/*
 * Declares the function that adds the probe placement opener to a WindowRegistry.
 */
#pragma once

namespace vx {

class WindowRegistry;
void RegisterNboWindows(WindowRegistry& r);

}  // namespace vx
