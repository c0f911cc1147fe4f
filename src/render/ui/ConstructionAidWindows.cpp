/*
 * Builds two tool windows, each around a form that it owns and that does the actual work. Widget
 * signals pass the user's input to the form, and Mirror brings the form's state back into the
 * widgets. Each open function makes a new window, runs the form's Open under the host's guard, and
 * only then mirrors and shows it, so the first display has the opened form's values.
 */
#include "render/ui/ConstructionAidWindows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "session/Session.h"
#include "common/ui/QtText.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {
}  // namespace

// ---- "Tetrahedron Drawer" -------------------------------------------------------

TForm155::TForm155(WindowHost& host)
    : ToolWindow(host, "Form155", "Tetrahedron Drawer", host.HostWidget()->palette().color(QPalette::Window)),
      Form(host.session()) {
    auto* top = new QVBoxLayout(this);
    auto* atoms = new QGridLayout;
    for (int k = 0; k < 4; ++k) {
        atoms->addWidget(new QLabel(QString("Atom %1").arg(k + 1), this), 0, k);
        combos_[k] = new QComboBox(this);
        combos_[k]->setObjectName(QString("ComboBox%1").arg(k + 1));
        combos_[k]->setEditable(true);
        atoms->addWidget(combos_[k], 1, k);
        // Typed text and list picks both land in ComboText, where the form finds them when a
        // button is clicked. The index k is captured by value, since the loop variable is gone by
        // the time the signal fires.
        connect(combos_[k], &QComboBox::currentTextChanged, this,
                [this, k](const QString& t) { Form.ComboText[size_t(k)] = t.toStdString(); });
    }
    top->addLayout(atoms);
    auto* buttons = new QHBoxLayout;
    auto* set = new QPushButton("Set Tetrahedron Vertex", this);
    set->setObjectName("Button1");
    auto* reset = new QPushButton("Reset", this);
    reset->setObjectName("Button4");
    buttons->addWidget(set);
    buttons->addWidget(reset);
    top->addLayout(buttons);
    connect(set, &QPushButton::clicked, this, [this] { Run([&] { Form.Button1Click(); }); });
    connect(reset, &QPushButton::clicked, this, [this] { Run([&] { Form.Button4Click(); }); });

    // Starts without rows; Mirror sizes the table to the form's rows. The five columns match the
    // five texts Mirror reads from each row.
    grid_ = new QTableWidget(0, 5, this);
    grid_->setObjectName("StringGrid1");
    grid_->setAccessibleName("Tetrahedra");
    grid_->setHorizontalHeaderLabels({"TH #", "Atom 1", "Atom 2", "Atom 3", "Atom 4"});
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(grid_);

    auto* bars = new QGridLayout;
    const char* labels[5] = {"Red", "Green", "Blue", "Transparancy", "Line Width of Edge"};
    for (int n = 1; n <= 5; ++n) {
        bars_[n - 1] = AddBarRow(bars, n - 1, labels[n - 1], n, n == 5 ? 1 : 10,
                                 [this, n](int v) { Form.MoveBar(n, v); });
        // The edits' names continue after the bars' numbers: bar 1 has Edit5 and bar 5 has Edit9.
        bars_[n - 1].Edit->setObjectName(QString("Edit%1").arg(n + 4));
        bars_[n - 1].Edit->setReadOnly(true);
    }
    top->addLayout(bars);
    drawEdge_ = new QCheckBox("Draw Edge", this);
    drawEdge_->setObjectName("CheckBox1");
    labels_ = new QCheckBox("Show Numeric Labels", this);
    labels_->setObjectName("CheckBox2");
    connect(drawEdge_, &QCheckBox::toggled, this, [this](bool on) { Run([&] { Form.CheckBox1Click(on); }); });
    connect(labels_, &QCheckBox::toggled, this, [this](bool on) { Run([&] { Form.CheckBox2Click(on); }); });
    auto* checks = new QHBoxLayout;
    checks->addWidget(drawEdge_);
    checks->addWidget(labels_);
    top->addLayout(checks);
    draw_ = new QPushButton("Draw Tetrahedron", this);
    draw_->setObjectName("Button2");
    connect(draw_, &QPushButton::clicked, this, [this] { Run([&] { Form.Button2Click(); }); });
    top->addWidget(draw_);
}

