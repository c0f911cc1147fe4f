#pragma once
// The one painter routine of the FMO charts: carries out a chart's display
// list (fmo/analysis/ChartDrawing.h) on a widget or on an image.
#include <QColor>
#include <QImage>
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "fmo/analysis/ChartDrawing.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPainter;
class QScrollBar;

namespace vx {

struct ChartCheck;
struct ChartEdit;
struct ScrollBarCtl;

void PaintChart(QPainter& p, const ChartDisplayList& list);
// The chart as a picture of its paint box's size on white.
QImage RenderChart(const ChartDisplayList& list);

// The look of the chart, map and levels editor windows: Arial of 12 pixels
// on white.
void ChartWindowLook(QWidget* w);

// The scroll area a chart window holds its chart in: no frame, no focus of
// its own, scrolled up and down only.
QScrollArea* ChartScrollArea(QWidget* parent, QWidget* chart);

// A chart colour (0x00BBGGRR) as a Qt colour.
QColor Bgr(int c);
// The style sheet of a colour swatch button; a negative colour leaves it plain.
QString SwatchStyle(int c);
// Fills the "from"/"to" range boxes with 1..n when their length differs and
// selects the given indexes, without signalling a change.
void SyncRangeBoxes(QComboBox* from, QComboBox* to, int n, int fromIndex, int toIndex);
// Runs chosen(from index, to index) when either range box changes, by
// whatever means, and when its shown item is chosen again (which puts the
// cursor back to the range's start).
void OnRangeChosen(QObject* context, QComboBox* from, QComboBox* to, const std::function<void(int, int)>& chosen);

// A chart window's controls mirrored from the form (signals blocked): the
// caption, check and enabled state of a check box; the text, enabled state
// and background colour of a value box; the range, position and enabled
// state of a bar. A null control (one the window does not have) is skipped.
void MirrorChartCheck(QCheckBox* c, const ChartCheck& st);
void MirrorChartEdit(QLineEdit* e, const ChartEdit& st);
// A grey bar says `why`.
void MirrorChartBar(QScrollBar* b, const ScrollBarCtl& st, const char* why = "");
// Names a term's controls after its check box (whose caption follows the
// form): its value box "<term> value", its two colour swatches "<term> (Positive)
// colour" and "<term> (Negative) colour".
void NameTermControls(const QCheckBox* term, QWidget* value, QWidget* positive, QWidget* negative);
// Names each colour swatch "Panel<n>" of window `w` whose colour the chart
// colour table keeps for form `formName` after that colour ("Level +5
// colour"), unless it is named already.
void NameKeyedSwatches(QWidget* w, const char* formName);

// Lets the chart form `f` repaint `canvas` and save `picture` (the chart as
// drawn now) to a PNG or bitmap file; UnhookChart takes both back.
template <class F>
void HookChart(F& f, QWidget* canvas, std::function<QImage()> picture) {
    f.Invalidate = [canvas] { canvas->update(); };
    f.SavePicture = [picture = std::move(picture)](const std::string& file, bool png) {
        const QImage img = picture();
        return !img.isNull() && img.save(QString::fromStdString(file), png ? "PNG" : "BMP");
    };
}
template <class F>
void UnhookChart(F* f) {
    if (!f) return;
    f->Invalidate = nullptr;
    f->SavePicture = nullptr;
}

}  // namespace vx
