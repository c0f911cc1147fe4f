#include "session/ui/FocusInView.h"

#include <QApplication>
#include <QScrollArea>
#include <QWidget>

namespace vx {

namespace {

// The room kept in sight around a control scrolled into view.
constexpr int kFocusMargin = 6;

// Scrolls every scroll area that holds `w` until the whole of `w` shows,
// with a few pixels around it (not only the text cursor of a box, which is
// all QScrollArea::ensureWidgetVisible asks for).
void ShowFocused(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        // What the area scrolls (a map, a chart) is where the user left it.
        if (!area || !area->widget() || area->widget() == w || !area->widget()->isAncestorOf(w)) continue;
        // So is a control larger than the area's view while part of it shows.
        const QRect view = area->viewport()->rect();
        const QRect at(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        if ((at.width() > view.width() || at.height() > view.height()) && at.intersects(view)) continue;
        if (view.contains(at)) continue;
        const QRect in(w->mapTo(area->widget(), QPoint(0, 0)), w->size());
        area->ensureVisible(in.center().x(), in.center().y(), in.width() / 2 + kFocusMargin,
                            in.height() / 2 + kFocusMargin);
    }
}

}  // namespace

FocusInView::FocusInView(QWidget* mainWindow) : QObject(mainWindow) {
    connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) {
        if (now) ShowFocused(now);
    });
}

}  // namespace vx
