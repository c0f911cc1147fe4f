/*
 * Keeps the options of an FMO panel compatible with one another: when a control changes, its rule
 * corrects, greys or reopens the controls that depend on it. RunOptionRule finds the rule by the
 * control's name and runs it. Lists set with SelectText run no further rule, so a rule does their
 * follow-up work itself, while boxes and radio groups set through the form do run theirs and
 * cascade. After the outermost rule ends, GreyForInputLimits greys the boxes whose combination is
 * refused. Layer edits enter through FmoLayersEdited, which first stores the two-layer flag in the
 * session, where the rules read it.
 */
#include "fmo/panels/FmoOptionRules.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/Text.h"
#include "fmo/deck/FmoInputLimits.h"
#include "fmo/panels/FmoPanelForm.h"
#include "session/Session.h"

namespace vx {

namespace {

// ---- reading and setting controls -----------------------------------------------------
// A list with no item selected shows none of its items: every test of an
// item is false for it, every "not" test true, and nothing indexes with -1.

bool Shows(const ComboBoxCtl& b, std::string_view item) {
    return b.ItemIndex >= 0 && b.ItemIndex < int(b.Items.size()) && b.Items[size_t(b.ItemIndex)] == item;
}

bool ShowsAny(const ComboBoxCtl& b, std::initializer_list<std::string_view> items) {
    for (std::string_view i : items)
        if (Shows(b, i)) return true;
    return false;
}

// A list with no selection is not "None" here, so code that tests !None treats it as if a method
// were chosen.
bool None(const ComboBoxCtl& b) { return Shows(b, "None"); }
bool Chosen(const RadioGroupCtl& g, std::string_view item) {
    return g.ItemIndex >= 0 && g.ItemIndex < int(g.Items.size()) && g.Items[size_t(g.ItemIndex)] == item;
}

// A list set by a rule: no rule runs. A control the panel lacks is left alone.
void Set(ComboBoxCtl& b, std::string_view item) {
    if (HasOption(b)) b.SelectText(item);
}

// Goes through the form, so the box's own rule runs as after a click, unlike Set above.
void Check(FmoPanelForm& f, CheckBoxCtl& box, bool on) {
    if (HasOption(box)) f.SetChecked(box, on);
}

// Selects by item text, so the order of the items does not matter; a text the group lacks leaves
// the choice unchanged. The form sets the index, so the group's rule can run and override the
// value just picked.
void Pick(FmoPanelForm& f, RadioGroupCtl& group, std::string_view item) {
    for (size_t i = 0; i < group.Items.size(); ++i)
        if (group.Items[i] == item) f.SetItemIndex(group, int(i));
}

// The flag lives in the session, not in a control, so it must be stored before any rule that
// depends on the layers runs.
bool TwoLayers(FmoPanelForm& f) { return f.session().Fmo.FMOHighLayerUsed; }
bool Energy(const FmoPanelForm& f) { return Shows(f.ComboBox3, "ENERGY"); }
// Index 0 and "no selection" (-1) both count as no DFTB.
bool DftbChosen(const FmoPanelForm& f) { return f.ComboBox34.ItemIndex > 0; }
// "Carboxylate" is left out on purpose of the test: it triggers none of the forced n-body, bond
// detachment or charge choices.
bool HeavyDiffuse(const ComboBoxCtl& b) { return ShowsAny(b, {"Heavy Atoms", "All Atoms"}); }
// Tests the position, not the text: items from the fourth on count as coupled cluster, and -1 does
// not. Inserting an item earlier in either correlation list shifts this limit.
bool CoupledCluster(const ComboBoxCtl& correlation) { return correlation.ItemIndex >= 3; }

// The stored water lines and the two captions that describe them are reset together, so the panel
// cannot show a loaded water set that is gone.
void EmptyWater(FmoPanelForm& f) {
    f.EFPWaterLines.clear();
    f.Button21.Caption = "Load Water for EFP";
    f.Label35.Caption = "none";
}

// The PCM box after a method that PCM takes only for single points.
void PcmForMethod(FmoPanelForm& f, bool correlatedOrDft) {
    // Three outcomes: with a correlated or DFT method and ENERGY the box stays as it is; with such
    // a method and another run type it is unchecked and greyed; without such a method it is
    // unchecked but can be checked again.
    if (correlatedOrDft) {
        if (!Energy(f)) {
            f.SetChecked(f.CheckBox8, false);
            f.CheckBox8.EnableFor(false, kOptWaitsForPcmRuntype);
        }
        return;
    }
    f.SetChecked(f.CheckBox8, false);
    f.CheckBox8.Enabled = true;
}

// "DFT Grid" and "Robust DFT" follow the other layer's functional.
void GridFollows(FmoPanelForm& f, const ComboBoxCtl& otherDft) {
    // Callers use this once their own layer has no functional, so the other layer alone decides.
    // If that one has a functional, the grid list stays open and the robust box is checked; if it
    // shows "None", both are greyed and the box is cleared.
    const bool on = !None(otherDft);
    f.ComboBox17.EnableFor(on, kOptWaitsForDft);
    f.SetChecked(f.CheckBox13, on);
    f.CheckBox13.EnableFor(on, kOptWaitsForDft);
}

void MultipoleForScf(FmoPanelForm& f) {
    // One layer away from RHF is enough to close the list. The value goes back to "None" before
    // greying, so no stale choice remains in a control the user cannot reach.
    const bool open = !Shows(f.ComboBox4, "RHF") || !Shows(f.ComboBox13, "RHF");
    if (open) f.ComboBox27.SelectText("None");
    f.ComboBox27.EnableFor(!open, kOptWaitsForRhfBoth);
}

// Steps 5-8 of a layer's SCFTYP change: the layer's excitation list (RHF
// only), the multipole and gradient choices, and EFMO (RHF in both layers,
// no excitation, no PCM).
void ScfFollowers(FmoPanelForm& f, const ComboBoxCtl& scf, ComboBoxCtl& excitation, const ComboBoxCtl& otherScf) {
    // The new SCFTYP is read from the list itself, so callers must have finished correcting it.
    // For RHF the excitation list is only reopened; its value and the excitation fields stay as
    // they are.
    const bool rhf = Shows(scf, "RHF");
    if (!rhf) excitation.SelectText("None");
    excitation.EnableFor(rhf, kOptWaitsForRhf);
    if (!rhf) EnableFor({&f.ComboBox30, &f.Edit8, &f.Edit9}, false, kOptWaitsForExcitation);
    MultipoleForScf(f);
    // ROHF and MCSCF accept neither "Standard" nor "Exact" here. ComboBox10Change makes the same
    // choice when it has to give up "Exact".
    if (ShowsAny(scf, {"ROHF", "MCSCF"}) && ShowsAny(f.ComboBox26, {"Standard", "Exact"}))
        f.ComboBox26.SelectText("Approximate");
    if (!rhf) {
        f.CheckBox17.EnableFor(false, kOptWaitsForEfmo);
        f.SetChecked(f.CheckBox17, false);
    } else if (Shows(otherScf, "RHF") && None(f.ComboBox22) && None(f.ComboBox24) && !f.CheckBox8.Checked) {
        // EFMO is only offered again, not checked. If any of the conditions fails, the box keeps
        // the state another rule gave it.
        f.CheckBox17.Enabled = true;
    }
}

// The choice restarts on each call: going from UHF to ROHF selects the first item again even if
// another was picked, and RHF in both layers leaves no item selected.
void NonRhfFragment(FmoPanelForm& f) {
    const bool open = !Shows(f.ComboBox4, "RHF") || !Shows(f.ComboBox13, "RHF");
    f.ComboBox29.EnableFor(open, kOptWaitsForOpenShell);
    f.ComboBox29.Select(open ? 0 : -1);
    f.ComboBox20.EnableFor(open, kOptWaitsForOpenShell);
}

void RiForCorrelation(FmoPanelForm& f) {
    // Looks at the low layer only and changes whether the box can be used, not whether it is
    // checked.
    f.CheckBox19.EnableFor(Shows(f.ComboBox21, "MP2") && Shows(f.ComboBox4, "RHF"), kOptWaitsForRi);
}

// "AP" enabled for 6-31G** or cc-pVDZ with diffuse functions on all atoms,
// in one layer; else unchecked (with a worksheet line where the layers
// uncheck it) and grey with its reason, the layers' first.
void ApForBasis(FmoPanelForm& f) {
    if (!HasOption(f.CheckBox24)) return;
    const bool basis = ShowsAny(f.ComboBox5, {"6-31G**", "cc-pVDZ"}) && Shows(f.ComboBox28, "All Atoms");
    const bool two = TwoLayers(f);
    if (basis && !two) {
        f.CheckBox24.Enabled = true;
        return;
    }
    f.CheckBox24.EnableFor(false, two ? kOptWaitsForOneLayerAp : kOptWaitsForAp);
    // The worksheet line comes before the unchecking because it is written only if the box was
    // still checked.
    if (two && f.CheckBox24.Checked) f.session().log.Add(std::string("AP unchecked: ") + kApOneLayerOnly);
    // Unchecking can run CheckBox24Click, which picks "HOP" for the bond detachment.
    f.SetChecked(f.CheckBox24, false);
}

// The caller has already seen that its own excitation list shows "None", so only the other layer's
// list is passed in and tested.
void EfmoAfterExcitation(FmoPanelForm& f, const ComboBoxCtl& otherExcitation) {
    if (Shows(f.ComboBox4, "RHF") && Shows(f.ComboBox13, "RHF") && None(otherExcitation) && !f.CheckBox8.Checked)
        f.CheckBox17.Enabled = true;
}

void RefillDispersion(FmoPanelForm& f, const char* last) {
    // The last item takes index 4 and changes meaning with DFTB: "UFF" with it, "3c" without it.
    // ComboBox18Change tests that index together with the DFTB choice, so the five items must keep
    // their order.
    f.ComboBox18.SetItems({"None", "Grimme, v2", "Grimme, v3", "Grimme, v4", last});
    if (f.Profile.Steps.DispersionRefillSelectsNone) f.ComboBox18.Select(0);
}

// ---- the two SCFTYP rules ----------------------------------------------------------

struct Layer {
    // References to the panel's own lists, so one rule body serves both layers and writes straight
    // to the controls. A Layer must not outlive its form.
    ComboBoxCtl &Scf, &Dft, &Correlation, &Excitation, &Basis, &Diffuse;
    ComboBoxCtl &OtherScf, &OtherDft, &OtherExcitation;
    // Set for the steps that only the low layer has: leaving FMOHESS on an excitation, and the
    // "AP" check after a diffuse change.
    bool Low;
};

// Filled by position. Nine lists share one type, so two swapped entries would still compile and
// make a rule edit the wrong layer.
Layer LowLayer(FmoPanelForm& f) {
    return {f.ComboBox4, f.ComboBox15, f.ComboBox21, f.ComboBox22, f.ComboBox5, f.ComboBox28,
            f.ComboBox13, f.ComboBox16, f.ComboBox24, true};
}

// The mirror image of LowLayer: what is own there is other here.
Layer HighLayer(FmoPanelForm& f) {
    return {f.ComboBox13, f.ComboBox16, f.ComboBox23, f.ComboBox24, f.ComboBox14, f.ComboBox33,
            f.ComboBox4, f.ComboBox15, f.ComboBox22, false};
}

// A functional and a correlation method exclude each other, and so do a functional and CIS. With
// CIS set, a newly picked functional first clears the correlation and is then itself put back to
// "None", so step 3 takes the branch without a functional.
void DftChange(FmoPanelForm& f, const Layer& l) {
    // 1.-2.
    if (!None(l.Dft)) l.Correlation.SelectText("None");
    if (Shows(l.Excitation, "CIS")) l.Dft.SelectText("None");
    // 3.
    if (!None(l.Dft)) {
        EnableFor({&f.ComboBox17, &f.CheckBox13}, true, "");
    } else {
        if (ShowsAny(l.Scf, {"RHF", "UHF", "MCSCF"}) && None(l.OtherDft)) f.CheckBox2.Enabled = true;
        // This layer has no functional any more, but the grid controls must stay open if the other
        // layer still uses one.
        GridFollows(f, l.OtherDft);
    }
    // 4.
    if (!None(l.Dft) && Shows(f.ComboBox26, "Exact")) f.ComboBox26.SelectText("Standard");
}

// Excitation excludes correlation in the same layer and EFMO in the whole panel. CIS goes further:
// it forces ENERGY, drops the functional and closes PCM, while TDDFT forces ENERGY only when PCM
// is checked.
void ExcitationChange(FmoPanelForm& f, const Layer& l) {
    const bool any = !None(l.Excitation);
    // 1.
    if (any) l.Correlation.SelectText("None");
    // Greyed while an excitation is chosen and reopened when it goes back to "None";
    // ComboBox21Change and ComboBox23Change do the reverse to the excitation list.
    l.Correlation.EnableFor(!any, kOptWaitsForNoExcitation);
    // 2.-3.
    if (Shows(l.Excitation, "CIS")) {
        f.ComboBox3.SelectText("ENERGY");
        l.Dft.SelectText("None");
    }
    if (Shows(l.Excitation, "TDDFT") && f.CheckBox8.Checked) f.ComboBox3.SelectText("ENERGY");
    // 4.
    if (any) {
        f.CheckBox17.EnableFor(false, kOptWaitsForEfmo);
        f.SetChecked(f.CheckBox17, false);
        if (l.Low && Shows(f.ComboBox3, "FMOHESS")) f.ComboBox3.SelectText("ENERGY");
    } else {
        EfmoAfterExcitation(f, l.OtherExcitation);
    }
    // 5.-6.
    const bool either = any || !None(l.OtherExcitation);
    // The excitation fields are shared by the two layers, so clearing one layer's list closes them
    // only if the other layer has no excitation either.
    EnableFor({&f.ComboBox30, &f.Edit8, &f.Edit9}, either, kOptWaitsForExcitation);
    // These two lists are needed by an excitation or by a layer that is not RHF. They close only
    // when neither applies; with no excitation but UHF in one layer they are left as they are.
    if (either) EnableFor({&f.ComboBox29, &f.ComboBox20}, true, "");
    else if (Shows(f.ComboBox4, "RHF") && Shows(f.ComboBox13, "RHF"))
        EnableFor({&f.ComboBox29, &f.ComboBox20}, false, kOptWaitsForOpenShell);
    // 7.
    if (Shows(l.Excitation, "CIS")) {
        // Unchecked before greying, so that CheckBox8Click can release what PCM had closed. The
        // box is offered again only when neither layer shows CIS.
        f.SetChecked(f.CheckBox8, false);
        f.CheckBox8.EnableFor(false, kOptWaitsForNoCis);
    } else if (!Shows(f.ComboBox22, "CIS") && !Shows(f.ComboBox24, "CIS")) {
        f.CheckBox8.Enabled = true;
    }
}

// Corrects the diffuse choice against the basis first, and the rest follows the corrected value.
// With cc-pVDZ and "Heavy Atoms" the list drops to "None", so the charge becomes "Standard", the
// expansion "2" and the bond detachment "HOP".
void DiffuseChange(FmoPanelForm& f, const Layer& l) {
    // 1.
    if (Shows(l.Basis, "STO-3G")) l.Diffuse.SelectText("None");
    else if (ShowsAny(l.Basis, {"cc-pVDZ", "cc-pVTZ"}) && ShowsAny(l.Diffuse, {"Carboxylate", "Heavy Atoms"}))
        l.Diffuse.SelectText("None");
    // 2. The n-body rule first, then the bond detachment rule.
    const bool heavy = HeavyDiffuse(l.Diffuse);
    f.ComboBox25.SelectText(heavy ? "Screened Charge" : "Standard");
    Pick(f, f.RadioGroup1, heavy ? "3" : "2");
    // RadioGroup5Click looks at both layers and may override this. If the high layer goes to
    // "None" while the low one shows "All Atoms", "HOP" is picked here and the rule turns it back
    // to "AFO", unless "AP" is checked.
    Pick(f, f.RadioGroup5, heavy ? "AFO" : "HOP");
    // 3.
    if (l.Low) ApForBasis(f);
}

// The rule of a control runs once at a time: a rule that sets its own
// control again (the n-body expansion forced to "2" and back to "3", the bond
// detachment forced) goes on with the value it set, as the toolkit's click
// guard does.
struct RuleGuard {
    // The entry is pushed by the caller before the guard exists; the guard only pops it, also when
    // a rule throws. Rules nest strictly, so the last entry is always the one that belongs to the
    // guard.
    std::vector<const FormControl*>& running;
    const FormControl* c;
    ~RuleGuard() { running.pop_back(); }
};

// One stack per thread, shared by the panels. It holds addresses, so controls of the same name on
// two panels are not confused.
std::vector<const FormControl*>& RunningRules() {
    static thread_local std::vector<const FormControl*> running;
    return running;
}

}  // namespace

void GreyForInputLimits(FmoPanelForm& f) {
    // Unchecking a box runs its rule, which comes back here.
    static bool running = false;
    if (running) return;
    running = true;
    const Session& s = f.session();
    for (const InputLimit& row : FmoInputLimits()) {
        if (!row.Greys) continue;
        // The rows grey check boxes only.
        FormControl* control = OptionControl(f, row.Greys);
        // The name test protects the cast below: a row that names another kind of control is
        // skipped instead of being treated as a check box.
        if (!control || !HasOption(*control) || !control->Name.starts_with("CheckBox")) continue;
        auto* box = static_cast<CheckBoxCtl*>(control);
        // The pair as it would be with the box checked.
        FmoRunChoice c = RunChoiceOf(f, s);
        c.Pieda = true;
        const bool holds = !row.Says(f, s, c).empty();
        // A box that is already grey keeps the reason it has. The branch below reopens a box only
        // if its reason is this row's, so a box closed by another rule is not opened by mistake.
        if (holds && box->Enabled) {
            if (box->Checked) f.SetChecked(*box, false);
            box->EnableFor(false, row.Why);
        } else if (!holds && box->Why == row.Why) {
            // Given back (a rule may have enabled it already, its reason left behind).
            box->EnableFor(true, "");
        }
    }
    running = false;
}


// Returns true only when a rule ran. False means the profile has no rules, the control is not in
// the option table (empty name), it has no rule, or its rule is already running further up the
// call chain.
bool RunOptionRule(FmoPanelForm& f, const FormControl& control) {
    if (!f.Profile.Rules || control.Name.empty()) return false;
    auto& running = RunningRules();
    for (const FormControl* c : running)
        if (c == &control) return false;
    for (const OptionRule& rule : f.Profile.Rules())
        if (control.Name == rule.Control) {
            {
                // The inner block ends the guard before the stack is tested below. Without it the
                // stack would still hold this control and the limits would not be checked even for
                // the outermost rule.
                running.push_back(&control);
                RuleGuard guard{running, &control};
                rule.Run(f);
            }
            // Once the cascade has run, the pairs GAMESS refuses grey their boxes.
            if (running.empty()) GreyForInputLimits(f);
            return true;
        }
    return false;
}

namespace FmoRules {

// ---- method options ------------------------------------------------------------------

void ComboBox4Change(FmoPanelForm& f) {
    // The steps build on one another: the functional is settled first because the dispersion and
    // PCM steps read it. Changing to ROHF, for example, clears the functional, so step 3 then sees
    // a DFT method no more and only the correlation list can restrict PCM.
    ComboBoxCtl& scf = f.ComboBox4;
    // 1.
    if (ShowsAny(scf, {"RHF", "UHF"})) {
        f.ComboBox15.Enabled = true;
    } else {
        f.ComboBox15.SelectText("None");
        f.ComboBox15.EnableFor(false, kOptWaitsForRhfOrUhf);
    }
    // 2.
    if (TwoLayers(f)) {
        // With two layers the dispersion choice falls only if both layers have a functional; with
        // one layer it is the correlation method that excludes it.
        if (!None(f.ComboBox15) && !None(f.ComboBox16)) f.ComboBox18.SelectText("None");
    } else if (!None(f.ComboBox21)) {
        f.ComboBox18.SelectText("None");
    }
    // 3.
    PcmForMethod(f, !None(f.ComboBox15) || ShowsAny(f.ComboBox21, {"MP2", "SCS-MP2"}));
    // 4.
    if (ShowsAny(scf, {"ROHF", "UHF"})) {
        // Unchecked as well as greyed: PIEDA is not available for ROHF or UHF, and a checked box
        // that cannot be reached would still count.
        f.SetChecked(f.CheckBox2, false);
        f.CheckBox2.EnableFor(false, kOptWaitsForPieda);
    } else {
        EnableFor({&f.CheckBox2, &f.CheckBox8}, true, "");
    }
    // 5.-8.
    ScfFollowers(f, scf, f.ComboBox22, f.ComboBox13);
    // 9.
    if (Shows(scf, "MCSCF")) {
        Pick(f, f.RadioGroup1, "2");
        // Closed here explicitly, because RadioGroup1Click closes this list for "2" only when the
        // panel also has one layer, ENERGY, "HOP" and no ROHF.
        f.ComboBox6.EnableFor(false, kOptWaitsForThreeBody);
        if (Shows(f.ComboBox3, "FMOHESS")) f.ComboBox3.SelectText("ENERGY");
    }
    // 10.-12.
    NonRhfFragment(f);
    RiForCorrelation(f);
    // "SpinDen" needs ROHF or UHF. ComboBox41Change settles the same conflict the other way by
    // changing the SCFTYP, so the latest edit wins.
    if (HasOption(f.ComboBox41) && ShowsAny(scf, {"RHF", "MCSCF"}) && Shows(f.ComboBox41, "SpinDen"))
        f.ComboBox41.SelectText("None");
}

// Like ComboBox4Change for the high layer, without the steps that belong to the low layer: RI,
// "SpinDen" and leaving FMOHESS on MCSCF. The dispersion test reads both SCFTYPs when there are
// two layers and the low one alone otherwise.
void ComboBox13Change(FmoPanelForm& f) {
    ComboBoxCtl& scf = f.ComboBox13;
    // 1.
    if (ShowsAny(scf, {"RHF", "UHF"})) {
        f.ComboBox16.Enabled = true;
    } else {
        f.ComboBox16.SelectText("None");
        f.ComboBox16.EnableFor(false, kOptWaitsForRhfOrUhf);
    }
    // 2.
    if (TwoLayers(f) ? Shows(f.ComboBox4, "UHF") && Shows(scf, "UHF") : Shows(f.ComboBox4, "UHF"))
        f.ComboBox18.SelectText("None");
    // 3.
    PcmForMethod(f, !None(f.ComboBox16) || ShowsAny(f.ComboBox23, {"MP2", "SCS-MP2"}));
    // 4.
    if (ShowsAny(scf, {"ROHF", "UHF"})) {
        f.SetChecked(f.CheckBox2, false);
        f.CheckBox2.EnableFor(false, kOptWaitsForPieda);
        // A high layer with UHF loses its correlation method; ROHF leaves that list alone.
        if (Shows(scf, "UHF")) f.ComboBox23.SelectText("None");
    } else {
        EnableFor({&f.CheckBox2, &f.CheckBox8}, true, "");
    }
    // 5.-8.
    ScfFollowers(f, scf, f.ComboBox24, f.ComboBox4);
    // 9.
    if (Shows(scf, "MCSCF")) {
        Pick(f, f.RadioGroup1, "2");
        f.ComboBox6.EnableFor(false, kOptWaitsForThreeBody);
    }
    // 10.
    NonRhfFragment(f);
}

void ComboBox15Change(FmoPanelForm& f) { DftChange(f, LowLayer(f)); }
void ComboBox16Change(FmoPanelForm& f) { DftChange(f, HighLayer(f)); }

void ComboBox21Change(FmoPanelForm& f) {
    ComboBoxCtl& c = f.ComboBox21;
    // 1.
    if (!None(c)) {
        f.ComboBox15.SelectText("None");
        // Clearing the functional by SelectText does not run DftChange, so the grid controls are
        // updated here.
        GridFollows(f, f.ComboBox16);
        if (Shows(f.ComboBox3, "FMOHESS")) f.ComboBox3.SelectText("ENERGY");
    }
    // 2.
    if (Shows(f.ComboBox4, "UHF")) {
        // UHF accepts only MP2, and only for ENERGY. With UHF and OPTIMIZE a new "MP2" goes
        // straight back to "None", and the steps below then treat the layer as uncorrelated.
        if (Shows(c, "MP2") && Energy(f)) f.CheckBox2.Enabled = true;
        else c.SelectText("None");
    }
    // 3.
    if (CoupledCluster(c)) f.ComboBox3.SelectText("ENERGY");
    // The run type is locked while coupled cluster is chosen, so it cannot leave ENERGY until the
    // method changes.
    f.ComboBox3.EnableFor(!CoupledCluster(c), kOptWaitsForNoCoupledCluster);
    // 4.-5.
    const bool any = !None(c);
    if (any) f.ComboBox18.SelectText("None");
    if (any) {
        // Own excitation and correlation exclude each other: the value is cleared here and the
        // list stays grey until the correlation is "None" again.
        f.ComboBox22.SelectText("None");
        EnableFor({&f.ComboBox30, &f.Edit8, &f.Edit9}, false, kOptWaitsForExcitation);
    }
    f.ComboBox22.EnableFor(!any, kOptWaitsForNoCorrelation);
    // 6.-7.
    RiForCorrelation(f);
    if (Shows(c, "MP2") && Shows(f.ComboBox26, "Exact") && f.CheckBox8.Checked &&
        ShowsAny(f.ComboBox10, {"PCM[1(2)]", "PCM[2]"}))
        f.ComboBox26.SelectText("Standard");
}

void ComboBox23Change(FmoPanelForm& f) {
    ComboBoxCtl& c = f.ComboBox23;
    // 1.
    if (!None(c)) {
        f.ComboBox16.SelectText("None");
        GridFollows(f, f.ComboBox15);
    }
    // 2.
    if (Shows(f.ComboBox4, "UHF")) c.SelectText("None");
    // 3.
    if (CoupledCluster(c)) f.ComboBox3.SelectText("ENERGY");
    f.ComboBox3.EnableFor(!CoupledCluster(c), kOptWaitsForNoCoupledCluster);
    // 4.-5.
    const bool any = !None(c);
    if (any) f.ComboBox18.SelectText("None");
    if (any) {
        f.ComboBox24.SelectText("None");
        EnableFor({&f.ComboBox30, &f.Edit8, &f.Edit9}, false, kOptWaitsForExcitation);
    }
    f.ComboBox24.EnableFor(!any, kOptWaitsForNoCorrelation);
}

void ComboBox22Change(FmoPanelForm& f) { ExcitationChange(f, LowLayer(f)); }
void ComboBox24Change(FmoPanelForm& f) { ExcitationChange(f, HighLayer(f)); }

void ComboBox18Change(FmoPanelForm& f) {
    // While the low layer has a correlation method, no dispersion choice holds, and the basis set
    // is left untouched.
    if (!None(f.ComboBox21)) {
        f.ComboBox18.SelectText("None");
        return;
    }
    // Index 4 means "3c" only without DFTB; with DFTB the same place holds "UFF".
    const bool threeC = f.ComboBox18.ItemIndex == 4 && !DftbChosen(f);
    // Any choice but "3c" puts the basis back to "3-21G", also when another basis such as
    // "6-31G**" was selected. SelectText matters here: ComboBox5Change would set the dispersion
    // back to "None" for "3-21G".
    f.ComboBox5.SelectText(threeC ? "HF-3c" : "3-21G");
}

void ComboBox5Change(FmoPanelForm& f) {
    ComboBoxCtl& basis = f.ComboBox5;
    if (Shows(basis, "STO-3G")) f.ComboBox28.SelectText("None");
    if (ShowsAny(basis, {"cc-pVDZ", "cc-pVTZ"}) && ShowsAny(f.ComboBox28, {"Carboxylate", "Heavy Atoms"}))
        f.ComboBox28.SelectText("None");
    if (Shows(basis, "cc-pVTZ")) Pick(f, f.RadioGroup5, "AFO");
    // The counterpart of ComboBox18Change: "HF-3c" and "3c" go together, and any other basis
    // clears the dispersion choice.
    f.ComboBox18.SelectText(Shows(basis, "HF-3c") ? "3c" : "None");
    // Last, because it reads the basis together with the diffuse list, which the lines above may
    // have just cleared.
    ApForBasis(f);
}

void ComboBox14Change(FmoPanelForm& f) {
    if (Shows(f.ComboBox14, "STO-3G")) f.ComboBox33.SelectText("None");
    if (Shows(f.ComboBox14, "cc-pVTZ")) Pick(f, f.RadioGroup5, "AFO");
}

void ComboBox28Change(FmoPanelForm& f) { DiffuseChange(f, LowLayer(f)); }
void ComboBox33Change(FmoPanelForm& f) { DiffuseChange(f, HighLayer(f)); }

// Checking and unchecking both pick "HOP". RadioGroup5Click then reads the box's new state when it
// decides whether diffuse functions force "AFO".
void CheckBox24Click(FmoPanelForm& f) { Pick(f, f.RadioGroup5, "HOP"); }

void RadioGroup5Click(FmoPanelForm& f) {
    // 1. Diffuse functions on heavy atoms force the choice.
    if (HeavyDiffuse(f.ComboBox28) || HeavyDiffuse(f.ComboBox33)) Pick(f, f.RadioGroup5, f.CheckBox24.Checked ? "HOP" : "AFO");
    // 2.
    const bool hop = Chosen(f.RadioGroup5, "HOP");
    // Read after the forced choice above, so the controls follow the final value: "AFO" opens
    // RadioGroup6, closes PIEDA and checks CheckBox10, and "HOP" does the opposite.
    f.RadioGroup6.EnableFor(!hop, kOptWaitsForAfo);
    if (!hop) f.SetChecked(f.CheckBox2, false);
    f.CheckBox2.EnableFor(hop, kOptWaitsForPieda);
    f.SetChecked(f.CheckBox10, !hop);
}

void ComboBox41Change(FmoPanelForm& f) {
    if (Shows(f.ComboBox41, "SpinDen") && ShowsAny(f.ComboBox4, {"RHF", "MCSCF"})) f.ComboBox4.SelectText("ROHF");
}

void ComboBox34Change(FmoPanelForm& f) { CheckDFTBCompatibility(f); }

// ---- run, solvent and analysis options ----------------------------------------------

void ComboBox3Change(FmoPanelForm& f) {
    // Later steps override earlier ones, so their order is part of the rule. In particular, step
    // 11 puts the run type back to ENERGY for CIS only after the steps above have set the controls
    // for the type that was picked.
    ComboBoxCtl& run = f.ComboBox3;
    const RuleSteps& steps = f.Profile.Steps;
    // 1.
    if (CoupledCluster(f.ComboBox21)) run.SelectText("ENERGY");
    // 2.
    if (ShowsAny(run, {"OPTIMIZE", "FMOHESS"})) {
        EnableFor({&f.RadioGroup3, &f.CheckBox20}, true, "");
    } else {
        f.RadioGroup3.EnableFor(false, kOptWaitsForOptimisation);
        // If this runs CheckBox20Click, the gradient falls to "Approximate"; step 12 comes later,
        // so a profile that wants it can still end with "Exact" for MD.
        f.SetChecked(f.CheckBox20, false);
        f.CheckBox20.EnableFor(false, kOptWaitsForOptimisation);
    }
    // 3.-5.
    if (HasOption(f.ComboBox38)) f.ComboBox38.EnableFor(Shows(run, "FMOHESS"), kOptWaitsForHessian);
    if (Energy(f)) Set(f.ComboBox39, "normal");
    // Profiles differ: here the run type picks the screening value, while for the others step 7
    // opens the list for ENERGY alone and resets it to "Local" each time.
    if (steps.ScreeningByRunType) Set(f.ComboBox36, ShowsAny(run, {"ENERGY", "GRADIENT"}) ? "Partial" : "Local");
    // 6.
    if (HasOption(f.CheckBox23)) {
        if (Energy(f) && DftbChosen(f)) {
            f.CheckBox23.Enabled = true;
        } else {
            f.CheckBox23.EnableFor(false, kOptWaitsForPa);
            f.SetChecked(f.CheckBox23, false);
        }
    }
    // 7.
    if (Energy(f)) {
        // PIEDA needs all of these together with ENERGY: one layer, no ROHF, a two-body expansion
        // and "HOP". If one fails, the box keeps its state instead of being closed.
        if (!TwoLayers(f) && !Shows(f.ComboBox4, "ROHF") && Chosen(f.RadioGroup1, "2") && Chosen(f.RadioGroup5, "HOP"))
            f.CheckBox2.Enabled = true;
    } else {
        f.CheckBox2.EnableFor(false, kOptWaitsForPieda);
        f.SetChecked(f.CheckBox2, false);
        f.ComboBox7.SelectText("0");
    }
    if (!steps.ScreeningByRunType && HasOption(f.ComboBox36)) {
        f.ComboBox36.EnableFor(Energy(f), kOptWaitsForEnergy);
        f.ComboBox36.SelectText("Local");
    }
    // 8.
    f.CheckBox8.EnableFor(!(!Energy(f) && (!None(f.ComboBox15) || !None(f.ComboBox21))), kOptWaitsForPcmRuntype);
    // A new run type always drops PCM, even where it stays available, so the solvent has to be
    // checked again.
    f.SetChecked(f.CheckBox8, false);
    if (!f.CheckBox8.Enabled) DisablePCM(f);
    // 9.
    EnableFor({&f.ComboBox31, &f.Edit5, &f.Edit10, &f.Edit11}, Shows(run, "MD"), kOptWaitsForMd);
    // 10.
    if (Shows(run, "FMOHESS")) {
        f.SetChecked(f.CheckBox17, false);
        f.CheckBox17.EnableFor(false, kOptWaitsForEfmo);
        if (Shows(f.ComboBox4, "MCSCF")) f.ComboBox4.SelectText("RHF");
        // FMOHESS takes neither correlation nor excitation in the low layer, and only "PCM<1>".
        // ComboBox10Change keeps the last condition from the other side by leaving FMOHESS when
        // another PCM level is picked.
        f.ComboBox21.SelectText("None");
        f.ComboBox22.SelectText("None");
        f.ComboBox10.SelectText("PCM<1>");
    } else {
        f.CheckBox17.Enabled = true;
    }
    // 11.
    if (Shows(f.ComboBox22, "CIS") || Shows(f.ComboBox24, "CIS")) run.SelectText("ENERGY");
    // 12.
    if (steps.ExactGradientForMotion &&
        (ShowsAny(run, {"OPTIMIZE", "MD"}) || (Shows(run, "FMOHESS") && f.ComboBox34.ItemIndex == 1)))
        f.ComboBox26.SelectText("Exact");
}

void RadioGroup3Click(FmoPanelForm& f) {
    if (!Chosen(f.RadioGroup3, "GAMESS Standard Optimizer")) return;
    Session& s = f.session();
    const int atoms = s.Mol.MaxAtmNum;
    // Exactly 2000 atoms pass without a question and 2001 ask for confirmation. A "No" is stored
    // and puts the group back to its first item; the rule does not start again, since it is
    // already running.
    if (atoms > 2000) {
        const Answer a = s.prompt().Confirm("TOKBottomDlg2", "Are you sure that GAMESS was compiled with\nMXATM larger than " +
                                                                 IntToStr(atoms) + " and related parameters?");
        f.StdOptimizerAccepted = a == Answer::Yes;
        if (!f.StdOptimizerAccepted) f.SetItemIndex(f.RadioGroup3, 0);
    } else {
        f.StdOptimizerAccepted = true;
    }
    // Independent of the question above: with 2500 atoms this message also appears after a "No".
    if (atoms > 500)
        s.prompt().Message("Your molecule has more than 500 atoms.\r\nBecause of numeric problems in the non-analytic "
                           "Hessian,\r\nit is recommended to use one of the other two optimization methods.");
}

void CheckBox20Click(FmoPanelForm& f) {
    if (f.CheckBox20.Checked) {
        // Without active fragments the box stays checked, but the charge and gradient choices are
        // not switched.
        if (f.session().Fmo.FMO_ActiveFragList.empty()) {
            f.session().prompt().Message("WARNING: No Active Fragment is defined.");
            return;
        }
        f.ComboBox25.SelectText("Density");
        f.ComboBox26.SelectText("Exact");
    } else {
        f.ComboBox25.SelectText("Standard");
        f.ComboBox26.SelectText("Approximate");
    }
}

void RadioGroup1Click(FmoPanelForm& f) {
    if (Shows(f.ComboBox4, "MCSCF") || Shows(f.ComboBox13, "MCSCF")) Pick(f, f.RadioGroup1, "2");
    // After the MCSCF line, so diffuse functions win when both apply: the group goes to "2" and
    // then to "3". Only the low layer's diffuse list is looked at.
    if (HeavyDiffuse(f.ComboBox28)) Pick(f, f.RadioGroup1, "3");
    if (Chosen(f.RadioGroup1, "3")) {
        f.ComboBox6.Enabled = true;
        if (f.Profile.Steps.ThreeBodyClearsPieda) {
            f.SetChecked(f.CheckBox2, false);
            f.CheckBox2.EnableFor(false, kOptWaitsForPieda);
        }
    } else if (Chosen(f.RadioGroup1, "2") && !TwoLayers(f) && Energy(f) && !Shows(f.ComboBox4, "ROHF") &&
               Chosen(f.RadioGroup5, "HOP")) {
        // Reached only when PIEDA is possible as well. For "2" under other conditions, such as
        // OPTIMIZE, both controls keep their state.
        f.ComboBox6.EnableFor(false, kOptWaitsForThreeBody);
        f.CheckBox2.Enabled = true;
    }
}

void CheckBox2Click(FmoPanelForm& f) {
    if (f.CheckBox2.Checked && f.CheckBox17.Checked) f.SetChecked(f.CheckBox2, false);
}

void CheckBox3Click(FmoPanelForm& f) {
    // Together with CheckBox23Click this keeps one rule: CheckBox23 is not checked without
    // CheckBox3. Checking the first checks the second, and clearing the second clears the first.
    if (!f.CheckBox3.Checked && f.CheckBox23.Checked) Check(f, f.CheckBox23, false);
}

void CheckBox23Click(FmoPanelForm& f) {
    const bool on = f.CheckBox23.Checked;
    f.ComboBox40.EnableFor(on, kOptWaitsForPaChecked);
    // The screening value follows this box only under PCM. ComboBox36Change then holds "Partial"
    // for as long as the box is checked.
    if (f.CheckBox8.Checked) Set(f.ComboBox36, on ? "Partial" : "Local");
    if (on) f.SetChecked(f.CheckBox3, true);
}

void ComboBox36Change(FmoPanelForm& f) {
    if (f.CheckBox23.Checked) f.ComboBox36.SelectText("Partial");
}

void ComboBox40Change(FmoPanelForm& f) {
    // "residue" and "PDB" take their numbering from the sequence, so without one the list returns
    // to "fragmentation" after the message.
    if (f.session().Mol.ResSeqPDB.empty() && ShowsAny(f.ComboBox40, {"residue", "PDB"})) {
        f.session().prompt().Message(
            "If there is no resigue sequence information, \r\nthe only possible item is \"fragmentation\".");
        f.ComboBox40.SelectText("fragmentation");
    }
}

void CheckBox17Click(FmoPanelForm& f) {
    if (f.CheckBox17.Checked) {
        f.SetChecked(f.CheckBox2, false);
        Pick(f, f.RadioGroup1, "2");
        f.SetChecked(f.CheckBox8, false);
        EmptyWater(f);
        f.SetChecked(f.CheckBox18, false);
        // Greying comes after all the value changes. Unchecking CheckBox8 can run its rule, which
        // reopens CheckBox18, ComboBox32 and Button21, and picking "2" can reopen CheckBox2; done
        // earlier, this would be undone.
        EnableFor({&f.ComboBox32, &f.CheckBox18, &f.Button21, &f.CheckBox2, &f.RadioGroup1, &f.CheckBox8,
                   &f.ComboBox25, &f.ComboBox26, &f.ComboBox27},
                  false, kOptWaitsForNoEfmo);
    } else {
        EnableFor({&f.CheckBox2, &f.RadioGroup1, &f.CheckBox8, &f.ComboBox32, &f.Button21, &f.ComboBox25,
                   &f.ComboBox26, &f.ComboBox27},
                  true, "");
    }
}

void CheckBox8Click(FmoPanelForm& f) {
    const bool on = f.CheckBox8.Checked;
    if (on) {
        // 1. Both SCFTYPs become "RHF" without their rules.
        EnablePCM(f);
        // For ENERGY the SCFTYPs may stay as they are; for other run types PCM needs RHF in both
        // layers.
        if (!Energy(f)) {
            f.ComboBox4.SelectText("RHF");
            f.ComboBox13.SelectText("RHF");
        }
        f.CheckBox17.EnableFor(false, kOptWaitsForEfmo);
        f.SetChecked(f.CheckBox17, false);
        f.SetChecked(f.CheckBox18, false);
        // After EFMO is unchecked, because CheckBox17Click opens ComboBox32 and Button21 again.
        EnableFor({&f.CheckBox18, &f.ComboBox32, &f.Button21}, false, kOptWaitsForPcmUnchecked);
        if (f.CheckBox23.Checked) Set(f.ComboBox36, "Partial");
    } else {
        // 2.
        DisablePCM(f);
        if (Shows(f.ComboBox4, "RHF") && Shows(f.ComboBox13, "RHF") && None(f.ComboBox22) && None(f.ComboBox24))
            f.CheckBox17.Enabled = true;
        EnableFor({&f.CheckBox18, &f.ComboBox32, &f.Button21}, true, "");
        f.ComboBox32.SelectText("monomer");
    }
    // 3.
    EmptyWater(f);
    // 4.
    if (on) {
        // PCM and CIS exclude each other, so CIS goes. TDDFT may stay, but only with ENERGY: with
        // OPTIMIZE the run type is changed rather than the excitation.
        if (Shows(f.ComboBox22, "CIS")) f.ComboBox22.SelectText("None");
        if (Shows(f.ComboBox24, "CIS")) f.ComboBox24.SelectText("None");
        if ((Shows(f.ComboBox22, "TDDFT") || Shows(f.ComboBox24, "TDDFT")) && !Energy(f))
            f.ComboBox3.SelectText("ENERGY");
    }
}

void ComboBox2Change(FmoPanelForm& f) {
    // Needed because a list without a selection does not show "C-SMD" and would otherwise open the
    // four controls.
    if (f.ComboBox2.ItemIndex < 0) return;
    EnableFor({&f.ComboBox7, &f.ComboBox8, &f.ComboBox9, &f.ComboBox11}, !Shows(f.ComboBox2, "C-SMD"), kOptWaitsForNoSmd);
}

void ComboBox7Change(FmoPanelForm& f) {
    if (!Energy(f)) f.ComboBox7.SelectText("0");
}

void ComboBox10Change(FmoPanelForm& f) {
    if (ShowsAny(f.ComboBox10, {"PCM[1(2)]", "PCM[2]"}) && Shows(f.ComboBox26, "Exact")) {
        // "Exact" cannot stay with these PCM levels. ROHF or MCSCF in either layer needs
        // "Approximate", since "Standard" is refused there too.
        const bool open = ShowsAny(f.ComboBox4, {"ROHF", "MCSCF"}) || ShowsAny(f.ComboBox13, {"ROHF", "MCSCF"});
        f.ComboBox26.SelectText(open ? "Approximate" : "Standard");
    }
    if (!Shows(f.ComboBox10, "PCM<1>") && Shows(f.ComboBox3, "FMOHESS")) f.ComboBox3.SelectText("ENERGY");
}

void ComboBox25Change(FmoPanelForm& f) {
    // Heavy-atom diffuse functions in either layer hold the charge at "Screened Charge". This
    // comes first, because the next test depends on the final value: "All" in ComboBox27 is
    // allowed only with "Point Charge".
    if ((HeavyDiffuse(f.ComboBox28) || HeavyDiffuse(f.ComboBox33)) && ShowsAny(f.ComboBox25, {"Standard", "Density"}))
        f.ComboBox25.SelectText("Screened Charge");
    if (!Shows(f.ComboBox25, "Point Charge") && Shows(f.ComboBox27, "All")) f.ComboBox27.SelectText("None");
}

void ComboBox26Change(FmoPanelForm& f) {
    if (!Shows(f.ComboBox26, "Exact")) return;
    // One match is enough to fall back to "Standard". The last line counts only under PCM, so
    // coupled cluster without PCM does not refuse "Exact".
    const bool refused =
        Shows(f.ComboBox4, "MCSCF") || Shows(f.ComboBox13, "MCSCF") || !None(f.ComboBox15) || !None(f.ComboBox16) ||
        ShowsAny(f.ComboBox25, {"Point Charge", "Screened Charge"}) || Shows(f.ComboBox32, "subsystem") ||
        (f.CheckBox8.Checked && (CoupledCluster(f.ComboBox21) || ShowsAny(f.ComboBox10, {"PCM[1(2)]", "PCM[2]"})));
    if (refused) f.ComboBox26.SelectText("Standard");
}

void ComboBox27Change(FmoPanelForm& f) {
    if (Shows(f.ComboBox27, "All") && !Shows(f.ComboBox25, "Point Charge")) f.ComboBox27.SelectText("None");
}

void ComboBox32Change(FmoPanelForm& f) {
    if (Shows(f.ComboBox32, "subsystem") && Shows(f.ComboBox26, "Exact")) f.ComboBox26.SelectText("Standard");
}

void ComboBox38Change(FmoPanelForm& f) {
    // "analytic" changes the gradient only for FMOHESS, while "seminumeric" asks for "Exact" in
    // OPTIMIZE and MD too.
    if (Shows(f.ComboBox38, "analytic") && Shows(f.ComboBox3, "FMOHESS")) f.ComboBox26.SelectText("Standard");
    if (Shows(f.ComboBox38, "seminumeric") && ShowsAny(f.ComboBox3, {"OPTIMIZE", "MD", "FMOHESS"}))
        f.ComboBox26.SelectText("Exact");
}

void ComboBox39Change(FmoPanelForm& f) {
    if (Energy(f)) f.ComboBox39.SelectText("normal");
}

}  // namespace FmoRules

// ---- DFTB and layers ----------------------------------------------------------------

void CheckDFTBCompatibility(FmoPanelForm& f) {
    // Turning DFTB on or off returns both layers' methods to plain RHF without functional,
    // correlation, excitation or diffuse functions. The lists are set without their rules, so the
    // dependent controls are handled here by hand.
    const bool two = TwoLayers(f);
    // The lists of the low layer, and of the high layer with two layers.
    auto reset = [&](ComboBoxCtl& low, ComboBoxCtl& high, const char* item, bool enabled) {
        for (ComboBoxCtl* b : {&low, &high}) {
            // With one layer the high layer's lists are not touched at all, neither their values
            // nor their grey state.
            if (b == &high && !two) continue;
            b->SelectText(item);
            b->EnableFor(enabled, kOptWaitsForNoDftb);
        }
    };
    if (DftbChosen(f)) {
        f.ComboBox5.EnableFor(false, kOptWaitsForNoDftb);
        reset(f.ComboBox28, f.ComboBox33, "None", false);
        reset(f.ComboBox15, f.ComboBox16, "None", false);
        // Swaps the last item to "UFF"; the branch without DFTB puts "3c" back.
        RefillDispersion(f, "UFF");
        reset(f.ComboBox21, f.ComboBox23, "None", false);
        reset(f.ComboBox22, f.ComboBox24, "None", false);
        f.SetChecked(f.CheckBox18, false);
        EnableFor({&f.CheckBox18, &f.Button21, &f.ComboBox32}, false, kOptWaitsForNoDftb);
        reset(f.ComboBox4, f.ComboBox13, "RHF", false);
        if (HasOption(f.CheckBox23) && Energy(f)) f.CheckBox23.Enabled = true;
        ApForBasis(f);
        return;
    }
    // This branch runs whenever DFTB is off, also after a layer edit, so the method choices are
    // reset then too.
    Pick(f, f.RadioGroup5, "HOP");
    f.RadioGroup5.Enabled = true;
    f.ComboBox5.Enabled = true;
    reset(f.ComboBox28, f.ComboBox33, "None", true);
    reset(f.ComboBox15, f.ComboBox16, "None", true);
    RefillDispersion(f, "3c");
    reset(f.ComboBox21, f.ComboBox23, "None", true);
    reset(f.ComboBox22, f.ComboBox24, "None", true);
    f.SetChecked(f.CheckBox2, false);
    f.CheckBox2.Enabled = true;
    f.SetChecked(f.CheckBox18, false);
    EnableFor({&f.CheckBox18, &f.Button21, &f.ComboBox32}, true, "");
    reset(f.ComboBox4, f.ComboBox13, "RHF", true);
    if (HasOption(f.CheckBox23)) {
        f.CheckBox23.EnableFor(false, kOptWaitsForPa);
        f.SetChecked(f.CheckBox23, false);
    }
    // The diffuse boxes went back to "None".
    ApForBasis(f);
}

void HighLayerChanged(FmoPanelForm& f, bool twoLayers) {
    // Stored before anything else, since ApForBasis and the rules started by the unchecking below
    // read the flag from the session.
    f.session().Fmo.FMOHighLayerUsed = twoLayers;
    if (twoLayers) f.SetChecked(f.CheckBox2, false);
    EnableFor({&f.ComboBox13, &f.ComboBox14, &f.ComboBox33, &f.ComboBox16, &f.ComboBox23, &f.ComboBox24}, twoLayers,
              kOptWaitsForHighLayer);
    ApForBasis(f);
    // Called directly because no control was clicked here; normally RunOptionRule does this after
    // the outermost rule.
    GreyForInputLimits(f);
}

void FmoLayersEdited(Session& s) {
    bool two = false;
    // One fragment in layer 2 is enough for two layers; an empty list means one.
    for (int layer : s.Fmo.FMO_FragLayer) two = two || layer == 2;
    // Stored before the panel is looked at, so the session is right even if no panel is open.
    s.Fmo.FMOHighLayerUsed = two;
    const auto& panel = s.Fmo.Panel;
    if (!panel || panel->Closed) return;
    HighLayerChanged(*panel, two);
    // After HighLayerChanged, which opens the high layer's lists for two layers. With DFTB chosen
    // this call closes most of them again; in the reverse order they would stay open.
    if (panel->Profile.Dftb != DftbChoice::None) CheckDFTBCompatibility(*panel);
}

const std::vector<OptionRule>& FmoOptionRules5x() {
    using namespace FmoRules;
    // The names must match the controls' names exactly, as RunOptionRule looks them up as text and
    // takes the first match. A control missing here changes without side effects. The table is
    // built once and shared by the panels that use it.
    static const std::vector<OptionRule> rules = {
        {"ComboBox4", ComboBox4Change},   {"ComboBox13", ComboBox13Change}, {"ComboBox15", ComboBox15Change},
        {"ComboBox16", ComboBox16Change}, {"ComboBox21", ComboBox21Change}, {"ComboBox23", ComboBox23Change},
        {"ComboBox22", ComboBox22Change}, {"ComboBox24", ComboBox24Change}, {"ComboBox18", ComboBox18Change},
        {"ComboBox5", ComboBox5Change},   {"ComboBox14", ComboBox14Change}, {"ComboBox28", ComboBox28Change},
        {"ComboBox33", ComboBox33Change}, {"CheckBox24", CheckBox24Click},  {"RadioGroup5", RadioGroup5Click},
        {"ComboBox41", ComboBox41Change}, {"ComboBox34", ComboBox34Change}, {"ComboBox3", ComboBox3Change},
        {"RadioGroup3", RadioGroup3Click}, {"CheckBox20", CheckBox20Click}, {"RadioGroup1", RadioGroup1Click},
        {"CheckBox2", CheckBox2Click},    {"CheckBox3", CheckBox3Click},    {"CheckBox23", CheckBox23Click},
        {"ComboBox36", ComboBox36Change}, {"ComboBox40", ComboBox40Change}, {"CheckBox17", CheckBox17Click},
        {"CheckBox8", CheckBox8Click},    {"ComboBox2", ComboBox2Change},   {"ComboBox7", ComboBox7Change},
        {"ComboBox10", ComboBox10Change}, {"ComboBox25", ComboBox25Change}, {"ComboBox26", ComboBox26Change},
        {"ComboBox27", ComboBox27Change}, {"ComboBox32", ComboBox32Change}, {"ComboBox38", ComboBox38Change},
        {"ComboBox39", ComboBox39Change},
    };
    return rules;
}

}  // namespace vx
