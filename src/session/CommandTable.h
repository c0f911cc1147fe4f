#pragma once
// Menu commands whose handler is core logic, keyed by menu item name. Each
// area adds its own commands from its folder (Register<Area>Commands); the
// application builds the one table from an explicit list of those calls.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct Session;
using CommandFn = void (*)(Session&);

class CommandTable {
public:
    // Adds the command of a menu item. A second command for the same item is
    // a programming error and throws std::logic_error.
    void Add(std::string_view item, CommandFn run);
    // The command of a menu item, or nullptr.
    CommandFn Find(std::string_view item) const;
    // The items that have a command, in name order.
    std::vector<std::string> Items() const;

private:
    std::map<std::string, CommandFn, std::less<>> rows_;
};

}  // namespace vx
