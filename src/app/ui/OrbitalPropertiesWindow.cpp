/*
 * Lays out the widgets over an OrbitalPropertiesForm, which holds the state. Clicks and bar moves
 * are passed to the form, and Mirror copies its values back into the buttons and bars.
 */
#include "app/ui/OrbitalPropertiesWindow.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "session/ui/ChoiceSignals.h"

namespace vx {

TForm24::TForm24(WindowHost& main)
    : ToolWindow(main, "Form24", "Molecular Orbital Properties", QColor()), Form(main.session()) {
    auto* top = new QVBoxLayout(this);
    auto* phases = new QHBoxLayout;
    positive_ = new QRadioButton("Positive Phase Color", this);
    negative_ = new QRadioButton("Negative Phase Color", this);
    positive_->setObjectName("RadioButton1");
    negative_->setObjectName("RadioButton2");
    phases->addWidget(positive_);
    phases->addWidget(negative_);
    top->addLayout(phases);
    // A click on the unchosen button chooses it (the pair is exclusive).
    OnChecked(positive_, this, [this] { Run([this] { Form.RadioButtonClick(true); }); });
    OnChecked(negative_, this, [this] { Run([this] { Form.RadioButtonClick(false); }); });

    const auto moved = [this](int n, int v) { Form.MoveBar(n, v); };
    AddBarGroup(top, " Lobe Color ", {{1, " Red "}, {2, " Green "}, {3, " Blue "}}, bars_, moved);
    AddBarGroup(top, " Lobe Dot Size ", {{4, "Dot Size"}}, bars_, moved);
    top->addLayout(ApplyCancelRow([this] { Form.Button1Click(); }, [this] { Form.Button2Click(); }));
    // The layout dictates the window's size, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Mirror();
}

void TForm24::Mirror() {
    // Bars are numbered from 1 and stored from 0: the dot size, bar 4, is bars_[3].
    for (int n = 1; n <= OrbitalPropertiesForm::kBars; ++n) MirrorBar(bars_[n - 1], Form.Bar(n));
    // Without the blockers setChecked would signal a click and call RadioButtonClick while the
    // state is merely being shown. Qt refuses to uncheck the chosen button of an exclusive pair,
    // so checking the other one makes the switch.
    const QSignalBlocker b1(positive_), b2(negative_);
    positive_->setChecked(Form.RadioButton1);
    negative_->setChecked(Form.RadioButton2);
}

void OpenOrbitalPropertiesWindow(WindowHost& main) {
    auto* w = new TForm24(main);
    main.Guarded([&] { w->Form.Open(); });
    w->Mirror();
    w->show();
}

}  // namespace vx
