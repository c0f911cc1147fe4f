/*
 * Builds the ONIOM layer window once and then keeps its widgets equal to the state behind them.
 * The combo texts and the three-layer switch live in the form object, while the chosen layer lives
 * in the session's PickConsumers. A user's change runs from a widget signal through Act to a form
 * handler, after which Act has the host mirror its windows. Mirror writes the state back with
 * signals blocked, since its own writes would otherwise arrive as user changes.
 */
#include "inputs/ui/OniomLayersWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/NamedWidgets.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

QString OniomText(const std::string& s) { return QString::fromStdString(s); }

QComboBox* OniomCombo(QWidget* parent, int k, const std::vector<std::string>& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString("ComboBox%1").arg(k));
    c->setEditable(true);
    // Without this policy, pressing Enter on a typed value would append it to the list, which
    // would then no longer match the items passed in.
    c->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& i : items) c->addItem(OniomText(i));
    c->setMaxVisibleItems(12);
    return c;
}

// Brings a combo to the form's text and index, touching it as little as possible. An index inside
// the list selects that item; any other index, such as -1 for a typed value, falls back to the
// text, which is written only when it differs. So a value still being typed is not rewritten and
// the cursor stays where it is.
void MirrorOniomCombo(QComboBox* c, const ComboChoice& v) {
    if (c->currentText() == OniomText(v.Text) && c->currentIndex() == v.ItemIndex) return;
    if (v.ItemIndex >= 0 && v.ItemIndex < c->count()) c->setCurrentIndex(v.ItemIndex);
    else if (c->currentText() != OniomText(v.Text)) c->setEditText(OniomText(v.Text));
}

}  // namespace

