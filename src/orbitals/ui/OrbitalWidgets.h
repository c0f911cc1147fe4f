#pragma once
// What the orbital windows share in building their controls and in following
// their forms: placed widgets, coloured captions, scroll bars and edit boxes
// set from the form without running their own handlers.
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QString>
#include <string>

#include "common/ScrollBarCtl.h"
#include "common/ui/QtText.h"

namespace vx::orbital_widgets {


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

inline void SetBar(QScrollBar* bar, const ScrollBarCtl& c) {
    const QSignalBlocker block(bar);
    bar->setRange(c.Min, c.Max);
    bar->setValue(c.Position);
    bar->setEnabled(c.Enabled);
}

// Sets the text only when it differs, so the caret stays where the user left it.
inline void MirrorText(QLineEdit* e, const std::string& text) {
    if (e->text() != Q(text)) e->setText(Q(text));
}

}  // namespace vx::orbital_widgets
