/*
 * Builds the trajectory viewer and its energy plot window, in two variants chosen by a ViewerKind.
 * The kind selects the captions, colours and rows as well as the session form the viewer works on.
 * User actions in both windows run handlers of that one form, the plot going through its viewer's
 * Do, and the viewer's Mirror copies the form's state back. The plot window holds no form of its
 * own: it reads the viewer form's Plot. The form has to be opened in the session before the viewer
 * is built.
 */
#include "results/viewers/ui/TrajectoryViewerWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "results/viewers/ui/PlotPainter.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

// The look of each viewer window: colours, the read-out rows (label, unit),
// the names of the interval box, and the plot's labels.
struct TrajWindowLook {
    const char* Form;
    const char* Caption;
    QColor Background, Text, Accent;  // the accent: the step and time labels
    std::vector<std::pair<const char*, const char*>> Rows;
    // The number follows the read-out boxes, which start at Edit2: five rows take Edit2 to Edit6
    // and leave Edit7, four rows end at Edit5 and leave Edit6. Adding a row shifts this name too.
    const char* IntervalBox;
    bool SecLabel;
    const char* PlotForm;
    const char* PlotCaption;
    const char* AxisCaption;
    const char* PlotHint;  // the drawing area's hint
    const char* SaveHint;
    const char* NormalizeTitle;
};

// Both tables are function statics, built once on first use, so the returned reference stays valid
// after the call. A kind other than Md gets the Form50 table.
const TrajWindowLook& TrajLook(ViewerKind kind) {
    static const TrajWindowLook gaussian{"Form50",
                                         kTrajViewerCaption,
                                         QColor(0, 0, 128),
                                         Qt::white,
                                         QColor(255, 255, 0),
                                         {{"Time in Trajectory", "femtosec"},
                                          {"Nuclear Kinetic Energy", ""},
                                          {"Electronic Kinetic Energy", ""},
                                          {"Potential Energy", ""},
                                          {"Total Energy ( Hartree )", ""}},
                                         "Edit7",
                                         true,
                                         "Form51",
                                         kTrajPlotCaption,
                                         "----- Time in Trajectory -----",
                                         "Each energy is normalized respectively.",
                                         "File names : Traj_NKE, Traj_EKE, Traj_PE, and Traj_TE",
                                         " Normalize based on "};
    static const TrajWindowLook md{"Form157",
                                   kMdViewerCaption,
                                   QColor(255, 251, 240),
                                   Qt::black,
                                   Qt::black,
                                   {{"Potential Energy", ""},
                                    {"Kinetic Energy", ""},
                                    {"Time in Trajectory", ""},
                                    {"Temperature", ""}},
                                   "Edit6",
                                   false,
                                   "Form158",
                                   kMdPlotCaption,
                                   "--- Time in Trajectory ---",
                                   "",
                                   "",
                                   "Normalize based on"};
    return kind == ViewerKind::Md ? md : gaussian;
}

QColor TrajColor(uint32_t rgb) { return QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)); }

}  // namespace

// ---- the plot --------------------------------------------------------------------

