/*
 * Provides the search window for neighbouring fragments, the table model of its result grid and
 * the separate viewer. User actions run handlers on the session, and Mirror brings the resulting
 * state back into the widgets, ending with the viewer so that both windows agree. A generation
 * number in the form tells when the grid and the neighbour list need refilling. The grid reads the
 * form's rows in place, so it has to let go of them when the form is gone. ShowTForm137 expects an
 * open form and creates the viewer before the search window.
 */
#include "fmo/local/ui/NeighborFragmentsWindows.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "fmo/local/NeighborFragmentViewer.h"
#include "fmo/local/NeighborFragments.h"
#include "session/Session.h"
#include "session/ui/ComboMirror.h"
#include "session/ui/NamedWidgets.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

TForm138* Viewer(WindowHost& host) { return FindHostChild<TForm138>(host, "Form138"); }

// Describes one picture for the viewer. Snapshot and rotation are handed over as pointers into the
// session's scene, so the frame must not be kept longer than that scene; the draw list is written
// into the frame itself.
void NfViewerFrame(const Session& s, MirrorFrame& f) {
    const NeighborViewerScene& v = s.Scene.NeighborViewer;
    f.Snapshot = &v.Snapshot;
    f.Zoom = v.ScrollBar1.Position;
    f.Rotation = &v.Rotation;
    NfDrawList(s, f.List);
}

}  // namespace

// ---- the grid --------------------------------------------------------------------------------

void NfRowsModel::SetRows(const std::vector<NfRow>* rows) {
    // Only the pointer is kept, so the vector must stay alive and in place until the next call.
    // The reset makes attached views ask for the row count again; null empties the grid.
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int NfRowsModel::rowCount(const QModelIndex& parent) const {
    // Table cells have no children, hence 0 for a valid parent. Null rows also give 0, unlike an
    // empty search result.
    if (parent.isValid() || !rows_) return 0;
    return rows_->empty() ? 1 : int(rows_->size());  // one blank row when nothing was found
}

int NfRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

QVariant NfRowsModel::data(const QModelIndex& index, int role) const {
    // This test also serves the blank row of an empty result: row 0 is not below size 0, so an
    // empty value is returned before the vector is indexed.
    if (role != Qt::DisplayRole || !rows_ || index.row() >= int(rows_->size())) return {};
    const NfRow& r = (*rows_)[size_t(index.row())];
    switch (index.column()) {
        case 0: return QString::number(index.row() + 1);
        case 1: return QString::number(r.RefAtom);
        case 2: return QString::number(r.NearAtom);
        case 3: return QString::number(r.Frag);
        default: return QString::fromStdString(FloatToStr(r.Dist));
    }
}

QVariant NfRowsModel::headerData(int section, Qt::Orientation o, int role) const {
    static const char* const kHeads[5] = {"", " Ref. Atom", " Near Atom", " Frag. #", " Dist."};
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 5) return {};
    return QString(kHeads[section]);
}

// ---- the viewer ------------------------------------------------------------------------------

TForm138::TForm138(WindowHost& host)
    : SnapshotViewerWindow(host, "Form138", "Neighboring FMO Fragments Viewer",
                           Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowMinMaxButtonsHint,
                           -400, 400,
                           {NfViewerFrame, NfViewerMouseMove, NfViewerWheel, NfViewerZoomBar}) {
    resize(447, 412);
}

void TForm138::closeEvent(QCloseEvent* e) {
    // Closed by the system all the same: hidden, the search window's button
    // opens it again.
    e->ignore();
    hide();
    Session& s = host_.session();
    // Without this the next Mirror would show the viewer again. The flag and the caption are set
    // before MirrorWindows, which carries them to the windows; the form may be null when the
    // search window is closed.
    s.Fmo.NF.Viewer.Visible = false;
    if (NeighborFragmentsForm* f = NfForm(s)) f->ViewerButtonCaption = "Open Viewer";
    host_.MirrorWindows();
}

void TForm138::Mirror() {
    const Session& s = host_.session();
    const NfViewerState& v = s.Fmo.NF.Viewer;
    MirrorViewer(v.Visible, s.Scene.NeighborViewer.ScrollBar1.Position, v.Generation);
}

// ---- the search window -----------------------------------------------------------------------

