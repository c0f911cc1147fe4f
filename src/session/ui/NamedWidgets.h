#pragma once
// Labels and buttons added to a box layout under their form's control names
// (the names window tests find them by).
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vx {

inline QLabel* AddLabel(QWidget* parent, QBoxLayout* box, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    box->addWidget(l);
    return l;
}

inline QPushButton* AddButton(QWidget* parent, QBoxLayout* box, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    box->addWidget(b);
    return b;
}

}  // namespace vx
