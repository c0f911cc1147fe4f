#pragma once
// Menu items the main window handles itself because they open a window or
// read a window's place: one row per item, name to handler. The main window
// runs an item's row when the core command table has no command for it.
// Each window's work adds its row in WindowOpeners.cpp.
#include <string_view>

namespace vx {

class TMainForm;
using WindowOpener = void (*)(TMainForm&);

struct WindowOpenerRow {
    const char* Name;  // the menu item's name, e.g. "AtomProperties1"
    WindowOpener Open;
};

// The handler of a menu item, or nullptr.
WindowOpener FindWindowOpener(std::string_view itemName);

}  // namespace vx
