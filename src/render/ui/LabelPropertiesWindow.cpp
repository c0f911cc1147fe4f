/*
 * Builds a dialog of seven numbered bars and two combo boxes and keeps it in step with its form.
 * Input runs one way, from a widget's handler into a method of Form, and Mirror carries the form's
 * state back to the widgets. Mirror touches every widget, so the constructor calls it last.
 */
#include "render/ui/LabelPropertiesWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vx {

TForm56::TForm56(WindowHost& host) : ToolWindow(host, "Form56", "Label Properties", QColor()), Form(host.session()) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* top = new QVBoxLayout(this);
    // Captures only this, since the bars keep calling it after the constructor has returned.
    const auto moved = [this](int k, int v) { Form.MoveBar(k, v); };
    auto group = [&](const char* title, std::initializer_list<std::pair<int, const char*>> rows) {
        AddBarGroup(top, title, rows, bars_, moved);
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
    // Either box sends both indexes, so the form receives the range as a pair.
    const auto rangeChanged = [this] {
        Run([this] { Form.RangeChange(from_->currentIndex(), to_->currentIndex()); });
    };
    connect(from_, &QComboBox::currentIndexChanged, this, rangeChanged);
    connect(to_, &QComboBox::currentIndexChanged, this, rangeChanged);

    top->addLayout(MakeApplyCancelRow(
        this, "Apply", "Cancel", [this] { Run([this] { Form.Button1Click(); }); },
        [this] { Run([this] { Form.Button2Click(); }); }));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Mirror();
}

void TForm56::Mirror() {
    for (int k = 1; k <= LabelPropertiesForm::kBars; ++k) MirrorBar(bars_[k - 1], Form.Bar(k));
    // Clearing, filling and selecting would each emit currentIndexChanged and feed half-updated
    // pairs, such as an index of -1 after clear(), back into RangeChange. The blockers last to the
    // end of the method.
    const QSignalBlocker b1(from_), b2(to_);
    if (from_->count() != int(Form.RangeItems.size())) {
        QStringList numbers;
        numbers.reserve(int(Form.RangeItems.size()));
        for (const std::string& n : Form.RangeItems) numbers << QString::fromStdString(n);
        from_->clear();
        to_->clear();
        from_->addItems(numbers);
        to_->addItems(numbers);
    }
    // Selected after any refill, because clear() drops the current index.
    from_->setCurrentIndex(Form.From);
    to_->setCurrentIndex(Form.To);
}

void OpenLabelPropertiesWindow(WindowHost& host) {
    auto* w = new TForm56(host);
    host.Guarded([&] { w->Form.Open(); });
    // The constructor mirrored the form before Open ran, so the widgets need a second pass before
    // they are shown.
    w->Mirror();
    w->show();
}

}  // namespace vx
