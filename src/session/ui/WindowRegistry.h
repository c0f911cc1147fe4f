#pragma once
// Window openers, registered by area: by menu item name (the item opens its
// window), by form name (core asks for a form with Session::ShowForm), and
// the windows created hidden at start, in creation order. Each area adds its
// own from its ui folder (Register<Area>Windows); the application builds the
// one registry from an explicit list of those calls.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QWidget;

namespace vx {

class WindowHost;
using WindowOpener = void (*)(WindowHost&);
using FormCreator = QWidget* (*)(WindowHost&);

class WindowRegistry {
public:
    // Each name is registered once; a second registration throws std::logic_error.
    void AddItem(std::string_view item, WindowOpener open);
    void AddForm(std::string_view formName, WindowOpener show);
    void AddStartupForm(std::string_view formName, FormCreator create);

    // nullptr when none is registered.
    WindowOpener FindItem(std::string_view item) const;
    WindowOpener FindForm(std::string_view formName) const;
    const std::vector<std::pair<std::string, FormCreator>>& StartupForms() const { return startup_; }
    // The menu items that open a window, in name order.
    std::vector<std::string> Items() const;
    // The forms core can show, in name order.
    std::vector<std::string> Forms() const;

private:
    std::map<std::string, WindowOpener, std::less<>> items_, forms_;
    std::vector<std::pair<std::string, FormCreator>> startup_;
};

}  // namespace vx
