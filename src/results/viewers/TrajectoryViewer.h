#pragma once
// The two trajectory viewers: "Gaussian Trajectory Viewer" (TForm50) over the
// ADMP/BOMD tables (s.Traj) and "Gamess MD Trajectory Viewer" (TForm157) over
// the MD tables (s.Md). Both show a step by writing its positions and bond
// geometry (an MD step also its own bonds) straight into the model arrays,
// play the steps back, and open an energy plot ("Trajectory Energy Plot"
// TForm51, "Form158" TForm158) whose curves can share the vertical scale of
// one series and whose values go out as text files.
#include <memory>
#include <string>
#include <vector>

#include "results/viewers/Playback.h"

namespace vx {

struct Session;

inline constexpr const char* kTrajViewerCaption = "Gaussian Trajectory Viewer";
inline constexpr const char* kTrajPlotCaption = "Trajectory Energy Plot";
inline constexpr const char* kMdViewerCaption = "Gamess MD Trajectory Viewer";
inline constexpr const char* kMdPlotCaption = "Form158";

// One curve of a trajectory plot.
struct TrajSeriesInfo {
    const char* CheckBox;  // the check box text
    uint32_t Color;
    const char* File;      // its "Save As Text" file
};

// What tells the two viewers apart.
struct TrajectoryProfile {
    ViewerKind Kind;
    const char* Item;  // the menu item
    int First;         // bar position of step 0
    std::vector<TrajSeriesInfo> Series;
    std::vector<const char*> Normalize;  // the radio items, the last one each series itself
    bool CurvesShown;                    // the series check boxes at opening
};
const TrajectoryProfile& TrajProfile(ViewerKind kind);

// TForm51 / TForm158.
struct TrajPlotForm {
    int td = 0;                               // pixels per step
    std::vector<std::vector<double>> Values;  // per series, per step
    std::vector<std::vector<int>> Y;          // per series, the y pixel of each step
    std::vector<uint32_t> Colors;
    std::vector<bool> Shown;                  // the series check boxes
    int RadioGroup1 = 0;                      // "Normalize based on": a series, or Values.size() for each itself
    int TimeLine = 0;                         // the marker's x
    std::string LastTime;                     // the right-hand axis label
    // Each curve from its own lowest value at the bottom, on the vertical
    // scale of the chosen series (or its own).
    void RadioGroup1Click(int item);
    PlotDisplayList Paint() const;
};

class TrajectoryViewerForm {
public:
    TrajectoryViewerForm(Session& s, ViewerKind kind) : Profile(TrajProfile(kind)), s_(s) {}

    const TrajectoryProfile& Profile;
    int ScrollBar1 = 0, BarMin = 0, BarMax = 0;  // "Step #"
    std::string Edit1;                           // the bar position
    StringList Boxes;                            // the read-out boxes, top to bottom
    PlaybackControls Play{5};                    // CheckBox1, CheckBox2, ScrollBar2 and its box
    bool Button2Enabled = true;                  // "Show Trajectory Energy Plot"
    static constexpr const char* Button2Why = "Waits for the open plot window to close.";
    std::unique_ptr<TrajPlotForm> Plot;          // open while Button2 is disabled
    bool Closed = false;
    int Top = 0, Left = 0;                       // the MD viewer's place (WinPos.ini)

    int Steps() const;
    // The opener's filling: the bar over the steps at step 0 and its values
    // (the opener has written step 0 into the model).
    void Open();
    // The step at bar position p: its values, the plot's marker, its geometry.
    void ScrollBar1Change(int p);
    void Timer1Timer();
    void CheckBox1Click(bool on) { Play.SetShowAnimation(on); }
    void CheckBox2Click(bool on) { Play.ShuttleMode = on; }
    void ScrollBar2Change(int p) { Play.SetInterval(p); }
    // "Show Trajectory Energy Plot".
    void Button2Click();
    // The plot's controls: a series check box, the normalisation, "Save As
    // Text" (into "Work" under the program folder) and "Close".
    void PlotCheckBoxClick(size_t series, bool on);
    void PlotRadioGroup1Click(int item);
    void PlotSaveAsText();
    void PlotClose();
    // "Close": also repaints the main view.
    void Button1Click();
    // The window closes: the shown step returns to 0, the item is enabled,
    // the MD viewer keeps its place; the plot goes with it.
    void FormClose();
    // Another model replaced the shown one: the viewer closes, its item
    // stays disabled (the tables do not fit the new model).
    void ModelReplaced();

private:
    std::vector<const std::vector<double>*> PlotValues() const;
    StringList BoxesOf(int step) const;
    void Close(bool enableItem);
    Session& s_;
};

// Opens the viewer of `kind` (Trajectory or Md) on its tables, held in
// s.Playback.Form50 or Form157; null (and nothing changed) without steps.
TrajectoryViewerForm* OpenTrajectoryViewer(Session& s, ViewerKind kind);
void ReleaseTrajectoryViewer(Session& s, ViewerKind kind);

}  // namespace vx