TForm137::TForm137(WindowHost& host)
    : HeldFormWindow<NeighborFragmentsForm>(host, "Form137", "Find Neighboring Fragments", NfForm, NfClose) {
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* top = new QVBoxLayout(this);
    reference_ = AddReferenceRow(this, top, "Reference FMO Fragment #");
    auto* red = new QLabel("Reference Fragment is drawn in red.", this);
    red->setObjectName("Label6");
    top->addWidget(red);
    longRange_ = new QCheckBox("Long Range ( up to 200 Angstroms )", this);
    longRange_->setObjectName("CheckBox5");
    top->addWidget(longRange_);

    auto* bars = new QGridLayout;
    min_ = AddBarRow(bars, 0, "Min Distance", 1, 10, [this](int v) { NfMinBar(host_.session(), v); });
    bars->addWidget(new QLabel("( Angstroms )", this), 0, 3);
    inBetween_ = new QCheckBox("Find Fragment(s) in between", this);
    inBetween_->setObjectName("CheckBox3");
    bars->addWidget(inBetween_, 1, 0, 1, 4);
    max_ = AddBarRow(bars, 2, "Max Distance", 2, 10, [this](int v) { NfMaxBar(host_.session(), v); });
    // Takes the caption of the maximum row back from its grid cell, as Mirror greys it when the
    // in-between mode is off. The cast gives null if the cell holds something other than a label,
    // hence the tests before each use.
    maxLabel_ = bars->itemAtPosition(2, 0) ? qobject_cast<QLabel*>(bars->itemAtPosition(2, 0)->widget()) : nullptr;
    if (maxLabel_) maxLabel_->setObjectName("Label7");
    bars->addWidget(new QLabel("( Angstroms )", this), 2, 3);
    top->addLayout(bars);
    // The boxes only display the distances; the user changes them with the bars.
    min_.Edit->setReadOnly(true);
    max_.Edit->setReadOnly(true);

    auto* buttons = new QHBoxLayout;
    find_ = AddButton(this, buttons, "Button1", "Find");
    viewer_ = AddButton(this, buttons, "Button2", "Open Viewer");
    top->addLayout(buttons);

    grid_ = new QTableView(this);
    grid_->setObjectName("StringGrid1");
    // The grid is the model's parent and deletes it. Its rows are null at first, so the grid
    // starts out empty.
    rows_ = new NfRowsModel(grid_);
    grid_->setModel(rows_);
    grid_->verticalHeader()->setVisible(false);
    // 18 pixels a row at 96 and 120 pixels per inch, 36 at 144 and 192.
    const int rowHeight = 18 * int(std::nearbyint(logicalDpiX() / 96.0));
    grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Rows keep the default height: they cannot be dragged, and their contents are not measured
    // however long the result is.
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[5] = {40, 67, 68, 65, 60};
    // The widths take effect only because the model is already set: its five columns exist even
    // without rows, and a header ignores sizes for sections it does not have.
    for (int c = 0; c < 5; ++c) grid_->setColumnWidth(c, widths[c]);
    grid_->setMinimumHeight(10 * rowHeight);
    top->addWidget(grid_);

    labels_ = new QCheckBox("Show Numeric Labels", this);
    labels_->setObjectName("CheckBox1");
    top->addWidget(labels_);
    auto* nbrRow = new QHBoxLayout;
    nbrRow->addWidget(new QLabel("Neighboring Fragment #", this));
    neighbor_ = new QComboBox(this);
    neighbor_->setObjectName("ComboBox2");
    nbrRow->addWidget(neighbor_);
    nbrRow->addWidget(new QLabel("( drawn in yellow )", this));
    top->addLayout(nbrRow);
    save_ = AddButton(this, top, "Button4", "Save Neighboring Fragments As PDB");
    renumber_ = new QCheckBox("Renumber to make serial number serial", this);
    renumber_->setObjectName("CheckBox2");
    top->addWidget(renumber_);

    // Fires for a picked item and for every edit of the text, so typing 12 passes "1" and then
    // "12" to the handler. Whether the text is a valid fragment number is checked by the search,
    // not here.
    connect(reference_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        Act([&](NeighborFragmentsForm&) { NfReferenceChange(host_.session(), t.toStdString()); });
    });
    connect(longRange_, &QCheckBox::toggled, this,
            [this](bool on) { Act([&](NeighborFragmentsForm&) { NfLongRange(host_.session(), on); }); });
    connect(inBetween_, &QCheckBox::toggled, this,
            [this](bool on) { Act([&](NeighborFragmentsForm&) { NfInBetween(host_.session(), on); }); });
    connect(find_, &QPushButton::clicked, this, [this] { Act([&](NeighborFragmentsForm&) { NfFindButton(host_.session()); }); });
    connect(viewer_, &QPushButton::clicked, this,
            [this] { Act([&](NeighborFragmentsForm&) { NfViewerButton(host_.session()); }); });
    connect(labels_, &QCheckBox::toggled, this,
            [this](bool on) { Act([&](NeighborFragmentsForm&) { NfShowLabels(host_.session(), on); }); });
    connect(neighbor_, &QComboBox::currentIndexChanged, this,
            [this](int i) { Act([&](NeighborFragmentsForm&) { NfNeighborChange(host_.session(), i); }); });
    connect(save_, &QPushButton::clicked, this,
            [this] { Act([&](NeighborFragmentsForm&) { SaveNFasPDB(host_.session()); }); });
    connect(renumber_, &QCheckBox::toggled, this,
            [this](bool on) { Act([&](NeighborFragmentsForm&) { NfRenumber(host_.session(), on); }); });
    Mirror();
}

