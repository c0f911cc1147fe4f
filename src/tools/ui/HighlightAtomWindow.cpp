/*
 * Builds the window that picks an atom and shows its coordinates, with a choice of digits and
 * coordinate set. Choices go through Act to the highlight handlers, which work on the session;
 * Mirror then copies the resulting HighlightForm into the widgets. The window computes no
 * coordinates itself: the three values arrive as finished text.
 */
#include "tools/ui/HighlightAtomWindow.h"

#include <QGridLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "tools/HighlightAtom.h"
#include "session/ui/WaitsFor.h"

namespace vx {

TForm49::TForm49(WindowHost& host)
    : HeldFormWindow<HighlightForm>(host, "Form49", "Highlight Specified Atom", HighlightAtomForm, HighlightClose) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::yellow);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont font("Arial");
    font.setPixelSize(12);
    setFont(font);
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Atom # :", this), 0, 0);
    atom_ = new QComboBox(this);
    atom_->setObjectName("ComboBox1");
    atom_->setEditable(true);
    atom_->setInsertPolicy(QComboBox::NoInsert);
    atom_->setMaxVisibleItems(20);
    grid->addWidget(atom_, 0, 1);
    auto* hint1 = new QLabel("Green Box is placed", this);
    hint1->setObjectName("Label1");
    auto* hint3 = new QLabel("at the specified atom.", this);
    hint3->setObjectName("Label3");
    for (QLabel* l : {hint1, hint3}) l->setStyleSheet("QLabel { color: navy; }");
    grid->addWidget(hint1, 0, 2);
    grid->addWidget(hint3, 1, 2);
    const char* captions[3] = {"X :", "Y :", "Z :"};
    // Pointers to the members let one loop create all three value labels. The object names run
    // Label4 to Label6 for the captions and Label7 to Label9 for the values, matching the text
    // fields of HighlightForm.
    QLabel** values[3] = {&x_, &y_, &z_};
    for (int k = 0; k < 3; ++k) {
        auto* c = new QLabel(captions[k], this);
        c->setObjectName(QString("Label%1").arg(4 + k));
        c->setStyleSheet("QLabel { font-weight: bold; }");
        *values[k] = new QLabel("0.000", this);
        (*values[k])->setObjectName(QString("Label%1").arg(7 + k));
        grid->addWidget(c, 2 + k, 0);
        grid->addWidget(*values[k], 2 + k, 1);
    }
    top->addLayout(grid);
    six_ = new QCheckBox("6 digits after the decimal point", this);
    six_->setObjectName("CheckBox1");
    six_->setStyleSheet("QCheckBox { color: white; background-color: teal; }");
    top->addWidget(six_);
    set_ = new QButtonGroup(this);
    const char* sets[3] = {"Usual Coordinate ( format 8.3f )", "Coordinate in Long Format",
                           "Coordinate of Stationary Point"};
    for (int k = 0; k < 3; ++k) {
        auto* r = new QRadioButton(sets[k], this);
        r->setObjectName(QString("RadioButton%1").arg(k + 1));
        // Ids run from 1 to 3, the same numbers as HighlightForm::CoordinateSet, so the id goes to
        // the handler unchanged and Mirror finds buttons by it.
        set_->addButton(r, k + 1);
        top->addWidget(r);
    }
    connect(atom_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        Act([&](HighlightForm&) { HighlightSelect(host_.session(), t.toStdString()); });
    });
    connect(six_, &QCheckBox::toggled, this,
            [this](bool on) { Act([&](HighlightForm&) { HighlightSixDigits(host_.session(), on); }); });
    OnChosen(set_, this,
            [this](int id) { Act([&](HighlightForm&) { HighlightCoordinateSet(host_.session(), id); }); });
    Mirror();
}

void TForm49::Mirror() {
    const HighlightForm* f = MirroredForm();
    if (!f) return;
    // The blockers cover the whole update: refilling the combo or setting a check mark would
    // otherwise emit signals that run the handlers again.
    const QSignalBlocker b1(atom_), b2(six_), b3(set_);
    // The list is refilled only when its length differs, since clearing it also drops the current
    // selection and any typed text.
    if (atom_->count() != int(f->ComboItems.size())) {
        atom_->clear();
        QStringList items;
        for (const std::string& t : f->ComboItems) items << QString::fromStdString(t);
        atom_->addItems(items);
    }
    // An index of -1 leaves the combo as it is, so that text typed without a matching item is not
    // overwritten.
    if (f->ItemIndex >= 0 && atom_->currentIndex() != f->ItemIndex) atom_->setCurrentIndex(f->ItemIndex);
    x_->setText(QString::fromStdString(f->Label7));
    y_->setText(QString::fromStdString(f->Label8));
    z_->setText(QString::fromStdString(f->Label9));
    six_->setChecked(f->SixDigits);
    ShowWaitsFor(set_->button(2), f->RadioButton2Enabled, f->RadioButton2Why);
    ShowWaitsFor(set_->button(3), f->RadioButton3Enabled, f->RadioButton3Why);
    // CoordinateSet must be 1, 2 or 3: button() returns null for an unknown id, and the result is
    // used without a test.
    set_->button(f->CoordinateSet)->setChecked(true);
}

void ShowTForm49(WindowHost& host) {
    // No window is made unless the session holds the form that it would show.
    if (!HighlightAtomForm(host.session())) return;
    auto* w = new TForm49(host);
    w->show();
    w->raise();
}

}  // namespace vx
