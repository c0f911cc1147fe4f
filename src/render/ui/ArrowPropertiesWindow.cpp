#include "render/ui/ArrowPropertiesWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "session/ui/ToolWindow.h"
#include "common/Text.h"

namespace vx {

TForm35::TForm35(Session& s, QWidget* owner) : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), s_(s) {
    setObjectName("Form35");
    setWindowTitle("Arrow Properties");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    auto group = [&](const char* title, std::initializer_list<std::pair<int, const char*>> rows) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        int r = 0;
        for (const auto& [k, caption] : rows) {
            const BarRange range = ArrowBarRange(k);
            const BarRow row = MakeBarRow(box, grid, r++, caption, k);
            row.Bar->setRange(range.Min, range.Max);
            row.Bar->setValue(range.Min);  // design position
            row.Edit->setReadOnly(true);
            bars_[k - 1] = row.Bar;
            edits_[k - 1] = row.Edit;
            connect(row.Bar, &QScrollBar::valueChanged, this, [this, k](int pos) {
                edits_[k - 1]->setText(QString::fromStdString(ArrowBarChanged(s_, k, pos)));
            });
        }
        top->addWidget(box);
    };
    group(" Arrow Shaft ", {{1, " Red "}, {2, " Green "}, {3, " Blue "}, {4, "Radius"}});
    group(" Arrowhead ", {{5, " Red "}, {6, " Green "}, {7, " Blue "}, {8, "Base Radius"}, {9, "Length"}});
    group("Dipole Moment", {{10, "Magnifying Factor"}});
    top->addLayout(MakeApplyCancelRow(
        this, "Apply", "Cancel", [this] { close(); },
        [this] {
            ArrowPropertiesCancel(s_, Backup);
            close();
        }));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm35::closeEvent(QCloseEvent* e) {
    ArrowPropertiesClosed(s_);
    e->accept();
}

TForm35* ArrowProperties1Click(Session& s, QWidget* owner) {
    auto* w = new TForm35(s, owner);
    w->Backup = ArrowPropertiesOpen(s);
    // Each bar that moves runs its handler, so the settings pass through the
    // bars' resolution and ranges.
    int pos[10];
    for (int k = 1; k <= 10; ++k) pos[k - 1] = ArrowBarPosition(s, k);
    for (int k = 1; k <= 10; ++k) {
        w->Bar(k)->setValue(pos[k - 1]);
        w->Edit(k)->setText(k == 10 ? QString::fromStdString(IntToStr(pos[9]))
                                    : QString::fromStdString(FloatToStr(w->Bar(k)->value() / 100.0)));
    }
    w->show();
    return w;
}

}  // namespace vx