TrajectoryPlotWindow::TrajectoryPlotWindow(TrajectoryViewerWindow* viewer)
    : QWidget(viewer, kFramePlotFlags), viewer_(viewer) {
    const TrajWindowLook& look = TrajLook(viewer->Kind());
    const TrajectoryProfile& profile = TrajProfile(viewer->Kind());
    SetUpFramePlot(this, look.PlotForm, look.PlotCaption);

    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    // The plot can be dropped while its window still stands, so the viewer form and its Plot are
    // both tested at each paint.
    box_ = new PlotBox(this, "PaintBox1", kPlotWidth, kPlotHeight, [this] {
        TrajectoryViewerForm* f = viewer_->Form();
        return f && f->Plot ? f->Plot->Paint() : PlotDisplayList{};
    });
    // Tests the first character, so an empty text sets no tooltip. The pointer itself must not be
    // null.
    if (*look.PlotHint) box_->setToolTip(look.PlotHint);
    top->addWidget(box_);
    auto* axis = new QHBoxLayout;
    axis->addWidget(FrameLabel(this, "0", Qt::black));
    axis->addStretch();
    axis->addWidget(FrameLabel(this, look.AxisCaption, Qt::black));
    axis->addStretch();
    lastTime_ = FrameLabel(this, "", Qt::black);
    lastTime_->setObjectName("Label3");
    lastTime_->setAlignment(Qt::AlignRight);
    axis->addWidget(lastTime_);
    top->addLayout(axis);

    auto* checks = new QGridLayout;
    for (size_t k = 0; k < profile.Series.size(); ++k) {
        auto* c = new QCheckBox(profile.Series[k].CheckBox, this);
        c->setObjectName(QString("CheckBox%1").arg(k + 1));
        c->setAutoFillBackground(true);
        QPalette cp = c->palette();
        cp.setColor(QPalette::Window, TrajColor(profile.Series[k].Color));
        cp.setColor(QPalette::WindowText, Qt::white);
        c->setPalette(cp);
        // Two columns, filled row by row: k = 3 lands in row 1, column 1.
        checks->addWidget(c, int(k) / 2, int(k) % 2);
        // k is captured by value, since the handler runs after the loop has ended. The form
        // receives the series index counted from 0, while the object name counts from 1.
        connect(c, &QCheckBox::toggled, this,
                [this, k](bool on) { viewer_->Do([k, on](TrajectoryViewerForm& f) { f.PlotCheckBoxClick(k, on); }); });
        series_.push_back(c);
    }
    top->addLayout(checks);

    auto* group = new QGroupBox(look.NormalizeTitle, this);
    group->setObjectName("RadioGroup1");
    auto* radios = new QGridLayout(group);
    for (size_t k = 0; k < profile.Normalize.size(); ++k) {
        auto* r = new QRadioButton(profile.Normalize[k], group);
        radios->addWidget(r, int(k) / 3, int(k) % 3);
        OnChecked(r, this, [this, k] { viewer_->Do([k](TrajectoryViewerForm& f) { f.PlotRadioGroup1Click(int(k)); }); });
        normalize_.push_back(r);
    }
    top->addWidget(group);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* save = new QPushButton("Save As Text", this);
    save->setObjectName("Button2");
    if (*look.SaveHint) save->setToolTip(look.SaveHint);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Button1");
    buttons->addWidget(save);
    buttons->addWidget(close);
    top->addLayout(buttons);
    connect(save, &QPushButton::clicked, this,
            [this] { viewer_->Do([](TrajectoryViewerForm& f) { f.PlotSaveAsText(); }); });
    connect(close, &QPushButton::clicked, this,
            [this] { viewer_->Do([](TrajectoryViewerForm& f) { f.PlotClose(); }); });
}

void TrajectoryPlotWindow::Mirror(const TrajPlotForm& plot) {
    // Stops at the shorter of the two lists, so a form with fewer flags than there are check boxes
    // isn't read past its end.
    for (size_t k = 0; k < series_.size() && k < plot.Shown.size(); ++k) {
        const QSignalBlocker b(series_[k]);
        series_[k]->setChecked(plot.Shown[k]);
    }
    for (size_t k = 0; k < normalize_.size(); ++k) {
        // Without the blocker, showing the stored choice could count as a new one and run
        // PlotRadioGroup1Click again.
        const QSignalBlocker b(normalize_[k]);
        normalize_[k]->setChecked(int(k) == plot.RadioGroup1);
    }
    lastTime_->setText(FrameQ(plot.LastTime));
    box_->update();
}

// PlotClose runs only while the form still has a Plot, so a close event that arrives after the
// plot was dropped doesn't close it a second time.
void TrajectoryPlotWindow::closeEvent(QCloseEvent* e) {
    // The close box closes the plot as its "Close" button does.
    if (TrajectoryViewerForm* f = viewer_->Form(); f && f->Plot)
        viewer_->Do([](TrajectoryViewerForm& v) { v.PlotClose(); });
    QWidget::closeEvent(e);
}

// ---- the viewer ------------------------------------------------------------------

