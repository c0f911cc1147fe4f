#pragma once
// A control that is grey for a reason says what it waits for, as a grey menu
// item does: while it is grey its tool tip and the description the
// accessibility interface gives are the reason, otherwise its hint (if any).
// The window passes the reason its form keeps beside the condition that
// greys the control.
#include <QString>
#include <QWidget>

namespace vx {

inline void ShowWaitsFor(QWidget* w, bool enabled, const QString& why, const QString& hint = {}) {
    w->setEnabled(enabled);
    const QString tip = !enabled && !why.isEmpty() ? why : hint;
    if (w->toolTip() != tip) w->setToolTip(tip);
    if (w->accessibleDescription() != tip) w->setAccessibleDescription(tip);
}

}  // namespace vx
