#include "session/ui/FocusInView.h"

#include <QApplication>
#include <QScrollArea>
#include <QWidget>

namespace vx {

FocusInView::FocusInView(QWidget* mainWindow) : QObject(mainWindow) {
    connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) {
        if (now) Show(now);
    });
}

void FocusInView::Show(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w))
            area->ensureWidgetVisible(w);
}

}  // namespace vx
