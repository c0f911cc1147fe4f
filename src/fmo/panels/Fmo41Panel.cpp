/*
 * Defines the start values of the 4.1 panel's options and the rules that keep them consistent when
 * one changes. The rules keep no state of their own: they read item positions and ticks from the
 * form, and the layer count from the session. Clearing a box through SetChecked can run that box's
 * rule in turn, so a wave function change may pass through PIEDA to the PCM controls. For that
 * reason the steps inside a rule have a fixed order, with PIEDA settled before PCM.
 */
#include "fmo/panels/Fmo41Panel.h"

#include <utility>

#include "fmo/panels/FmoInputOptions.h"
#include "fmo/panels/FmoOptionRules.h"
#include "fmo/panels/FmoPanelForm.h"
#include "session/Session.h"

namespace vx {

namespace {

using K = ControlKind;

// Items by position: the 4.1 lists are fixed, and the rules read them so.
enum Wave { kRhf = 0, kDft = 1, kMp2 = 2 };

StringList WaveFunctions() { return {"RHF", "DFT", "MP2"}; }
// "STO-3G" has to stay at index 0, which CarboxylateForBasis takes as the basis without diffuse
// functions on carboxylates.
StringList BasisSets41() { return {"STO-3G", "3-21G", "6-31G", "6-31G*", "6-31G**", "6-311G*", "6-311G**"}; }
StringList Functionals41() { return {"B3LYP", "PBE0", "PW91", "LCBLYP"}; }

// What a grey option of this panel waits for, where its lists differ from the
// newer panels'.
constexpr const char* kOptWaitsForDft41 = "Waits for Wave Function Type DFT.";
constexpr const char* kOptWaitsForOptimize41 = "Waits for RUNTYP OPTIMIZE.";
constexpr const char* kOptWaitsForThreeBody41 = "Waits for n-Body Expansion 3.";
constexpr const char* kOptWaitsForPieda41 =
    "Waits for what PIEDA needs: RUNTYP ENERGY, one layer, n-Body Expansion 2, Bond Detachment HOP and no DFT.";

// A row designed grey is given what it waits for (`greyFor`).
OptionRow List(const char* name, const char* box, const char* caption, StringList items, int index,
               const char* greyFor = nullptr) {
    // The row is filled by position, ending in Enabled, Hint and Why. A null greyFor therefore
    // means an enabled row with an empty reason, and a text means a grey row that shows it.
    return {name, K::ComboBox, box, caption, std::move(items), index, false, "", !greyFor, "", greyFor ? greyFor : ""};
}
OptionRow Check(const char* name, const char* box, const char* caption, bool checked,
                const char* greyFor = nullptr) {
    return {name, K::CheckBox, box, caption, {}, -1, checked, "", !greyFor, "", greyFor ? greyFor : ""};
}
OptionRow Edit(const char* name, const char* box, const char* caption, const char* text, const char* hint = "") {
    return {name, K::Edit, box, caption, {}, -1, false, text, true, hint};
}
OptionRow Radio(const char* name, const char* box, const char* caption, StringList items, int index,
                const char* greyFor = nullptr) {
    return {name, K::RadioGroup, box, caption, std::move(items), index, false, "", !greyFor, "", greyFor ? greyFor : ""};
}

// An empty box name is not the same as a null one: OptionTableEntries lists rows with an empty
// name and passes over rows with null, such as RadioGroup6.
constexpr const char* kMain = "";
constexpr const char* kHigh = " High Layer ";
constexpr const char* kPcm = " $PCM ";
constexpr const char* kPcmCav = " $PCMCAV ";
constexpr const char* kTesCav = " $TESCAV ";
constexpr const char* kScf = " SCF Converger ";

// These start values must already agree with the rules, since applying the table runs none of
// them. PIEDA starts ticked, so "Use PCM" and the $PCM rows start grey; RUNTYP starts at ENERGY,
// so the optimization method does too.
std::vector<OptionRow> MakeRows41() {
    return {
        Edit("Edit2", kMain, "Comment", ""),
        List("ComboBox3", kMain, "RUNTYP", {"ENERGY", "GRADIENT", "OPTIMIZE"}, 0),
        Radio("RadioGroup3", kMain, " Optimization Method ",
              {"Conjugate Gradient", "Simple Hessian Update", "GAMESS Standard Optimizer"}, 2, kOptWaitsForOptimize41),
        List("ComboBox4", kMain, "Wave Function Type", WaveFunctions(), kRhf),
        List("ComboBox5", kMain, "Basis Set", BasisSets41(), 1),
        Check("CheckBox17", kMain, "Add Diffuse Functions on Carboxylate", true),
        List("ComboBox18", kMain, "Dispersion", {"none", "Grimme, v2", "Grimme, v3"}, 0),
        List("ComboBox15", kMain, "DFT Functional", Functionals41(), 0, kOptWaitsForDft41),
        List("ComboBox17", kMain, "DFT Grid", {"Lebedev", "SG1"}, 0, kOptWaitsForDft41),
        Check("CheckBox3", kMain, "Mulliken Charges", true),
        Check("CheckBox2", kMain, "PIEDA", true),
        Radio("RadioGroup1", kMain, " n-Body Expansion ", {"2", "3"}, 0),
        List("ComboBox6", kMain, "Accuracy of FMO3", {"Low", "Medium", "High"}, 0, kOptWaitsForThreeBody41),
        Check("CheckBox8", kMain, "Use PCM", false, kOptWaitsForNoPieda),
        List("ComboBox1", kPcm, "SOLVNT",
             {"WATER", "CH3OH", "C2H5OH", "CHCl3", "CCl4", "CH2Cl2", "C2H4Cl2", "C6H6", "C6H5CH3", "C6H5Cl",
              "CH3NO2", "C7H16", "C6H12", "C6H5NH2", "ACETONE", "THF", "DMSO"},
             0, kOptWaitsForPcmChecked),
        List("ComboBox8", kPcm, "ICAV", {"0", "1"}, 1, kOptWaitsForPcmChecked),
        List("ComboBox7", kPcm, "ICOMP", {"0", "1", "2"}, 2, kOptWaitsForPcmChecked),
        List("ComboBox2", kPcm, "IEF", {"C-PCM", "IEF-PCM"}, 0, kOptWaitsForPcmChecked),
        List("ComboBox9", kPcm, "IDISP", {"0", "1"}, 1, kOptWaitsForPcmChecked),
        Check("CheckBox9", kPcm, "Use Multipoles", true, kOptWaitsForPcmChecked),
        List("ComboBox10", kPcm, "FMO/PCM Level", {"PCM[1]", "PCM[1(2)]", "PCM[2]"}, 1, kOptWaitsForPcmChecked),
        List("ComboBox11", kPcmCav, "RADII", {"VANDW", "VDWEFP", "SUAHF"}, 2, kOptWaitsForPcmChecked),
        List("ComboBox12", kTesCav, "NTSALL", {"60", "240", "960"}, 0, kOptWaitsForPcmChecked),
        List("ComboBox13", kHigh, "Wave Function Type", WaveFunctions(), kRhf, kOptWaitsForHighLayer),
        List("ComboBox14", kHigh, "Basis Set", BasisSets41(), 1, kOptWaitsForHighLayer),
        List("ComboBox16", kHigh, "DFT Functional", Functionals41(), 0, kOptWaitsForHighLayer),
        {"Button21", K::Button, kMain, "Load Water for EFP", {}, -1, false, "", true, ""},
        {"WaterForEfpLabel", K::Label, kMain, "Water for EFP :", {}, -1, false, "", true, ""},
        {"Label35", K::Label, kMain, "none", {}, -1, false, "", true, ""},
        Check("CheckBox11", kScf, "Robust Monomer", false),
        Check("CheckBox12", kScf, "Robust Dimer", false),
        Check("CheckBox13", kScf, "Robust DFT", false, kOptWaitsForDft41),
        Check("CheckBox14", kScf, "Diffuse Basis", false),
        Check("CheckBox15", kScf, "Robust SCC", false),
        Edit("Edit6", kMain, "Number of Node", "1", "Parameter NumNodes in [FMO] section of Vexil.ini "),
        Edit("Edit7", kMain, "Number of CPU Core per Node", "1", "Parameter NumCPU in [FMO] section of Vexil.ini "),
        Edit("Edit1", kMain, "Memory per Node (MB)", "64", "Parameter MemPerNode in [FMO] section of Vexil.ini "),
        Radio("RadioGroup6", nullptr, " Bond Model ", {"Large", "Small"}, 0, kOptWaitsForAfo),
    };
}

bool TwoLayers(FmoPanelForm& f) { return f.session().Fmo.FMOHighLayerUsed; }
bool Energy(const FmoPanelForm& f) { return f.ComboBox3.ItemIndex == 0; }
bool Is(const ComboBoxCtl& c, int item) { return c.ItemIndex == item; }

// PIEDA cleared (its rule runs on a change) and disabled.
void ClearPieda(FmoPanelForm& f) {
    // If the box was ticked, this runs CheckBox2Click, which enables "Use PCM" as a side effect. A
    // caller that wants PCM grey has to say so afterwards.
    f.SetChecked(f.CheckBox2, false);
    f.CheckBox2.EnableFor(false, kOptWaitsForPieda41);
}

// "Use PCM" cleared (its rule runs on a change) and enabled or not.
void PcmOff(FmoPanelForm& f, bool enabled) {
    // If the box was ticked, CheckBox8Click runs and disables the $PCM controls. If it was clear
    // already, they keep the state they had.
    f.SetChecked(f.CheckBox8, false);
    f.CheckBox8.EnableFor(enabled, kOptWaitsForPcmRuntype);
}

// The wave function of one layer; the twin rules differ only in which list
// is this layer's and which the other's.
void WaveFunctionChange(FmoPanelForm& f, const ComboBoxCtl& scf, ComboBoxCtl& functional, const ComboBoxCtl& other) {
    using namespace Fmo41Rules;
    // 1.
    if (Is(scf, kDft)) {
        ClearPieda(f);
        // The casts give the braced list one element type, without which the loop would not
        // compile.
        for (FormControl* c : {static_cast<FormControl*>(&functional), static_cast<FormControl*>(&f.ComboBox17),
                               static_cast<FormControl*>(&f.CheckBox13)})
            c->Enabled = true;
    } else {
        // The box is offered again but not ticked; that choice is left to the user.
        if (PiedaCondition(f, true)) f.CheckBox2.Enabled = true;
        functional.EnableFor(false, kOptWaitsForDft41);
        // The grid and "Robust DFT" serve both layers, while each layer has its own functional
        // list. With the low layer changed to RHF and the high one at DFT, only the low functional
        // list goes grey.
        if (!Is(other, kDft)) EnableFor({&f.ComboBox17, &f.CheckBox13}, false, kOptWaitsForDft41);
    }
    // 2.
    Mp2DispersionReset(f);
    // 3.
    if (Is(scf, kDft) || Is(scf, kMp2)) {
        // Under ENERGY this step leaves PCM as it is for DFT and MP2. It comes after ClearPieda,
        // whose side effect would otherwise enable the box again.
        if (!Energy(f)) PcmOff(f, false);
    } else if (Is(scf, kRhf)) {
        PcmOff(f, true);
    }
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<OptionRow>& FmoOptionRows41() {
    static const std::vector<OptionRow> rows = MakeRows41();
    return rows;
}

namespace Fmo41Rules {

// Item 0 is "2" in RadioGroup1 and HOP in RadioGroup5. With one layer, ENERGY, "2", HOP and MP2 in
// the low list, but DFT still selected in the high list, the answer is true without
// `withHighLayer` and false with it.
bool PiedaCondition(FmoPanelForm& f, bool withHighLayer) {
    return !TwoLayers(f) && Energy(f) && f.RadioGroup1.ItemIndex == 0 && f.RadioGroup5.ItemIndex == 0 &&
           !Is(f.ComboBox4, kDft) && !(withHighLayer && Is(f.ComboBox13, kDft));
}

void Mp2DispersionReset(FmoPanelForm& f) {
    // With two layers, MP2 low and RHF high keeps the chosen dispersion; MP2 in both resets it.
    // With one layer the high list is ignored, whatever it shows.
    const bool mp2 = TwoLayers(f) ? Is(f.ComboBox4, kMp2) && Is(f.ComboBox13, kMp2) : Is(f.ComboBox4, kMp2);
    if (mp2) f.ComboBox18.Select(0);
}

void RadioGroup1Click(FmoPanelForm& f) {
    if (f.RadioGroup1.ItemIndex == 1) {
        f.ComboBox6.Enabled = true;
        ClearPieda(f);
    } else if (PiedaCondition(f, false)) {
        f.ComboBox6.EnableFor(false, kOptWaitsForThreeBody41);
        f.CheckBox2.Enabled = true;
    }
}

void ComboBox3Change(FmoPanelForm& f) {
    // 1.
    f.RadioGroup3.EnableFor(Is(f.ComboBox3, 2), kOptWaitsForOptimize41);
    // 2.
    if (!Energy(f)) {
        f.CheckBox2.EnableFor(false, kOptWaitsForPieda41);
        // PIEDA is cleared before step 3 because CheckBox2Click enables "Use PCM". Done later, it
        // would reopen the box that step 3 greys for DFT or MP2.
        f.SetChecked(f.CheckBox2, false);
        f.ComboBox7.Select(0);
    } else if (PiedaCondition(f, false)) {
        f.CheckBox2.Enabled = true;
    }
    // 3. PCM ends switched off after any change of RUNTYP.
    const bool refused = !Energy(f) && (Is(f.ComboBox4, kDft) || Is(f.ComboBox4, kMp2));
    // MP2 with GRADIENT greys the box, while MP2 with ENERGY or RHF with GRADIENT leaves it
    // enabled but unticked.
    PcmOff(f, !refused);
    // PcmOff reaches DisablePCM only when the box was ticked, so the controls are disabled here
    // for the other case as well.
    if (refused) DisablePCM(f);
}

// PIEDA and PCM exclude each other. Ticking PIEDA clears and greys "Use PCM"; clearing PIEDA
// offers it again, still unticked.
void CheckBox2Click(FmoPanelForm& f) {
    if (f.CheckBox2.Checked) {
        DisablePCM(f);
        f.CheckBox8.EnableFor(false, kOptWaitsForNoPieda);
        f.SetChecked(f.CheckBox8, false);
    } else {
        f.CheckBox8.Enabled = true;
        f.SetChecked(f.CheckBox8, false);
    }
}

void ComboBox4Change(FmoPanelForm& f) { WaveFunctionChange(f, f.ComboBox4, f.ComboBox15, f.ComboBox13); }
void ComboBox13Change(FmoPanelForm& f) { WaveFunctionChange(f, f.ComboBox13, f.ComboBox16, f.ComboBox4); }

void CheckBox8Click(FmoPanelForm& f) {
    if (!f.CheckBox8.Checked) return DisablePCM(f);
    EnablePCM(f);
    // Both wave functions back to RHF, their rules not run.
    if (!Energy(f)) {
        // Select is used because WaveFunctionChange answers RHF with PcmOff, which would clear the
        // box the user has just ticked.
        f.ComboBox4.Select(kRhf);
        f.ComboBox13.Select(kRhf);
    }
}

namespace {
// Index 0, or no selection at -1, clears and greys the box; "3-21G" at index 1 already ticks it. A
// change of basis overrides what the user had set: going from "6-31G" to "6-31G*" ticks a box that
// was cleared by hand.
void CarboxylateForBasis(FmoPanelForm& f, const ComboBoxCtl& basis) {
    const bool polarisable = basis.ItemIndex > 0;
    f.SetChecked(f.CheckBox17, polarisable);
    f.CheckBox17.EnableFor(polarisable, kOptWaitsForPolarisedBasis);
}
}  // namespace

void ComboBox5Change(FmoPanelForm& f) { CarboxylateForBasis(f, f.ComboBox5); }
void ComboBox14Change(FmoPanelForm& f) { CarboxylateForBasis(f, f.ComboBox14); }

void RadioGroup5Click(FmoPanelForm& f) {
    const bool hop = f.RadioGroup5.ItemIndex == 0;
    // Item 0 is HOP, for which the bond model has no use. Any other item opens the model choice,
    // takes PIEDA away and ticks CheckBox10.
    f.RadioGroup6.EnableFor(!hop, kOptWaitsForAfo);
    if (hop) f.CheckBox2.Enabled = true;
    else ClearPieda(f);
    f.SetChecked(f.CheckBox10, !hop);
}

// Under MP2 a pick such as "Grimme, v3" goes straight back to "none". The reset uses Select, so it
// does not call this rule again.
void ComboBox18Change(FmoPanelForm& f) { Mp2DispersionReset(f); }

}  // namespace Fmo41Rules

const std::vector<OptionRule>& FmoOptionRules41() {
    using namespace Fmo41Rules;
    // The names tie each function to its control. RadioGroup5 has a rule here although
    // FmoOptionRows41 has no row for it.
    static const std::vector<OptionRule> rules = {
        {"RadioGroup1", RadioGroup1Click},
        {"ComboBox3", ComboBox3Change},
        // The optimizer question and the ICOMP reset are the 5.x panels' own.
        {"RadioGroup3", FmoRules::RadioGroup3Click},
        {"CheckBox2", CheckBox2Click},
        {"ComboBox4", ComboBox4Change},
        {"ComboBox13", ComboBox13Change},
        {"CheckBox8", CheckBox8Click},
        {"ComboBox5", ComboBox5Change},
        {"ComboBox14", ComboBox14Change},
        {"RadioGroup5", RadioGroup5Click},
        {"ComboBox7", FmoRules::ComboBox7Change},
        {"ComboBox18", ComboBox18Change},
    };
    return rules;
}

}  // namespace vx
