#pragma once
// The focused control is always in sight. However the focus moves (Tab,
// Shift+Tab, a mnemonic, code, an accessibility client), every scroll area
// that holds the newly focused control scrolls to show it, the innermost
// first; what an area scrolls (a map, a chart) and a control larger than the
// area's view stay where they are while part of them shows. The main window
// makes one for the whole application; no window scrolls to its focus
// itself.
#include <QObject>

class QWidget;

namespace vx {

class FocusInView : public QObject {
public:
    explicit FocusInView(QWidget* mainWindow);
};

}  // namespace vx
