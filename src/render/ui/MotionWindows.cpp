/*
 * Builds two parameter windows whose controls only pass input on to a form object and are
 * refreshed from it by Mirror. The Lissajous window works on a form held by the session, so each
 * action goes through Act and each refresh first asks whether the form is still there. The
 * spinning rate window owns its form and calls it directly. Each open function runs the form's
 * opening logic under the host's guard and mirrors the result before showing the window.
 */
#include "render/ui/MotionWindows.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

// ---- "3D Lissajous Curve Parameters" --------------------------------------------

namespace {
// Null while the session holds no such form.
LissajousForm* HeldForm141(Session& s) { return s.Anim.Form141.get(); }
}  // namespace

TForm141::TForm141(WindowHost& host)
    : HeldFormWindow(host, "Form141", "3D Lissajous Curve Parameters", HeldForm141, CloseLissajousWindow) {
    auto* top = new QVBoxLayout(this);
    auto group = [&](const char* title, std::initializer_list<std::pair<int, const char*>> rows) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        int r = 0;
        for (const auto& [k, caption] : rows) {
            // Rows are stored by bar number less one, so bar 5 lands at index 4. Number 4 has no
            // row, as phase 1 is fixed, and index 3 keeps its empty default.
            bars_[size_t(k - 1)] = AddBarRow(
                grid, r++, caption, k, 10, [this, k = k](int v) { Act([&](LissajousForm& f) { f.MoveBar(k, v); }); },
                QString(title) + " " + caption);
            // A typed parameter is taken by "Apply New Parameters".
            bars_[size_t(k - 1)].Edit->setReadOnly(false);
            // This signal also fires when code sets the text, which is why Mirror blocks it.
            connect(bars_[size_t(k - 1)].Edit, &QLineEdit::textChanged, this, [this, k = k](const QString& text) {
                Act([&](LissajousForm& f) { f.EditChange(k, text.toStdString()); });
            });
        }
        top->addWidget(box);
    };
    group("Frequencies", {{1, "1"}, {2, "2"}, {3, "3"}});
    group("Relative Phases ( in radian / Pi )", {{5, "2"}, {6, "3"}});
    top->addWidget(new QLabel("Phase 1 is fixed to 0.", this));
    group("Time Step", {{7, ""}});

    auto* row = new QGridLayout;
    // Listed in display order, three to a row, while the numbers keep their meaning: Close is
    // shown last, at row 1, column 1, yet is stored at index 1 and found by Button(2).
    const std::pair<int, const char*> buttons[] = {
        {1, "Apply New Parameters"}, {3, "Default Setting"}, {4, "Save Setting"}, {5, "Halt"}, {2, "Close"}};
    int col = 0;
    for (const auto& [k, caption] : buttons) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString("Button%1").arg(k));
        buttons_[size_t(k - 1)] = b;
        row->addWidget(b, col / 3, col % 3);
        ++col;
    }
    top->addLayout(row);
    connect(Button(1), &QPushButton::clicked, this, [this] { Act([](LissajousForm& f) { f.Button1Click(); }); });
    connect(Button(2), &QPushButton::clicked, this, [this] { Act([](LissajousForm& f) { f.Button2Click(); }); });
    connect(Button(3), &QPushButton::clicked, this, [this] { Act([](LissajousForm& f) { f.Button3Click(); }); });
    connect(Button(4), &QPushButton::clicked, this, [this] { Act([](LissajousForm& f) { f.Button4Click(); }); });
    connect(Button(5), &QPushButton::clicked, this, [this] { Act([](LissajousForm& f) { f.Button5Click(); }); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm141::Mirror() {
    // Logic may have closed it (a locked view point ends the motion).
    LissajousForm* f = MirroredForm();
    if (!f) return;
    for (int k : LissajousForm::kBars) {
        const BarRow& row = bars_[size_t(k - 1)];
        // Without the block, the text written here would come back through textChanged to
        // EditChange as if the user had typed it.
        const QSignalBlocker block(row.Edit);
        MirrorBar(row, f->Bar(k));
    }
    ShowWaitsFor(Button(1), f->Button1Enabled, f->Button1Why);
    ShowWaitsFor(Button(4), f->Button4Enabled, f->Button4Why);
    Button(5)->setText(QString::fromStdString(f->Button5Caption));
}

void OpenLissajousWindow(WindowHost& host) {
    Session& s = host.session();
    host.Guarded([&] { ViewAlong3DLissajousCurve1Click(s); });
    // The click handler has run by now. No window is made if it left no form, or if one already
    // mirrors the form.
    if (!s.Anim.Form141 || host.HostWidget()->findChild<TForm141*>("Form141")) return;
    auto* w = new TForm141(host);
    w->Mirror();
    w->show();
}

// ---- "Spinning Rate" -----------------------------------------------------------

TForm10::TForm10(WindowHost& host) : ToolWindow(host, "Form10", "Spinning Rate", QColor()), Form(host.session()) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel("Spinning rate is angular velocity\nin degrees per each molecule rendering.", this));
    auto* grid = new QGridLayout;
    bar_ = AddBarRow(grid, 0, "", 1, 10, [this](int v) { Form.MoveBar(v); }, "Spinning rate (degrees per rendering)");
    top->addLayout(grid);
    top->addLayout(ApplyCancelRow([this] { Form.Button1Click(); }, [this] { Form.Button2Click(); }));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Mirror();
}

void TForm10::Mirror() { MirrorBar(bar_, Form.ScrollBar1); }

void OpenSpinningRateWindow(WindowHost& host) {
    // The window comes first because it owns the form that Open works on. Its constructor has
    // mirrored the form before Open, hence the second Mirror.
    auto* w = new TForm10(host);
    host.Guarded([&] { w->Form.Open(); });
    w->Mirror();
    w->show();
}

}  // namespace vx
