/*
 * Puts the orbital viewer's form on screen as a Qt window and passes the user's input on to it.
 * The constructor places the widgets, connects their signals to calls made through Act on the
 * form, and ends with Mirror, which copies the form's values back into the widgets. A lobe
 * calculation started by Button1 also starts a timer, whose ticks call Poll until the run can be
 * finished. ShowTForm22 opens the form in the session before it makes a window, because the window
 * reads the form while it is being built.
 */
#include "orbitals/ui/VecMOViewerWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "orbitals/ui/OrbitalWidgets.h"
#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

using namespace orbital_widgets;

namespace {


// Given to the HeldFormWindow base together with ReleaseForm22, so that the base can reach and
// give up the form by way of the session.
VecMOViewerForm* HeldForm22(Session& s) { return HeldVecMOViewer(s); }
void ReleaseForm22(Session& s) { ReleaseVecMOViewer(s); }

// The items go in before the caller connects any signal. Qt selects the first item added to an
// empty box and signals it, and that change must not reach the form as a choice of the user.
QComboBox* Choice(QWidget* parent, const char* name, const ChoiceBox& box, int left, int top) {
    auto* c = Place(new QComboBox(parent), name, left, top, 48, 21);
    for (const std::string& item : box.Items) c->addItem(Q(item));
    return c;
}

}  // namespace

