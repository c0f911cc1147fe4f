/*
 * Builds the scan viewer window over the form held by the session and carries data both ways.
 * Moving the bar or pressing Close runs a form handler through Act, while Mirror copies the scan
 * point, its energies and the bar's range back into the widgets. The profile takes another path:
 * the form returns a display list while the box is being painted.
 */
#include "results/viewers/ui/PesViewerWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "results/viewers/ui/FrameViewerControls.h"
#include "results/viewers/ui/PlotPainter.h"
#include "session/Session.h"

namespace vx {

namespace {

PesViewerForm* HeldPesViewer(Session& s) { return s.Playback.Form87.get(); }

QLabel* PesLabel(QWidget* parent, const QString& text) { return FrameLabel(parent, text, QColor(0, 0, 128)); }

}  // namespace

TForm87::TForm87(WindowHost& host)
    : HeldFormWindow<PesViewerForm>(host, "Form87", kPesViewerCaption, HeldPesViewer, ReleasePesViewer) {
    FrameBackground(this, Qt::white);

    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    grid->addWidget(PesLabel(this, "PES Scan Point #"), 0, 0);
    point_.Bar = FrameBar(this, "ScrollBar1", 200, 1);
    grid->addWidget(point_.Bar, 0, 1);
    point_.Edit = FrameBox(this, "Edit1", 60);
    grid->addWidget(point_.Edit, 0, 2);
    NameBarRow(point_, "PES Scan Point #");
    grid->addWidget(PesLabel(this, "Energy"), 1, 0);
    energy_ = FrameBox(this, "Edit2", 200);
    grid->addWidget(energy_, 1, 1);
    grid->addWidget(PesLabel(this, "Hartree"), 1, 2);
    auto* rel = new QVBoxLayout;
    rel->addWidget(PesLabel(this, "Relative Energy"));
    rel->addWidget(PesLabel(this, "( to the lowest found )"));
    grid->addLayout(rel, 2, 0);
    relative_ = FrameBox(this, "Edit3", 200);
    grid->addWidget(relative_, 2, 1);
    grid->addWidget(PesLabel(this, "Hartree"), 2, 2);
    top->addLayout(grid);

    // Looks the form up at paint time, so a form that has gone leaves the box undrawn instead of
    // being reached through an old pointer.
    box_ = new PlotBox(this, "PaintBox1", PesViewerForm::w, PesViewerForm::h, [this] {
        PesViewerForm* f = Form();
        return f ? f->Paint() : PlotDisplayList{};
    });
    top->addWidget(box_, 0, Qt::AlignHCenter);
    top->addWidget(PesLabel(this, "--- Normalized Energy Profile ---"), 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Button1");
    buttons->addWidget(close);
    top->addLayout(buttons);

    connect(point_.Bar, &QScrollBar::valueChanged, this,
            [this](int v) { Act([v](PesViewerForm& f) { f.ScrollBar1Change(v); }); });
    connect(close, &QPushButton::clicked, this, [this] { Act([](PesViewerForm& f) { f.Button1Click(); }); });
    Mirror();
}

void TForm87::Mirror() {
    PesViewerForm* f = MirroredForm();
    // Without a form the widgets keep their last contents.
    if (!f) return;
    // The range comes from the form and not from the constructor, so it is set together with the
    // position that it limits.
    FrameSetBar(point_.Bar, f->BarMin, f->BarMax, f->ScrollBar1);
    ShowBarText(point_.Edit, FrameQ(f->Edit1));
    FrameSetText(energy_, f->Edit2);
    FrameSetText(relative_, f->Edit3);
    box_->update();
}

void OpenPesViewerWindow(WindowHost& host) {
    // The form has to exist first, since the constructor mirrors it; if it can't be opened, no
    // window is made.
    if (!OpenPesViewer(host.session())) return;
    auto* w = new TForm87(host);
    w->show();
}

}  // namespace vx
