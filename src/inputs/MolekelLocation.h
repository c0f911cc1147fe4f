#pragma once
// "Location of Molekel" (TForm38) as plain state: the user names the Molekel
// executable, its folder and file name become the settings MolekelBase and
// MolekelExeName and are saved to Vexil.ini, and Molekel may be started on
// the current molecule from here.
//
// Saving the settings and starting Molekel belong to the main window's
// area; the command that opens the window hands them in as `SaveLocation`
// and `Invoke`. The form lives in s.Outside.Form38 while the window is open.
#include <functional>
#include <string>
#include <vector>

#include "gamess/FormControls.h"

namespace vx {

struct Session;

// The folder and the file name of an executable's path as typed: enclosing
// double quotes dropped, split at the last "/" or "\" (a file in the root
// folder "/" keeps "/" as its folder).
struct MolekelPath {
    std::string Folder, Name;
};
MolekelPath SplitMolekelPath(std::string_view typed);

class MolekelLocationForm : public FormEvents {
public:
    explicit MolekelLocationForm(Session& s);

    // Writes the Molekel keys, the window places and the label colour to
    // Vexil.ini in one store; false when the file could not be written.
    std::function<bool()> SaveLocation;
    // Starts Molekel on the current molecule (false when it could not start).
    std::function<bool()> Invoke;

    void Button1Click();  // "Browse"
    // "Apply and save to Vexil.ini": an executable that exists becomes the
    // location, is saved and enables "Invoke Molekel"; any other text gives
    // the message and changes neither the settings nor the file.
    void Button2Click();
    void Button3Click();  // "Close"
    void Button4Click();  // "Invoke Molekel"
    // The close box and every way out: enables the menu item again.
    void FormClose();
    bool Closed = false;

    void UserEdit(EditCtl& edit, std::string text) override { edit.Text = std::move(text); }
    void UserEdit(MemoCtl& memo, StringList lines) override { memo.Lines = std::move(lines); }
    void UserCheck(RadioButtonCtl& radio) override { radio.Checked = true; }
    void UserClick(RadioGroupCtl& group, int index) override { group.ItemIndex = index; }
    void Click(ButtonCtl& button) override;

    std::string Caption = "Location of Molekel";
    LabelCtl Label1;     // "Set the absolute path for Molekel executable"
    EditCtl Edit1;       // the executable's full path
    ButtonCtl Button1;   // "Browse"
    ButtonCtl Button2;   // "Apply and save to Vexil.ini"
    ButtonCtl Button3;   // "Close"
    ButtonCtl Button4;   // "Invoke Molekel", enabled by a valid "Apply"

    const std::vector<ControlEntry>& Controls() const { return controls_; }

protected:
    void Clicked(CheckBoxCtl&) override {}
    void Changed(ComboBoxCtl&) override {}

private:
    Session& s_;
    std::vector<ControlEntry> controls_;
};

// Frees the open form (its close steps first).
void ReleaseMolekelLocationForm(Session& s);

}  // namespace vx
