#pragma once
// The GAMESS options dialog (TForm12) as plain state: every control with its
// items, text, selection, check mark, enabled state, caption and colour, and
// the dialog's handlers. The Qt window mirrors this state and feeds the
// user's events in; the opener, the input composer and the job runner drive
// it directly, and tests do the same without a display.
//
// The cascade of the window toolkit is explicit (gamess/FormControls.h);
// edit boxes have no change rule. A rule's message goes to the prompt
// service; a number that does not convert throws the conversion error that
// the caller's exception policy reports.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"
#include "gamess/FormControls.h"

namespace vx {

struct Session;
class McscfOptionsForm;

// What a grey control of the dialog waits for; the rules that grey a control
// give it one of these.
inline constexpr const char* kWaitsForAbInitio =
    "Waits for an ab initio basis in GBASIS: PM3, AM1 and MNDO are semi-empirical.";
inline constexpr const char* kWaitsForNoDftb = "Waits for DFTB \"NONE\": a DFTB parameter set leaves it out.";
inline constexpr const char* kWaitsForFireflyCube =
    "Waits for the Firefly input window (Calculations > Firefly (PC GAMESS)): a GAMESS (US) input has no $CUBE "
    "group.";
inline constexpr const char* kWaitsForEldens = "Waits for $ELDENS to be checked.";
inline constexpr const char* kWaitsForIcorbs = "Waits for ICORBS to be checked.";
inline constexpr const char* kWaitsForIrc = "Waits for RUNTYP IRC.";
inline constexpr const char* kWaitsForAxisGroup =
    "Waits for a GROUP with a principal axis: CN, S2N, CNH, CNV, DN, DNH or DND.";
inline constexpr const char* kWaitsForGaussianBasis = "Waits for GBASIS STO, N21, N31 or N311.";
inline constexpr const char* kWaitsForConopt = "Waits for RUNTYP SADPOINT with METHOD CONOPT.";
inline constexpr const char* kWaitsForIfreeze = "Waits for IFREEZ to be checked.";
inline constexpr const char* kWaitsForMcscf =
    "Waits for SCFTYP MCSCF with an ab initio basis (choosing MCSCF opens the MCSCF Options window).";
inline constexpr const char* kWaitsForMcscfClose =
    "Waits for the MCSCF Options window to close or its options to be applied.";
inline constexpr const char* kWaitsForPreviewClose = "Waits for the input preview window to close.";
inline constexpr const char* kWaitsForJobEnd = "Waits for the running job to end.";
inline constexpr const char* kWaitsForJob = "Waits for a running job: \"Execute Calculation\" starts one.";
inline constexpr const char* kWaitsForExecution =
    "Waits for \"Just make input and script ( Vexil.sh / .bat ) without execution.\" to be unchecked.";
inline constexpr const char* kMacMakesScriptsOnly =
    "Stays as it is: in the Wineskin (Mac) mode the input and its scripts are made, and no job is run from here.";
inline constexpr const char* kWaitsForSimommLayers =
    "Waits for SIMOMM layers of the model (Calculations > SIMOMM Layers) in a GAMESS (US) input (Calculations > "
    "GAMESS (US)).";
inline constexpr const char* kWaitsForTwoAtoms = "Waits for a model of two atoms or more.";
inline constexpr const char* kWaitsForFireflyScan =
    "Waits for the Firefly input window (Calculations > Firefly (PC GAMESS)): the relaxed PES scan is Firefly's.";

class GamessOptionsForm : public FormEvents {
public:
    static constexpr int DesignWidth = 537;
    static constexpr int DesignHeight = 581;

    // Every control in its designed state.
    explicit GamessOptionsForm(Session& s);
    ~GamessOptionsForm() override;
    GamessOptionsForm(const GamessOptionsForm&) = delete;
    GamessOptionsForm& operator=(const GamessOptionsForm&) = delete;

    // ---- user events (and code that acts as a user does) ----------------------
    // SetChecked, UserSelect and UserType: FormEvents.
    void UserEdit(EditCtl& edit, std::string text) override;
    void UserEdit(MemoCtl& memo, StringList lines) override;
    void UserCheck(RadioButtonCtl& radio) override;
    void UserClick(RadioGroupCtl& group, int index) override;
    // A click on an enabled button runs its handler.
    void Click(ButtonCtl& button) override;

