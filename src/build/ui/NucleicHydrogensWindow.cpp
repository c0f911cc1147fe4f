/*
 * A one-button window over the tool state in Form: handlers change Form, then Mirror copies its
 * caption and enabled flag to the button. Opening, running and closing each use the host's session
 * and end by mirroring the host's windows.
 */
#include "build/ui/NucleicHydrogensWindow.h"

#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "session/Session.h"

namespace vx {

TForm124::TForm124(WindowHost& host)
    : ToolWindow(host, "Form124", "Add Hydrogen Atoms to Nucleic Acid PDB", QColor(255, 251, 240)) {
    QFont f("Arial");
    f.setPixelSize(12);
    setFont(f);
    auto* top = new QVBoxLayout(this);
    auto* label = new QLabel("Added hydrogens will be written in ATOM record format.", this);
    label->setObjectName("Label1");
    top->addWidget(label);
    execute_ = new QPushButton(QString::fromStdString(Form.Button1Caption), this);
    execute_->setObjectName("Button1");
    top->addWidget(execute_);
    connect(execute_, &QPushButton::clicked, this, [this] {
        // The button shows "Working..." while the tool runs.
        Form.Button1Enabled = false;
        Form.Button1Caption = "Working...";
        Mirror();
        // repaint() draws the caption at once; a queued update would wait for the event loop.
        execute_->repaint();
        Run([this] { Form.Button1Click(host_.session()); });
        host_.MirrorWindows();
    });
    // Holds the window at its layout's size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm124::Mirror() {
    execute_->setEnabled(Form.Button1Enabled);
    execute_->setText(QString::fromStdString(Form.Button1Caption));
}

void TForm124::FormClose() {
    Form.FormClose(host_.session());
    host_.MirrorWindows();
}

void OpenTForm124(WindowHost& host) {
    auto* w = new TForm124(host);
    host.Guarded([&] { w->Form.Open(host.session()); });
    host.MirrorWindows();
    // The constructor read Form before Open ran, so the button is refreshed before showing.
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace vx
