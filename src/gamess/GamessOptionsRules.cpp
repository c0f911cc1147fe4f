// The rules that keep the GAMESS options dialog consistent while the user
// edits it: what each list change selects, enables or warns about, the
// orbital lists that follow charge and point group, the TDDFT and MP2
// checks, the frozen-atom buttons and the MCSCF window's opening.
#include <string>
#include <unordered_set>

#include "gamess/ElectronCounts.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/McscfOptionsForm.h"
#include "gamess/SymmetryExpansion.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kCrLf = "\r\n";

// The groups whose principal axis has an order to choose.
bool HasPrincipalAxis(std::string_view group) {
    for (const char* g : {"CN", "S2N", "CNH", "CNV", "DN", "DNH", "DND"})
        if (group == g) return true;
    return false;
}

}  // namespace

// ---- $CONTRL and $GUESS -------------------------------------------------------------

void GamessOptionsForm::ComboBox15Change() {
    if (ComboBox15.Text == "-1") ComboBox14.SelectText("MOSAVED");
    else if (ComboBox15.Text == "0") ComboBox14.SelectText("HUCKEL");
}

void GamessOptionsForm::ComboBox14Change() {
    const std::string& guess = ComboBox14.Text;
    ComboBox15.SelectText(guess == "MOSAVED" || guess == "SKIP" ? "-1" : "0");
    if (guess == "MOREAD" && !s_.Gamess.VecGroupLoaded) {
        s_.prompt().Message(std::string("Get $VEC group from punch file, if GUESS=MOREAD") + kCrLf +
                            "Use \"Get $VEC group\" in the File Menu for this purpose.");
        ComboBox14.SelectText("HUCKEL");
    }
}

void GamessOptionsForm::UpdateIfolow() {
    Edit6.EnableFor(ComboBox4.Text == "SADPOINT" && ComboBox19.Text == "CONOPT", kWaitsForConopt);
}

void GamessOptionsForm::ComboBox4Change() {
    const std::string runtyp = ComboBox4.Text;
    const bool hessHeld = s_.Gamess.HessGroupLoaded;
    ComboBox22.SelectText("GUESS");
    if (runtyp == "SADPOINT") {
        if (hessHeld) ComboBox22.SelectText("READ");
        else
            s_.prompt().Message(std::string("Get Hessian matrix before beginning SADPOINT calculation") + kCrLf +
                                "or use HESS=CALC at $STATPT option.");
    }
    if (runtyp == "RAMAN") {
        if (hessHeld) ComboBox22.SelectText("READ");
        else
            s_.prompt().Message(std::string("Get Hessian matrix from the previous RUNTYP=HESSIAN job") + kCrLf +
                                "before beginning RAMAN calculation.");
        if (IsSemiEmpirical(ComboBox8.Text))
            s_.prompt().Message(std::string("GAMESS does not permit any semi-empirical models") + kCrLf +
                                "to be used for RAMAN calculation.");
    }
    UpdateIfolow();
    const bool irc = runtyp == "IRC";
    if (irc) {
        s_.prompt().Message(hessHeld ? std::string("Be sure to get the latest Hessian matrix before") + kCrLf +
                                           "beginning IRC Calculation with SADDLE=.TRUE."
                                     : std::string("Get Hessian matrix before beginning IRC Calculation."));
        if (ComboBox20.Text == ".TRUE.") ComboBox22.SelectText("READ");
    }
    EnableFor({&ComboBox16, &ComboBox20, &ComboBox21, &Edit4, &Edit5}, irc, kWaitsForIrc);
}

void GamessOptionsForm::ComboBox19Change() { UpdateIfolow(); }

void GamessOptionsForm::ComboBox22Change() {
    if (ComboBox22.Text == "READ" && !s_.Gamess.HessGroupLoaded)
        s_.prompt().Message("Get Hessian matrix if you specify HESS=READ.");
}

void GamessOptionsForm::ComboBox16Change() {
    if (ComboBox16.Text == "GS2") return;
    if (FloatValue(Trim(Edit5.Text)) > 0.05)
        s_.prompt().Message(std::string("The default value of STRIDE ( 0.30 ) is good for the GS2 method") + kCrLf +
                            ", which is very robust. However, other methods should request" + kCrLf +
                            "much smaller step sizes, such as 0.10 or even 0.05.");
}

