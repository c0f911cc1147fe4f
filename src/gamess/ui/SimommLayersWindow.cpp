/*
 * Builds a small window with two layer radio buttons, a colour legend and four action buttons, and
 * ties them to a layer form that the window itself holds. A click runs the matching form handler
 * through Act, after which the host mirrors its windows. The checked layer is not kept here:
 * Mirror reads it from PickConsumers in the session and sets the radio buttons to match.
 */
#include "gamess/ui/SimommLayersWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/NamedWidgets.h"

namespace vx {

TForm101::TForm101(WindowHost& host)
    : ToolWindow(host, "Form101", SimommLayersForm::Caption, QColor()), Form(host.session()) {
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

    // The numbers do not follow the order on screen: Button2 is the "High" reset and sits above
    // Button1, the "Low" one. The connections below pair each button with the handler of the same
    // number.
    QPushButton* toHigh = AddButton(this, top, "Button2", "Reset All to High Layer");
    QPushButton* toLow = AddButton(this, top, "Button1", "Reset All to Low Layer");
    auto* row = new QHBoxLayout;
    QPushButton* apply = AddButton(this, row, "Button3", "Apply");
    QPushButton* cancel = AddButton(this, row, "Button4", "Cancel");
    top->addLayout(row);

    OnChecked(high_, this, [this] { Act(&SimommLayersForm::RadioButton1Click); });
    OnChecked(low_, this, [this] { Act(&SimommLayersForm::RadioButton2Click); });
    connect(toLow, &QPushButton::clicked, this, [this] { Act(&SimommLayersForm::Button1Click); });
    connect(toHigh, &QPushButton::clicked, this, [this] { Act(&SimommLayersForm::Button2Click); });
    connect(apply, &QPushButton::clicked, this, [this] { Act(&SimommLayersForm::Button3Click); });
    connect(cancel, &QPushButton::clicked, this, [this] { Act(&SimommLayersForm::Button4Click); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last because Mirror dereferences both radio buttons, which must exist by then.
    Mirror();
}

void TForm101::Act(void (SimommLayersForm::*handler)()) {
    Run([&] { (Form.*handler)(); });
    host_.MirrorWindows();
}

void TForm101::Mirror() {
    const PickConsumersState& c = host_.session().PickConsumers;
    // setChecked emits toggled when the state changes; the blockers keep a refresh from being
    // taken for a user's choice.
    const QSignalBlocker b1(high_), b2(low_);
    // If both flags were set, the high layer would win. With neither set, the buttons keep the
    // state they had.
    if (c.SimommHigh) high_->setChecked(true);
    else if (c.SimommLow) low_->setChecked(true);
}

void ShowSimommLayersWindow(WindowHost& host) { ShowFormWindow<TForm101>(host, "Form101"); }

}  // namespace vx
