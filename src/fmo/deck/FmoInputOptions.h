#pragma once
// The input options of an FMO control panel: the controls the input writer
// composes the deck from (RUNTYP, methods, basis sets, the high layer, the
// solvent, EFP water, SCF convergers, accuracy, orbitals, resources) and the
// option table that gives each one its box, caption, items and start state.
// The table is data per panel profile; a panel whose profile has none keeps
// only the few options of its frame.
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"
#include "fmo/deck/FmoPanelProfile.h"
#include "gamess/FormControls.h"

namespace vx {

class FmoPanelForm;

// The option controls the panel frame does not hold itself (the comment,
// the resources, the optimisation method, DFTB and the non-RHF fragment are
// members of the form), and the panel state beside them.
struct FmoInputOptions {
    // Run and method.
    ComboBoxCtl ComboBox3;   // RUNTYP
    CheckBoxCtl CheckBox20;  // "FMO / FDD"
    ComboBoxCtl ComboBox4;   // SCFTYP (low layer)
    ComboBoxCtl ComboBox41;  // "Cube"
    ComboBoxCtl ComboBox5;   // "Basis Set" (low layer)
    CheckBoxCtl CheckBox3;   // "Mulliken Charges"
    ComboBoxCtl ComboBox28;  // "Diffuse Function" (low layer)
    CheckBoxCtl CheckBox24;  // "AP"
    CheckBoxCtl CheckBox21;  // "DIRSCF"
    ComboBoxCtl ComboBox15;  // "DFT Functional" (low layer)
    ComboBoxCtl ComboBox17;  // "DFT Grid"
    CheckBoxCtl CheckBox19;  // "RI"
    ComboBoxCtl ComboBox21;  // "Correlation" (low layer)
    ComboBoxCtl ComboBox18;  // "Dispersion + CP"
    CheckBoxCtl CheckBox23;  // "PA (Partition Analysis)"
    ComboBoxCtl ComboBox40;  // "Segmentation"
    CheckBoxCtl CheckBox2;   // "PIEDA"
    ComboBoxCtl ComboBox39;  // "Output"
    ComboBoxCtl ComboBox38;  // "Hessian"
    RadioGroupCtl RadioGroup1;  // "n-Body Expansion"
    ComboBoxCtl ComboBox6;   // "Accuracy of FMO3"
    CheckBoxCtl CheckBox17;  // "EFMO"
    EditCtl Edit12;          // "Use Core Potential for Z >="
    ComboBoxCtl ComboBox35;  // "Core Potential"
    CheckBoxCtl CheckBox8;   // "Use PCM / SMD"
    // Non-RHF fragment (with the form's ComboBox29).
    ComboBoxCtl ComboBox20;  // "SCF Multiplicity"
    // " High Layer ".
    ComboBoxCtl ComboBox13, ComboBox14, ComboBox33, ComboBox16, ComboBox23, ComboBox24;
    // " Excitation ".
    ComboBoxCtl ComboBox22, ComboBox30;
    EditCtl Edit8, Edit9;
    // " MD ".
    ComboBoxCtl ComboBox31;
    EditCtl Edit5, Edit10, Edit11;
    CheckBoxCtl CheckBox22;
    // " $PCM ", " $PCMCAV ", " $TESCAV ".
    ComboBoxCtl ComboBox1, ComboBox8, ComboBox7, ComboBox2, ComboBox10, ComboBox9;
    CheckBoxCtl CheckBox9;
    ComboBoxCtl ComboBox36, ComboBox11, ComboBox12;
    // The FMO/EFP strip.
    ButtonCtl Button21;          // "Load Water for EFP" / "Reset Water for EFP"
    LabelCtl WaterForEfpLabel;   // "Water for EFP :"
    LabelCtl Label35;            // "none" or the loaded file's name
    ComboBoxCtl ComboBox32;      // "FMO/EFP"
    CheckBoxCtl CheckBox18;      // "IEA"
    // " SCF Converger ".
    CheckBoxCtl CheckBox11, CheckBox13, CheckBox14, CheckBox12, CheckBox15;
    // " Accuracy and Acceleration ".
    ComboBoxCtl ComboBox25, ComboBox26, ComboBox27;
    // " Molecular Orbital ".
    ComboBoxCtl ComboBox37;
    EditCtl Edit13, Edit14;
    // Left half, under " Bond Detachment ".
    RadioGroupCtl RadioGroup6;   // "Bond Model"

    // The GAMESS standard optimizer may be used for this molecule.
    bool StdOptimizerAccepted = true;
};

// One control of the option table: where it sits, what it shows and how it
// starts. A list without items here keeps the items the panel's creation
// gives it (DFTB, non-RHF fragment).
struct OptionRow {
    const char* Name;
    ControlKind Kind;
    const char* Box;  // the group box's caption with its blanks, "" directly in " FMO Input Options "
    const char* Caption;
    StringList Items;
    int Index = -1;           // lists and radio groups
    bool Checked = false;     // check boxes
    const char* Text = "";    // edit fields; a list with no item selected shows it
    bool Enabled = true;
    const char* Hint = "";
    const char* Why = "";     // while not Enabled, what it waits for
};

// The option tables of the 5.5, 5.4 and 5.3 panels, in window order. The
// 5.4 panel lacks "AP", PA, "Segmentation", "Hessian", "Output", "Cube" and
// the molecular orbital box and starts a few controls otherwise; the 5.3
// panel also lacks "Screening". A control a table does not hold keeps an
// empty name, and the option rules leave it alone.
const std::vector<OptionRow>& FmoOptionRows55();
const std::vector<OptionRow>& FmoOptionRows54();
const std::vector<OptionRow>& FmoOptionRows53();

// The control of the panel named `name`; null when the panel has none.
FormControl* OptionControl(FmoPanelForm& f, std::string_view name);
// Puts every control of the profile's option table in its start state; no
// rule runs.
void ApplyOptionTable(FmoPanelForm& f);
// The option controls in window order with their boxes, for the window.
std::vector<ControlEntry> OptionTableEntries(FmoPanelForm& f);

// The solvent set (ComboBox1, 2, 7, 8, 9, 10, 11, 12 and CheckBox9) enabled
// or disabled together; their values stay.
void EnablePCM(FmoPanelForm& f);
void DisablePCM(FmoPanelForm& f);

}  // namespace vx