// Brings the whole window up to date from the form. When there is no form, the grid first drops
// its pointer into the form's rows, and the viewer is still mirrored so that it follows its own
// visible flag.
void TForm137::Mirror() {
    const NeighborFragmentsForm* f = MirroredForm();
    if (!f) {
        rows_->SetRows(nullptr);
        if (TForm138* v = Viewer(host_)) v->Mirror();
        return;
    }
    MirrorEditableCombo(reference_, f->ComboItems, f->ItemIndex, f->ComboText);
    MirrorBar(min_, f->ScrollBar1);
    MirrorBar(max_, f->ScrollBar2);
    if (maxLabel_) maxLabel_->setEnabled(f->InBetween);
    {
        // Refilling the neighbour list changes its index to -1 and then to 0. Unblocked, each
        // change would reach NfNeighborChange as if the user had picked it.
        const QSignalBlocker b1(longRange_), b2(inBetween_), b3(labels_), b4(renumber_), b5(neighbor_);
        longRange_->setChecked(f->LongRange);
        inBetween_->setChecked(f->InBetween);
        labels_->setChecked(f->ShowLabels);
        renumber_->setChecked(f->Renumber);
        // Refills only after a new search or when the lengths differ, so an ordinary mirror leaves
        // the list untouched. This has to come before rowsGeneration_ is updated below, or a new
        // result with as many fragments as the last would keep the old numbers.
        if (rowsGeneration_ != f->RowsGeneration || neighbor_->count() != int(f->NearFrag.size())) {
            neighbor_->clear();
            QStringList items;
            for (int j : f->NearFrag) items << QString::number(j);
            neighbor_->addItems(items);
        }
        // A refilled list stands at its first item, so the form's own index is applied afterwards;
        // -1 would select nothing.
        if (neighbor_->currentIndex() != f->NeighborIndex) neighbor_->setCurrentIndex(f->NeighborIndex);
    }
    // rowsGeneration_ starts at -1, so a new window enters here even at generation 0, where null
    // leaves the grid without rows. From generation 1 on it gets the form's rows, and an empty
    // result then shows one blank row. Whoever changes Rows must also change RowsGeneration, or
    // the view keeps its old row count.
    if (rowsGeneration_ != f->RowsGeneration) {
        rowsGeneration_ = f->RowsGeneration;
        rows_->SetRows(f->RowsGeneration > 0 ? &f->Rows : nullptr);
    }
    ShowWaitsFor(find_, f->FindEnabled, f->FindWhy);
    ShowWaitsFor(viewer_, f->ViewerButtonEnabled, f->ViewerWhy);
    viewer_->setText(QString::fromStdString(f->ViewerButtonCaption));
    ShowWaitsFor(save_, f->SaveEnabled, f->SaveWhy);
    if (TForm138* v = Viewer(host_)) v->Mirror();
}

// Does nothing without an open form. An earlier viewer is deleted at once, not later, because
// viewers are looked up by name and two of the same name would be ambiguous.
void ShowTForm137(WindowHost& host) {
    if (!NfForm(host.session())) return;
    // Each opening has a viewer of its own; the one of an earlier opening goes.
    if (TForm138* old = Viewer(host)) delete old;
    (new TForm138(host))->hide();
    // Comes after the viewer, because this constructor ends with Mirror, which looks the viewer up
    // and mirrors it too.
    auto* w = new TForm137(host);
    w->show();
    w->raise();
}

}  // namespace vx
