/*
 * Shows the IRC points and their plot as thin views over a form object that the session holds. A
 * user's action goes through Act, or through the viewer's Do when it comes from the plot, to a
 * handler or field of that form. Mirror carries the state the other way and blocks the signals of
 * the bars and check boxes it sets, so showing a value does not count as a change. The plot window
 * follows the form's Plot: the viewer's Mirror opens it when a Plot appears and closes it when the
 * Plot is gone.
 */
#include "results/viewers/ui/IrcViewerWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "results/viewers/ui/PlotPainter.h"
#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

// Null when the session holds no IRC viewer. The window is given this function rather than a
// pointer, because the form stays in the session.
IrcViewerForm* HeldIrcViewer(Session& s) { return s.Playback.Form27.get(); }

// White text on the given colour. A child widget does not fill its own background by default, so
// the Window colour would not show without autoFillBackground.
QCheckBox* SeriesBox(QWidget* parent, const char* name, const QString& text, const QColor& color) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setAutoFillBackground(true);
    QPalette pal = c->palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::WindowText, Qt::white);
    c->setPalette(pal);
    return c;
}

}  // namespace

// ---- the plot --------------------------------------------------------------------

TForm52::TForm52(TForm27* viewer)
    : QWidget(viewer, kFramePlotFlags), viewer_(viewer) {
    SetUpFramePlot(this, "Form52", kIrcPlotCaption);

    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    // The callback asks for the form at each paint and keeps no pointer to its Plot, which can go
    // away before this window does. An empty list is drawn then.
    box_ = new PlotBox(this, "PaintBox1", kPlotWidth, kPlotHeight, [this] {
        IrcViewerForm* f = viewer_->Form();
        return f && f->Plot ? f->Plot->Paint() : PlotDisplayList{};
    });
    top->addWidget(box_);
    auto* row = new QHBoxLayout;
    energy_ = SeriesBox(this, "CheckBox1", "Energy", QColor(255, 0, 0));
    gradient_ = SeriesBox(this, "CheckBox2", "RMS Gradient", QColor(0, 0, 255));
    row->addWidget(energy_);
    row->addWidget(gradient_);
    row->addStretch();
    auto* save = new QPushButton("Save As Text", this);
    save->setObjectName("Button2");
    save->setToolTip("File Name : IRC_Energy and IRC_Grad");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Button1");
    row->addWidget(save);
    row->addWidget(close);
    top->addLayout(row);

    // The check is made when the handler runs, since the form may have lost its Plot by then; the
    // click is dropped in that case.
    connect(energy_, &QCheckBox::toggled, this, [this](bool on) {
        viewer_->Do([on](IrcViewerForm& f) {
            if (f.Plot) f.Plot->CheckBox1 = on;
        });
    });
    connect(gradient_, &QCheckBox::toggled, this, [this](bool on) {
        viewer_->Do([on](IrcViewerForm& f) {
            if (f.Plot) f.Plot->CheckBox2 = on;
        });
    });
    connect(save, &QPushButton::clicked, this, [this] { viewer_->Do([](IrcViewerForm& f) { f.PlotSaveAsText(); }); });
    connect(close, &QPushButton::clicked, this, [this] { viewer_->Do([](IrcViewerForm& f) { f.PlotClose(); }); });
}

// The blockers keep setChecked from sending toggled, which would run the viewer's handlers again
// from inside a mirror pass. The final update() only asks for a repaint; the curves are fetched
// later by the paint callback.
void TForm52::Mirror(const IrcPlotForm& plot) {
    const QSignalBlocker b1(energy_), b2(gradient_);
    energy_->setChecked(plot.CheckBox1);
    gradient_->setChecked(plot.CheckBox2);
    ShowWaitsFor(gradient_, plot.CheckBox2Enabled, plot.CheckBox2Why);
    box_->update();
}

// FollowFramePlot also closes this window, but only after the form's Plot is gone. The test for
// Plot then skips PlotClose, so it runs for a close by the user and not a second time for one the
// form began.
void TForm52::closeEvent(QCloseEvent* e) {
    // The close box closes the plot as its "Close" button does.
    if (IrcViewerForm* f = viewer_->Form(); f && f->Plot) viewer_->Do([](IrcViewerForm& v) { v.PlotClose(); });
    QWidget::closeEvent(e);
}

