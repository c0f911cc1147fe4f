/*
 * Carries out the selection rules of lists and the step from a user's event to the form's own
 * rule. Selections by index or by text end in Select, which keeps ItemIndex and Text in agreement;
 * the event methods store the new state first and then call Clicked or Changed.
 */
#include "gamess/FormControls.h"

#include <stdexcept>
#include <utility>

namespace vx {

int ComboBoxCtl::IndexOf(std::string_view text) const {
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i] == text) return int(i);
    return -1;
}

void ComboBoxCtl::Select(int index) {
    if (index < 0 || index >= int(Items.size())) {
        ItemIndex = -1;
        Text.clear();
        return;
    }
    ItemIndex = index;
    Text = Items[size_t(index)];
}

bool ComboBoxCtl::SelectText(std::string_view text) {
    Select(IndexOf(text));
    return ItemIndex >= 0;
}

void ComboBoxCtl::SetItems(StringList items) {
    Items = std::move(items);
    ItemIndex = -1;
    Text.clear();
}

void FormEvents::SetChecked(CheckBoxCtl& box, bool on) {
    // Returning on an unchanged state also ends the recursion when a click rule sets its own box
    // to the state it already has.
    if (box.Checked == on) return;
    box.Checked = on;
    Clicked(box);
}

void FormEvents::UserSelect(ComboBoxCtl& box, int index) {
    box.Select(index);
    Changed(box);
}

void FormEvents::UserType(ComboBoxCtl& box, std::string text) {
    // The lookup must precede the move; a text outside the items stays in the field with index -1.
    box.ItemIndex = box.IndexOf(text);
    box.Text = std::move(text);
    Changed(box);
}

int IntValue(std::string_view text) {
    if (auto v = ParseInt(text)) return *v;
    throw std::runtime_error("'" + std::string(text) + "' is not a valid integer value");
}

double FloatValue(std::string_view text) {
    if (auto v = ParseFloat(text)) return *v;
    throw std::runtime_error("'" + std::string(text) + "' is not a valid floating point value");
}

StringList NumberItems(int first, int last, int step) {
    StringList r;
    // 5, 1, -2 gives "5", "3", "1".
    for (int v = first; step > 0 ? v <= last : v >= last; v += step) r.push_back(std::to_string(v));
    return r;
}

}  // namespace vx
