#pragma once
// Controls both probe result windows build alike: the legend row and the
// "Vertex #" list of the surface vertices.
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <string>
#include <vector>

#include "nbo/ProbeResultState.h"
#include "session/ui/WaitsFor.h"

namespace vx {

// The legend grid (swatches touching), in a row of its own added to `top`
// and kept to the left.
inline QGridLayout* AddProbeLegend(QBoxLayout* top) {
    auto* legend = new QGridLayout;
    legend->setHorizontalSpacing(0);
    auto* row = new QHBoxLayout;
    row->addLayout(legend);
    row->addStretch();
    top->addLayout(row);
    return legend;
}

// The vertex list "ComboBox1".
inline QComboBox* MakeProbeVertexCombo(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName("ComboBox1");
    box->setMinimumWidth(90);
    return box;
}

// The vertex list from its form: the entries (refilled only when their
// number changed), the chosen one and whether it may be used.
inline void MirrorProbeVertexCombo(QComboBox* box, const std::vector<std::string>& items, int index, bool enabled) {
    if (box->count() != int(items.size())) {
        box->clear();
        QStringList list;
        for (const std::string& t : items) list << QString::fromStdString(t);
        box->addItems(list);
    }
    if (box->currentIndex() != index) box->setCurrentIndex(index);
    ShowWaitsFor(box, enabled, kWaitsForResultsRead);
}

}  // namespace vx
