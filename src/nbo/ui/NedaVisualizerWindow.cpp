/*
 * Builds the NEDA result window and keeps it in step with the form held in the session. The
 * widgets hold no state of their own that counts: a user's action is passed to a Neda... handler
 * with the session, and Mirror copies the resulting form and the shared level colours back into
 * the widgets. Mirror blocks the signals of the choice widgets while it does so, which keeps the
 * two directions from feeding each other. The form has to be opened before the window is
 * constructed, since the constructor ends by mirroring it.
 */
#include "nbo/ui/NedaVisualizerWindow.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "nbo/NedaVisualizer.h"
#include "nbo/ProbeResultReaders.h"
#include "nbo/ProbeResultScaling.h"
#include "nbo/ui/ProbeResultControls.h"
#include "nbo/ui/ProbeResultSwatch.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

// Joins two calls into the single release function that the base class constructor takes; the
// close handler runs before the release.
void NedaWindowRelease(Session& s) {
    NedaFormClose(s);
    ReleaseNedaVisualizer(s);
}

// The level colours keep red in bits 0-7, whereas a QRgb integer has blue there. Passing the
// integer straight to QColor would swap the two: 255 is pure red here but would be drawn blue.
QColor NedaWindowColor(int c) { return QColor(ProbeRed(c), ProbeGreen(c), ProbeBlue(c)); }

}  // namespace

