/*
 * Shows the core form's options as six scroll bars and three buttons, and passes user input back
 * to that form. OpenMsmsOptionsWindow makes sure a form exists in the session before it builds or
 * raises the window. From then on a moved bar goes to MoveBar and a pressed button to the form's
 * own click method, while Mirror copies bar values and button states the other way. The form's
 * Running flag links the parts: it disables two buttons in Mirror and blocks closeEvent.
 */
#include "results/surfaces/ui/MsmsOptionsWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

// Null when the session holds no form, so users of the result must test it. The session keeps
// ownership.
MsmsOptionsForm* HeldForm14(Session& s) { return s.Outside.Form14.get(); }

}  // namespace

TForm14::TForm14(WindowHost& host)
    : HeldFormWindow(host, "Form14", "Molecular Surface Calculation Options", HeldForm14, ReleaseMsmsOptionsForm) {
    // Changing a window flag hides a window that is already visible, so this belongs here, before
    // the caller's show().
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* top = new QVBoxLayout(this);
    for (const char* text : {"MSMS computes the Reduced Surface and the analytical model ",
                             "of the Solvent Excluded Surface ( SES ). ",
                             "for a given set of spheres and a probe radius."})
        top->addWidget(new QLabel(text, this));

    // Bars are numbered from 1 but stored from 0, so bar 6 lives in bars_[5]. Mirror walks from 1
    // to kBars, so a number in that range without a row here would be mirrored into an empty slot.
    const auto bar = [this](QGridLayout* grid, int row, const char* label, int n, const char* unit) {
        bars_[n - 1] = AddBarRow(grid, row, label, n, 10, [this, n](int v) {
            if (MsmsOptionsForm* f = Form()) f->MoveBar(n, v);
        });
        // Typing is shut off because the value reaches the form through the bar's callback alone.
        bars_[n - 1].Edit->setReadOnly(true);
        if (*unit) grid->addWidget(new QLabel(unit, this), row, 3);
    };
    auto* surface = new QGroupBox(this);
    auto* surfaceGrid = new QGridLayout(surface);
    bar(surfaceGrid, 0, "Dot Density", 1, "Vertex / Angstrom ** 2");
    bar(surfaceGrid, 1, "Probe Radius", 2, "Angstrom");
    top->addWidget(surface);

    auto* probe = new QGroupBox(" for Probe Atom Analysis", this);
    auto* probeGrid = new QGridLayout(probe);
    button3_ = new QPushButton("Set Dot Density to 3", probe);
    button3_->setObjectName("Button3");
    probeGrid->addWidget(button3_, 0, 0, 1, 2);
    probeGrid->addWidget(new QLabel("( 3 is recommended value )", probe), 0, 2, 1, 2);
    bar(probeGrid, 1, "Expansion Ratio", 3, "");
    probeGrid->addWidget(new QLabel("Translate", probe), 2, 0);
    bar(probeGrid, 3, "X", 4, "");
    bar(probeGrid, 4, "Y", 5, "");
    bar(probeGrid, 5, "Z", 6, "Angstrom");
    top->addWidget(probe);

    auto* buttons = new QHBoxLayout;
    button1_ = new QPushButton("Start Calculation", this);
    button1_->setObjectName("Button1");
    button2_ = new QPushButton("Close", this);
    button2_->setObjectName("Button2");
    buttons->addStretch();
    buttons->addWidget(button1_);
    buttons->addWidget(button2_);
    top->addLayout(buttons);

    connect(button3_, &QPushButton::clicked, this, [this] { Act([](MsmsOptionsForm& f) { f.Button3Click(); }); });
    connect(button1_, &QPushButton::clicked, this, [this] {
        // The job keeps the event loop going: the buttons show as held at once.
        ShowWaitsFor(button1_, false, MsmsOptionsForm::RunWhy);
        ShowWaitsFor(button2_, false, MsmsOptionsForm::RunWhy);
        Act([](MsmsOptionsForm& f) { f.Button1Click(); });
    });
    connect(button2_, &QPushButton::clicked, this, [this] { Act([](MsmsOptionsForm& f) { f.Button2Click(); }); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last because Mirror writes to the bars and buttons created above.
    Mirror();
}

void TForm14::Mirror() {
    MsmsOptionsForm* f = MirroredForm();
    if (!f) return;
    for (int n = 1; n <= MsmsOptionsForm::kBars; ++n) MirrorBar(bars_[n - 1], f->Bar(n));
    ShowWaitsFor(button1_, f->Button1Enabled && !f->Running, f->RunWhy);
    ShowWaitsFor(button2_, f->Button2Enabled && !f->Running, f->RunWhy);
}

// While the job runs, the event is ignored and the window stays. With no form there is nothing to
// wait for, so the base class handles the close.
void TForm14::closeEvent(QCloseEvent* e) {
    if (MsmsOptionsForm* f = Form(); f && f->Running) {
        e->ignore();
        return;
    }
    HeldFormWindow::closeEvent(e);
}

// A form marked Closed counts as missing and is replaced first. If making one fails, no window
// appears.
void OpenMsmsOptionsWindow(WindowHost& host) {
    Session& s = host.session();
    // Asked for by name with no form made: made here, as the menu command does.
    if ((!s.Outside.Form14 || s.Outside.Form14->Closed) && !MakeMsmsOptionsForm(s)) return;
    // One window serves the form, so an existing direct child of the host named "Form14" is raised
    // instead of building a second.
    if (auto* open = host.HostWidget()->findChild<TForm14*>("Form14", Qt::FindDirectChildrenOnly)) {
        open->show();
        open->raise();
        return;
    }
    auto* w = new TForm14(host);
    w->show();
    w->raise();
}

}  // namespace vx
