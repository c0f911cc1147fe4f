#pragma once
// What the frame viewers' windows share: read-only boxes and coloured
// labels, the mirror of a frame bar, the "Show Animation" / "Shuttle Mode" /
// "Interval" row over the form's PlaybackControls with its timer, and the
// plot window that opens and closes with the form's plot.
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <string>

#include "results/viewers/Playback.h"
#include "session/ui/ToolWindow.h"
#include "session/ui/WaitsFor.h"

namespace vx {

inline QString FrameQ(const std::string& s) { return QString::fromStdString(s); }

// Sets the box's text only when it differs (keeps the caret and selection);
// a read-only box keeps it whoever writes to it (ShowBarText).
inline void FrameSetText(QLineEdit* e, const std::string& t) {
    const QString q = FrameQ(t);
    if (e->isReadOnly()) ShowBarText(e, q);
    else if (e->text() != q) e->setText(q);
}

// Sets the bar's range and position without sending its change signal.
inline void FrameSetBar(QScrollBar* b, int lo, int hi, int value) {
    const QSignalBlocker block(b);
    b->setRange(lo, hi);
    b->setValue(value);
}

// A display-only edit box named `name`, at least `width` wide.
inline QLineEdit* FrameBox(QWidget* parent, const QString& name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setMinimumWidth(width);
    return e;
}

// A label in `color`, named `name` when one is given.
inline QLabel* FrameLabel(QWidget* parent, const QString& text, const QColor& color, const char* name = "") {
    auto* l = new QLabel(text, parent);
    if (*name) l->setObjectName(name);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

// Fills the widget's background with `color`.
inline void FrameBackground(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The horizontal frame bar at the top of a viewer.
inline QScrollBar* FrameBar(QWidget* parent, const char* name, int width, int page) {
    QScrollBar* b = NewValueBar(Qt::Horizontal, parent, name);
    b->setMinimumWidth(width);
    b->setPageStep(page);
    return b;
}

// The window frame of a viewer's plot: a tool window over the viewer with
// a title and a close box, white, gone when closed.
inline const Qt::WindowFlags kFramePlotFlags =
    Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint;

inline void SetUpFramePlot(QWidget* w, const QString& name, const QString& caption) {
    w->setObjectName(name);
    if (!caption.isEmpty()) w->setWindowTitle(caption);
    w->setAttribute(Qt::WA_DeleteOnClose);
    FrameBackground(w, Qt::white);
}

// Opens `window` (made by `make`) while the form has its plot and closes it
// when the plot is gone; then mirrors the plot into it.
template <class Window, class Plot, class Make>
void FollowFramePlot(QPointer<Window>& window, const Plot* plot, Make make) {
    if (plot && !window) {
        window = make();
        window->show();
    } else if (!plot && window) {
        Window* w = window;
        window = nullptr;
        w->close();
    }
    if (window && plot) window->Mirror(*plot);
}

// The playback controls of a viewer and its animation timer ("Timer1").
struct PlaybackRow {
    QCheckBox* Animation = nullptr;
    QCheckBox* Shuttle = nullptr;
    BarRow Interval;
    QTimer* Timer = nullptr;
};

// Object names of a playback row's controls; empty label names leave the
// labels unnamed, and without `Sec` no "sec" label follows the box.
struct PlaybackRowNames {
    const char* Animation;
    const char* Shuttle;
    const char* IntervalBox;
    const char* IntervalLabel = "";
    const char* SecLabel = "";
    bool Sec = true;
};

// Just the two check boxes and the timer; the caller lays out the interval.
inline PlaybackRow MakePlaybackChecks(QWidget* parent, const char* animation, const char* shuttle) {
    PlaybackRow r;
    r.Animation = new QCheckBox("Show Animation", parent);
    r.Animation->setObjectName(animation);
    r.Shuttle = new QCheckBox("Shuttle Mode", parent);
    r.Shuttle->setObjectName(shuttle);
    r.Timer = new QTimer(parent);
    r.Timer->setObjectName("Timer1");
    return r;
}

// The whole row in `row`: the check boxes in `text` colour, "Interval",
// the interval bar "ScrollBar2" (1 .. 30) with its box and "sec".
inline PlaybackRow MakePlaybackRow(QWidget* parent, QBoxLayout* row, const PlaybackRowNames& names,
                                   const QColor& text) {
    PlaybackRow r = MakePlaybackChecks(parent, names.Animation, names.Shuttle);
    for (QCheckBox* c : {r.Animation, r.Shuttle}) {
        QPalette cp = c->palette();
        cp.setColor(QPalette::WindowText, text);
        c->setPalette(cp);
        row->addWidget(c);
    }
    row->addWidget(FrameLabel(parent, "Interval", text, names.IntervalLabel));
    r.Interval.Bar = NewValueBar(Qt::Horizontal, parent, "ScrollBar2");
    r.Interval.Bar->setRange(1, 30);
    r.Interval.Bar->setPageStep(1);
    r.Interval.Bar->setMinimumWidth(90);
    row->addWidget(r.Interval.Bar);
    r.Interval.Edit = FrameBox(parent, names.IntervalBox, 40);
    r.Interval.Edit->setMaximumWidth(50);
    NameBarRow(r.Interval, "Interval (sec)");
    row->addWidget(r.Interval.Edit);
    if (names.Sec) row->addWidget(FrameLabel(parent, "sec", text, names.SecLabel));
    return r;
}

// Runs the form's handlers from the row's controls and its timer through
// `act` (the window's way of running a handler).
template <class Form, class ActFn>
void ConnectPlaybackRow(QObject* context, const PlaybackRow& r, ActFn act, void (Form::*tick)(),
                        void (Form::*animation)(bool), void (Form::*shuttle)(bool), void (Form::*interval)(int)) {
    QObject::connect(r.Timer, &QTimer::timeout, context, [act, tick] { act([tick](Form& f) { (f.*tick)(); }); });
    QObject::connect(r.Interval.Bar, &QScrollBar::valueChanged, context,
                     [act, interval](int v) { act([interval, v](Form& f) { (f.*interval)(v); }); });
    QObject::connect(r.Animation, &QCheckBox::toggled, context,
                     [act, animation](bool on) { act([animation, on](Form& f) { (f.*animation)(on); }); });
    QObject::connect(r.Shuttle, &QCheckBox::toggled, context,
                     [act, shuttle](bool on) { act([shuttle, on](Form& f) { (f.*shuttle)(on); }); });
}

// The viewer's bottom row in `top`: the plot's button "Button2" (returned)
// at the left and "Close" ("Button1") at the right, running the form's
// Button2Click and Button1Click through `act`.
template <class Form, class ActFn>
QPushButton* AddPlotCloseRow(QWidget* parent, QBoxLayout* top, const QString& plotCaption, ActFn act) {
    auto* buttons = new QHBoxLayout;
    auto* plot = new QPushButton(plotCaption, parent);
    plot->setObjectName("Button2");
    auto* close = new QPushButton("Close", parent);
    close->setObjectName("Button1");
    buttons->addWidget(plot);
    buttons->addStretch();
    buttons->addWidget(close);
    top->addLayout(buttons);
    QObject::connect(plot, &QPushButton::clicked, parent, [act] { act([](Form& f) { f.Button2Click(); }); });
    QObject::connect(close, &QPushButton::clicked, parent, [act] { act([](Form& f) { f.Button1Click(); }); });
    return plot;
}

// Mirrors the playback state into the row (signals blocked) and the period
// into the timer.
inline void MirrorPlaybackRow(const PlaybackRow& r, const PlaybackControls& play) {
    {
        const QSignalBlocker b1(r.Animation), b2(r.Shuttle), b3(r.Interval.Bar);
        r.Animation->setChecked(play.ShowAnimation);
        r.Shuttle->setChecked(play.ShuttleMode);
        ShowWaitsFor(r.Shuttle, play.ShuttleEnabled, play.ShuttleWhy);
        r.Interval.Bar->setValue(play.Interval);
    }
    ShowBarText(r.Interval.Edit, FrameQ(play.IntervalText));
    if (r.Timer->interval() != play.PeriodMs()) r.Timer->setInterval(play.PeriodMs());
}

}  // namespace vx
