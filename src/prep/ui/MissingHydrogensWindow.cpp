/*
 * Offers the completion of missing hydrogens with one option, an atom count and a run button. The
 * check box writes to the form directly, and Mirror sets every changing widget from the form,
 * including the button's caption. A run started by the button therefore shows its state through
 * Mirror before the work begins.
 */
#include "prep/ui/MissingHydrogensWindow.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

TForm114::TForm114(WindowHost& host)
    : PdbFormWindow(host, "Form114", "Completion of Missing Hydrogen", QColor(0, 128, 0)) {
    // White text for the labels without a style of their own; the check box and the yellow notes
    // set their colours by style sheet.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    auto* top = new QVBoxLayout(this);
    check_ = new QCheckBox("Add hydrogen only to atom in HETATM record.", this);
    check_->setObjectName("CheckBox1");
    check_->setStyleSheet("QCheckBox { color: white; }");
    top->addWidget(check_);
    auto* note = new QLabel("( Atoms in ATOM record are kept intact.)", this);
    note->setObjectName("Label1");
    top->addWidget(note);
    auto* row = new QHBoxLayout;
    auto* text = new QLabel("Number of atoms in HETATM record : ", this);
    text->setObjectName("Label4");
    row->addWidget(text);
    count_ = new QLabel(this);
    count_->setObjectName("Label5");
    row->addWidget(count_);
    row->addStretch();
    top->addLayout(row);
    execute_ = AddRunButton(top, "Execute");
    const char* notes[2] = {"If you want to add hydrogens to protein in ATOM record,",
                            "please use PDB utilities, \"Add Hydrogen...\" in FMO menu."};
    for (int k = 0; k < 2; ++k) {
        auto* l = new QLabel(notes[k], this);
        // The numbering starts at 2 since Label1 is the note above, giving Label2 and Label3.
        l->setObjectName(QString("Label%1").arg(2 + k));
        l->setStyleSheet("QLabel { color: yellow; }");
        top->addWidget(l);
    }
    connect(check_, &QCheckBox::toggled, this, [this](bool on) { Form.CheckBox1 = on; });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm114::Mirror() {
    const QSignalBlocker b(check_);
    check_->setChecked(Form.CheckBox1);
    // Each control has its own reason text beside its enabled flag, so the two can be unavailable
    // for different causes.
    ShowWaitsFor(check_, Form.CheckBox1Enabled, Form.CheckBox1Why);
    count_->setText(QString::fromStdString(Form.Label5));
    ShowWaitsFor(execute_, Form.Button1Enabled, Form.Button1Why);
    execute_->setText(QString::fromStdString(Form.Button1Caption));
}

// Open must come before Mirror, so that the first display shows the count, captions and flags as
// Open leaves them. Unlike OpenPdbFormWindow, this does not mirror the other windows.
void ShowTForm114(WindowHost& host) {
    auto* w = new TForm114(host);
    host.Guarded([&] { w->Form.Open(host.session()); });
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace vx
