#pragma once
// An FMO control panel as plain state: the controls of its left half (the
// fragmentation controls) and the few options the opener fills, the panel
// state of the fragmentation engine, and the handlers of its frame (creation,
// close, the reset "Reset and Find Initial Fractioning Points" with its search
// of domains and initial fractioning points, the manual initial points, the
// layout rules). One form serves the four versions through its profile; the
// session holds it (s.Fmo.Panel) while the panel is open.
#include <memory>
#include <string>
#include <vector>

#include "common/Text.h"
#include "fmo/panels/FmoInputOptions.h"
#include "fmo/panels/FmoPanelProfile.h"
#include "gamess/FormControls.h"

namespace vx {

struct Session;

// What the grey fragmentation controls of a panel wait for; the steps that
// grey them give them these.
inline constexpr const char* kWaitsForReset =
    "Waits for the initial fractioning points: \"Reset and Find Initial Fractioning Points\".";
// "Find Group Member and Charge in Each Fragment" before the reset: both steps.
inline constexpr const char* kWaitsForResetAndPoints =
    "Waits for the initial fractioning points: \"Reset and Find Initial Fractioning Points\", then for the "
    "fractioning points: \"Peptide\", \"Nucleotide\", \"Saccharide\" or \"Skip\" of the Automatic Definition, "
    "\"Define\" of the Manual Definition, or \"Load Def. File\".";
inline constexpr const char* kWaitsForDomain =
    "Waits for valid initial fractioning points: set them in Expert Mode (\"Add IFP\", \"Del IFP\") and press "
    "\"Define Domain\".";
inline constexpr const char* kWaitsForPoints =
    "Waits for the fractioning points: \"Peptide\", \"Nucleotide\", \"Saccharide\" or \"Skip\" of the Automatic "
    "Definition, \"Define\" of the Manual Definition, or \"Load Def. File\".";
inline constexpr const char* kWaitsForFragments =
    "Waits for the fragments of this run: \"Find Group Member and Charge in Each Fragment\" defines them once the "
    "fractioning points are set.";
inline constexpr const char* kWaitsForExpertMode = "Waits for \"Expert Mode\" to be checked.";
inline constexpr const char* kWaitsForDefinitionRun = "Waits for the fragment definition under way to end.";
inline constexpr const char* kWaitsForAutomaticRun = "Waits for the automatic definition under way to end.";
inline constexpr const char* kWaitsForLargerFragments = "Waits for a fragment size of more than one unit.";

class FmoPanelForm : public FormEvents, public FmoDeckInputs {
public:
    // FormCreate on the session's model.
    FmoPanelForm(Session& s, const PanelProfile& profile);
    FmoPanelForm(const FmoPanelForm&) = delete;
    FmoPanelForm& operator=(const FmoPanelForm&) = delete;

    const PanelProfile& Profile;
    std::string Caption;
    bool Closed = false;
    // The window's place; a rule that sets the size counts SizeRequests up,
    // and the window follows.
    int Top = 0, Left = 0, Width = 0, Height = 0;
    int SizeRequests = 0;

    // ---- controls -----------------------------------------------------------------
    ButtonCtl Button7, Button2;          // "Reset and Find Initial Fractioning Points", "Cancel"
    ButtonCtl Button3, Button8;          // "Find Group Member and Charge in Each Fragment", "Make FMO Input"
    ButtonCtl Button4, Button1, Button13, Button14;  // "  Automatic Definition  "
    RadioGroupCtl RadioGroup2;           // fragment size
    CheckBoxCtl CheckBox16, CheckBox7;   // "Combine GLY to the neighbor", "Detach at N-Terminus "
    CheckBoxCtl CheckBox4;               // "1-Letter Code for Amino Acid": fragment names A12 instead of Ala-12
    CheckBoxCtl CheckBox5;               // "Break S-S": the peptide finder cuts disulfides too
    CheckBoxCtl CheckBox25;              // "Conventional Nucleotide": C3'-O3' in place of C5'-O5'
    CheckBoxCtl CheckBox6;               // "Break Nucleobase": the nucleotide finder cuts C1'-N too
    EditCtl Edit3, Edit4;                // BDA, BAA of "  Manual Definition  " (text: PickConsumers)
    ButtonCtl Button10, Button11, Button15;  // "Define", "Undefine", "Exchange"
    RadioGroupCtl RadioGroup4;           // " by clicking ": "Atoms", "Bond"
    ButtonCtl Button5, Button6;          // " Predefined Frag. "
    ButtonCtl Button16, Button17, Button18, Button19;  // non-bonded fractioning points
    bool GroupBox10Visible = true;
    ButtonCtl Button20;                  // "Load RSQ File"
    LabelCtl Label9, Label31;            // "Residue Sequence File : ", the file or "none"
    ComboBoxCtl ComboBox19;              // " Manual Definition of Initial Fractioning Points "
    ButtonCtl Button24, Button22, Button23;  // "Add IFP", "Del IFP", "Define Domain"
    CheckBoxCtl CheckBox10, CheckBox1;   // "Expert Mode", "Show FMO Input Options"
    // (The comment, resources, optimisation method, DFTB choice, non-RHF
    // fragment and bond detachment are the deck inputs', fmo/deck/DeckInputs.h.)

