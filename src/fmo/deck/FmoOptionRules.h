#pragma once
// The option rules of the FMO control panels: what keeps the input options
// consistent while the chemist edits them. Each rule is the handler of one
// control, found by the control's name in the profile's rule table; the form
// runs it when the user changes that control, and the toolkit's cascade is
// explicit (gamess/FormControls.h): a rule that changes a check box
// (SetChecked) or a radio group (FmoPanelForm::SetItemIndex) runs that
// control's rule at once; selecting a list item (Select, SelectText) or
// enabling a control runs nothing. No rule runs when the panel is created.
//
// The 5.5, 5.4 and 5.3 panels share one table: a step that reads or sets a
// control the profile's option table does not hold is left out, and the few
// steps that differ otherwise are switches of the profile
// (PanelProfile::RuleSteps).
#include <vector>

namespace vx {

struct Session;
class FmoPanelForm;
struct FormControl;

struct OptionRule {
    const char* Control;  // "ComboBox4", "CheckBox8", "RadioGroup5", ...
    void (*Run)(FmoPanelForm&);
};

// The rules of the 5.5, 5.4 and 5.3 panels.
const std::vector<OptionRule>& FmoOptionRules5x();

// The rule of the control named `name` in the form's profile, run once;
// false when the profile has none for it.
bool RunOptionRule(FmoPanelForm& f, const FormControl& control);

// Whether the panel has the control: the profile's option table holds it.
bool HasOption(const FormControl& c);

// The DFTB choice re-applied to the method controls (run by the DFTB list and
// by the local structure definer after it changes the fragments' layers).
void CheckDFTBCompatibility(FmoPanelForm& f);
// The fragments' layers changed (a definition file was loaded, the local
// structure definer edited a layer): the two-layer switch is set, and with
// two layers PIEDA is cleared and the " High Layer " lists are enabled;
// with one layer they are disabled.
void HighLayerChanged(FmoPanelForm& f, bool twoLayers);

// The same on the open panel of the session, if any: the switch set from
// the fragments' layers (FMO_FragLayer), then CheckDFTBCompatibility.
void FmoLayersEdited(Session& s);

// The handlers, by the names of their controls.
namespace FmoRules {
// Method options.
void ComboBox4Change(FmoPanelForm& f);   // low SCFTYP
void ComboBox13Change(FmoPanelForm& f);  // high SCFTYP
void ComboBox15Change(FmoPanelForm& f);  // low DFT
void ComboBox16Change(FmoPanelForm& f);  // high DFT
void ComboBox21Change(FmoPanelForm& f);  // low correlation
void ComboBox23Change(FmoPanelForm& f);  // high correlation
void ComboBox22Change(FmoPanelForm& f);  // low excitation
void ComboBox24Change(FmoPanelForm& f);  // high excitation
void ComboBox18Change(FmoPanelForm& f);  // dispersion
void ComboBox5Change(FmoPanelForm& f);   // low basis
void ComboBox14Change(FmoPanelForm& f);  // high basis
void ComboBox28Change(FmoPanelForm& f);  // low diffuse
void ComboBox33Change(FmoPanelForm& f);  // high diffuse
void CheckBox24Click(FmoPanelForm& f);   // "AP"
void RadioGroup5Click(FmoPanelForm& f);  // bond detachment
void ComboBox41Change(FmoPanelForm& f);  // cube
void ComboBox34Change(FmoPanelForm& f);  // DFTB
// Run, solvent and analysis options.
void ComboBox3Change(FmoPanelForm& f);   // RUNTYP
void RadioGroup3Click(FmoPanelForm& f);  // optimisation method
void CheckBox20Click(FmoPanelForm& f);   // "FMO / FDD"
void RadioGroup1Click(FmoPanelForm& f);  // n-body expansion
void CheckBox2Click(FmoPanelForm& f);    // PIEDA
void CheckBox3Click(FmoPanelForm& f);    // "Mulliken Charges"
void CheckBox23Click(FmoPanelForm& f);   // PA
void ComboBox36Change(FmoPanelForm& f);  // screening
void ComboBox40Change(FmoPanelForm& f);  // segmentation
void CheckBox17Click(FmoPanelForm& f);   // EFMO
void CheckBox8Click(FmoPanelForm& f);    // PCM
void ComboBox2Change(FmoPanelForm& f);   // PCM TYPE
void ComboBox7Change(FmoPanelForm& f);   // ICOMP
void ComboBox10Change(FmoPanelForm& f);  // PCM level
void ComboBox25Change(FmoPanelForm& f);  // ESP
void ComboBox26Change(FmoPanelForm& f);  // gradient
void ComboBox27Change(FmoPanelForm& f);  // multipole
void ComboBox32Change(FmoPanelForm& f);  // FMO/EFP
void ComboBox38Change(FmoPanelForm& f);  // Hessian
void ComboBox39Change(FmoPanelForm& f);  // output
}  // namespace FmoRules

}  // namespace vx
