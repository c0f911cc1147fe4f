/*
 * Puts up a small window with one button that runs the nucleic acid hydrogen tool. The button's
 * caption and enabled state belong to the form, and Mirror copies both, which is how a started run
 * becomes visible.
 */
#include "prep/ui/NucleicHydrogensWindow.h"

#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

TForm124::TForm124(WindowHost& host)
    : PdbFormWindow(host, "Form124", "Add Hydrogen Atoms to Nucleic Acid PDB", QColor(255, 251, 240)) {
    QFont f("Arial");
    f.setPixelSize(12);
    setFont(f);
    auto* top = new QVBoxLayout(this);
    auto* label = new QLabel("Added hydrogens will be written in ATOM record format.", this);
    label->setObjectName("Label1");
    top->addWidget(label);
    // Form is a member of the base class, so its caption can already be read here.
    execute_ = AddRunButton(top, QString::fromStdString(Form.Button1Caption));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm124::Mirror() {
    ShowWaitsFor(execute_, Form.Button1Enabled, kWaitsForPdbToolRun);
    execute_->setText(QString::fromStdString(Form.Button1Caption));
}

void OpenTForm124(WindowHost& host) { OpenPdbFormWindow<TForm124>(host); }

}  // namespace vx
