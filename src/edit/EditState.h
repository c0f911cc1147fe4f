#pragma once
// Editing state kept between a pick and the window that finishes the edit:
// the "Change Atom" and "Move Atom" windows as plain forms, the mode panels of
// the two windows that run the modes on typed atom numbers, the edit tool box,
// the "Glycosyl Set" choice, and the hooks through which edits reach routines
// and windows of other areas.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/ScrollBarCtl.h"

namespace vx {

struct Session;

// The "Change Atom" window (Form13) as the atom edits preset it: the checked
// element button (1 "H", 2 "C", 3 "N", 4 "O", 5 "Si", 6 "P", 7 "S", 8 "F",
// 9 "Cl", 10 "Br", 11 "I", 12 "X" for any other symbol, which goes into
// Edit1), the element being changed and the atom's serial.
struct ChangeAtomState {
    int CheckedButton = 0;  // 0 = none yet
    std::string Edit1;
    std::string ChangeAtomElement;
    int ChangeAtomSerial = 0;
    bool Visible = false;  // created hidden at start

    // A load or rebuild replaces the atoms: the window is hidden and holds no
    // atom number.
    void ResetForNewModel() {
        Visible = false;
        ChangeAtomSerial = 0;
    }
};

// The "Move Atom" window (Form19) and the state of a move: three bars of
// -200..200 (0.01 Angstrom a unit) with their boxes.
struct MoveAtomState {
    int MoveAtomSerial = 0;  // the atom the bars move
    int MoveAtomIndex = 0;   // the atom the window was opened for
    bool MoveAtomIdle = true;
    std::array<int, 3> MoveAtomBar{0, 0, 0};         // remembered bar positions (X, Y, Z)
    std::array<double, 3> MoveAtomShift{0, 0, 0};    // the step of the last bar event
    std::array<double, 3> MoveAtomTotal{0, 0, 0};    // displacement since the last reset
    std::array<ScrollBarCtl, 3> ScrollBar{ScrollBarCtl{-200, 200, 0, true, ""}, ScrollBarCtl{-200, 200, 0, true, ""},
                                          ScrollBarCtl{-200, 200, 0, true, ""}};  // Edit1..Edit3 in .Edit
    bool Visible = false;  // created hidden at start

    // Ends a move: steps, displacements and remembered positions zero, the
    // bars at 0 and their boxes "0.0", ready for the next pick.
    void EndMove() {
        MoveAtomIdle = true;
        MoveAtomBar = {0, 0, 0};
        MoveAtomShift = {0, 0, 0};
        MoveAtomTotal = {0, 0, 0};
        for (ScrollBarCtl& b : ScrollBar) {
            b.Position = 0;
            b.Edit = "0.0";
        }
    }
    // A load or rebuild replaces the atoms: the window is hidden, a move
    // under way ends where it is, and no atom number is kept.
    void ResetForNewModel() {
        if (!MoveAtomIdle || Visible) EndMove();
        Visible = false;
        MoveAtomSerial = MoveAtomIndex = 0;
    }
};

// The group of a group edit and the frame of its bond, as the set-ups leave
// them (the lists themselves are Mol.GroupMemberList and GroupMemberList2).
struct GroupEditState {
    bool GroupSearchFailed = false;
    double thetaG = 0, phiG = 0, kappaG = 0;
    double SideX = 1, SideKappa = 1;  // the X side sign and the kappa side sign
    std::vector<int> Members;         // GroupMemberList as numbers, in list order
    std::vector<char> InGroup;        // per atom number (index n, from 1): a member
};

// The "Angle / Length Modification Panel" (Form17): created hidden at start;
// the openers fill it after a set-up, its bars move the group.
struct AnglePanelState {
    ScrollBarCtl ScrollBar1{-180, 180, 0, false, "0"};  // angle bar; Edit1 in .Edit
    ScrollBarCtl ScrollBar2{-100, 100, 0, true, "0"};   // length bar; Edit2 in .Edit
    std::string Edit3;                                  // "Current Value"
    bool CheckBox1 = false;                             // "Fine adjustment"
    int atom1 = 0, atom2 = 0, atom3 = 0, atom4 = 0;
    double currentValue = 0;  // Angstrom in the length modes, radians in the angle modes
    int PrevBarPosition = 0;
    double TotalAngle = 0, TotalLength = 0, TotalShiftX = 0, TotalShiftY = 0, TotalShiftZ = 0;
    bool Visible = false;

