#pragma once
// Menu commands that are plain logic: the main window runs the command of an
// item's name when the item is chosen and no window of its own handles it.
// Each area adds its rows to the table in Commands.cpp.
#include <string_view>

namespace vx {

struct Session;
using CommandFn = void (*)(Session&);

struct CommandRow {
    const char* Name;  // the menu item's name, e.g. "DumpHydrogenBonds1"
    CommandFn Run;
};

// The command of a menu item, or nullptr.
CommandFn FindCommand(std::string_view itemName);

}  // namespace vx
