#pragma once
// "Local Structure Definer" (TForm105, form "Form105"): up to four local
// structures, one per local structure viewer, chosen by atom number or by
// FMO fragment; the display options of the main view and the viewers; the
// edits of one fragment's charge, name, layer and active flag; "Save LS as
// PDB" and "Set Polarizable Buffer". The form is held in s.Fmo.Form105 while
// it is open; its controls are plain state that the window mirrors.
//
// What it writes: the viewers' atom ranges (s.Fmo.LSVRanges), fragment
// ranges (s.Fmo.LSVFragFirst/LSVFragLast) and membership arrays
// (Mol.LSV1FragMember .. LSV4FragMember), the options in s.Scene, the
// fragment definition's per-fragment values and their $FMO lines in s.Fmo,
// and s.Modes.LSVControlOpen. While open it fills s.Fmo.Definer (the charts'
// synchronisation, the fragment optimisation's charge, name and steps),
// s.Fmo.Reset_FragMem_1234 and the edit panel's hooks
// s.Modes.ResetComboBox1_8 / RefreshLSV. The viewers and the edit modes are
// reached through s.Fmo.DefinerCalls.
#include <array>
#include <memory>
#include <string>

#include "common/ScrollBarCtl.h"
#include "gamess/FormControls.h"

namespace vx {

struct Session;

class LocalDefinerForm : public FormEvents {
public:
    // FormCreate: the boxes filled from the model and the fragments, the
    // structures set to fragment 1, the per-atom fragment numbers and layer
    // marks rebuilt, LSVControlOpen set.
    explicit LocalDefinerForm(Session& s);

    // ComboBox1 .. ComboBox16 at Range[0] .. Range[15]: per local structure
    // n the atom boxes ComboBox(2n-1), ComboBox(2n) and the fragment boxes
    // ComboBox(2n+7), ComboBox(2n+8), "From" first.
    std::array<ComboBoxCtl, 16> Range;
    ComboBoxCtl& ComboBox(int k) { return Range[size_t(k - 1)]; }
    RadioGroupCtl RadioGroup1;  // " Define Local Structure "
    CheckBoxCtl CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox8, CheckBox9, CheckBox10,
        CheckBox11, CheckBox13, CheckBox14, CheckBox15;
    ComboBoxCtl ComboBox20;  // the rainbow's colour count
    EditCtl Edit1, Edit2, Edit7, Edit9;  // charge, name, layer, active flag of the fragment in ComboBox9
    ButtonCtl Button1, Button2, Button6, Button7, Button8, Button9, Button10;
    LabelCtl Label1, Label2, Label3, Label4;  // "[ 1 ]" .. "[ 4 ]"
    ScrollBarCtl ScrollBar1;  // "Alpha Value" (Edit8)
    ScrollBarCtl ScrollBar2;  // "Min Dist." (Edit10), tenths of an Angstrom
    ScrollBarCtl ScrollBar3;  // "Max Dist." (Edit11)

    int MessageCounter = 0;           // notices about missing fragments shown
    double MinD = 3.9, MaxD = 6.2;    // the polarizable buffer's distance window
    bool Closed = false;
    // Set when "Show Simple Optimization Panel" is cleared: the window hides
    // that panel at its next mirror.
    bool HideForm150 = false;

    // The "Sync." box of local structure n (1 to 4).
    CheckBoxCtl& SyncBox(int n);

    // Handlers, by the names of their controls.
    void RangeChange(int box);  // ComboBox1Change .. ComboBox16Change
    void RadioGroup1Click();
    void SetItemIndex(int index);  // RadioGroup1 set from code (runs its click rule on a change)
    void CheckBox2Click();
    void ComboBox20Change();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void ScrollBar3Change();
    // Moves a bar from code; a change runs its change handler.
    void SetBar(ScrollBarCtl& bar, int position);
    void Button1Click();   // "Modify Fragment Charge"
    void Button2Click();   // "Modify Fragment Name"
    void Button6Click();   // "Modify Fragment Layer"
    void Button7Click();   // "Save LS as PDB"
    void Button8Click();   // "Modify Active Fragment"
    void Button9Click();   // "Set All the Active Fragment's Layer to High"
    void Button10Click();  // "Set Polarizable Buffer"

    // After a fragment definition: the fragment boxes list 1 .. NumFrag with
    // "1" chosen and every structure holds fragment 1.
    void Reset_FragMem_1234();
    // After an edit that changed the atom count: the atom boxes list 1 .. MaxAtmNum.
    void ResetComboBox1_8();
    // Local structure `viewer` (1 or 2 for the charts) set to fragment item
    // `item` (fragment number - 1) in both its fragment boxes, as a choice in
    // its "From" box with "Sync." checked.
    void SelectFragment(int viewer, int item);
    // Viewer n was opened: its atom boxes, and in fragment mode its fragment
    // boxes, are enabled.
    void ViewerOpened(int n);
    // FormClose: the place written to MultiDisp.ini and WinPos.ini, the open
    // viewers closed (their stored places kept), a running series of
    // single-fragment optimisations asked to stop after its job, the options
    // that only live with the window cleared, the hooks emptied.
    void FormClose(int top, int left);

    // FormEvents.
    void UserEdit(EditCtl& edit, std::string text) override;
    void UserEdit(MemoCtl&, StringList) override {}
    void UserCheck(RadioButtonCtl&) override {}
    void UserClick(RadioGroupCtl& group, int index) override;
    void Click(ButtonCtl& button) override;

    // The controls in window order with their boxes, for the window.
    std::vector<ControlEntry> Controls();

protected:
    void Clicked(CheckBoxCtl& box) override;
    void Changed(ComboBoxCtl& box) override;

private:
    Session& s_;
    // The fragment (index) chosen in ComboBox9, -1 for none.
    int EditedFragment() const;
    void ShowFragmentValues(int index);
    void SetFragmentEditsEnabled(bool on);
    void Centre(int n);
};

// The open definer, or null.
LocalDefinerForm* DefinerForm(Session& s);
// Creates the definer (FormCreate) unless it is open; returns it.
LocalDefinerForm& OpenLocalDefiner(Session& s);
// Frees the form after its close.
void ReleaseLocalDefiner(Session& s);

// The fragment values' text lines and per-atom marks after a layer change:
// LAYER lines, the two-layer switch and the open panel, AtomFragLayer.
void ModifyFragmentLayer(Session& s);
// AtomFragLayer ("2" for the atoms of layer-2 fragments, "1" otherwise) and
// the LAYER lines from the layers.
void RefindAtomToLayer(Session& s);

}  // namespace vx
