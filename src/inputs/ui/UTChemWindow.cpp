/*
 * Builds the UTChem window from the control list of its form instead of creating each input by
 * hand. The constructor lays out grid slots, a table assigns control names to them, and the binder
 * adds each control to its slot. Events from the binder reach the form through Act, and Mirror
 * carries the form's caption and control state back to the widgets. The window owns its form.
 */
#include "inputs/ui/UTChemWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <map>

#include "common/ui/QtText.h"
#include "session/Session.h"

namespace vx {

namespace {

QLabel* UTChemSlash(QWidget* parent, const char* name) {
    auto* l = new QLabel("/", parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

// The base is constructed before form_, so the two lambdas capture the window and look form_ up
// only when called. The header declares form_ before binder_, so the binder is destroyed first,
// while the controls it was given still exist.
TForm54::TForm54(WindowHost& host)
    : HeldFormWindow(
          host, "Form54", "UTChem Input", [this](Session&) { return form_.get(); },
          [this](Session&) {
              if (form_) form_->FormClose();
          }),
      form_(OpenUTChemForm(host.session())),
      binder_([this](const std::function<void(FormEvents&)>& event) {
          // The binder knows the form only as FormEvents; this turns its events into calls on the
          // UTChemForm that Act supplies.
          Act([&](UTChemForm& f) { event(f); });
      }) {
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    auto* top = new QVBoxLayout(this);
    auto* paths = new QHBoxLayout;
    top->addLayout(paths);
    QGridLayout* pathSlot = BinderSlot(this, paths, 1);

    auto* headingRow = new QHBoxLayout;
    top->addLayout(headingRow);
    QGridLayout* headingSlot = BinderSlot(this, headingRow, 1);
    auto* first = new QHBoxLayout;
    top->addLayout(first);
    QGridLayout* methodSlot = BinderSlot(this, first);
    first->addWidget(UTChemSlash(this, "Label2"));
    QGridLayout* basisSlot = BinderSlot(this, first);
    first->addWidget(UTChemSlash(this, "Label3"));
    QGridLayout* purposeSlot = BinderSlot(this, first);
    first->addStretch();

    auto* options = new QHBoxLayout;
    top->addLayout(options);
    QGridLayout* leftSlot = BinderSlot(this, options);
    options->addSpacing(16);
    QGridLayout* rightSlot = BinderSlot(this, options);
    options->addSpacing(16);
    QGridLayout* memoSlot = BinderSlot(this, options, 1);

    auto* bottom = new QHBoxLayout;
    top->addLayout(bottom);
    QGridLayout* jobSlot = BinderSlot(this, bottom, 1);
    // One slot for each button fixes their order from left to right: Button2, Button1, Button3.
    QGridLayout* buttonSlots[3] = {BinderSlot(this, bottom), BinderSlot(this, bottom), BinderSlot(this, bottom)};

    // Several controls may share a slot. They are added in the order of the form's list, not of
    // this table.
    const std::map<std::string, QGridLayout*> place = {
        {"Edit1", pathSlot},       {"Edit2", pathSlot},       {"Label1", headingSlot},
        {"ComboBox1", methodSlot}, {"ComboBox2", basisSlot},  {"ComboBox3", purposeSlot},
        {"ComboBox4", leftSlot},   {"ComboBox5", leftSlot},   {"ComboBox6", leftSlot},
        {"ComboBox7", leftSlot},   {"Edit3", leftSlot},       {"ComboBox8", leftSlot},
        {"Edit4", leftSlot},       {"ComboBox9", rightSlot},  {"ComboBox10", rightSlot},
        {"ComboBox11", rightSlot}, {"ComboBox12", rightSlot}, {"ComboBox13", rightSlot},
        {"ComboBox14", rightSlot}, {"ComboBox15", rightSlot}, {"CheckBox1", rightSlot},
        {"Memo1", memoSlot},       {"Edit6", jobSlot},        {"Button2", buttonSlots[0]},
        {"Button1", buttonSlots[1]}, {"Button3", buttonSlots[2]}};
    if (UTChemForm* form = Form())
        for (const ControlEntry& e : form->Controls()) {
            const auto it = place.find(e.Control->Name);
            // A control whose name is not in the table still gets a place, in the left column.
            binder_.Add(e, it != place.end() ? it->second : leftSlot);
        }
    // The widgets can be found by name only after the binder has added them, so these sizes come
    // after the loop. QWIDGETSIZE_MAX lifts the upper limit, which could otherwise lie below the
    // new minimum.
    for (const char* name : {"Edit1", "Edit2", "Edit6"})
        if (auto* edit = findChild<QLineEdit*>(name)) {
            edit->setMaximumWidth(QWIDGETSIZE_MAX);
            edit->setMinimumWidth(420);
        }
    // Read-only stops typing, while the program can still set the text and the user can select and
    // copy it.
    if (auto* job = findChild<QLineEdit*>("Edit6")) job->setReadOnly(true);
    if (auto* basis = findChild<QComboBox*>("ComboBox2")) {
        basis->setMaximumWidth(QWIDGETSIZE_MAX);
        basis->setMinimumWidth(240);
    }
    if (auto* memo = findChild<QPlainTextEdit*>("Memo1")) {
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setMaximumHeight(QWIDGETSIZE_MAX);
        memo->setMinimumWidth(180);
    }
    Mirror();
    // Taken last, since the size hint depends on the minimum widths and the mirrored contents. The
    // size does not follow later changes.
    setFixedSize(sizeHint());
}

void TForm54::Mirror() {
    UTChemForm* f = MirroredForm();
    // Without a form to mirror, title and widgets stay as they are.
    if (!f) return;
    setWindowTitle(Q(f->Caption));
    // The text colour is read from the palette on each call, so a changed palette counts from the
    // next mirroring on.
    binder_.Mirror(palette().color(QPalette::WindowText));
}

void ShowTForm54(WindowHost& host) {
    // A window that is already open is left untouched and is not raised; its form keeps its
    // entries.
    if (host.HostWidget()->findChild<TForm54*>("Form54", Qt::FindDirectChildrenOnly)) return;
    // No Mirror call is needed here, as the constructor ends with one.
    auto* w = new TForm54(host);
    w->show();
    w->raise();
}

}  // namespace vx
