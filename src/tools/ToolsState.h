#pragma once
// The windows of the geometry tools as plain state: "Closely Located Atoms"
// (Form121), its viewer (Form122, which lives for the whole run) and
// "Highlight Specified Atom" (Form49).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/ScrollBarCtl.h"
#include "common/Text.h"
#include "render/DisplaySnapshot.h"
#include "render/ViewState.h"

namespace vx {

// "Closely Located Atoms": the reference list, the distance bar, the result
// grid and the buttons. The typed-edit panel is s.Modes.CloselyLocatedPanel.
struct CloselyLocatedForm {
    StringList ComboItems;          // "1" .. MaxAtmNum
    std::string ComboText;          // the reference as typed or chosen
    int ItemIndex = 0;              // the selected item, -1 none
    ScrollBarCtl ScrollBar1{1, 2000, 300, true, "3.00"};  // hundredths of an Angstrom; Edit1 in .Edit
    double MaxD = 3.0;
    bool IncludeBonded = false;     // CheckBox1
    bool FindEnabled = true;        // Button1
    bool ViewerButtonEnabled = false;
    std::string ViewerButtonCaption = "Open Viewer";
    bool SaveAsEnabled = false;     // Button5
    bool SavePdbEnabled = false;    // Button6
    // What the grey buttons wait for.
    static constexpr const char* FindWhy = "Waits for the search under way to end.";
    static constexpr const char* ViewerWhy = "Waits for closely located atoms: \"Find\".";
    static constexpr const char* SaveWhy = "Waits for closely located atoms found with the settings shown: \"Find\".";
    bool ShowLabels = true;         // CheckBox2 (the viewer's switch follows it)
    bool Bitmap = false;            // RadioGroup1: PNG (false) or "Bit Map"
    // The grid below its header row: row number, atom number ("%10d"),
    // element, distance ("%10.2f"); one empty row when nothing was found.
    std::vector<std::array<std::string, 4>> Rows;
    int Found = 0;                  // CloseContactCount: atoms of the last search
    std::vector<int> FoundAtoms;    // their numbers, in grid order
    bool Closed = false;
};

// The viewer: its snapshot (the found atoms in grid order, then the
// reference atom, all less the reference's position), its own orientation
// and zoom, and whether it is shown.
struct ClaViewerState {
    bool Visible = false;
    DisplaySnapshot Snapshot;
    std::vector<int> AtomNumbers;   // CLAAtomList: model atom number of each snapshot atom
    int RefAtom = 0;
    TQuaternion Quaternion{1, 0, 0, 0};
    TRotmat Rotation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ScrollBarCtl ScrollBar1{0, 50, 0, true, ""};  // the zoom
    int LastX = 0, LastY = 0;       // the pointer at the last mouse event
    bool ShowLabels = true;         // the label switch ("Show Numeric Labels")
    int Generation = 0;             // counts changes of the picture, for the window to repaint
};

// "Highlight Specified Atom".
struct HighlightForm {
    StringList ComboItems;
    int ItemIndex = -1;
    std::string Label7 = "0.000", Label8 = "0.000", Label9 = "0.000";
    bool SixDigits = false;         // CheckBox1
    int CoordinateSet = 1;          // RadioButton1..3: usual, long format, stationary point
    bool RadioButton2Enabled = false, RadioButton3Enabled = false;
    static constexpr const char* RadioButton2Why =
        "Waits for long-format coordinates: a GAMESS or Firefly output read with them.";
    static constexpr const char* RadioButton3Why = "Waits for a stationary point read from an output.";
    bool Closed = false;
};

struct ToolsState {
    std::optional<CloselyLocatedForm> Form121;
    ClaViewerState Viewer;
    std::optional<HighlightForm> Form49;
};

}  // namespace vx
