#pragma once
// The probe-atom result windows as plain state: the values read per vertex
// and their scaled colours (the vertices themselves and the colours drawn are
// in s.Scene.Styles), the NEDA components, the twelve level colours, and the
// windows "Gaussian NBO/PAA Visualizer" (Form144), "Firefly NEDA/PAA
// Visualizer" (Form146) and "Scale Color" (Form147, which lives for the run).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/ScrollBarCtl.h"
#include "common/Text.h"
#include "model/Molecule.h"

namespace vx {

// What the visualizers' grey controls wait for: a folder of results, then
// the results read from it.
inline constexpr const char* kWaitsForResultFolder = "Waits for a folder of results: \"Select Folder ...\" above.";
inline constexpr const char* kWaitsForResultsRead = "Waits for the results read from the folder.";

// "Gaussian NBO/PAA Visualizer".
struct GaussianProbeForm {
    bool Button2Enabled = false;  // steric reading
    bool Button3Enabled = false;  // donor-acceptor reading
    bool InstructionActive = false;
    StringList ComboItems;        // "1" .. vertex count
    int ComboIndex = -1;
    bool ComboEnabled = false;
    std::string Edit1, Edit2;
    bool Edit2Enabled = true;
    std::string Label15 = "DA_1-2", Label16 = "DA_2-1";
    bool CheckBox1 = false, CheckBox1Enabled = false;  // "Show Box at Vertex"
    int RadioGroup1 = 0;                               // 0 "DA_1-2", 1 "DA_2-1"
    bool RadioGroup1Enabled = false;
    static constexpr const char* Edit2Why = "Waits for the donor-acceptor interaction read.";
    bool Closed = false;
};

// "Firefly NEDA/PAA Visualizer".
struct NedaVisualizerForm {
    std::string Edit3;            // the chosen folder
    bool Button2Enabled = false;  // "Read NEDA results"
    int RadioGroup1 = 10;         // the component; "E (Total Interaction)"
    bool RadioGroup1Enabled = false;
    std::string Edit1;            // the component's value at the selected vertex
    bool CheckBox1 = false, CheckBox1Enabled = false;  // "Show Box at Vertex"
    StringList ComboItems;
    int ComboIndex = -1;
    bool ComboEnabled = false;
    ScrollBarCtl ScrollBar1{0, 200, 20, true, "0.2"};  // "Additional Dot Size", hundredths of an Angstrom
    bool CheckBox2 = false, CheckBox2Enabled = false;  // "Show Vertex Number"
    ScrollBarCtl ScrollBar2{1, 20, 5, true, "0.5"};    // "Label Size", tenths
    std::string MarkMinus5 = "-5", Mark5 = "5";        // legend marks
    double pmax = 0, pmin = 0, pdd = 0, nmax = 0, nmin = 0, ndd = 0;
    bool Closed = false;
};

// "Scale Color": edits one of the twelve level colours.
struct ScaleColorForm {
    std::string curr;                  // the level being edited, "1" .. "12"
    int R = 0, G = 0, B = 0;           // its components when opened
    std::array<int, 12> tmp{};         // saved copies, restored by "Cancel"
    std::string Label1;                // the level's title
    int Panel1 = 0;                    // the preview colour
    std::array<int, 3> ScrollBar{};    // R, G, B bars, 0 .. 255
    std::array<std::string, 3> Label567{"0", "0", "0"};
    bool CheckBox1 = false;            // "Save to NBONEDA.ini"
    std::string Button1Caption = "Temporarily Apply";
    bool Visible = false;
};

struct ProbeResultState {
    std::string NboFolder;   // the Gaussian visualiser's chosen folder
    std::string NedaFolder;  // the NEDA visualiser's chosen folder
    // Per vertex: the values read, scaled, and their colours.
    std::vector<double> PAARawValue1, PAARawValue2, PAAScaledValue1, PAAScaledValue2;
    std::vector<RGBA> PAAProbeColor2, PAAProbeColor3;
    // Per line of the NEDA list: the eleven components and the united flag.
    std::array<std::vector<double>, 11> NEDAProbeWork;
    std::vector<bool> UnitedProbe;
    // The level colours, level 1 first (red in bits 0-7).
    std::array<int, 12> PAALevelColor{};

    std::optional<GaussianProbeForm> Form144;
    std::optional<NedaVisualizerForm> Form146;
    ScaleColorForm Form147;
};

}  // namespace vx
