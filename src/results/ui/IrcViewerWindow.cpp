/*
 * Puts the IRC viewer and its energy plot on screen, while the values they show stay in the core
 * form. User input travels from a widget through Act, or through the viewer's Do for the plot
 * window, into a method or field of the form. Mirror travels the other way: it copies the form
 * into the widgets, sets the timer's period and opens or closes the plot window to match the
 * form's Plot. The plot window keeps no data of its own and asks the form for a fresh drawing list
 * whenever it paints. OpenIrcViewerWindow must get the form open before the window is constructed
 * over it.
 */
#include "results/ui/IrcViewerWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "results/ui/PlotPainter.h"
#include "session/Session.h"

namespace vx {

namespace {

QString IrcQ(const std::string& s) { return QString::fromStdString(s); }

// Null when no viewer form is held. The session keeps ownership, so the result is for immediate
// use.
IrcViewerForm* HeldIrcViewer(Session& s) { return s.Playback.Form27.get(); }

QLabel* IrcLabel(QWidget* parent, const char* name, const QString& text, const QColor& color) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

QLineEdit* IrcBox(QWidget* parent, const char* name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setMinimumWidth(width);
    return e;
}

// Skips equal text because setText drops the selection and moves the cursor, which would disturb
// someone copying a value while the animation mirrors the form repeatedly.
void IrcSetText(QLineEdit* e, const std::string& t) {
    if (e->text() != IrcQ(t)) e->setText(IrcQ(t));
}

QCheckBox* SeriesBox(QWidget* parent, const char* name, const QString& text, const QColor& color) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    // Without this a child widget leaves its background unpainted, and the white text would lose
    // the coloured ground set below.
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
    : QWidget(viewer, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      viewer_(viewer) {
    // The window is a child of the viewer, so the viewer_ pointer stays valid for as long as this
    // window exists. CustomizeWindowHint limits the title bar to the caption and close box asked
    // for.
    setObjectName("Form52");
    setWindowTitle(kIrcPlotCaption);
    // Closing destroys the object, so a pointer to this window must be dropped before or as it
    // closes; the viewer's Mirror does so.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    // The form is looked up again at each paint instead of being captured, because it or its plot
    // may have gone since. An empty list is then drawn.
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

    // The clicked signal comes from user action and not from setChecked, so Mirror can set the box
    // without writing back here. Plot is tested inside because the form can outlive its plot.
    connect(energy_, &QCheckBox::clicked, this, [this](bool on) {
        viewer_->Do([on](IrcViewerForm& f) {
            if (f.Plot) f.Plot->CheckBox1 = on;
        });
    });
    connect(gradient_, &QCheckBox::clicked, this, [this](bool on) {
        viewer_->Do([on](IrcViewerForm& f) {
            if (f.Plot) f.Plot->CheckBox2 = on;
        });
    });
    connect(save, &QPushButton::clicked, this, [this] { viewer_->Do([](IrcViewerForm& f) { f.PlotSaveAsText(); }); });
    connect(close, &QPushButton::clicked, this, [this] { viewer_->Do([](IrcViewerForm& f) { f.PlotClose(); }); });
}

// Must run after the form's plot changes, since the final update() is what schedules the repaint
// that fetches the new curves.
void TForm52::Mirror(const IrcPlotForm& plot) {
    const QSignalBlocker b1(energy_), b2(gradient_);
    energy_->setChecked(plot.CheckBox1);
    gradient_->setChecked(plot.CheckBox2);
    gradient_->setEnabled(plot.CheckBox2Enabled);
    box_->update();
}

// The test on Plot keeps this from running in a circle: when the viewer's Mirror closes the window
// because Plot is already gone, PlotClose is not called again.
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
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 0));
    setPalette(pal);
    setAutoFillBackground(true);
    const QColor white(Qt::white);

    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    grid->addWidget(IrcLabel(this, "Label1", "IRC Point #", white), 0, 0);
    point_.Bar = new QScrollBar(Qt::Horizontal, this);
    point_.Bar->setObjectName("ScrollBar1");
    point_.Bar->setMinimumWidth(220);
    // A click in the bar's trough then moves by one IRC point instead of Qt's default ten.
    point_.Bar->setPageStep(1);
    grid->addWidget(point_.Bar, 0, 1);
    point_.Edit = IrcBox(this, "Edit1", 60);
    grid->addWidget(point_.Edit, 0, 2);
    grid->addWidget(IrcLabel(this, "Label2", "Energy", white), 1, 0);
    energy_ = IrcBox(this, "Edit2", 220);
    grid->addWidget(energy_, 1, 1);
    grid->addWidget(IrcLabel(this, "Label3", "Hartree", white), 1, 2);
    label6_ = IrcLabel(this, "Label6", "RMS Gradient", white);
    grid->addWidget(label6_, 2, 0);
    gradient_ = IrcBox(this, "Edit3", 220);
    grid->addWidget(gradient_, 2, 1);
    label7_ = IrcLabel(this, "Label7", "Hartree/Bohr", white);
    grid->addWidget(label7_, 2, 2);
    top->addLayout(grid);

