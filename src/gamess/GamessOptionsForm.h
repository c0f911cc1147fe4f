#pragma once
// The GAMESS options dialog (TForm12) as plain state: every control with its
// items, text, selection, check mark, enabled state, caption and colour, and
// the dialog's handlers. The Qt window mirrors this state and feeds the
// user's events in; the opener, the input composer and the job runner drive
// it directly, and tests do the same without a display.
//
// The cascade of the window toolkit is explicit here:
//  - SetChecked() puts a check box in a state; when the state changes its
//    click rule runs at once, whether the change came from code or from a
//    click (setting the state it already has runs nothing);
//  - ComboBoxCtl::Select / SelectText set a list's selection and run nothing;
//    only UserSelect / UserType, a user's choice, run the list's change rule;
//  - edit boxes have no change rule.
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

// Colours are kept as the platform's colour numbers: 0x00BBGGRR.
inline constexpr int kColorDefault = -1;
inline constexpr int kColorBlue = 0xFF0000;
inline constexpr int kColorRed = 0x0000FF;
inline constexpr int kColorCream = 0xF0FBFF;
inline constexpr int kColorGamessUS = 15780518;  // red 166, green 202, blue 240

struct FormControl {
    std::string Name;     // "ComboBox1", "CheckBox8", ...
    std::string Caption;  // a button's or check box's caption; the label beside a list or edit box
    std::string Hint;
    bool Enabled = true;
    bool LabelEnabled = true;  // the label beside a list or edit box
    int Color = kColorDefault; // text colour of a label
};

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

struct EditCtl : FormControl {
    std::string Text;
};

struct MemoCtl : FormControl {
    StringList Lines;
};

struct ButtonCtl : FormControl {};
struct LabelCtl : FormControl {};

enum class ControlKind { ComboBox, CheckBox, RadioButton, Edit, Memo, Button, Label };

class GamessOptionsForm {
public:
    static constexpr int DesignWidth = 537;
    static constexpr int DesignHeight = 581;

    // Every control in its designed state.
    explicit GamessOptionsForm(Session& s);
    GamessOptionsForm(const GamessOptionsForm&) = delete;
    GamessOptionsForm& operator=(const GamessOptionsForm&) = delete;

    // ---- user events (and code that acts as a user does) ----------------------
    // Puts a check box in a state; a change runs its click rule.
    void SetChecked(CheckBoxCtl& box, bool on);
    // A list item chosen by the user: selected, then the list's change rule.
    void UserSelect(ComboBoxCtl& box, int index);
    // Text typed into a list's edit field: the matching item (exact) is
    // selected or none, then the list's change rule.
    void UserType(ComboBoxCtl& box, std::string text);
    void UserEdit(EditCtl& edit, std::string text);
    void UserEdit(MemoCtl& memo, StringList lines);
    // A radio button chosen: checked, the other one of its panel unchecked.
    void UserCheck(RadioButtonCtl& radio);
    void Click(ButtonCtl& button);

    // ---- handlers ---------------------------------------------------------------
    void CheckBox1Click();   // $ELDENS
    void CheckBox2Click();   // $ELPOT
    void CheckBox6Click();   // IFREEZ
    void CheckBox8Click();   // ICORBS
    void CheckBox12Click();  // "More Options": wide or narrow layout
    void CheckBox13Click();  // input and script only, or execute
    void ComboBox35Change(); // DFTB list
    // Enables or disables the controls that a DFTB parameter set excludes.
    void DFTBreset();
    void Button2Click();     // "Close"
    void Button6Click();     // "Preview / Edit Input" (gamess/GamessPreview.cpp)
    void Button8Click();     // "Save As Gamess Input" (gamess/GamessPreview.cpp)
    // Run by every close: menu items back, Z-matrix state and atom-number
    // labels off. The dialog is then released (ReleaseGamessOptions).
    void FormClose();
    bool Closed = false;

    // ---- counts over the whole molecule (WholeAtoms) ----------------------------
    int FindWholeNumElec();  // minus the ICHARG box's value
    int FindWholeHOMO();
    int FindWholeNumMO();    // never logs the count

    // ---- window ------------------------------------------------------------------
    std::string Caption = "Firefly (PC GAMESS) Input Options";
    int Color = kColorCream;
    int Width = DesignWidth;

    StringList WholeAtoms;   // the whole molecule, "%3s%16s%8.3f%8.3f%8.3f" per atom
    bool MCSCFOptionsOpen = false;

    // ---- controls ----------------------------------------------------------------
    // Box "$CONTRL"
    ComboBoxCtl ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox10, ComboBox13, ComboBox15,
        ComboBox18;
    CheckBoxCtl CheckBox7;
    // Box "$STATPT"
    ComboBoxCtl ComboBox6, ComboBox7, ComboBox19, ComboBox22;
    EditCtl Edit6;
    CheckBoxCtl CheckBox5, CheckBox6;
    MemoCtl Memo1;
    ButtonCtl Button7, Button10;
    // Box "$BASIS"
    ComboBoxCtl ComboBox8, ComboBox9, ComboBox23, ComboBox24, ComboBox25;
    CheckBoxCtl CheckBox3, CheckBox4;
    // Box "$SCF"
    ComboBoxCtl ComboBox11, ComboBox12, ComboBox26, ComboBox31, ComboBox34;
    // Box "$SYSTEM"
    EditCtl Edit1, Edit2;
    // Box "$GUESS"
    ComboBoxCtl ComboBox14;
    // Box "$CUBE"
    ComboBoxCtl ComboBox17, ComboBox29, ComboBox30;
    CheckBoxCtl CheckBox1, CheckBox2, CheckBox8;
    EditCtl Edit3;
    // Box "$IRC"
    ComboBoxCtl ComboBox16, ComboBox20, ComboBox21;
    EditCtl Edit4, Edit5;
    // Box "$DATA"
    ComboBoxCtl ComboBox27, ComboBox28;
    // Outside the boxes
    LabelCtl Label10, Label37, Label39, Label13;
    ComboBoxCtl ComboBox32, ComboBox35, ComboBox33;
    CheckBoxCtl CheckBox9, CheckBox10, CheckBox11, CheckBox12, CheckBox13;
    ButtonCtl Button1, Button2, Button3, Button4, Button5, Button6, Button8, Button9;
    EditCtl Edit7;
    RadioButtonCtl RadioButton1, RadioButton2;

    // Every control in window order, with its kind and its box ("$CONTRL" ...
    // "$DATA"; "" outside the boxes). The window builds itself from this.
    struct Entry {
        FormControl* Control;
        ControlKind Kind;
        std::string Box;
    };
    const std::vector<Entry>& Controls() const { return controls_; }
    FormControl* Find(std::string_view name) const;

    Session& session() { return s_; }

private:
    void Changed(ComboBoxCtl& box);
    void Clicked(CheckBoxCtl& box);
    void SetOrbitalListsEnabled(bool on);
    bool Firefly() const;

    Session& s_;
    std::vector<Entry> controls_;
};

// Semi-empirical GBASIS texts: "PM3", "AM1", "MNDO".
bool IsSemiEmpirical(std::string_view gbasis);

}  // namespace vx
