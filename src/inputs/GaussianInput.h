#pragma once
// "Gaussian Input" (TForm36): what the window opens with (the prefill of the
// main menu's "Gaussian" command) and the window's own state and handlers.
// The job file it saves is composed in inputs/GaussianJob.h.
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"
#include "inputs/GaussianRun.h"

namespace vx {

struct Session;

// A combo box set from a value: the matching item selected, or the value put
// in as text when no item matches.
struct ComboChoice {
    int ItemIndex = -1;
    std::string Text;
};
ComboChoice ChooseComboValue(const std::vector<std::string>& items, const std::string& value);

// The items of the window's charge box, "-12" .. "12", and of its
// multiplicity box, "1" .. "11".
const std::vector<std::string>& GaussianChargeItems();
const std::vector<std::string>& GaussianMultiplicityItems();

// What "Gaussian Input" (TForm36) and its hidden "Batch Job Script for
// Gaussian" (TForm125) open with.
struct GaussianPrefill {
    StringList Link0, Route, Title;  // the three memos
    bool SaveEnabled = false;        // "Save as Gaussian Job File ( *.gjf / *.com)"
    bool SaveAndRunEnabled = false;  // "Save as *.gjf and Execute the Job"
    std::string SshHost, SshUser;
    bool ConnectEnabled = false;     // "Connect to SSH server"
    std::string ReactantLabel, ProductLabel, InitialTSLabel;  // "OK" or "-----"
    bool QstButtonsEnabled = false;  // "Reactant", "Product", "Initial_TS", "Reset All"
    ComboChoice Charge, Multiplicity;
    bool NboVisible = true;          // "NBO / PAA"
    StringList BatchScript;          // the memo of TForm125
    std::string BatchScriptLabel;    // the script's name, when it exists
};
GaussianPrefill MakeGaussianPrefill(const Session& s);
// The base name for "%Chk=": the file name without folder and extension.
std::string ChkBaseName(std::string_view path);

// The message of "NBO / PAA" while no molecular surface is loaded.
inline constexpr const char* kGaussianNboNeedsSurface =
    "Please be sure to calculate Solvent Excluded Surface by MSMS, \r\nbefore performing NBO/PAA (Probe Atom Analysis)";

// The window's controls as core state; its methods are the window's handlers.
struct GaussianInputForm {
    StringList Memo1, Memo2, Memo3;  // Link 0 commands, route section, title section
    ComboChoice ComboBox1{12, "0"};  // charge
    ComboChoice ComboBox2{0, "1"};   // multiplicity
    bool CheckBox1 = false;          // "Connectivity"
    bool Button1Enabled = false;     // "Save as Gaussian Job File ( *.gjf / *.com)"
    bool Button3Enabled = false;     // "Save as *.gjf and Execute the Job"
    bool QstButtonsEnabled = true;   // "Reactant", "Product", "Initial_TS", "Reset All"
    bool Button13Visible = true;     // "NBO / PAA"
    std::string Label28 = "-----", Label29 = "-----", Label30 = "-----";
    // True when the last save wrote a job file.
    bool ExecuteOK = false;
    // How "Save as *.gjf and Execute the Job" hands its script to the shell.
    ShellStarter Starter = StartShellDocument;
    bool Closed = false;

    // Fills the controls from the prefill (the window has just been created).
    void Open(Session& s);
    // Any change of the charge or multiplicity box: the real system's value.
    void ComboBox1Change(Session& s, const std::string& text);
    void ComboBox2Change(Session& s, const std::string& text);
    // "Save as Gaussian Job File ( *.gjf / *.com)".
    void Button1Click(Session& s);
    // "Save as *.gjf and Execute the Job": the save, then Gaussian started on
    // the job file when this click wrote it.
    void Button3Click(Session& s);
    // "NBO / PAA": the probe-atom window for Gaussian jobs.
    void Button13Click(Session& s);
    bool Button13Enabled(const Session& s) const;
    // "Reactant", "Product", "Initial_TS", "Reset All", "Custom Route",
    // "Additional Keywords": the richer jobs these serve are not built yet.
    void NotBuiltButtonClick(Session& s, std::string_view caption);
    // "Close" and the close box.
    void FormClose(Session& s);
};

}  // namespace vx
