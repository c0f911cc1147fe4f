/*
 * Builds the GAMESS options dialog as a set of controls in their designed state and holds the
 * rules by which one choice enables, greys or changes others. The constructor registers the
 * controls by address; user actions arrive through Clicked, Changed and Click, which compare that
 * address and pass on to a handler. The handlers work on the controls directly and on the
 * session's scene, menu and Gamess state, which FormClose puts back once. The counts at the end
 * work from WholeAtoms, with the basis and the charge read from the lists.
 */
#include "gamess/GamessOptionsForm.h"

#include <utility>

#include "session/Session.h"
#include "common/Text.h"
#include "gamess/ElectronCounts.h"
#include "gamess/McscfOptionsForm.h"
#include "gamess/SymmetryExpansion.h"

namespace vx {

namespace {

// The two lists hold the same texts in opposite order. The order matters because callers also
// select by index: Select(0) on SHIFT, which uses the second list, gives ".FALSE.".
const StringList kTrueFalse = {".TRUE.", ".FALSE."};
const StringList kFalseTrue = {".FALSE.", ".TRUE."};

}  // namespace

// Compares exactly, so "pm3" does not match, and anything outside the three names counts as ab
// initio.
bool IsSemiEmpirical(std::string_view gbasis) { return gbasis == "PM3" || gbasis == "AM1" || gbasis == "MNDO"; }

// ---- the designed state -----------------------------------------------------------------

GamessOptionsForm::GamessOptionsForm(Session& s) : s_(s) {
    // controls_ keeps pointers to members of this form, so the form must stay at its address for
    // as long as it lives. The box name groups a control; an empty one puts it outside the boxes.
    auto add = [&](FormControl& c, ControlKind kind, const char* box, const char* name, std::string caption) {
        c.Name = name;
        c.Caption = std::move(caption);
        controls_.push_back({&c, kind, box});
    };
    // A control designed grey is given what it waits for (`greyFor`).
    auto combo = [&](ComboBoxCtl& c, const char* box, const char* name, const char* label, StringList items,
                     const char* value, const char* greyFor = nullptr) {
        add(c, ControlKind::ComboBox, box, name, label);
        // The items must be in place before a text can be selected. Text is then set on its own,
        // so it holds the designed value even if the list lacks it.
        c.Items = std::move(items);
        c.SelectText(value);
        c.Text = value;
        // A null greyFor means enabled. It is replaced by an empty text because a string or
        // string_view must not be built from a null pointer.
        c.EnableFor(!greyFor, greyFor ? greyFor : "");
    };
    auto check = [&](CheckBoxCtl& c, const char* box, const char* name, const char* caption, bool checked,
                     const char* greyFor = nullptr) {
        add(c, ControlKind::CheckBox, box, name, caption);
        c.Checked = checked;
        c.EnableFor(!greyFor, greyFor ? greyFor : "");
    };
    auto edit = [&](EditCtl& c, const char* box, const char* name, const char* label, const char* text,
                    const char* greyFor = nullptr) {
        add(c, ControlKind::Edit, box, name, label);
        c.Text = text;
        c.EnableFor(!greyFor, greyFor ? greyFor : "");
    };
    auto button = [&](ButtonCtl& c, const char* box, const char* name, const char* caption,
                      const char* greyFor = nullptr) {
        add(c, ControlKind::Button, box, name, caption);
        c.EnableFor(!greyFor, greyFor ? greyFor : "");
    };

    // $CONTRL
    combo(ComboBox1, "$CONTRL", "ComboBox1", "ICHARG", NumberItems(-12, 12), "0");
    combo(ComboBox2, "$CONTRL", "ComboBox2", "MULT", NumberItems(1, 9), "1");
    combo(ComboBox3, "$CONTRL", "ComboBox3", "SCFTYP", {"RHF", "ROHF", "UHF", "MCSCF"}, "RHF");
    // The menu handlers append one run type of their own after the opener has run: RSURFACE for
    // Firefly, NMR for GAMESS (US).
    combo(ComboBox4, "$CONTRL", "ComboBox4", "RUNTYP", {"OPTIMIZE", "ENERGY", "HESSIAN", "RAMAN", "SADPOINT", "IRC"},
          "OPTIMIZE");
    combo(ComboBox5, "$CONTRL", "ComboBox5", "MAXIT", {"10", "25", "50", "100", "200"}, "100");
    combo(ComboBox10, "$CONTRL", "ComboBox10", "EXETYP", {"RUN", "CHECK"}, "RUN");
    combo(ComboBox13, "$CONTRL", "ComboBox13", "LOCAL", {"NONE", "BOYS", "RUEDNBRG", "POP"}, "NONE");
    combo(ComboBox15, "$CONTRL", "ComboBox15", "IREST", {"0", "-1"}, "0");
    // This is Firefly's list; the GAMESS (US) fill replaces it. SelectDfttyp selects item 1 for
    // any B3LYP setting it cannot match, so a B3LYP functional has to stay second in both.
    combo(ComboBox18, "$CONTRL", "ComboBox18", "DFTTYP",
          {"NONE", "B3LYP1", "B3LYP5", "BHHLYP", "PBE0", "PBE1PW91", "B3PW91", "SLATER", "LSDA", "B88", "GILL96",
           "XPBE96", "LYP", "VWN1RPA", "VWN5", "PW91LDA", "CPBE96", "CPW91", "SLYP", "BLYP", "GLYP", "SVWN1RPA",
           "BVWN1RPA", "SVWN5", "BVWN5", "PBE96", "PBEPW91"},
          "NONE");
    check(CheckBox7, "$CONTRL", "CheckBox7", "NOSYM", false);

    // $STATPT
    combo(ComboBox6, "$STATPT", "ComboBox6", "OPTTOL   10**-", NumberItems(10, 2, -1), "3");
    combo(ComboBox7, "$STATPT", "ComboBox7", "NSTEP", {"10", "25", "50", "100", "200", "300"}, "100");
    combo(ComboBox19, "$STATPT", "ComboBox19", "METHOD", {"QA", "NR", "RFO", "CONOPT"}, "QA");
    combo(ComboBox22, "$STATPT", "ComboBox22", "HESS", {"GUESS", "READ", "CALC"}, "GUESS");
    edit(Edit6, "$STATPT", "Edit6", "IFOLOW", "1", kWaitsForConopt);
    check(CheckBox5, "$STATPT", "CheckBox5", "NPRT = -2", false);
    check(CheckBox6, "$STATPT", "CheckBox6", "IFREEZ", false);
    add(Memo1, ControlKind::Memo, "$STATPT", "Memo1", "[ Format : a serial number per line ]");
    Memo1.EnableFor(false, kWaitsForIfreeze);
    Memo1.Hint = "Specify the serial number of the atom(s) to be freezed during optimization process.  "
                 "[ Format : a serial number per line ]";
    button(Button7, "$STATPT", "Button7", "Clear ifreez");
    button(Button10, "$STATPT", "Button10", "Invert ifreez");

    // $BASIS
    combo(ComboBox8, "$BASIS", "ComboBox8", "GBASIS",
          {"PM3", "AM1", "MNDO", "STO", "N21", "N31", "N311", "MINI", "MIDI", "DZV", "DH", "TZV", "MC", "SBKJC",
           "HW"},
          "PM3");
    combo(ComboBox9, "$BASIS", "ComboBox9", "NGAUSS", NumberItems(2, 6), "3");
    // GBASIS starts at the semi-empirical PM3, so the function counts and diffuse boxes here, and
    // the $CUBE fields that need an ab initio basis, start grey to agree with it.
    combo(ComboBox23, "$BASIS", "ComboBox23", "NDFUNC", NumberItems(0, 3), "0", kWaitsForAbInitio);
    combo(ComboBox24, "$BASIS", "ComboBox24", "NFFUNC", NumberItems(0, 1), "0", kWaitsForAbInitio);
    combo(ComboBox25, "$BASIS", "ComboBox25", "NPFUNC", NumberItems(0, 3), "0", kWaitsForAbInitio);
    check(CheckBox3, "$BASIS", "CheckBox3", "DIFFSP", false, kWaitsForAbInitio);
    check(CheckBox4, "$BASIS", "CheckBox4", "DIFFS", false, kWaitsForAbInitio);

    // $SCF
    combo(ComboBox11, "$SCF", "ComboBox11", "DAMP", kFalseTrue, ".FALSE.");
    combo(ComboBox12, "$SCF", "ComboBox12", "SHIFT", kFalseTrue, ".FALSE.");
    combo(ComboBox26, "$SCF", "ComboBox26", "RSTRCT", kFalseTrue, ".FALSE.");
    combo(ComboBox31, "$SCF", "ComboBox31", "      NCONV", NumberItems(3, 8), "5");
    combo(ComboBox34, "$SCF", "ComboBox34", "DIRSCF", kFalseTrue, ".FALSE.");

    // $SYSTEM
    edit(Edit1, "$SYSTEM", "Edit1", "TIMLIM", "600");
    edit(Edit2, "$SYSTEM", "Edit2", "MEMORY", "20000000");

    // $GUESS
    combo(ComboBox14, "$GUESS", "ComboBox14", "GUESS ( Initial MO )", {"HUCKEL", "HCORE", "MOSAVED", "SKIP", "MOREAD"},
          "HUCKEL");

    // $CUBE
    combo(ComboBox17, "$CUBE", "ComboBox17", "MESH", {"COARSE", "MEDIUM", "FINE"}, "COARSE", kWaitsForAbInitio);
    check(CheckBox1, "$CUBE", "CheckBox1", "$ELDENS", false);
    check(CheckBox2, "$CUBE", "CheckBox2", "$ELPOT", false);
    edit(Edit3, "$CUBE", "Edit3", "MORB", "0", kWaitsForEldens);
    // Designed ticked although grey, to match the $ELDENS box, which starts clear; the opener sets
    // both again from the settings.
    check(CheckBox8, "$CUBE", "CheckBox8", "ICORBS", true, kWaitsForAbInitio);
    // Both lists start with "0" alone because their length depends on the molecule. The opener
    // appends from 1 upwards, so "0" must stay the single first item.
    combo(ComboBox29, "$CUBE", "ComboBox29", "from HOMO -", {"0"}, "0", kWaitsForAbInitio);
    combo(ComboBox30, "$CUBE", "ComboBox30", "to LUMO + ", {"0"}, "0", kWaitsForAbInitio);

    // $IRC
    combo(ComboBox16, "$IRC", "ComboBox16", "PACE", {"GS2", "LINEAR", "QUAD", "AMPC4", "RK4"}, "GS2", kWaitsForIrc);
    combo(ComboBox20, "$IRC", "ComboBox20", "SADDLE", kTrueFalse, ".TRUE.", kWaitsForIrc);
    // Shares the list of SADDLE but starts at its second item, ".FALSE.".
    combo(ComboBox21, "$IRC", "ComboBox21", "FORWRD", kTrueFalse, ".FALSE.", kWaitsForIrc);
    edit(Edit4, "$IRC", "Edit4", "NPOINT", "5", kWaitsForIrc);
    edit(Edit5, "$IRC", "Edit5", "STRIDE", "0.30", kWaitsForIrc);

    // $DATA
    combo(ComboBox27, "$DATA", "ComboBox27", "GROUP",
          {"C1", "CN", "CS", "CI", "S2N", "CNH", "CNV", "DN", "DNH", "DND", "TD", "OH"}, "C1");
    // There is no "1", so the index is not the axis order: "2" is item 1 and "8" is item 7. Item 0
    // is what the opener tests to keep the list grey.
    combo(ComboBox28, "$DATA", "ComboBox28", "NAXIS", {"0", "2", "3", "4", "5", "6", "7", "8"}, "0", kWaitsForAxisGroup);

    // Outside the boxes
    add(Label10, ControlKind::Label, "", "Label10", "--- Firefly (PC GAMESS) ---");
    Label10.Color = kColorBlue;
    combo(ComboBox32, "", "ComboBox32", "$PCM  SOLVNT",
          {"NONE", "H2O", "CH3OH", "CHCl3", "CH2Cl2", "BENZENE", "C6H5Cl", "C7H16", "ANILINE", "THF", "C2H5OH", "CCl4",
           "C2H4Cl2", "TOLUENE", "CH3NO2", "C6H12", "ACETONE", "DMSO"},
          "NONE");
    // Left empty because the choices depend on the program: the Firefly fill offers just "NONE",
    // the GAMESS (US) fill the parameter sets.
    combo(ComboBox35, "", "ComboBox35", "DFTB", {}, "");
    check(CheckBox9, "", "CheckBox9", "CITYP=TDDFT", false);
    check(CheckBox10, "", "CheckBox10", "MPLEVL=2", false);
    combo(ComboBox33, "", "ComboBox33", "Method", NumberItems(1, 3), "1");
    check(CheckBox11, "", "CheckBox11", "SIMOMM", false, kWaitsForSimommLayers);
    button(Button4, "", "Button4", "MCSCF Options", kWaitsForMcscf);
    button(Button5, "", "Button5", "PES Scan");
    edit(Edit7, "", "Edit7", "Base File Name for Input and Output ", "");
    Edit7.Hint = "Base File Name for Gamess Input and Output Files";
    add(Label37, ControlKind::Label, "", "Label37", "[ Stationary point data / Long Format Data ] === ");
    add(Label39, ControlKind::Label, "", "Label39", "Not Available");
    Label39.Color = kColorRed;
    add(Label13, ControlKind::Label, "", "Label13", "Run GAMESS as");
    add(RadioButton1, ControlKind::RadioButton, "", "RadioButton1", "Vexil's child process");
    RadioButton1.Checked = true;
    RadioButton1.Hint = "Please be sure NOT to quit Vexil while calculating. Optimized geometry (if available) "
                        "will be immediately applied to the currend model.";
    add(RadioButton2, ControlKind::RadioButton, "", "RadioButton2", "an independent process");
    RadioButton2.Hint = "You can quit Vexil while calculating. Thus, this mode is highly recommended for "
                        "time-consuming calculations.";
    button(Button1, "", "Button1", "Execute Calculation");
    Button1.Enabled = false;  // until the opening finds whether the program can run (RefuseExecute)
    check(CheckBox13, "", "CheckBox13", "Just make input and script ( Vexil.sh / .bat ) without execution.", false);
    check(CheckBox12, "", "CheckBox12", "More Options", false);
    button(Button6, "", "Button6", "Preview / Edit Input");
    button(Button8, "", "Button8", "Save As Gamess Input");
    button(Button9, "", "Button9", "Monitor Energy Conv.", kWaitsForJob);
    button(Button3, "", "Button3", "Save Options");
    button(Button2, "", "Button2", "Close");
}

GamessOptionsForm::~GamessOptionsForm() = default;

// Compares the name exactly and returns null when no control bears it, so callers must test the
// result. The control can be changed even through a const form, since the entries hold plain
// pointers.
FormControl* GamessOptionsForm::Find(std::string_view name) const {
    for (const Entry& e : controls_)
        if (e.Control->Name == name) return e.Control;
    return nullptr;
}

// Asks the session at each call and keeps no copy, so UsePCGAMESS has to be set before the form is
// filled and must not change while it is open.
bool GamessOptionsForm::Firefly() const { return s_.Gamess.UsePCGAMESS; }

// ---- events ---------------------------------------------------------------------------

void GamessOptionsForm::Clicked(CheckBoxCtl& box) {
    // Goes by the address of the box, not its name. Boxes without a rule, such as DIFFSP or NOSYM,
    // match nothing and just keep their tick.
    if (&box == &CheckBox1) CheckBox1Click();
    else if (&box == &CheckBox2) CheckBox2Click();
    else if (&box == &CheckBox6) CheckBox6Click();
    else if (&box == &CheckBox8) CheckBox8Click();
    else if (&box == &CheckBox9) CheckBox9Click();
    else if (&box == &CheckBox10) CheckBox10Click();
    else if (&box == &CheckBox12) CheckBox12Click();
    else if (&box == &CheckBox13) CheckBox13Click();
}

// Finds the rule of a changed list and runs it. The table holds member pointers, not addresses, so
// one static copy serves any form; a list without a row, such as MESH, changes nothing else.
void GamessOptionsForm::Changed(ComboBoxCtl& box) {
    struct Rule {
        ComboBoxCtl GamessOptionsForm::*Box;
        void (GamessOptionsForm::*Change)();
    };
    static const Rule kRules[] = {
        {&GamessOptionsForm::ComboBox1, &GamessOptionsForm::ComboBox1Change},
        {&GamessOptionsForm::ComboBox2, &GamessOptionsForm::ComboBox2Change},
        {&GamessOptionsForm::ComboBox3, &GamessOptionsForm::ComboBox3Change},
        {&GamessOptionsForm::ComboBox4, &GamessOptionsForm::ComboBox4Change},
        {&GamessOptionsForm::ComboBox8, &GamessOptionsForm::ComboBox8Change},
        {&GamessOptionsForm::ComboBox14, &GamessOptionsForm::ComboBox14Change},
        {&GamessOptionsForm::ComboBox15, &GamessOptionsForm::ComboBox15Change},
        {&GamessOptionsForm::ComboBox16, &GamessOptionsForm::ComboBox16Change},
        {&GamessOptionsForm::ComboBox19, &GamessOptionsForm::ComboBox19Change},
        {&GamessOptionsForm::ComboBox22, &GamessOptionsForm::ComboBox22Change},
        {&GamessOptionsForm::ComboBox27, &GamessOptionsForm::ComboBox27Change},
        {&GamessOptionsForm::ComboBox28, &GamessOptionsForm::ComboBox28Change},
        {&GamessOptionsForm::ComboBox35, &GamessOptionsForm::ComboBox35Change},
    };
    for (const Rule& r : kRules)
        if (&box == &(this->*r.Box)) return (this->*r.Change)();
}

// Stores the text as typed, without checking it, so code that reads a field as a number has to
// deal with other text itself.
void GamessOptionsForm::UserEdit(EditCtl& edit, std::string text) { edit.Text = std::move(text); }

void GamessOptionsForm::UserEdit(MemoCtl& memo, StringList lines) { memo.Lines = std::move(lines); }

// Comparing addresses checks the given button and clears the other in one go, so the two cannot
// both be checked afterwards.
void GamessOptionsForm::UserCheck(RadioButtonCtl& radio) {
    RadioButton1.Checked = &radio == &RadioButton1;
    RadioButton2.Checked = &radio == &RadioButton2;
}

void GamessOptionsForm::UserClick(RadioGroupCtl& group, int index) { group.ItemIndex = index; }

void GamessOptionsForm::Click(ButtonCtl& button) {
    // This is where greying a button takes effect: a click on a disabled one ends before any
    // handler, whoever sends it.
    if (!button.Enabled) return;
    // Execute and Monitor are run through callbacks held in the session. While a callback is not
    // set, its test fails, no later test matches and the click does nothing.
    if (&button == &Button2) Button2Click();
    else if (&button == &Button1 && s_.Gamess.Button1Click) s_.Gamess.Button1Click(s_);
    else if (&button == &Button9 && s_.Gamess.Button9Click) s_.Gamess.Button9Click(s_);
    else if (&button == &Button3) Button3Click();
    else if (&button == &Button4) Button4Click();
    else if (&button == &Button7) Button7Click();
    else if (&button == &Button10) Button10Click();
    else if (&button == &Button6) Button6Click();
    else if (&button == &Button8) Button8Click();
    else if (&button == &Button5) Button5Click();
}

// ---- check-box rules ----------------------------------------------------------------

void GamessOptionsForm::SetOrbitalListsEnabled(bool on, std::string_view why) {
    // The two lists are the ends of one orbital range, so they open and close as a pair. The
    // reason matters only for greying; a caller that enables them passes an empty one.
    EnableFor({&ComboBox29, &ComboBox30}, on, why);
}

void GamessOptionsForm::CheckBox1Click() {
    // $ELDENS takes over from ICORBS: the range lists close, the mesh returns to item 0, "COARSE",
    // and MORB opens. Unticking does not tick ICORBS again, so both may be off. As neither untick
    // branch touches the other box, the two rules cannot keep calling each other.
    if (CheckBox1.Checked) {
        SetChecked(CheckBox8, false);
        SetOrbitalListsEnabled(false, kWaitsForIcorbs);
        ComboBox17.Select(0);
        Edit3.Enabled = true;
    } else {
        Edit3.EnableFor(false, kWaitsForEldens);
    }
}

void GamessOptionsForm::CheckBox2Click() {
    // Unticking changes nothing else: the mesh stays at the "COARSE" that ticking selected, and
    // the range lists stay as they are.
    if (!CheckBox2.Checked) return;
    SetOrbitalListsEnabled(false, kWaitsForIcorbs);
    ComboBox17.Select(0);
}

void GamessOptionsForm::CheckBox8Click() {
    // The counterpart of CheckBox1Click: ICORBS clears $ELDENS, opens the range lists and moves
    // the mesh to item 1, "MEDIUM".
    if (CheckBox8.Checked) {
        SetChecked(CheckBox1, false);
        ComboBox17.Select(1);
        SetOrbitalListsEnabled(true, "");
        Edit3.EnableFor(false, kWaitsForEldens);
    } else {
        SetOrbitalListsEnabled(false, kWaitsForIcorbs);
        // Depends on the other box because CheckBox1Click clears ICORBS when $ELDENS is already
        // ticked; greying MORB without this test would close the field that was just chosen.
        Edit3.EnableFor(CheckBox1.Checked, kWaitsForEldens);
    }
}

void GamessOptionsForm::CheckBox6Click() {
    // The memo takes atom serial numbers, so ticking also shows the numbers in the view, and the
    // repaint makes that visible at once. The flag belongs to the scene, not the form, so
    // FormClose has to turn it off.
    Memo1.EnableFor(CheckBox6.Checked, kWaitsForIfreeze);
    s_.Scene.ShowAtomNumbers = CheckBox6.Checked;
    s_.FormPaint();
}

void GamessOptionsForm::CheckBox12Click() {
    // Scales the current width, not the designed one, so it relies on ticks and unticks taking
    // turns from the narrow start: a design of 1000 opens at 730, ticking gives 730 / 0.73 = 1000,
    // unticking 730 again. Running it twice for the same tick would scale twice.
    Width = int(Round(CheckBox12.Checked ? Width / 0.73 : Width * 0.73));
}

void GamessOptionsForm::CheckBox13Click() {
    // MacRunControls has fixed the radio buttons and the caption for this mode, and neither branch
    // below may undo that.
    if (s_.Set.WineskinApp) return;
    if (CheckBox13.Checked) {
        // Nothing is run, so neither way of running stays checked while the pair is grey.
        RadioButton1.Checked = RadioButton2.Checked = false;
        EnableFor({&RadioButton1, &RadioButton2}, false, kWaitsForExecution);
        Button1.Caption = "Make Input / Script";
    } else {
        // The earlier choice is not remembered: after unticking, the child process is checked
        // again even if the independent process was chosen before.
        RadioButton1.Checked = true;
        RadioButton2.Checked = false;
        RadioButton1.Enabled = RadioButton2.Enabled = true;
        Button1.Caption = "Execute Calculation";
    }
}

// ---- DFTB ------------------------------------------------------------------------------

void GamessOptionsForm::ComboBox35Change() { DFTBreset(); }

// Brings the other controls into line with the DFTB list; run when the user changes the list and
// once by the GAMESS (US) fill. Index 0, "NONE", means no DFTB and any other index counts as a
// chosen set, so an item must be selected before the call.
void GamessOptionsForm::DFTBreset() {
    if (ComboBox35.ItemIndex != 0) {
        if (Firefly()) {
            s_.prompt().Message("DFTB is not supported in Firefly");
            // The list goes back to "NONE" and the method ends here, since none of the DFTB
            // greying below has been applied yet.
            ComboBox35.Select(0);
            return;
        }
        EnableFor({&ComboBox23, &ComboBox24, &ComboBox25, &CheckBox3, &CheckBox4}, false, kWaitsForNoDftb);
        // The choices that clash with DFTB are reset as well as greyed, so that no functional, SCF
        // type other than item 0 ("RHF"), MP2 or TDDFT stays selected where the user can no longer
        // change it.
        ComboBox18.SelectText("NONE");
        EnableFor({&ComboBox18, &ComboBox8, &ComboBox9}, false, kWaitsForNoDftb);
        ComboBox3.Select(0);
        ComboBox3.EnableFor(false, kWaitsForNoDftb);
        SetChecked(CheckBox10, false);
        EnableFor({&CheckBox10, &ComboBox33}, false, kWaitsForNoDftb);
        SetChecked(CheckBox9, false);
        EnableFor({&CheckBox9, &Button4}, false, kWaitsForNoDftb);
        // With DFTB the solvent list is open whatever GBASIS says, even if that is still PM3.
        ComboBox32.Enabled = true;
        return;
    }
    // The casts give the braced list one element type; a range-for cannot deduce a type from a mix
    // of combo box, check box and button pointers.
    for (FormControl* c :
         {static_cast<FormControl*>(&ComboBox23), static_cast<FormControl*>(&ComboBox24),
          static_cast<FormControl*>(&ComboBox25), static_cast<FormControl*>(&CheckBox3),
          static_cast<FormControl*>(&CheckBox4), static_cast<FormControl*>(&ComboBox18),
          static_cast<FormControl*>(&ComboBox8), static_cast<FormControl*>(&ComboBox9),
          static_cast<FormControl*>(&ComboBox3), static_cast<FormControl*>(&CheckBox10),
          static_cast<FormControl*>(&ComboBox33), static_cast<FormControl*>(&CheckBox9),
          static_cast<FormControl*>(&Button4)})
        c->Enabled = true;
    // Without DFTB the solvent depends on the basis again. TZV keeps the list open; PM3 greys it
    // and selects "NONE", so a solvent picked while DFTB was on does not stay behind.
    if (!IsSemiEmpirical(ComboBox8.Text)) {
        ComboBox32.Enabled = true;
    } else {
        ComboBox32.EnableFor(false, kWaitsForAbInitio);
        ComboBox32.Select(0);
    }
}

// ---- close ---------------------------------------------------------------------------------

void GamessOptionsForm::Button2Click() { FormClose(); }

void GamessOptionsForm::FormClose() {
    // Both the Close button and ReleaseGamessOptions come here, so the work is done once. The flag
    // is set before anything else, so that a call arriving during the close also ends here.
    if (Closed) return;
    Closed = true;
    // Reverses the menu step of the opener. The form itself stays in Form12 until it is released,
    // and until then the menu handlers open no new one.
    s_.Menu.SetEnabled("SaveAsGamess", false);
    s_.Menu.SetEnabled("Gamess1", true);
    s_.Menu.SetEnabled("WinGamess1", true);
    s_.Gamess.ZMatrixInputReady = false;
    s_.Scene.ZMatrixEditing = false;
    // The menu mark and the scene flag are turned off together so that they agree, whichever of
    // them was on.
    s_.Menu.SetChecked("ShowAtomNumber1", false);
    s_.Scene.ShowAtomNumbers = false;
    // The Z-matrix text and its flags live in the session and would otherwise outlast this dialog
    // and show up in the next one.
    s_.Gamess.ZMatrixLines.clear();
}

// ---- counts over the whole molecule ---------------------------------------------------------

namespace {

// Takes the element symbol from the first three columns of an atom line, without the padding: a
// line starting "Cl " gives "Cl". A blank line still adds an empty symbol, so the result has as
// many entries as there are lines.
StringList WholeSymbols(const StringList& lines) {
    StringList symbols;
    symbols.reserve(lines.size());
    for (const std::string& l : lines) symbols.push_back(Trim(Copy(l, 1, 3)));
    return symbols;
}

}  // namespace

// Counts the electrons of the atoms in WholeAtoms, which the opener leaves empty, so the list has
// to be filled before this is called. The table follows GBASIS as it is selected at that moment.
int GamessOptionsForm::FindWholeNumElec() {
    const StringList symbols = WholeSymbols(WholeAtoms);
    const int sum = SumElectrons(symbols, symbols.size(), ElectronTableFor(ComboBox8.Text), s_.log);
    // A positive charge removes electrons: a sum of 10 gives 9 for ICHARG 1 and 11 for ICHARG -1.
    return sum - ChargeValue(ComboBox1.Text);
}

// Goes through the electron count, so it changes with ICHARG and GBASIS and needs WholeAtoms
// filled as well.
int GamessOptionsForm::FindWholeHOMO() { return HomoOf(FindWholeNumElec()); }

// Unlike the electron count, this passes on neither a table nor the charge, so changing GBASIS or
// ICHARG in the dialog does not alter the number of orbitals.
int GamessOptionsForm::FindWholeNumMO() {
    const StringList symbols = WholeSymbols(WholeAtoms);
    return SumOrbitals(symbols, symbols.size(), s_.log);
}

}  // namespace vx
