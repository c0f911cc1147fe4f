/*
 * Builds the optimization-step window and keeps it in step with a form that lives in the session.
 * The constructor creates the widgets, connects them to the form's handlers and then calls Mirror.
 * Control runs from widget to form through Act, and data runs from form to widget through Mirror,
 * which blocks signals where a write would otherwise call a handler again. The form has to be in
 * the session before the window is built, so OpenOptStepViewerWindow opens it first.
 */
#include "results/viewers/ui/OptStepViewerWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>

#include "results/viewers/ui/PlotPainter.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

OptStepViewerForm* HeldOptStepViewer(Session& s) { return s.Playback.Form100.get(); }

// Puts a label, a bar and a read-only box into columns 0 to 2 of the given row. The bar and the
// box are numbered separately because their numbers can differ: the X-Shift row is ScrollBar3 with
// Edit4.
BarRow OptBarRow(QWidget* parent, QGridLayout* grid, int row, const char* label, int n, int editN, int lo, int hi,
                 int page) {
    auto* l = new QLabel(label, parent);
    l->setObjectName(QString("LabelBar%1").arg(n));
    BarRow r;
    r.Bar = NewValueBar(Qt::Horizontal, parent, QString("ScrollBar%1").arg(n));
    r.Bar->setRange(lo, hi);
    r.Bar->setPageStep(page);
    r.Bar->setMinimumWidth(160);
    r.Edit = new QLineEdit(parent);
    r.Edit->setObjectName(QString("Edit%1").arg(editN));
    r.Edit->setMaximumWidth(60);
    r.Edit->setReadOnly(true);
    grid->addWidget(l, row, 0);
    grid->addWidget(r.Bar, row, 1);
    grid->addWidget(r.Edit, row, 2);
    NameBarRow(r, label);
    return r;
}

}  // namespace

