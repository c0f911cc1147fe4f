#include "fmo/analysis/ui/PairMapWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "fmo/analysis/PiedaChart.h"
#include "fmo/analysis/ui/ChartPainter.h"
#include "fmo/analysis/ui/MapPainter.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/ScreenPlacement.h"
#include "common/ui/QtText.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

PairMapForm* HeldForm118(Session& s) { return s.Fmo.Form110 ? s.Fmo.Form118.get() : nullptr; }
PartialMapForm* HeldForm127(Session& s) { return s.Fmo.Form110 ? s.Fmo.Form127.get() : nullptr; }
PairMapForm* HeldForm160(Session& s) { return s.Fmo.Form159 ? s.Fmo.Form160.get() : nullptr; }
PartialMapForm* HeldForm162(Session& s) { return s.Fmo.Form159 ? s.Fmo.Form162.get() : nullptr; }
OutputDifferenceForm* HeldForm120(Session& s) { return s.Fmo.Form120.get(); }

// Closing a map only hides it; the chart frees it.
void HideForm118(Session& s) {
    if (PairMapForm* f = HeldForm118(s)) f->FormClose();
}
void HideForm127(Session& s) {
    if (PartialMapForm* f = HeldForm127(s)) f->FormClose();
}
void HideForm160(Session& s) {
    if (PairMapForm* f = HeldForm160(s)) f->FormClose();
}
void HideForm162(Session& s) {
    if (PartialMapForm* f = HeldForm162(s)) f->FormClose();
}
void ReleaseForm120(Session& s) {
    if (auto f = std::move(s.Fmo.Form120)) f->FormClose();
}

void SetSwatch(QPushButton* b, int color) {
    b->setStyleSheet(QString("background-color: %1; border: 1px solid gray;").arg(Bgr(color).name()));
}

}  // namespace

// The paint box of a map: paints the exposed part of its picture, takes clicks.
class MapCanvas : public QWidget {
public:
    MapCanvas(std::function<MapPicture()> picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture)) {
        setObjectName("PaintBox1");
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    std::function<void(int, int)> Clicked;
    void Fit() {
        const MapPicture p = picture_();
        setFixedSize(std::max(p.Width(), 1), std::max(p.Height(), 1));
    }
    QImage Picture() const { return RenderPairMap(picture_()); }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.fillRect(e->rect(), QColor(192, 192, 192));
        PaintPairMap(p, picture_(), e->rect());
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (Clicked) Clicked(int(e->position().x()), int(e->position().y()));
    }

private:
    std::function<MapPicture()> picture_;
};

// ---- TForm118 ---------------------------------------------------------------------

