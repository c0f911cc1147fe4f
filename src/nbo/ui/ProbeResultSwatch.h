#pragma once
// A legend swatch of the probe result windows: a small filled box, which may
// run a handler when clicked.
#include <QLabel>
#include <QMouseEvent>
#include <functional>
#include <utility>

namespace vx {

class ProbeResultSwatch : public QLabel {
public:
    ProbeResultSwatch(QWidget* parent, int width, int height, std::function<void()> clicked = {})
        : QLabel(parent), clicked_(std::move(clicked)) {
        setFixedSize(width, height);
        setAutoFillBackground(true);
        setFrameShape(QFrame::Box);
        if (clicked_) setCursor(Qt::PointingHandCursor);
    }
    void SetColor(const QColor& c) {
        QPalette p = palette();
        p.setColor(QPalette::Window, c);
        setPalette(p);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (clicked_ && e->button() == Qt::LeftButton) clicked_();
        QLabel::mousePressEvent(e);
    }

private:
    std::function<void()> clicked_;
};

}  // namespace vx
