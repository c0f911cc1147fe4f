#pragma once
// The window registry of the program: every area's windows, keyed by menu
// item name and by form name, and the windows created hidden at start. Each
// area registers its windows from its own ui folder; WindowOpeners.cpp holds
// the one list of those registrations.
#include <string_view>

#include "session/ui/WindowRegistry.h"

namespace vx {

// Every area's windows, built on first use.
const WindowRegistry& Windows();
// The opener of a menu item, or nullptr (the main window tries it when no
// core command exists for the item).
WindowOpener FindWindowOpener(std::string_view itemName);

}  // namespace vx
