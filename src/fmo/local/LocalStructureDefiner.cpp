/*
 * Keeps the state of the local structure definer, where up to four structures are chosen by atom
 * range or by FMO fragment range and the charge, name, layer and active flag of a fragment are
 * edited. User events enter through Click, Clicked, Changed and UserClick, which find the control
 * by its address and pass it to a handler; the handlers write to s.Fmo, s.Scene and the atom marks
 * in s.Mol and then mostly ask for a repaint. OpenLocalDefiner installs the hooks through which
 * other windows reach the form, and FormClose takes them away again.
 */
#include "fmo/local/LocalStructureDefiner.h"

#include <algorithm>
#include <filesystem>

#include "common/FileText.h"
#include "fmo/panels/FmoOptionRules.h"
#include "fmo/fragments/FragmentDefinition.h"
#include "fmo/local/FragmentOptimiser.h"
#include "fmo/local/LocalStructures.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kNoFragmentNotice =
    "<<< NO FMO fragment is defined. >>>\r\n\r\nFind group member in each fragment.";
constexpr const char* kNameRule = "A fragment name has 1 to 8 characters without blanks or commas.";

// Returns the stored marks themselves, so a caller that writes to the result changes what belongs
// to viewer n. A number other than 1 to 3 lands on viewer 4.
std::vector<bool>& Members(Session& s, int n) {
    switch (n) {
        case 1: return s.Mol.LSV1FragMember;
        case 2: return s.Mol.LSV2FragMember;
        case 3: return s.Mol.LSV3FragMember;
        default: return s.Mol.LSV4FragMember;
    }
}

// The count and the lists can disagree, so the smaller one is used: NumFrag 5 with 3 lists gives
// 3, and a negative NumFrag gives 0. An index below the result is valid for FMO_Frag, while the
// charge, name, layer and active arrays may be shorter and are tested on their own.
int FragmentCount(const Session& s) { return std::min(std::max(s.Fmo.NumFrag, 0), int(s.Fmo.FMO_Frag.size())); }

void Setup(ComboBoxCtl& c, const char* name, const char* caption) {
    c.Name = name;
    c.Caption = caption;
}
void Setup(CheckBoxCtl& c, const char* name, const char* caption, bool checked, const char* greyFor = nullptr) {
    c.Name = name;
    c.Caption = caption;
    c.Checked = checked;
    // Without a greyFor text the box starts enabled; with one it starts grey and shows that text
    // as the reason.
    c.EnableFor(!greyFor, greyFor ? greyFor : "");
}

// What the definer's grey controls wait for.
constexpr const char* kWaitsForFragmentMode =
    "Waits for \"by FMO Fragment\" of \"Define Local Structure\", with an FMO fragmentation of the model.";
constexpr const char* kWaitsForAtomMode = "Waits for \"by Atom Number\" of \"Define Local Structure\".";
constexpr const char* kWaitsForFirstViewer =
    "Waits for \"by FMO Fragment\" with Local Structure Viewer # 1 open (FMO > Local Structure Viewers > # 1).";
constexpr const char* kWaitsForFragmentSync =
    "Waits for \"by FMO Fragment\" with Local Structure Viewer # 1 open and its \"Sync.\" checked.";

// The range lists of viewer `n` (its atoms, or its fragments) wait for it.
std::string RangeWhy(int box) {
    // Boxes 1 to 8 hold atom ranges and 9 to 16 fragment ranges, two per viewer. Box 13 gives (12
    // % 8) / 2 + 1 = 3, the "from" box of viewer 3.
    const int n = ((box - 1) % 8) / 2 + 1;
    const std::string viewer = "Local Structure Viewer # " + std::to_string(n) +
                               " open (FMO > Local Structure Viewers > # " + std::to_string(n) + ")";
    return box <= 8 ? "Waits for \"by Atom Number\" with " + viewer + "."
                    : "Waits for \"by FMO Fragment\" with " + viewer + ".";
}
void Setup(FormControl& c, const char* name, const char* caption) {
    c.Name = name;
    c.Caption = caption;
}

// The name of the edit or measurement mode checked in the main window.
std::string ModeLabel(const Session& s) {
    static constexpr std::pair<const char*, const char*> kModes[] = {
        {"MoveAtom", "Move Atom"},
        {"DeleteAtom", "Delete Atom"},
        {"ChangeAtom", "Change Atom"},
        {"AddHydrogen", "Add Hydrogen"},
        {"MakeBond", "Make Bond"},
        {"DeleteBond", "Delete Bond"},
        {"MoveGroupAlongBond1", "Move G. along B."},
        {"MoveGroupwithAngleChange1", "Move G. with Ang. Ch."},
        {"RotateGroupAroundBond1", "Rotate G. around B."},
        {"ModifyBondLength1", "Modify Bond Length"},
        {"ModifyBondAngle1", "Modify Bond Angle"},
        {"ModifyDihedralAngle", "Modify Dihedral Angle"},
        {"InteratomicDistance1", "Measure Distance"},
        {"BondAngle1", "Measure Bond Angle"},
        {"DihedralAngle1", "Measure Dihedral Angle"},
    };
    // The first checked entry wins; with none checked the label of a default ModePanel is used.
    for (const auto& [item, label] : kModes)
        if (s.Menu.Checked(item)) return label;
    return ModePanel{}.Label;
}

bool ValidName(const std::string& name) {
    // The length is counted in bytes, so a character outside ASCII can take more than one of the
    // eight.
    return !name.empty() && name.size() <= 8 && name.find_first_of(" \t,") == std::string::npos;
}

void LogEdit(Session& s, const std::string& fragment, const char* what) {
    s.log.Add("Fragment  #" + fragment + " : " + what + " was Modified");
}

// The viewers' open flags; their refresh, centring and close through the
// session's hooks.
bool LocalViewerOpen(const Session& s, int n) { return n >= 1 && n <= 4 && s.Fmo.LSVRanges[size_t(n - 1)].Open; }

void RefreshLocalViewer(Session& s, int n) {
    // The hook is optional; without it the refresh is silently left out.
    if (s.Fmo.DefinerCalls.RefreshLocalViewer) s.Fmo.DefinerCalls.RefreshLocalViewer(s, n);
}

