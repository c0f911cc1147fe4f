#pragma once
// What every frame viewer shares (the optimisation step viewer, the IRC data
// viewer and the trajectory viewers): the stepping rule of a playback timer,
// the playback controls ("Show Animation", "Shuttle Mode", "Interval"), the
// normalised energy plot as a display list, and the plain text export of a
// series. No windows here: the windows mirror these and paint the lists.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Text.h"
#include "results/viewers/PlaybackState.h"

namespace vx {

struct Session;
// The frame after `pos` in lo..hi: forward with a wrap to lo, or (shuttle)
// back and forth, turning at either end; `backward` is the shuttle direction
// and is turned at the ends. A single frame (lo = hi) stays.
int NextFrame(int pos, int lo, int hi, bool shuttle, bool& backward);

// The playback controls of one viewer window.
struct PlaybackControls {
    explicit PlaybackControls(int interval = 5) { SetInterval(interval); }
    bool ShowAnimation = false;   // while clear the timer does nothing
    bool ShuttleMode = false;     // keeps its check while disabled
    bool ShuttleEnabled = false;  // enabled while "Show Animation" is checked
    static constexpr const char* ShuttleWhy = "Waits for \"Show Animation\" to be checked.";
    int Interval = 5;             // 1 .. 30, in tenths of a second
    std::string IntervalText;     // Interval / 10 in shortest decimal text ("0.5", "1", "1.5")
    int PeriodMs() const { return Interval * 100; }
    // The interval bar moved (clamped to 1 .. 30).
    void SetInterval(int position);
    // "Show Animation" clicked: "Shuttle Mode" follows its enabled state.
    void SetShowAnimation(bool on);
    // One timer tick over lo..hi with the viewer kind's direction: the new
    // position, or `pos` itself while "Show Animation" is clear.
    int Tick(int pos, int lo, int hi, bool& backward) const;
};

// ---- the normalised energy plot --------------------------------------------

// 0xRRGGBB colours of the plots and graphs.
inline constexpr uint32_t kPlotRed = 0xFF0000, kPlotBlue = 0x0000FF, kPlotGreen = 0x008000,
                          kPlotMaroon = 0x800000, kPlotBlack = 0x000000, kPlotWhite = 0xFFFFFF;

inline constexpr int kPlotWidth = 401, kPlotHeight = 260;

// The horizontal step of a plot of n frames: Round(400 / (n - 1)), 0 for a
// single frame (no segment is drawn then).
int PlotStep(int frames);

// y = 255 - Round(250 (v - own lowest) / width), width = highest - lowest of
// `reference` (the series itself for its own range). A series without
// spread (width 0) lies on the bottom row, 255.
std::vector<int> ScalePlotSeries(const std::vector<double>& values, const std::vector<double>& reference);
inline std::vector<int> ScalePlotSeries(const std::vector<double>& values) { return ScalePlotSeries(values, values); }

// One drawing operation: a line from (x1, y1) to (x2, y2) both ends drawn,
// or a filled rectangle from (x1, y1) to (x2, y2) less its right column and
// bottom row, or the whole area cleared.
struct PlotOp {
    enum Kind { Clear, Line, Fill } What = Line;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t Color = kPlotBlack;
};
struct PlotDisplayList {
    int Width = kPlotWidth, Height = kPlotHeight;
    std::vector<PlotOp> Ops;
};

// One curve of a plot: its y pixels per frame, colour and check box.
struct PlotCurve {
    std::vector<int> Y;
    uint32_t Color = kPlotBlack;
    bool Shown = true;
};

// The plot: white, the black frame, the marker column at x = marker, then
// each shown curve as segments from (i td, y_i) to ((i + 1) td, y_(i+1)).
PlotDisplayList BuildEnergyPlot(int td, int marker, uint32_t markerColor, const std::vector<PlotCurve>& curves);

// ---- text export -------------------------------------------------------------

// One value per line in the shortest decimal text ("." and up to 15
// significant digits).
StringList SeriesLines(const std::vector<double>& values);

// Writes each file (name, lines) into "Work" under the program folder,
// replacing earlier ones, whole or not at all, and logs each path written;
// a file that cannot be written is logged and ends the export (false).
bool ExportSeries(Session& s, const std::vector<std::pair<std::string, StringList>>& files);

// Loads `file` through the PDB loader as a viewer's own frame, through the
// viewer's frame cache when it has one.
class FrameCache;
void LoadViewerFrame(Session& s, const std::string& file, FrameCache* cache = nullptr);

// A model not loaded by a viewer replaced the shown one: the open viewers
// close (their tables no longer fit it). Run by every model reset.
void CloseViewersOnNewModel(Session& s);

}  // namespace vx
