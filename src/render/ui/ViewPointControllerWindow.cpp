/*
 * Shows and edits a view point form that the session holds in Anim.Form84, which may be null while
 * the window exists. Bars, buttons and the lock box send their input through Act, while typed
 * coordinates are only stored in the form until "Set" is clicked. Mirror refreshes all the
 * controls, and MirrorReadouts just the 23 read-only fields, which also follow each frame the main
 * view draws. Fields are numbered from 1 as in the form: 1 to 4 are the bars and 5 to 27 the
 * read-outs, and the arrays here start at 0.
 */
#include "render/ui/ViewPointControllerWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "render/ui/MainView.h"
#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

// The tip of the zoom bar while it is enabled.
constexpr const char* kZoomHint = "Drag Left-Side Dragbox or Move Mouse Wheel";

namespace {
ViewPointControllerForm* HeldForm84(Session& s) { return s.Anim.Form84.get(); }
}  // namespace

TForm84::TForm84(WindowHost& host)
    : HeldFormWindow(host, "Form84", "View Point Controller", HeldForm84, CloseViewPointController) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel("Model is veiwed along a line passes \nthrough the origin and the specified point.", this));

    auto* point = new QGroupBox(this);
    auto* grid = new QGridLayout(point);
    const char* axes[] = {"X", "Y", "Z"};
    for (int k = 1; k <= 3; ++k) {
        bars_[size_t(k - 1)] = AddBarRow(
            grid, k - 1, axes[k - 1], k, 5,
            [this, k](int v) { Act([&](ViewPointControllerForm& f) { f.MoveBar(k, v); }); },
            QString("View Point %1").arg(axes[k - 1]));
        // The typed point is taken by "Set".
        QLineEdit* e = bars_[size_t(k - 1)].Edit;
        e->setReadOnly(false);
        connect(e, &QLineEdit::textChanged, this, [this, k](const QString& text) {
            // Stores the raw text only, so half typed numbers do no harm to the view. The null
            // check matters because the window is built before its form is opened.
            if (ViewPointControllerForm* f = Form()) f->Bar(k).Edit = text.toStdString();
        });
    }
    bars_[3] = AddBarRow(grid, 3, "Zoom", 4, 5, [this](int v) {
        Act([&](ViewPointControllerForm& f) { f.MoveBar(4, v); });
    });
    bars_[3].Bar->setToolTip(kZoomHint);
    top->addWidget(point);

    auto* buttons = new QGridLayout;
    auto* set = new QPushButton("Set", this);
    set->setObjectName("Button2");
    buttons->addWidget(new QLabel("Set the typed values in text box.", this), 0, 0);
    buttons->addWidget(set, 0, 1);
    default_ = new QPushButton("Default Setting", this);
    default_->setObjectName("Button1");
    buttons->addWidget(default_, 1, 1);
    lock_ = new QCheckBox("Lock View Point", this);
    lock_->setObjectName("CheckBox1");
    buttons->addWidget(lock_, 1, 0);
    top->addLayout(buttons);
    connect(set, &QPushButton::clicked, this, [this] { Act([](ViewPointControllerForm& f) { f.Button2Click(); }); });
    connect(default_, &QPushButton::clicked, this,
            [this] { Act([](ViewPointControllerForm& f) { f.Button1Click(); }); });
    connect(lock_, &QCheckBox::toggled, this,
            [this](bool on) { Act([on](ViewPointControllerForm& f) { f.CheckBox1Click(on); }); });

    // The read-outs: quaternion, direction towards the viewer, matrix.
    auto readout = [this](QWidget* parent, int n) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString("Edit%1").arg(n));
        e->setReadOnly(true);
        e->setMaximumWidth(70);
        // Numbers 5 to 27 map to slots 0 to 22: quaternion 5 to 8 in 0 to 3, direction 9 to 11 in
        // 4 to 6, matrix 12 to 27 in 7 to 22. The accessible names below index the slots directly,
        // so they can be set only after this has filled them.
        readouts_[size_t(n - 5)] = e;
        return e;
    };
    auto* quat = new QGroupBox("Quaternion", this);
    auto* qg = new QGridLayout(quat);
    const char* cols[] = {"w", "x", "y", "z"};
    for (int k = 0; k < 4; ++k) {
        qg->addWidget(new QLabel(cols[k], quat), 0, k, Qt::AlignHCenter);
        qg->addWidget(readout(quat, 5 + k), 1, k);
        readouts_[size_t(k)]->setAccessibleName(QString("Quaternion %1").arg(cols[k]));
    }
    top->addWidget(quat);
    auto* dir = new QGroupBox("Current view point mapped on unit sphere", this);
    auto* dg = new QGridLayout(dir);
    dg->addWidget(new QLabel("( x, y, z )", dir), 0, 0);
    for (int k = 0; k < 3; ++k) {
        dg->addWidget(readout(dir, 9 + k), 0, k + 1);
        // cols is shared with the quaternion, whose first entry is w; k + 1 skips it to give x, y
        // and z.
        readouts_[size_t(4 + k)]->setAccessibleName(QString("View point on the unit sphere, %1").arg(cols[k + 1]));
    }
    top->addWidget(dir);
    auto* mat = new QGroupBox("Homogeneous Translation Matrix", this);
    auto* mg = new QGridLayout(mat);
    // Element k stands in row k mod 4, column k div 4.
    for (int k = 0; k < 16; ++k) {
        // Column by column: k = 13 goes to row 1, column 3 of the grid, and is named row 2 column
        // 4.
        mg->addWidget(readout(mat, 12 + k), k % 4, k / 4);
        readouts_[size_t(7 + k)]->setAccessibleName(
            QString("Homogeneous translation matrix, row %1 column %2").arg(k % 4 + 1).arg(k / 4 + 1));
    }
    top->addWidget(mat);
    // The dash stays until the form gives a read-out that is not empty.
    for (QLineEdit* e : readouts_) e->setText("-");

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (auto* view = host.HostWidget()->findChild<MainView*>())
        connect(view, &MainView::FrameDrawn, this, &TForm84::MirrorReadouts);
}