TForm100::TForm100(WindowHost& host)
    : HeldFormWindow<OptStepViewerForm>(host, "Form100", kOptViewerCaption, HeldOptStepViewer,
                                        ReleaseOptStepViewer) {
    setAutoFillBackground(true);
    auto* top = new QHBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    // The form is looked up again at each paint, since it may be closed or gone by then; an empty
    // display list makes the box draw nothing.
    graph_ = new PlotBox(this, "PaintBox1", kOptGraphWidth, kOptGraphHeight, [this] {
        OptStepViewerForm* f = Form();
        return f && !f->Closed ? f->Paint() : PlotDisplayList{};
    });
    top->addWidget(graph_, 0, Qt::AlignTop);

    auto* side = new QVBoxLayout;
    list_ = new QListWidget(this);
    list_->setObjectName("ListBox1");
    list_->setAccessibleName("Optimization steps");
    list_->setMinimumSize(180, 150);
    side->addWidget(list_);
    auto* stepRow = new QHBoxLayout;
    auto* scf = new QLabel("SCF # ", this);
    scf->setObjectName("Label1");
    step_ = new QLineEdit(this);
    step_->setObjectName("Edit2");
    step_->setReadOnly(true);
    step_->setMaximumWidth(70);
    stepRow->addWidget(scf);
    stepRow->addWidget(step_);
    stepRow->addStretch();
    side->addLayout(stepRow);

    auto* group = new QGroupBox(this);
    group->setObjectName("RadioGroup1");
    group->setAutoFillBackground(true);
    QPalette gp = group->palette();
    gp.setColor(QPalette::Window, QColor(255, 255, 0));
    group->setPalette(gp);
    auto* groupRow = new QHBoxLayout(group);
    const char* items[3] = {" Energy", "Max Grad", "RMS Grad"};
    auto* buttons = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
        series_[k] = new QRadioButton(items[k], group);
        series_[k]->setObjectName(QString("RadioGroup1_%1").arg(k));
        // The id equals the series index 0 to 2, the same number that RadioGroup1Click takes and
        // Mirror compares with RadioGroup1.
        buttons->addButton(series_[k], k);
        groupRow->addWidget(series_[k]);
    }
    side->addWidget(group);
    mp2_ = new QCheckBox("MP2 Energy", this);
    mp2_->setObjectName("CheckBox3");
    side->addWidget(mp2_);

    auto* bars = new QGridLayout;
    amplitude_ = OptBarRow(this, bars, 0, "Y-amplitude", 1, 1, 1, 1000, 2);
    shift_ = OptBarRow(this, bars, 1, "X-Shift", 3, 4, 0, 330, 5);
    // OptBarRow doesn't hand back its label, so it is fetched by its grid place: row 1, column 0
    // is the X-Shift label. Moving that row means changing this position too.
    bars->itemAtPosition(1, 0)->widget()->setToolTip(
        "Enabled only if the number of intermediate structures is greater than 169.");
    side->addLayout(bars);

    auto* play = new QHBoxLayout;
    play_ = MakePlaybackChecks(this, "CheckBox1", "CheckBox2");
    play->addWidget(play_.Animation);
    play->addWidget(play_.Shuttle);
    side->addLayout(play);
    auto* intervalGrid = new QGridLayout;
    play_.Interval = OptBarRow(this, intervalGrid, 0, "Interval", 2, 3, 1, 30, 1);
    auto* sec = new QLabel("sec", this);
    sec->setObjectName("Label9");
    intervalGrid->addWidget(sec, 0, 3);
    side->addLayout(intervalGrid);

    capture_ = new QPushButton("Capture Screenshots As", this);
    capture_->setObjectName("Button1");
    side->addWidget(capture_);
    auto* kind = new QHBoxLayout;
    png_ = new QRadioButton("PNG", this);
    png_->setObjectName("RadioButton1");
    auto* orLabel = new QLabel("or", this);
    orLabel->setObjectName("Label10");
    bitmap_ = new QRadioButton("Bitmap", this);
    bitmap_->setObjectName("RadioButton2");
    kind->addWidget(png_);
    kind->addWidget(orLabel);
    kind->addWidget(bitmap_);
    kind->addStretch();
    side->addLayout(kind);
    auto* folderLabel = new QLabel("and save to the Folder : ", this);
    folderLabel->setObjectName("Label11");
    side->addWidget(folderLabel);
    folder_ = new QLineEdit(this);
    folder_->setObjectName("Edit5");
    folder_->setMinimumWidth(260);
    side->addWidget(folder_);
    side->addStretch();
    top->addLayout(side);

    ConnectPlaybackRow<OptStepViewerForm>(
        this, play_, [this](const std::function<void(OptStepViewerForm&)>& h) { Act(h); },
        &OptStepViewerForm::Timer1Timer, &OptStepViewerForm::CheckBox1Click, &OptStepViewerForm::CheckBox2Click,
        &OptStepViewerForm::ScrollBar2Change);
    // itemClicked comes from the user's mouse and not from setCurrentRow, so selecting a row in
    // Mirror doesn't come back as a step choice.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = list_->row(item);
        Act([row](OptStepViewerForm& f) { f.ListBox1Click(row); });
    });
    OnChosenOrClicked(buttons, this,
            [this](int k) { Act([k](OptStepViewerForm& f) { f.RadioGroup1Click(k); }); });
    connect(mp2_, &QCheckBox::toggled, this, [this](bool on) { Act([on](OptStepViewerForm& f) { f.CheckBox3Click(on); }); });
    connect(amplitude_.Bar, &QScrollBar::valueChanged, this,
            [this](int v) { Act([v](OptStepViewerForm& f) { f.ScrollBar1Change(v); }); });
    connect(shift_.Bar, &QScrollBar::valueChanged, this,
            [this](int v) { Act([v](OptStepViewerForm& f) { f.ScrollBar3Change(v); }); });
    OnChecked(png_, this, [this] { Act([](OptStepViewerForm& f) { f.RadioButton1Click(); }); });
    OnChecked(bitmap_, this, [this] { Act([](OptStepViewerForm& f) { f.RadioButton2Click(); }); });
    // Each edit goes straight into the form's field without a handler, so a later Mirror finds the
    // same text there and doesn't bring back an older folder.
    connect(folder_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (OptStepViewerForm* f = Form()) f->Edit5 = t.toStdString();
    });
    connect(capture_, &QPushButton::clicked, this, [this] {
        if (QWidget* main = host_.HostWidget()) main->raise();
        // Temporary text; Mirror puts back the caption from the form's Button1 field.
        capture_->setText("Working ...");
        Act([](OptStepViewerForm& f) { f.Button1Click(); });
    });

    if (OptStepViewerForm* f = Form()) move(f->Left, f->Top);
    // Comes after the connections and before the timer, so the first tick finds widgets that
    // already show the form's state.
    Mirror();
    play_.Timer->start();
}