TForm118::TForm118(WindowHost& host, AnalysisKind kind)
    : PlacedFormWindow(host, kind == AnalysisKind::Pieda ? "Form118" : "Form160",
                     kind == AnalysisKind::Pieda ? "2D Map of FMO Fragment Interaction" : "2D Map of FMO Partition Analysis",
                     kind == AnalysisKind::Pieda ? HeldForm118 : HeldForm160,
                     kind == AnalysisKind::Pieda ? HideForm118 : HideForm160) {
    ChartWindowLook(this);
    auto* top = new QHBoxLayout(this);
    // The controls in two groups: the magnification, cursor and legend; the
    // quantities, threshold and fragment model. They stand one above the
    // other where the screen is tall enough, else side by side.
    auto* controls = new QBoxLayout(QBoxLayout::TopToBottom);
    top->addLayout(controls);
    QGridLayout* const groups[2] = {new QGridLayout, new QGridLayout};
    for (QGridLayout* g : groups) controls->addLayout(g);
    controls->addStretch(1);
    QGridLayout* left = groups[0];
    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);

    title_ = new QLabel(this);
    title_->setObjectName("Label1");
    title_->setStyleSheet("color: maroon; font-weight: bold;");
    right->addWidget(title_);
    canvas_ = new MapCanvas(
        [this] {
            PairMapForm* f = Form();
            return f ? f->Picture() : MapPicture{};
        },
        this);
    canvas_->Clicked = [this](int x, int y) { Act([x, y](PairMapForm& f) { f.PaintBox1MouseDown(x, y); }); };
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(canvas_);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setFrameShape(QFrame::NoFrame);
    right->addWidget(scroll_, 1);

    auto check = [this](int n, const char* caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString("CheckBox%1").arg(n));
        checks_[size_t(n)] = c;
        connect(c, &QCheckBox::toggled, this, [this, n](bool on) { Act([n, on](PairMapForm& f) { f.SetCheck(n, on); }); });
        return c;
    };
    auto edit = [this](int n) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString("Edit%1").arg(n));
        e->setReadOnly(true);
        e->setMaximumWidth(90);
        edits_[size_t(n)] = e;
        return e;
    };
    auto bar = [this](int n, int largeStep) {
        QScrollBar* b = NewValueBar(Qt::Horizontal, this, QString("ScrollBar%1").arg(n));
        b->setPageStep(largeStep);
        b->setMinimumWidth(100);
        bars_[size_t(n)] = b;
        connect(b, &QScrollBar::valueChanged, this,
                [this, n](int v) { Act([n, v](PairMapForm& f) { f.SetPosition(n, v); }); });
        return b;
    };
    int r = 0;
    left->addWidget(new QLabel("Magnification Factor", this), r++, 0, 1, 3);
    left->addWidget(bar(1, 1), r, 0, 1, 2);
    left->addWidget(edit(1), r++, 2);
    NameBarRow({bars_[1], edits_[1]}, "Magnification Factor");
    row_ = new QLineEdit(this);
    row_->setObjectName("Edit3");
    row_->setReadOnly(true);
    column_ = new QLineEdit(this);
    column_->setObjectName("Edit2");
    column_->setReadOnly(true);
    left->addWidget(new QLabel("Row : ", this), r, 0);
    left->addWidget(row_, r++, 1);
    left->addWidget(new QLabel("Column : ", this), r, 0);
    left->addWidget(column_, r++, 1);
    left->addWidget(check(1, "Crossed Cursor Boxes"), r++, 0, 1, 3);
    left->addWidget(check(7, "Use Predefined Levels"), r, 0, 1, 2);
    checks_[7]->setToolTip("Levels are defined at FMO2DMap.ini file.");
    edit_ = new QPushButton("Edit", this);
    edit_->setObjectName("Button1");
    connect(edit_, &QPushButton::clicked, this, [this] { Act([](PairMapForm& f) { f.Button1Click(); }); });
    left->addWidget(edit_, r++, 2);
    label10_ = new QLabel(this);
    label10_->setObjectName("Label10");
    left->addWidget(label10_, r++, 0, 1, 3);

    // The legend: the unit on top, then thirteen panels with the boundary
    // labels between them (all below the unit's line).
    constexpr int kBelowUnit = 8;
    auto* legend = new QWidget(this);
    legend->setObjectName("Legend");
    legend->setFixedSize(190, 262 + kBelowUnit);
    const std::pair<int, int> panelTops[13] = {{13, 11}, {1, 32}, {2, 52}, {3, 72}, {4, 92}, {5, 112}, {11, 132},
                                               {6, 152}, {7, 172}, {8, 192}, {9, 212}, {10, 232}, {14, 252}};
    for (auto [n, y] : panelTops) {
        auto* b = new QPushButton(legend);
        b->setObjectName(QString("Panel%1").arg(n));
        b->setGeometry(4, y - 6 + kBelowUnit, 24, 15);
        b->setFlat(true);
        panels_[size_t(n)] = b;
        connect(b, &QPushButton::clicked, this, [this, n] { Act([n](PairMapForm& f) { f.PanelClick(n); }); });
    }
    const std::pair<int, int> labelTops[14] = {{18, 21}, {19, 42}, {20, 63}, {21, 84}, {22, 103}, {29, 122},
                                               {23, 133}, {30, 142}, {24, 162}, {25, 182}, {26, 203}, {27, 223},
                                               {28, 245}, {17, 0}};
    for (auto [n, y] : labelTops) {
        auto* l = new QLabel(legend);
        l->setObjectName(QString("Label%1").arg(n));
        l->setGeometry(n == 17 ? 4 : 34, n == 17 ? 0 : y - 6 + kBelowUnit, 150, 14);
        l->setFont(QFont("Courier New", 9));
        labels_[size_t(n)] = l;
    }
    left->addWidget(legend, r++, 0, 1, 3);
    NameKeyedSwatches(this, "Form118");  // the legend's levels, in either map
    auto* key = new QPushButton(this);
    key->setObjectName("Panel12");
    key->setFixedSize(24, 15);
    key->setFlat(true);
    panels_[12] = key;
    label3_ = new QLabel(this);
    label3_->setObjectName("Label3");
    left->addWidget(key, r, 0);
    left->addWidget(label3_, r++, 1, 1, 2);
    left->addWidget(check(8, "Show Partially Extracted Map"), r++, 0, 1, 3);
    checks_[8]->setStyleSheet("color: white; background: green;");
    left->setRowStretch(r, 1);
    left = groups[1];
    r = 0;
    left->addWidget(check(2, "Interfragment Distance"), r++, 0, 1, 3);
    left->addWidget(check(3, "Eij-Ei-Ej"), r, 0);
    left->addWidget(edit(5), r, 1);
    left->addWidget(new QLabel("( kcal/mol )", this), r++, 2);
    left->addWidget(check(4, "dDij*Vij"), r, 0);
    left->addWidget(edit(6), r, 1);
    left->addWidget(new QLabel("( kcal/mol )", this), r++, 2);
    left->addWidget(check(5, "Delta Q"), r, 0);
    left->addWidget(edit(4), r, 1);
    left->addWidget(new QLabel("( au )", this), r++, 2);
    left->addWidget(check(6, "Set Threshold"), r++, 0, 1, 3);
    left->addWidget(new QLabel("P", this), r, 0);
    left->addWidget(bar(2, 10), r, 1);
    left->addWidget(edit(7), r++, 2);
    left->addWidget(new QLabel("M", this), r, 0);
    left->addWidget(bar(3, 10), r, 1);
    left->addWidget(edit(8), r++, 2);
    divisor_ = new QComboBox(this);
    divisor_->setObjectName("ComboBox1");
    divisor_->addItems({"1/1", "1/10", "1/100", "1/1000", "1/10000", "1/100000"});
    connect(divisor_, &QComboBox::currentIndexChanged, this, [this](int i) {
        Act([i](PairMapForm& f) {
            f.ComboBox1 = i;
            f.ComboBox1Change();
        });
    });
    left->addWidget(new QLabel("Mag. Factor", this), r, 0);
    left->addWidget(divisor_, r++, 1);
    left->addWidget(check(9, "Colored Fragment Model"), r++, 0, 1, 3);
    left->addWidget(new QLabel("Color of Reference Frag.", this), r, 0, 1, 2);
    auto* swatch = new QPushButton(this);
    swatch->setObjectName("Panel15");
    swatch->setFixedSize(24, 15);
    swatch->setFlat(true);
    panels_[15] = swatch;
    left->addWidget(swatch, r++, 2);
    const char* colours[3] = {"Red", "Green", "Blue"};
    for (int k = 0; k < 3; ++k) {
        left->addWidget(new QLabel(colours[k], this), r, 0);
        left->addWidget(bar(4 + k, 10), r, 1);
        left->addWidget(edit(9 + k), r++, 2);
    }
    left->addWidget(new QLabel("Alpha", this), r, 0);
    left->addWidget(bar(7, 10), r, 1);
    left->addWidget(edit(12), r++, 2);
    left->setRowStretch(r, 1);
    for (QGridLayout* g : groups) NameBarsAfterLabels(g);
    if (QScreen* screen = MainWindowScreen(host.HostWidget()))
        if (controls->sizeHint().height() + kFrameAllowance > screen->availableGeometry().height())
            controls->setDirection(QBoxLayout::LeftToRight);
    if (PairMapForm* f = Form()) f->Invalidate = [this] { canvas_->update(); };
}

