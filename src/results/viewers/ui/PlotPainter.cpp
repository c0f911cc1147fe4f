/*
 * Draws a display list with QPainter, either in a fixed-size box on screen or on an image. Both
 * ways go through PaintPlot, which carries out the operations in list order, so later ones cover
 * earlier ones.
 */
#include "results/viewers/ui/PlotPainter.h"

#include <QPainter>
#include <algorithm>

namespace vx {

namespace {

QColor PlotColor(uint32_t rgb) { return QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)); }

}  // namespace

void PaintPlot(QPainter& p, const PlotDisplayList& list) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const PlotOp& o : list.Ops) {
        const QColor c = PlotColor(o.Color);
        switch (o.What) {
            case PlotOp::Clear: p.fillRect(QRect(0, 0, list.Width, list.Height), c); break;
            case PlotOp::Fill: {
                // Corners may come in either order: x1 = 30 and x2 = 10 give left 10 and width 20.
                const int l = std::min(o.x1, o.x2), t = std::min(o.y1, o.y2);
                p.fillRect(QRect(l, t, std::abs(o.x2 - o.x1), std::abs(o.y2 - o.y1)), c);
                break;
            }
            case PlotOp::Line:
                // Width 0 is a cosmetic pen, one pixel wide under any scaling.
                p.setPen(QPen(c, 0));
                p.drawLine(o.x1, o.y1, o.x2, o.y2);
                break;
        }
    }
    p.restore();
}

QImage RenderPlot(const PlotDisplayList& list) {
    QImage img(list.Width, list.Height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so a list without Clear needs this background.
    img.fill(Qt::white);
    QPainter p(&img);
    PaintPlot(p, list);
    return img;
}

PlotBox::PlotBox(QWidget* parent, const char* name, int width, int height, std::function<PlotDisplayList()> build)
    : QWidget(parent), build_(std::move(build)) {
    setObjectName(name);
    setFixedSize(width, height);
}

void PlotBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setClipRect(rect());
    PaintPlot(p, build_());
}

}  // namespace vx
