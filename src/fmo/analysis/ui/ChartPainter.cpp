#include "fmo/analysis/ui/ChartPainter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <string_view>
#include <vector>

#include "common/ScrollBarCtl.h"
#include "fmo/analysis/ChartColors.h"
#include "fmo/analysis/PiedaChart.h"
#include "session/ui/ToolWindow.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {


QBrush PatternBrush(const BrushPattern& b) {
    QImage img(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) img.setPixelColor(x, y, Bgr(b.Pixels[size_t(y * 8 + x)]));
    return QBrush(img);
}

// One pixel row or column from a to b, end point left out.
void Segment(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c) {
    if (x1 == x2 && y1 == y2) return;
    if (y1 == y2) {
        const int l = x2 > x1 ? x1 : x2 + 1, r = x2 > x1 ? x2 - 1 : x1;
        p.fillRect(QRect(QPoint(l, y1), QPoint(r, y1)), c);
    } else if (x1 == x2) {
        const int t = y2 > y1 ? y1 : y2 + 1, b = y2 > y1 ? y2 - 1 : y1;
        p.fillRect(QRect(QPoint(x1, t), QPoint(x1, b)), c);
    } else {
        p.setPen(c);
        p.drawLine(x1, y1, x2, y2);
    }
}

void Outline(QPainter& p, const QRect& r, const QColor& c) {
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

// The rectangle's pixels: right column and bottom row left out.
QRect Pixels(const ChartOp& o) {
    const int l = std::min(o.x1, o.x2), r = std::max(o.x1, o.x2);
    const int t = std::min(o.y1, o.y2), b = std::max(o.y1, o.y2);
    return QRect(l, t, r - l, b - t);
}

}  // namespace

void PaintChart(QPainter& p, const ChartDisplayList& list) {
    QFont text("Arial");
    text.setPixelSize(12);
    QFont label("Arial");
    label.setPixelSize(10);
    label.setBold(true);
    std::vector<QBrush> patterns(list.Patterns.size());
    for (size_t k = 0; k < patterns.size(); ++k)
        if (list.Patterns[k].Loaded) patterns[k] = PatternBrush(list.Patterns[k]);
    p.setBrushOrigin(0, 0);
    for (const ChartOp& o : list.Ops) {
        switch (o.kind) {
            case ChartOp::Clear: p.fillRect(QRect(o.x1, o.y1, o.x2 - o.x1, o.y2 - o.y1), Qt::white); break;
            case ChartOp::Line: Segment(p, o.x1, o.y1, o.x2, o.y2, Bgr(o.pen)); break;
            case ChartOp::Rect: {
                const QRect r = Pixels(o);
                if (r.width() <= 0 || r.height() <= 0) break;
                if (o.pattern >= 0 && size_t(o.pattern) < patterns.size() && list.Patterns[size_t(o.pattern)].Loaded)
                    p.fillRect(r, patterns[size_t(o.pattern)]);
                else
                    p.fillRect(r, Bgr(o.brush));
                Outline(p, r, Bgr(o.pen));
                break;
            }
            case ChartOp::Frame: {
                const QRect r = Pixels(o);
                if (r.width() > 0 && r.height() > 0) Outline(p, r, Bgr(o.pen));
                break;
            }
            case ChartOp::Text: {
                p.setFont(text);
                const QFontMetrics fm(text);
                const QString t = QString::fromStdString(o.text);
                const QRect box(o.x1, o.y1, fm.horizontalAdvance(t), fm.height());
                p.fillRect(box, Bgr(o.brush));
                p.setPen(Bgr(o.font));
                p.drawText(QPoint(o.x1, o.y1 + fm.ascent()), t);
                break;
            }
            case ChartOp::UpText: {
                p.save();
                p.setFont(label);
                const QFontMetrics fm(label);
                const QString t = QString::fromStdString(o.text);
                p.translate(o.x1, o.y1);
                p.rotate(-90);
                p.fillRect(QRect(0, 0, fm.horizontalAdvance(t), fm.height()), Qt::white);
                p.setPen(Bgr(o.font));
                p.drawText(QPoint(0, fm.ascent()), t);
                p.restore();
                break;
            }
        }
    }
}

QImage RenderChart(const ChartDisplayList& list) {
    QImage img(list.Width, list.Height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PaintChart(p, list);
    return img;
}

QColor Bgr(int c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }

QString SwatchStyle(int c) {
    return c < 0 ? QString() : QString("background-color: %1; border: 1px solid black;").arg(Bgr(c).name());
}

void SyncRangeBoxes(QComboBox* from, QComboBox* to, int n, int fromIndex, int toIndex) {
    for (auto [box, index] : {std::pair{from, fromIndex}, std::pair{to, toIndex}}) {
        const QSignalBlocker block(box);
        if (box->count() != n) {
            box->clear();
            for (int i = 1; i <= n; ++i) box->addItem(QString::number(i));
        }
        box->setCurrentIndex(index);
    }
}

void OnRangeChosen(QObject* context, QComboBox* from, QComboBox* to, const std::function<void(int, int)>& chosen) {
    const auto range = [from, to, chosen] { chosen(from->currentIndex(), to->currentIndex()); };
    for (QComboBox* box : {from, to}) {
        QObject::connect(box, &QComboBox::currentIndexChanged, context, range);
        QObject::connect(box, &QComboBox::activated, context, range);
    }
}

void NameTermControls(const QCheckBox* term, QWidget* value, QWidget* positive, QWidget* negative) {
    if (!term) return;
    QString t = term->text();
    t = t.remove('&').simplified();
    if (value) value->setAccessibleName(t + " value");
    if (positive) positive->setAccessibleName(t + " (Positive) colour");
    if (negative) negative->setAccessibleName(t + " (Negative) colour");
}

void NameKeyedSwatches(QWidget* w, const char* formName) {
    for (const ChartColorKey& k : ChartColorKeys()) {
        if (std::string_view(k.SwatchForm) != formName) continue;
        auto* b = w->findChild<QWidget*>(QString("Panel%1").arg(k.SwatchPanel));
        if (b && b->accessibleName().isEmpty()) b->setAccessibleName(QString(k.Label) + " colour");
    }
}

void MirrorChartCheck(QCheckBox* c, const ChartCheck& st) {
    if (!c) return;
    const QSignalBlocker block(c);
    c->setText(QString::fromStdString(st.Caption));
    c->setChecked(st.Checked);
    ShowWaitsFor(c, st.Enabled, QString::fromStdString(st.Why));
}

void MirrorChartEdit(QLineEdit* e, const ChartEdit& st) {
    if (!e) return;
    ShowBarText(e, QString::fromStdString(st.Text));
    ShowWaitsFor(e, st.Enabled, QString::fromStdString(st.Why));
    QPalette p = e->palette();
    p.setColor(QPalette::Base, Bgr(st.Color));
    e->setPalette(p);
}

void MirrorChartBar(QScrollBar* b, const ScrollBarCtl& st, const char* why) {
    if (!b) return;
    const QSignalBlocker block(b);
    b->setRange(st.Min, st.Max);
    b->setValue(st.Position);
    ShowWaitsFor(b, st.Enabled, why);
}

QScrollArea* ChartScrollArea(QWidget* parent, QWidget* chart) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(chart);
    return area;
}

void ChartWindowLook(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    QFont font("Arial");
    font.setPixelSize(12);
    w->setFont(font);
}

}  // namespace vx