    auto* play = new QHBoxLayout;
    animation_ = new QCheckBox("Show Animation", this);
    animation_->setObjectName("CheckBox3");
    shuttle_ = new QCheckBox("Shuttle Mode", this);
    shuttle_->setObjectName("CheckBox4");
    for (QCheckBox* c : {animation_, shuttle_}) {
        QPalette cp = c->palette();
        cp.setColor(QPalette::WindowText, white);
        c->setPalette(cp);
        play->addWidget(c);
    }
    play->addWidget(IrcLabel(this, "Label4", "Interval", white));
    interval_.Bar = new QScrollBar(Qt::Horizontal, this);
    interval_.Bar->setObjectName("ScrollBar2");
    // Setting this range lifts the value from 0 to 1. It happens before the signals are connected,
    // so the form is not told of a change the user did not make.
    interval_.Bar->setRange(1, 30);
    interval_.Bar->setPageStep(1);
    interval_.Bar->setMinimumWidth(90);
    play->addWidget(interval_.Bar);
    interval_.Edit = IrcBox(this, "Edit4", 40);
    interval_.Edit->setMaximumWidth(50);
    play->addWidget(interval_.Edit);
    play->addWidget(IrcLabel(this, "Label5", "sec", white));
    top->addLayout(play);

    auto* buttons = new QHBoxLayout;
    plotButton_ = new QPushButton("Show IRC Energy Plot", this);
    plotButton_->setObjectName("Button2");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Button1");
    buttons->addWidget(plotButton_);
    buttons->addStretch();
    buttons->addWidget(close);
    top->addLayout(buttons);
    top->addWidget(IrcLabel(this, "Label8", "Shown structure will be kept on close.", QColor(255, 255, 0)));

    // Ticks are handed to the form's Timer1Timer, so what a tick does is decided there and not in
    // the window.
    timer_ = new QTimer(this);
    timer_->setObjectName("Timer1");
    connect(timer_, &QTimer::timeout, this, [this] { Act([](IrcViewerForm& f) { f.Timer1Timer(); }); });
    connect(point_.Bar, &QScrollBar::valueChanged, this,
            [this](int v) { Act([v](IrcViewerForm& f) { f.ScrollBar1Change(v); }); });
    connect(interval_.Bar, &QScrollBar::valueChanged, this,
            [this](int v) { Act([v](IrcViewerForm& f) { f.ScrollBar2Change(v); }); });
    connect(animation_, &QCheckBox::clicked, this,
            [this](bool on) { Act([on](IrcViewerForm& f) { f.CheckBox3Click(on); }); });
    connect(shuttle_, &QCheckBox::clicked, this,
            [this](bool on) { Act([on](IrcViewerForm& f) { f.CheckBox4Click(on); }); });
    connect(plotButton_, &QPushButton::clicked, this, [this] { Act([](IrcViewerForm& f) { f.Button2Click(); }); });
    connect(close, &QPushButton::clicked, this, [this] { Act([](IrcViewerForm& f) { f.Button1Click(); }); });
    // Mirror has to come before start(), because it gives the timer its period. A timer started at
    // its default interval of 0 would fire on every pass of the event loop.
    Mirror();
    timer_->start();
}

// Copies the form into the widgets and brings the plot window in line with it. It can be called
// repeatedly: unchanged texts and an unchanged timer period are left alone.
void TForm27::Mirror() {
    IrcViewerForm* f = MirroredForm();
    if (!f) {
        // With no form left there is nothing for the timer to drive. The plot window is deleted
        // without a close event, and later rather than now, in case one of its own handlers is
        // still running.
        timer_->stop();
        if (plot_) plot_->deleteLater();
        return;
    }
    {
        // Range and value changes emit valueChanged, which would send the mirrored point back to
        // the form as if the user had moved the bar.
        const QSignalBlocker b(point_.Bar);
        // The range goes first because setValue clamps to the current range. Going from a range of
        // 1 to 10 to one of 1 to 50, a value of 30 set first would end at 10.
        point_.Bar->setRange(f->BarMin, f->BarMax);
        point_.Bar->setValue(f->ScrollBar1);
    }
    IrcSetText(point_.Edit, f->Edit1);
    IrcSetText(energy_, f->Edit2);
    IrcSetText(gradient_, f->Edit3);
    label6_->setText(IrcQ(f->Label6));
    label7_->setText(IrcQ(f->Label7));
    {
        // The interval bar needs the blocker for the same reason as the point bar, since its
        // valueChanged leads to ScrollBar2Change.
        const QSignalBlocker b1(animation_), b2(shuttle_), b3(interval_.Bar);
        animation_->setChecked(f->Play.ShowAnimation);
        shuttle_->setChecked(f->Play.ShuttleMode);
        shuttle_->setEnabled(f->Play.ShuttleEnabled);
        interval_.Bar->setValue(f->Play.Interval);
    }
    IrcSetText(interval_.Edit, f->Play.IntervalText);
    // Setting the interval of a running timer restarts its countdown. Doing so on every Mirror
    // could keep putting off the next tick, so it is done for a new period alone.
    if (timer_->interval() != f->Play.PeriodMs()) timer_->setInterval(f->Play.PeriodMs());
    plotButton_->setEnabled(f->Button2Enabled);
    // The form's Plot decides whether the window exists: a plot without a window opens one, and a
    // window without a plot is closed.
    if (f->Plot && !plot_) {
        plot_ = new TForm52(this);
        plot_->show();
    } else if (!f->Plot && plot_) {
        TForm52* p = plot_;
        // Cleared before close(), since closing destroys the window and a Mirror reached on the
        // way must not find the old pointer.
        plot_ = nullptr;
        p->close();
    }
    if (plot_ && f->Plot) plot_->Mirror(*f->Plot);
}

// When the session refuses to open the viewer, no window is made, as the constructor would find no
// form to show.
void OpenIrcViewerWindow(WindowHost& host) {
    if (!OpenIrcViewer(host.session())) return;
    auto* w = new TForm27(host);
    w->show();
}

}  // namespace vx
