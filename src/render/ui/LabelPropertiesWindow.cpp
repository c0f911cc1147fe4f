#include "render/ui/LabelPropertiesWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QVBoxLayout>

#include "session/ui/ToolWindow.h"
#include "common/Text.h"

namespace vx {

TForm56::TForm56(Session& s, QWidget* owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint), s_(s) {
    setObjectName("Form56");
    setWindowTitle("Label Properties");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    auto group = [&](const char* title, std::initializer_list<std::pair<int, const char*>> rows) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        int r = 0;
        for (const auto& [k, caption] : rows) {
            const BarRow row = MakeBarRow(box, grid, r++, caption, k);
            row.Bar->setRange(LabelBarMin(k), LabelBarMax(k));
            row.Bar->setValue(k == 7 ? 50 : 0);  // design position
            row.Edit->setReadOnly(true);
            bars_[k - 1] = row.Bar;
            edits_[k - 1] = row.Edit;
            connect(row.Bar, &QScrollBar::valueChanged, this, [this, k](int pos) {
                edits_[k - 1]->setText(QString::fromStdString(LabelBarChanged(s_, k, pos)));
            });
        }
        top->addWidget(box);
    };
    group("Label Color", {{1, " Red "}, {2, " Green "}, {3, " Blue "}});
    group("Label Position", {{4, "dX"}, {5, "dY"}, {6, "dZ"}});
    group("Label Size", {{7, "Label Size"}});

    auto* range = new QGroupBox(" Show Labels ", this);
    auto* row = new QHBoxLayout(range);
    from_ = new QComboBox(range);
    to_ = new QComboBox(range);
    from_->setObjectName("ComboBox1");
    to_->setObjectName("ComboBox2");
    row->addWidget(new QLabel("from", range));
    row->addWidget(from_);
    row->addWidget(new QLabel("to", range));
    row->addWidget(to_);
    top->addWidget(range);
    connect(from_, &QComboBox::currentIndexChanged, this, [this] { RangeChanged(); });
    connect(to_, &QComboBox::currentIndexChanged, this, [this] { RangeChanged(); });

    top->addLayout(MakeApplyCancelRow(
        this, "Apply", "Cancel", [this] { close(); },
        [this] {
            LabelPropertiesCancel(s_, Backup);
            close();
        }));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm56::FillRange() {
    const QSignalBlocker b1(from_), b2(to_);
    QStringList numbers;
    numbers.reserve(std::max(0, s_.Mol.MaxAtmNum));
    for (int n = 1; n <= s_.Mol.MaxAtmNum; ++n) numbers << QString::number(n);
    from_->clear();
    to_->clear();
    from_->addItems(numbers);
    to_->addItems(numbers);
    from_->setCurrentIndex(Backup.AnyLabelled ? Backup.tmpL : -1);
    to_->setCurrentIndex(Backup.AnyLabelled ? Backup.tmpH : -1);
}

void TForm56::RangeChanged() {
    // Both lists need a choice before the range means anything.
    if (from_->currentIndex() < 0 || to_->currentIndex() < 0) return;
    SetLabelRange(s_, from_->currentText().toStdString(), to_->currentText().toStdString());
}

void TForm56::closeEvent(QCloseEvent* e) {
    LabelPropertiesClosed(s_);
    e->accept();
}

TForm56* LabelProperties1Click(Session& s, QWidget* owner) {
    auto* w = new TForm56(s, owner);
    w->Backup = LabelPropertiesOpen(s);
    int pos[7];
    for (int k = 1; k <= 7; ++k) pos[k - 1] = LabelBarPosition(s, k);
    for (int k = 1; k <= 7; ++k) {
        w->Bar(k)->setValue(pos[k - 1]);
        const int p = w->Bar(k)->value();
        w->Edit(k)->setText(QString::fromStdString(k <= 3 ? IntToStr(p) : FloatToStr(LabelBarValue(s, k))));
    }
    w->FillRange();
    w->show();
    return w;
}

}  // namespace vx