TForm118::~TForm118() {
    if (PairMapForm* f = Form()) f->Invalidate = nullptr;
}

void TForm118::resizeEvent(QResizeEvent* e) {
    PlacedFormWindow::resizeEvent(e);
    if (PairMapForm* f = Form()) {
        f->Width = width();
        f->Height = height();
    }
}

void TForm118::Mirror() {
    PairMapForm* f = MirroredForm();
    if (!f) return;
    if (!f->Link().Visible) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    f->Update();
    const PiedaMapLink& l = f->Link();
    title_->setText(Q(l.Label1));
    const bool boxes[10] = {false, f->CheckBox1, l.CheckBox2, l.CheckBox3, l.CheckBox4, l.CheckBox5,
                            f->CheckBox6, f->CheckBox7, f->CheckBox8, f->CheckBox9};
    for (int n = 1; n < 10; ++n) {
        const QSignalBlocker block(checks_[size_t(n)]);
        checks_[size_t(n)]->setChecked(boxes[n]);
    }
    ShowWaitsFor(checks_[9], f->CheckBox9Enabled, f->LevelsWhy);
    for (int n : {3, 4, 5}) ShowWaitsFor(checks_[size_t(n)], f->PairArrayBoxesEnabled, f->PairArraysWhy);
    for (int n = 1; n < 13; ++n)
        if (edits_[size_t(n)]) ShowBarText(edits_[size_t(n)], Q(f->Edit[size_t(n)]));
    ShowWaitsFor(edits_[4], f->Edit4Enabled, f->Edit4Why);
    ShowWaitsFor(edits_[7], f->ThresholdEnabled, f->ThresholdWhy);
    ShowWaitsFor(edits_[8], f->ThresholdEnabled, f->ThresholdWhy);
    column_->setText(Q(l.Edit2));
    row_->setText(Q(l.Edit3));
    for (int n = 1; n < 8; ++n) {
        QScrollBar* b = bars_[size_t(n)];
        const QSignalBlocker block(b);
        const ScrollBarCtl& st = f->ScrollBar[size_t(n)];
        b->setRange(st.Min, st.Max);
        b->setValue(st.Position);
        ShowWaitsFor(b, st.Enabled, n == 2 || n == 3 ? f->ThresholdWhy : "");
    }
    {
        const QSignalBlocker block(divisor_);
        divisor_->setCurrentIndex(f->ComboBox1);
        ShowWaitsFor(divisor_, f->ThresholdEnabled, f->ThresholdWhy);
    }
    for (int n = 1; n < 16; ++n) {
        QPushButton* b = panels_[size_t(n)];
        if (!b) continue;
        SetSwatch(b, f->Panel[size_t(n)].Color);
        b->setToolTip(Q(f->Panel[size_t(n)].Hint));
        b->setVisible(f->Panel[size_t(n)].Visible);
    }
    for (int n = 17; n < 31; ++n)
        if (labels_[size_t(n)]) labels_[size_t(n)]->setText(Q(f->Label[size_t(n)]));
    labels_[23]->setVisible(f->Label23Visible);
    labels_[29]->setVisible(f->Label29Visible);
    labels_[30]->setVisible(f->Label30Visible);
    label3_->setText(Q(f->Label3));
    panels_[12]->setAccessibleName(Q(f->Label3) + " colour");
    label10_->setText(Q(f->Label10));
    ShowWaitsFor(edit_, f->Button1Enabled, f->LevelsWhy);
    canvas_->Fit();
    canvas_->update();
}

