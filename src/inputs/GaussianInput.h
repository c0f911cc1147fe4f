#pragma once
// "Gaussian Input" (TForm36): what the window opens with (the prefill of the
// main menu's "Gaussian" command) and the window's own state and handlers.
// The job file it saves is composed in inputs/GaussianJob.h.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"
#include "inputs/GaussianRun.h"
#include "nbo/ProbePlacement.h"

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
inline constexpr const char* kGaussianNboNeedsSurface = kProbeNeedsSurfaceGaussian;

struct GaussianInputForm;

// "Additional Keywords / Multi-Step Jobs Editor" (TForm59): the further job
// steps composed as text; "Apply" stores them for the next job file.
struct GaussianStepsEditor {
    StringList Memo1{"", "--Link1--"};
    bool Button5Enabled = false;  // "Apply"
    static constexpr const char* Button5Why = "Waits for an edit of the steps to apply.";

    // The text edited by hand; any change enables "Apply".
    void Memo1Change(const StringList& lines);
    // Adds lines at the end of the text.
    void Append(const StringList& lines);
    // Add "--Link1--": an empty line and the separator.
    void Button1Click();
    // Add "% commands": the Link 0 lines of the Gaussian window.
    void Button2Click(const GaussianInputForm& owner);
    // "Delete the last line".
    void Button3Click();
    // Add "Title Section, Charge, and Multiplicity": an empty line, the title
    // lines, an empty line and the charge and multiplicity line (the ONIOM
    // line when the first route line names ONIOM and the link atoms of this
    // molecule are set; otherwise a warning and the plain line).
    void Button4Click(Session& s, const GaussianInputForm& owner);
    // "Apply": the text becomes the further steps.
    void Button5Click(Session& s);
};

// "User-defined Gaussian Route Sections" (TForm58): the thirty route presets
// of the settings; the chosen one goes to the route box, or while the steps
// editor is open to the editor's end.
struct GaussianRoutePresets {
    StringList Items;     // the settings CustomRoute1 .. CustomRoute30
    int ItemIndex = -1;   // none chosen
    bool Button1Enabled = true;  // Add " Geom=Check Guess=Read "
    static constexpr const char* Button1Why = "Waits for a route chosen among the presets.";

    void RadioGroup1Click(GaussianInputForm& owner, int index);
    void Button1Click(GaussianInputForm& owner);
};

// The thirty route presets of the settings, in order.
StringList GaussianRoutePresetsOf(const Session& s);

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
    bool Button24Enabled = true;     // "Custom Route"
    bool Button25Enabled = true;     // "Additional Keywords"
    // What the grey buttons wait for.
    static constexpr const char* ModelWhy = "Waits for a molecular model: File > Load New PDB File or Load New Structure.";
    std::string SaveAndRunWhy(const Session& s) const;
    static constexpr const char* NboWhy = "Waits for the open NBO/PAA window to close.";
    static constexpr const char* Button24Why = "Waits for the open route presets window to close.";
    static constexpr const char* Button25Why = "Waits for the open steps editor to close.";
    // The companion windows while they are open.
    std::optional<GaussianRoutePresets> Form58;
    std::optional<GaussianStepsEditor> Form59;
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
    // "Reactant", "Product", "Initial_TS": the structure shown now, stored
    // for Opt=QST2/QST3 (the reactant with the title box, the others titled
    // with the file's path); "Reset All" forgets the three.
    void Button20Click(Session& s);
    void Button21Click(Session& s);
    void Button22Click(Session& s);
    void Button23Click(Session& s);
    // "Custom Route": the presets window; the button waits for it to close.
    void Button24Click(Session& s);
    void Form58Close();
    // "Additional Keywords": the steps editor with the stored steps; the
    // button waits for it to close.
    void Button25Click(Session& s);
    void Form59Close();
    // A button whose tool is not built yet.
    void NotBuiltButtonClick(Session& s, std::string_view caption);
    // "Close" and the close box.
    void FormClose(Session& s);
};

}  // namespace vx
