#pragma once
// What an FMO deck is composed from: a panel's input options, the few
// controls and lists of its frame the writer reads (the DFTB set, the non-RHF
// fragment, the bond detachment, the comment and resources, the carboxylates,
// the water for EFP, the fragments' electrons) and the deck steps of its
// profile. The panels' form (fmo/panels/FmoPanelForm.h) is one; the writer
// knows no more of a panel than this.
#include <string>

#include "common/Text.h"
#include "gamess/FormControls.h"

namespace vx {

struct Session;

// What the deck of "Make FMO Input" holds beyond what the panel's controls
// decide: the groups and forms the GAMESS of the panel's version reads. The
// composers ask these, never the version; a rule that tests a control the
// panel lacks (AP, PA, Output, Cube, Hessian, Screening) falls away with it.
struct DeckSteps {
    bool HasForce = true;           // $FORCE for RUNTYP FMOHESS
    bool HasGrid = true;            // $GRID of the cube choice, $DFTBAO
    bool HasPdb = true;             // $PDB, the model's own copy for PA
    // DFTB forces direct SCF, and so no $INTGRL.
    bool HasDftbDirectScf = true;
    // $MD at 1 fs (NSTEPS is the duration, IRATTL, MODFLU and TRJFMT on the
    // second line); otherwise 0.25 fs, NSTEPS = 4 x the whole-number
    // duration, " MODFLU=1" on a line of its own.
    bool HasFemtosecondMd = true;
    // $DFTB with the range-separated item's LCDFTB line and MODGAM for short
    // output; otherwise always DAMPXH=.TRUE. DAMPEX=4.00 in four lines.
    bool HasLongDftb = true;
    bool HasDftbParam = true;       // "   PARAM=" + the DFTB item
    bool HasDftbSk = false;         // $DFTBSK after $DFTB, folder from DFTBpath1-4
    // $OPTFMO as a group of lines (with NFGD for short output); otherwise one line.
    bool HasOptfmoBlock = true;
    // The $PCM partition keyword of "Screening" "Partial".
    const char* PcmPartialModpar = " MODPAR=73";
    // $FMOPRP: MODPAR by "Output" (otherwise "    MODPAR=8205" only with PCM
    // and "Partial"), NPRINT by run type and output (otherwise only with
    // Mulliken charges: 9 for ENERGY and GRADIENT, 3 for the rest).
    bool HasOutputModpar = true;
    bool HasRunPrintLevel = true;
    // The "cc-pVDZ" row writes the set "cc-pVDZ" with the basis code "ccd";
    // otherwise the set "CC-PVDZ" and no basis code (no $DATA basis line).
    bool HasCcdCode = true;
    // $DATA: four blanks after every layer-1 entry but with DFTB or HF-3c;
    // otherwise three blanks after the entries of STO-3G to 6-311G** alone.
    bool HasWideSeparator = true;
};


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


// Whether the panel has the control: its profile's option table holds it
// (a control the table lacks keeps an empty name).
inline bool HasOption(const FormControl& c) { return !c.Name.empty(); }

// Why AP is for one-layer decks only (its grey reason with two layers, and
// the worksheet lines when the layers or a deck leave it out).
inline constexpr const char* kApOneLayerOnly =
    "AP is for one-layer runs: GAMESS's dual-basis pass needs a second basis set in every layer, and the panel "
    "gives one for layer 1 only.";

class FmoDeckInputs : public FmoInputOptions {
public:
    FmoDeckInputs(Session& s, const DeckSteps& deck, const char* version) : Deck(deck), Version(version), s_(s) {}
    Session& session() { return s_; }

    const DeckSteps& Deck;  // what the deck of the panel's version holds
    const char* Version;    // "5.5", "5.4", "5.3", "4.1"
    // Filled by the opener: the comment (Edit2), the computer resources and
    // the optimisation method, and the DFTB choice.
    EditCtl Edit2, Edit6, Edit7, Edit1;
    RadioGroupCtl RadioGroup3;
    ComboBoxCtl ComboBox34;
    ComboBoxCtl ComboBox29;  // "non-RHF Fragment": the fragments 1..NumFrag after a definition
    RadioGroupCtl RadioGroup5;  // " Bond Detachment ": "HOP", "AFO"
    // What the fragment definition leaves for the deck.
    int FragCount = 0;
    bool Sp2BDAWarning = false;
    StringList FMO_Electrons, UnsupportedBDA_List;
    StringList Carboxylate_C, Carboxylate_O;
    StringList EFPWaterLines;

protected:
    Session& s_;
};

}  // namespace vx
