#include "fmo/analysis/ui/PiedaChartWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "fmo/analysis/ChartDrawing.h"
#include "fmo/analysis/EmbeddedPdb.h"
#include "fmo/analysis/ui/ChartPainter.h"
#include "session/Session.h"
#include "session/ui/ScreenPlacement.h"
#include "session/ui/WaitsFor.h"
#include "common/ui/QtText.h"

namespace vx {

namespace {

// The tip of "Save As PDB" while it is enabled.
constexpr const char* kSavePdbHint = "Fragment Interaction will be saved in colums 61-68 in Real(8.3) format.";

PiedaChartForm* HeldForm110(Session& s) { return s.Fmo.Form110.get(); }

}  // namespace

// The paint box: draws the chart's display list and takes clicks.
class ChartCanvas : public QWidget {
public:
    ChartCanvas(Session& s, std::function<PiedaChartForm*()> chart, QWidget* parent)
        : QWidget(parent), s_(s), chart_(std::move(chart)) {
        setObjectName("PaintBox1");
        setFixedSize(kChartWidth, kChartHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    std::function<void(int)> Clicked;
    ChartDisplayList List() {
        ChartDisplayList list;
        if (PiedaChartForm* f = chart_()) BuildPiedaChart(*f, s_.FmoData, s_.Fmo.Colors, f->CaptureMode(), list);
        return list;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        PaintChart(p, List());
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (Clicked) Clicked(int(e->position().x()));
    }

private:
    Session& s_;
    std::function<PiedaChartForm*()> chart_;
};

TForm110::TForm110(WindowHost& host)
    : TForm110(host, "Form110", "PIEDA (Pair Interaction Energy Decomposition Analysis)", HeldForm110,
               ReleasePiedaChart) {}

TForm110::TForm110(WindowHost& host, const char* formName, const QString& caption, FormOf form, Release release)
    : PlacedFormWindow(host, formName, caption, std::move(form), std::move(release)) {
    const PiedaChartForm* held = Form();
    const bool segments = held && held->Segments();
    ChartWindowLook(this);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 6, 8, 4);
    top->setSpacing(4);
    canvas_ = new ChartCanvas(host.session(), [this] { return Form(); }, this);
    canvas_->Clicked = [this](int x) { Act([x](PiedaChartForm& f) { f.PaintBox1MouseDown(x); }); };
    chartArea_ = ChartScrollArea(this, canvas_);
    top->addWidget(chartArea_);

    panel_ = new QWidget(this);
    panel_->setObjectName("Panel1");
    panel_->setAutoFillBackground(true);
    QPalette green = panel_->palette();
    green.setColor(QPalette::Window, Bgr(held ? held->Panel1Color : 0x008000));
    green.setColor(QPalette::WindowText, Qt::white);
    panel_->setPalette(green);
    top->addWidget(panel_);
    auto* grid = new QGridLayout(panel_);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);

    auto bar = [this](int n, int largeStep) {
        QScrollBar* b = NewValueBar(Qt::Horizontal, panel_, QString("ScrollBar%1").arg(n));
        b->setPageStep(largeStep);
        b->setMinimumWidth(120);
        bars_[size_t(n)] = b;
        connect(b, &QScrollBar::valueChanged, this,
                [this, n](int v) { Act([n, v](PiedaChartForm& f) { f.SetPosition(n, v); }); });
        return b;
    };
    auto edit = [this](int n, bool readOnly = true) {
        auto* e = new QLineEdit(panel_);
        e->setObjectName(QString("Edit%1").arg(n));
        e->setReadOnly(readOnly);
        e->setMaximumWidth(80);
        e->setMaximumHeight(e->fontMetrics().height() + 6);
        edits_[size_t(n)] = e;
        return e;
    };
    auto check = [this](int n) {
        auto* c = new QCheckBox(panel_);
        c->setObjectName(QString("CheckBox%1").arg(n));
        checks_[size_t(n)] = c;
        connect(c, &QCheckBox::toggled, this,
                [this, n](bool on) { Act([n, on](PiedaChartForm& f) { f.SetCheck(n, on); }); });
        return c;
    };
    auto label = [this](int n) {
        auto* l = new QLabel(panel_);
        l->setObjectName(QString("Label%1").arg(n));
        labels_[size_t(n)] = l;
        return l;
    };
    auto swatch = [this](int n) {
        auto* b = new QPushButton(panel_);
        b->setObjectName(QString("Panel%1").arg(n));
        b->setFixedSize(16, 16);
        b->setFlat(true);
        b->setAutoFillBackground(true);
        swatches_[size_t(n)] = b;
        connect(b, &QPushButton::clicked, this, [this, n] {
            Act([n](PiedaChartForm& f) { f.PanelClick(n); });
        });
        return b;
    };

