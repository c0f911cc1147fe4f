#pragma once
// Places message boxes, questions and windows centred on the screen that holds
// the main window. The program places them itself: under a bare X server (no
// window manager) nothing else would, and they would open at the top-left.
#include <QMessageBox>

class QScreen;
class QWidget;

namespace vx {

// The screen that holds `mainWindow` (the one its place names while it is not
// shown yet); the primary screen without a main window.
QScreen* MainWindowScreen(const QWidget* mainWindow);

// Moves the top-level window `w` so that its frame is centred on the
// available area of the screen that holds `mainWindow`.
void CentreOnScreen(QWidget* w, const QWidget* mainWindow);

// A message box or question that centres itself on the main window's screen
// each time it is shown (at its final size).
class CentredMessageBox : public QMessageBox {
    Q_OBJECT
public:
    CentredMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                      QWidget* mainWindow);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* mainWindow_;
};

}  // namespace vx
