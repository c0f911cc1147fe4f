#pragma once
// Menu commands that are plain logic: the main window runs the command of an
// item's name when the item is chosen and no window of its own handles it.
// Each area registers its commands from its own folder; Commands.cpp holds
// the one list of those registrations.
#include <string_view>

#include "session/CommandTable.h"

namespace vx {

// Every area's commands, built on first use.
const CommandTable& Commands();
// The command of a menu item, or nullptr.
CommandFn FindCommand(std::string_view itemName);

}  // namespace vx
