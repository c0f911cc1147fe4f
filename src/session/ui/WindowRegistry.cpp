/*
 * Keeps window openers and form creators as plain function pointers under their names and hands
 * them back on lookup. The two maps share one insert helper and one find helper, so a missing
 * opener or a repeated name throws std::logic_error in either, while a name not found gives null.
 * The forms created at start sit in a vector, because a map would lose their order.
 */
#include "session/ui/WindowRegistry.h"

#include <stdexcept>

namespace vx {

namespace {

void AddOnce(std::map<std::string, WindowOpener, std::less<>>& rows, std::string_view name, WindowOpener open,
             const char* what) {
    if (!open) throw std::logic_error(std::string("No opener given for ") + what + " " + std::string(name));
    // emplace leaves an existing row untouched, so the first opener stays registered when this
    // throws.
    if (!rows.emplace(std::string(name), open).second)
        throw std::logic_error(std::string("Two openers for ") + what + " " + std::string(name));
}

WindowOpener FindIn(const std::map<std::string, WindowOpener, std::less<>>& rows, std::string_view name) {
    const auto it = rows.find(name);
    return it == rows.end() ? nullptr : it->second;
}

}  // namespace

void WindowRegistry::AddItem(std::string_view item, WindowOpener open) { AddOnce(items_, item, open, "menu item"); }

void WindowRegistry::AddForm(std::string_view formName, WindowOpener show) {
    AddOnce(forms_, formName, show, "form");
}

void WindowRegistry::AddStartupForm(std::string_view formName, FormCreator create) {
    // A vector does not refuse duplicates, so the names are searched one by one. Both checks come
    // before the append and leave the list unchanged on a throw.
    for (const auto& row : startup_)
        if (row.first == formName) throw std::logic_error("Form created twice at start: " + std::string(formName));
    if (!create) throw std::logic_error("No creator given for form " + std::string(formName));
    startup_.emplace_back(std::string(formName), create);
}

WindowOpener WindowRegistry::FindItem(std::string_view item) const { return FindIn(items_, item); }
WindowOpener WindowRegistry::FindForm(std::string_view formName) const { return FindIn(forms_, formName); }

namespace {
std::vector<std::string> NamesOf(const std::map<std::string, WindowOpener, std::less<>>& rows) {
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const auto& row : rows) names.push_back(row.first);
    return names;
}
}  // namespace

std::vector<std::string> WindowRegistry::Items() const { return NamesOf(items_); }
std::vector<std::string> WindowRegistry::Forms() const { return NamesOf(forms_); }

}  // namespace vx
