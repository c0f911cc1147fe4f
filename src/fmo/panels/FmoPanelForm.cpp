/*
 * Runs the FMO control panel: holds the state of its controls, turns clicks and edits into actions
 * and keeps the session's fragment data in step with them. OpenFmoPanel creates the panel a
 * session holds, and a PanelProfile supplies the captions, lists, sizes and actions that differ
 * between versions. Events go to a handler here, to the profile's action table or to
 * RunOptionRule. InitStep comes first in the working order; controls that depend on a later step
 * stay grey, each with its reason, until that step is done. FormClose saves the place and clears
 * the fragment data, and ReleaseFmoPanel then drops the form.
 */
#include "fmo/panels/FmoPanelForm.h"

#include <algorithm>

#include "common/FileText.h"
#include "fmo/panels/EfpWater.h"
#include "fmo/panels/FmoOptionRules.h"
#include "fmo/fragments/AtomLists.h"
#include "fmo/local/NeighborFragments.h"
#include "session/Session.h"

namespace vx {

namespace {

// A control designed grey is given what it waits for (`greyFor`).
void Named(FormControl& c, const char* name, const char* caption, const char* greyFor = nullptr) {
    c.Name = name;
    c.Caption = caption;
    // A null greyFor means the control starts enabled with an empty reason; any other value starts
    // it grey with that text as the reason.
    c.EnableFor(!greyFor, greyFor ? greyFor : "");
}

// The file-name part of a settings path: after the last "/" in the
// Linux-Wine mode (empty when there is none), else after the last folder
// separator of either kind.
std::string DftbFileName(const std::string& path, bool linuxMode) {
    // Outside Linux mode "C:\sets\abc" gives "abc", and so does "C:abc", because the colon counts
    // as a separator. In Linux mode only "/" cuts, so the first path has no cut and gives an empty
    // name. A path that ends in a separator gives an empty name in both modes.
    const size_t cut = linuxMode ? path.rfind('/') : path.find_last_of("\\/:");
    if (cut == std::string::npos) return linuxMode ? std::string() : path;
    return path.substr(cut + 1);
}

}  // namespace

// Names the controls and sets their defaults first, then resets the session state the panel shares
// with the viewer, then fills the lists that depend on the molecule and the settings. The option
// table is applied last, on controls that already have their items. Values are assigned directly
// to the fields, so no click handler or option rule runs here.
FmoPanelForm::FmoPanelForm(Session& s, const PanelProfile& profile)
    : FmoDeckInputs(s, profile.Deck, profile.Version), Profile(profile), Caption(profile.Caption) {
    Named(Button7, "Button7", "Reset and Find Initial Fractioning Points");
    Named(Button2, "Button2", "Cancel");
    Named(Button3, "Button3", "Find Group Member and Charge in Each Fragment", kWaitsForResetAndPoints);
    // Only a definition of this run that gave fragments enables it (Button3).
    Named(Button8, "Button8", "Make FMO Input", kWaitsForFragments);
    Named(Button4, "Button4", "Peptide", kWaitsForReset);
    Named(Button1, "Button1", "Nucleotide", kWaitsForReset);
    Named(Button13, "Button13", "Saccharide", kWaitsForReset);
    Named(Button14, "Button14", "Skip", kWaitsForReset);
    Button14.Hint = "No more fractioning point will be set.";
    Named(RadioGroup2, "RadioGroup2", profile.FragmentSizeCaption);
    RadioGroup2.Items = profile.FragmentSizes;
    // More than two sizes are laid out in three columns; one or two sizes are stacked in a single
    // column.
    RadioGroup2.Columns = RadioGroup2.Items.size() > 2 ? 3 : 1;
    RadioGroup2.ItemIndex = 0;
    Named(CheckBox16, "CheckBox16", "Combine GLY to the neighbor", kWaitsForLargerFragments);
    Named(CheckBox7, "CheckBox7", profile.DetachCaption);
    CheckBox7.Checked = profile.DetachChecked;
    Named(CheckBox4, "CheckBox4", "1-Letter Code for Amino Acid");
    Named(CheckBox5, "CheckBox5", "Break S-S");
    Named(CheckBox25, "CheckBox25", "Conventional Nucleotide");
    CheckBox25.Hint = "No : C5'--O5' ; Yes: C3'--O3'";
    Named(CheckBox6, "CheckBox6", profile.BaseBreakCaption);
    Named(Edit3, "Edit3", "BDA", kWaitsForReset);
    Edit3.Hint = "Bond Detached Atom";
    Named(Edit4, "Edit4", "BAA", kWaitsForReset);
    Edit4.Hint = "Bond Attached Atom";
    Named(Button10, "Button10", "Define", kWaitsForReset);
    Button10.Hint = "For already defined points, undefinition is performed.";
    Named(Button11, "Button11", "Undefine", kWaitsForReset);
    // The two "Define" and "Undefine" pairs are told apart by the list of
    // points each acts on.
    Button10.SpokenName = "Define Fractioning Point";
    Button11.SpokenName = "Undefine Fractioning Point";
    Named(Button15, "Button15", "Exchange", kWaitsForReset);
    Named(RadioGroup4, "RadioGroup4", " by clicking ");
    RadioGroup4.Items = {"Atoms", "Bond"};
    RadioGroup4.Columns = 2;
    RadioGroup4.ItemIndex = 0;
    Named(Button5, "Button5", "Load Def. File", kWaitsForReset);
    Named(Button6, "Button6", "Save As Def. File", kWaitsForFragments);
    Named(Button16, "Button16", "Define", kWaitsForFragments);
    Named(Button17, "Button17", "Undefine", kWaitsForFragments);
    Button16.SpokenName = "Define Non-Bonded Fractioning Point";
    Button17.SpokenName = "Undefine Non-Bonded Fractioning Point";
    Named(Button18, "Button18", "Load NBF File", kWaitsForFragments);
    Named(Button19, "Button19", "Save As NBF File", kWaitsForFragments);
    // Expert mode starts off, so a profile that ties this group to it starts with the group
    // hidden. CheckBox10Click then switches it along with the mode.
    GroupBox10Visible = !profile.NonBondedGroupOnlyInExpertMode;
    Named(Button20, "Button20", "Load RSQ File");
    Button20.Hint = "RSQ (Residue Sequence ) File can be used for FMO fragment naming. See also Residue Sequence "
                    "Viewer in FMO Menu >> PDB Utilities";
    Named(Label9, "Label9", "Residue Sequence File : ");
    Named(Label31, "Label31", "none");
    Named(ComboBox19, "ComboBox19", "", kWaitsForExpertMode);
    Named(Button24, "Button24", "Add IFP", kWaitsForExpertMode);
    Named(Button22, "Button22", "Del IFP", kWaitsForExpertMode);
    Named(Button23, "Button23", "Define Domain", kWaitsForExpertMode);
    Named(RadioGroup5, "RadioGroup5", " Bond Detachment ");
    RadioGroup5.Items = {"HOP", "AFO"};
    RadioGroup5.Columns = 2;
    RadioGroup5.ItemIndex = 0;
    Named(CheckBox10, "CheckBox10", "Expert Mode");
    CheckBox10.Hint = "Expert Mode will allow you to make unusual definition, like (A)-B-(C)-D, where (A) and (C) "
                      "are BDA.";
    Named(CheckBox1, "CheckBox1", "Show FMO Input Options");
    Named(Edit2, "Edit2", "Comment");
    Named(Edit6, "Edit6", "Number of Node");
    Edit6.Text = "1";
    Edit6.Hint = "Parameter NumNodes in [FMO] section of Vexil.ini ";
    Named(Edit7, "Edit7", "Number of CPU Core / Node");
    Edit7.Text = "1";
    Edit7.Hint = "Parameter NumCPU in [FMO] section of Vexil.ini ";
    Named(Edit1, "Edit1", "Memory / Node (MB)");
    Edit1.Text = "64";
    Edit1.Hint = "Parameter MemPerNode in [FMO] section of Vexil.ini ";
    Named(RadioGroup3, "RadioGroup3", " Optimization Method ", kOptWaitsForOptimisation);
    RadioGroup3.Items = {"Conjugate Gradient", "Simple Hessian Update", "GAMESS Standard Optimizer"};
    // Index 2 is "GAMESS Standard Optimizer". OpenFmoPanel replaces this, like the texts of Edit1,
    // Edit6 and Edit7 above, with the session's prefill.
    RadioGroup3.ItemIndex = 2;
    Named(ComboBox34, "ComboBox34", "DFTB");
    Named(ComboBox29, "ComboBox29", "non-RHF Fragment");

    // FormCreate.
    ExpertMode = false;
    // Matches RadioGroup4, which starts at index 0, "Atoms". The two must agree, as
    // RadioGroup4Click derives this flag from that index.
    s_.View.PickAtomsNotBonds = true;
    s_.PickConsumers.EchoPickToFMOPanel = false;
    // These texts live in the session under the profile's version, so they outlast a form.
    // Clearing them keeps an earlier panel's entry from showing up in a new one.
    Bda().clear();
    Baa().clear();
    const Molecule& m = s_.Mol;
    // The list holds atom numbers as text, not positions: with a hydrogen as atom 2, the second
    // item is "3". ChosenAtom therefore reads the item's text and not its index. An atom beyond
    // the end of AtomElement has no known element and is listed as if it were heavy; the size test
    // comes first so that the element is not read out of range.
    StringList heavy;
    for (int a = 1; a <= m.MaxAtmNum; ++a)
        if (size_t(a) > m.AtomElement.size() || m.AtomElement[size_t(a - 1)] != "H") heavy.push_back(IntToStr(a));
    ComboBox19.SetItems(std::move(heavy));
    ComboBox19.Select(0);
    StdOptimizerAccepted = true;
    StringList dftb;
    switch (profile.Dftb) {
        case DftbChoice::ThreeSets: dftb = {"None", "3OB-3-1", "MATSCI03", "OB2W0PT3"}; break;
        case DftbChoice::TwoSets: dftb = {"None", "3OB-3-1", "MATSCI03"}; break;
        case DftbChoice::FromSettings:
            dftb = {"None"};
            // Each path adds an item even when its file name comes out empty, so item 0 stays
            // "None" and items 1 to 4 keep matching DFTBpath1 to DFTBpath4.
            for (const std::string* path : {&s_.Set.DFTBpath1, &s_.Set.DFTBpath2, &s_.Set.DFTBpath3, &s_.Set.DFTBpath4})
                dftb.push_back(DftbFileName(*path, s_.Set.Linux));
            break;
        case DftbChoice::None: break;
    }
    ComboBox34.SetItems(std::move(dftb));
    ComboBox34.Select(0);
    // W1 is the width with the input options hidden and W2 the width with them shown. The profile
    // holds pointers to the settings fields, so each version reads its own pair. FormResize
    // updates these copies and FormClose writes them out.
    if (profile.KeepsWidths) {
        PanelW1 = s_.Set.*profile.W1;
        PanelW2 = s_.Set.*profile.W2;
    }
    ApplyOptionTable(*this);
}

// The entries point at members of this form and carry the caption of the group each control sits
// in, so the list must not outlive the form. GroupBox10Visible is not consulted: the non-bonded
// controls are listed even while their group is hidden.
std::vector<ControlEntry> FmoPanelForm::LeftControls() {
    using K = ControlKind;
    std::vector<ControlEntry> c = {
        {&Button7, K::Button, ""},
        {&Button4, K::Button, "  Automatic Definition  "},
        {&Button1, K::Button, "  Automatic Definition  "},
        {&Button13, K::Button, "  Automatic Definition  "},
        {&Button14, K::Button, "  Automatic Definition  "},
        {&RadioGroup2, K::RadioGroup, "  Automatic Definition  "},
        {&CheckBox16, K::CheckBox, "  Automatic Definition  "},
        {&CheckBox7, K::CheckBox, "  Automatic Definition  "},
        {&CheckBox4, K::CheckBox, "  Automatic Definition  "},
        {&CheckBox5, K::CheckBox, "  Automatic Definition  "},
        {&CheckBox25, K::CheckBox, "  Automatic Definition  "},
        {&CheckBox6, K::CheckBox, "  Automatic Definition  "},
        {&Edit3, K::Edit, "  Manual Definition  "},
        {&Edit4, K::Edit, "  Manual Definition  "},
        {&RadioGroup4, K::RadioGroup, "  Manual Definition  "},
        {&Button10, K::Button, "  Manual Definition  "},
        {&Button11, K::Button, "  Manual Definition  "},
        {&Button15, K::Button, "  Manual Definition  "},
        {&Button5, K::Button, " Predefined Frag. "},
        {&Button6, K::Button, " Predefined Frag. "},
        {&Button16, K::Button, " Manual Definition of Non-Bonded Fractioning Points "},
        {&Button17, K::Button, " Manual Definition of Non-Bonded Fractioning Points "},
        {&Button18, K::Button, " Manual Definition of Non-Bonded Fractioning Points "},
        {&Button19, K::Button, " Manual Definition of Non-Bonded Fractioning Points "},
        {&ComboBox19, K::ComboBox, " Manual Definition of Initial Fractioning Points "},
        {&Button24, K::Button, " Manual Definition of Initial Fractioning Points "},
        {&Button22, K::Button, " Manual Definition of Initial Fractioning Points "},
        {&Button23, K::Button, " Manual Definition of Initial Fractioning Points "},
        {&Button20, K::Button, ""},
        {&Label9, K::Label, ""},
        {&Label31, K::Label, ""},
        {&RadioGroup5, K::RadioGroup, ""},
        {&RadioGroup6, K::RadioGroup, ""},
        {&CheckBox10, K::CheckBox, ""},
        {&CheckBox1, K::CheckBox, ""},
        {&Button3, K::Button, ""},
        {&Button8, K::Button, ""},
        {&Button2, K::Button, ""},
    };
    // Entries are matched by the control's address. Only the listing changes: the control stays a
    // member of the form and can still be read.
    if (!Profile.Options) std::erase_if(c, [&](const ControlEntry& e) { return e.Control == &RadioGroup6; });
    if (!Profile.ConventionalNucleotide)
        std::erase_if(c, [&](const ControlEntry& e) { return e.Control == &CheckBox25; });
    return c;
}

std::vector<ControlEntry> FmoPanelForm::OptionControls() {
    // A profile with an option table takes the whole list from it. The others get the short fixed
    // list below, where the DFTB list and the non-RHF fragment list appear only if the profile
    // asks for them.
    if (Profile.Options) return OptionTableEntries(*this);
    using K = ControlKind;
    std::vector<ControlEntry> c = {{&Edit2, K::Edit, ""}, {&RadioGroup3, K::RadioGroup, ""}};
    if (Profile.Dftb != DftbChoice::None) c.push_back({&ComboBox34, K::ComboBox, ""});
    for (EditCtl* e : {&Edit6, &Edit7, &Edit1}) c.push_back({e, K::Edit, ""});
    if (Profile.OptionsAfterDefinition) c.push_back({&ComboBox29, K::ComboBox, ""});
    return c;
}

// Bda and Baa return references into the session's store for this version, so writing through them
// changes what other users of the session read. UserEdit keeps the store and the edit box in step.
std::string& FmoPanelForm::Bda() { return s_.PickConsumers.FmoPanel[Profile.Version].Edit3; }
std::string& FmoPanelForm::Baa() { return s_.PickConsumers.FmoPanel[Profile.Version].Edit4; }

void FmoPanelForm::SetEnabled(std::initializer_list<FormControl*> controls, bool on, std::string_view why) {
    EnableFor(controls, on, why);
}

void FmoPanelForm::SaveDump(const std::string& name, const StringList& lines) {
    // A failed write is only logged, so the caller carries on without the dump.
    const auto path = s_.CurrentFolder / name;
    if (!SaveLines(path, lines)) s_.log.Add("Error : cannot write " + path.string());
}

// ---- close ------------------------------------------------------------------------

void FmoPanelForm::Button2Click() { FormClose(); }

void FmoPanelForm::FormClose() {
    // Makes a second close harmless. Without it, a later call would clear fragments made since and
    // save the place again. Closed is set at the very end, after the session has been reset.
    if (Closed) return;
    // 1. The place; a key that cannot be written ends this step.
    IniFile& ini = s_.Ini("WinPos.ini");
    // Keys are the profile's prefix plus a suffix: a prefix "P" gives "PT" and "PL", and with kept
    // widths also "PW1", "PW2" and "PH". They are written in this order, so if "PL" fails the
    // widths and height are skipped too, while the rest of the close still runs.
    const std::string section = Profile.FormName, key = Profile.KeyPrefix;
    std::vector<std::pair<std::string, int>> keys = {{key + "T", Top}, {key + "L", Left}};
    if (Profile.KeepsWidths) {
        keys.emplace_back(key + "W1", PanelW1);
        keys.emplace_back(key + "W2", PanelW2);
        keys.emplace_back(key + "H", Height);
    }
    for (const auto& [name, value] : keys)
        if (!ini.WriteInteger(section, name, value)) break;
    // 2. The neighbouring-fragment search works on the fragments cleared below.
    NfClose(s_);
    // 3.-4.
    Molecule& m = s_.Mol;
    // A negative atom count must become 0 before the cast, since size_t(-1) would ask for an
    // enormous vector. The assign calls below both resize the mark lists to the atom count and
    // blank every mark.
    const size_t n = size_t(std::max(m.MaxAtmNum, 0));
    m.FragMarkA.assign(n, std::string());
    m.FragMarkC.assign(n, std::string());
    m.FragMarkB.assign(n, std::string());
    s_.FormPaint();
    FmoState& f = s_.Fmo;
    f.List_InitA.clear();
    f.List_InitB.clear();
    f.List_A.clear();
    f.List_B.clear();
    // The count and the fragment list are cleared together, so that no reader finds a count
    // without fragments behind it.
    f.NumFrag = 0;
    f.FMO_Frag.clear();
    // 5.-6.
    s_.Menu.SetEnabled("FindNeighboringFragments1", false);
    s_.Windows.FMOPanelOpen = false;
    s_.Menu.SetEnabled("FMOInput1", true);
    s_.Scene.ShowFMOFragments = false;
    s_.View.PickAtomsNotBonds = true;
    s_.PickConsumers.EchoPickToFMOPanel = false;
    // Unhooks the bond-click handler that OpenFmoPanel registered for this version, so that a
    // click in the view no longer reaches a closed panel.
    s_.PickConsumers.ManualDefineFP.erase(Profile.Version);
    Closed = true;
}

// ---- reset ------------------------------------------------------------------------

void FmoPanelForm::Button7Click() { InitStep(); }

// Starts the definition over. The dependent buttons go grey first, the initial search runs, and
// its outcome decides whether the definition buttons come back at once or wait for DefineDomain,
// which enables the same set. Everything derived from an earlier definition is dropped on the way:
// charges, names, layers, non-bonded points and the residue sequence.
void FmoPanelForm::InitStep() {
    FmoState& f = s_.Fmo;
    const bool newer = Profile.ResetsNewerLists;
    // 1.
    Bda().clear();
    Baa().clear();
    SetEnabled({&Button4, &Button1, &Button13, &Button14, &Button3, &Button10, &Button11, &Button15, &Button5}, false,
               kWaitsForDomain);
    SetEnabled({&Button8, &Button6}, false, kWaitsForFragments);
    // 2. The local structure definer's two boxes are these options.
    if (newer) Sp2BDAWarning = false;
    s_.Scene.ShowFractioningPointBox = true;
    s_.Scene.ShowLocalBox = true;
    // 3.-4.
    Button7.Enabled = false;
    // Cleared before the search so that step 6 acts on this run's outcome and not on that of an
    // earlier reset. Button7 is grey meanwhile, and Click ignores a grey button, so a second reset
    // cannot be started from it before this one ends.
    InvalidFPFound = false;
    FindInitialFragment();
    // 5.
    f.AlphaC.clear();
    f.AmideN.clear();
    f.ResidueList.clear();
    if (newer) UnsupportedBDA_List.clear();
    s_.FormPaint();
    // 6.
    if (!InvalidFPFound) {
        // Only the tools for placing points come back here. Button3 stays grey until there are
        // points, and Button8 and Button6 until there are fragments.
        SetEnabled({&Button1, &Button4, &Button13, &Button14, &Button10, &Button11, &Button15}, true, "");
        s_.PickConsumers.EchoPickToFMOPanel = true;
        SetEnabled({&Edit3, &Edit4, &Button5, &CheckBox7}, true, "");
    } else {
        // Edit3 and Edit4 were not greyed in step 1, so a box already in use stays enabled. Only a
        // grey one has its reason changed, from the reset that has now been done to the domain
        // definition still needed.
        for (FormControl* c : {static_cast<FormControl*>(&Edit3), static_cast<FormControl*>(&Edit4)})
            if (!c->Enabled) c->Why = kWaitsForDomain;
    }
    // 7.-9.
    Button3.EnableFor(false, InvalidFPFound ? kWaitsForDomain : kWaitsForPoints);
    SetEnabled({&Button8, &Button6}, false, kWaitsForFragments);
    f.preFMO_Charge.clear();
    f.preFMO_FragName.clear();
    f.preFMO_FragLayer.clear();
    if (newer) {
        f.preFMO_ActiveFrag.clear();
        f.preFMO_ActiveAtom.clear();
    }
    f.FMOHighLayerUsed = false;
    Paired1.clear();
    Paired2.clear();
    Button7.Enabled = true;
    // 10.-11.
    NonBondedFP_List.clear();
    SetEnabled({&Button16, &Button17, &Button18, &Button19}, false, kWaitsForFragments);
    FMOResSeqLoaded = false;
    Label31.Caption = "none";
    // 12. Initial fractioning points on hydrogens lose their marks (they stay in the lists).
    Molecule& m = s_.Mol;
    // Stops at the shorter of the two lists; index i is atom i + 1. Only a "C" mark on an "H" is
    // removed, and the repaint in step 13 has to come after this loop to show it.
    for (size_t i = 0; i < m.FragMarkC.size() && i < m.AtomElement.size(); ++i)
        if (m.FragMarkC[i] == "C" && m.AtomElement[i] == "H") {
            m.FragMarkC[i].clear();
            s_.log.Add("### Initial Fractioning Point at H was deleted.");
        }
    // 13.
    s_.FormPaint();
    if (newer) List_ContiguousBDA.clear();
}

bool FmoPanelForm::IsIn_List_A(int atom) const {
    // The lists hold plain decimal text, so the number is converted before the search: atom 7
    // matches "7" but not "07".
    return std::find(s_.Fmo.List_A.begin(), s_.Fmo.List_A.end(), IntToStr(atom)) != s_.Fmo.List_A.end();
}

bool FmoPanelForm::IsIn_List_B(int atom) const {
    return std::find(s_.Fmo.List_B.begin(), s_.Fmo.List_B.end(), IntToStr(atom)) != s_.Fmo.List_B.end();
}

// ---- manual initial fractioning points ----------------------------------------------

int FmoPanelForm::ChosenAtom() const {
    // Returns 0 when nothing valid is selected. Callers treat any other result as a 1-based atom
    // number and index FragMarkC with n - 1, which is why the number of marks is passed as the
    // upper limit.
    if (ComboBox19.ItemIndex < 0 || ComboBox19.ItemIndex >= int(ComboBox19.Items.size())) return 0;
    return CanonicalAtom(ComboBox19.Items[size_t(ComboBox19.ItemIndex)], int(s_.Mol.FragMarkC.size()));
}

void FmoPanelForm::Button24Click() {
    if (const int n = ChosenAtom()) {
        // The mark alone cuts nothing: DefineDomain reads it when it runs and ends a domain at
        // this atom.
        s_.Mol.FragMarkC[size_t(n - 1)] = "C";
        s_.FormPaint();
    }
}

void FmoPanelForm::Button22Click() {
    if (const int n = ChosenAtom()) {
        s_.Mol.FragMarkC[size_t(n - 1)].clear();
        s_.FormPaint();
    }
}

void FmoPanelForm::Button23Click() { DefineDomain(); }

void FmoPanelForm::DefineDomain() {
    const Molecule& m = s_.Mol;
    // Limits the walk to atoms that have a mark entry, so the index a - 1 below stays in range.
    const int n = std::min(m.MaxAtmNum, int(m.FragMarkC.size()));
    // Each domain ends at a marked atom; the atoms after the last mark (all
    // atoms when none is marked) make one more domain.
    StringList total;
    // Starts with one open domain so that back() is valid for the first atom. With 5 atoms and a
    // mark on atom 3 the domains are 1-3 and 4-5, and the dump reads 1, 2, 3, *****, 4, 5, *****.
    // A mark on the last atom opens no further domain, which would be empty. With no atoms the
    // open domain is removed again.
    std::vector<StringList> domains(1);
    for (int a = 1; a <= n; ++a) {
        total.push_back(IntToStr(a));
        domains.back().push_back(total.back());
        if (!m.FragMarkC[size_t(a - 1)].empty()) {
            total.push_back("*****");
            if (a < n) domains.emplace_back();
        }
    }
    if (n > 0 && m.FragMarkC[size_t(n - 1)].empty()) total.push_back("*****");
    if (n == 0) domains.clear();
    SaveDump("TotalDom.txt", total);
    // Gives each domain its own empty list of points. This and the log line need the size of
    // domains, so both must come before it is moved into DomList.
    DomFPList.assign(domains.size(), StringList());
    s_.log.Add("NumDom : " + IntToStr(int(domains.size())));
    DomList = std::move(domains);
    if (Profile.DefineDomainWorkingLine) s_.log.Add("-----working");
    SetEnabled({&Button1, &Button4, &Button13, &Button14, &Button10, &Button11, &Button15}, true, "");
    s_.PickConsumers.EchoPickToFMOPanel = true;
    SetEnabled({&Edit3, &Edit4, &Button5, &CheckBox7}, true, "");
    // Changes the reason only. Defining domains does not enable Button3; it still needs
    // fractioning points.
    Button3.Why = kWaitsForPoints;
}

// ---- layout and choices -------------------------------------------------------------

void FmoPanelForm::CheckBox1Click() {
    // Takes the width from the settings, not from the width FormResize last kept. SizeRequests
    // goes up on every click, even if the width comes out the same.
    Width = CheckBox1.Checked ? s_.Set.*Profile.W2 : s_.Set.*Profile.W1;
    ++SizeRequests;
}

void FmoPanelForm::FormResize(int width, int height) {
    Width = width;
    Height = height;
    if (Profile.SizeLineEveryResize || s_.Verbose()) {
        // Names the settings the new size belongs to: W1 or W2 by whether the options are shown,
        // and the expert or normal height key by the mode.
        const std::string key = std::string(Profile.KeyPrefix) + (CheckBox1.Checked ? "W2" : "W1");
        const char* hkey = CheckBox10.Checked ? Profile.ExpertHeightKey : Profile.HeightKey;
        // The opening text must stay identical to the one tested below. If they differ, no size
        // line is recognised and each step of a resize adds another line to the log.
        const std::string line = "FMO Control Panel       " + key + " : " + IntToStr(width) + "        " + hkey +
                                 " : " + IntToStr(height);
        // Only a size line gives way to the next one; any other last line
        // (a result, an error) stays.
        const auto& lines = s_.log.Lines();
        if (Profile.SizeLineEveryResize && !lines.empty() && lines.back().starts_with("FMO Control Panel       "))
            s_.log.ReplaceLast(line);
        else
            s_.log.Add(line);
    }
    // Profiles that do not keep widths stop here. For the others the new width goes to the copy
    // for the current layout, so the other layout's width is untouched.
    if (!Profile.KeepsWidths) return;
    (CheckBox1.Checked ? PanelW2 : PanelW1) = width;
}

void FmoPanelForm::CheckBox10Click() {
    ExpertMode = CheckBox10.Checked;
    Height = s_.Set.*(ExpertMode ? Profile.ExpertH : Profile.H);
    ++SizeRequests;
    SetEnabled({&Button22, &Button23, &Button24, &ComboBox19}, ExpertMode, kWaitsForExpertMode);
    if (Profile.NonBondedGroupOnlyInExpertMode) GroupBox10Visible = ExpertMode;
}

void FmoPanelForm::RadioGroup2Click() {
    // Unchecked before it goes grey, so that combining GLY cannot stay switched on where the user
    // can no longer change it. Checked is set directly, which runs no click handler.
    if (RadioGroup2.ItemIndex == 0) CheckBox16.Checked = false;
    CheckBox16.EnableFor(RadioGroup2.ItemIndex != 0, kWaitsForLargerFragments);
}

void FmoPanelForm::RadioGroup4Click() { s_.View.PickAtomsNotBonds = RadioGroup4.ItemIndex == 0; }

// ---- events ---------------------------------------------------------------------------

void FmoPanelForm::UserEdit(EditCtl& edit, std::string text) {
    // The session copies are taken before the text is moved into the edit box; after the move the
    // string can no longer be relied on.
    if (&edit == &Edit3) Bda() = text;
    if (&edit == &Edit4) Baa() = text;
    edit.Text = std::move(text);
}

void FmoPanelForm::RadioGroupClicked(RadioGroupCtl& group) {
    if (&group == &RadioGroup2) RadioGroup2Click();
    else if (&group == &RadioGroup4) RadioGroup4Click();
    else RunOptionRule(*this, group);
}

void FmoPanelForm::UserClick(RadioGroupCtl& group, int index) {
    // The index is stored first because the handlers read it from the group. Unlike SetItemIndex,
    // this runs the handler even when the same item is clicked again.
    group.ItemIndex = index;
    RadioGroupClicked(group);
}

void FmoPanelForm::SetItemIndex(RadioGroupCtl& group, int index) {
    // An index of -1 clears the choice. For a group of two items, 2 is out of range and ignored.
    // Returning when nothing changes also ends a cascade: two rules that set each other's group
    // stop once both values have settled.
    if (index < -1 || index >= int(group.Items.size()) || group.ItemIndex == index) return;
    group.ItemIndex = index;
    RadioGroupClicked(group);
}

void FmoPanelForm::Clicked(CheckBoxCtl& box) {
    // The handlers read box.Checked, so the new state must be in place before this is called.
    if (&box == &CheckBox1) CheckBox1Click();
    else if (&box == &CheckBox10) CheckBox10Click();
    else RunOptionRule(*this, box);
}

// The result is ignored: a list without a rule in the profile simply keeps its new selection.
void FmoPanelForm::Changed(ComboBoxCtl& box) { RunOptionRule(*this, box); }

void FmoPanelForm::RunAction(PanelAction action, const ButtonCtl& button) {
    if (action) action(*this);
    else s_.log.Add("\"" + button.Caption + "\" of the " + Caption + " is not built yet.");
}

// Reached from Button10 and from a bond clicked in the view. Button10 is passed only so that its
// caption can appear in the log if the profile has no such action.
void FmoPanelForm::ManualDefineFP() { RunAction(Profile.Actions.ManualDefineFP, Button10); }

void FmoPanelForm::Click(ButtonCtl& b) {
    // A grey button does nothing, so the enabled states set by InitStep and DefineDomain are what
    // enforce the order of the steps. Buttons are recognised by address, so b must be this form's
    // own member and not a copy.
    if (!b.Enabled) return;
    const PanelActions& a = Profile.Actions;
    if (&b == &Button7) Button7Click();
    else if (&b == &Button2) Button2Click();
    else if (&b == &Button24) Button24Click();
    else if (&b == &Button22) Button22Click();
    else if (&b == &Button23) Button23Click();
    else if (&b == &Button4) RunAction(a.Peptide, b);
    else if (&b == &Button1) RunAction(a.Nucleotide, b);
    else if (&b == &Button13) RunAction(a.Saccharide, b);
    else if (&b == &Button14) RunAction(a.Skip, b);
    else if (&b == &Button3) Button3Click();
    else if (&b == &Button8) RunAction(a.MakeInput, b);
    else if (&b == &Button10) ManualDefineFP();
    else if (&b == &Button11) RunAction(a.ManualUndefineFP, b);
    else if (&b == &Button15) RunAction(a.Exchange, b);
    else if (&b == &Button5) RunAction(a.LoadDef, b);
    else if (&b == &Button6) RunAction(a.SaveDef, b);
    else if (&b == &Button16) RunAction(a.DefineNbf, b);
    else if (&b == &Button17) RunAction(a.UndefineNbf, b);
    else if (&b == &Button18) RunAction(a.LoadNbf, b);
    else if (&b == &Button19) RunAction(a.SaveNbf, b);
    else if (&b == &Button20) RunAction(a.LoadRsq, b);
    else if (&b == &Button21) Button21Click(*this);
}

// ---- the held panel ---------------------------------------------------------------------

FmoPanelForm* OpenFmoPanel(Session& s, std::string_view formName) {
    // An unknown form name gives null. If a panel is already open it is returned as it is, even
    // when formName asks for another version, so a session never holds two open panels. The
    // session owns the form; the returned pointer is valid only until the panel is released or
    // replaced.
    const PanelProfile* profile = ProfileForForm(formName);
    if (!profile) return nullptr;
    if (s.Fmo.Panel && !s.Fmo.Panel->Closed) return s.Fmo.Panel.get();
    auto f = std::make_shared<FmoPanelForm>(s, *profile);
    // The prefill replaces the constructor's defaults, such as "1" node and "64" MB. RadioGroup3
    // is set directly and not through SetItemIndex, so its rule does not run.
    const FmoPanelPrefill p = FmoPanelFor(s);
    f->Width = s.Set.*profile->W1;
    f->Height = s.Set.*profile->H;
    f->Top = s.Set.*profile->Top;
    f->Left = s.Set.*profile->Left;
    f->Edit2.Text = p.Edit2;
    f->Edit6.Text = p.Edit6;
    f->Edit7.Text = p.Edit7;
    f->Edit1.Text = p.Edit1;
    f->RadioGroup3.ItemIndex = p.RadioGroup3;
    s.Fmo.Panel = std::move(f);
    // Lets code that knows only the session close the panel.
    s.Fmo.ClosePanel = ReleaseFmoPanel;
    // A bond clicked in the view defines a fractioning point on the open panel.
    s.PickConsumers.ManualDefineFP[profile->Version] = [](Session& session) {
        // The panel is looked up at the time of the click and not captured, so the handler keeps
        // no form alive and does nothing once the panel is closed or gone.
        if (const auto& panel = session.Fmo.Panel; panel && !panel->Closed) panel->ManualDefineFP();
    };
    return s.Fmo.Panel.get();
}

void ReleaseFmoPanel(Session& s) {
    const std::shared_ptr<FmoPanelForm> held = s.Fmo.Panel;  // alive until its close returns
    // The session still points at the panel while it closes; the pointer is reset only afterwards.
    // A panel already closed by its Cancel button is just dropped.
    if (held && !held->Closed) held->FormClose();
    s.Fmo.Panel.reset();
}

}  // namespace vx