// ---- the viewer ------------------------------------------------------------------

TForm27::TForm27(WindowHost& host)
    : HeldFormWindow<IrcViewerForm>(host, "Form27", kIrcViewerCaption, HeldIrcViewer, ReleaseIrcViewer) {
    // Green, always on top, not resizable.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    FrameBackground(this, QColor(0, 128, 0));
    const QColor white(Qt::white);

    auto* top = new QVBoxLayout(this);
    // SetFixedSize holds the window at the layout's size hint, so it cannot be resized and still
    // follows its contents.
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    grid->addWidget(FrameLabel(this, "IRC Point #", white, "Label1"), 0, 0);
    point_.Bar = FrameBar(this, "ScrollBar1", 220, 1);
    grid->addWidget(point_.Bar, 0, 1);
    point_.Edit = FrameBox(this, "Edit1", 60);
    grid->addWidget(point_.Edit, 0, 2);
    NameBarRow(point_, "IRC Point #");
    grid->addWidget(FrameLabel(this, "Energy", white, "Label2"), 1, 0);
    energy_ = FrameBox(this, "Edit2", 220);
    grid->addWidget(energy_, 1, 1);
    grid->addWidget(FrameLabel(this, "Hartree", white, "Label3"), 1, 2);
    label6_ = FrameLabel(this, "RMS Gradient", white, "Label6");
    grid->addWidget(label6_, 2, 0);
    gradient_ = FrameBox(this, "Edit3", 220);
    grid->addWidget(gradient_, 2, 1);
    label7_ = FrameLabel(this, "Hartree/Bohr", white, "Label7");
    grid->addWidget(label7_, 2, 2);
    top->addLayout(grid);

    auto* play = new QHBoxLayout;
    play_ = MakePlaybackRow(this, play, {"CheckBox3", "CheckBox4", "Edit4", "Label4", "Label5"}, white);
    top->addLayout(play);

    const auto act = [this](const std::function<void(IrcViewerForm&)>& h) { Act(h); };
    plotButton_ = AddPlotCloseRow<IrcViewerForm>(this, top, "Show IRC Energy Plot", act);
    top->addWidget(FrameLabel(this, "Shown structure will be kept on close.", QColor(255, 255, 0), "Label8"));

    ConnectPlaybackRow<IrcViewerForm>(this, play_, act, &IrcViewerForm::Timer1Timer, &IrcViewerForm::CheckBox3Click,
                                      &IrcViewerForm::CheckBox4Click, &IrcViewerForm::ScrollBar2Change);
    connect(point_.Bar, &QScrollBar::valueChanged, this,
            [this](int v) { Act([v](IrcViewerForm& f) { f.ScrollBar1Change(v); }); });
    // Mirror comes before start() because it sets the timer's interval from PeriodMs(). A new
    // QTimer has an interval of 0 and would fire on each pass of the event loop.
    Mirror();
    play_.Timer->start();
}

// Without a form there is nothing to show: the timer is stopped and the plot is removed with
// deleteLater, which waits for the event loop, so a plot whose own signal led here is not
// destroyed under its running handler.
void TForm27::Mirror() {
    IrcViewerForm* f = MirroredForm();
    if (!f) {
        play_.Timer->stop();
        if (plot_) plot_->deleteLater();
        return;
    }
    FrameSetBar(point_.Bar, f->BarMin, f->BarMax, f->ScrollBar1);
    ShowBarText(point_.Edit, FrameQ(f->Edit1));
    FrameSetText(energy_, f->Edit2);
    FrameSetText(gradient_, f->Edit3);
    label6_->setText(FrameQ(f->Label6));
    label7_->setText(FrameQ(f->Label7));
    MirrorPlaybackRow(play_, f->Play);
    ShowWaitsFor(plotButton_, f->Button2Enabled, f->Button2Why);
    FollowFramePlot(plot_, f->Plot.get(), [this] { return new TForm52(this); });
}

// OpenIrcViewer must succeed first, because the constructor of TForm27 already mirrors the form
// held by the session. On failure no window is made.
void OpenIrcViewerWindow(WindowHost& host) {
    if (!OpenIrcViewer(host.session())) return;
    auto* w = new TForm27(host);
    w->show();
}

}  // namespace vx