TForm146::TForm146(WindowHost& host)
    : HeldFormWindow<NedaVisualizerForm>(host, "Form146", "Firefly NEDA/PAA Visualizer", NedaVisualizer,
                                         NedaWindowRelease) {
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    auto* top = new QVBoxLayout(this);
    for (const char* line : {"To visualize the results of PAA, first of all, display the Target",
                             "using \"Stick with Marbled Molecular Surface\" in Models Menu",
                             "with the same dot density as in PAA calculation.  "})
        top->addWidget(new QLabel(line, this));
    auto* folder = new QPushButton("Select Folder where NEDA/PAA results are saved", this);
    folder->setObjectName("Button1");
    top->addWidget(folder);
    edit3_ = new QLineEdit(this);
    edit3_->setObjectName("Edit3");
    edit3_->setAccessibleName("Folder of the NEDA/PAA results");
    edit3_->setReadOnly(true);
    top->addWidget(edit3_);
    read_ = new QPushButton("Read NEDA results", this);
    read_->setObjectName("Button2");
    top->addWidget(read_);

    // The legend: united, levels 1-5 from "-5" to "0", the narrow level 6 at
    // "0", levels 7-11 from "0" to "5".
    top->addWidget(new QLabel("All the values are normalized to the max  and/or min", this));
    QGridLayout* legend = AddProbeLegend(top);
    const std::array<int, 12> order = {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Level 12, the united colour, takes grid column 0 and the others are shifted by one to leave
    // column 1 as a gap: level 1 lands in column 2, level 6 in column 7 and level 11 in column 12.
    // The labels in the row below rely on these columns.
    for (size_t col = 0; col < order.size(); ++col) {
        const int level = order[col];
        auto* sw = new ProbeResultSwatch(this, level == 6 ? 8 : 24, 16, [this, level] {
            Act([&](NedaVisualizerForm&) { NedaSwatchClick(host_.session(), level); });
        });
        sw->setObjectName(QString("Panel%1").arg(level));
        // Stored by level and not by column, so that index k here matches index k of PAALevelColor
        // in Mirror.
        swatches_[size_t(level - 1)] = sw;
        legend->addWidget(sw, 0, int(col) + (level == 12 ? 0 : 1));
    }
    legend->setColumnMinimumWidth(1, 24);
    legend->addWidget(new QLabel("united", this), 1, 0, 1, 2);
    markMinus5_ = new QLabel("-5", this);
    markMinus5_->setObjectName("Label8");
    legend->addWidget(markMinus5_, 1, 2, 1, 2);
    // Spans columns 6 to 8, which centres the zero under level 6 in column 7.
    legend->addWidget(new QLabel("0", this), 1, 6, 1, 3, Qt::AlignCenter);
    mark5_ = new QLabel("5", this);
    mark5_->setObjectName("Label10");
    legend->addWidget(mark5_, 1, 11, 1, 2, Qt::AlignRight);

    component_ = new QGroupBox(" Energy component of NEDA to be visualized as dots on the surface ", this);
    component_->setObjectName("RadioGroup1");
    auto* radios = new QGridLayout(component_);
    components_ = new QButtonGroup(this);
    const auto& captions = NedaComponentCaptions();
    // The button id is the component index that the form keeps in RadioGroup1. Six radios fill a
    // column before the next one starts: the default component 10 sits in row 4 of the second
    // column.
    for (int k = 0; k < kNedaComponentCount; ++k) {
        auto* r = new QRadioButton(captions[size_t(k)], component_);
        components_->addButton(r, k);
        radios->addWidget(r, k % 6, k / 6);
    }
    top->addWidget(component_);

    auto* value = new QHBoxLayout;
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName("Edit1");
    edit1_->setAccessibleName("Chosen energy component at the selected vertex");
    edit1_->setReadOnly(true);
    value->addWidget(edit1_);
    value->addWidget(new QLabel("kcal/mol", this));
    value->addStretch();
    top->addLayout(value);

    auto* note = new QGroupBox(this);
    note->setObjectName("Panel13");
    auto* noteLines = new QVBoxLayout(note);
    for (const char* line : {"Interaction Energy = EL + CT + CORE", "EL = ES + POL + SE", "and", "CORE = DEF + XC - SE",
                             "( In HF theory, XC reduces to the exchange component )"})
        noteLines->addWidget(new QLabel(line, note));
    top->addWidget(note);

    auto* pick = new QHBoxLayout;
    box_ = new QCheckBox("Show Box at Vertex", this);
    box_->setObjectName("CheckBox1");
    pick->addWidget(box_);
    pick->addWidget(new QLabel("Vertex #", this));
    vertex_ = MakeProbeVertexCombo(this);
    pick->addWidget(vertex_);
    pick->addStretch();
    top->addLayout(pick);

    auto* bars = new QGridLayout;
    dotSize_ = AddBarRow(bars, 0, "Additional Dot Size", 1, 10,
                         [this](int v) { NedaScrollBar1Change(host_.session(), v); });
    dotSize_.Edit->setObjectName("Edit2");
    numbers_ = new QCheckBox("Show Vertex Number", this);
    numbers_->setObjectName("CheckBox2");
    bars->addWidget(numbers_, 1, 0, 1, 3);
    labelSize_ = AddBarRow(bars, 2, "Label Size", 2, 1, [this](int v) { NedaScrollBar2Change(host_.session(), v); });
    labelSize_.Edit->setObjectName("Edit4");
    // The boxes only display what the bars stand for, such as 0.2 for dot size position 20, so
    // typing into them is ruled out.
    for (const BarRow* r : {&dotSize_, &labelSize_}) r->Edit->setReadOnly(true);
    top->addLayout(bars);
    // Ties the window to the layout's size hint, so the user can't resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(folder, &QPushButton::clicked, this, [this] { Act([&](NedaVisualizerForm&) { NedaButton1Click(host_.session()); }); });
    connect(read_, &QPushButton::clicked, this, [this] { Act([&](NedaVisualizerForm&) { NedaButton2Click(host_.session()); }); });
    OnChosenOrClicked(components_, this,
            [this](int id) { Act([&](NedaVisualizerForm&) { NedaRadioGroup1Click(host_.session(), id); }); });
    connect(vertex_, &QComboBox::currentIndexChanged, this,
            [this](int i) { Act([&](NedaVisualizerForm&) { NedaComboBox1Change(host_.session(), i); }); });
    connect(box_, &QCheckBox::toggled, this,
            [this](bool on) { Act([&](NedaVisualizerForm&) { NedaCheckBox1Click(host_.session(), on); }); });
    connect(numbers_, &QCheckBox::toggled, this,
            [this](bool on) { Act([&](NedaVisualizerForm&) { NedaCheckBox2Click(host_.session(), on); }); });
    // Comes last because Mirror uses every widget created above without testing for null.
    Mirror();
}

// Copies form to widgets, never the other way. Without a form it leaves the widgets as they stand.
void TForm146::Mirror() {
    const NedaVisualizerForm* f = MirroredForm();
    if (!f) return;
    // Setting a check, a radio or the vertex below would otherwise run the handlers connected in
    // the constructor as if the user had clicked. The blockers last until the function returns.
    const QSignalBlocker b1(vertex_), b2(box_), b3(components_), b4(numbers_);
    edit3_->setText(QString::fromStdString(f->Edit3));
    ShowWaitsFor(read_, f->Button2Enabled, kWaitsForResultFolder);
    const ProbeResultState& p = host_.session().ProbeResults;
    // The colours belong to the shared result state and not to this form, so a change made in the
    // "Scale Color" window shows up at the next Mirror.
    for (size_t k = 0; k < swatches_.size(); ++k) swatches_[k]->SetColor(NedaWindowColor(p.PAALevelColor[k]));
    markMinus5_->setText(QString::fromStdString(f->MarkMinus5));
    mark5_->setText(QString::fromStdString(f->Mark5));
    // RadioGroup1 must be one of the ids given in the constructor, as the button is used without a
    // null test.
    components_->button(f->RadioGroup1)->setChecked(true);
    ShowWaitsFor(component_, f->RadioGroup1Enabled, kWaitsForResultsRead);
    for (QAbstractButton* b : components_->buttons()) ShowWaitsFor(b, f->RadioGroup1Enabled, kWaitsForResultsRead);
    edit1_->setText(QString::fromStdString(f->Edit1));
    box_->setChecked(f->CheckBox1);
    ShowWaitsFor(box_, f->CheckBox1Enabled, kWaitsForResultsRead);
    MirrorProbeVertexCombo(vertex_, f->ComboItems, f->ComboIndex, f->ComboEnabled);
    MirrorBar(dotSize_, f->ScrollBar1);
    numbers_->setChecked(f->CheckBox2);
    ShowWaitsFor(numbers_, f->CheckBox2Enabled, kWaitsForResultsRead);
    MirrorBar(labelSize_, f->ScrollBar2);
}

// The session's form is opened first because the TForm146 constructor already mirrors it.
void ShowTForm146(WindowHost& host) {
    OpenNedaVisualizer(host.session());
    auto* w = new TForm146(host);
    w->show();
    w->raise();
    host.MirrorWindows();
}

}  // namespace vx
