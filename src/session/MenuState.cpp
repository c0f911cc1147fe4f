#include "session/MenuState.h"

#include <algorithm>

namespace vx {

MenuItem& MenuState::operator[](std::string_view name) {
    auto it = items_.find(name);
    if (it != items_.end()) return it->second;
    MenuItem m;
    m.Name = std::string(name);
    return items_.emplace(m.Name, m).first->second;
}

const MenuItem* MenuState::Find(std::string_view name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : &it->second;
}

bool MenuState::Checked(std::string_view name) const {
    const MenuItem* m = Find(name);
    return m && m->Checked;
}

bool MenuState::Enabled(std::string_view name) const {
    const MenuItem* m = Find(name);
    return !m || m->Enabled;
}

void MenuState::SetChecked(std::string_view name, bool on) {
    MenuItem& m = (*this)[name];
    if (m.Checked == on) return;
    m.Checked = on;
    Changed(m);
}

void MenuState::SetEnabled(std::string_view name, bool on) {
    MenuItem& m = (*this)[name];
    if (m.Enabled == on) return;
    m.Enabled = on;
    Changed(m);
}

void MenuState::SetVisible(std::string_view name, bool on) {
    MenuItem& m = (*this)[name];
    if (m.Visible == on) return;
    m.Visible = on;
    Changed(m);
}

void MenuState::SetCaption(std::string_view name, std::string_view caption) {
    MenuItem& m = (*this)[name];
    if (m.Caption == caption) return;
    m.Caption = std::string(caption);
    Changed(m);
}

void MenuState::SetWhy(std::string_view name, std::string_view why) {
    MenuItem& m = (*this)[name];
    if (m.Why == why) return;
    m.Why = std::string(why);
    Changed(m);
}

void MenuState::RestoreStates(const MenuState& saved) {
    for (const auto& [name, old] : saved.items_) {
        SetChecked(name, old.Checked);
        SetEnabled(name, old.Enabled);
        SetWhy(name, old.Why);
        SetVisible(name, old.Visible);
        SetCaption(name, old.Caption);
    }
}

MenuItem& MenuState::Define(const MenuItem& item) {
    auto it = items_.find(item.Name);
    if (it == items_.end()) {
        order_.push_back(item.Name);
        return items_.emplace(item.Name, item).first->second;
    }
    // Keep whatever state logic already set; take the table's description.
    MenuItem& m = it->second;
    if (std::find(order_.begin(), order_.end(), item.Name) == order_.end()) {
        order_.push_back(item.Name);
        m = item;
    }
    return m;
}

}  // namespace vx