// ---- TForm127 ---------------------------------------------------------------------

TForm127::TForm127(WindowHost& host, AnalysisKind kind)
    : PlacedFormWindow(host, kind == AnalysisKind::Pieda ? "Form127" : "Form162",
                     kind == AnalysisKind::Pieda ? "Partially Extracted 2D Map of FMO Fragment Interaction"
                                                 : "Partially Extracted 2D Map of FMO Partition Analysiis",
                     kind == AnalysisKind::Pieda ? HeldForm127 : HeldForm162,
                     kind == AnalysisKind::Pieda ? HideForm127 : HideForm162) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* top = new QVBoxLayout(this);
    auto* row1 = new QHBoxLayout;
    top->addLayout(row1);
    auto* magnification = new QVBoxLayout;
    magnification->addWidget(new QLabel("Magnification Factor", this));
    bar_ = NewValueBar(Qt::Horizontal, this, "ScrollBar1");
    bar_->setMinimumWidth(120);
    connect(bar_, &QScrollBar::valueChanged, this,
            [this](int v) { Act([v](PartialMapForm& f) { f.ScrollBar1Change(v); }); });
    magnification->addWidget(bar_);
    row1->addLayout(magnification);
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName("Edit1");
    edit1_->setReadOnly(true);
    edit1_->setMaximumWidth(40);
    NameBarRow({bar_, edit1_}, "Magnification Factor");
    row1->addWidget(edit1_);
    auto* save = new QPushButton("Save As", this);
    save->setObjectName("Button1");
    connect(save, &QPushButton::clicked, this, [this] { Act([](PartialMapForm& f) { f.Button1Click(); }); });
    row1->addWidget(save);
    auto* group = new QGroupBox(this);
    group->setObjectName("RadioGroup1");
    auto* radios = new QHBoxLayout(group);
    png_ = new QRadioButton("PNG", group);
    bmp_ = new QRadioButton("Bitmap", group);
    radios->addWidget(png_);
    radios->addWidget(bmp_);
    OnChecked(png_, this, [this] { Act([](PartialMapForm& f) { f.RadioGroup1 = 0; }); });
    OnChecked(bmp_, this, [this] { Act([](PartialMapForm& f) { f.RadioGroup1 = 1; }); });
    row1->addWidget(group);
    row1->addStretch(1);
    auto box = [this](int n) {
        auto* b = new QComboBox(this);
        b->setObjectName(QString("ComboBox%1").arg(n));
        // The two ranges share the captions "From" and "To": each box is
        // named with its range too (boxes 1 and 2 the columns, 3 and 4 the rows).
        b->setAccessibleName(QString(n <= 2 ? "Columns " : "Rows ") + (n % 2 == 1 ? "From" : "To"));
        b->setEditable(true);
        b->setInsertPolicy(QComboBox::NoInsert);
        boxes_[size_t(n)] = b;
        auto changed = [this, n, b] {
            const std::string text = b->currentText().toStdString();
            Act([n, text](PartialMapForm& f) { f.ComboBoxChange(n, text); });
        };
        // The box follows its text whoever writes it (a chosen item, typing, an
        // assistive tool); text it does not take is set back when the editing ends.
        connect(b->lineEdit(), &QLineEdit::textChanged, this, [this, n](const QString& t) {
            const std::string text = t.toStdString();
            const PartialMapForm* f = Form();
            if (f && text != f->ComboBox[size_t(n)] && f->ComboBoxTakes(n, text))
                Act([n, text](PartialMapForm& g) { g.ComboBoxChange(n, text); });
        });
        connect(b, &QComboBox::activated, this, changed);
        connect(b->lineEdit(), &QLineEdit::editingFinished, this, changed);
        return b;
    };
    auto* columns = new QHBoxLayout;
    auto* colLabel = new QLabel("Columns", this);
    colLabel->setStyleSheet("color: green; font-weight: bold;");
    columns->addWidget(colLabel);
    columns->addWidget(new QLabel("From", this));
    columns->addWidget(box(1));
    columns->addWidget(new QLabel("To", this));
    columns->addWidget(box(2));
    columns->addStretch(1);
    top->addLayout(columns);
    auto* body = new QHBoxLayout;
    auto* rows = new QVBoxLayout;
    auto* rowLabel = new QLabel("Rows", this);
    rowLabel->setStyleSheet("color: maroon; font-weight: bold;");
    rows->addWidget(rowLabel);
    rows->addWidget(new QLabel("From", this));
    rows->addWidget(box(3));
    rows->addWidget(new QLabel("To", this));
    rows->addWidget(box(4));
    rows->addStretch(1);
    body->addLayout(rows);
    canvas_ = new MapCanvas(
        [this] {
            PartialMapForm* f = Form();
            return f ? f->Picture() : MapPicture{};
        },
        this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(canvas_);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAccessibleName("Partially extracted map");
    body->addWidget(scroll, 1);
    top->addLayout(body, 1);
    if (PartialMapForm* f = Form()) {
        f->Invalidate = [this] { canvas_->update(); };
        f->SavePicture = [this](const std::string& file, bool png) {
            const QImage img = canvas_->Picture();
            return !img.isNull() && img.save(Q(file), png ? "PNG" : "BMP");
        };
    }
}