    // Ten rows at most, so that chart and panel fit a laptop screen. Left
    // column: reference, range, cursor, bar width, magnification, the
    // buttons, thresholds.
    int r = 0;
    grid->addWidget(new QLabel(segments ? "Interaction of Segment" : "Interaction of Fragment", panel_), r, 0);
    grid->addWidget(bar(1, 1), r, 1);
    grid->addWidget(edit(1), r++, 2);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(segments ? "with Segments Ranging  from" : "with Fragments Ranging  from", panel_));
    from_ = new QComboBox(panel_);
    from_->setObjectName("ComboBox1");
    to_ = new QComboBox(panel_);
    to_->setObjectName("ComboBox2");
    range->addWidget(from_);
    range->addWidget(new QLabel("to", panel_));
    range->addWidget(to_);
    grid->addLayout(range, r++, 0, 1, 3);
    OnRangeChosen(this, from_, to_, [this](int a, int b) {
        Act([a, b](PiedaChartForm& f) {
            f.ComboBox1 = a;
            f.ComboBox2 = b;
            f.ComboBoxChange();
        });
    });
    grid->addWidget(new QLabel("Cursor Box", panel_), r, 0);
    grid->addWidget(bar(4, 1), r, 1);
    grid->addWidget(edit(4), r++, 2);
    grid->addWidget(check(7), r++, 0, 1, 3);
    grid->addWidget(new QLabel("Bar Width", panel_), r, 0);
    grid->addWidget(bar(2, 1), r, 1);
    grid->addWidget(edit(2), r++, 2);
    grid->addWidget(new QLabel("Magnification Factor", panel_), r, 0);
    grid->addWidget(bar(3, 1), r, 1);
    grid->addWidget(edit(3), r++, 2);
    auto* normalize = new QPushButton("Normalize", panel_);
    normalize->setObjectName("Button2");
    normalize->setStyleSheet("color: red; border: 1px solid red; background: white; padding: 2px 16px;");
    connect(normalize, &QPushButton::clicked, this, [this] { Act([](PiedaChartForm& f) { f.Normalize(); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(normalize);
    buttons->addStretch(1);
    grid->addLayout(buttons, r++, 0, 1, 3);
    grid->addWidget(check(8), r++, 0, 1, 3);
    grid->addWidget(new QLabel("P", panel_), r, 0);
    grid->addWidget(bar(5, 10), r, 1);
    grid->addWidget(edit(13), r++, 2);
    grid->addWidget(new QLabel("M", panel_), r, 0);
    grid->addWidget(bar(6, 100), r, 1);
    grid->addWidget(edit(14), r++, 2);
    NameBarsAfterLabels(grid);

    // Middle column: modes, then the pair's two energy terms.
    r = 0;
    grid->addWidget(check(16), r++, 3, 1, 3);
    for (int n : {11, 6, 12, 13, 14, 10})
        if (!segments || n != 6) grid->addWidget(check(n), r++, 3, 1, 3);
    grid->addWidget(new QLabel("Viewers 1 and 2 in Frag. Mode", panel_), r++, 3, 1, 3);
    const int middleRow = r;

    // Right column: the terms with their values and swatches, then the
    // pair's charge product and distance.
    struct TermRow {
        int box, edit, label, panelP;
    };
    const TermRow terms[] = {{1, 5, 11, 2},  {2, 6, 12, 4},  {3, 7, 13, 6},   {4, 8, 14, 8},
                             {5, 9, 15, 10}, {9, 12, 0, 12}, {15, 17, 22, 16}, {17, 18, 21, 18}};
    r = 0;
    for (const TermRow& t : terms) {
        if (segments && t.box > 5) continue;
        terms_.push_back({t.box, t.edit, t.panelP});
        grid->addWidget(check(t.box), r, 6);
        grid->addWidget(swatch(t.panelP), r, 7);
        grid->addWidget(swatch(t.panelP + 1), r, 8);
        if (t.label) grid->addWidget(label(t.label), r, 9);
        grid->addWidget(edit(t.edit), r++, 10);
    }
    const std::pair<int, const char*> piedaExtras[] = {{10, "Z : Monomer Charge Product"},
                                                       {11, "R : Interfragment Distance (Relative to VdW Radii)"},
                                                       {15, "Eij-Ei-Ej"},
                                                       {16, "dDij*Vij"}};
    const std::pair<int, const char*> segmentExtras[] = {{10, "R ,A : Intersegment Distance"},
                                                         {11, "R ,rel : Intersegment Distance (Relative to VdW Radii)"},
                                                         {15, "Eij-Ei-Ej"},
                                                         {16, "dDij*Vij"}};
    const auto& extras = segments ? segmentExtras : piedaExtras;
    int middle = middleRow;
    for (const auto& [n, text] : extras) {
        if (n < 15) {
            grid->addWidget(new QLabel(text, panel_), r, 6, 1, 4);
            grid->addWidget(edit(n), r++, 10);
        } else {
            grid->addWidget(new QLabel(text, panel_), middle, 3, 1, 2);
            grid->addWidget(edit(n), middle++, 5);
        }
    }
    saveGraphics_ = new QPushButton("Save As Graphics", panel_);
    saveGraphics_->setObjectName("Button1");
    connect(saveGraphics_, &QPushButton::clicked, this, [this] { Act([](PiedaChartForm& f) { f.Button1Click(); }); });
    savePdb_ = new QPushButton("Save As PDB", panel_);
    savePdb_->setObjectName("Button3");
    savePdb_->setToolTip(kSavePdbHint);
    connect(savePdb_, &QPushButton::clicked, this, [this] { Run([this] { SavePiedaAsPdb(host_.session()); }); });
    buttons->addWidget(saveGraphics_);
    buttons->addWidget(savePdb_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Hook();
}

TForm110::~TForm110() { UnhookChart(Form()); }

void TForm110::Hook() {
    if (PiedaChartForm* f = Form()) HookChart(*f, canvas_, [this] { return ChartPicture(); });
}

void TForm110::FitChartArea() {
    const int tall = canvas_->height();
    int shown = tall;
    if (const QScreen* screen = MainWindowScreen(host_.HostWidget())) {
        // No taller than the room below the main window's menu bar, where
        // that leaves 200 rows of the chart: it then opens off the bar.
        const QRect area = screen->availableGeometry();
        const int height = HeightBelowMenuBar(host_.HostWidget(), area).value_or(area.height() - kFrameAllowance);
        const QMargins m = layout()->contentsMargins();
        const int room = height - panel_->sizeHint().height() - m.top() - m.bottom() - layout()->spacing();
        shown = std::clamp(room, std::min(tall, 200), tall);
    }
    const int bar = shown < tall ? chartArea_->verticalScrollBar()->sizeHint().width() : 0;
    chartArea_->setFixedSize(canvas_->width() + bar, shown);
}

QImage TForm110::ChartPicture() { return RenderChart(canvas_->List()); }

void TForm110::Mirror() {
    PiedaChartForm* f = MirroredForm();
    if (!f) return;
    setWindowTitle(Q(f->Caption));
    canvas_->setFixedHeight(f->PaintBoxHeight);
    FitChartArea();
    for (size_t n = 1; n < 18; ++n) MirrorChartCheck(checks_[n], f->CheckBox[n]);
    for (size_t n = 1; n < 19; ++n) MirrorChartEdit(edits_[n], f->Edit[n]);
    for (size_t n = 1; n < 7; ++n) MirrorChartBar(bars_[n], f->ScrollBar[n], n >= 5 ? kChartWaitsForThreshold : "");
    for (int n = 0; n < 23; ++n)
        if (labels_[size_t(n)]) labels_[size_t(n)]->setText(Q(f->Label[size_t(n)]));
    for (int n = 0; n < 20; ++n) {
        QPushButton* b = swatches_[size_t(n)];
        if (!b) continue;
        const int c = f->Panel[size_t(n)];
        b->setStyleSheet(SwatchStyle(c));
    }
    for (const Term& t : terms_)
        NameTermControls(checks_[size_t(t.Box)], edits_[size_t(t.Edit)], swatches_[size_t(t.Swatch)],
                         swatches_[size_t(t.Swatch + 1)]);
    SyncRangeBoxes(from_, to_, f->N, f->ComboBox1, f->ComboBox2);
    ShowWaitsFor(saveGraphics_, f->Button1Enabled, f->Button1Why);
    ShowWaitsFor(savePdb_, f->Button3Enabled, f->Button3Why, kSavePdbHint);
    canvas_->update();
}

void ShowPiedaChart(WindowHost& host) {
    PiedaChartForm* f = host.session().Fmo.Form110.get();
    if (!f) return;
    RaisePlacedWindow(
        host.HostWidget()->findChild<TForm110*>("Form110"), [&] { return new TForm110(host); },
        [f, &host](TForm110* w) {
            MoveToKeptPlace(w, {f->Left, f->Top}, host.session().Ini("WinPos.ini"), "Form110", "F110_L");
        });
}

}  // namespace vx

namespace vx {

void ShowPaChart(WindowHost& host) {
    Session& s = host.session();
    std::shared_ptr<PiedaChartForm> chart = s.Fmo.Form159;
    if (!chart) return;
    TForm110* w = nullptr;
    for (auto* c : host.HostWidget()->findChildren<TForm110*>("Form159"))
        if (c->Form() == chart.get()) w = c;
    const auto make = [&] {
        std::weak_ptr<PiedaChartForm> held = chart;
        const PiedaChartForm* id = chart.get();
        return new TForm110(
            host, "Form159", "PA (Partition Analysis)", [held](Session&) { return held.lock().get(); },
            [id](Session& ses) { ReleasePaChart(ses, id); });
    };
    RaisePlacedWindow(w, make, [&chart, &host](TForm110* fresh) {
        MoveToKeptPlace(fresh, {chart->Left, chart->Top}, host.session().Ini("WinPos.ini"), "Form159", "F159_L");
    });
}

}  // namespace vx
