#pragma once
// An editable list box mirrored from a form: its entries, the chosen one and
// the typed text (signals blocked; the entries are refilled only when their
// number changed, so a typed text and the caret survive the mirrors).
#include <QComboBox>
#include <QSignalBlocker>
#include <string>
#include <vector>

namespace vx {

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
