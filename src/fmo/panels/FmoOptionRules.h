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

#include "fmo/deck/DeckInputs.h"

namespace vx {

struct Session;
class FmoPanelForm;
struct FormControl;

// What a grey input option waits for: the option tables and the rules that
// grey an option give it one of these.
inline constexpr const char* kOptWaitsForDft = "Waits for a DFT functional.";
inline constexpr const char* kOptWaitsForRhfOrUhf = "Waits for SCFTYP RHF or UHF.";
inline constexpr const char* kOptWaitsForRhf = "Waits for SCFTYP RHF.";
inline constexpr const char* kOptWaitsForRhfBoth = "Waits for SCFTYP RHF in both layers.";
inline constexpr const char* kOptWaitsForOpenShell =
    "Waits for an SCFTYP other than RHF, or for an excitation method.";
inline constexpr const char* kOptWaitsForRi = "Waits for Correlation MP2 with SCFTYP RHF.";
inline constexpr const char* kOptWaitsForAp =
    "Waits for Basis Set 6-31G** or cc-pVDZ with Diffuse Function \"All Atoms\".";
inline constexpr const char* kOptWaitsForOneLayerAp =
    "Waits for one layer: AP is for one-layer runs (GAMESS's dual-basis pass needs a second basis set in every "
    "layer, and the panel gives one for layer 1 only).";
inline constexpr const char* kOptWaitsForEfmo =
    "Waits for SCFTYP RHF in both layers with no excitation method, \"Use PCM / SMD\" unchecked and a RUNTYP "
    "other than FMOHESS.";
inline constexpr const char* kOptWaitsForPieda =
    "Waits for what PIEDA needs: RUNTYP ENERGY, a closed-shell SCFTYP, one layer, n-Body Expansion 2 and Bond "
    "Detachment HOP.";
inline constexpr const char* kOptWaitsForNoCorrelation = "Waits for SCFTYP RHF with Correlation \"None\".";
inline constexpr const char* kOptWaitsForExcitation = "Waits for an excitation method.";
inline constexpr const char* kOptWaitsForNoExcitation = "Waits for Excitation Method \"None\".";
inline constexpr const char* kOptWaitsForThreeBody = "Waits for n-Body Expansion 3 (SCFTYP MCSCF takes 2 only).";
inline constexpr const char* kOptWaitsForNoCoupledCluster =
    "Waits for a Correlation other than CCSD and CCSD(T), which run as RUNTYP ENERGY only.";
inline constexpr const char* kOptWaitsForOptimisation = "Waits for RUNTYP OPTIMIZE or FMOHESS.";
inline constexpr const char* kOptWaitsForHessian = "Waits for RUNTYP FMOHESS.";
inline constexpr const char* kOptWaitsForEnergy = "Waits for RUNTYP ENERGY.";
inline constexpr const char* kOptWaitsForPa = "Waits for RUNTYP ENERGY with a DFTB parameter set.";
inline constexpr const char* kOptWaitsForPaChecked = "Waits for \"PA (Partition Analysis)\" to be checked.";
inline constexpr const char* kOptWaitsForPcmRuntype =
    "Waits for RUNTYP ENERGY: PCM takes a DFT or correlated method only for single points.";
inline constexpr const char* kOptWaitsForPcmChecked = "Waits for \"Use PCM / SMD\" to be checked.";
inline constexpr const char* kOptWaitsForPcmUnchecked = "Waits for \"Use PCM / SMD\" to be unchecked.";
inline constexpr const char* kOptWaitsForNoCis = "Waits for an Excitation Method other than CIS.";
inline constexpr const char* kOptWaitsForMd = "Waits for RUNTYP MD.";
inline constexpr const char* kOptWaitsForAfo = "Waits for Bond Detachment AFO.";
inline constexpr const char* kOptWaitsForNoEfmo = "Waits for \"EFMO\" to be unchecked.";
inline constexpr const char* kOptWaitsForNoSmd = "Waits for a PCM TYPE other than C-SMD.";
inline constexpr const char* kOptWaitsForNoDftb = "Waits for DFTB \"None\": a DFTB parameter set leaves it out.";
inline constexpr const char* kOptWaitsForHighLayer =
    "Waits for a high layer: fragments put in layer 2 in the Local Structure Definer (FMO > Local Structure "
    "Viewers).";
inline constexpr const char* kOptWaitsForPolarisedBasis = "Waits for a Basis Set other than STO-3G.";
inline constexpr const char* kOptWaitsForNoPieda = "Waits for \"PIEDA\" to be unchecked.";
inline constexpr const char* kOptWaitsForWater = "Waits for water for EFP: \"Load Water for EFP\".";
inline constexpr const char* kOptWaitsForNoWater = "Waits for the water for EFP to go: \"Reset Water for EFP\".";

struct OptionRule {
    const char* Control;  // "ComboBox4", "CheckBox8", "RadioGroup5", ...
    void (*Run)(FmoPanelForm&);
};

// The rules of the 5.5, 5.4 and 5.3 panels.
const std::vector<OptionRule>& FmoOptionRules5x();

// The rule of the control named `name` in the form's profile, run once;
// false when the profile has none for it.
bool RunOptionRule(FmoPanelForm& f, const FormControl& control);


// Greys each check box a row of GAMESS's input limits names
// (fmo/deck/FmoInputLimits.h) while the other half of its pair is chosen
// (unchecking it first), and gives it back once no row holds; a box another
// rule greyed keeps that rule's state. Run after every rule cascade and
// after the layers change.
void GreyForInputLimits(FmoPanelForm& f);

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