TForm127::~TForm127() {
    if (PartialMapForm* f = Form()) {
        f->Invalidate = nullptr;
        f->SavePicture = nullptr;
    }
}

void TForm127::Mirror() {
    PartialMapForm* f = MirroredForm();
    if (!f) return;
    if (!f->Visible) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    f->Update();
    {
        const QSignalBlocker block(bar_);
        bar_->setRange(f->ScrollBar1.Min, f->ScrollBar1.Max);
        bar_->setValue(f->ScrollBar1.Position);
    }
    ShowBarText(edit1_, Q(f->Edit1));
    {
        const QSignalBlocker b1(png_), b2(bmp_);
        (f->RadioGroup1 == 0 ? png_ : bmp_)->setChecked(true);
    }
    for (int n = 1; n <= 4; ++n) {
        QComboBox* b = boxes_[size_t(n)];
        const QSignalBlocker block(b), blockText(b->lineEdit());
        if (b->count() != f->N) {
            b->clear();
            for (int i = 1; i <= f->N; ++i) b->addItem(QString::number(i));
        }
        const int index = b->findText(Q(f->ComboBox[size_t(n)]));
        b->setCurrentIndex(index);
        if (index < 0) b->setEditText(Q(f->ComboBox[size_t(n)]));
    }
    canvas_->Fit();
    canvas_->update();
}

