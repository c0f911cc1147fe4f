#pragma once
// What one paint of the PIEDA chart draws, as a list of canvas operations
// that one painter routine of the window side carries out on the widget or on
// an image. The canvas rules: a rectangle (left, top, right, bottom; the two
// y in either order) leaves out its right column and bottom row, is outlined
// with the pen and filled with the brush (a colour or an 8 x 8 pattern tiled
// from the canvas origin); a frame is the outline alone; a line leaves out its
// end point; a text has its top-left corner at the point and an opaque ground
// of the brush colour; an upward label is bold, 10 pixels high, turned 90
// degrees counter-clockwise about that corner.
#include <string>
#include <vector>

#include "fmo/analysis/PiedaChart.h"

namespace vx {

struct FmoAnalysisData;
struct ChartColorState;

struct ChartOp {
    enum Kind { Clear, Rect, Frame, Line, Text, UpText };
    Kind kind = Line;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int pen = 0;          // outline or line colour
    int brush = 0xFFFFFF; // fill or text ground colour
    int pattern = -1;     // an index of Patterns: fill with that brush pattern instead
    int font = 0;         // text colour
    std::string text;
};

struct ChartDisplayList {
    int Width = kChartWidth, Height = kChartHeight;
    std::vector<ChartOp> Ops;
    std::vector<BrushPattern> Patterns;
};

// PaintBox1Paint: the chart from the form's state, the data and the colours.
// Writes the stack offsets cumP and cumM of the form (stacked mode).
void BuildPiedaChart(PiedaChartForm& f, const FmoAnalysisData& d, const ChartColorState& colors, bool captureMode,
                     ChartDisplayList& out);

// The PCM monomer chart's paint: the same frame, ticks, marks, cursor and
// legend with one column per fragment for the checked term.
struct PcmChartState;
void BuildPcmChart(const PcmChartState& f, const FmoAnalysisData& d, const ChartColorState& colors, bool captureMode,
                   ChartDisplayList& out);

// The tick entries (indices of the tick table) drawn long and short at a
// magnification position.
struct TickSet {
    std::vector<int> Long, Short;
};
TickSet ChartTicks(int magnification);

}  // namespace vx
