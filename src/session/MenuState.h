#pragma once
// Menu items are the program's modes and options: their checked, enabled and
// visible states and captions live here, by item name ("Verbose1", "Wire1",
// "Undo1"), so logic reads and sets them without any window. The main window
// binds each of its actions to the item of the same name and mirrors it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct MenuItem {
    std::string Name;
    std::string Caption;
    std::string Parent;      // name of the parent item; empty for a top-level menu
    bool Checkable = false;  // checks and unchecks itself when chosen
    bool Radio = false;      // one of a group; `Group` names it
    std::string Group;
    bool RadioUnchecks = false;  // a radio item that unchecks when chosen while checked
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
    std::string Shortcut;    // key sequence in its portable text form ("Ctrl+S"); empty for none
    std::string Hint;        // the item's hint
    // Why the item stays grey when an outside program it needs is missing
    // (the program, the file looked for and where to set it); while the item
    // is disabled this is its tip instead of the hint. Empty: nothing missing.
    std::string Why;
};

class MenuState {
public:
    // The item of that name. An item that the menu table does not define is
    // created on first use (so logic can run without the table), and kept.
    MenuItem& operator[](std::string_view name);
    const MenuItem* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    bool Checked(std::string_view name) const;
    bool Enabled(std::string_view name) const;
    void SetChecked(std::string_view name, bool on);
    void SetEnabled(std::string_view name, bool on);
    void SetVisible(std::string_view name, bool on);
    void SetCaption(std::string_view name, std::string_view caption);
    void SetWhy(std::string_view name, std::string_view why);

    // Adds a defined item (from the menu table); order is kept for the window.
    MenuItem& Define(const MenuItem& item);
    const std::vector<std::string>& Order() const { return order_; }

    // Puts every item's checked, enabled and visible state and caption back to
    // those of `saved` (a copy taken earlier), through the setters, so the
    // window mirrors each change. Items created since stay as they are.
    void RestoreStates(const MenuState& saved);

    // Called after any change of an item's state (the window mirrors it).
    void (*OnChange)(void* ctx, const MenuItem&) = nullptr;
    void* OnChangeContext = nullptr;

private:
    void Changed(const MenuItem& it) {
        if (OnChange) OnChange(OnChangeContext, it);
    }
    std::map<std::string, MenuItem, std::less<>> items_;
    std::vector<std::string> order_;
};

}  // namespace vx
