/*
 * Builds the window over the held Gaussian probe form and keeps the two in step. User actions go
 * one way, from a widget signal through Act to a form handler that gets the session. State comes
 * back the other way, when Mirror copies the form's fields into the widgets with their signals
 * blocked. ShowTForm144 opens the form first, then creates the window, whose constructor ends with
 * a first Mirror. The legend is painted once from RampLegend, so Mirror leaves it alone.
 */
#include "nbo/ui/ProbeResultGaussianWindow.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "nbo/ProbeResultGaussian.h"
#include "nbo/ProbeResultScaling.h"
#include "nbo/ui/ProbeResultControls.h"
#include "nbo/ui/ProbeResultSwatch.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

// Handed to HeldFormWindow as the release step of the form. The close handler runs first, while
// the form it works on is still held; only then is the form given up.
void GaussianProbeRelease(Session& s) {
    GaussianProbeFormClose(s);
    ReleaseGaussianProbe(s);
}

// The object name is optional: the labels that Mirror later changes get one, and plain captions
// mostly go without.
QLabel* GaussianProbeLabel(QWidget* parent, const char* text, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(name);
    return l;
}

}  // namespace

// Creates the widgets from top to bottom, then connects them, then mirrors the form. The base gets
// the form's accessor and its release function, so the window itself never owns the form data.
TForm144::TForm144(WindowHost& host)
    : HeldFormWindow<GaussianProbeForm>(host, "Form144", "Gaussian NBO/PAA Visualizer", GaussianProbe,
                                        GaussianProbeRelease) {
    auto* top = new QVBoxLayout(this);
    auto* folder = new QPushButton("Select Folder where NBO/PAA results are saved", this);
    folder->setObjectName("Button4");
    top->addWidget(folder);

    steric_ = new QPushButton("Read Total Steric Exchange Energy and Save ", this);
    steric_->setObjectName("Button2");
    top->addWidget(steric_);
    top->addWidget(GaussianProbeLabel(this, "Results are saved in StericEnergies.txt"));

    donorAcceptor_ = new QPushButton("Read Overall Donor/Acceptor Interaction and Save", this);
    donorAcceptor_->setObjectName("Button3");
    top->addWidget(donorAcceptor_);
    auto* saved = new QGridLayout;
    saved->addWidget(GaussianProbeLabel(this, "Results are saved in"), 0, 0, 1, 2);
    saved->addWidget(GaussianProbeLabel(this, "DA_1-2.txt"), 1, 0);
    saved->addWidget(GaussianProbeLabel(this, "for Unit1 (D) --> Unit2 (A)"), 1, 1);
    saved->addWidget(GaussianProbeLabel(this, "DA_2-1.txt"), 2, 0);
    saved->addWidget(GaussianProbeLabel(this, "for Unit2 (D) --> Unit1 (A)"), 2, 1);
    saved->addWidget(GaussianProbeLabel(this, "Unit2 = Probe Atom"), 3, 0, 1, 2);
    top->addLayout(saved);

    // The legend: a narrow white swatch at "0", then the ten bands.
    top->addWidget(GaussianProbeLabel(this, "All the values are normalized to a scale of 0 to 10."));
    // The swatches share grid row 0, one per column, and the numbers lie in row 1 below them, so
    // the column positions tie each number to its colour.
    QGridLayout* legend = AddProbeLegend(top);
    for (size_t k = 0; k < RampLegend().size(); ++k) {
        // Only entry 0 is narrow (8 pixels against 24), because it marks the value 0 itself and
        // not a band one unit wide.
        auto* sw = new ProbeResultSwatch(this, k == 0 ? 8 : 24, 16);
        sw->setObjectName(QString("Swatch%1").arg(k));
        const auto& c = RampLegend()[k];
        sw->SetColor(QColor(c[0], c[1], c[2]));
        legend->addWidget(sw, 0, int(k));
    }
    legend->addWidget(GaussianProbeLabel(this, "0"), 1, 0, 1, 2);
    // Band k fills column k and ends at the value k, so 5 is the border between columns 5 and 6.
    // The label spans both and is centred there; "10" spans columns 9 and 10 and is pushed to the
    // right end.
    legend->addWidget(GaussianProbeLabel(this, "5"), 1, 5, 1, 2, Qt::AlignCenter);
    legend->addWidget(GaussianProbeLabel(this, "10"), 1, 9, 1, 2, Qt::AlignRight);

    instruction1_ = GaussianProbeLabel(this, "To visualize the results, please put a check mark to", "Label12");
    instruction2_ = GaussianProbeLabel(this, "Models menu >> Stick >> with Marbled Molecular Surface ", "Label13");
    top->addWidget(instruction1_);
    top->addWidget(instruction2_);

    auto* values = new QGridLayout;
    values->addWidget(GaussianProbeLabel(this, "Vertex #"), 0, 0);
    vertex_ = MakeProbeVertexCombo(this);
    values->addWidget(vertex_, 0, 1);
    label15_ = GaussianProbeLabel(this, "DA_1-2", "Label15");
    label16_ = GaussianProbeLabel(this, "DA_2-1", "Label16");
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName("Edit1");
    edit2_ = new QLineEdit(this);
    edit2_->setObjectName("Edit2");
    // Both fields only display: Mirror writes them and no signal of theirs is connected.
    for (QLineEdit* e : {edit1_, edit2_}) e->setReadOnly(true);
    values->addWidget(label15_, 1, 0);
    values->addWidget(edit1_, 1, 1);
    values->addWidget(label16_, 2, 0);
    values->addWidget(edit2_, 2, 1);
    top->addLayout(values);

    box_ = new QCheckBox("Show Box at Vertex", this);
    box_->setObjectName("CheckBox1");
    top->addWidget(box_);

    dotsFor_ = new QGroupBox(" Dot Surface for ", this);
    dotsFor_->setObjectName("RadioGroup1");
    auto* radios = new QHBoxLayout(dotsFor_);
    direction_ = new QButtonGroup(this);
    // The ids 0 and 1 are also the values of RadioGroup1 in the form. The click handler receives
    // the id and Mirror looks the button up by it, so the numbering must stay the same on both
    // sides.
    for (int k = 0; k < 2; ++k) {
        auto* r = new QRadioButton(k == 0 ? "DA_1-2" : "DA_2-1", dotsFor_);
        direction_->addButton(r, k);
        radios->addWidget(r);
    }
    top->addWidget(dotsFor_);

    auto* close = new QPushButton("Close", this);
    close->setObjectName("Button1");
    top->addWidget(close);
    // The window takes its layout's preferred size and cannot be resized by hand; it follows when
    // a text from the form changes that size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Act supplies the form, but the handlers take the session, so the form argument stays
    // unnamed. No lambda touches a widget, as showing the outcome is left to Mirror.
    connect(folder, &QPushButton::clicked, this, [this] { Act([&](GaussianProbeForm&) { GaussianProbeButton4Click(host_.session()); }); });
    connect(steric_, &QPushButton::clicked, this, [this] { Act([&](GaussianProbeForm&) { GaussianProbeButton2Click(host_.session()); }); });
    connect(donorAcceptor_, &QPushButton::clicked, this,
            [this] { Act([&](GaussianProbeForm&) { GaussianProbeButton3Click(host_.session()); }); });
    // Qt reports -1 when the list is emptied. The blockers in Mirror keep that and the refill from
    // reaching this handler, so it sees choices made in the list.
    connect(vertex_, &QComboBox::currentIndexChanged, this,
            [this](int i) { Act([&](GaussianProbeForm&) { GaussianProbeComboBox1Change(host_.session(), i); }); });
    connect(box_, &QCheckBox::toggled, this,
            [this](bool on) { Act([&](GaussianProbeForm&) { GaussianProbeCheckBox1Click(host_.session(), on); }); });
    OnChosen(direction_, this,
            [this](int id) { Act([&](GaussianProbeForm&) { GaussianProbeRadioGroup1Click(host_.session(), id); }); });
    connect(close, &QPushButton::clicked, this, [this] { Act([&](GaussianProbeForm&) { GaussianProbeFormClose(host_.session()); }); });
    // Must come last: Mirror uses the widgets without null checks, so each one has to exist by
    // now.
    Mirror();
}

