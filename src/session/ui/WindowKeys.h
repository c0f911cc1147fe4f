#pragma once
// The keys every window of the program answers alike, whoever opens it. The
// main window installs one WindowKeys as an application-wide event filter:
//  - Tab and Shift+Tab move the focus on out of every multi-line text box
//    (no box of the program takes a tab character) and out of every list and
//    table, also from a cell being edited (the arrow keys move between the
//    cells), so the keyboard reaches each control of a window;
//  - Escape that no control of a window used acts as the window's "Cancel"
//    button (which puts back what the window changed), else as its "Close"
//    button, else closes the window. A dialog without a "Cancel" button is
//    left to reject itself; the main window never closes on Escape.
#include <QObject>

class QAbstractButton;
class QWidget;

namespace vx {

class WindowKeys : public QObject {
public:
    explicit WindowKeys(QWidget* mainWindow);

    // The button Escape presses in window `w`: a shown, enabled "Cancel",
    // else (not in a dialog) a "Close" or "Close ..." one; null for none.
    static QAbstractButton* EscapeButton(const QWidget* w);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* main_;
};

}  // namespace vx