QLineEdit* TForm84::Edit(int n) const {
    if (n >= 1 && n <= 4) return bars_[size_t(n - 1)].Edit;
    if (n >= 5 && n <= 27) return readouts_[size_t(n - 5)];
    // Numbers outside 1 to 27 give null, which the caller has to check.
    return nullptr;
}

void TForm84::Mirror() {
    ViewPointControllerForm* f = MirroredForm();
    if (!f) return;
    for (int k = 1; k <= 4; ++k) MirrorBar(bars_[size_t(k - 1)], f->Bar(k), f->LockWhy, k == 4 ? kZoomHint : "");
    // Without the block, setChecked would emit toggled and run CheckBox1Click as if the user had
    // changed the lock.
    const QSignalBlocker block(lock_);
    lock_->setChecked(f->CheckBox1);
    ShowWaitsFor(default_, f->Button1Enabled, f->LockWhy);
    MirrorReadouts();
}

void TForm84::MirrorReadouts() {
    ViewPointControllerForm* f = Form();
    if (!f) return;
    for (int n = 5; n <= 27; ++n) {
        const QString text = QString::fromStdString(f->Readout(n));
        // An empty read-out leaves the last text standing, and an equal one is skipped, which
        // spares needless widget updates as this runs with every frame.
        if (!text.isEmpty() && readouts_[size_t(n - 5)]->text() != text) readouts_[size_t(n - 5)]->setText(text);
    }
}

void OpenViewPointController(WindowHost& host) {
    Session& s = host.session();
    // A form already held means the controller is open, so a second window is not made.
    if (s.Anim.Form84) return;
    auto* w = new TForm84(host);
    // The window is built first, with no form held yet; Mirror comes after this call because it
    // returns early without a form.
    host.Guarded([&] { ViewController1Click(s); });
    w->Mirror();
    w->show();
}

}  // namespace vx
