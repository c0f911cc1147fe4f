#include "session/ui/FocusInView.h"

#include <QApplication>
#include <QScrollArea>
#include <QWidget>

namespace vx {

namespace {

// Scrolls every scroll area that holds `w` until `w` shows.
void ShowFocused(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        // What the area scrolls (a map, a chart) is where the user left it.
        if (!area || !area->widget() || area->widget() == w || !area->widget()->isAncestorOf(w)) continue;
        // So is a control larger than the area's view while part of it shows.
        const QRect view = area->viewport()->rect();
        const QRect at(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        if ((at.width() > view.width() || at.height() > view.height()) && at.intersects(view)) continue;
        area->ensureWidgetVisible(w);
    }
}

}  // namespace

FocusInView::FocusInView(QWidget* mainWindow) : QObject(mainWindow) {
    connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) {
        if (now) ShowFocused(now);
    });
}

}  // namespace vx
