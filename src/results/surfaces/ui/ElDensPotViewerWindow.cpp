#include "results/surfaces/ui/ElDensPotViewerWindow.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <string>
#include <utility>

#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

ElDensPotViewerForm* HeldForm25(Session& s) { return s.Playback.Form25.get(); }

// The legend's ten boxes, most negative first (0 to 255).
constexpr int kEldensLegend[10][3] = {{0, 0, 255},     {0, 255, 255}, {0, 0, 160},    {0, 128, 0},
                                      {0, 255, 0},     {255, 255, 0}, {203, 165, 10}, {204, 0, 102},
                                      {255, 128, 255}, {255, 0, 0}};

}  // namespace

TForm25::TForm25(WindowHost& host)
    : HeldFormWindow(host, "Form25", "ElDens & ElPot Viewer", HeldForm25, ReleaseElDensPotViewer) {
    auto* top = new QVBoxLayout(this);

    auto* iso = new QGroupBox("Isosurface", this);
    auto* grid = new QGridLayout(iso);
    bar1_ = AddBarRow(grid, 0, "Absolute Value", 1, 10, [this](int v) {
        if (ElDensPotViewerForm* f = Form()) f->MoveBar(1, v);
    });
    bar2_ = AddBarRow(grid, 1, "Surface Thickness", 2, 10, [this](int v) {
        if (ElDensPotViewerForm* f = Form()) f->MoveBar(2, v);
    });
    connect(bar1_.Edit, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (ElDensPotViewerForm* f = Form()) f->Edit1 = t.toStdString();
    });
    connect(bar2_.Edit, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (ElDensPotViewerForm* f = Form()) f->Edit2 = t.toStdString();
    });
    checkBox1_ = new QCheckBox("Mesh surface", iso);
    checkBox1_->setObjectName("CheckBox1");
    grid->addWidget(checkBox1_, 2, 0, 1, 2);
    top->addWidget(iso);

    auto* quantity = new QHBoxLayout;
    radio1_ = new QRadioButton("Electron Density", this);
    radio1_->setObjectName("RadioButton1");
    radio2_ = new QRadioButton("Electrostatic Potentials", this);
    radio2_->setObjectName("RadioButton2");
    quantity->addWidget(radio1_);
    quantity->addWidget(radio2_);
    top->addLayout(quantity);
    // One exclusive set: the arrow keys move the choice between the two.
    auto* quantities = new QButtonGroup(this);
    quantities->addButton(radio1_, 1);
    quantities->addButton(radio2_, 2);

    button1_ = new QPushButton("Calculate Isosurface and Show", this);
    button1_->setObjectName("Button1");
    top->addWidget(button1_);

    auto* msms = new QHBoxLayout;
    button4_ = new QPushButton("Load MSMS output", this);
    button4_->setObjectName("Button4");
    msms->addWidget(button4_);
    msms->addWidget(new QLabel("On Linux mode, MSMS output\nmust be reloaded manually,\nafter MSMS calculation. \n"
                               "And then remap.",
                               this));
    top->addLayout(msms);
    top->addWidget(new QLabel("Be sure to calculate SES( solvent excluded surface )\n"
                              "with MSMS before mapping ElPot onto it.",
                              this));
    button3_ = new QPushButton("Map Electrostatic Potentials onto SES and Show", this);
    button3_->setObjectName("Button3");
    top->addWidget(button3_);

    auto* legend = new QGridLayout;
    legend->addWidget(new QLabel("MinPot", this), 0, 0, 1, 3);
    auto* maxLabel = new QLabel("MaxPot", this);
    maxLabel->setAlignment(Qt::AlignRight);
    legend->addWidget(maxLabel, 0, 7, 1, 3);
    for (int b = 0; b < 10; ++b) {
        auto* box = new QLabel(this);
        box->setObjectName(QString("Legend%1").arg(b + 1));
        box->setFixedSize(24, 16);
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, QColor(kEldensLegend[b][0], kEldensLegend[b][1], kEldensLegend[b][2]));
        box->setPalette(p);
        legend->addWidget(box, 1, b);
    }
    legend->addWidget(new QLabel("negative", this), 2, 0, 1, 3);
    auto* posLabel = new QLabel("positive", this);
    posLabel->setAlignment(Qt::AlignRight);
    legend->addWidget(posLabel, 2, 7, 1, 3);
    top->addLayout(legend);

    auto* closeRow = new QHBoxLayout;
    button2_ = new QPushButton("Close", this);
    button2_->setObjectName("Button2");
    closeRow->addStretch();
    closeRow->addWidget(button2_);
    top->addLayout(closeRow);

    connect(checkBox1_, &QCheckBox::toggled, this,
            [this](bool on) { Act([on](ElDensPotViewerForm& f) { f.CheckBox1Click(on); }); });
    // A new choice, whoever makes it, switches the quantity.
    OnChecked(radio1_, this, [this] {
        Act([](ElDensPotViewerForm& f) {
            if (f.RadioButton1) return;  // the quantity already chosen
            f.RadioButton1 = true;
            f.RadioButton2 = false;
            f.RadioButton1Click();
        });
    });
    OnChecked(radio2_, this, [this] {
        Act([](ElDensPotViewerForm& f) {
            if (f.RadioButton2) return;
            f.RadioButton2 = true;
            f.RadioButton1 = false;
            f.RadioButton2Click();
        });
    });
    connect(button1_, &QPushButton::clicked, this, [this] { Act([](ElDensPotViewerForm& f) { f.Button1Click(); }); });
    connect(button3_, &QPushButton::clicked, this, [this] { Act([](ElDensPotViewerForm& f) { f.Button3Click(); }); });
    connect(button4_, &QPushButton::clicked, this, [this] { Act([](ElDensPotViewerForm& f) { f.Button4Click(); }); });
    connect(button2_, &QPushButton::clicked, this, [this] { Act([](ElDensPotViewerForm& f) { f.Button2Click(); }); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Mirror();
}

void TForm25::Mirror() {
    ElDensPotViewerForm* f = MirroredForm();
    if (!f) return;
    // The boxes take typing: their texts are the form's Edit1 and Edit2.
    const std::pair<const BarRow*, const ScrollBarCtl*> bars[] = {{&bar1_, &f->ScrollBar1}, {&bar2_, &f->ScrollBar2}};
    const std::string* texts[] = {&f->Edit1, &f->Edit2};
    for (int n = 0; n < 2; ++n) {
        const BarRow& row = *bars[n].first;
        const ScrollBarCtl& st = *bars[n].second;
        const QSignalBlocker block(row.Bar);
        row.Bar->setRange(st.Min, st.Max);
        row.Bar->setValue(st.Position);
        ShowWaitsFor(row.Bar, st.Enabled, f->MappedWhy);
        row.Edit->setReadOnly(false);
        const QString text = QString::fromStdString(*texts[n]);
        if (row.Edit->text() != text) row.Edit->setText(text);
    }
    const QSignalBlocker b1(checkBox1_);
    checkBox1_->setChecked(f->CheckBox1);
    ShowWaitsFor(checkBox1_, f->CheckBox1Enabled, f->MappedWhy);
    CheckOnly(radio1_->group(), f->RadioButton1 ? 1 : f->RadioButton2 ? 2 : 0);
    ShowWaitsFor(radio1_, f->RadioButton1Enabled, f->DensityWhy);
    ShowWaitsFor(radio2_, f->RadioButton2Enabled, f->PotentialWhy);
    ShowWaitsFor(button1_, f->Button1Enabled, f->Button1Why());
    ShowWaitsFor(button3_, f->Button3Enabled, f->MapWhy);
    ShowWaitsFor(button4_, f->Button4Enabled, f->LoadMsmsWhy);
}

void OpenElDensPotViewerWindow(WindowHost& host) {
    Session& s = host.session();
    if ((!s.Playback.Form25 || s.Playback.Form25->Closed) && !OpenElDensPotViewer(s)) return;
    if (auto* open = host.HostWidget()->findChild<TForm25*>("Form25", Qt::FindDirectChildrenOnly)) {
        open->show();
        open->raise();
        return;
    }
    auto* w = new TForm25(host);
    w->show();
    w->raise();
}

}  // namespace vx