    // The controls in window order: the left half, then the input options.
    std::vector<ControlEntry> LeftControls();
    std::vector<ControlEntry> OptionControls();

    // ---- panel state --------------------------------------------------------------
    StringList List_Member, List_Prev, List_Current, List_Next;  // the member walk
    StringList List_Remaining, List_RemainingWork;               // atoms without a domain
    StringList List_EncounteredFP;
    std::vector<StringList> DomList, DomFPList;  // per domain its atoms, its fractioning-point atoms
    std::vector<int> AtomVisited;
    bool InvalidFPFound = false;
    bool ExpertMode = false;
    bool BetaBranched = false;
    bool NoBondFractioning = false;
    bool FMOResSeqLoaded = false, NameFromResSeq = false;
    StringList List_SSBond, List_AutoA, List_AutoB, List_BasePair;
    StringList Paired1, Paired2, PseudoPair1, PseudoPair2;
    StringList NonBondedFP_List, List_ContiguousBDA, List_DeleteBDA;
    int PanelW1 = 0, PanelW2 = 0;

    // ---- handlers -------------------------------------------------------------------
    void Button2Click();  // "Cancel"
    // The close, whichever way the panel closes: places written, marks and
    // lists cleared, the menu items and pick flags given back.
    void FormClose();
    void Button7Click();  // "Reset and Find Initial Fractioning Points"
    void InitStep();
    void FindInitialFragment();
    void FindInitFragMember(int S, int P);
    bool IsIn_List_A(int atom) const;
    bool IsIn_List_B(int atom) const;
    // "Define" of "  Manual Definition  ", also run by a bond clicked in the view.
    void ManualDefineFP();
    void Button24Click();  // "Add IFP"
    void Button22Click();  // "Del IFP"
    void Button23Click();  // "Define Domain"
    void DefineDomain();
    void CheckBox1Click();   // "Show FMO Input Options"
    void CheckBox10Click();  // "Expert Mode"
    void RadioGroup2Click();
    void RadioGroup4Click();

    // ---- the fragment definition (fmo/fragments/FragmentDefinition.cpp) ----------------------
    void Button3Click();  // "Find Group Member and Charge in Each Fragment"
    // The whole run of that button: bond fractioning, the definition and its
    // checks, the controls switched. True when a definition completed in this
    // run with at least one fragment (the finders and manual points call it).
    bool FindGroupMemberAndCharge();
    // The marks and paired points into FMOBND_List, List_A/List_B, the pseudo
    // pairs and the domains' seeds; false when the definition must not run.
    bool ExecuteBondFactioning();
    // The atoms of one fragment from `seed`, not crossing its fractioned bond
    // to `partner` (0: none), into List_Member (ascending) and the
    // fractioning-point atoms met into List_EncounteredFP.
    void FindFragMember(int partner, int seed);
    // Members, INDAT entries, names, charges, layers, active flags, the $FMO
    // lines and the electron check; true when the run reached its end. A fault
    // outside the guarded charge block throws.
    bool DefineFMOFragment();
    // Reports fractioned bonds whose two atoms ended in one fragment.
    void CheckIntrafragment();
    // The window's size changed (also when a rule set it): outer size in pixels.
    void FormResize(int width, int height);
    // The window moved.
    void FormMove(int top, int left) { Top = top, Left = left; }

    // The BDA and BAA boxes as the click dispatch last wrote them.
    std::string& Bda();
    std::string& Baa();

    // A radio group's selection set from code: a change runs the group's
    // rule, as a user's click does (a check box's is SetChecked).
    void SetItemIndex(RadioGroupCtl& group, int index);

    // FormEvents: what the window hands in.
    void UserEdit(EditCtl& edit, std::string text) override;
    void UserEdit(MemoCtl&, StringList) override {}
    void UserCheck(RadioButtonCtl&) override {}
    void UserClick(RadioGroupCtl& group, int index) override;
    void Click(ButtonCtl& button) override;

protected:
    void Clicked(CheckBoxCtl& box) override;
    void Changed(ComboBoxCtl& box) override;

private:
    // A button whose work a later step does: its action, or one worksheet line.
    void RunAction(PanelAction action, const ButtonCtl& button);
    void SetEnabled(std::initializer_list<FormControl*> controls, bool on, std::string_view why);
    void SaveDump(const std::string& name, const StringList& lines);
    // The chosen atom of ComboBox19; 0 when none is chosen.
    int ChosenAtom() const;
    // The frame's rule of a radio group (fragment size, click mode), then
    // the group's option rule.
    void RadioGroupClicked(RadioGroupCtl& group);

    // The fractioning-point flags and pseudo-pair positions of the member
    // walks of one definition run (absent outside a run).
    struct WalkIndex;
    std::shared_ptr<WalkIndex> walk_;
};

// "Find Group Member and Charge in Each Fragment" on the open panel; false
// without one or when no definition completed.
bool FindGroupMemberAndCharge(Session& s);

// Creates the panel of form `formName` (nothing for another name) on the
// session's model, placed and filled as the opener fills it, and holds it in
// s.Fmo.Panel; the panel already open is kept.
FmoPanelForm* OpenFmoPanel(Session& s, std::string_view formName);
// Runs the close of the held panel (once) and frees it.
void ReleaseFmoPanel(Session& s);

}  // namespace vx
