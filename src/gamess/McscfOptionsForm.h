#pragma once
// The "MCSCF Options" window (TForm34) as plain state, owned by the GAMESS
// options dialog: the $MCSCF converger, a $DRT (GUGA, Firefly) or $DET
// (ALDET, GAMESS (US)) active space, the states and their weights, the state
// symmetry and an optional MRMP2 step. It pre-fills the orbital and electron
// counts, keeps the active space's electron count in step while the user
// moves one count, and on "Apply" checks the count against charge and
// multiplicity and writes the MCSCF settings (s.Gamess.Mcscf) that the deck
// composer reads.
//
// Orbital lists are decimal texts whose positions matter: NMCC and NCORE run
// downwards (H - 1 .. 1 for the HOMO number H), so a larger position means
// fewer core orbitals; NDOC runs 0 .. H - 1, NACT 1 .. H - 1, NVAL 1 .. V.
// A move past either end of a list leaves it without a selection.
#include <string>
#include <vector>

#include "gamess/FormControls.h"

namespace vx {

struct Session;
class GamessOptionsForm;

class McscfOptionsForm : public FormEvents {
public:
    static constexpr int DesignWidth = 341;
    static constexpr int DesignHeight = 375;
    static constexpr int DesignLeft = 413;
    static constexpr int DesignTop = 308;
    // The most states NSTATE takes (its list offers 1 .. 10).
    static constexpr int MaxStates = 100;

    // Every control in its designed state; Open() fills it.
    McscfOptionsForm(Session& s, GamessOptionsForm& owner);
    McscfOptionsForm(const McscfOptionsForm&) = delete;
    McscfOptionsForm& operator=(const McscfOptionsForm&) = delete;

    // ---- user events ------------------------------------------------------------
    // SetChecked, UserSelect and UserType: FormEvents.
    void UserEdit(EditCtl& edit, std::string text) override;
    void UserEdit(MemoCtl& memo, StringList lines) override;
    void UserCheck(RadioButtonCtl& radio) override;
    void UserClick(RadioGroupCtl& group, int index) override;
    void Click(ButtonCtl& button) override;
    // A radio group's selection set from code: a change runs its click rule.
    void SetItemIndex(RadioGroupCtl& group, int index);

    // ---- filling ------------------------------------------------------------------
    // The opening fill: counts, $DET defaults, the form of the chosen
    // program, MRMP2 from the settings, "Apply" off, the "Verbose" advice.
    void Open();
    // The orbital lists again from the dialog's new HOMO number, electrons
    // and virtual orbitals (after a charge or point-group change). Like every
    // change of a count it leaves the values unapplied: "Apply" on, the
    // dialog's "Execute Calculation" off.
    void Refill(int homo, int electrons, int virtuals);
    // The dialog's MULT moved to position `multPosition`: NALP follows and
    // NMCC moves by half the difference.
    void MultChanged(int multPosition);

    // ---- handlers -----------------------------------------------------------------
    void ComboBox3Change();   // CISTEP: GUGA or ALDET form
    void RadioGroup1Click();  // converger: FCORE only for FULLNR
    void CheckBox1Click();    // FCORE
    void ComboBox4Change();   // NMCC
    void ComboBox6Change();   // NDOC
    void ComboBox8Change();   // NAOS / NBOS
    void ComboBox14Change();  // NCORE: NACT and NELS follow
    void ComboBox13Change();  // IEXCIT: no CI space
    void RadioGroup2Click();  // CI space: no IEXCIT
    void ComboBox1Change();   // $GUGDIA NSTATE
    void ComboBox2Change();   // $GUGDM IROOT
    void ComboBox9Change();   // $DET NSTATE
    void ComboBox11Change();  // $DET IROOT
    void CheckBox2Click();    // MRMP2
    void Button1Click();      // "Apply"
    void Button2Click();      // "Close": apply, then close
    // Every close: the dialog's "Preview / Edit Input", "MCSCF Options" and
    // "Execute Calculation" back, the open flag cleared. The dialog then
    // frees the window (GamessOptionsForm::ReleaseMCSCFOptions).
    void FormClose();
    bool Closed = false;

    // "Apply": checks the count fields, then copies every value into the
    // MCSCF settings at once (a count that is not a number throws its
    // conversion error and copies nothing; NSTATE out of 1 .. MaxStates or
    // IROOT out of 1 .. NSTATE is named in a message and copies nothing),
    // then the electron check.
    void SetMCSCFOptions();

    // ---- state --------------------------------------------------------------------
    std::string Caption = "MCSCF Options";
    int NumOccOrb = 0;  // the HOMO number at the last fill
    int lastNMCC = 0, lastNDOC = 0, lastNABOS = 0;

    // $MCSCF
    ComboBoxCtl ComboBox3;  // CISTEP
    RadioGroupCtl RadioGroup1;  // "Convergers"
    CheckBoxCtl CheckBox1;  // FCORE
    // $DET
    ComboBoxCtl ComboBox14, ComboBox15;  // NCORE, NACT
    EditCtl Edit1;                       // NELS
    ComboBoxCtl ComboBox9, ComboBox11;   // NSTATE, IROOT
    // $DRT
    ComboBoxCtl ComboBox4, ComboBox6, ComboBox7, ComboBox8, ComboBox10, ComboBox13;  // NMCC NDOC NVAL NAOS/NBOS NALP IEXCIT
    RadioGroupCtl RadioGroup2;                                                      // CI space
    ComboBoxCtl ComboBox1, ComboBox2;  // $GUGDIA NSTATE, $GUGDM IROOT
    // The window
    LabelCtl Label17;  // "$GUGDM2" or "   $DET" above the weights
    MemoCtl Memo1;     // WSTATE: one weight per state
    CheckBoxCtl CheckBox2;  // "MRMP2"
    ComboBoxCtl ComboBox5;  // ISTSYM
    ButtonCtl Button1, Button2;  // "Apply", "Close"

    const std::vector<ControlEntry>& Controls() const { return controls_; }

protected:
    void Changed(ComboBoxCtl& box) override;
    void Clicked(CheckBoxCtl& box) override;

private:
    void GroupClicked(RadioGroupCtl& group);
    // A rule ran: "Apply" on, the dialog's "Execute Calculation" off.
    void Unapplied();
    void ShowGugaForm(bool guga);
    // The weights memo: NSTATE lines, "1.0" on the line IROOT names, "0.0" elsewhere.
    void Weights(const ComboBoxCtl& nstate, const ComboBoxCtl& iroot);
    // NSTATE changed: IROOT offers "1" .. NSTATE with "1" chosen, and the
    // weights follow; a number beyond 1 .. MaxStates changes nothing.
    void StatesChanged(const ComboBoxCtl& nstate, ComboBoxCtl& iroot);
    void FillOrbitalLists(int homo, int virtuals);

    Session& s_;
    GamessOptionsForm& owner_;
    std::vector<ControlEntry> controls_;
};

}  // namespace vx