void GamessOptionsForm::ComboBox2Change() {
    if (ComboBox3.Text != "MCSCF") ComboBox3.SelectText(ComboBox2.Text == "1" ? "RHF" : "ROHF");
    if (MCSCFOptionsOpen && Form34) Form34->MultChanged(ComboBox2.ItemIndex);
}

void GamessOptionsForm::ComboBox3Change() {
    if (ComboBox3.Text == "MCSCF") {
        if (IsSemiEmpirical(ComboBox8.Text)) {
            ComboBox3.SelectText("RHF");
            s_.prompt().Message(std::string("MOPAC calculations are allowed only for") + kCrLf +
                                "SCFTYP= RHF, UHF, ROHF, or GVB." + kCrLf +
                                "Specify ab initio basis set for MCSCF calculations.");
        } else {
            ShowMCSCFOptions();
        }
    }
    Button4.EnableFor(false, MCSCFOptionsOpen ? kWaitsForMcscfClose : kWaitsForMcscf);
}

void GamessOptionsForm::Button4Click() {
    if (!MCSCFOptionsOpen) ShowMCSCFOptions();
}

// ---- $BASIS ---------------------------------------------------------------------------

void GamessOptionsForm::ComboBox8Change() {
    const std::string& basis = ComboBox8.Text;
    if (IsSemiEmpirical(basis)) {
        EnableFor({&ComboBox17, &Edit3, &CheckBox1, &CheckBox2, &CheckBox8, &ComboBox29, &ComboBox30, &ComboBox23,
                   &ComboBox24, &ComboBox25, &CheckBox3, &CheckBox4},
                  false, kWaitsForAbInitio);
        ComboBox18.SelectText("NONE");
        EnableFor({&ComboBox18, &ComboBox32}, false, kWaitsForAbInitio);
        Button4.EnableFor(false, kWaitsForMcscf);
        ComboBox32.SelectText("NONE");
    } else {
        EnableFor({&ComboBox23, &ComboBox24, &ComboBox25, &CheckBox3, &CheckBox4, &ComboBox18}, true, "");
        if (ComboBox3.Text == "MCSCF") Button4.Enabled = true;
        if (Firefly()) EnableFor({&CheckBox8, &ComboBox17}, true, "");
        EnableFor({&CheckBox1, &CheckBox2}, true, "");
        Edit3.EnableFor(CheckBox1.Checked, kWaitsForEldens);
        if (CheckBox8.Checked && Firefly()) SetOrbitalListsEnabled(true, "");
        ComboBox32.Enabled = true;
    }
    ComboBox9.EnableFor(basis == "STO" || basis == "N21" || basis == "N31" || basis == "N311", kWaitsForGaussianBasis);
}

// ---- $DATA: point group, principal axis and the orbital lists -----------------------

void GamessOptionsForm::SymUnique2Whole() { vx::SymUnique2Whole(s_.Mol, ComboBox27.Text, ComboBox28.Text, WholeAtoms); }

void GamessOptionsForm::ComboBox27Change() { ChangeGroup(); }

void GamessOptionsForm::ChangeGroup() {
    const std::string group = ComboBox27.Text;
    if (HasPrincipalAxis(group)) {
        if (ComboBox28.Text == "0") ComboBox28.SelectText("2");
        ComboBox28.Enabled = true;
    } else {
        ComboBox28.SelectText("0");
        ComboBox28.EnableFor(false, kWaitsForAxisGroup);
    }
    if (group != "C1") SymUnique2Whole();
    RefillOrbitalLists();
}

void GamessOptionsForm::ComboBox28Change() { ChangeNaxis(); }

void GamessOptionsForm::ChangeNaxis() {
    SymUnique2Whole();
    s_.Set.icharg = ComboBox1.Text;
    const int electrons = FindWholeNumElec();
    FillOrbitalLists(electrons, FindWholeNumMO());
}

void GamessOptionsForm::ComboBox1Change() {
    s_.Set.icharg = ComboBox1.Text;
    if (!ParseInt(ComboBox1.Text)) return;
    RefillOrbitalLists();
}

void GamessOptionsForm::RefillOrbitalLists() {
    s_.Set.icharg = ComboBox1.Text;
    const bool c1 = ComboBox27.Text == "C1";
    const int electrons = c1 ? FindNumElec(s_) : FindWholeNumElec();
    FillOrbitalLists(electrons, c1 ? FindNumMO(s_) : FindWholeNumMO());
}

