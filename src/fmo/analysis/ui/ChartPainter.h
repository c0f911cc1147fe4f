#pragma once
// The one painter routine of the FMO charts: carries out a chart's display
// list (fmo/analysis/ChartDrawing.h) on a widget or on an image.
#include <QColor>
#include <QImage>
#include <QString>

#include "fmo/analysis/ChartDrawing.h"

class QComboBox;
class QPainter;

namespace vx {

void PaintChart(QPainter& p, const ChartDisplayList& list);
// The chart as a picture of its paint box's size on white.
QImage RenderChart(const ChartDisplayList& list);

// A chart colour (0x00BBGGRR) as a Qt colour.
QColor Bgr(int c);
// The style sheet of a colour swatch button; a negative colour leaves it plain.
QString SwatchStyle(int c);
// Fills the "from"/"to" range boxes with 1..n when their length differs and
// selects the given indexes, without signalling a change.
void SyncRangeBoxes(QComboBox* from, QComboBox* to, int n, int fromIndex, int toIndex);

}  // namespace vx
