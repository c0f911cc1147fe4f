/*
 * Builds the fixed-size cube orbital viewer and keeps its widgets in step with a CubeMOViewer held
 * by the session. User input goes through Act to the form's handlers and fields, and Mirror copies
 * the form's state back with the input widgets' signals blocked, so a copy does not return as
 * input. The two calculate buttons start a run and the poll timer, whose ticks call Poll until the
 * form reports the run finished and its result can be taken. ShowTForm31 opens the core form
 * before it looks for or builds the window, since the constructor already reads from that form.
 */
#include "orbitals/ui/CubeMOViewerWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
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

// The tip of the base file name box while it is enabled.
constexpr const char* kBaseNameHint =
    "MO # and extention( .png or .bmp ) are automatically added to the base file name.";

using namespace orbital_widgets;

namespace {


// HeldFormWindow is handed this pair as plain functions of the session, so the window class keeps
// no form pointer of its own. Form() can come back null, and both the constructor and Poll test
// for that.
CubeMOViewer* HeldForm31(Session& s) { return HeldCubeMOViewer(s); }
void ReleaseForm31(Session& s) { ReleaseCubeMOViewer(s); }

// The palette is read, changed in one role and set again, so the widget's other colours stay as
// they were. ViewerFrame gives the window navy text, which the radio buttons and check boxes would
// otherwise take over.
void Colour(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

}  // namespace

TCubeMOViewerWindow::TCubeMOViewerWindow(WindowHost& host)
    : HeldFormWindow(host, "Form31", "$CUBE/Molecular Orbital Viewer", HeldForm31, ReleaseForm31) {
    // The size is fixed, so a further row needs a larger height here: the lowest box, edit6_, ends
    // at 478 + 21 = 499 of 503 pixels.
    ViewerFrame(this, true, QColor(0, 128, 0), 307, 503);

    const QColor white(255, 255, 255), yellow(255, 255, 0);
    Caption(this, "Label1", "MO #", 8, 11, 40, white);
    combo1_ = Place(new QComboBox(this), "ComboBox1", 50, 8, 80, 21);
    label6_ = Caption(this, "Label6", "cf. HOMO : #", 150, 11, 150, yellow);
    Caption(this, "Label5", "Energy", 8, 37, 45, white);
    edit3_ = Place(new QLineEdit(this), "Edit3", 56, 34, 130, 21);
    edit3_->setReadOnly(true);
    Caption(this, "Label7", "(Hartree)", 192, 37, 70, white);
    Caption(this, "Label8", "Symmetry", 8, 62, 60, white);
    edit4_ = Place(new QLineEdit(this), "Edit4", 70, 59, 80, 21);
    edit4_->setReadOnly(true);
    Caption(this, "Label4", "--- Negative MO # :   Beta orbitals in UHF calculation ---", 8, 84, 295, white);
    Caption(this, "Label2", "Isosurface Value", 8, 102, 150, white);
    bar1_ = Place(NewValueBar(Qt::Horizontal, this), "ScrollBar1", 8, 119, 200, 16);
    edit1_ = Place(new QLineEdit(this), "Edit1", 214, 116, 85, 21);
    const char* scales[3] = {"x 1", "x 1/10", "x 1/100"};
    // The object names do not run in button order: "x 1" is RadioButton3. The index k ties a
    // button to its scale, here, in scaleOf below and in Mirror's choice of button, so all of them
    // must change together. The left edges come out at 8, 83 and 158.
    const char* scaleNames[3] = {"RadioButton3", "RadioButton1", "RadioButton2"};
    for (int k = 0; k < 3; ++k) {
        scale_[k] = Place(new QRadioButton(scales[k], this), scaleNames[k], 8 + 75 * k, 139, 72, 17);
        Colour(scale_[k], white);
    }
    Caption(this, "Label3", "Surface Thickness", 8, 160, 150, white);
    bar2_ = Place(NewValueBar(Qt::Horizontal, this), "ScrollBar2", 8, 177, 200, 16);
    edit2_ = Place(new QLineEdit(this), "Edit2", 214, 174, 85, 21);
    check1_ = Place(new QCheckBox("Point Size = 2 at Mesh Nodes", this), "CheckBox1", 8, 198, 220, 17);
    check3_ = Place(new QCheckBox("Mesh surface", this), "CheckBox3", 8, 217, 120, 17);
    check2_ = Place(new QCheckBox("Marbled surface ", this), "CheckBox2", 150, 217, 140, 17);
    for (QCheckBox* c : {check1_, check2_, check3_}) Colour(c, white);
    Caption(this, "Label9", "Mesh Criterion", 8, 240, 90, white);
    bar3_ = Place(NewValueBar(Qt::Horizontal, this), "ScrollBar3", 100, 240, 108, 16);
    edit5_ = Place(new QLineEdit(this), "Edit5", 214, 237, 85, 21);
    NameBarRow({bar1_, edit1_}, "Isosurface Value");
    NameBarRow({bar2_, edit2_}, "Surface Thickness");
    NameBarRow({bar3_, edit5_}, "Mesh Criterion");
    Caption(this, "Label10", "Mesh line will be drawn between two grid points,  ", 8, 262, 295, yellow);
    Caption(this, "Label11", "where 0.17 < distance < Mesh Criteria.", 8, 277, 295, yellow);
    Caption(this, "Label12", "If mesh surface is not rendered at all,", 8, 292, 295, yellow);
    Caption(this, "Label13", "please increase the Mesh Criteria value.", 8, 307, 295, yellow);
    button1_ = Place(new QPushButton("Calculate MO Lobe and Show", this), "Button1", 8, 327, 200, 25);
    auto* button2 = Place(new QPushButton("Close", this), "Button2", 214, 327, 85, 25);
    button3_ = Place(new QPushButton("Calculate All MO Lobes and Show in Multi Display", this), "Button3", 8, 358,
                     291, 25);
    check4_ = Place(new QCheckBox("Save All MO Lobes", this), "CheckBox4", 8, 389, 150, 17);
    Colour(check4_, yellow);
    // The format buttons need a parent of their own: Qt makes radio buttons exclusive among
    // siblings, so without the group box choosing a format would uncheck the chosen scale.
    auto* group = Place(new QGroupBox(this), "GroupBox1", 8, 408, 180, 26);
    radio4_ = Place(new QRadioButton("As PNG", group), "RadioButton4", 4, 5, 70, 17);
    radio5_ = Place(new QRadioButton("As Bitmap", group), "RadioButton5", 78, 5, 90, 17);
    Caption(this, "Label15", "( with MO # )", 194, 413, 100, white);
    edit7_ = Place(new QLineEdit(this), "Edit7", 8, 438, 291, 21);
    label16_ = Caption(this, "Label16", "Folder where screenshots are saved.", 8, 460, 291, white);
    label14_ = Caption(this, "Label14", "Base File Name ", 8, 481, 100, white);
    edit6_ = Place(new QLineEdit(this), "Edit6", 110, 478, 189, 21);
    edit6_->setToolTip(kBaseNameHint);

    // Capturing s by reference binds the lambdas to the Session object and not to this local name,
    // so they stay valid after the constructor returns, as long as the session lives.
    Session& s = host_.session();
    connect(combo1_, &QComboBox::currentIndexChanged, this,
            [this, &s](int i) { Act([&](CubeMOViewer& f) { f.ComboBox1Change(s, i); }); });
    connect(bar1_, &QScrollBar::valueChanged, this, [this](int v) { Act([&](CubeMOViewer& f) { f.MoveScrollBar1(v); }); });
    connect(bar2_, &QScrollBar::valueChanged, this, [this](int v) { Act([&](CubeMOViewer& f) { f.MoveScrollBar2(v); }); });
    connect(bar3_, &QScrollBar::valueChanged, this, [this](int v) { Act([&](CubeMOViewer& f) { f.MoveScrollBar3(v); }); });
    const IsoScale scaleOf[3] = {IsoScale::One, IsoScale::Tenth, IsoScale::Hundredth};
    for (int k = 0; k < 3; ++k)
        connect(scale_[k], &QRadioButton::toggled, this, [this, sc = scaleOf[k]](bool on) {
            // Going from "x 1" to "x 1/10" toggles two buttons, one off and one on. The test lets
            // just the one switched on reach the form.
            if (on) Act([&](CubeMOViewer& f) { f.ChooseScale(sc); });
        });
    connect(edit1_, &QLineEdit::textChanged, this, [this](const QString& t) { Act([&](CubeMOViewer& f) { f.Edit1 = t.toStdString(); }); });
    connect(edit2_, &QLineEdit::textChanged, this, [this](const QString& t) { Act([&](CubeMOViewer& f) { f.Edit2 = t.toStdString(); }); });
    connect(edit5_, &QLineEdit::textChanged, this, [this](const QString& t) { Act([&](CubeMOViewer& f) { f.Edit5 = t.toStdString(); }); });
    connect(edit6_, &QLineEdit::textChanged, this, [this](const QString& t) { Act([&](CubeMOViewer& f) { f.Edit6 = t.toStdString(); }); });
    connect(edit7_, &QLineEdit::textChanged, this, [this](const QString& t) { Act([&](CubeMOViewer& f) { f.Edit7 = t.toStdString(); }); });
    connect(check1_, &QCheckBox::toggled, this, [this, &s](bool on) { Act([&](CubeMOViewer& f) { f.CheckBox1Click(s, on); }); });
    connect(check2_, &QCheckBox::toggled, this, [this, &s](bool on) { Act([&](CubeMOViewer& f) { f.CheckBox2Click(s, on); }); });
    connect(check3_, &QCheckBox::toggled, this, [this, &s](bool on) { Act([&](CubeMOViewer& f) { f.CheckBox3Click(s, on); }); });
    connect(check4_, &QCheckBox::toggled, this, [this](bool on) { Act([&](CubeMOViewer& f) { f.CheckBox4Click(on); }); });
    // One connection serves both formats: clicking radio5_ while radio4_ is checked unchecks
    // radio4_, which arrives here with `on` false and so sets RadioButton5.
    connect(radio4_, &QRadioButton::toggled, this, [this](bool on) {
        Act([&](CubeMOViewer& f) {
            f.RadioButton4 = on;
            f.RadioButton5 = !on;
        });
    });
    connect(button1_, &QPushButton::clicked, this, [this, &s] {
        Act([&](CubeMOViewer& f) {
            // A false return leaves the timer off, as no run was started that Poll could collect.
            if (f.StartCubeRun(s)) poll_.start();
        });
    });
    connect(button3_, &QPushButton::clicked, this, [this, &s] {
        Act([&](CubeMOViewer& f) {
            if (f.BeginMultiRun(s, true)) poll_.start();
        });
    });
    connect(button2, &QPushButton::clicked, this, [this, &s] { Act([&](CubeMOViewer& f) { f.Button2Click(s); }); });
    poll_.setInterval(15);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    if (const CubeMOViewer* f = Form())
        for (const std::string& item : f->ComboBox1) combo1_->addItem(Q(item));
    Mirror();
}

// A missing form or a run that is no longer Running ends the polling. A run still at work leaves
// the timer going, so the next look comes about 15 ms later and the window stays responsive
// meanwhile.
void TCubeMOViewerWindow::Poll() {
    CubeMOViewer* f = Form();
    if (!f || !f->Running) {
        poll_.stop();
        return;
    }
    if (!f->RunFinished()) return;
    // Stopped before the result is taken, so no tick can enter Poll again during FinishCubeRun.
    // Afterwards the form is looked up afresh instead of reusing f.
    poll_.stop();
    Act([&](CubeMOViewer& form) { form.FinishCubeRun(host_.session()); });
    // A multi display run goes on with its next slot.
    if (const CubeMOViewer* g = Form(); g && g->Running) poll_.start();
}

void TCubeMOViewerWindow::Mirror() {
    CubeMOViewer* f = MirroredForm();
    if (!f) return;
    {
        const QSignalBlocker b(combo1_);
        // The list is rebuilt only when its length or one of its texts differs; otherwise just the
        // index is set. The count is compared first, which keeps the loop's index inside the
        // form's list.
        bool same = combo1_->count() == int(f->ComboBox1.size());
        for (int i = 0; same && i < combo1_->count(); ++i) same = combo1_->itemText(i) == Q(f->ComboBox1[size_t(i)]);
        if (!same) {
            combo1_->clear();
            for (const std::string& item : f->ComboBox1) combo1_->addItem(Q(item));
        }
        combo1_->setCurrentIndex(f->ComboBox1Index);
    }
    SetBar(bar1_, f->ScrollBar1);
    SetBar(bar2_, f->ScrollBar2);
    SetBar(bar3_, f->ScrollBar3);
    MirrorText(edit1_, f->Edit1);
    MirrorText(edit2_, f->Edit2);
    MirrorText(edit3_, f->Edit3);
    MirrorText(edit4_, f->Edit4);
    MirrorText(edit5_, f->Edit5);
    MirrorText(edit6_, f->Edit6);
    MirrorText(edit7_, f->Edit7);
    label6_->setText(Q(f->Label6));
    {
        // All three are blocked because checking one button makes Qt uncheck another, and both
        // would emit toggled.
        const QSignalBlocker b0(scale_[0]), b1(scale_[1]), b2(scale_[2]);
        scale_[f->Scale == IsoScale::One ? 0 : f->Scale == IsoScale::Tenth ? 1 : 2]->setChecked(true);
    }
    {
        const QSignalBlocker b1(check1_), b2(check2_), b3(check3_), b4(check4_), r4(radio4_), r5(radio5_);
        check1_->setChecked(f->CheckBox1);
        check2_->setChecked(f->CheckBox2);
        check3_->setChecked(f->CheckBox3);
        check4_->setChecked(f->CheckBox4);
        ShowWaitsFor(check1_, f->CheckBox1Enabled, f->MeshWhy);
        ShowWaitsFor(check3_, f->CheckBox3Enabled, f->MeshWhy);
        // Qt refuses to uncheck the checked button of an exclusive pair. When the form changes
        // from PNG to bitmap, this call does nothing and the next one, by checking radio5_, clears
        // radio4_.
        radio4_->setChecked(f->RadioButton4);
        radio5_->setChecked(f->RadioButton5);
    }
    // The picture controls are enabled and greyed as one set. The base name box passes its hint
    // along so that it gets its own tip back when enabled; the others have none.
    for (QWidget* w : std::initializer_list<QWidget*>{label14_, edit6_, label16_, edit7_, radio4_, radio5_})
        ShowWaitsFor(w, f->PicturesEnabled, f->PicturesWhy, w == edit6_ ? kBaseNameHint : "");
    ShowWaitsFor(button1_, f->Button1Enabled, f->RunWhy);
    ShowWaitsFor(button3_, f->Button3Enabled, f->RunWhy);
}

// An open window is found by its object name and keeps its position; a new one starts at 96, 153.
// Mirror runs before show, so a window found again appears with the form's present state.
void ShowTForm31(WindowHost& host) {
    OpenCubeMOViewer(host.session());
    auto* w = host.HostWidget()->findChild<TCubeMOViewerWindow*>("Form31", Qt::FindDirectChildrenOnly);
    if (!w) {
        w = new TCubeMOViewerWindow(host);
        w->move(96, 153);
    }
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace vx
