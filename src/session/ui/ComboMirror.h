#pragma once
// An editable list box of a search window: made in a row of its own, and
// mirrored from a form (its entries, the chosen one and the typed text).
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <string>
#include <vector>

namespace vx {

// The reference list "ComboBox1" after `label`, in a row of its own added to
// `top`; a typed entry is not added to the list.
inline QComboBox* AddReferenceRow(QWidget* parent, QBoxLayout* top, const QString& label) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, parent));
    auto* box = new QComboBox(parent);
    box->setObjectName("ComboBox1");
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    row->addWidget(box);
    top->addLayout(row);
    return box;
}

// The list's entries, the chosen one and the typed text from the form
// (signals blocked; the entries are refilled only when their number changed,
// so a typed text and the caret survive the mirrors).
inline void MirrorEditableCombo(QComboBox* box, const std::vector<std::string>& items, int index,
                                const std::string& text) {
    const QSignalBlocker b(box);
    if (box->count() != int(items.size())) {
        box->clear();
        QStringList list;
        for (const std::string& t : items) list << QString::fromStdString(t);
        box->addItems(list);
    }
    if (index >= 0 && box->currentIndex() != index) box->setCurrentIndex(index);
    if (box->currentText() != QString::fromStdString(text)) box->setEditText(QString::fromStdString(text));
}

}  // namespace vx
