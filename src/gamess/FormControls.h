#pragma once
// Controls of the GAMESS windows as plain state (the options dialog and the
// "MCSCF Options" window): items, text, selection, check mark, enabled
// state, caption and colour. The Qt windows build their widgets from a form's
// control list, mirror this state into them and hand the user's events back
// through FormEvents.
//
// The cascade of the window toolkit is explicit:
//  - a form's SetChecked() puts a check box in a state; when the state
//    changes its click rule runs at once, whether the change came from code
//    or from a click (setting the state it already has runs nothing);
//  - ComboBoxCtl::Select / SelectText set a list's selection and run nothing;
//    only UserSelect / UserType, a new text of the list in its window (typed,
//    chosen, or set by an assistive tool), run the list's change rule;
//  - a radio group's selection set from code runs its click rule, as a user's
//    click does (SetItemIndex of the form).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

// Colours are kept as the platform's colour numbers: 0x00BBGGRR.
inline constexpr int kColorDefault = -1;
inline constexpr int kColorBlue = 0xFF0000;
inline constexpr int kColorRed = 0x0000FF;
inline constexpr int kColorCream = 0xF0FBFF;
inline constexpr int kColorGamessUS = 15780518;  // red 166, green 202, blue 240

struct FormControl {
    std::string Name;     // "ComboBox1", "CheckBox8", ...
    std::string Caption;  // a button's or check box's caption; the label beside a list or edit box
    // The name a screen reader says where the caption alone would name two
    // controls of the window alike; empty: the caption (or label) names it.
    std::string SpokenName;
    std::string Hint;
    bool Enabled = true;
    std::string Why;  // while not Enabled, what it waits for (its tip then); empty: no reason given
    bool LabelEnabled = true;  // the label beside a list or edit box
    int Color = kColorDefault; // text colour of a label

    // Enables the control, or greys it saying what it waits for.
    void EnableFor(bool on, std::string_view why) {
        Enabled = on;
        Why = on ? std::string() : std::string(why);
    }
};

// The same for each of `controls`.
inline void EnableFor(std::initializer_list<FormControl*> controls, bool on, std::string_view why) {
    for (FormControl* c : controls) c->EnableFor(on, why);
}

struct ComboBoxCtl : FormControl {
    StringList Items;
    int ItemIndex = -1;
    std::string Text;

    int IndexOf(std::string_view text) const;  // exact comparison; -1 when absent
    // Selects item `index`; an index outside the items selects nothing and
    // empties the text.
    void Select(int index);
    // Selects the item equal to `text` (exact); none: no selection, empty text.
    bool SelectText(std::string_view text);
    // Replaces the items; nothing is selected afterwards and the text is empty.
    void SetItems(StringList items);
};

struct CheckBoxCtl : FormControl {
    bool Checked = false;
};

struct RadioButtonCtl : FormControl {
    bool Checked = false;
};

// A titled group of radio buttons, one per item, in `Columns` columns.
struct RadioGroupCtl : FormControl {
    StringList Items;
    int ItemIndex = -1;
    int Columns = 1;
};

struct EditCtl : FormControl {
    std::string Text;
};

struct MemoCtl : FormControl {
    StringList Lines;
};

struct ButtonCtl : FormControl {};
struct LabelCtl : FormControl {};

enum class ControlKind { ComboBox, CheckBox, RadioButton, RadioGroup, Edit, Memo, Button, Label };

// One control of a form's list, in window order, with its box ("$CONTRL",
// "$DRT", ...; "" outside the boxes).
struct ControlEntry {
    FormControl* Control;
    ControlKind Kind;
    std::string Box;
};

// The user's events on a form's controls, as a window hands them in, and the
// toolkit's cascade for check boxes and lists; a form names its rules in
// Clicked and Changed.
class FormEvents {
public:
    virtual ~FormEvents() = default;
    // Puts a check box in a state; a change runs its click rule.
    void SetChecked(CheckBoxCtl& box, bool on);
    // A list item chosen by the user: selected, then the list's change rule.
    void UserSelect(ComboBoxCtl& box, int index);
    // A new text of a list's edit field (typed, chosen or set): the matching
    // item (exact) is selected or none, then the list's change rule.
    void UserType(ComboBoxCtl& box, std::string text);
    virtual void UserEdit(EditCtl& edit, std::string text) = 0;
    virtual void UserEdit(MemoCtl& memo, StringList lines) = 0;
    // A radio button chosen: checked, the other ones of its panel unchecked.
    virtual void UserCheck(RadioButtonCtl& radio) = 0;
    // A radio group's button clicked: the group's selection, then its rule.
    virtual void UserClick(RadioGroupCtl& group, int index) = 0;
    virtual void Click(ButtonCtl& button) = 0;

protected:
    virtual void Clicked(CheckBoxCtl& box) = 0;  // the box's click rule
    virtual void Changed(ComboBoxCtl& box) = 0;  // the list's change rule
};

// A control's text as a number, with "." as the decimal separator; text that
// is not one throws the conversion error the caller's exception policy reports.
int IntValue(std::string_view text);
double FloatValue(std::string_view text);

// Items "first" .. "last" as decimal texts, counting by `step` (downwards
// with a negative step); none when the range is empty.
StringList NumberItems(int first, int last, int step = 1);

}  // namespace vx