void MoveSelectedAtomsToCenter(Session& s, int n) {
    if (s.Fmo.MoveSelectedAtomsToCenter) s.Fmo.MoveSelectedAtomsToCenter(s, n);
}

// TForm105.RefreshLSV: every open viewer refreshed, 1 to 4.
void RefreshOpenLocalViewers(Session& s) {
    for (int n = 1; n <= 4; ++n)
        if (LocalViewerOpen(s, n)) RefreshLocalViewer(s, n);
}

// "Execute" of the optimisation window follows the mode and viewer 1; a run
// under way keeps its buttons.
void SetFragOptExecute(Session& s) {
    FragmentOptimisationForm* o = FragOptForm(s);
    if (o && !o->Running) o->Button4Enabled = FragOptExecuteAllowed(s);
}

// The definer's hooks for the windows of other areas.
void ResetFragMemHook(Session& s) {
    // The form is looked up at the moment of the call, so the hook does nothing once the definer
    // is closed.
    if (LocalDefinerForm* f = DefinerForm(s)) f->Reset_FragMem_1234();
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------

LocalDefinerForm::LocalDefinerForm(Session& s) : s_(s) {
    static const char* const kRangeCaptions[4] = {"From Atom #", "To Atom #", "From Frag. #", "To Frag. #"};
    for (int k = 1; k <= 16; ++k) {
        ComboBoxCtl& c = ComboBox(k);
        c.Name = "ComboBox" + std::to_string(k);
        // The first term picks atoms or fragments and the second "from" or "to": k = 11 gives 2 +
        // 0, "From Frag. #", and k = 12 gives 2 + 1, "To Frag. #".
        c.Caption = kRangeCaptions[(k <= 8 ? 0 : 2) + (k - 1) % 2];
        // All sixteen boxes start grey. ViewerOpened and RadioGroup1Click enable those whose
        // viewer is open.
        c.EnableFor(false, RangeWhy(k));
        c.Text = k <= 8 ? "1" : "0";
    }
    ComboBox(1).Hint = "You can select combo box item by Mouse Wheel Scroll.";
    Setup(CheckBox2, "CheckBox2", "Sync.", true);
    Setup(CheckBox4, "CheckBox4", "Sync.", true);
    Setup(CheckBox5, "CheckBox5", "Sync.", true);
    Setup(CheckBox6, "CheckBox6", "Sync.", true);
    Setup(Label1, "Label1", "[ 1 ]");
    Label1.Color = 0x0000FF;
    Setup(Label2, "Label2", "[ 2 ]");
    Label2.Color = 0x00FF00;
    Setup(Label3, "Label3", "[ 3 ]");
    Label3.Color = 0x00FFFF;
    Setup(Label4, "Label4", "[ 4 ]");
    Label4.Color = 0xFF00FF;
    RadioGroup1.Name = "RadioGroup1";
    RadioGroup1.Caption = " Define Local Structure ";
    RadioGroup1.Items = {"by Atom Number", "by FMO Fragment"};
    RadioGroup1.Columns = 2;
    RadioGroup1.ItemIndex = 0;
    Setup(CheckBox1, "CheckBox1", "Show Attached Hydrogen", false);
    Setup(CheckBox3, "CheckBox3", "Show Numeric Labels", true);
    Setup(CheckBox8, "CheckBox8", "Show Local Box", true);
    Setup(CheckBox9, "CheckBox9", "Show Fractioning Point Box", true);
    Setup(CheckBox10, "CheckBox10", "Make the Unselected Part Transparent", false);
    Setup(CheckBox11, "CheckBox11", "Rainbow Fragment with", false, kWaitsForFragmentMode);
    Setup(ComboBox20, "ComboBox20", "Colors");
    ComboBox20.SetItems(NumberItems(2, 16));
    ComboBox20.SelectText("7");
    ComboBox20.EnableFor(false, kWaitsForFragmentMode);
    Setup(CheckBox13, "CheckBox13", "Show Active Fragment", true);
    Setup(CheckBox14, "CheckBox14", "Show Polarizable Buffer", true);
    Setup(CheckBox15, "CheckBox15", "Show Simple Optimization Panel", false);
    Setup(Edit1, "Edit1", "Estimated Fragment Charge");
    Setup(Button1, "Button1", "Modify Fragment Charge");
    Setup(Edit2, "Edit2", "Fragment Name");
    Edit2.Hint = "Up to 8 characters long";
    Setup(Button2, "Button2", "Modify Fragment Name");
    Setup(Edit7, "Edit7", "Fragment Layer ( 1: Low, 2: High )");
    Setup(Button6, "Button6", "Modify Fragment Layer");
    Setup(Edit9, "Edit9", "Active Fragment ( 1: Active, 0:Frozen )");
    Setup(Button8, "Button8", "Modify Active Fragment");
    Setup(Button9, "Button9", "Set All the Active Fragment's Layer to High");
    Setup(Button7, "Button7", "Save LS as PDB");
    Setup(Button10, "Button10", "Set Polarizable Buffer");
    SetFragmentEditsEnabled(false);
    Edit9.EnableFor(false, kWaitsForFirstViewer);
    // The bars count whole steps, hundredths for ScrollBar1 and tenths for the other two: 10 shows
    // 0.1, 39 shows 3.9 and 62 shows 6.2. A changed start position needs its text changed with it.
    ScrollBar1.Position = 10;
    ScrollBar1.Edit = "0.1";
    ScrollBar2.Position = 39;
    ScrollBar2.Edit = "3.9";
    ScrollBar3.Position = 62;
    ScrollBar3.Edit = "6.2";

    // Must agree with the "7" selected in ComboBox20 above, since selecting it here does not go
    // through ComboBox20Change.
    s.Scene.LSVLabelMode = 7;
    s.Scene.LSVShowActiveFragment = CheckBox13.Checked;
    s.Scene.LSVShowPolarizableBuffer = CheckBox14.Checked;
    for (int k = 1; k <= 8; ++k) {
        ComboBox(k).SetItems(NumberItems(1, s.Mol.MaxAtmNum));
        ComboBox(k).Select(0);
    }
    Reset_FragMem_1234();
    s.Scene.LSVFragmentMode = false;
    s.Modes.DefinerPanel.Label = ModeLabel(s);
    s.Modes.LSVControlOpen = true;
    // The atom-to-fragment and atom-to-layer tables are derived from the fragment lists, so they
    // are rebuilt here to match the present model.
    s.Scene.AtomFragment = FirstFragmentOfAtoms(s.Fmo, s.Mol.MaxAtmNum);
    RefindAtomToLayer(s);
}

LocalDefinerForm* DefinerForm(Session& s) {
    LocalDefinerForm* f = s.Fmo.Form105.get();
    // A closed form may still be held by the session; callers get null for it, just as when there
    // is none.
    return f && !f->Closed ? f : nullptr;
}

LocalDefinerForm& OpenLocalDefiner(Session& s) {
    if (LocalDefinerForm* f = DefinerForm(s)) return *f;
    // The form has to be stored before the hooks can find it. They capture the session and not the
    // form, and ask DefinerForm at each call, so a closed or replaced form is not reached through
    // an old pointer. The session itself must outlive them.
    s.Fmo.Form105 = std::make_shared<LocalDefinerForm>(s);
    s.Fmo.Reset_FragMem_1234 = ResetFragMemHook;
    s.Modes.ResetComboBox1_8 = [](Session& ses) {
        if (LocalDefinerForm* f = DefinerForm(ses)) f->ResetComboBox1_8();
    };
    s.Modes.RefreshLSV = RefreshOpenLocalViewers;
    LocalDefinerLink& l = s.Fmo.Definer;
    l.ByFmoFragment = [&s] {
        const LocalDefinerForm* f = DefinerForm(s);
        return f && f->RadioGroup1.ItemIndex == 1;
    };
    l.FragmentItems = [&s] {
        LocalDefinerForm* f = DefinerForm(s);
        return f ? int(f->ComboBox(9).Items.size()) : 0;
    };
    l.SelectFragment = [&s](int viewer, int item) {
        if (LocalDefinerForm* f = DefinerForm(s)) f->SelectFragment(viewer, item);
    };
    l.CheckSyncBoxes = [&s] {
        if (LocalDefinerForm* f = DefinerForm(s)) {
            // Checks the sync boxes of viewers 1 and 2; CheckSyncBox1 below does so for viewer 1
            // alone.
            f->SetChecked(f->CheckBox2, true);
            f->SetChecked(f->CheckBox4, true);
        }
    };
    l.ChargeText = [&s] {
        const LocalDefinerForm* f = DefinerForm(s);
        return f ? f->Edit1.Text : std::string();
    };
    l.ShowChargeAndName = [&s](const std::string& charge, const std::string& name) {
        if (LocalDefinerForm* f = DefinerForm(s)) {
            f->Edit1.Text = charge;
            f->Edit2.Text = name;
        }
    };
    l.CheckSyncBox1 = [&s] {
        if (LocalDefinerForm* f = DefinerForm(s)) f->SetChecked(f->CheckBox2, true);
    };
    return *s.Fmo.Form105;
}

void ReleaseLocalDefiner(Session& s) {
    if (s.Fmo.Form105 && !s.Fmo.Form105->Closed) s.Fmo.Form105->FormClose(0, 0);
    s.Fmo.Form105.reset();
}

// ---- helpers --------------------------------------------------------------------------------

CheckBoxCtl& LocalDefinerForm::SyncBox(int n) {
    // The control numbers do not follow the viewer numbers: CheckBox3 is a display option, so
    // viewers 1 to 4 use boxes 2, 4, 5 and 6.
    switch (n) {
        case 1: return CheckBox2;
        case 2: return CheckBox4;
        case 3: return CheckBox5;
        default: return CheckBox6;
    }
}

int LocalDefinerForm::EditedFragment() const {
    // Gives a 0-based index, or -1 when nothing is selected or the box lists more fragments than
    // are stored. The edit handlers test for a negative result before they write.
    const int i = Range[8].ItemIndex;
    return i >= 0 && i < FragmentCount(s_) ? i : -1;
}

void LocalDefinerForm::ShowFragmentValues(int i) {
    const FmoState& f = s_.Fmo;
    if (i < 0 || i >= FragmentCount(s_)) return;
    const size_t k = size_t(i);
    // Each array is tested by itself, so a value that is missing for this fragment shows as an
    // empty box while the others are still filled.
    Edit1.Text = k < f.FMO_Charge.size() ? IntToStr(f.FMO_Charge[k]) : "";
    Edit2.Text = k < f.FMO_FragName.size() ? f.FMO_FragName[k] : "";
    Edit7.Text = k < f.FMO_FragLayer.size() ? IntToStr(f.FMO_FragLayer[k]) : "";
    Edit9.Text = k < f.FMO_ActiveFrag.size() ? IntToStr(f.FMO_ActiveFrag[k]) : "";
}

void LocalDefinerForm::SetFragmentEditsEnabled(bool on) {
    // Covers charge, name and layer, which need one single fragment in viewer 1 and so depend on
    // its "Sync.". Button8 is not part of this group.
    EnableFor({&Button1, &Button2, &Button6}, on, kWaitsForFragmentSync);
}

void LocalDefinerForm::Centre(int n) {
    MoveSelectedAtomsToCenter(s_, n);
    s_.FormPaint();
}

// ---- ranges ---------------------------------------------------------------------------------

void LocalDefinerForm::RangeChange(int box) {
    if (box < 1 || box > 16) return;
    const bool fragments = box > 8;
    // Works out the viewer and its pair of boxes. For box 12: n = (11 % 8) / 2 + 1 = 2 and fromBox
    // = 8 + 4 - 1 = 11, so box 11 is "from", box 12 is "to" and the partner is box 11.
    const int n = ((box - 1) % 8) / 2 + 1;
    const int fromBox = (fragments ? 8 : 0) + 2 * n - 1;
    ComboBoxCtl& self = ComboBox(box);
    ComboBoxCtl& from = ComboBox(fromBox);
    ComboBoxCtl& to = ComboBox(fromBox + 1);
    ComboBoxCtl& partner = box == fromBox ? to : from;
    const int items = int(self.Items.size());
    int v = 0;
    // Text that is half typed, not a number or beyond the list changes nothing, so the last good
    // range stays in force.
    if (!TryStrToInt(Trim(self.Text), v) || v < 0 || v > items) return;
    const bool sync = SyncBox(n).Checked;
    int first = v, last = v;
    // With "Sync." the range is the one value just entered. Without it both boxes must hold
    // numbers; ends in reverse order are swapped for the stored range, so 7 and 3 give 3 to 7,
    // while the boxes keep their text.
    if (!sync && (!TryStrToInt(Trim(from.Text), first) || !TryStrToInt(Trim(to.Text), last))) return;
    if (first > last) std::swap(first, last);
    // A range from 0 names nothing, a range past the list nothing either.
    if (first < 1 || last > items) return;
    // Items start at 1 and indexes at 0, hence v - 1. The range test above has already ruled out v
    // = 0.
    if (sync) partner.Select(v - 1);
    if (!fragments) {
        s_.Fmo.LSVRanges[size_t(n - 1)].FirstAtom = first;
        s_.Fmo.LSVRanges[size_t(n - 1)].LastAtom = last;
    } else {
        // The edit boxes describe one fragment, so they follow viewer 1 only while its range is a
        // single value.
        if (n == 1 && sync) ShowFragmentValues(v - 1);
        s_.Fmo.LSVFragFirst[size_t(n - 1)] = first;
        s_.Fmo.LSVFragLast[size_t(n - 1)] = last;
        // The viewer's atom marks are renewed before Centre, which moves the view by the selected
        // atoms.
        MarkFragmentRange(s_.Fmo, s_.Mol.MaxAtmNum, first, last, Members(s_, n));
    }
    Centre(n);
}

void LocalDefinerForm::SelectFragment(int viewer, int item) {
    if (viewer < 1 || viewer > 4 || item < 0 || item >= int(ComboBox(9).Items.size())) return;
    // The item is 0-based, and the "from" boxes of the fragment ranges are 9, 11, 13 and 15 for
    // viewers 1 to 4.
    ComboBoxCtl& from = ComboBox(7 + 2 * viewer);
    from.Select(item);
    // "Sync." is forced on for the one call so that both ends become this fragment; otherwise the
    // old "to" value would stretch the range. The user's setting is put back afterwards.
    const bool sync = SyncBox(viewer).Checked;
    SyncBox(viewer).Checked = true;
    RangeChange(7 + 2 * viewer);
    SyncBox(viewer).Checked = sync;
}

void LocalDefinerForm::ViewerOpened(int n) {
    if (n < 1 || n > 4) return;
    ComboBox(2 * n - 1).Enabled = ComboBox(2 * n).Enabled = true;
    if (s_.Scene.LSVFragmentMode) ComboBox(2 * n + 7).Enabled = ComboBox(2 * n + 8).Enabled = true;
    // Viewer 1 alone enters into the rule of "Execute", so the other viewers leave that button as
    // it is.
    if (n == 1) SetFragOptExecute(s_);
}

void LocalDefinerForm::Reset_FragMem_1234() {
    const int nf = s_.Fmo.NumFrag;
    // Without fragments the lists keep their items; the atom marks below are still renewed.
    if (nf > 0)
        for (int k = 9; k <= 16; ++k) {
            ComboBox(k).SetItems(NumberItems(1, nf));
            ComboBox(k).Select(0);
        }
    // With a fragment present each viewer is set back to fragment 1. Without one the range passed
    // on is the empty 1 to 0, and the stored fragment range stays as it was.
    const int count = FragmentCount(s_) > 0 ? 1 : 0;
    for (int n = 1; n <= 4; ++n) {
        MarkFragmentRange(s_.Fmo, s_.Mol.MaxAtmNum, 1, count, Members(s_, n));
        if (count) s_.Fmo.LSVFragFirst[size_t(n - 1)] = s_.Fmo.LSVFragLast[size_t(n - 1)] = 1;
    }
}

void LocalDefinerForm::ResetComboBox1_8() {
    for (int k = 1; k <= 8; ++k) ComboBox(k).SetItems(NumberItems(1, s_.Mol.MaxAtmNum));
}

// ---- the mode -------------------------------------------------------------------------------

void LocalDefinerForm::SetItemIndex(int index) {
    // Does nothing when the mode is already set, unlike UserClick, which runs the handler each
    // time.
    if (RadioGroup1.ItemIndex == index) return;
    RadioGroup1.ItemIndex = index;
    RadioGroup1Click();
}

void LocalDefinerForm::RadioGroup1Click() {
    Session& s = s_;
    ModePanel& panel = s.Modes.DefinerPanel;
    if (RadioGroup1.ItemIndex == 0) {
        s.Scene.LSVFragmentMode = false;
        panel.ButtonEnabled = true;
        panel.FieldEnabled = {true, true, true, true};
        for (int k = 9; k <= 16; ++k) ComboBox(k).EnableFor(false, RangeWhy(k));
        CheckBox1.Enabled = true;
        EnableFor({&Edit1, &Edit2, &Edit7, &Edit9}, false, kWaitsForFirstViewer);
        SetFragmentEditsEnabled(false);
        for (int n = 1; n <= 4; ++n)
            if (LocalViewerOpen(s, n)) ComboBox(2 * n - 1).Enabled = ComboBox(2 * n).Enabled = true;
        CheckBox11.EnableFor(false, kWaitsForFragmentMode);
        // Clicked is not run by this assignment, so the scene flag behind the box is cleared
        // together with it.
        CheckBox11.Checked = false;
        s.Scene.ShowFMOFragments = false;
        ComboBox20.EnableFor(false, kWaitsForFragmentMode);
    } else {
        // Typed edits run by atom number only; measurements go on.
        int fields = 0;
        // A distance takes 2 atoms, an angle 3 and a dihedral 4. With "BondAngle1" checked the
        // first three fields are open and the fourth is shut; with no measurement checked all four
        // and the button are off.
        if (s.Menu.Checked("InteratomicDistance1")) fields = 2;
        else if (s.Menu.Checked("BondAngle1")) fields = 3;
        else if (s.Menu.Checked("DihedralAngle1")) fields = 4;
        panel.ButtonEnabled = fields > 0;
        for (int k = 0; k < 4; ++k) panel.FieldEnabled[size_t(k)] = k < fields;
        for (int k = 1; k <= 8; ++k) ComboBox(k).EnableFor(false, RangeWhy(k));
        CheckBox1.EnableFor(false, kWaitsForAtomMode);
        CheckBox1.Checked = false;
        s.Scene.LSVShowSelectedOnly = false;
        const int nf = s.Fmo.NumFrag;
        const size_t lists = s.Fmo.FMO_Frag.size();
        // Both the count and the lists are required. LSVFragmentMode is set in this branch alone,
        // so a refused switch leaves no trace of fragment mode.
        if (nf >= 1 && lists > 0) {
            s.Scene.LSVFragmentMode = true;
            if (LocalViewerOpen(s, 1)) {
                ComboBox(9).Enabled = ComboBox(10).Enabled = true;
                MoveSelectedAtomsToCenter(s, 1);
                Edit1.Enabled = Edit2.Enabled = Edit7.Enabled = Edit9.Enabled = true;
                ShowFragmentValues(0);
                // The charge, name and layer buttons also need "Sync."; the edit boxes themselves
                // open without it.
                if (CheckBox2.Checked) SetFragmentEditsEnabled(true);
            }
            for (int n = 2; n <= 4; ++n)
                if (LocalViewerOpen(s, n)) ComboBox(2 * n + 7).Enabled = ComboBox(2 * n + 8).Enabled = true;
            CheckBox11.Enabled = true;
            CheckBox11.Checked = false;
            s.Scene.ShowFMOFragments = false;
            ComboBox20.Enabled = true;
        } else {
            // The notice and the warning appear for the first three refusals; after that the
            // switch is undone silently.
            if (MessageCounter < 3) {
                s.prompt().Message(kNoFragmentNotice);
                s.log.Add(nf == 0 && lists == 0 ? "Warning : NumFrag= 0 and Length(FMO_Frag)=0"
                          : nf <= 0          ? "Warning : NumFrag=0"
                                             : "Warning : Length(FMO_Frag)=0");
            }
            // Calls this handler again with index 0. That takes the atom branch, which restores
            // the controls, and cannot come back here, so the nesting is one level deep.
            SetItemIndex(0);
            ++MessageCounter;
        }
    }
    // Must follow the branches above, because the rule reads the LSVFragmentMode they have just
    // set.
    SetFragOptExecute(s);
    s.FormPaint();
}

void LocalDefinerForm::CheckBox2Click() {
    // Viewer 1 has to be open and the mode has to be by fragment; checking "Sync." in atom mode
    // leaves the edit buttons grey.
    SetFragmentEditsEnabled(CheckBox2.Checked && RadioGroup1.ItemIndex == 1 && LocalViewerOpen(s_, 1));
}

// ---- display options ------------------------------------------------------------------------

void LocalDefinerForm::ComboBox20Change() {
    const int v = IntValue(Trim(ComboBox20.Text));
    // The count divides the fragment numbers: only 2 .. 16 is taken.
    if (v < 2 || v > 16) return;
    s_.Scene.LSVLabelMode = v;
    s_.FormPaint();
}

void LocalDefinerForm::SetBar(ScrollBarCtl& bar, int position) {
    // A position that brings no change ends the call, so the handler and its repaint or refresh
    // are skipped.
    if (!bar.SetPosition(position)) return;
    if (&bar == &ScrollBar1) ScrollBar1Change();
    else if (&bar == &ScrollBar2) ScrollBar2Change();
    else if (&bar == &ScrollBar3) ScrollBar3Change();
}

void LocalDefinerForm::ScrollBar1Change() {
    s_.Scene.RefFragColor[3] = float(ScrollBar1.Position / 100.0);
    ScrollBar1.Edit = FloatToStr(ScrollBar1.Position / 100.0);
    s_.FormPaint();
}

void LocalDefinerForm::ScrollBar2Change() {
    // Keeps the upper limit at least 10 steps, that is 1.0, above the lower one. Moving this bar
    // to 58 with the other at 62 pushes that to 68, giving limits of 5.8 and 6.8. The pushed bar's
    // handler then finds a gap of 10 and does not push back.
    if (ScrollBar3.Position - ScrollBar2.Position < 10) SetBar(ScrollBar3, ScrollBar2.Position + 10);
    // Read after the push, since ScrollBar3Change may itself have moved this bar. The new limits
    // redraw viewer 1, but fragment layers change on Button10.
    MinD = ScrollBar2.Position / 10.0;
    ScrollBar2.Edit = FloatToStr(MinD);
    if (LocalViewerOpen(s_, 1)) RefreshLocalViewer(s_, 1);
}

void LocalDefinerForm::ScrollBar3Change() {
    // The same gap kept from the other side: moving this bar down to 45 with the lower one at 39
    // sets that to 35, so the limits become 3.5 and 4.5.
    if (ScrollBar3.Position - ScrollBar2.Position < 10) SetBar(ScrollBar2, ScrollBar3.Position - 10);
    MaxD = ScrollBar3.Position / 10.0;
    ScrollBar3.Edit = FloatToStr(MaxD);
    if (LocalViewerOpen(s_, 1)) RefreshLocalViewer(s_, 1);
}

// ---- fragment edits -------------------------------------------------------------------------

void RefindAtomToLayer(Session& s) {
    FmoState& f = s.Fmo;
    // Every atom starts in layer "1" and the atoms of layer 2 fragments are then raised. An atom
    // listed in two fragments therefore ends in "2" if either of them is in layer 2, whatever
    // their order.
    f.AtomFragLayer.assign(size_t(std::max(s.Mol.MaxAtmNum, 0)), "1");
    const auto members = FragmentAtomIndexes(f, s.Mol.MaxAtmNum);
    for (size_t k = 0; k < members.size() && k < f.FMO_FragLayer.size(); ++k)
        if (f.FMO_FragLayer[k] == 2)
            for (int a : members[k]) f.AtomFragLayer[size_t(a)] = "2";
    f.FMO_LayerLines = LayerLines(f.FMO_FragLayer);
}

void ModifyFragmentLayer(Session& s) {
    // The layer text is brought in line with the numbers before FmoLayersEdited is told of the
    // change. Callers alter FMO_FragLayer first and then come here.
    s.Fmo.FMO_LayerLines = LayerLines(s.Fmo.FMO_FragLayer);
    FmoLayersEdited(s);
    RefindAtomToLayer(s);
}

void LocalDefinerForm::Button1Click() {
    const int i = EditedFragment();
    const std::string t = Trim(Edit1.Text);
    // An empty box, no chosen fragment or a missing charge entry leaves everything as it is,
    // without a message.
    if (i < 0 || t.empty() || size_t(i) >= s_.Fmo.FMO_Charge.size()) return;
    s_.Fmo.FMO_Charge[size_t(i)] = IntValue(t);
    // The text lines are derived from the numbers and must be rebuilt with each edit, or the two
    // would disagree.
    s_.Fmo.FMO_ChargeLines = ChargeLines(s_.Fmo.FMO_Charge);
    LogEdit(s_, ComboBox(9).Text, "Charge");
}

void LocalDefinerForm::Button2Click() {
    const int i = EditedFragment();
    // A blank name is ignored without a message, while a bad one is explained below. The name is
    // not trimmed before it is checked, so " ab" is refused for its blank.
    if (i < 0 || Trim(Edit2.Text).empty() || size_t(i) >= s_.Fmo.FMO_FragName.size()) return;
    // FRGNAM is a list of blank- or comma-separated names of up to 8 characters.
    if (!ValidName(Edit2.Text)) {
        s_.prompt().Message(kNameRule);
        return;
    }
    s_.Fmo.FMO_FragName[size_t(i)] = Edit2.Text;
    s_.Fmo.FMO_FragNameLines = FragNameLines(s_.Fmo.FMO_FragName);
    LogEdit(s_, ComboBox(9).Text, "Name");
}

void LocalDefinerForm::Button6Click() {
    const int i = EditedFragment();
    if (i < 0) return;
    const std::string t = Trim(Edit7.Text);
    // Just "1" or "2" is stored. Other input puts "1" in the box but leaves the fragment's stored
    // layer unchanged.
    if ((t == "1" || t == "2") && size_t(i) < s_.Fmo.FMO_FragLayer.size()) {
        s_.Fmo.FMO_FragLayer[size_t(i)] = t == "2" ? 2 : 1;
        ModifyFragmentLayer(s_);
        LogEdit(s_, ComboBox(9).Text, "Layer");
    } else {
        s_.prompt().Message("Layer number should be 1 or 2.");
        Edit7.Text = "1";
        FmoLayersEdited(s_);
    }
    if (LocalViewerOpen(s_, 1)) s_.FormPaint();
}

void LocalDefinerForm::Button8Click() {
    const std::string t = Trim(Edit9.Text);
    // The text is checked before the fragment, so a wrong value is reported even when no fragment
    // is chosen.
    if (t != "1" && t != "0") {
        s_.prompt().Message("Active Fragment should be 0 or 1.");
        Edit9.Text = "0";
        return;
    }
    const int i = EditedFragment();
    if (i < 0) return;
    FmoState& f = s_.Fmo;
    const int nf = FragmentCount(s_);
    // Fragments without a flag so far are added as 0, frozen. The loops below index the flags by
    // fragment and need one for each.
    if (int(f.FMO_ActiveFrag.size()) < nf) f.FMO_ActiveFrag.resize(size_t(nf), 0);
    f.FMO_ActiveFrag[size_t(i)] = t == "1" ? 1 : 0;
    // The list is rebuilt from the flags, which keeps it in rising order and free of duplicates:
    // flags 0, 1, 1 give "2" and "3".
    f.FMO_ActiveFragList.clear();
    for (int k = 0; k < nf; ++k)
        if (f.FMO_ActiveFrag[size_t(k)] == 1) f.FMO_ActiveFragList.push_back(IntToStr(k + 1));
    f.FMO_ActiveFragLines = ActiveFragLines(f.FMO_ActiveFragList);
    LogEdit(s_, ComboBox(9).Text, "Active Frag");
    FmoLayersEdited(s_);
    // Refreshed before the active atoms are gathered from it. The table holds 1-based fragment
    // numbers, so atoms with a value of 0 belong to no fragment and are passed over.
    s_.Scene.AtomFragment = FirstFragmentOfAtoms(f, s_.Mol.MaxAtmNum);
    f.FMO_ActiveAtom.clear();
    for (int a = 1; a <= int(s_.Scene.AtomFragment.size()); ++a)
        if (const int k = s_.Scene.AtomFragment[size_t(a - 1)]; k > 0 && f.FMO_ActiveFrag[size_t(k - 1)] == 1)
            f.FMO_ActiveAtom.push_back(a);
    f.FMO_ActiveAtomLines = ActiveAtomLines(f.FMO_ActiveAtom);
    if (LocalViewerOpen(s_, 1)) s_.FormPaint();
}

void LocalDefinerForm::Button9Click() {
    FmoState& f = s_.Fmo;
    const int nf = FragmentCount(s_);
    if (nf <= 0) return;
    for (int k = 0; k < nf && size_t(k) < f.FMO_FragLayer.size(); ++k) {
        // The -1 stands for a fragment without a flag, whose layer is then left alone;
        // Button10Click puts such a fragment in layer 1.
        const int a = size_t(k) < f.FMO_ActiveFrag.size() ? f.FMO_ActiveFrag[size_t(k)] : -1;
        if (a == 1) f.FMO_FragLayer[size_t(k)] = 2;
        else if (a == 0) f.FMO_FragLayer[size_t(k)] = 1;
    }
    ModifyFragmentLayer(s_);
    s_.log.Add("Set fragment layer of all the active fragment to high.");
    // With "Sync." viewer 1 stands for one fragment, so its stored range and the "to" box are set
    // back to the "from" value and the edit boxes show the new layer.
    if (CheckBox2.Checked) {
        int v = 0;
        if (TryStrToInt(Trim(ComboBox(9).Text), v) && v >= 1 && v <= nf) {
            s_.Fmo.LSVFragFirst[0] = s_.Fmo.LSVFragLast[0] = v;
            ComboBox(10).Select(v - 1);
        }
        ShowFragmentValues(EditedFragment());
    }
    if (LocalViewerOpen(s_, 1)) s_.FormPaint();
}

// ---- local structure PDB and polarizable buffer -------------------------------------------------

void LocalDefinerForm::Button7Click() {
    Session& s = s_;
    const bool fragments = s.Scene.LSVFragmentMode;
    LocalStructureSelection sel;
    std::array<std::string, 4> from, to;
    for (int n = 1; n <= 4; ++n) {
        const size_t v = size_t(n - 1);
        sel.Open[v] = LocalViewerOpen(s, n);
        // For viewer 2 this is box 11 in fragment mode and box 3 in atom mode; the next box is the
        // "to" end.
        const int box = fragments ? 2 * n + 7 : 2 * n - 1;
        from[v] = ComboBox(box).Text;
        to[v] = ComboBox(box + 1).Text;
        if (fragments) {
            // In fragment mode RangeChange has already made the marks. In atom mode they are made
            // here from the stored range, cut to the model: 0 to 500 in a model of 120 atoms marks
            // 1 to 120.
            sel.Atoms[v] = Members(s, n);
        } else {
            const FmoState::LSVRange& r = s.Fmo.LSVRanges[v];
            sel.Atoms[v].assign(size_t(std::max(s.Mol.MaxAtmNum, 0)), false);
            for (int a = std::max(r.FirstAtom, 1); a <= std::min(r.LastAtom, s.Mol.MaxAtmNum); ++a)
                sel.Atoms[v][size_t(a - 1)] = true;
        }
    }
    // Attached hydrogens belong to atom mode, where CheckBox1 can be used.
    sel.AttachedHydrogens = !fragments && CheckBox1.Checked;
    const std::string stem = std::filesystem::path(s.Load.CurrentFileName).stem().string();
    // Built from the model's file name and the ranges on show, so "abc.pdb" leads to a proposal
    // that starts with "abc_LS_".
    const std::string proposed = stem + "_LS_" + LocalStructureTag(sel.Open, from, to, sel.AttachedHydrogens);
    const std::string name =
        SaveFileNameAskingOverwrite(s.prompt(), "Save Local Structure As PDB", "PDB file ( *.pdb )|*.pdb",
                                    InFolder(s.Load.LastDropFolder, proposed), "pdb");
    // No name means that nothing was chosen, and nothing is written or logged.
    if (name.empty()) return;
    bool dummy = false;
    const StringList lines = LocalStructurePdbLines(s.Mol, sel, dummy);
    if (!SaveLines(name, lines, "\r\n")) {
        s.log.Add("Error : cannot write " + name);
        return;
    }
    if (dummy) {
        const std::string rule(61, '#');
        s.log.Add(rule);
        s.log.Add("TER record (dummy atom) was deleted during Save As procedure.");
        s.log.Add("The structure shown is not changed.");
        s.log.Add(rule);
    }
}

void LocalDefinerForm::Button10Click() {
    Session& s = s_;
    FmoState& f = s.Fmo;
    const int nf = FragmentCount(s);
    // Layers are first set from the active flags alone. That drops fragments raised by an earlier
    // press, so narrower limits can shrink the buffer as well as widen it. A fragment without a
    // flag goes to layer 1.
    for (int k = 0; k < nf && size_t(k) < f.FMO_FragLayer.size(); ++k)
        f.FMO_FragLayer[size_t(k)] = size_t(k) < f.FMO_ActiveFrag.size() && f.FMO_ActiveFrag[size_t(k)] == 1 ? 2 : 1;
    // One entry per fragment, found with the limits set by ScrollBar2 and ScrollBar3. Marked
    // fragments join the active ones in layer 2.
    const std::vector<bool> buffer = PolarizableBuffer(f, s.Mol.AtomX, s.Mol.AtomY, s.Mol.AtomZ, MinD, MaxD);
    for (size_t k = 0; k < buffer.size() && k < f.FMO_FragLayer.size(); ++k)
        if (buffer[k]) f.FMO_FragLayer[k] = 2;
    // Renews both the atom layers and the layer text, which is why ModifyFragmentLayer is not
    // needed here.
    RefindAtomToLayer(s);
    FmoLayersEdited(s);
    if (LocalViewerOpen(s, 1)) s.FormPaint();
}

// ---- closing --------------------------------------------------------------------------------

void LocalDefinerForm::FormClose(int top, int left) {
    Session& s = s_;
    IniFile& multi = s.Ini("MultiDisp.ini");
    if (multi.WriteInteger("LSDefiner", "LSDefiner_T", top)) multi.WriteInteger("LSDefiner", "LSDefiner_L", left);
    // The viewers close while the hooks and mode flags are still in place, and DefinerForm still
    // finds this form because Closed is set at the end.
    for (int n = 1; n <= 4; ++n)
        if (LocalViewerOpen(s, n) && s.Fmo.DefinerCalls.CloseLocalViewer) s.Fmo.DefinerCalls.CloseLocalViewer(s, n);
    IniFile& winPos = s.Ini("WinPos.ini");
    if (winPos.WriteInteger("LSDefiner", "LSDefiner_T", top)) winPos.WriteInteger("LSDefiner", "LSDefiner_L", left);
    // A series of single-fragment optimisations stops after its running job;
    // the optimisation window closes with the definer (a run under way keeps
    // its form until the job ends).
    s.Fmo.FragOptRunning = true;
    if (FragmentOptimisationForm* o = FragOptForm(s)) {
        if (o->Running) o->FormClose();
        else ReleaseFragOptForm(s);
    }
    s.Modes.LSVControlOpen = false;
    s.Scene.LSVUnselectedTransparent = false;
    if (s.Fmo.DefinerCalls.ResetEditButtons) s.Fmo.DefinerCalls.ResetEditButtons(s);
    s.Scene.ShowFMOFragments = false;
    s.Scene.LSVShowSelectedOnly = false;
    s.Scene.LSVFragmentMode = false;
    // Empties every link function at once. An optimisation still under way tests each one before
    // calling it and so goes on without the definer.
    s.Fmo.Definer = {};
    s.Fmo.Reset_FragMem_1234 = nullptr;
    s.Modes.ResetComboBox1_8 = nullptr;
    s.Modes.RefreshLSV = nullptr;
    // From here DefinerForm gives null, though the object stays in s.Fmo.Form105 until it is
    // released or a new definer replaces it.
    Closed = true;
    s.FormPaint();
}

// ---- events ---------------------------------------------------------------------------------

void LocalDefinerForm::UserEdit(EditCtl& edit, std::string text) { edit.Text = std::move(text); }

void LocalDefinerForm::UserClick(RadioGroupCtl& group, int index) {
    // RadioGroup1 is the one group handled. Its handler runs even when the chosen index is the
    // current one.
    if (&group != &RadioGroup1) return;
    RadioGroup1.ItemIndex = index;
    RadioGroup1Click();
}

void LocalDefinerForm::Click(ButtonCtl& b) {
    // Controls are told apart by address, so the caller must pass the form's own member and not a
    // copy.
    if (&b == &Button1) Button1Click();
    else if (&b == &Button2) Button2Click();
    else if (&b == &Button6) Button6Click();
    else if (&b == &Button7) Button7Click();
    else if (&b == &Button8) Button8Click();
    else if (&b == &Button9) Button9Click();
    else if (&b == &Button10) Button10Click();
}

void LocalDefinerForm::Clicked(CheckBoxCtl& b) {
    SceneState& sc = s_.Scene;
    if (&b == &CheckBox2) return CheckBox2Click();
    if (&b == &CheckBox15) {
        // Unchecking just leaves a request in HideForm150; checking opens the window if the
        // program has it and otherwise logs a note.
        if (!b.Checked) HideForm150 = true;
        else if (s_.windows().HasForm("Form150")) s_.ShowForm("Form150");
        else s_.log.Add("Simple Optimization of FMO Fragment : this tool is not built yet.");
        return;
    }
    // Ties each plain display box to its scene flag, so a further option of this kind needs one
    // more row here.
    bool* flag = &b == &CheckBox1    ? &sc.LSVShowSelectedOnly
                 : &b == &CheckBox3  ? &sc.LocalViewerShowsSelection
                 : &b == &CheckBox8  ? &sc.ShowLocalBox
                 : &b == &CheckBox9  ? &sc.ShowFractioningPointBox
                 : &b == &CheckBox10 ? &sc.LSVUnselectedTransparent
                 : &b == &CheckBox11 ? &sc.ShowFMOFragments
                 : &b == &CheckBox13 ? &sc.LSVShowActiveFragment
                 : &b == &CheckBox14 ? &sc.LSVShowPolarizableBuffer
                                     : nullptr;
    // The sync boxes of viewers 2 to 4 end here: they have no scene flag, and RangeChange reads
    // their state when it needs it.
    if (!flag) return;
    *flag = b.Checked;
    // These two skip the repaint while viewer 1 is closed. The flag is stored already and holds
    // for the next paint.
    if ((&b == &CheckBox13 || &b == &CheckBox14) && !LocalViewerOpen(s_, 1)) return;
    s_.FormPaint();
}

void LocalDefinerForm::Changed(ComboBoxCtl& c) {
    if (&c == &ComboBox20) return ComboBox20Change();
    // Finds the box number from the address; RangeChange works out viewer, kind and end from that
    // number.
    for (int k = 1; k <= 16; ++k)
        if (&c == &ComboBox(k)) return RangeChange(k);
}

std::vector<ControlEntry> LocalDefinerForm::Controls() {
    using K = ControlKind;
    // The entries point into this form, so the list must not be used after the form is freed.
    std::vector<ControlEntry> out;
    const LabelCtl* labels[4] = {&Label1, &Label2, &Label3, &Label4};
    for (int n = 1; n <= 4; ++n) {
        const std::string box = "LS" + std::to_string(n);
        // The labels are members of this non-const form, so dropping the const that the array
        // added is allowed.
        out.push_back({const_cast<LabelCtl*>(labels[n - 1]), K::Label, box});
        out.push_back({&ComboBox(2 * n - 1), K::ComboBox, box});
        out.push_back({&ComboBox(2 * n), K::ComboBox, box});
        // Viewer 3, for instance, gets atom boxes 5 and 6 and fragment boxes 13 and 14, the same
        // numbering that RangeChange takes apart.
        out.push_back({&ComboBox(2 * n + 7), K::ComboBox, box});
        out.push_back({&ComboBox(2 * n + 8), K::ComboBox, box});
        out.push_back({&SyncBox(n), K::CheckBox, box});
    }
    out.push_back({&RadioGroup1, K::RadioGroup, "Mode"});
    for (CheckBoxCtl* c : {&CheckBox1, &CheckBox3, &CheckBox8, &CheckBox9, &CheckBox10, &CheckBox11})
        out.push_back({c, K::CheckBox, "Display"});
    out.push_back({&ComboBox20, K::ComboBox, "Display"});
    out.push_back({&CheckBox13, K::CheckBox, "Display"});
    out.push_back({&CheckBox14, K::CheckBox, "Display"});
    out.push_back({&CheckBox15, K::CheckBox, "Display"});
    out.push_back({&Edit1, K::Edit, "Fragment"});
    out.push_back({&Button1, K::Button, "Fragment"});
    out.push_back({&Edit2, K::Edit, "Fragment"});
    out.push_back({&Button2, K::Button, "Fragment"});
    out.push_back({&Edit7, K::Edit, "Fragment"});
    out.push_back({&Button6, K::Button, "Fragment"});
    out.push_back({&Edit9, K::Edit, "FDD"});
    out.push_back({&Button8, K::Button, "FDD"});
    out.push_back({&Button9, K::Button, "FDD"});
    out.push_back({&Button10, K::Button, "FDD"});
    out.push_back({&Button7, K::Button, "Save"});
    return out;
}

}  // namespace vx