    // ---- list rules (run by a user's choice) -----------------------------------
    void ComboBox1Change();   // ICHARG: the orbital lists follow the charge
    void ComboBox2Change();   // MULT: SCFTYP, and NALP/NMCC of an open MCSCF window
    void ComboBox3Change();   // SCFTYP: "MCSCF" opens the MCSCF window
    void ComboBox4Change();   // RUNTYP: HESS, the Hessian warnings, IFOLOW, the $IRC box
    void ComboBox8Change();   // GBASIS: what a semi-empirical method excludes
    void ComboBox14Change();  // GUESS: IREST; MOREAD needs a $VEC group
    void ComboBox15Change();  // IREST: GUESS
    void ComboBox16Change();  // PACE: the STRIDE advice
    void ComboBox19Change();  // METHOD: IFOLOW
    void ComboBox22Change();  // HESS: READ needs a $HESS group
    void ComboBox27Change();  // GROUP: runs ChangeGroup
    void ComboBox28Change();  // NAXIS: runs ChangeNaxis
    void ComboBox35Change();  // DFTB list
    // GROUP changed: NAXIS allowed or reset, the whole molecule expanded
    // (every group but "C1"), the orbital lists refilled.
    void ChangeGroup();
    // NAXIS changed: the whole molecule expanded for any group, the orbital
    // lists (and an open MCSCF window's) refilled from the whole molecule.
    void ChangeNaxis();
    // The HOMO-/LUMO+ lists from the model ("C1") or the whole molecule,
    // then an open MCSCF window's lists; takes `icharg` from ICHARG first.
    void RefillOrbitalLists();
    // Enables or disables the controls that a DFTB parameter set excludes.
    void DFTBreset();

    // ---- check-box rules ------------------------------------------------------
    void CheckBox1Click();   // $ELDENS
    void CheckBox2Click();   // $ELPOT
    void CheckBox6Click();   // IFREEZ
    void CheckBox8Click();   // ICORBS
    void CheckBox9Click();   // "CITYP=TDDFT" / "TDDFT=EXCITE": unchecked again with a warning when implausible
    void CheckBox10Click();  // "MPLEVL=2": unchecked again with a warning when implausible
    void CheckBox12Click();  // "More Options": wide or narrow layout
    void CheckBox13Click();  // input and script only, or execute

    // ---- buttons ------------------------------------------------------------------
    void Button2Click();     // "Close"
    void Button3Click();     // "Save Options": the choices become the defaults (Vexil.ini and in memory)
    void Button4Click();     // "MCSCF Options"
    void Button7Click();     // "Clear ifreez"
    void Button10Click();    // "Invert ifreez": every atom not listed, ascending
    void Button6Click();     // "Preview / Edit Input" (gamess/GamessPreview.cpp)
    void Button8Click();     // "Save As Gamess Input" (gamess/GamessPreview.cpp)
    // "PES Scan" (Firefly, two atoms or more): RUNTYP "RSURFACE", IFREEZ
    // cleared, "Execute Calculation" off until "Apply", and the Z-matrix
    // window opened on the model (gamess/ZMatrixForm.cpp).
    void Button5Click();
    // Run by every close: menu items back, Z-matrix state and atom-number
    // labels off. The dialog is then released (ReleaseGamessOptions).
    void FormClose();
    bool Closed = false;

    // "Execute Calculation" (Button1) is grey exactly while Button1.Why says
    // what it waits for; its tip shows that. The opening may find that the
    // program cannot run from here (RefuseExecute: no executable, a Windows
    // GAMESS (US) in the Linux-Wine mode), which holds for the dialog's life;
    // meanwhile a window whose text waits for its "Apply", or a running job,
    // holds it (HoldExecute) until EnableExecute gives it back, unless the
    // opening refused it.
    void RefuseExecute(std::string why);  // empty: the program can run from here
    void HoldExecute(std::string why);
    void EnableExecute();
    bool ExecuteAllowed() const { return ExecuteRefusal.empty(); }
    std::string ExecuteRefusal;

    // ---- the whole molecule -------------------------------------------------------
    // Rebuilds WholeAtoms from the model's atoms (the symmetry-unique ones)
    // by the GROUP and NAXIS texts.
    void SymUnique2Whole();
    int FindWholeNumElec();  // minus the ICHARG box's value
    int FindWholeHOMO();
    int FindWholeNumMO();    // never logs the count

    // ---- the "MCSCF Options" window (TForm34) ------------------------------------
    // Creates, fills and shows it; nothing when it is open already.
    void ShowMCSCFOptions();
    // Electrons as the MCSCF window counts them: `icharg` from ICHARG, then
    // the model ("C1") or the whole molecule, expanded anew.
    int McscfElectronCount();
    // The open MCSCF window; empty when none is open. Owned by the dialog.
    std::unique_ptr<McscfOptionsForm> Form34;
    // Frees a closed MCSCF window (its close handler has run).
    void ReleaseMCSCFOptions();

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
    using Entry = ControlEntry;
    const std::vector<Entry>& Controls() const { return controls_; }
    FormControl* Find(std::string_view name) const;

    Session& session() { return s_; }

protected:
    void Changed(ComboBoxCtl& box) override;
    void Clicked(CheckBoxCtl& box) override;

private:
    void SetOrbitalListsEnabled(bool on, std::string_view why);
    void FillOrbitalLists(int electrons, int orbitals);
    void UpdateIfolow();
    bool Firefly() const;

    Session& s_;
    std::vector<Entry> controls_;
};

// Semi-empirical GBASIS texts: "PM3", "AM1", "MNDO".
bool IsSemiEmpirical(std::string_view gbasis);

}  // namespace vx
