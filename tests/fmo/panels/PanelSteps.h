#pragma once
// What the panel rule tests share: prompts that keep the questions ("?") and
// messages ("!") in the order they came, a user's choice on one of the
// panel's controls, and the check of a control's state.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/Prompts.h"
#include "fmo/panels/FmoPanelForm.h"

namespace vxtest {

struct OrderedPrompts : vx::ScriptedPrompts {
    std::vector<std::string> said;
    void Message(std::string_view text) override { said.push_back("!" + std::string(text)); }
    vx::Answer Ask(std::string_view text) override {
        said.push_back("?" + std::string(text));
        return vx::ScriptedPrompts::Ask(text);
    }
};

// The user's choice on control `c` named `name` (step `step`): the list item
// `value` (with `byIndex`, the item of that index), the check "1" or "0", or
// the radio item `value`.
inline void UserChoice(vx::FmoPanelForm& f, vx::FormControl* c, const std::string& name, const std::string& value,
                       const std::string& step, bool byIndex = false) {
    if (name.starts_with("ComboBox")) {
        auto* box = static_cast<vx::ComboBoxCtl*>(c);
        const int index = byIndex ? std::stoi(value) : box->IndexOf(value);
        ASSERT_GE(index, 0) << step;
        f.UserSelect(*box, index);
    } else if (name.starts_with("CheckBox")) {
        f.SetChecked(*static_cast<vx::CheckBoxCtl*>(c), value == "1");
    } else {
        auto* group = static_cast<vx::RadioGroupCtl*>(c);
        int index = -1;
        for (size_t i = 0; i < group->Items.size(); ++i)
            if (group->Items[i] == value) index = int(i);
        ASSERT_GE(index, 0) << step;
        f.UserClick(*group, index);
    }
}

// Checks control `c` named `name` against expectation `e` (in row `row`):
// "Name+" / "Name-" enabled or not; "Name=Item" the chosen list item (an
// empty item: none chosen), the check "1" or "0", or the chosen radio item;
// "Name|Item" the list's last item. `cut` is the position of the sign.
inline void ExpectControl(vx::FormControl* c, const std::string& name, const std::string& e, size_t cut,
                          const std::string& row) {
    ASSERT_TRUE(c) << row << ": " << e;
    if (e[cut] == '+' || e[cut] == '-') {
        EXPECT_EQ(c->Enabled, e[cut] == '+') << row << ": " << e;
        return;
    }
    const std::string value = e.substr(cut + 1);
    if (name.starts_with("ComboBox")) {
        auto* box = static_cast<vx::ComboBoxCtl*>(c);
        if (e[cut] == '|') {
            EXPECT_EQ(box->Items.back(), value) << row << ": " << e;
        } else if (value.empty()) {
            EXPECT_EQ(box->ItemIndex, -1) << row << ": " << e;
        } else {
            ASSERT_GE(box->ItemIndex, 0) << row << ": " << e;
            EXPECT_EQ(box->Items[size_t(box->ItemIndex)], value) << row << ": " << e;
        }
    } else if (name.starts_with("CheckBox")) {
        EXPECT_EQ(static_cast<vx::CheckBoxCtl*>(c)->Checked, value == "1") << row << ": " << e;
    } else {
        auto* group = static_cast<vx::RadioGroupCtl*>(c);
        ASSERT_GE(group->ItemIndex, 0) << row << ": " << e;
        EXPECT_EQ(group->Items[size_t(group->ItemIndex)], value) << row << ": " << e;
    }
}

}  // namespace vxtest