TVecMOViewerWindow::TVecMOViewerWindow(WindowHost& host)
    : HeldFormWindow(host, "Form22", "$VEC/Molecular Orbital Viewer", HeldForm22, ReleaseForm22) {
    ViewerFrame(this, false, QColor(0, 128, 128), 335, 387);
    // Form() can be null, and a default form then supplies the item lists of the two combo boxes.
    // The default form is a named local because d may refer to it until the constructor ends.
    const VecMOViewerForm shape;
    const VecMOViewerForm& d = Form() ? *Form() : shape;

    const QColor yellow(255, 255, 0), red(255, 0, 0), lime(0, 255, 0);
    Caption(this, "Label1", "Molecular Orbital #", 8, 4, 150, yellow);
    bar1_ = Place(NewValueBar(Qt::Horizontal, this), "ScrollBar1", 8, 21, 230, 16);
    edit1_ = Place(new QLineEdit(this), "Edit1", 244, 18, 80, 21);
    label4_ = Caption(this, "Label4", "cf. HOMO : # ", 8, 43, 140, red);
    Place(new QLabel("Symmetry", this), "Label8", 170, 43, 60, 15);
    edit5_ = Place(new QLineEdit(this), "Edit5", 244, 40, 80, 21);
    Place(new QLabel("MO Energy ", this), "Label5", 8, 66, 70, 15);
    edit4_ = Place(new QLineEdit(this), "Edit4", 80, 63, 120, 21);
    label6_ = Place(new QLabel("Hartrees", this), "Label6", 206, 66, 60, 15);
    Place(new QLabel("--- Negative MO # :  Beta orbitals of UHF calculation ---", this), "Label7", 8, 88, 320, 15);
    Caption(this, "Label2", "Isosurface Value", 8, 106, 150, yellow);
    bar2_ = Place(NewValueBar(Qt::Horizontal, this), "ScrollBar2", 8, 123, 230, 16);
    edit2_ = Place(new QLineEdit(this), "Edit2", 244, 120, 80, 21);
    const char* radios[3] = {"x 1", "x 1/10", "x 1/100"};
    // The k-th button is named with k + 1 and stands 80 pixels right of the one before: k = 2
    // gives "RadioButton3" at left 168. The name is built at run time and is therefore set after
    // Place.
    for (int k = 0; k < 3; ++k) {
        const std::string name = "RadioButton" + std::to_string(k + 1);
        radio_[k] = Place(new QRadioButton(radios[k], this), "", 8 + 80 * k, 143, 75, 17);
        radio_[k]->setObjectName(Q(name));
    }
    Caption(this, "Label3", "Surface Thickness", 8, 164, 150, yellow);
    bar3_ = Place(NewValueBar(Qt::Horizontal, this), "ScrollBar3", 8, 181, 230, 16);
    edit3_ = Place(new QLineEdit(this), "Edit3", 244, 178, 80, 21);
    check2_ = Place(new QCheckBox("Point Size = 2 at Mesh Nodes", this), "CheckBox2", 8, 202, 220, 17);
    check1_ = Place(new QCheckBox("Marbled surface", this), "CheckBox1", 8, 221, 140, 17);
    check3_ = Place(new QCheckBox("Mesh surface", this), "CheckBox3", 170, 221, 140, 17);
    auto* label12 = Caption(this, "Label12", "Grid Limit", 8, 244, 60, red);
    label12->setToolTip("If MO lobes are truncated, increase Grig Limit value.");
    combo2_ = Choice(this, "ComboBox2", d.ComboBox2, 70, 241);
    Caption(this, "Label10", "Grid Points per Angstrom", 128, 244, 145, lime);
    combo1_ = Choice(this, "ComboBox1", d.ComboBox1, 276, 241);
    Place(new QLabel("Mesh Criterion", this), "Label11", 8, 268, 90, 15);
    bar4_ = Place(NewValueBar(Qt::Horizontal, this), "ScrollBar4", 100, 268, 138, 16);
    edit6_ = Place(new QLineEdit(this), "Edit6", 244, 265, 80, 21);
    // The orbital's number, symmetry and energy and the mesh criterion only
    // show values; the isosurface value and the thickness are taken by
    // "Calculate MO Lobe and Show".
    for (QLineEdit* e : {edit1_, edit4_, edit5_, edit6_}) e->setReadOnly(true);
    NameBarRow({bar1_, edit1_}, "Molecular Orbital #");
    NameBarRow({bar2_, edit2_}, "Isosurface Value");
    NameBarRow({bar3_, edit3_}, "Surface Thickness");
    NameBarRow({bar4_, edit6_}, "Mesh Criterion");
    button1_ = Place(new QPushButton("Calculate MO Lobe and Show", this), "Button1", 8, 292, 230, 25);
    auto* button2 = Place(new QPushButton("Close", this), "Button2", 244, 292, 80, 25);
    Place(new QLabel("The below buttons are enabled only for semiempirical MOs.", this), "Label9", 8, 322, 320, 15);
    button3_ = Place(new QPushButton("Calculate Electron Density with Semiempirical MO", this), "Button3", 8, 338, 316,
                     22);
    button4_ = Place(new QPushButton("Save calculated ElDens to 'CalcElDens.txt'", this), "Button4", 8, 362, 316, 22);

    // The handlers that capture s by reference are bound to the session itself and not to this
    // local name, so the session has to outlive the connections of this window.
    Session& s = host_.session();
    connect(bar1_, &QScrollBar::valueChanged, this, [this, &s](int v) { Act([&](VecMOViewerForm& f) { f.MoveScrollBar1(s, v); }); });
    connect(bar2_, &QScrollBar::valueChanged, this, [this](int v) { Act([&](VecMOViewerForm& f) { f.MoveScrollBar2(v); }); });
    connect(bar3_, &QScrollBar::valueChanged, this, [this](int v) { Act([&](VecMOViewerForm& f) { f.MoveScrollBar3(v); }); });
    connect(bar4_, &QScrollBar::valueChanged, this, [this](int v) { Act([&](VecMOViewerForm& f) { f.MoveScrollBar4(v); }); });
    for (int k = 0; k < 3; ++k)
        connect(radio_[k], &QRadioButton::toggled, this, [this, k](bool on) {
            // Choosing one button toggles two, the new one on and the old one off. The test lets
            // the new one through alone, so one click gives one ChooseIsoScale call. Scales count
            // from 1: "x 1/10" is k = 1 and sends 2.
            if (on) Act([&](VecMOViewerForm& f) { f.ChooseIsoScale(k + 1); });
        });
    // The text goes to the form as typed, at every change and without being parsed here, so
    // half-typed input such as "0." arrives there too.
    connect(edit2_, &QLineEdit::textChanged, this, [this](const QString& t) { Act([&](VecMOViewerForm& f) { f.Edit2 = t.toStdString(); }); });
    connect(edit3_, &QLineEdit::textChanged, this, [this](const QString& t) { Act([&](VecMOViewerForm& f) { f.Edit3 = t.toStdString(); }); });
    connect(check1_, &QCheckBox::toggled, this, [this, &s](bool on) { Act([&](VecMOViewerForm& f) { f.CheckBox1Click(s, on); }); });
    connect(check2_, &QCheckBox::toggled, this, [this, &s](bool on) { Act([&](VecMOViewerForm& f) { f.CheckBox2Click(s, on); }); });
    connect(check3_, &QCheckBox::toggled, this, [this, &s](bool on) { Act([&](VecMOViewerForm& f) { f.CheckBox3Click(s, on); }); });
    // The overload with the index has to be named, since Qt 5 has a second currentIndexChanged
    // that carries the text. The index is -1 when nothing is selected.
    connect(combo1_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { Act([&](VecMOViewerForm& f) { f.ComboBox1.Choose(i); }); });
    connect(combo2_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { Act([&](VecMOViewerForm& f) { f.ComboBox2.Choose(i); }); });
    connect(button1_, &QPushButton::clicked, this, [this, &s] {
        Act([&](VecMOViewerForm& f) {
            // The timer starts only for a run that really began; when StartLobeRun returns false
            // there is nothing to poll for.
            if (f.StartLobeRun(s)) poll_.start();
        });
    });
    connect(button2, &QPushButton::clicked, this, [this, &s] { Act([&](VecMOViewerForm& f) { f.Button2Click(s); }); });
    connect(button3_, &QPushButton::clicked, this, [this, &s] {
        Act([&](VecMOViewerForm& f) { f.Button3Click(s); });
    });
    connect(button4_, &QPushButton::clicked, this, [this, &s] {
        Act([&](VecMOViewerForm& f) { f.Button4Click(s); });
    });
    // Sets the pause between two looks at a run in progress, in milliseconds. The timer repeats
    // until Poll stops it.
    poll_.setInterval(15);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    Mirror();
}

