/*
 * Holds the state and rules of the MCSCF options window. User events enter through Changed,
 * Clicked, UserEdit, UserClick and Click, which pass them to the rule of the control concerned;
 * the rules adjust dependent controls and call Unapplied, which turns "Apply" on and holds the
 * dialog's execute button. SetMCSCFOptions converts the counts, copies the values into
 * s_.Gamess.Mcscf and releases the hold when the electron count agrees. lastNMCC, lastNDOC and
 * lastNABOS remember list positions between events, so a rule can tell how far the user moved a
 * count. Open must run after construction, because the orbital lists start empty.
 */
#include "gamess/McscfOptionsForm.h"

#include <optional>
#include <utility>

#include "gamess/GamessOptionsForm.h"
#include "model/Rebuild.h"
#include "session/Session.h"

namespace vx {

namespace {

// The reason attached to "Apply" while it is off: after construction, after Open and after an
// apply whose electron count agrees.
constexpr const char* kWaitsForMcscfChange = "Waits for a change of the options to apply.";

}  // namespace

namespace {

constexpr const char* kCrLf = "\r\n";

// Chemical core orbitals of an atom with `z` protons, H to Xe; -1 beyond.
int CoreOrbitals(int z) {
    if (z >= 1 && z <= 2) return 0;
    if (z >= 3 && z <= 10) return 1;
    if (z >= 11 && z <= 18) return 5;
    if (z >= 19 && z <= 36) return 9;
    if (z >= 37 && z <= 54) return 18;
    return -1;
}

// Relative move by list positions, not by values: on the descending NMCC list +1 means one core
// orbital fewer, on the ascending NDOC and NAOS lists one orbital more.
void MoveBy(ComboBoxCtl& box, int d) { box.Select(box.ItemIndex + d); }

}  // namespace

// Registers the controls under their group box ("" for those directly on the window) and gives
// them their first values. controls_ keeps the addresses of the member controls, so the form has
// to stay where it was built; that is why copying is deleted in the class.
McscfOptionsForm::McscfOptionsForm(Session& s, GamessOptionsForm& owner) : s_(s), owner_(owner) {
    auto add = [&](FormControl& c, ControlKind kind, const char* box, const char* name, const char* caption) {
        c.Name = name;
        c.Caption = caption;
        controls_.push_back({&c, kind, box});
    };
    // The items go in before the text is selected, so that SelectText can find its value in the
    // list.
    auto combo = [&](ComboBoxCtl& c, const char* box, const char* name, const char* label, StringList items,
                     const char* value) {
        add(c, ControlKind::ComboBox, box, name, label);
        c.Items = std::move(items);
        c.SelectText(value);
    };
    auto group = [&](RadioGroupCtl& g, const char* box, const char* name, const char* caption, StringList items,
                     int index, int columns) {
        add(g, ControlKind::RadioGroup, box, name, caption);
        g.Items = std::move(items);
        g.ItemIndex = index;
        g.Columns = columns;
    };

    combo(ComboBox3, "$MCSCF", "ComboBox3", "CISTEP", {"GUGA", "ALDET"}, "GUGA");
    group(RadioGroup1, "$MCSCF", "RadioGroup1", "Convergers", {"FOCAS", "SOSCF", "FULLNR", "QUAD"}, 1, 2);
    add(CheckBox1, ControlKind::CheckBox, "$MCSCF", "CheckBox1", "FCORE");

    combo(ComboBox14, "$DET", "ComboBox14", "NCORE", {}, "");
    combo(ComboBox15, "$DET", "ComboBox15", "NACT", {}, "");
    add(Edit1, ControlKind::Edit, "$DET", "Edit1", "NELS");
    combo(ComboBox9, "$DET", "ComboBox9", "NSTATE", NumberItems(1, 10), "1");
    combo(ComboBox11, "$DET", "ComboBox11", "IROOT", {"1"}, "1");

    combo(ComboBox4, "$DRT", "ComboBox4", "NMCC", {}, "");
    combo(ComboBox6, "$DRT", "ComboBox6", "NDOC", {}, "");
    combo(ComboBox7, "$DRT", "ComboBox7", "NVAL", {}, "");
    combo(ComboBox8, "$DRT", "ComboBox8", "NAOS / NBOS", NumberItems(0, 8), "0");
    combo(ComboBox10, "$DRT", "ComboBox10", "NALP", NumberItems(0, 8), "");
    combo(ComboBox13, "$DRT", "ComboBox13", "IEXCIT", NumberItems(1, 10), "");
    group(RadioGroup2, "$DRT", "RadioGroup2", "", {"FORS", "FOCI", "SOCI"}, 0, 3);
    combo(ComboBox1, "$DRT", "ComboBox1", "$GUGDIA NSTATE", NumberItems(1, 10), "1");
    combo(ComboBox2, "$DRT", "ComboBox2", "$GUGDM IROOT", {"1"}, "1");

    add(Label17, ControlKind::Label, "", "Label17", "$GUGDM2");
    add(Memo1, ControlKind::Memo, "", "Memo1", "WSTATE");
    Memo1.Lines = {"1.0"};
    add(CheckBox2, ControlKind::CheckBox, "", "CheckBox2", "MRMP2");
    combo(ComboBox5, "", "ComboBox5", "ISTSYM", NumberItems(1, 8), "1");
    add(Button1, ControlKind::Button, "", "Button1", "Apply");
    Button1.EnableFor(false, kWaitsForMcscfChange);
    add(Button2, ControlKind::Button, "", "Button2", "Close");
}

// ---- events ---------------------------------------------------------------------------

void McscfOptionsForm::Clicked(CheckBoxCtl& box) {
    if (&box == &CheckBox1) CheckBox1Click();
    else if (&box == &CheckBox2) CheckBox2Click();
}

// Finds the rule of the changed box by comparing addresses. The table holds member pointers rather
// than addresses, so one static table serves any instance of the form.
void McscfOptionsForm::Changed(ComboBoxCtl& box) {
    struct Rule {
        ComboBoxCtl McscfOptionsForm::*Box;
        void (McscfOptionsForm::*Change)();
    };
    static const Rule kRules[] = {
        {&McscfOptionsForm::ComboBox3, &McscfOptionsForm::ComboBox3Change},
        {&McscfOptionsForm::ComboBox4, &McscfOptionsForm::ComboBox4Change},
        {&McscfOptionsForm::ComboBox6, &McscfOptionsForm::ComboBox6Change},
        {&McscfOptionsForm::ComboBox8, &McscfOptionsForm::ComboBox8Change},
        {&McscfOptionsForm::ComboBox14, &McscfOptionsForm::ComboBox14Change},
        {&McscfOptionsForm::ComboBox13, &McscfOptionsForm::ComboBox13Change},
        {&McscfOptionsForm::ComboBox1, &McscfOptionsForm::ComboBox1Change},
        {&McscfOptionsForm::ComboBox2, &McscfOptionsForm::ComboBox2Change},
        {&McscfOptionsForm::ComboBox9, &McscfOptionsForm::ComboBox9Change},
        {&McscfOptionsForm::ComboBox11, &McscfOptionsForm::ComboBox11Change},
    };
    // The rules in the table call Unapplied themselves, so returning here skips nothing. A new
    // rule has to do the same, or its change would not turn "Apply" on.
    for (const Rule& r : kRules)
        if (&box == &(this->*r.Box)) return (this->*r.Change)();
    // NVAL, NALP, NACT and ISTSYM only mark the values unapplied.
    Unapplied();
}

void McscfOptionsForm::UserEdit(EditCtl& edit, std::string text) {
    edit.Text = std::move(text);
    if (&edit == &Edit1) Unapplied();  // NELS
}

// Weights edited by hand do not mark the values unapplied. They are copied by the next
// SetMCSCFOptions, and a change of NSTATE or IROOT before that replaces them.
void McscfOptionsForm::UserEdit(MemoCtl& memo, StringList lines) { memo.Lines = std::move(lines); }

// The window registers radio groups but no single radio buttons, so there is nothing to do.
void McscfOptionsForm::UserCheck(RadioButtonCtl&) {}

// Runs the click rule even when the index is the one already chosen, unlike SetItemIndex, which
// stops there.
void McscfOptionsForm::UserClick(RadioGroupCtl& group, int index) {
    group.ItemIndex = index;
    GroupClicked(group);
}

void McscfOptionsForm::SetItemIndex(RadioGroupCtl& group, int index) {
    if (group.ItemIndex == index) return;
    group.ItemIndex = index;
    GroupClicked(group);
}

void McscfOptionsForm::GroupClicked(RadioGroupCtl& group) {
    if (&group == &RadioGroup1) RadioGroup1Click();
    else if (&group == &RadioGroup2) RadioGroup2Click();
}

void McscfOptionsForm::Click(ButtonCtl& button) {
    if (!button.Enabled) return;
    if (&button == &Button1) Button1Click();
    else if (&button == &Button2) Button2Click();
}

// The hold on the dialog's execute button lasts until EnableExecute, which this form calls after
// an apply with a matching electron count and in FormClose.
void McscfOptionsForm::Unapplied() {
    Button1.Enabled = true;
    owner_.HoldExecute("Waits for \"Apply\" in the MCSCF Options window.");
}

// ---- filling ----------------------------------------------------------------------------

void McscfOptionsForm::ShowGugaForm(bool guga) {
    Label17.Caption = guga ? "$GUGDM2" : "   $DET";
    for (ComboBoxCtl* c : {&ComboBox4, &ComboBox6, &ComboBox7, &ComboBox8, &ComboBox10, &ComboBox13, &ComboBox1,
                           &ComboBox2})
        c->LabelEnabled = guga;
    EnableFor({&ComboBox4, &ComboBox6, &ComboBox7, &ComboBox8, &ComboBox10, &ComboBox13, &ComboBox1, &ComboBox2,
               &RadioGroup2},
              guga, "Waits for CISTEP GUGA.");
    // The casts give the list one element type, since it mixes combo boxes with an edit field.
    for (FormControl* c : {static_cast<FormControl*>(&ComboBox14), static_cast<FormControl*>(&ComboBox15),
                           static_cast<FormControl*>(&Edit1), static_cast<FormControl*>(&ComboBox9),
                           static_cast<FormControl*>(&ComboBox11)}) {
        c->LabelEnabled = !guga;
        c->EnableFor(!guga, "Waits for CISTEP ALDET.");
    }
}

// NMCC and NCORE get H - 1 down to 1, NDOC "0" .. H - 1, NACT 1 .. H - 1,
// NVAL 1 .. V.
void McscfOptionsForm::FillOrbitalLists(int homo, int virtuals) {
    ComboBox4.SetItems(NumberItems(homo - 1, 1, -1));
    ComboBox14.SetItems(NumberItems(homo - 1, 1, -1));
    // Kept for ComboBox14Change, which derives NACT from it.
    NumOccOrb = homo;
    ComboBox6.SetItems(NumberItems(0, homo - 1));
    ComboBox15.SetItems(NumberItems(1, homo - 1));
    ComboBox7.SetItems(NumberItems(1, virtuals));
}

// Fills the lists first, because the selections after it are positions in them. The last positions
// are set along with the boxes, so the first change by the user is measured from what the window
// shows.
void McscfOptionsForm::Open() {
    const int electrons = owner_.McscfElectronCount();
    const int homo = int(owner_.ComboBox29.Items.size());
    const int virtuals = int(owner_.ComboBox30.Items.size());
    FillOrbitalLists(homo, virtuals);
    ComboBox6.Select(1);
    lastNDOC = 1;

    const std::string& mult = owner_.ComboBox2.Text;
    // Singlet with H = 5 and 10 electrons: position 0 gives NMCC 4, and with NDOC 1 and NALP 0 the
    // count is 2 * (4 + 1) = 10. Other multiplicities start at position 1, one core orbital fewer,
    // which leaves room for the unpaired electrons.
    lastNMCC = mult == "1" ? 0 : 1;
    ComboBox4.Select(lastNMCC);
    lastNABOS = 0;

    if (mult == "1") {
        Edit1.Text = "2";
        ComboBox15.SelectText("2");
        ComboBox14.SelectText(std::to_string((electrons - 2) / 2));
    } else {
        // NELS is the number of unpaired electrons. Triplet: m = 3, nels = 2, position 1, so NACT
        // is 2. Doublet: nels = 1 is odd, m / 2 = 1, again NACT 2. Quartet: nels = 3, position 2,
        // NACT 3. The remaining electrons fill NCORE in pairs: 9 electrons in a doublet give (9 -
        // 1) / 2 = 4.
        const int m = IntValue(mult);
        const int nels = m - 1;
        Edit1.Text = std::to_string(nels);
        ComboBox15.Select(nels % 2 != 0 ? m / 2 : nels / 2);
        ComboBox14.SelectText(std::to_string((electrons - nels) / 2));
    }

    ComboBox7.SelectText("1");
    // NALP starts at 0, so the position of MULT taken over here is also the number of NALP
    // orbitals.
    ComboBox10.Select(owner_.ComboBox2.ItemIndex);

    const bool firefly = s_.Gamess.UsePCGAMESS;
    ComboBox3.SelectText(firefly ? "GUGA" : "ALDET");
    ShowGugaForm(firefly);

    SetChecked(CheckBox2, s_.Gamess.Mcscf.McscfEnabled);
    // Comes after the MRMP2 box is set, because CheckBox2Click turns "Apply" on.
    Button1.EnableFor(false, kWaitsForMcscfChange);
    if (s_.Verbose())
        s_.prompt().Message(std::string("Consider whether orbital reordering is necessary or not.") + kCrLf +
                            "If necessary, be sure to edit the input file to include" + kCrLf +
                            "NORDER=1 and IORDER array to the $GUESS group.");
}

// Position 0 selects the largest core, H - 1, for NMCC and NCORE; position 1 gives NDOC 1 and NACT
// 2. With H = 5 and 10 electrons, NCORE is 4 and NELS becomes 10 - 8 = 2.
void McscfOptionsForm::Refill(int homo, int electrons, int virtuals) {
    Unapplied();
    FillOrbitalLists(homo, virtuals);
    ComboBox4.Select(0);
    ComboBox14.Select(0);
    ComboBox6.Select(1);
    ComboBox15.Select(1);
    // With the HOMO at 1 there are no core orbitals to choose: NELS takes
    // every electron.
    const int core = ComboBox14.ItemIndex < 0 ? 0 : IntValue(ComboBox14.Text);
    Edit1.Text = std::to_string(electrons - 2 * core);
    ComboBox7.Select(0);
}

void McscfOptionsForm::MultChanged(int multPosition) {
    Unapplied();
    const int old = ComboBox10.ItemIndex;
    ComboBox10.Select(multPosition);
    // One NMCC step is worth two electrons, one NALP step one. Singlet to triplet: d = 2, NMCC
    // drops by 1, and the total stays the same. An odd d is rounded away from zero: d = 1 takes
    // two electrons from the core and adds one, a net loss of one; d = -1 gives a net gain of one.
    const int d = ComboBox10.ItemIndex - old;
    if (d % 2 == 0) MoveBy(ComboBox4, d / 2);
    else if (d > 0) MoveBy(ComboBox4, (d + 1) / 2);
    else MoveBy(ComboBox4, -((1 - d) / 2));
}

// ---- rules --------------------------------------------------------------------------------

void McscfOptionsForm::ComboBox3Change() {
    Unapplied();
    if (ComboBox3.Text == "GUGA") ShowGugaForm(true);
    else if (ComboBox3.Text == "ALDET") ShowGugaForm(false);
}

// Index 2 is FULLNR. Leaving it also unticks FCORE, so that a disabled box cannot send .TRUE. to
// the settings.
void McscfOptionsForm::RadioGroup1Click() {
    Unapplied();
    if (RadioGroup1.ItemIndex == 2) {
        CheckBox1.Enabled = true;
    } else {
        CheckBox1.EnableFor(false, "Waits for the converger FULLNR.");
        SetChecked(CheckBox1, false);
    }
}

void McscfOptionsForm::CheckBox1Click() {
    Unapplied();
    if (CheckBox1.Checked && owner_.ComboBox4.Text != "ENERGY")
        s_.prompt().Message("If FCORE=.TRUE., RUNTYP should be ENERGY.");
}

// Keeps NMCC + NDOC + NAOS level, since each of these orbitals counts two electrons. NMCC from 4
// to 3 is a move from position 0 to 1, so NDOC goes from 1 to 2. A larger core takes its orbitals
// from NDOC or, when NDOC is already 0, from NAOS, which stops at 0. The last position of a moved
// box is updated too, or its next change would be measured from the wrong place.
void McscfOptionsForm::ComboBox4Change() {
    Unapplied();
    const int p = ComboBox4.ItemIndex;
    if (p > lastNMCC) {
        MoveBy(ComboBox6, p - lastNMCC);
        lastNDOC = ComboBox6.ItemIndex;
    } else if (p < lastNMCC) {
        const int d = lastNMCC - p;
        if (ComboBox6.ItemIndex > 0) {
            MoveBy(ComboBox6, -d);
            lastNDOC = ComboBox6.ItemIndex;
        } else if (ComboBox8.ItemIndex > 0) {
            ComboBox8.Select(ComboBox8.ItemIndex < d ? 0 : ComboBox8.ItemIndex - d);
            lastNABOS = ComboBox8.ItemIndex;
        }
    }
    lastNMCC = p;
}

// The reverse of the NMCC rule: a larger NDOC takes orbitals from the core, a smaller one gives
// them back. On reaching 0 they go to NAOS / NBOS instead: NDOC from 1 to 0 raises NAOS from 0 to
// 1, and the two electrons stay in the active space.
void McscfOptionsForm::ComboBox6Change() {
    Unapplied();
    const int q = ComboBox6.ItemIndex;
    if (q > lastNDOC) {
        MoveBy(ComboBox4, q - lastNDOC);
        lastNMCC = ComboBox4.ItemIndex;
    } else if (q < lastNDOC) {
        const int d = lastNDOC - q;
        if (q != 0) {
            MoveBy(ComboBox4, -d);
            lastNMCC = ComboBox4.ItemIndex;
        } else {
            MoveBy(ComboBox8, d);
            lastNABOS = ComboBox8.ItemIndex;
        }
    }
    lastNDOC = q;
}

// A larger NAOS takes orbitals from the core; a smaller one returns them to NDOC, not to the core.
void McscfOptionsForm::ComboBox8Change() {
    Unapplied();
    const int r = ComboBox8.ItemIndex;
    if (r > lastNABOS) {
        MoveBy(ComboBox4, r - lastNABOS);
        lastNMCC = ComboBox4.ItemIndex;
    } else if (r < lastNABOS) {
        MoveBy(ComboBox6, lastNABOS - r);
        lastNDOC = ComboBox6.ItemIndex;
    }
    lastNABOS = r;
}

// With H = 5 and 10 electrons, NCORE 3 gives NACT 5 - 3 = 2 and NELS 10 - 6 = 4.
void McscfOptionsForm::ComboBox14Change() {
    Unapplied();
    const int core = IntValue(ComboBox14.Text);
    ComboBox15.SelectText(std::to_string(NumOccOrb - core));
    const int electrons = owner_.McscfElectronCount();
    Edit1.Text = std::to_string(electrons - 2 * core);
}

void McscfOptionsForm::ComboBox13Change() {
    Unapplied();
    // Set directly and not through SetItemIndex, whose click rule would clear the IEXCIT value
    // just chosen.
    RadioGroup2.ItemIndex = -1;
}

void McscfOptionsForm::RadioGroup2Click() {
    Unapplied();
    ComboBox13.Select(-1);
}

// Both numbers are converted before the memo is cleared, so a text that fails to convert leaves
// the old weights. NSTATE 3 with IROOT 2 gives 0.0, 1.0, 0.0.
void McscfOptionsForm::Weights(const ComboBoxCtl& nstate, const ComboBoxCtl& iroot) {
    const int states = IntValue(nstate.Text);
    const int root = IntValue(iroot.Text);
    Memo1.Lines.clear();
    for (int k = 1; k <= states; ++k) Memo1.Lines.push_back(k == root ? "1.0" : "0.0");
}

void McscfOptionsForm::StatesChanged(const ComboBoxCtl& nstate, ComboBoxCtl& iroot) {
    Unapplied();
    // A count being typed past the cap leaves IROOT and the weights as they
    // were; "Apply" names the box.
    if (const std::optional<int> v = ParseInt(nstate.Text); v && !RangedInt(nstate.Text, 1, MaxStates)) return;
    // Text that holds no number gets past the test above; its conversion then throws before the
    // IROOT list is touched.
    iroot.SetItems(NumberItems(1, IntValue(nstate.Text)));
    // IROOT has to be chosen before Weights, which reads its text.
    iroot.Select(0);
    Weights(nstate, iroot);
}

void McscfOptionsForm::ComboBox1Change() { StatesChanged(ComboBox1, ComboBox2); }

void McscfOptionsForm::ComboBox2Change() {
    Unapplied();
    Weights(ComboBox1, ComboBox2);
}

void McscfOptionsForm::ComboBox9Change() { StatesChanged(ComboBox9, ComboBox11); }

void McscfOptionsForm::ComboBox11Change() {
    Unapplied();
    Weights(ComboBox9, ComboBox11);
}

// Writes the MRMP2 flag to the settings at once, without waiting for "Apply", and mirrors it in
// the dialog's own box. Turning it on also sets RUNTYP to ENERGY and the converger to SOSCF; if
// that changes the converger, RadioGroup1Click runs and FCORE goes off.
void McscfOptionsForm::CheckBox2Click() {
    Unapplied();
    if (!CheckBox2.Checked) {
        s_.Gamess.Mcscf.McscfEnabled = false;
        owner_.SetChecked(owner_.CheckBox10, false);
        return;
    }
    s_.Gamess.Mcscf.McscfEnabled = true;
    owner_.SetChecked(owner_.CheckBox10, true);
    owner_.ComboBox4.SelectText("ENERGY");
    SetItemIndex(RadioGroup1, 1);
    if (owner_.ComboBox14.Text == "MOREAD") return;
    if (s_.Gamess.VecGroupLoaded) {
        owner_.ComboBox14.SelectText("MOREAD");
    } else if (s_.Verbose()) {
        s_.prompt().Message(std::string("GUESS=MOREAD is recommended.") + kCrLf +
                            "If GUESS=MOREAD, then $VEC group is required in the input file." + kCrLf +
                            "Please use \"Get $VEC group\" in the File Menu for this purpose.");
    }
}

void McscfOptionsForm::Button1Click() { SetMCSCFOptions(); }

// The window closes after a refused state number or an electron mismatch too, as these only show a
// message. A count that is not a number throws before FormClose, so the window then stays open.
void McscfOptionsForm::Button2Click() {
    SetMCSCFOptions();
    FormClose();
}

void McscfOptionsForm::FormClose() {
    // A second close must not touch the dialog's buttons again.
    if (Closed) return;
    Closed = true;
    owner_.Button6.Enabled = true;
    owner_.Button4.Enabled = true;
    owner_.EnableExecute();
    owner_.MCSCFOptionsOpen = false;
}

// ---- apply ----------------------------------------------------------------------------------

void McscfOptionsForm::SetMCSCFOptions() {
    const bool guga = ComboBox3.Text == "GUGA";
    const bool mrmp2 = CheckBox2.Checked;

    // NSTATE sizes the weights list of the deck, IROOT picks one of them.
    const ComboBoxCtl& nstate = guga ? ComboBox1 : ComboBox9;
    const ComboBoxCtl& iroot = guga ? ComboBox2 : ComboBox11;
    const std::optional<int> states = RangedInt(nstate.Text, 1, MaxStates);
    if (!states) return s_.prompt().Message(RangeMessage(nstate.Caption, nstate.Text, 1, MaxStates));
    if (!RangedInt(iroot.Text, 1, *states))
        return s_.prompt().Message(RangeMessage(iroot.Caption, iroot.Text, 1, *states));

    // Every count the check and the MRMP2 orbitals use, converted before
    // anything is copied.
    int nmcc = 0, ndoc = 0, nval = 0, naos = 0, nalp = 0, ncore = 0, nact = 0, nels = 0;
    // Only the counts of the chosen form are converted, so an empty box of the other form cannot
    // stop the apply. NVAL and NACT do not enter the electron count and are needed as numbers only
    // for the MRMP2 orbitals.
    if (guga) {
        nmcc = IntValue(ComboBox4.Text);
        ndoc = IntValue(ComboBox6.Text);
        naos = IntValue(ComboBox8.Text);
        nalp = IntValue(ComboBox10.Text);
        if (mrmp2) nval = IntValue(ComboBox7.Text);
    } else {
        ncore = IntValue(ComboBox14.Text);
        nels = IntValue(Edit1.Text);
        if (mrmp2) nact = IntValue(ComboBox15.Text);
    }
    const int electrons = owner_.McscfElectronCount();

    // Starts from the current settings, so a field without a new value, such as the converger when
    // no button is selected, keeps its old one.
    McscfSettings m = s_.Gamess.Mcscf;
    m.McscfOption15 = m.McscfOption16 = ComboBox5.Text;
    // Option 15 keeps ISTSYM as chosen; option 16 is renumbered for Firefly with CNH of order 2: 2
    // to 4, 3 to 2, 4 to 3. The else branches matter: with separate tests a 2 would become 4 and
    // then 3.
    if (s_.Gamess.UsePCGAMESS && owner_.ComboBox27.Text == "CNH" && owner_.ComboBox28.Text == "2") {
        if (m.McscfOption16 == "2") m.McscfOption16 = "4";
        else if (m.McscfOption16 == "3") m.McscfOption16 = "2";
        else if (m.McscfOption16 == "4") m.McscfOption16 = "3";
    }
    m.McscfOption3 = ComboBox3.Text;
    static const char* const kConvergers[] = {"FOCAS", "SOSCF", "FULLNR", "QUAD"};
    if (RadioGroup1.ItemIndex >= 0 && RadioGroup1.ItemIndex < 4) m.McscfOption5 = kConvergers[RadioGroup1.ItemIndex];
    m.McscfOption4 = CheckBox1.Checked ? ".TRUE." : ".FALSE.";
    m.McscfOption6 = ComboBox4.Text;
    m.McscfOption7 = ComboBox6.Text;
    m.McscfOption8 = ComboBox7.Text;
    m.McscfOption9 = ComboBox8.Text;
    m.McscfOption10 = ComboBox10.Text;
    m.McscfOption1 = guga ? ComboBox1.Text : ComboBox9.Text;
    m.McscfOption2 = guga ? ComboBox2.Text : ComboBox11.Text;
    m.McscfLines = Memo1.Lines;
    static const char* const kCiSpaces[] = {"FORS", "FOCI", "SOCI"};
    // An empty CI space selection means IEXCIT was used, as the two clear each other.
    m.McscfOption11 = RadioGroup2.ItemIndex >= 0 && RadioGroup2.ItemIndex < 3 ? std::string(kCiSpaces[RadioGroup2.ItemIndex])
                                                                              : ComboBox13.Text;
    m.McscfOption12 = ComboBox14.Text;
    m.McscfOption13 = ComboBox15.Text;
    m.McscfOption14 = Edit1.Text;
    m.McscfEnabled = mrmp2;

    if (mrmp2) {
        // Chemical core orbitals of the model ("C1") or of the whole molecule;
        // from the first symbol it does not know on, no atom adds any.
        StringList symbols;
        if (owner_.ComboBox27.Text == "C1") {
            // The model's element list is cut at MaxAtmNum, with a negative value taken as 0, so
            // the range stays inside the vector.
            symbols.assign(s_.Mol.AtomElement.begin(),
                           s_.Mol.AtomElement.begin() + std::min<size_t>(s_.Mol.AtomElement.size(),
                                                                         size_t(std::max(0, s_.Mol.MaxAtmNum))));
        } else {
            for (const std::string& line : owner_.WholeAtoms) symbols.push_back(ReplaceAll(Copy(line, 1, 3), " ", ""));
        }
        int core = 0;
        bool counting = true;
        // The loop runs on after an unknown symbol so that later ones are logged too, but the sum
        // stays frozen: carbon, an unknown symbol, then oxygen gives 1, not 2. An element beyond
        // Xe counts as unknown here.
        for (const std::string& symbol : symbols) {
            const int orbitals = CoreOrbitals(AtomNameToAtomicNumber(symbol));
            if (orbitals < 0) {
                s_.log.Add("*** Unrecognizable atom name [" + symbol + "] was found! ***");
                counting = false;
            } else if (counting) {
                core += orbitals;
            }
        }
        // Splits the orbitals into chemical core, the other doubly occupied ones and the active
        // ones. Water with NMCC 4, NDOC 1, NVAL 1 and no NAOS or NALP gives 1, 4 - 1 = 3 and 1 + 1
        // = 2. NAOS counts twice because each NAOS orbital has an NBOS partner.
        m.McscfOption17 = std::to_string(core);
        m.McscfOption18 = std::to_string((guga ? nmcc : ncore) - core);
        m.McscfOption19 = std::to_string(guga ? ndoc + nval + 2 * naos + nalp : nact);
    }
    s_.Gamess.Mcscf = std::move(m);

    // An NAOS / NBOS pair holds two electrons, like a doubly occupied orbital, and NALP orbitals
    // hold one each. The settings are already stored at this point: a mismatch shows the message
    // and leaves "Apply" and the execute button as they were.
    const int expected = guga ? 2 * (nmcc + ndoc + naos) + nalp : 2 * ncore + nels;
    if (expected == electrons) {
        Button1.EnableFor(false, kWaitsForMcscfChange);
        owner_.EnableExecute();
    } else {
        s_.prompt().Message(std::string("Charge and multiplicity are inconsistent.") + kCrLf +
                            "Expected number of electrons ($CONTRL)  : " + std::to_string(electrons) + kCrLf +
                            "Expected number of electrons ($DRT/$DET): " + std::to_string(expected));
    }
}

}  // namespace vx
