#pragma once
// Calculations > "UTChem": the "UTChem Input" window (TForm54) as plain
// state. It writes a UTChem input ("*.ut", LF) of the current molecule from
// the choices on the window, and the script "Vexil.sh" (LF) in the scratch
// folder setting SCRATCH that makes the scratch folder and runs BOOT on the
// input, its output copied by "tee" to the input's path + "out"; "Execute the
// Job" starts that script through /bin/bash without waiting. Nothing is read
// back: UTChem's geometry files come in through Tools > "Load UTChem Output".
//
// Every path in the script stands in double quotes by the one rule of the
// job scripts (common/QuotedWord.h); BOOT is the user's own command text.
// The window owns its form; the disabled menu item keeps it to one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"
#include "gamess/FormControls.h"

namespace vx {

struct Session;

// The list of "Basis Set", in the window's order.
const StringList& UTChemBasisSets();

// The job path (the Unix path the input is saved at) of a path chosen in the
// save dialog: an absolute Unix path as it is; a Windows path with a drive
// ("C:\jobs\w.ut") without its drive, "\" turned into "/". Anything else is
// refused: empty, with `why` saying so.
std::string UTChemJobPath(std::string_view chosen, std::string& why);

// The scratch path of a job path: the job path without its last three
// characters (".ut").
std::string UTChemScratchPath(std::string_view jobPath);

// "Vexil.sh": "mkdir -pv" on the scratch path, then BOOT on the job path
// with its output through "tee" into the job path + "out". A job path or
// scratch folder that a quoted shell word cannot hold gives `Refusal` and no
// lines.
struct UTChemScript {
    StringList Lines;
    std::string Refusal;
};
UTChemScript MakeUTChemScript(const std::string& jobPath, const std::string& scratchFolder,
                              const std::string& boot);

class UTChemForm : public FormEvents {
public:
    explicit UTChemForm(Session& s);

    // The job path: set by a save, used by the script and by "Execute the Job".
    std::string UTChemJOB;

    // The input of the current molecule from the controls, the job path as
    // given: title, the method/basis/purpose line, the scratch path, the
    // geometry (AltX/Y/Z while UseAltCoords; divided by 0.529177249 for
    // the units "bohr", "Bohr" and "Au"), the options and the memo's lines.
    // Dummy atoms "Du" stay out of the geometry, each with a worksheet line.
    StringList MakeUTChemInput(const std::string& jobPath);

    // The typed numbers held to their ranges ("nproc" 1 .. MaxProcesses,
    // "scf_maxloop" 1 .. MaxScfLoops, charge, mult and the three exponents):
    // the message naming the first box out of range, empty when all hold.
    std::string RangeRefusal() const;
    static constexpr int MaxProcesses = 4096;
    static constexpr int MaxScfLoops = 10000;

    // "Save As UTChem Input": a typed number out of range named in a
    // message first (nothing asked or written), then the save dialog and the overwrite question, the
    // distance check, the job and scratch paths, the input at the job path
    // and "Vexil.sh" in SCRATCH; "Execute the Job" enabled. A cancel, a No,
    // a refused path or a file that cannot be written leaves the job path,
    // the boxes, the button and the files as they were.
    void Button2Click();
    // "Execute the Job": /bin/bash on SCRATCH/Vexil.sh, not waited for, and
    // the four worksheet lines.
    void Button1Click();
    void Button3Click();  // "Close"
    // Every way out: enables the menu item again.
    void FormClose();
    bool Closed = false;

    void UserEdit(EditCtl& edit, std::string text) override;
    void UserEdit(MemoCtl& memo, StringList lines) override { memo.Lines = std::move(lines); }
    void UserCheck(RadioButtonCtl& radio) override { radio.Checked = true; }
    void UserClick(RadioGroupCtl& group, int index) override { group.ItemIndex = index; }
    void Click(ButtonCtl& button) override;

    std::string Caption = "UTChem Input";
    EditCtl Edit1;          // "TITLE :"
    EditCtl Edit2;          // "SCRATCH :"
    LabelCtl Label1;        // "----- The First Active Line -----"
    ComboBoxCtl ComboBox1;  // "Calc. Method"
    ComboBoxCtl ComboBox2;  // "Basis Set"
    ComboBoxCtl ComboBox3;  // "Job Purpose"
    ComboBoxCtl ComboBox4;  // "charge"
    ComboBoxCtl ComboBox5;  // "mult"
    ComboBoxCtl ComboBox6;  // "Type of Gaussian"
    ComboBoxCtl ComboBox7;  // "sym"
    EditCtl Edit3;          // "nproc"
    ComboBoxCtl ComboBox8;  // "units"
    EditCtl Edit4;          // "scf_maxloop"
    ComboBoxCtl ComboBox9;  // "int2"
    ComboBoxCtl ComboBox10; // "guess"
    ComboBoxCtl ComboBox11; // "scf_type"
    ComboBoxCtl ComboBox12; // "dft_type"
    ComboBoxCtl ComboBox13; // "scf_cnvden  5.0E-"
    ComboBoxCtl ComboBox14; // "scf_cnvene  5.0E-"
    ComboBoxCtl ComboBox15; // "geopt_thresh  1.0E-"
    CheckBoxCtl CheckBox1;  // "scf_diffock"
    MemoCtl Memo1;          // "Additional Options ( if any )"
    EditCtl Edit6;          // "Job Name": shows the job path only
    ButtonCtl Button2;      // "Save As UTChem Input"
    ButtonCtl Button1;      // "Execute the Job", enabled by a save
    ButtonCtl Button3;      // "Close"

    const std::vector<ControlEntry>& Controls() const { return controls_; }

protected:
    void Clicked(CheckBoxCtl&) override {}
    void Changed(ComboBoxCtl&) override {}

private:
    Session& s_;
    std::vector<ControlEntry> controls_;
};

// The form as Calculations > "UTChem" opens it: the title, scratch and nproc
// boxes filled with MakeUTChemInputTexts (io/UTChemReader.h).
std::unique_ptr<UTChemForm> OpenUTChemForm(Session& s);

}  // namespace vx
