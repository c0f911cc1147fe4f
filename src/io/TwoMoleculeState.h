#pragma once
// A second molecule beside the first: the texts and counts kept while the two
// are merged, the flags of the comparison windows, and the plain state of the
// three windows that build and place a two-molecule model: "Adjust
// Position/Tilting Angles" (Form18), "Load and Append Another Molecule"
// (Form133) and the two-file / geometric-information drop window (Form111).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ScrollBarCtl.h"
#include "common/Text.h"

namespace vx {

struct Session;

// "Adjust Position/Tilting Angles": bars 1-3 translate along X, Y, Z (one
// unit 0.01 Angstrom, 0.001 with "Fine Adjustment"), bars 4-6 tilt about
// axes through the centre point (one unit 1 degree, 0.1 with it).
struct PlacementForm {
    // ScrollBar1..ScrollBar6 with Edit1..Edit6 in .Edit.
    std::array<ScrollBarCtl, 6> ScrollBar{
        ScrollBarCtl{-1000, 1000, 0, true, ""}, ScrollBarCtl{-1000, 1000, 0, true, ""},
        ScrollBarCtl{-1000, 1000, 0, true, ""}, ScrollBarCtl{-180, 180, 0, true, ""},
        ScrollBarCtl{-180, 180, 0, true, ""},   ScrollBarCtl{-180, 180, 0, true, ""}};
    std::array<double, 6> Remembered{0, 0, 0, 0, 0, 0};  // bar positions of the last events
    int Move = 0;                   // the move the last bar event asked for: 0..2 translate, 3..5 tilt
    bool FineAdjustment = false;    // CheckBox2
    int RangeIndex = 0;             // ComboBox1: "-10 to 10" .. "-300 to 300"
    int ViewButton = 0;             // RadioButton1..6 checked, 0 none
    // Snapshot of the moved atoms taken at creation: indices First..First+X.size()-1,
    // for a model of ModelAtoms atoms.
    int SnapshotFirst = 0, SnapshotModelAtoms = 0;
    std::vector<double> SnapshotX, SnapshotY, SnapshotZ;
    bool Closed = false;
};

// "Load and Append Another Molecule": one dropped file merged after the model.
struct AppendDropForm {
    StringList ListBox1;            // at most one name
    bool Button1Enabled = false;    // "Load and Append"
    static constexpr const char* Button1Why = "Waits for one file dropped on the list.";
    bool Closed = false;
};

// The two-file comparison (NF = 2) and the geometric information (NF = 10)
// window.
struct CompareDropForm {
    int NF = 2;
    std::string Caption;
    std::string Label1, Label3;     // the first and third label (the set-up changes them)
    std::string Button1Caption = "Load";
    bool LegendVisible = true;
    StringList ListBox1;
    std::vector<bool> Selected;     // per listed name
    bool Button1Enabled = false;
    // What the grey button waits for: two files for a comparison, one or more
    // for the geometric information.
    const char* Button1Why() const {
        return NF == 2 ? "Waits for two files dropped on the list." : "Waits for files dropped on the list.";
    }
    bool Closed = false;
};

struct TwoMoleculeState {
    int FirstMaxSerNum = 0;         // added to every number of the second molecule's text
    StringList FirstMoleculeRecords, SecondMoleculeRecords;  // the two texts until the merge takes them
    std::vector<double> FirstX, FirstY, FirstZ, SecondX, SecondY, SecondZ;  // exact coordinates of their atom lines
    std::string FirstMoleculeFile, SecondMoleculeFile, SecondFileName;

    bool ComparisonMode = false;            // set by the two-file launcher, never cleared
    bool GeometricInformationMode = false;
    bool DumpDiffMode = false;              // the geometry dump pairs atoms by connectivity (else by proximity)

    std::optional<PlacementForm> Form18;
    std::optional<AppendDropForm> Form133;
    std::optional<CompareDropForm> Form111;

    // The geometry dump of the geometry tools; none registered: the dump is
    // reported as not available.
    std::function<void(Session&)> DumpGeometry;
};

}  // namespace vx
