#include "session/CommandTable.h"

#include <stdexcept>

namespace vx {

void CommandTable::Add(std::string_view item, CommandFn run) {
    if (!run) throw std::logic_error("No command given for menu item " + std::string(item));
    if (!rows_.emplace(std::string(item), run).second)
        throw std::logic_error("Two commands for menu item " + std::string(item));
}

CommandFn CommandTable::Find(std::string_view item) const {
    const auto it = rows_.find(item);
    return it == rows_.end() ? nullptr : it->second;
}

std::vector<std::string> CommandTable::Items() const {
    std::vector<std::string> names;
    names.reserve(rows_.size());
    for (const auto& row : rows_) names.push_back(row.first);
    return names;
}

}  // namespace vx
