#include "gamess/ui/SimommLayersWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/Session.h"

namespace vx {

TForm101::TForm101(WindowHost& host)
    : ToolWindow(host, "Form101", "SIMOMM Layers Specification", QColor()), Form(host.session()) {
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel("To assign atoms to SIMOMM Layers,", this));
    top->addWidget(new QLabel("select layer and click atoms.", this));

    auto* middle = new QHBoxLayout;
    auto* box = new QGroupBox(" Layer ", this);
    box->setObjectName("GroupBox1");
    auto* radios = new QVBoxLayout(box);
    high_ = new QRadioButton("High", box);
    high_->setObjectName("RadioButton1");
    low_ = new QRadioButton("Low", box);
    low_->setObjectName("RadioButton2");
    radios->addWidget(high_);
    radios->addWidget(low_);
    middle->addWidget(box);

    auto* legend = new QGridLayout;
    auto* redBox = new QLabel("RedBox", this);
    redBox->setStyleSheet("color: red;");
    legend->addWidget(redBox, 0, 0);
    legend->addWidget(new QLabel(": High Layer", this), 0, 1);
    legend->addWidget(new QLabel("None", this), 1, 0);
    legend->addWidget(new QLabel(": Low Layer", this), 1, 1);
    middle->addLayout(legend);
    top->addLayout(middle);

    auto button = [this](int k, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString("Button%1").arg(k));
        return b;
    };
    QPushButton* toHigh = button(2, "Reset All to High Layer");
    QPushButton* toLow = button(1, "Reset All to Low Layer");
    QPushButton* apply = button(3, "Apply");
    QPushButton* cancel = button(4, "Cancel");
    top->addWidget(toHigh);
    top->addWidget(toLow);
    auto* row = new QHBoxLayout;
    row->addWidget(apply);
    row->addWidget(cancel);
    top->addLayout(row);

    connect(high_, &QRadioButton::clicked, this, [this] { Act(&SimommLayersForm::RadioButton1Click); });
    connect(low_, &QRadioButton::clicked, this, [this] { Act(&SimommLayersForm::RadioButton2Click); });
    connect(toLow, &QPushButton::clicked, this, [this] { Act(&SimommLayersForm::Button1Click); });
    connect(toHigh, &QPushButton::clicked, this, [this] { Act(&SimommLayersForm::Button2Click); });
    connect(apply, &QPushButton::clicked, this, [this] { Act(&SimommLayersForm::Button3Click); });
    connect(cancel, &QPushButton::clicked, this, [this] { Act(&SimommLayersForm::Button4Click); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Mirror();
}

void TForm101::Act(void (SimommLayersForm::*handler)()) {
    Run([&] { (Form.*handler)(); });
    host_.MirrorWindows();
}

void TForm101::Mirror() {
    const PickConsumersState& c = host_.session().PickConsumers;
    if (c.SimommHigh) high_->setChecked(true);
    else if (c.SimommLow) low_->setChecked(true);
}

void ShowSimommLayersWindow(WindowHost& host) {
    auto* w = host.HostWidget()->findChild<TForm101*>("Form101", Qt::FindDirectChildrenOnly);
    if (!w || w->Form.Closed) {
        w = nullptr;
        host.Guarded([&] { w = new TForm101(host); });
        if (!w) return;
    }
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace vx
