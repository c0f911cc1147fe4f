#pragma once
// What the orbital windows share in building their controls and in following
// their forms: placed widgets, coloured captions, scroll bars and edit boxes
// set from the form without running their own handlers.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QString>
#include <string>

#include "common/ScrollBarCtl.h"
#include "common/ui/QtText.h"
#include "session/ui/WaitsFor.h"

namespace vx::orbital_widgets {


// The frame of an MO viewer window: a title bar with the system menu, the
// close box and, when `minimize`, the minimize box; Arial of 12 pixels; navy
// text on `background`; a fixed client size.
inline void ViewerFrame(QWidget* w, bool minimize, const QColor& background, int width, int height) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (minimize) flags |= Qt::WindowMinimizeButtonHint;
    w->setWindowFlags(flags);
    QFont font("Arial");
    font.setPixelSize(12);
    w->setFont(font);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    w->setFixedSize(width, height);
}

// The widget named `name` at the form's own pixel place.
template <class W>
W* Place(W* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(name);
    w->setGeometry(left, top, width, height);
    return w;
}

// A one-line caption in the given colour.
inline QLabel* Caption(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                       const QColor& colour) {
    auto* l = Place(new QLabel(text, parent), name, left, top, width, 15);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

// A grey bar says what it waits for: `why`, else the reason its state keeps;
// enabled again, its tip is `hint`. A bar that stays enabled keeps its tip.
inline void SetBar(QScrollBar* bar, const ScrollBarCtl& c, const char* why = nullptr, const char* hint = "") {
    const QSignalBlocker block(bar);
    bar->setRange(c.Min, c.Max);
    bar->setValue(c.Position);
    if (!c.Enabled || !bar->isEnabled()) ShowWaitsFor(bar, c.Enabled, why ? Q(why) : Q(c.Why), hint);
}

// Sets the text only when it differs, so the caret stays where the user left it.
inline void MirrorText(QLineEdit* e, const std::string& text) {
    const QSignalBlocker block(e);
    if (e->text() != Q(text)) e->setText(Q(text));
}

}  // namespace vx::orbital_widgets
