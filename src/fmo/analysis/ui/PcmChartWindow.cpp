#include "fmo/analysis/ui/PcmChartWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "fmo/analysis/ChartDrawing.h"
#include "fmo/analysis/ui/ChartPainter.h"
#include "session/Session.h"
#include "session/ui/ScreenPlacement.h"
#include "common/ui/QtText.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

PcmChartForm* HeldForm142(Session& s) { return s.Fmo.Form142.get(); }

}  // namespace

// The paint box: draws the chart's display list.
class PcmCanvas : public QWidget {
public:
    PcmCanvas(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
        setObjectName("PaintBox1");
        setFixedSize(kChartWidth, kChartHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    ChartDisplayList List() {
        ChartDisplayList list;
        if (s_.Fmo.Form142) BuildPcmChart(*s_.Fmo.Form142, s_.FmoData, s_.Fmo.Colors, s_.Anim.PIEDASelectionActive, list);
        return list;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        PaintChart(p, List());
    }

private:
    Session& s_;
};

TForm142::TForm142(WindowHost& host)
    : PlacedFormWindow(host, "Form142", "Monomer Surface Areas, Charges and Solute-Solvent Energies ", HeldForm142,
                     ReleasePcmChart) {
    ChartWindowLook(this);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 4);
    canvas_ = new PcmCanvas(host.session(), this);
    // The chart scrolls up and down where the window would be taller than
    // the room below the main window's menu bar (it then opens off the bar),
    // showing 200 rows of it at least.
    chartArea_ = ChartScrollArea(this, canvas_);
    top->addWidget(chartArea_);

    panel_ = new QWidget(this);
    panel_->setObjectName("Panel1");
    panel_->setAutoFillBackground(true);
    QPalette navy = panel_->palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    navy.setColor(QPalette::WindowText, Qt::white);
    panel_->setPalette(navy);
    top->addWidget(panel_);
    auto* grid = new QGridLayout(panel_);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    auto bar = [this](QWidget* parent, int n, int largeStep) {
        QScrollBar* b = NewValueBar(Qt::Horizontal, parent, QString("ScrollBar%1").arg(n));
        b->setPageStep(largeStep);
        b->setMinimumWidth(120);
        bars_[size_t(n)] = b;
        connect(b, &QScrollBar::valueChanged, this,
                [this, n](int v) { Act([n, v](PcmChartForm& f) { f.SetPosition(n, v); }); });
        return b;
    };
    auto edit = [this](QWidget* parent, int n) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString("Edit%1").arg(n));
        e->setReadOnly(true);
        e->setMaximumWidth(70);
        edits_[size_t(n)] = e;
        return e;
    };
    auto check = [this](QWidget* parent, int n) {
        auto* c = new QCheckBox(parent);
        c->setObjectName(QString("CheckBox%1").arg(n));
        checks_[size_t(n)] = c;
        connect(c, &QCheckBox::toggled, this,
                [this, n](bool on) { Act([n, on](PcmChartForm& f) { f.SetCheck(n, on); }); });
        return c;
    };
    auto swatch = [this](int n) {
        auto* b = new QPushButton(panel_);
        b->setObjectName(QString("Panel%1").arg(n));
        b->setFixedSize(20, 10);
        b->setFlat(true);
        b->setAutoFillBackground(true);
        swatches_[size_t(n)] = b;
        connect(b, &QPushButton::clicked, this, [this, n] { Act([n](PcmChartForm& f) { f.PanelClick(n); }); });
        return b;
    };

    // Left: range, cursor, bar width, magnification, normalisation.
    int r = 0;
    grid->addWidget(new QLabel("Fragments Ranging ", panel_), r++, 0, 1, 3);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel("From", panel_));
    from_ = new QComboBox(panel_);
    from_->setObjectName("ComboBox1");
    range->addWidget(from_);
    range->addWidget(new QLabel("To", panel_));
    to_ = new QComboBox(panel_);
    to_->setObjectName("ComboBox2");
    range->addWidget(to_);
    grid->addLayout(range, r++, 0, 1, 3);
    OnRangeChosen(this, from_, to_, [this](int a, int b) {
        Act([a, b](PcmChartForm& f) {
            f.ComboBox1 = a;
            f.ComboBox2 = b;
            f.ComboBoxChange();
        });
    });
    grid->addWidget(new QLabel("Cursor Box", panel_), r, 0);
    grid->addWidget(bar(panel_, 1, 1), r, 1);
    grid->addWidget(edit(panel_, 12), r++, 2);
    grid->addWidget(check(panel_, 12), r++, 0, 1, 3);
    grid->addWidget(new QLabel("Bar Width", panel_), r, 0);
    grid->addWidget(bar(panel_, 2, 1), r, 1);
    grid->addWidget(edit(panel_, 13), r++, 2);
    grid->addWidget(new QLabel("Magnification Factor", panel_), r, 0);
    grid->addWidget(bar(panel_, 3, 1), r, 1);
    grid->addWidget(edit(panel_, 14), r++, 2);
    normalize_ = new QPushButton("Normalize", panel_);
    normalize_->setObjectName("Button1");
    connect(normalize_, &QPushButton::clicked, this, [this] { Act([](PcmChartForm& f) { f.Normalize(); }); });
    grid->addWidget(normalize_, r, 0);
    grid->addWidget(check(panel_, 14), r++, 1, 1, 2);
    grid->addWidget(check(panel_, 13), r, 0);
    auto* save = new QPushButton("Save As Graphics", panel_);
    save->setObjectName("Button2");
    connect(save, &QPushButton::clicked, this, [this] { Act([](PcmChartForm& f) { f.Button2Click(); }); });
    grid->addWidget(save, r++, 1, 1, 2);

    // Middle: the eleven terms in two columns, each with its swatches and value.
    for (int k = 1; k <= kPcmTermCount; ++k) {
        const int col = k <= 6 ? 3 : 7, row = k <= 6 ? k - 1 : k - 7;
        grid->addWidget(check(panel_, k), row, col);
        auto* pair = new QVBoxLayout;
        pair->setSpacing(0);
        pair->addWidget(swatch(2 * k));
        pair->addWidget(swatch(2 * k + 1));
        grid->addLayout(pair, row, col + 1);
        grid->addWidget(edit(panel_, k), row, col + 2);
    }

    // Right: the threshold panel.
    auto* teal = new QWidget(panel_);
    teal->setObjectName("Panel24");
    teal->setAutoFillBackground(true);
    QPalette tp = teal->palette();
    tp.setColor(QPalette::Window, QColor(0, 128, 128));
    tp.setColor(QPalette::WindowText, Qt::white);
    teal->setPalette(tp);
    auto* tg = new QGridLayout(teal);
    tg->setContentsMargins(4, 4, 4, 4);
    tg->addWidget(check(teal, 15), 0, 0, 1, 3);
    tg->addWidget(new QLabel("P", teal), 1, 0);
    tg->addWidget(bar(teal, 4, 10), 1, 1);
    tg->addWidget(edit(teal, 15), 1, 2);
    tg->addWidget(new QLabel("M", teal), 2, 0);
    tg->addWidget(bar(teal, 5, 10), 2, 1);
    tg->addWidget(edit(teal, 16), 2, 2);
    tg->addWidget(check(teal, 16), 3, 0, 1, 3);
    NameBarsAfterLabels(grid);
    NameBarsAfterLabels(tg);
    grid->addWidget(teal, 0, 10, 6, 1, Qt::AlignTop);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    FitChartArea();

    if (PcmChartForm* f = Form()) HookChart(*f, canvas_, [this] { return ChartPicture(); });
}

