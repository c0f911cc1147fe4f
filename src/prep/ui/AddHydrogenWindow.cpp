/*
 * Builds the window for choosing which protein groups get protonated, and keeps its widgets in
 * step with Form. A toggled box reports its number and new state to Form.CheckBoxClick through
 * Run, and Mirror carries the checks, enabled flags and button caption from Form back to the
 * widgets. Box n sits at boxes_[n - 1], the order that Form.Checked and Form.Enabled share.
 */
#include "prep/ui/AddHydrogenWindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

// A check box with its text and background colours.
QCheckBox* Box(QWidget* parent, int n, const char* caption, const char* text, const char* back) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QString("CheckBox%1").arg(n));
    b->setStyleSheet(QString("QCheckBox { color: %1; background-color: %2; padding: 2px; }").arg(text, back));
    return b;
}

}  // namespace

TForm112::TForm112(WindowHost& host)
    : PdbFormWindow(host, "Form112", "Add Hydrogen Atoms to Protein PDB", QColor(Qt::white)) {
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    QFont f("Arial");
    f.setPixelSize(12);
    setFont(f);
    auto* top = new QVBoxLayout(this);
    auto* label = new QLabel("Added hydrogens will be written in ATOM  record format.", this);
    label->setObjectName("Label1");
    top->addWidget(label);
    boxes_[0] = Box(this, 1, "Protonate N-Terminus", "white", "blue");
    boxes_[1] = Box(this, 2, "Protonate C-Terminus", "white", "red");
    top->addWidget(boxes_[0]);
    top->addWidget(boxes_[1]);
    // The four panels: a "Protonate" box with its "Ask One by One" box below.
    struct Panel {
        int n;
        const char* caption;
        const char* text;
        const char* back;
    };
    const Panel panels[4] = {{3, "Protonate Asp and Glu", "black", "yellow"},
                             {5, "Protonate His", "black", "palegreen"},
                             {7, "Protonate Lys", "black", "skyblue"},
                             {9, "Protonate Arg", "white", "navy"}};
    auto* grid = new QGridLayout;
    for (int k = 0; k < 4; ++k) {
        const Panel& p = panels[k];
        auto* frame = new QFrame(this);
        frame->setObjectName(QString("Panel%1").arg(k + 1));
        // The selector uses the object name set just above, so the colour applies to this frame
        // alone.
        frame->setStyleSheet(QString("QFrame#Panel%1 { background-color: %2; }").arg(k + 1).arg(p.back));
        auto* col = new QVBoxLayout(frame);
        // The panel's n is the number of its first box: for n = 5, "Protonate His" goes to index 4
        // and its "Ask One by One", box 6, to index 5.
        boxes_[size_t(p.n - 1)] = Box(frame, p.n, p.caption, p.text, p.back);
        boxes_[size_t(p.n)] = Box(frame, p.n + 1, "Ask One by One", p.text, p.back);
        // "Ask One by One" of "Protonate His": which residues it asks about.
        boxes_[size_t(p.n)]->setAccessibleName(QString("Ask One by One: %1").arg(p.caption));
        col->addWidget(boxes_[size_t(p.n - 1)]);
        col->addWidget(boxes_[size_t(p.n)]);
        // Two panels to a row: k = 2 lands in row 1, column 0.
        grid->addWidget(frame, k / 2, k % 2);
    }
    top->addLayout(grid);
    execute_ = AddRunButton(top, QString::fromStdString(Form.Button1Caption));
    // Connected only once all ten boxes exist, as each slot of boxes_ is used here. The number is
    // captured by value, since n changes with the loop.
    for (int n = 1; n <= 10; ++n)
        connect(boxes_[size_t(n - 1)], &QCheckBox::toggled, this,
                [this, n](bool on) { Run([&] { Form.CheckBoxClick(n, on); }); });
    // The window keeps the size its layout asks for and cannot be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm112::Mirror() {
    for (size_t k = 0; k < boxes_.size(); ++k) {
        // Without the blocker, setChecked would emit toggled and send the change back to
        // CheckBoxClick as if the user had clicked. It ends with each pass, so the box reports
        // real clicks again.
        const QSignalBlocker b(boxes_[k]);
        boxes_[k]->setChecked(Form.Checked[k]);
        ShowWaitsFor(boxes_[k], Form.Enabled[k], Form.AskWhy);
    }
    ShowWaitsFor(execute_, Form.Button1Enabled, Form.Button1Why);
    // The caption is read from Form on each call, so a change made there shows on the button.
    execute_->setText(QString::fromStdString(Form.Button1Caption));
}

void OpenTForm112(WindowHost& host) { OpenPdbFormWindow<TForm112>(host); }

}  // namespace vx
