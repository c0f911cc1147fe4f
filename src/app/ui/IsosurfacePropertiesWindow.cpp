#include "app/ui/IsosurfacePropertiesWindow.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "session/ui/ChoiceSignals.h"

namespace vx {

TForm26::TForm26(WindowHost& main) : ToolWindow(main, "Form26", "Isosurface Properties", QColor()), Form(main.session()) {
    auto* top = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    radio_[0] = new QRadioButton("Electron Density", this);
    choice->addWidget(radio_[0]);
    auto* pot = new QGroupBox("Electrostatic Potentials", this);
    auto* potRow = new QHBoxLayout(pot);
    radio_[1] = new QRadioButton("Positive", pot);
    radio_[2] = new QRadioButton("Negative ", pot);
    potRow->addWidget(radio_[1]);
    potRow->addWidget(radio_[2]);
    choice->addWidget(pot);
    top->addLayout(choice);
    // The three choices are one exclusive set across the two boxes; the
    // arrow keys move the choice within it.
    auto* choices = new QButtonGroup(this);
    for (int n = 1; n <= 3; ++n) {
        QRadioButton* r = radio_[n - 1];
        r->setObjectName(QString("RadioButton%1").arg(n));
        choices->addButton(r, n);
    }
    OnChosen(choices, this, [this](int n) { Run([this, n] { Form.RadioButtonClick(n); }); });
    const auto moved = [this](int n, int v) { Form.MoveBar(n, v); };
    AddBarGroup(top, " Color ", {{1, " Red "}, {2, " Green "}, {3, " Blue "}}, bars_, moved);
    top->addLayout(ApplyCancelRow([this] { Form.Button1Click(); }, [this] { Form.Button2Click(); }));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Mirror();
}

void TForm26::Mirror() {
    for (int n = 1; n <= IsosurfacePropertiesForm::kBars; ++n) MirrorBar(bars_[n - 1], Form.Bar(n));
    CheckOnly(radio_[0]->group(), Form.Chosen);
}

void OpenIsosurfacePropertiesWindow(WindowHost& main) {
    auto* w = new TForm26(main);
    main.Guarded([&] { w->Form.Open(); });
    w->Mirror();
    w->show();
}

}  // namespace vx