// ---- TForm120 ---------------------------------------------------------------------

TForm120::TForm120(WindowHost& host)
    : HeldFormWindow(host, "Form120", "Make FMO Output Difference ", HeldForm120, ReleaseForm120) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(pal);
    auto* grid = new QGridLayout(this);
    auto edit = [this](int n, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString("Edit%1").arg(n));
        e->setReadOnly(readOnly);
        edits_[size_t(n)] = e;
        return e;
    };
    auto button = [this](int n, const char* caption, std::function<void(OutputDifferenceForm&)> run) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString("Button%1").arg(n));
        buttons_[size_t(n)] = b;
        connect(b, &QPushButton::clicked, this, [this, run] { Act(run); });
        return b;
    };
    int r = 0;
    grid->addWidget(new QLabel("Load two GAMESS/FMO outputs for PIEDA / Two-Body FMO Properties", this), r++, 0, 1, 4);
    grid->addWidget(new QLabel("Output 1", this), r, 0);
    grid->addWidget(edit(1, false), r, 1, 1, 2);
    grid->addWidget(button(3, "Brows", [](OutputDifferenceForm& f) { f.Button3Click(); }), r++, 3);
    buttons_[3]->setAccessibleName("Browse for Output 1");
    grid->addWidget(new QLabel("Output 2", this), r, 0);
    grid->addWidget(edit(2, false), r, 1, 1, 2);
    grid->addWidget(button(4, "Brows", [](OutputDifferenceForm& f) { f.Button4Click(); }), r++, 3);
    buttons_[4]->setAccessibleName("Browse for Output 2");
    auto* cond = new QLabel("The number of fragments in Output 1should be greater than \n"
                            "or equal to that of fragments in Output 2.", this);
    cond->setStyleSheet("color: maroon;");
    grid->addWidget(cond, r++, 0, 1, 4);
    grid->addWidget(button(1, "Create Output Difference and Show", [](OutputDifferenceForm& f) { f.Button1Click(); }),
                    r, 0, 1, 3);
    grid->addWidget(button(2, "Close", [](OutputDifferenceForm& f) { f.FormClose(); }), r++, 3);
    grid->addWidget(new QLabel("Offset1", this), r, 0);
    grid->addWidget(edit(3, false), r, 1);
    grid->addWidget(new QLabel("Offset2", this), r, 2);
    grid->addWidget(edit(4, false), r++, 3);
    auto* p2 = new QLabel("If both Offset1 and Offset2 are not 0,\nfragments from Offset1 to Offset2 are ignored  \n"
                          "for making output difference.", this);
    p2->setObjectName("Panel2");
    p2->setStyleSheet("background: navy; color: white; padding: 4px;");
    grid->addWidget(p2, r++, 0, 1, 4);
    auto* p1 = new QLabel("<span style='color:lime'>The following two conditions should be sufficed.</span><br>"
                          "<span style='color:yellow'>The number of fragments in Output1 is equal to <br>"
                          "that of fragments in Output2 + (Offset2 - Offset1) + 1<br>and<br>"
                          "Offset1 is less than or equal to Offset2 </span>", this);
    p1->setObjectName("Panel1");
    p1->setStyleSheet("background: navy; padding: 4px;");
    grid->addWidget(p1, r++, 0, 1, 4);
    for (int n : {1, 2, 3, 4})
        connect(edits_[size_t(n)], &QLineEdit::textChanged, this, [this, n](const QString& t) {
            const std::string text = t.toStdString();
            Run([this, n, text] {
                if (OutputDifferenceForm* f = Form())
                    (n == 1 ? f->Edit1 : n == 2 ? f->Edit2 : n == 3 ? f->Edit3 : f->Edit4) = text;
            });
        });
}