    // Totals and the shared bar position back to zero (the change made stays).
    void ZeroTotals() {
        PrevBarPosition = 0;
        TotalAngle = TotalLength = TotalShiftX = TotalShiftY = TotalShiftZ = 0;
    }
    // A load or rebuild replaces the atoms: hidden, no atom number kept, the
    // bars at 0.
    void ResetForNewModel() {
        ZeroTotals();
        Visible = false;
        atom1 = atom2 = atom3 = atom4 = 0;
        ScrollBar1.Position = ScrollBar2.Position = 0;
    }
};

// "Reassign Atom Numbers" (Form63), open while Open is set: the table's
// column of new numbers (row 0 " New", row k the new number of old atom k,
// empty until assigned), the last number given by a click, the button and
// the "Start From" list.
struct ReassignFormState {
    bool Open = false;  // ReassignWindowOpen
    std::vector<std::string> NewNumbers;
    int HitCounter = 0;
    bool Button1Enabled = false;
    bool ComboBox1Enabled = true;
    // What the grey controls wait for.
    static constexpr const char* Button1Why = "Waits for a new number given by a click on an atom in the view.";
    static constexpr const char* ComboBox1Why = "Waits for the new numbers to be cleared: \"Clear Table\".";
    int StartFrom = 1;
};

// What the windows that take clicked atoms hold of them, kept here for those
// windows to mirror: the BDA/BAA boxes (Edit3, Edit4) of the FMO control
// panels by version ("4.1", "5.3", "5.4", "5.5"), the layer windows' pick
// modes and radio buttons, and each panel version's fractioning-point routine.
struct PickConsumersState {
    bool EchoPickToFMOPanel = false;
    struct BondBoxes {
        std::string Edit3, Edit4;  // Bond Detached Atom, Bond Attached Atom
    };
    std::map<std::string, BondBoxes, std::less<>> FmoPanel;
    std::map<std::string, std::function<void(Session&)>, std::less<>> ManualDefineFP;
    // The ONIOM layer window (Form48): RadioButton1 "High", 2 "Medium", 3 "Low".
    bool OniomPickMode = false;
    bool OniomHigh = false, OniomMedium = false, OniomLow = false;
    // The SIMOMM layer window (Form101): RadioButton1 "High" (checked at first), 2 "Low".
    bool SimommPickMode = false;
    bool SimommHigh = true, SimommLow = false;
};

// The " Edit and Measure Molecule " panel of a window that runs the modes on
// typed atom numbers: the mode label, the four atom-number fields and the
// "Execute" button.
struct ModePanel {
    std::string Label = "-----------";
    std::array<bool, 4> FieldEnabled{false, false, false, false};
    std::array<std::string, 4> Fields;  // the typed atom numbers, Atom1 .. Atom4
    bool ButtonEnabled = false;
    // What a grey field or the grey "Execute" waits for.
    static constexpr const char* FieldWhy =
        "Waits for an edit mode of the Edit menu, or a measurement of the Utilities menu (Interatomic Distance, Bond "
        "Angle, Dihedral Angle), that takes this many atoms.";
    static constexpr const char* ButtonWhy =
        "Waits for an edit mode of the Edit menu, or a measurement of the Utilities menu (Interatomic Distance, Bond "
        "Angle, Dihedral Angle).";
};

// A substituent routine: the picked atom and, for the sugars, the sugar's
// index within its family (0 for the others).
using SubstituentFn = std::function<void(Session&, int atom, int index)>;

struct EditModeState {
    // "Local Structure Definer" (Form105: Label18, Edit3..Edit6, Button3),
    // kept in step while LSVControlOpen.
    bool LSVControlOpen = false;
    ModePanel DefinerPanel;
    // "Closely Located Atoms" (Form121: Label8, Edit2..Edit5), kept in step
    // while its menu item FindCloselyLocatedAtoms1 is disabled.
    ModePanel CloselyLocatedPanel;

    // The edit tool box (Form41), open while "Open Edit Tool Box" is disabled:
    // the selected entry of RadioGroup1 (-1 none) and its place.
    int ToolBoxItemIndex = -1;
    bool ToolBoxOnTop = true;
    int ToolBoxTop = 0, ToolBoxLeft = 0;

    // The "Glycosyl Set" window (Form30): open mark, anomer, checked sugar
    // button (1..16, 0 none).
    bool GlycosylSetOpen = false;
    std::string GlycosylAnomer;
    int GlycosylSugar = 3;

    // Routines of other areas, by name ("SubstituteMethyl" ..
    // "SubstituteGlycosyl3"); a missing one is reported when its mode acts.
    std::map<std::string, SubstituentFn, std::less<>> Substituents;
    // Refreshes of windows of other areas after an atom moved or changed:
    // local structure viewer 1 and the closely-located list.
    std::function<void(Session&)> RefreshLocalViewer1;
    std::function<void(Session&)> FindCLA;
    // The local structure definer's refreshes after a typed edit: its atom
    // ranges refilled (ResetComboBox1_8) and the open local structure viewers.
    std::function<void(Session&)> ResetComboBox1_8;
    std::function<void(Session&)> RefreshLSV;
    // The "User Defined Substituent" placement on a clicked atom.
    std::function<void(Session&, int atom)> UserDefinedSubstituent;
    // What the edits need of the loaders, set by the session when it is made:
    // the PDB loader (of CurrentFileName) and the merge of a second PDB file
    // chosen in a dialog, inside a load frame: `place` gets the merged
    // structure (false when nothing merged) and returns empty to keep it, or
    // the worksheet line with which the structure before the merge comes back.
    // MergeSecondPdb is true when the placement was kept.
    struct LoaderHooks {
        std::function<void(Session&)> LoadPDB;
        std::function<bool(Session&, const std::string& caption,
                           const std::function<std::string(Session&, bool merged)>& place)>
            MergeSecondPdb;
    } Loaders;
    // Turns the view rotation to a new ViewQuaternion (the main view's maths).
    std::function<void(Session&)> ViewOrientationChanged;
};

}  // namespace vx
