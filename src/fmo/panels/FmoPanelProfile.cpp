/*
 * Builds the table that makes one panel form behave as four FMO versions, and looks rows up in it.
 * The rows are first written as literals, then completed by position with handlers, option tables,
 * rules and deck switches, so row order matters throughout the build. The finished table is
 * created once and handed out by reference. A lookup by version falls back to the first row, while
 * a lookup by form name can fail with null. The prefill combines the configured version's row with
 * the current settings and molecule to give a panel its opening place and values.
 */
#include "fmo/panels/FmoPanelForm.h"
#include "fmo/panels/FmoPanelProfile.h"

#include <filesystem>

#include "common/Text.h"
#include "fmo/deck/Fmo41InputWriter.h"
#include "fmo/panels/Fmo41Panel.h"
#include "fmo/panels/FmoInputOptions.h"
#include "fmo/deck/FmoInputWriter.h"
#include "fmo/panels/FmoOptionRules.h"
#include "fmo/fragments/AutomaticFinders.h"
#include "fmo/fragments/FmoFiles.h"
#include "fmo/fragments/ManualPoints.h"
#include "session/Session.h"

namespace vx {

namespace {

std::vector<std::string> SizesOneToSix() { return {"1", "2", "3", "4", "5", "6"}; }

// Later statements address the rows by index: 0 is 5.5, 1 is 5.4, 2 is 5.3 and 3 is 4.1. A row
// inserted or moved here shifts those indices, and the front row is also the fallback of
// ProfileForVersion. The designated initializers must keep the declaration order of PanelProfile.
std::vector<PanelProfile> MakeProfiles() {
    std::vector<PanelProfile> rows;
    // The &Settings:: entries are pointers to members, not values: a reader applies them to a
    // Settings object, so the table stays valid when the settings change. H and ExpertH name the
    // same member here, so expert mode has no height of its own.
    rows.push_back({.Version = "5.5", .FormName = "Form156", .Caption = "FMO 5.5 (Gamess)  Control Panel ",
                    .KeyPrefix = "F156_", .W1 = &Settings::F156_W1, .W2 = &Settings::F156_W2,
                    .H = &Settings::F156_H, .ExpertH = &Settings::F156_H, .HeightKey = "F156_H",
                    .ExpertHeightKey = "F156_H", .Top = &Settings::F156_T, .Left = &Settings::F156_L,
                    .KeepsWidths = true, .Dftb = DftbChoice::ThreeSets, .DetachCaption = "Detach at N-Terminus ",
                    .DetachChecked = true, .ResetsNewerLists = true, .ReportsIsolatedAtom = true,
                    .DefineDomainWorkingLine = false, .NonBondedGroupOnlyInExpertMode = false,
                    .FragmentSizeCaption = " Fragment Size (*) ", .FragmentSizes = SizesOneToSix(), .IntrafragmentCheck = true, .ActiveFragments = true, .OptionsAfterDefinition = true,
                    .ResidueIndat = true, .LogsNameCounts = false, .Actions = {}, .Contiguous = ContiguousStep::EachRun});
    rows.push_back({.Version = "5.4", .FormName = "Form154", .Caption = "FMO 5.4 (Gamess)  Control Panel ",
                    .KeyPrefix = "F154_", .W1 = &Settings::F154_W1, .W2 = &Settings::F154_W2,
                    .H = &Settings::F154_H, .ExpertH = &Settings::F154_H, .HeightKey = "F154_H",
                    .ExpertHeightKey = "F154_H", .Top = &Settings::F154_T, .Left = &Settings::F154_L,
                    .KeepsWidths = true, .Dftb = DftbChoice::TwoSets, .DetachCaption = "Detach at N-Terminus ",
                    .DetachChecked = false, .ResetsNewerLists = true, .ReportsIsolatedAtom = true,
                    .DefineDomainWorkingLine = false, .NonBondedGroupOnlyInExpertMode = false,
                    .FragmentSizeCaption = " Fragment Size (*) ", .FragmentSizes = SizesOneToSix(), .IntrafragmentCheck = true, .ActiveFragments = true, .OptionsAfterDefinition = true,
                    .ResidueIndat = false, .LogsNameCounts = false, .Actions = {}, .Contiguous = ContiguousStep::EachRun});
    // Differs from the 5.4 row in its DFTB choice, taken from the settings, and in keeping the
    // contiguous pair list until the reset instead of emptying it at every run.
    rows.push_back({.Version = "5.3", .FormName = "Form103", .Caption = "FMO 5.3 (Gamess)  Control Panel ",
                    .KeyPrefix = "F103_", .W1 = &Settings::F103_W1, .W2 = &Settings::F103_W2,
                    .H = &Settings::F103_H, .ExpertH = &Settings::F103_H, .HeightKey = "F103_H",
                    .ExpertHeightKey = "F103_H", .Top = &Settings::F103_T, .Left = &Settings::F103_L,
                    .KeepsWidths = true, .Dftb = DftbChoice::FromSettings,
                    .DetachCaption = "Detach at N-Terminus ", .DetachChecked = false, .ResetsNewerLists = true,
                    .ReportsIsolatedAtom = true, .DefineDomainWorkingLine = false,
                    .NonBondedGroupOnlyInExpertMode = false, .FragmentSizeCaption = " Fragment Size (*) ",
                    .FragmentSizes = SizesOneToSix(), .IntrafragmentCheck = true, .ActiveFragments = true, .OptionsAfterDefinition = true,
                    .ResidueIndat = false, .LogsNameCounts = false, .Actions = {}, .Contiguous = ContiguousStep::KeptUntilReset});
    // Unlike the other rows, this one has separate normal and expert heights (F140_H1, F140_H2)
    // and overrides several members that the others leave at their defaults.
    rows.push_back({.Version = "4.1", .FormName = "Form140", .Caption = "FMO 4.1 (Gamess)  Control Panel",
                    .KeyPrefix = "F140_", .W1 = &Settings::F140_W1, .W2 = &Settings::F140_W2,
                    .H = &Settings::F140_H1, .ExpertH = &Settings::F140_H2, .HeightKey = "F140_H1",
                    .ExpertHeightKey = "F140_H2", .Top = &Settings::F140_T, .Left = &Settings::F140_L,
                    .KeepsWidths = false, .Dftb = DftbChoice::None, .DetachCaption = "Detach at N-Terminus",
                    .DetachChecked = false, .ResetsNewerLists = false, .ReportsIsolatedAtom = false,
                    .DefineDomainWorkingLine = true, .NonBondedGroupOnlyInExpertMode = true,
                    .FragmentSizeCaption = " Fragment Size ",
                    .FragmentSizes = {"1 Residue per Fragment", "2 Residues per Fragment"}, .IntrafragmentCheck = false, .ActiveFragments = false, .OptionsAfterDefinition = false,
                    .ResidueIndat = false, .LogsNameCounts = true, .Actions = {},
                    .ExpertBdaRules = false, .UnsupportedBdaText = ") is nsupported element for BDA.",
                    .DefHeader = "FMO fragment definition file created by ",
                    .Contiguous = ContiguousStep::None});
    // Every row starts with empty Actions; this loop gives all four the shared handlers. MakeInput
    // is set further down, because the 4.1 panel uses another writer.
    for (PanelProfile& row : rows) {
        AddManualPointActions(row.Actions);
        AddFmoFileActions(row.Actions);
        // The automatic finders are one handler each for every panel.
        row.Actions.Peptide = PeptideButton4Click;
        row.Actions.Nucleotide = NucleotideButton1Click;
        row.Actions.Saccharide = SaccharideButton13Click;
        row.Actions.Skip = SkipButton14Click;
    }
    // Only the 5.5 row turns this on; the other three keep the default of false.
    rows[0].ConventionalNucleotide = true;
    rows[3].BaseBreakCaption = "Break Base";
    rows[3].NucleotideEmptiesUnsupported = true;
    // The 5.5 panel's input options and its input writer.
    rows[0].Options = FmoOptionRows55;
    rows[0].Actions.MakeInput = [](FmoPanelForm& f) { MakeFmoInput(f); };
    // The 5.4 and 5.3 panels: their own option tables, the same rules with
    // their own steps.
    rows[1].Options = FmoOptionRows54;
    rows[2].Options = FmoOptionRows53;
    // The pointers into the vector stay valid because no row is added after this point; a
    // push_back during such a loop could reallocate and leave them dangling.
    for (PanelProfile* row : {&rows[0], &rows[1], &rows[2]}) row->Rules = FmoOptionRules5x;
    // The 5.5 row keeps the RuleSteps defaults, so the shared 5.x rules branch on these flags
    // rather than on a version.
    for (PanelProfile* row : {&rows[1], &rows[2]}) {
        row->Steps.ScreeningByRunType = false;
        row->Steps.ExactGradientForMotion = false;
        row->Steps.ThreeBodyClearsPieda = true;
    }
    rows[2].Steps.DispersionRefillSelectsNone = false;
    // The 5.4 and 5.3 decks: the writer of the 5.5 panel with their rows.
    for (PanelProfile* row : {&rows[1], &rows[2]}) {
        row->Actions.MakeInput = [](FmoPanelForm& f) { MakeFmoInput(f); };
        // A reference, so the assignments below change the row's own Deck and not a copy.
        DeckSteps& d = row->Deck;
        d.HasForce = d.HasGrid = d.HasPdb = false;
        d.HasDftbDirectScf = false;
        d.HasFemtosecondMd = false;
        d.HasLongDftb = false;
        d.HasOptfmoBlock = false;
        d.PcmPartialModpar = " MODPAR=9";
        d.HasOutputModpar = d.HasRunPrintLevel = false;
        d.HasCcdCode = false;
        d.HasWideSeparator = false;
    }
    // Set after the shared loop because it applies to 5.3 alone: 5.4 keeps the defaults of these
    // two switches.
    rows[2].Deck.HasDftbParam = false;
    rows[2].Deck.HasDftbSk = true;
    // The 4.1 panel: its own options, rules and writer.
    rows[3].Options = FmoOptionRows41;
    rows[3].Rules = FmoOptionRules41;
    rows[3].Actions.MakeInput = [](FmoPanelForm& f) { MakeFmo41Input(f); };
    rows[3].SizeLineEveryResize = true;
    rows[3].WaterSwitchesSolvent = false;
    return rows;
}

}  // namespace

// The local static is built on the first call and never changed afterwards, so references and
// pointers to rows hold for the rest of the run. FmoPanelForm relies on this, as it stores its
// profile by reference.
const std::vector<PanelProfile>& PanelProfiles() {
    static const std::vector<PanelProfile> rows = MakeProfiles();
    return rows;
}

// The match is exact: "5.4" finds its row, while "5.40" or an empty string ends at the fallback.
const PanelProfile& ProfileForVersion(std::string_view version) {
    for (const PanelProfile& p : PanelProfiles())
        if (version == p.Version) return p;
    return PanelProfiles().front();
}

// An unknown name gives null rather than a default row, so callers must test the result, as
// ShowFmoPanel does before it opens a window.
const PanelProfile* ProfileForForm(std::string_view formName) {
    for (const PanelProfile& p : PanelProfiles())
        if (formName == p.FormName) return &p;
    return nullptr;
}

// Only reads the session. Width comes from W1, the width without the input options, and Height
// from H, not ExpertH.
FmoPanelPrefill FmoPanelFor(const Session& s) {
    const Settings& t = s.Set;
    const PanelProfile& row = ProfileForVersion(t.FMOVersion);
    FmoPanelPrefill p;
    p.FormName = row.FormName;
    p.Width = t.*row.W1;
    p.Height = t.*row.H;
    p.Top = t.*row.Top;
    p.Left = t.*row.Left;
    p.Edit2 = std::filesystem::path(s.Load.CurrentFileName).filename().string();
    p.Edit6 = IntToStr(t.NumNodes);
    p.Edit7 = IntToStr(t.NumCPU);
    p.Edit1 = IntToStr(t.MemPerNode);
    // The limit is exclusive: 500 atoms keep the default index 2, 501 select index 1.
    if (s.Mol.MaxAtmNum > 500) p.RadioGroup3 = 1;
    return p;
}

}  // namespace vx