// Looks at the run once per tick. With no form, or a form that is not running, the timer stops;
// with a run still going, the timer is left on and the next tick asks again; with a finished run,
// the result is taken through FinishLobeRun.
void TVecMOViewerWindow::Poll() {
    VecMOViewerForm* f = Form();
    if (!f || !f->Running) {
        poll_.stop();
        return;
    }
    if (!f->RunFinished()) return;
    // The timer stops before the result is taken, so that no later tick can finish the same run
    // twice, even if events are handled meanwhile.
    poll_.stop();
    Act([&](VecMOViewerForm& form) { form.FinishLobeRun(host_.session()); });
}

// Copies one way, from the form to the widgets. The radio buttons, check boxes and combo boxes are
// set with their signals blocked, because their handlers would otherwise send the values back to
// the form as if the user had chosen them.
void TVecMOViewerWindow::Mirror() {
    VecMOViewerForm* f = MirroredForm();
    if (!f) return;
    SetBar(bar1_, f->ScrollBar1);
    SetBar(bar2_, f->ScrollBar2);
    SetBar(bar3_, f->ScrollBar3);
    SetBar(bar4_, f->ScrollBar4);
    // The four read-only fields are set through ShowBarText, while the two that take typing,
    // edit2_ and edit3_, go through MirrorText.
    ShowBarText(edit1_, Q(f->Edit1));
    MirrorText(edit2_, f->Edit2);
    MirrorText(edit3_, f->Edit3);
    ShowBarText(edit4_, Q(f->Edit4));
    ShowBarText(edit5_, Q(f->Edit5));
    ShowBarText(edit6_, Q(f->Edit6));
    label4_->setText(Q(f->Label4));
    label6_->setText(Q(f->Label6));
    {
        // All three buttons are blocked, not just the one being set, because checking one makes Qt
        // uncheck another.
        const QSignalBlocker b0(radio_[0]), b1(radio_[1]), b2(radio_[2]);
        // IsoScale has to be 1, 2 or 3, as it indexes the array directly: 3 checks radio_[2], "x
        // 1/100".
        radio_[f->IsoScale - 1]->setChecked(true);
    }
    {
        // An unblocked setChecked would run the CheckBox1Click, CheckBox2Click or CheckBox3Click
        // handler of the form whenever the value differs.
        const QSignalBlocker b1(check1_), b2(check2_), b3(check3_);
        check1_->setChecked(f->CheckBox1);
        check2_->setChecked(f->CheckBox2);
        check3_->setChecked(f->CheckBox3);
        ShowWaitsFor(check2_, f->CheckBox2Enabled, f->MeshWhy);
        ShowWaitsFor(check3_, f->CheckBox3Enabled, f->MeshWhy);
    }
    {
        const QSignalBlocker b1(combo1_), b2(combo2_);
        combo1_->setCurrentIndex(f->ComboBox1.ItemIndex);
        combo2_->setCurrentIndex(f->ComboBox2.ItemIndex);
        ShowWaitsFor(combo1_, f->ComboBox1.Enabled, f->RunWhy);
    }
    // The reasons are asked for anew at every Mirror, so they follow the form's present state; the
    // one for the density also depends on the session.
    ShowWaitsFor(button1_, f->Button1Enabled, Q(f->LobeWhy()));
    ShowWaitsFor(button3_, f->Button3Enabled, Q(f->DensityWhy(host_.session())));
    ShowWaitsFor(button4_, f->Button4Enabled, Q(f->SaveDensityWhy()));
}

void ShowTForm22(WindowHost& host) {
    // The form has to be open before the window is built, since the constructor and its closing
    // Mirror both read it.
    OpenVecMOViewer(host.session());
    // Looks for a viewer among the host's direct children by object name. One that is found is
    // reused and keeps its place; the start position below is for a new window alone.
    auto* w = host.HostWidget()->findChild<TVecMOViewerWindow*>("Form22", Qt::FindDirectChildrenOnly);
    if (!w) {
        w = new TVecMOViewerWindow(host);
        w->move(67, 200);
    }
    w->show();
    w->raise();
}

}  // namespace vx
