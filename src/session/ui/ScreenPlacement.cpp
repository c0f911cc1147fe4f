#include "session/ui/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vx {

QScreen* MainWindowScreen(const QWidget* mainWindow) {
    if (mainWindow) {
        const QWidget* top = mainWindow->window();
        if (!top->isVisible())
            if (QScreen* s = QGuiApplication::screenAt(top->geometry().center())) return s;
        if (QScreen* s = top->screen()) return s;
    }
    return QGuiApplication::primaryScreen();
}

void CentreOnScreen(QWidget* w, const QWidget* mainWindow) {
    QScreen* screen = MainWindowScreen(mainWindow);
    if (!w || !screen) return;
    // move() places the frame; the frame a window manager adds is known only
    // once the window is mapped, before that it is the window itself.
    const QSize frame = w->isVisible() ? w->frameGeometry().size() : w->size();
    const QRect area = screen->availableGeometry();
    w->move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

CentredMessageBox::CentredMessageBox(Icon icon, const QString& title, const QString& text,
                                     StandardButtons buttons, QWidget* mainWindow)
    : QMessageBox(icon, title, text, buttons, mainWindow), mainWindow_(mainWindow) {}

void CentredMessageBox::showEvent(QShowEvent* e) {
    QMessageBox::showEvent(e);  // takes its final size here
    CentreOnScreen(this, mainWindow_);
}

}  // namespace vx