// Copies the form into the widgets and changes nothing in the form, so it may be called
// repeatedly.
void TForm144::Mirror() {
    const GaussianProbeForm* f = MirroredForm();
    // Without a form the widgets keep what they last showed.
    if (!f) return;
    // Setting the index or a check mark emits the same signals as a user's click. Unblocked, they
    // would run the handlers from inside the mirroring. The blockers last until the function
    // returns.
    const QSignalBlocker b1(vertex_), b2(box_), b3(direction_);
    ShowWaitsFor(steric_, f->Button2Enabled, kWaitsForResultFolder);
    ShowWaitsFor(donorAcceptor_, f->Button3Enabled, kWaitsForResultFolder);
    instruction1_->setEnabled(f->InstructionActive);
    instruction2_->setEnabled(f->InstructionActive);
    MirrorProbeVertexCombo(vertex_, f->ComboItems, f->ComboIndex, f->ComboEnabled);
    label15_->setText(QString::fromStdString(f->Label15));
    label16_->setText(QString::fromStdString(f->Label16));
    edit1_->setText(QString::fromStdString(f->Edit1));
    edit2_->setText(QString::fromStdString(f->Edit2));
    // This field takes its reason from the form, unlike the other controls here, whose reason is a
    // fixed text.
    ShowWaitsFor(edit2_, f->Edit2Enabled, f->Edit2Why);
    box_->setChecked(f->CheckBox1);
    ShowWaitsFor(box_, f->CheckBox1Enabled, kWaitsForResultsRead);
    // RadioGroup1 must be 0 or 1, the ids given in the constructor; for another id button()
    // returns null.
    direction_->button(f->RadioGroup1)->setChecked(true);
    ShowWaitsFor(dotsFor_, f->RadioGroup1Enabled, kWaitsForResultsRead);
    // The radio buttons get the state and the reason one by one, besides the box that holds them.
    for (QAbstractButton* b : direction_->buttons()) ShowWaitsFor(b, f->RadioGroup1Enabled, kWaitsForResultsRead);
}

// The form has to be open before the window is built, because the constructor's Mirror returns at
// once without one and would leave the widgets unfilled.
void ShowTForm144(WindowHost& host) {
    OpenGaussianProbe(host.session());
    auto* w = new TForm144(host);
    w->show();
    w->raise();
}

}  // namespace vx