TForm142::~TForm142() { UnhookChart(Form()); }

void TForm142::FitChartArea() {
    const int tall = canvas_->height();
    int shown = tall;
    if (const QScreen* screen = MainWindowScreen(host_.HostWidget()))
        if (const auto below = HeightBelowMenuBar(host_.HostWidget(), screen->availableGeometry())) {
            const QMargins m = layout()->contentsMargins();
            const int room = *below - panel_->sizeHint().height() - m.top() - m.bottom() - layout()->spacing();
            shown = std::clamp(room, std::min(tall, 200), tall);
        }
    const int bar = shown < tall ? chartArea_->verticalScrollBar()->sizeHint().width() : 0;
    chartArea_->setFixedSize(canvas_->width() + bar, shown);
}

QImage TForm142::ChartPicture() { return RenderChart(canvas_->List()); }

void TForm142::Mirror() {
    PcmChartForm* f = MirroredForm();
    if (!f) return;
    for (size_t n = 1; n <= 16; ++n) MirrorChartCheck(checks_[n], f->CheckBox[n]);
    for (size_t n = 1; n <= 16; ++n) MirrorChartEdit(edits_[n], f->Edit[n]);
    for (size_t n = 1; n <= 5; ++n) MirrorChartBar(bars_[n], f->ScrollBar[n], n >= 4 ? kChartWaitsForThreshold : "");
    for (int n = 2; n <= 23; ++n) {
        const int c = f->Panel[size_t(n)];
        swatches_[size_t(n)]->setStyleSheet(SwatchStyle(c));
    }
    for (size_t k = 1; k <= size_t(kPcmTermCount); ++k)
        NameTermControls(checks_[k], edits_[k], swatches_[2 * k], swatches_[2 * k + 1]);
    SyncRangeBoxes(from_, to_, f->N, f->ComboBox1, f->ComboBox2);
    ShowWaitsFor(normalize_, f->Button1Enabled, f->Button1Why);
    canvas_->update();
}

void ShowPcmChart(WindowHost& host) {
    PcmChartForm* f = host.session().Fmo.Form142.get();
    if (!f) return;
    RaisePlacedWindow(
        host.HostWidget()->findChild<TForm142*>("Form142"), [&] { return new TForm142(host); },
        [f, &host](TForm142* w) {
            MoveToKeptPlace(w, {f->Left, f->Top}, host.session().Ini("WinPos.ini"), "Form142", "F142_L");
        });
}

}  // namespace vx
