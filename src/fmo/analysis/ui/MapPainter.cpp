#include "fmo/analysis/ui/MapPainter.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

namespace vx {

namespace {

QRgb Rgb(int c) { return qRgb(c & 255, (c >> 8) & 255, (c >> 16) & 255); }

}  // namespace

void PaintPairMap(QPainter& p, const MapPicture& pic, const QRect& exposed) {
    const int w = pic.Width(), h = pic.Height();
    const QRect area = exposed.intersected(QRect(0, 0, w, h));
    if (area.isEmpty() || !pic.Grid) return;
    const BandGrid& g = *pic.Grid;
    const int ps = std::max(pic.ps, 1);
    std::array<QRgb, kBandCount> rgb{};
    for (size_t b = 0; b < rgb.size(); ++b) rgb[b] = Rgb(pic.Colors[b]);
    const QRgb silver = Rgb(kSilverColor);
    // The exposed cells, pixel by pixel: a cell is ps - 1 pixels, then a
    // silver gap pixel.
    QImage img(area.size(), QImage::Format_RGB32);
    std::vector<int> colOf(size_t(area.width()));
    for (int x = 0; x < area.width(); ++x) {
        const int gx = area.left() + x;
        colOf[size_t(x)] = gx % ps == ps - 1 ? -1 : gx / ps;
    }
    for (int y = 0; y < area.height(); ++y) {
        const int gy = area.top() + y;
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const int row = gy / ps;
        if (gy % ps == ps - 1 || row >= g.Rows) {
            std::fill(line, line + area.width(), silver);
            continue;
        }
        const uint8_t* cells = g.Cells.data() + size_t(row) * size_t(g.Cols);
        for (int x = 0; x < area.width(); ++x) {
            const int c = colOf[size_t(x)];
            line[x] = c < 0 || c >= g.Cols ? silver : rgb[cells[c]];
        }
    }
    p.save();
    p.setClipRect(area);
    p.drawImage(area.topLeft(), img);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (pic.EdgeLines) {
        p.fillRect(QRect(0, 0, 1, h), QColor(silver));
        p.fillRect(QRect(0, 0, w, 1), QColor(silver));
    }
    QPen pen(Qt::black, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (pic.Cursor) {
        const int x0 = pic.cur_x * ps - 1, x1 = (pic.cur_x + 1) * ps - 1;
        const int y0 = pic.cur_y * ps - 1, y1 = (pic.cur_y + 1) * ps - 1;
        p.drawPolyline(QPolygon({QPoint(x0, 0), QPoint(x0, h), QPoint(x1, h), QPoint(x1, 0), QPoint(x0, 0)}));
        p.drawPolyline(QPolygon({QPoint(0, y0), QPoint(w, y0), QPoint(w, y1), QPoint(0, y1), QPoint(0, y0)}));
    }
    if (pic.Extract) {
        const int l = pic.a * ps - 1, r = (pic.b + 1) * ps - 1, t = pic.c * ps - 1, b = (pic.d + 1) * ps - 1;
        p.drawPolyline(QPolygon({QPoint(l, t), QPoint(l, b), QPoint(r, b), QPoint(r, t), QPoint(l, t)}));
    }
    p.restore();
}

QImage RenderPairMap(const MapPicture& pic) {
    QImage img(std::max(pic.Width(), 1), std::max(pic.Height(), 1), QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    PaintPairMap(p, pic, img.rect());
    return img;
}

}  // namespace vx
