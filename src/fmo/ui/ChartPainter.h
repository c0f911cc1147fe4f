#pragma once
// The one painter routine of the FMO charts: carries out a chart's display
// list (fmo/ChartDrawing.h) on a widget or on an image.
#include <QImage>

#include "fmo/ChartDrawing.h"

class QPainter;

namespace vx {

void PaintChart(QPainter& p, const ChartDisplayList& list);
// The chart as a picture of its paint box's size on white.
QImage RenderChart(const ChartDisplayList& list);

}  // namespace vx
