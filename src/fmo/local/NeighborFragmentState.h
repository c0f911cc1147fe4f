#pragma once
// "Find Neighboring Fragments" (Form137) and its viewer (Form138) as plain
// state: the search window's controls and result rows, and what the viewer
// shows of the last search (the atoms it draws, their fragments, the centre
// and the coordinates at the search), which outlive the window until the next
// search. The viewer's snapshot, orientation and zoom are
// SceneState::NeighborViewer.
#include <optional>
#include <string>
#include <vector>

#include "common/ScrollBarCtl.h"
#include "common/Text.h"

namespace vx {

// One result row: the reference atom, the near atom (atom numbers from 1),
// the near atom's fragment (from 1) and their distance rounded to three
// decimals.
struct NfRow {
    int RefAtom = 0, NearAtom = 0, Frag = 0;
    double Dist = 0;
    bool operator==(const NfRow&) const = default;
};

struct NeighborFragmentsForm {
    StringList ComboItems;          // ComboBox1: "1" .. NumFrag
    std::string ComboText;          // the reference as typed or chosen
    int ItemIndex = 0;
    bool LongRange = false;         // CheckBox5: both bars reach 2000 instead of 500
    ScrollBarCtl ScrollBar1{1, 500, 30, true, "3"};  // Min Distance, tenths of an Angstrom; Edit1
    ScrollBarCtl ScrollBar2{1, 500, 80, true, "8"};  // Max Distance; Edit2
    double MinD = 3, MaxD = 8;
    bool InBetween = true;          // CheckBox3; Label7, ScrollBar2 and Edit2 follow it
    bool FindEnabled = true;        // Button1
    bool ViewerButtonEnabled = false;
    std::string ViewerButtonCaption = "Open Viewer";
    bool SaveEnabled = false;       // Button4
    // What the grey controls wait for.
    static constexpr const char* MaxWhy = "Waits for \"Find Fragment(s) in between\" to be checked.";
    static constexpr const char* FindWhy = "Waits for the search under way to end.";
    static constexpr const char* ViewerWhy = "Waits for neighbouring fragments: \"Find\".";
    static constexpr const char* SaveWhy = "Waits for neighbouring fragments found with the settings shown: \"Find\".";
    bool ShowLabels = false;        // CheckBox1
    bool Renumber = false;          // CheckBox2
    // The grid below its header: row r (from 1) shows r and the row's four
    // values; one blank row when nothing was found.
    std::vector<NfRow> Rows;
    int RowsGeneration = 0;         // counts refills of Rows, for the grid
    // ComboBox2: the neighbouring fragments (ascending), the one drawn yellow.
    std::vector<int> NearFrag;
    int NeighborIndex = -1;
    bool Closed = false;
};

struct NfViewerState {
    bool Visible = false;
    // The centre of the reference fragment's bounding box at the last search.
    double CenterX = 0, CenterY = 0, CenterZ = 0;
    // Which atoms are drawn (per atom of the model at the search), and per
    // atom the fragment index (from 0, -1 none) of the definition searched.
    std::vector<char> NeighborFragMember;
    std::vector<int> AtomFrag;
    // Per atom, its position at the search less the centre: what the viewer
    // shows and the PDB file writes.
    std::vector<double> X, Y, Z;
    int Ref = -1, Neig = -1;        // fragment indexes from 0: red and yellow
    bool ShowNL = false;            // numeric labels
    std::string FName_M;            // the PDB file chosen last
    int Generation = 0;             // counts changes of the picture
};

struct NeighborFragmentState {
    std::optional<NeighborFragmentsForm> Form137;
    NfViewerState Viewer;
    // A new model: the search window closes (true when it was open), the
    // viewer hides and has nothing left to draw.
    bool CloseForNewModel() {
        const bool open = Form137 && !Form137->Closed;
        if (Form137) Form137->Closed = true;
        Viewer.Visible = false;
        Viewer.NeighborFragMember.clear();
        Viewer.AtomFrag.clear();
        Viewer.X.clear();
        Viewer.Y.clear();
        Viewer.Z.clear();
        ++Viewer.Generation;
        return open;
    }
};

}  // namespace vx