// HOMO- gets "0" .. H - 1, LUMO+ "0" .. V - 1 with V = orbitals - H (none
// when V <= 0); nothing is selected in either. An open MCSCF window is
// filled again from H, the electrons and V.
void GamessOptionsForm::FillOrbitalLists(int electrons, int orbitals) {
    const int homo = HomoOf(electrons);
    const int virtuals = orbitals - homo;
    ComboBox29.SetItems(NumberItems(0, homo - 1));
    ComboBox30.SetItems(NumberItems(0, virtuals - 1));
    if (MCSCFOptionsOpen && Form34) Form34->Refill(homo, electrons, virtuals);
}

// ---- the TDDFT and MP2 checks ---------------------------------------------------------

void GamessOptionsForm::CheckBox9Click() {
    if (!CheckBox9.Checked) return;
    std::string text = std::string("************* WARNING *************") + kCrLf + kCrLf;
    bool warned = false;
    if (ComboBox4.Text != "ENERGY") {
        text += std::string("Since TDDFT Gradients are not yet") + kCrLf + "programmed in current version," + kCrLf +
                "RUNTYP should be ENERGY for now." + kCrLf;
        warned = true;
    }
    if (ComboBox18.Text == "NONE") {
        text += std::string(kCrLf) + "DFTTYP should not be NONE." + kCrLf;
        warned = true;
    }
    if (IsSemiEmpirical(ComboBox8.Text)) {
        text += std::string(kCrLf) + "Select Ab Initio Basis Set for GBASIS";
        warned = true;
    }
    if (!warned) return;
    s_.prompt().Message(text);
    SetChecked(CheckBox9, false);
}

void GamessOptionsForm::CheckBox10Click() {
    if (!CheckBox10.Checked) return;
    std::string text = std::string("*** WARNING ***") + kCrLf + kCrLf;
    bool warned = false;
    if (IsSemiEmpirical(ComboBox8.Text)) {
        text += std::string("Semi-empirical computations may not be") + kCrLf +
                "performed with Moller-Plesset perturbation theory." + kCrLf + "Select Ab Initio Basis Set for GBASIS" +
                kCrLf + kCrLf;
        warned = true;
    }
    if (ComboBox18.Text != "NONE") {
        text += "DFT is incompatible with MP calculation.";
        warned = true;
    }
    if (!warned) return;
    s_.prompt().Message(text);
    SetChecked(CheckBox10, false);
}

// ---- frozen atoms -----------------------------------------------------------------------

void GamessOptionsForm::Button7Click() {
    s_.Gamess.FrozenAtomList.clear();
    SetChecked(CheckBox6, false);
    Memo1.Lines.clear();
}

void GamessOptionsForm::Button10Click() {
    if (Memo1.Lines.empty()) return;
    const std::unordered_set<std::string> listed(Memo1.Lines.begin(), Memo1.Lines.end());
    Memo1.Lines.clear();
    for (int k = 1; k <= s_.Mol.MaxAtmNum; ++k) {
        std::string number = std::to_string(k);
        if (!listed.count(number)) Memo1.Lines.push_back(std::move(number));
    }
}

// ---- the MCSCF window --------------------------------------------------------------------

void GamessOptionsForm::RefuseExecute(std::string why) {
    ExecuteRefusal = std::move(why);
    EnableExecute();
}

void GamessOptionsForm::HoldExecute(std::string why) {
    Button1.Why = std::move(why);
    Button1.Enabled = false;
}

void GamessOptionsForm::EnableExecute() {
    Button1.Why = ExecuteRefusal;
    Button1.Enabled = Button1.Why.empty();
}

int GamessOptionsForm::McscfElectronCount() {
    s_.Set.icharg = ComboBox1.Text;
    if (ComboBox27.Text == "C1") return FindNumElec(s_);
    SymUnique2Whole();
    return FindWholeNumElec();
}

void GamessOptionsForm::ShowMCSCFOptions() {
    if (Form34 && !Form34->Closed) return;
    Form34 = std::make_unique<McscfOptionsForm>(s_, *this);
    MCSCFOptionsOpen = true;
    EnableFor({&Button4, &Button6}, false, kWaitsForMcscfClose);
    HoldExecute(kWaitsForMcscfClose);
    try {
        Form34->Open();
    } catch (...) {
        // A count that failed leaves no half-filled window behind.
        Form34->FormClose();
        ReleaseMCSCFOptions();
        throw;
    }
}

void GamessOptionsForm::ReleaseMCSCFOptions() {
    if (Form34 && !Form34->Closed) Form34->FormClose();
    Form34.reset();
}

}  // namespace vx