TForm48::TForm48(WindowHost& host)
    : ToolWindow(host, "Form48", "", QColor()), Form(host.session()) {
    setWindowTitle(QString::fromStdString(Form.Caption));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* top = new QVBoxLayout(this);
    for (const char* line : {"In order to assign atoms to ONIOM Layers,", "select layer and click atoms.",
                             "All the atoms which are not specified", "are assumed to be on the Low Layer."})
        top->addWidget(new QLabel(line, this));

    auto* middle = new QHBoxLayout;
    auto* box = new QGroupBox(" Layer ", this);
    box->setObjectName("GroupBox1");
    auto* choices = new QVBoxLayout(box);
    const char* captions[] = {"High", "Medium", "Low"};
    // The array counts from 0 but the object names from 1: radios_[0] is RadioButton1, "High".
    for (int k = 0; k < 3; ++k) {
        radios_[size_t(k)] = new QRadioButton(captions[k], box);
        radios_[size_t(k)]->setObjectName(QString("RadioButton%1").arg(k + 1));
        choices->addWidget(radios_[size_t(k)]);
    }
    middle->addWidget(box);
    auto* legend = new QGridLayout;
    const char* marks[][3] = {{"RedBox", ": High Layer", "red"}, {"GreenBox", ": Medium Layer", "green"},
                              {"None", ": Low Layer", ""}};
    for (int r = 0; r < 3; ++r) {
        auto* mark = new QLabel(marks[r][0], this);
        // An empty third entry means no colour of its own, so "None" keeps the default text
        // colour.
        if (*marks[r][2]) mark->setStyleSheet(QString("color: %1;").arg(marks[r][2]));
        legend->addWidget(mark, r, 0);
        legend->addWidget(new QLabel(marks[r][1], this), r, 1);
    }
    middle->addLayout(legend);
    top->addLayout(middle);

    QPushButton* toHigh = AddButton(this, top, "Button4", "Reset All to High Layer");
    QPushButton* toLow = AddButton(this, top, "Button3", "Reset All to Low Layer");
    threeLayer_ = new QCheckBox("ONIOM 3 Layer", this);
    threeLayer_->setObjectName("CheckBox1");
    top->addWidget(threeLayer_);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("System", this), 0, 0);
    grid->addWidget(new QLabel("Charge", this), 0, 1);
    grid->addWidget(new QLabel("Spin Mult.", this), 0, 2);
    grid->addWidget(new QLabel("Real", this), 1, 0);
    // Both halves of the row's caption share one grid cell, stacked, and are kept in interCaption_
    // so that Mirror can grey them together.
    auto* inter = new QVBoxLayout;
    interCaption_[0] = new QLabel("Intermediate", this);
    interCaption_[1] = new QLabel("Model", this);
    inter->addWidget(interCaption_[0]);
    inter->addWidget(interCaption_[1]);
    grid->addLayout(inter, 2, 0);
    grid->addWidget(new QLabel("Small Model", this), 3, 0);
    // Combos 1 to 3 fill the charge column and 4 to 6 the multiplicity column, in the same row
    // order. For example k = 5 gives row 1 + 4 % 3 = 2 and column 2, the intermediate
    // multiplicity, stored in combos_[4].
    for (int k = 1; k <= 6; ++k) {
        QComboBox* c = OniomCombo(this, k, k <= 3 ? OniomChargeItems() : OniomMultiplicityItems());
        combos_[size_t(k - 1)] = c;
        // Named by its row and its column, as the table's headings show them.
        const char* systems[3] = {"Real", "Intermediate Model", "Small Model"};
        c->setAccessibleName(QString(systems[(k - 1) % 3]) + (k <= 3 ? " Charge" : " Spin Mult."));
        grid->addWidget(c, 1 + (k - 1) % 3, k <= 3 ? 1 : 2);
        // Connected only after the items are in: the first item added to an empty combo becomes
        // current, which would otherwise reach the form as a user's change. The lambda copies k,
        // because the loop variable is gone by the time it runs.
        connect(c, &QComboBox::currentTextChanged, this,
                [this, k](const QString& text) { Act([&] { Form.ComboBoxChange(k, text.toStdString()); }); });
    }
    top->addLayout(grid);

    auto* row = new QHBoxLayout;
    QPushButton* apply = AddButton(this, row, "Button1", "Apply and Find Link Atom");
    QPushButton* cancel = AddButton(this, row, "Button2", "Cancel");
    top->addLayout(row);

    OnChecked(radios_[0], this, [this] { Act([this] { Form.RadioButton1Click(); }); });
    OnChecked(radios_[1], this, [this] { Act([this] { Form.RadioButton2Click(); }); });
    OnChecked(radios_[2], this, [this] { Act([this] { Form.RadioButton3Click(); }); });
    // The toggled signal also fires when code sets the box, not just on a click, so Mirror has to
    // block it.
    connect(threeLayer_, &QCheckBox::toggled, this, [this](bool on) { Act([this, on] { Form.CheckBox1Click(on); }); });
    connect(toHigh, &QPushButton::clicked, this, [this] { Act([this] { Form.Button4Click(); }); });
    connect(toLow, &QPushButton::clicked, this, [this] { Act([this] { Form.Button3Click(); }); });
    connect(apply, &QPushButton::clicked, this, [this] { Act([this] { Form.Button1Click(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { Act([this] { Form.Button2Click(); }); });
    // The window takes its size from the layout and cannot be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The first mirroring replaces the combos' default first items with the form's values and sets
    // the radio buttons, which are all unmarked until now.
    Mirror();
}

// Every control of this window reports through here, so a form handler needs no refresh of its
// own.
void TForm48::Act(const std::function<void()>& handler) {
    Run(handler);
    host_.MirrorWindows();
}

void TForm48::Mirror() {
    const PickConsumersState& c = host_.session().PickConsumers;
    const bool chosen[] = {c.OniomHigh, c.OniomMedium, c.OniomLow};
    // The blockers are named so that they last to the end of the function. All three radio buttons
    // need one, because checking one unchecks its neighbour, which emits a signal as well.
    const QSignalBlocker b0(radios_[0]), b1(radios_[1]), b2(radios_[2]), b3(threeLayer_);
    // When none of the three flags is set, the mark stays on the button that had it.
    for (size_t k = 0; k < 3; ++k)
        if (chosen[k]) radios_[k]->setChecked(true);
    const bool three = Form.CheckBox1;
    threeLayer_->setChecked(three);
    // The Medium button and the intermediate charge and multiplicity (ComboBox2 and ComboBox5)
    // belong to the middle layer, so they wait for the three-layer switch, with the form's text as
    // the reason.
    for (QWidget* w : std::initializer_list<QWidget*>{radios_[1], combos_[1], combos_[4]})
        ShowWaitsFor(w, three, Form.ThreeLayerWhy);
    for (QLabel* l : interCaption_) l->setEnabled(three);
    for (size_t k = 0; k < 6; ++k) {
        // Setting a combo's text emits currentTextChanged, which would call ComboBoxChange and
        // start another round of mirroring from inside this one.
        const QSignalBlocker quiet(combos_[k]);
        MirrorOniomCombo(combos_[k], Form.Combos[k]);
    }
}

void ShowOniomLayersWindow(WindowHost& host) { ShowFormWindow<TForm48>(host, "Form48"); }

}  // namespace vx
