#include "render/ui/LabelFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>

namespace vx {

GlyphOutlineSet LoadGlyphOutlines(const std::string& family) {
    GlyphOutlineSet set;
    // A large pixel size keeps the flattened curves smooth once scaled to
    // one em.
    constexpr int em = 64;
    QFont font(QString::fromStdString(family));
    font.setPixelSize(em);
    font.setWeight(QFont::Thin);
    font.setStyleStrategy(QFont::PreferOutline);
    const QFontMetricsF metrics(font);
    for (int code = 32; code < 255; ++code) {
        if (code >= 127 && code < 160) continue;  // control characters
        const QChar ch(static_cast<char16_t>(code));
        GlyphOutline& g = set.Glyphs[size_t(code)];
        g.Advance = metrics.horizontalAdvance(ch) / em;
        QPainterPath path;
        path.addText(0, 0, font, QString(ch));
        for (const QPolygonF& poly : path.toSubpathPolygons()) {
            std::vector<std::array<double, 2>> contour;
            contour.reserve(size_t(poly.size()));
            for (const QPointF& p : poly) contour.push_back({p.x() / em, -p.y() / em});
            // A closed polygon repeats its first point at the end.
            if (contour.size() > 1 && contour.front() == contour.back()) contour.pop_back();
            if (contour.size() >= 3) g.Contours.push_back(std::move(contour));
        }
    }
    return set;
}

}  // namespace vx