TrajectoryViewerWindow::TrajectoryViewerWindow(WindowHost& host, ViewerKind kind)
    : HeldFormWindow<TrajectoryViewerForm>(
          host, TrajLook(kind).Form, TrajLook(kind).Caption,
          [kind](Session& s) { return (kind == ViewerKind::Md ? s.Playback.Form157 : s.Playback.Form50).get(); },
          [kind](Session& s) { ReleaseTrajectoryViewer(s, kind); }),
      kind_(kind) {
    // The base class above is given the kind parameter and not kind_, because members are set only
    // after the base is constructed.
    const TrajWindowLook& look = TrajLook(kind);
    FrameBackground(this, look.Background);

    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* stepRow = new QHBoxLayout;
    stepRow->addWidget(FrameLabel(this, "Step #", look.Accent));
    step_.Bar = FrameBar(this, "ScrollBar1", 240, kind == ViewerKind::Md ? 10 : 1);
    stepRow->addWidget(step_.Bar);
    step_.Edit = FrameBox(this, "Edit1", 60);
    stepRow->addWidget(step_.Edit);
    NameBarRow(step_, "Step #");
    top->addLayout(stepRow);

    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    for (size_t k = 0; k < look.Rows.size(); ++k) {
        // In Form50 the time is the first row and takes the accent colour. Form157 has it in the
        // third row and needs no such case, as its accent and text are both black.
        const bool accent = kind == ViewerKind::Trajectory && k == 0;
        grid->addWidget(FrameLabel(group, look.Rows[k].first, accent ? look.Accent : look.Text), int(k), 0);
        QLineEdit* box = FrameBox(group, QString("Edit%1").arg(k + 2), 200);
        grid->addWidget(box, int(k), 1);
        if (*look.Rows[k].second) grid->addWidget(FrameLabel(group, look.Rows[k].second, look.Accent), int(k), 2);
        // The order counts: Mirror fills box k from the form's Boxes[k].
        boxes_.push_back(box);
    }
    top->addWidget(group);

    auto* play = new QHBoxLayout;
    play_ = MakePlaybackRow(this, play, {"CheckBox1", "CheckBox2", look.IntervalBox, "", "", look.SecLabel}, look.Text);
    top->addLayout(play);

    const auto act = [this](const std::function<void(TrajectoryViewerForm&)>& h) { Act(h); };
    plotButton_ = AddPlotCloseRow<TrajectoryViewerForm>(this, top, "Show Trajectory Energy Plot", act);

    ConnectPlaybackRow<TrajectoryViewerForm>(
        this, play_, act, &TrajectoryViewerForm::Timer1Timer, &TrajectoryViewerForm::CheckBox1Click, &TrajectoryViewerForm::CheckBox2Click,
        &TrajectoryViewerForm::ScrollBar2Change);
    connect(step_.Bar, &QScrollBar::valueChanged, this,
            [this](int v) { Act([v](TrajectoryViewerForm& f) { f.ScrollBar1Change(v); }); });
    // Only the Md window restores its stored place, though moveEvent records one for both kinds.
    if (kind == ViewerKind::Md)
        if (TrajectoryViewerForm* f = Form()) move(f->Left, f->Top);
    Mirror();
    play_.Timer->start();
}

// Moves that arrive while the window is hidden, such as those from before show(), don't overwrite
// the position kept in the form.
void TrajectoryViewerWindow::moveEvent(QMoveEvent* e) {
    HeldFormWindow<TrajectoryViewerForm>::moveEvent(e);
    if (TrajectoryViewerForm* f = Form(); f && !f->Closed && isVisible()) {
        f->Top = y();
        f->Left = x();
    }
}

void TrajectoryViewerWindow::Mirror() {
    TrajectoryViewerForm* f = MirroredForm();
    // No form is left to show: the ticking stops and the plot goes too. deleteLater waits for the
    // event loop, so the plot isn't destroyed in the middle of one of its own signal handlers.
    if (!f) {
        play_.Timer->stop();
        if (plot_) plot_->deleteLater();
        return;
    }
    FrameSetBar(step_.Bar, f->BarMin, f->BarMax, f->ScrollBar1);
    ShowBarText(step_.Edit, FrameQ(f->Edit1));
    // Boxes without an entry are cleared: with five boxes and three entries, the last two become
    // blank and don't keep old values.
    for (size_t k = 0; k < boxes_.size(); ++k) FrameSetText(boxes_[k], k < f->Boxes.size() ? f->Boxes[k] : "");
    MirrorPlaybackRow(play_, f->Play);
    ShowWaitsFor(plotButton_, f->Button2Enabled, f->Button2Why);
    // The lambda builds a plot window tied to this viewer. The form's Plot, null when there is
    // none, tells whether one is wanted.
    FollowFramePlot(plot_, f->Plot.get(), [this] { return new TrajectoryPlotWindow(this); });
}

namespace {

void OpenTrajectoryWindowOf(WindowHost& host, ViewerKind kind) {
    // The constructor needs the form in place, so a failed open ends here without a window.
    if (!OpenTrajectoryViewer(host.session(), kind)) return;
    auto* w = new TrajectoryViewerWindow(host, kind);
    w->show();
}

}  // namespace

void OpenTrajViewerWindow(WindowHost& host) { OpenTrajectoryWindowOf(host, ViewerKind::Trajectory); }
void OpenMdViewerWindow(WindowHost& host) { OpenTrajectoryWindowOf(host, ViewerKind::Md); }

}  // namespace vx