void TForm155::Mirror() {
    const Session& s = host_.session();
    for (int k = 0; k < 4; ++k) {
        QComboBox* c = combos_[k];
        // Without the block, clear() would send an empty text to the handler and wipe the
        // ComboText entry that is put back below.
        const QSignalBlocker block(c);
        if (c->count() != int(Form.AtomItems.size())) {
            c->clear();
            for (const std::string& item : Form.AtomItems) c->addItem(Q(item));
        }
        // Restores the text after a refill, which leaves the first atom current. It also keeps a
        // typed text that is not in the list.
        if (c->currentText() != Q(Form.ComboText[size_t(k)])) c->setCurrentText(Q(Form.ComboText[size_t(k)]));
    }
    grid_->setRowCount(int(Form.Rows.size()));
    for (int r = 0; r < int(Form.Rows.size()); ++r)
        for (int c = 0; c < 5; ++c) {
            const QString text = Q(Form.Rows[size_t(r)][size_t(c)]);
            // Rows newly added by setRowCount have no items yet, so a cell's item is made on first
            // use and later only its text changes.
            if (!grid_->item(r, c)) grid_->setItem(r, c, new QTableWidgetItem(text));
            else if (grid_->item(r, c)->text() != text) grid_->item(r, c)->setText(text);
        }
    for (int n = 0; n < 5; ++n) MirrorBar(bars_[n], Form.Bars[size_t(n)]);
    // These two boxes are not blocked. setChecked emits toggled only when the state changes, so
    // mirroring an unchanged state calls no handler.
    drawEdge_->setChecked(s.Scene.TetrahedronDrawEdge);
    labels_->setChecked(Form.ShowNumericLabels);
    ShowWaitsFor(draw_, Form.DrawEnabled, Form.DrawWhy);
}

// Open comes before the combo texts are set because they are taken from AtomItems. All four start
// at the same first atom, or empty when the list has no atoms, and Mirror then shows them.
void OpenTetrahedronDrawer(WindowHost& host) {
    auto* w = new TForm155(host);
    host.Guarded([&] { w->Form.Open(); });
    // The lists start at the first atoms, as a fresh list shows its first entry.
    for (int k = 0; k < 4; ++k)
        w->Form.ComboText[size_t(k)] = w->Form.AtomItems.empty() ? "" : w->Form.AtomItems.front();
    w->Mirror();
    w->show();
}

// ---- "Box Drawer" -----------------------------------------------------------------

TForm165::TForm165(WindowHost& host)
    : ToolWindow(host, "Form165", "Box Drawer", host.HostWidget()->palette().color(QPalette::Window)),
      Form(host.session()) {
    auto* top = new QVBoxLayout(this);
    const char* axes[3] = {"X", "Y", "Z"};
    const char* groups[2] = {"Center Coordinates", "Edge Length"};
    for (int g = 0; g < 2; ++g) {
        auto* box = new QGroupBox(groups[g], this);
        auto* grid = new QGridLayout(box);
        for (int a = 0; a < 3; ++a) {
            // Numbers the bars 1 to 6 across both groups: the centre's X is 3 * 0 + 0 + 1 = 1, the
            // Z edge length is 3 * 1 + 2 + 1 = 6. MoveBar takes this number; bars_ is indexed one
            // lower.
            const int n = 3 * g + a + 1;
            BarRow r = MakeBarRow(box, grid, a, axes[a], n, QString("%1 %2").arg(groups[g], axes[a]));
            r.Bar->setPageStep(10);
            r.Edit->setReadOnly(true);
            connect(r.Bar, &QScrollBar::valueChanged, this, [this, n](int v) { Run([&] { Form.MoveBar(n, v); }); });
            bars_[n - 1] = r;
        }
        top->addWidget(box);
    }
    auto* save = new QPushButton("Save the Box as PDB file", this);
    save->setObjectName("Button1");
    connect(save, &QPushButton::clicked, this, [this] { Run([&] { Form.Button1Click(); }); });
    top->addWidget(save);
}

void TForm165::Mirror() {
    // Form.Bars counts from 0 like bars_, unlike the numbers passed to MoveBar.
    for (int n = 0; n < 6; ++n) MirrorBar(bars_[n], Form.Bars[size_t(n)]);
}

void OpenBoxDrawer(WindowHost& host) {
    auto* w = new TForm165(host);
    host.Guarded([&] { w->Form.Open(); });
    w->Mirror();
    w->show();
}

}  // namespace vx
