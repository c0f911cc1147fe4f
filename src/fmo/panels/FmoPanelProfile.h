#pragma once
// The four FMO control panels (5.5, 5.4, 5.3, 4.1) share one engine and one
// form; what differs between them is one row of the profile table. Code asks
// the profile, never the version.
#include <string>
#include <string_view>
#include <vector>

#include "fmo/deck/DeckInputs.h"

namespace vx {

struct Session;
struct Settings;
class FmoPanelForm;

// A button of the panel whose work another step of the engine does (the
// finders, the fragment definition, the manual points and files, the input
// writer). A missing one writes one worksheet line that it is not built yet.
using PanelAction = void (*)(FmoPanelForm&);

struct PanelActions {
    PanelAction Peptide = nullptr;     // Button4
    PanelAction Nucleotide = nullptr;  // Button1
    PanelAction Saccharide = nullptr;  // Button13
    PanelAction Skip = nullptr;        // Button14
    PanelAction MakeInput = nullptr;   // Button8
    PanelAction ManualDefineFP = nullptr;    // Button10, also a bond clicked in the view
    PanelAction ManualUndefineFP = nullptr;  // Button11
    PanelAction Exchange = nullptr;    // Button15
    PanelAction LoadDef = nullptr;     // Button5
    PanelAction SaveDef = nullptr;     // Button6
    PanelAction DefineNbf = nullptr;   // Button16
    PanelAction UndefineNbf = nullptr; // Button17
    PanelAction LoadNbf = nullptr;     // Button18
    PanelAction SaveNbf = nullptr;     // Button19
    PanelAction LoadRsq = nullptr;     // Button20
};

// The peptide finder's check of bonded alpha-carbon candidates: the pair list
// emptied at every run, kept until the reset, or no such check.
enum class ContiguousStep { EachRun, KeptUntilReset, None };

// What "DFTB" (ComboBox34) lists after "None".
// The panel's input options as a table (fmo/panels/FmoInputOptions.h); a profile
// without one keeps the few options of the panel frame.
struct OptionRow;
using OptionTable = const std::vector<OptionRow>& (*)();

enum class DftbChoice { None, ThreeSets, TwoSets, FromSettings };

// The option rules, one per control by name (fmo/panels/FmoOptionRules.h).
struct OptionRule;
using OptionRuleTable = const std::vector<OptionRule>& (*)();

// The steps of the option rules that differ between the versions beyond the
// controls a panel lacks.
struct RuleSteps {
    // RUNTYP sets the screening list by run type ("Partial" for ENERGY and
    // GRADIENT, else "Local"); otherwise the list is enabled for ENERGY only
    // and always set to "Local".
    bool ScreeningByRunType = true;
    // RUNTYP OPTIMIZE and MD (and FMOHESS with the first DFTB set) ask for
    // the "Exact" gradient.
    bool ExactGradientForMotion = true;
    // "n-Body Expansion" "3" clears and disables PIEDA.
    bool ThreeBodyClearsPieda = false;
    // The refilled "Dispersion + CP" selects "None"; otherwise no item.
    bool DispersionRefillSelectsNone = true;
};


struct PanelProfile {
    const char* Version;   // "5.5", the key of the pick boxes (PickConsumers.FmoPanel)
    const char* FormName;  // "Form156": the window's name and its WinPos.ini section
    const char* Caption;
    const char* KeyPrefix;  // "F156_": the WinPos.ini keys T, L, W1, W2, H
    // The place read at start: width without and with the input options,
    // height (in expert mode ExpertH), with the key names the size line shows.
    int Settings::*W1;
    int Settings::*W2;
    int Settings::*H;
    int Settings::*ExpertH;
    const char* HeightKey;
    const char* ExpertHeightKey;
    int Settings::*Top;
    int Settings::*Left;
    // The panel keeps its two widths and its height (PanelW1/PanelW2) and
    // writes them at close; otherwise only top and left are written.
    bool KeepsWidths;
    DftbChoice Dftb;
    const char* DetachCaption;  // CheckBox7
    bool DetachChecked;         // CheckBox7 checked when created
    // The reset clears the sp2-BDA warning, the unsupported-BDA list, the
    // active fragments and atoms of a definition file and the contiguous BDAs.
    bool ResetsNewerLists;
    bool ReportsIsolatedAtom;   // the search's isolated-atom line and note
    bool DefineDomainWorkingLine;  // "Define Domain" logs "-----working"
    bool NonBondedGroupOnlyInExpertMode;  // GroupBox10 shown only in expert mode
    const char* FragmentSizeCaption;      // RadioGroup2
    std::vector<std::string> FragmentSizes;
    // The fragment definition: the check of fractioned bonds left inside one
    // fragment, active fragments (flags, IACTFG and IACTAT lines, the atoms'
    // fragments), the input options shown and the non-RHF fragment list
    // filled after a definition, the per-residue INDAT entries, and the two
    // lines of name counts before preloaded names apply.
    bool IntrafragmentCheck;
    bool ActiveFragments;
    bool OptionsAfterDefinition;
    bool ResidueIndat;
    bool LogsNameCounts;
    PanelActions Actions;
    // The manual BDA checks: expert mode may take other elements and sp2
    // atoms (with a warning); the text after "Atom #n(X" in the box that
    // reports an unsupported element.
    bool ExpertBdaRules = true;
    const char* UnsupportedBdaText = ") is unsupported element for BDA.";
    // The first line of a saved fragment definition file (the title follows).
    const char* DefHeader = "FMO fragment definition file for FMO 5.2 or later created by ";
    OptionTable Options = nullptr;
    OptionRuleTable Rules = nullptr;
    RuleSteps Steps = {};
    ContiguousStep Contiguous = ContiguousStep::EachRun;
    // The nucleotide finder: "Conventional Nucleotide" (CheckBox25) shown
    // and read, the caption of CheckBox6, and whether a run empties the
    // unsupported-BDA list.
    bool ConventionalNucleotide = false;
    const char* BaseBreakCaption = "Break Nucleobase";
    bool NucleotideEmptiesUnsupported = false;
    // Every resize writes the size line (otherwise only while "Verbose" is
    // on); a size line already last in the worksheet is replaced.
    bool SizeLineEveryResize = false;
    // Loading or dropping EFP water also switches the solvent model, "IEA"
    // and "FMO/EFP"; a panel without those only keeps the water list.
    bool WaterSwitchesSolvent = true;
    DeckSteps Deck = {};
};

// The rows of the table: 5.5, 5.4, 5.3, 4.1.
const std::vector<PanelProfile>& PanelProfiles();
// The row of a version ("4.1", "5.3", "5.4"; anything else is 5.5).
const PanelProfile& ProfileForVersion(std::string_view version);
// The row of a form name; null when no panel has that name.
const PanelProfile* ProfileForForm(std::string_view formName);

// The panel of the configured version with its place and the values it
// opens with.
struct FmoPanelPrefill {
    std::string FormName;  // "Form140", "Form103", "Form154", "Form156"
    int Width = 0, Height = 0, Top = 0, Left = 0;
    std::string Edit2;      // the current file's name without its folder
    std::string Edit6;      // NumNodes
    std::string Edit7;      // NumCPU
    std::string Edit1;      // MemPerNode
    int RadioGroup3 = 2;    // " Optimization Method ": 1 "Simple Hessian Update" above 500 atoms
};
FmoPanelPrefill FmoPanelFor(const Session& s);

}  // namespace vx
