#pragma once
// The one painter of the frame viewers' plots and graphs: carries out a
// display list (results/viewers/Playback.h) on a widget or an image.
#include <QImage>
#include <QWidget>
#include <functional>

#include "results/viewers/Playback.h"

class QPainter;

namespace vx {

void PaintPlot(QPainter& p, const PlotDisplayList& list);
// The list drawn on an image of its own size.
QImage RenderPlot(const PlotDisplayList& list);

// A paint box of fixed size whose paint draws the list `build` gives.
class PlotBox : public QWidget {
public:
    PlotBox(QWidget* parent, const char* name, int width, int height, std::function<PlotDisplayList()> build);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<PlotDisplayList()> build_;
};

}  // namespace vx
