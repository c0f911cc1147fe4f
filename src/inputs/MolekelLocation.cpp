/*
 * Splits a typed path into folder and file name and runs the window that stores them as Molekel's
 * location. Browse only fills the edit field; Apply checks that the file exists, then changes the
 * settings, enables the start button and saves. Saving and starting go through callbacks that may
 * be unset. Closing and release both end in FormClose, which gives the menu item back once.
 */
#include "inputs/MolekelLocation.h"

#include "common/FileText.h"
#include "session/Session.h"

namespace vx {

MolekelPath SplitMolekelPath(std::string_view typed) {
    std::string text(typed);
    // The size test keeps a lone quote mark from matching as both ends.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    MolekelPath p;
    const size_t cut = text.find_last_of("/\\");
    if (cut == std::string::npos) {
        p.Name = text;
        return p;
    }
    // "/opt/molekel/run" gives "/opt/molekel" and "run". For "/run" the cut is at 0, and the slash
    // is kept because an empty folder would lose the root.
    p.Folder = cut == 0 ? text.substr(0, 1) : text.substr(0, cut);
    p.Name = text.substr(cut + 1);
    return p;
}

MolekelLocationForm::MolekelLocationForm(Session& s) : s_(s) {
    auto name = [](FormControl& c, const char* n, const char* caption) {
        c.Name = n;
        c.Caption = caption;
    };
    name(Label1, "Label1", "Set the absolute path for Molekel executable");
    name(Edit1, "Edit1", "");
    name(Button1, "Button1", "Browse");
    name(Button2, "Button2", "Apply and save to Vexil.ini");
    name(Button3, "Button3", "Close");
    name(Button4, "Button4", "Invoke Molekel");
    Button4.EnableFor(false, "Waits for the Molekel program's location applied: \"Apply and save to Vexil.ini\".");
    controls_ = {{&Label1, ControlKind::Label, ""},   {&Edit1, ControlKind::Edit, ""},
                 {&Button1, ControlKind::Button, ""}, {&Button2, ControlKind::Button, ""},
                 {&Button3, ControlKind::Button, ""}, {&Button4, ControlKind::Button, ""}};
}

void MolekelLocationForm::Button1Click() {
    // Linux programs carry no ".exe", so every file is offered as well.
    const std::string chosen = s_.prompt().OpenFileName(
        "Specify Molekel executable", "Exe files ( *.exe )|*.exe;*.EXE||All files ( *.* )|*", "");
    if (!chosen.empty()) Edit1.Text = chosen;
}

void MolekelLocationForm::Button2Click() {
    const MolekelPath p = SplitMolekelPath(Edit1.Text);
    // A path that ends in a separator has no name and is refused like a missing file.
    if (p.Name.empty() || !FileExists(InFolder(p.Folder, p.Name))) {
        // The location in use stays as it was, in the program and in the file.
        s_.prompt().Message("Molekel executable does not exist in the specified absolute path.");
        return;
    }
    s_.Set.MolekelBase = p.Folder;
    s_.Set.MolekelExeName = p.Name;
    Button4.Enabled = true;
    // The settings are already changed here, so a failed save costs only the entry in the file.
    if (SaveLocation && !SaveLocation())
        s_.prompt().Message("Cannot write " + s_.Ini("Vexil.ini").FileName().string() +
                            "\nThe location of Molekel is used until the program ends but is not saved.");
}

void MolekelLocationForm::Button3Click() { FormClose(); }

void MolekelLocationForm::Button4Click() {
    if (Invoke) Invoke();
    FormClose();
}

void MolekelLocationForm::FormClose() {
    if (Closed) return;
    Closed = true;
    s_.Menu.SetEnabled("InvokeMolekel1", true);
}

void MolekelLocationForm::Click(ButtonCtl& button) {
    // A disabled button is ignored here, so the handlers need not check for it.
    if (!button.Enabled) return;
    if (&button == &Button1) Button1Click();
    else if (&button == &Button2) Button2Click();
    else if (&button == &Button3) Button3Click();
    else if (&button == &Button4) Button4Click();
}

void ReleaseMolekelLocationForm(Session& s) {
    // This local copy keeps the form alive until its close steps are done.
    std::shared_ptr<MolekelLocationForm> f = s.Outside.Form38;
    if (!f) return;
    f->FormClose();
    s.Outside.Form38.reset();
}

}  // namespace vx