// Stores the window's position in the form. x() and y() include the window frame, as move() does,
// so the constructor can hand the stored values to move() without drift.
void TForm100::moveEvent(QMoveEvent* e) {
    HeldFormWindow<OptStepViewerForm>::moveEvent(e);
    if (OptStepViewerForm* f = Form(); f && !f->Closed) {
        f->Top = y();
        f->Left = x();
    }
}

void TForm100::Mirror() {
    OptStepViewerForm* f = MirroredForm();
    // With no form left there is nothing to show, and the timer must stop so that it doesn't go on
    // ticking for a missing form.
    if (!f) {
        play_.Timer->stop();
        return;
    }
    setWindowTitle(FrameQ(f->Caption));
    QPalette pal = palette();
    // Color is packed as 0xRRGGBB: 0xFFFF00 gives 255, 255, 0, which is yellow.
    pal.setColor(QPalette::Window, QColor(int(f->Color >> 16 & 0xFF), int(f->Color >> 8 & 0xFF), int(f->Color & 0xFF)));
    setPalette(pal);
    {
        const QSignalBlocker b(list_);
        QStringList want;
        for (const std::string& l : f->ListBox1) want << FrameQ(l);
        QStringList have;
        for (int k = 0; k < list_->count(); ++k) have << list_->item(k)->text();
        // Refills the list only when the texts differ, because clear() would also lose the scroll
        // position on each refresh.
        if (have != want) {
            list_->clear();
            list_->addItems(want);
        }
        list_->setCurrentRow(f->ItemIndex);
        if (f->ItemIndex < 0) list_->clearSelection();
    }
    FrameSetText(step_, f->Edit2);
    // The group sends signals of its own, so it is blocked as well as the buttons.
    const QSignalBlocker blockSeries(series_[0]->group());
    for (int k = 0; k < 3; ++k) {
        const QSignalBlocker b(series_[k]);
        // In an exclusive group the checked button ignores setChecked(false). Going from 0 to 2,
        // the pass for 0 changes nothing, and the pass for 2 checks that button and releases 0.
        series_[k]->setChecked(f->RadioGroup1 == k);
    }
    {
        const QSignalBlocker b1(mp2_), b4(png_), b5(bitmap_);
        mp2_->setChecked(f->CheckBox3);
        ShowWaitsFor(mp2_, f->CheckBox3Enabled, f->Mp2Why);
        png_->setChecked(f->RadioButton1);
        bitmap_->setChecked(!f->RadioButton1);
        ShowWaitsFor(png_, f->RadioButtonsEnabled, f->CaptureWhy);
        ShowWaitsFor(bitmap_, f->RadioButtonsEnabled, f->CaptureWhy);
    }
    for (auto [row, pos, text] : {std::tuple{&amplitude_, f->ScrollBar1, f->Edit1}, std::tuple{&shift_, f->ScrollBar3, f->Edit4}}) {
        const QSignalBlocker b(row->Bar);
        row->Bar->setValue(pos);
        ShowBarText(row->Edit, FrameQ(text));
    }
    MirrorPlaybackRow(play_, f->Play);
    capture_->setText(FrameQ(f->Button1));
    ShowWaitsFor(capture_, f->Button1Enabled, f->CaptureWhy);
    FrameSetText(folder_, f->Edit5);
    ShowWaitsFor(folder_, f->Edit5Enabled, f->CaptureWhy);
    // Only schedules a repaint; the box asks the form for its display list when the paint event
    // comes.
    graph_->update();
}

void OpenOptStepViewerWindow(WindowHost& host) {
    // Without a form no window is made, because the constructor takes its contents from the one in
    // the session.
    if (!OpenOptStepViewer(host.session())) return;
    auto* w = new TForm100(host);
    w->show();
}

}  // namespace vx