void TForm120::Mirror() {
    OutputDifferenceForm* f = MirroredForm();
    if (!f) return;
    const std::string* texts[5] = {nullptr, &f->Edit1, &f->Edit2, &f->Edit3, &f->Edit4};
    for (int n = 1; n <= 4; ++n)
        if (edits_[size_t(n)]->text() != Q(*texts[n])) edits_[size_t(n)]->setText(Q(*texts[n]));
    ShowWaitsFor(edits_[3], f->Edit3Enabled, f->Why());
    ShowWaitsFor(edits_[4], f->Edit4Enabled, f->Why());
    ShowWaitsFor(buttons_[1], f->Button1Enabled, f->Why());
    ShowWaitsFor(buttons_[2], f->Button2Enabled, f->Why());
    ShowWaitsFor(buttons_[3], f->Button3Enabled, f->Why());
    ShowWaitsFor(buttons_[4], f->Button4Enabled, f->Why());
}

// ---- openers ----------------------------------------------------------------------

namespace {

// Brings up the window of a held form, placed where the form says when the
// window is made, else where the user left it.
template <class Window, class Form>
void ShowHeldForm(WindowHost& host, Form* f, const char* name, AnalysisKind kind = AnalysisKind::Pieda) {
    if (!f) return;
    RaisePlacedWindow(host.HostWidget()->findChild<Window*>(name), [&] { return new Window(host, kind); },
                      [&host, f](Window* w) {
                          w->move(f->Left, f->Top);
                          w->resize(FittedSize(QSize(f->Width, f->Height), MainWindowScreen(host.HostWidget())));
                      });
}

}  // namespace

void ShowPairMap(WindowHost& host) { ShowHeldForm<TForm118>(host, HeldForm118(host.session()), "Form118"); }

void ShowPartialMap(WindowHost& host) { ShowHeldForm<TForm127>(host, HeldForm127(host.session()), "Form127"); }

void ShowPaMap(WindowHost& host) {
    ShowHeldForm<TForm118>(host, HeldForm160(host.session()), "Form160", AnalysisKind::PartitionAnalysis);
}

void ShowPaPartialMap(WindowHost& host) {
    ShowHeldForm<TForm127>(host, HeldForm162(host.session()), "Form162", AnalysisKind::PartitionAnalysis);
}

void ShowOutputDifference(WindowHost& host) {
    Session& s = host.session();
    if (!s.Fmo.Form120) s.Fmo.Form120 = std::make_shared<OutputDifferenceForm>(s);
    auto* w = host.HostWidget()->findChild<TForm120*>("Form120");
    if (!w) w = new TForm120(host);
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace vx
