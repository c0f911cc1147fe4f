/*
 * Shows a table with one row per old atom number, where the new numbers are entered, and a box
 * that chooses the start. Edits, clicks and choices go to the core functions on s.Reassign, and
 * Mirror fills the widgets from that state again. Rows and box entries count from 0 in Qt but from
 * 1 in the core, so each crossing adds or subtracts 1.
 */
#include "edit/ui/ReassignAtomNumbersWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "edit/AtomRenumbering.h"
#include "session/Session.h"
#include "session/ui/NamedWidgets.h"
#include "session/ui/WaitsFor.h"

namespace vx {

TForm63::TForm63(WindowHost& host) : ToolWindow(host, "Form63", "Reassign Atom Numbers", QColor(240, 240, 240)) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* top = new QVBoxLayout(this);
    AddLabel(this, top, "Label4", "Click atoms.");
    AddLabel(this, top, "Label3", "New atom numbers");
    AddLabel(this, top, "Label1", "will be reassigned");
    AddLabel(this, top, "Label2", "in that order. ");
    grid_ = new QTableWidget(this);
    grid_->setObjectName("StringGrid1");
    grid_->setAccessibleName("New atom numbers");
    grid_->setColumnCount(1);
    grid_->setHorizontalHeaderLabels({" New"});
    grid_->setColumnWidth(0, 40);
    grid_->setMinimumHeight(200);
    grid_->setToolTip("You don't have to fulfill the whole table. Not clicked atoms will be automatically reassigned.");
    top->addWidget(grid_);
    auto* row = new QHBoxLayout;
    auto* label5 = new QLabel("Start From", this);
    label5->setObjectName("Label5");
    row->addWidget(label5);
    start_ = new QComboBox(this);
    start_->setObjectName("ComboBox1");
    row->addWidget(start_);
    top->addLayout(row);
    auto* clear = AddButton(this, top, "Button2", "Clear Table");
    reassign_ = AddButton(this, top, "Button1", "Reassign Atom #");
    connect(clear, &QPushButton::clicked, this, [this] { Run([&] { ReassignClearAll(host_.session()); }); });
    connect(reassign_, &QPushButton::clicked, this, [this] { Run([&] { ReassignExecute(host_.session()); }); });
    // A change of the choice, by whatever means, sets the start; choosing the
    // shown number again sets it afresh (the rows above it renumbered again).
    const auto startFrom = [this](int i) { Run([&] { ReassignStartFrom(host_.session(), i + 1); }); };
    // Picking a different number fires both signals, so startFrom runs twice with the same value;
    // ReassignStartFrom has to give the same result when repeated.
    connect(start_, &QComboBox::currentIndexChanged, this, startFrom);
    connect(start_, &QComboBox::activated, this, startFrom);
    // A cell without an item counts as empty text. The text is copied before the core runs, so it
    // does not depend on the item afterwards.
    connect(grid_, &QTableWidget::cellChanged, this, [this](int r, int) {
        const std::string text = grid_->item(r, 0) ? grid_->item(r, 0)->text().toStdString() : std::string();
        Run([&] { ReassignSetCell(host_.session(), r + 1, text); });
    });
    Mirror();
}

// When the state is no longer open, the window closes itself and the widgets are left as they are.
void TForm63::Mirror() {
    const ReassignFormState& r = host_.session().Reassign;
    if (!r.Open) {
        if (isVisible()) close();
        return;
    }
    // Filling the table fires cellChanged and refilling the box fires currentIndexChanged.
    // Unblocked, either would send the displayed values back to the core as if the user had
    // entered them.
    const QSignalBlocker b1(grid_), b2(start_);
    // Element 0 of NewNumbers has no row, so 6 elements give rows for atoms 1 to 5.
    const int rows = int(r.NewNumbers.size()) - 1;
    // Headers and box entries depend only on the number of rows, so they are rebuilt only when it
    // changes. Clearing the box loses its choice, which is set again below.
    if (grid_->rowCount() != rows) {
        grid_->setRowCount(rows);
        QStringList old;
        for (int k = 1; k <= rows; ++k) old << QString::number(k);
        grid_->setVerticalHeaderLabels(old);
        start_->clear();
        start_->addItems(old);
    }
    for (int k = 1; k <= rows; ++k) {
        const QString text = QString::fromStdString(r.NewNumbers[size_t(k)]);
        QTableWidgetItem* item = grid_->item(k - 1, 0);
        // A new row has no item until one is set; the table then owns it.
        if (!item) grid_->setItem(k - 1, 0, item = new QTableWidgetItem);
        if (item->text() != text) item->setText(text);
    }
    // StartFrom counts from 1; a value of 0 would give index -1, which leaves the box without a
    // choice.
    start_->setCurrentIndex(r.StartFrom - 1);
    ShowWaitsFor(start_, r.ComboBox1Enabled, r.ComboBox1Why);
    ShowWaitsFor(reassign_, r.Button1Enabled, r.Button1Why);
}

void TForm63::FormClose() { ReassignClose(host_.session()); }
bool TForm63::FormClosed() const { return !host_.session().Reassign.Open; }

// Reuses a window only if it is visible; a hidden one is passed over and a new one is made.
// Reassign.Open has to be set before the call, because Mirror otherwise returns without filling
// the table.
void ShowTForm63(WindowHost& host) {
    TForm63* w = nullptr;
    for (TForm63* c : host.HostWidget()->findChildren<TForm63*>("Form63", Qt::FindDirectChildrenOnly))
        if (c->isVisible()) w = c;
    if (!w) w = new TForm63(host);
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace vx
