/*
 * Builds the search window and its picture viewer, both of which show session state and keep
 * little of their own. A user action in the search window goes to a handler that changes the
 * state, mostly through Act, and Mirror copies the state back into the widgets. TForm121::Mirror
 * also refreshes the viewer, which it finds by name among the host's windows. Saving a picture
 * joins the two: the search window supplies the file name and format, the viewer the image.
 */
#include "tools/ui/CloselyLocatedAtomsWindows.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "edit/ui/EditMeasurePanel.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/ComboMirror.h"
#include "session/ui/NamedWidgets.h"
#include "tools/CloselyLocatedAtoms.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

const QColor kMaroon(128, 0, 0);
// Looked up at each use instead of being kept as a pointer; both callers test the result for null.
TForm122* Viewer(WindowHost& host) { return FindHostChild<TForm122>(host, "Form122"); }

// The viewer's picture: the whole snapshot, labelled with the atoms' serial numbers when asked.
void ClaViewerFrame(const Session& s, MirrorFrame& f) {
    const ClaViewerState& v = s.Tools.Viewer;
    // The frame gets pointers into the session's viewer state, not copies, so that state must stay
    // in place while the frame is in use.
    f.Snapshot = &v.Snapshot;
    f.Zoom = v.ScrollBar1.Position;
    f.Rotation = &v.Rotation;
    ListWholeSnapshot(v.Snapshot, s.Elements, s.Set.Bond_Color, false, f.List);
    if (v.ShowLabels)
        for (int i = 0; i < v.Snapshot.SnapAtomCount && size_t(i) < v.AtomNumbers.size(); ++i) {
            // Atom numbers count from 1 and AtomSerial from 0. Number 12 reads AtomSerial[11];
            // when the array is shorter than that, the label falls back to 12 itself.
            const size_t a = size_t(v.AtomNumbers[size_t(i)] - 1);
            f.List.Labels.push_back({i, a < s.Mol.AtomSerial.size() ? s.Mol.AtomSerial[a] : int(a + 1)});
        }
}

}  // namespace

// ---- the viewer ------------------------------------------------------------------------------

TForm122::TForm122(WindowHost& host)
    : SnapshotViewerWindow(host, "Form122", "Closely Located Atoms Viewer",
                           Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint, 0, 50,  // no close box
                           {ClaViewerFrame, ClaViewerMouseMove, ClaViewerWheel, ClaViewerZoomBar}) {
    resize(305, 277);
}

void TForm122::closeEvent(QCloseEvent* e) {
    // Closed by the system: hidden, kept for the next search.
    e->ignore();
    hide();
    // The state must follow the window here, because Mirror hands Visible on as the viewer's
    // wanted visibility.
    host_.session().Tools.Viewer.Visible = false;
}

void TForm122::Mirror() {
    const ClaViewerState& v = host_.session().Tools.Viewer;
    MirrorViewer(v.Visible, v.ScrollBar1.Position, v.Generation);
}

QImage TForm122::Picture() {
    const QImage all = View()->DrawAndRead();
    if (all.isNull()) return {};
    const double ratio = View()->devicePixelRatioF();
    // The image is measured in device pixels and the bar in logical ones. A 16-pixel bar at a
    // ratio of 1.5 therefore takes 24 columns off the left.
    const int skip = int(std::lround(kBarWidth * ratio));
    QImage cut = all.copy(skip, 0, std::max(1, all.width() - skip), all.height());
    cut.setDevicePixelRatio(1);
    // Scaling back to logical size makes the saved picture independent of the display's pixel
    // ratio: a 305 x 277 window gives 289 x 277. The lower bounds of 1 keep a very narrow window
    // from asking for an empty image.
    return cut.scaled(std::max(1, width() - kBarWidth), height());
}

// Starts hidden; the viewer appears later, when its state says so and Mirror runs.
QWidget* CreateTForm122(WindowHost& host) {
    auto* w = new TForm122(host);
    w->hide();
    return w;
}

// ---- the search window -----------------------------------------------------------------------

TForm121::TForm121(WindowHost& host)
    : HeldFormWindow<CloselyLocatedForm>(host, "Form121", "Closely Located Atoms", ClaForm, ClaClose) {
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kMaroon);
    pal.setColor(QPalette::WindowText, Qt::yellow);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f("Arial");
    f.setPixelSize(12);
    setFont(f);

    auto* top = new QVBoxLayout(this);
    reference_ = AddReferenceRow(this, top, "Reference Atom #");

    auto* grid = new QGridLayout;
    distance_ = AddBarRow(grid, 0, "Max Distance", 1, 10, [this](int v) { ClaScrollBarChange(host_.session(), v); });
    grid->addWidget(new QLabel("( Angstroms )", this), 0, 3);
    top->addLayout(grid);

    bonded_ = new QCheckBox("Include Bonded Atom(s)", this);
    bonded_->setObjectName("CheckBox1");
    top->addWidget(bonded_);
    auto* buttons = new QHBoxLayout;
    find_ = AddButton(this, buttons, "Button1", "Find");
    viewer_ = AddButton(this, buttons, "Button3", "Open Viewer");
    top->addLayout(buttons);

    grid_ = new QTableWidget(this);
    grid_->setObjectName("StringGrid1");
    grid_->setAccessibleName("Closely located atoms");
    grid_->setColumnCount(4);
    grid_->setHorizontalHeaderLabels({"", "  Atom #", " Atom", "  Distance"});
    const int widths[4] = {40, 53, 39, 65};
    for (int c = 0; c < 4; ++c) grid_->setColumnWidth(c, widths[c]);
    grid_->verticalHeader()->setVisible(false);
    // 18 pixels at 96 and 120 pixels per inch, 36 at 144 and 192 (the
    // quotient rounded, halves to even).
    const int rowHeight = 18 * int(std::nearbyint(logicalDpiX() / 96.0));
    grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setMinimumHeight(11 * rowHeight);
    top->addWidget(grid_);

    // The panel is given a function that finds its state in the session, not a reference to it.
    // Its execute action goes through Act like the buttons of this window.
    panel_ = new EditMeasurePanel(
        host, [](Session& s) -> ModePanel& { return s.Modes.CloselyLocatedPanel; }, {"Edit2", "Edit3", "Edit4", "Edit5"},
        "Label8", "Button4", this, "Select mode from Edit menu before execution.",
        [this](Session&, ModePanel&) { Act([&](CloselyLocatedForm&) { ClaExecute(host_.session()); }); });
    // Without its own colours the panel would take on the yellow text and maroon ground of the
    // window's palette.
    panel_->setStyleSheet("QGroupBox { background-color: rgb(255, 251, 240); color: black; }"
                          " QLabel { color: black; }");
    top->addWidget(panel_);

    labels_ = new QCheckBox("Show Numeric Labels", this);
    labels_->setObjectName("CheckBox2");
    top->addWidget(labels_);
    auto* saveRow = new QHBoxLayout;
    saveAs_ = AddButton(this, saveRow, "Button5", "Save As");
    format_ = new QButtonGroup(this);
    auto* png = new QRadioButton("PNG", this);
    png->setObjectName("RadioButton1");
    auto* bmp = new QRadioButton("Bit Map", this);
    bmp->setObjectName("RadioButton2");
    // The ids carry meaning: 1 stands for the bitmap format both in the OnChosen handler and in
    // Mirror, so the three places must change together.
    format_->addButton(png, 0);
    format_->addButton(bmp, 1);
    saveRow->addWidget(png);
    saveRow->addWidget(bmp);
    top->addLayout(saveRow);
    savePdb_ = AddButton(this, top, "Button6", "Save Closely Located Atoms As PDB");

    connect(reference_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        Act([&](CloselyLocatedForm&) { ClaReferenceChange(host_.session(), t.toStdString()); });
    });
    // A typed distance searches nothing but names the saved files.
    distance_.Edit->setReadOnly(false);
    connect(distance_.Edit, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Only the text is stored; ScrollBar1.Position and MaxD keep their values, so the next
        // search is not affected. Form() is tested because the signal can arrive when no form is
        // held.
        if (CloselyLocatedForm* f = Form()) f->ScrollBar1.Edit = t.toStdString();
    });
    connect(bonded_, &QCheckBox::toggled, this,
            [this](bool on) { Act([&](CloselyLocatedForm&) { ClaIncludeBonded(host_.session(), on); }); });
    connect(find_, &QPushButton::clicked, this, [this] { Act([&](CloselyLocatedForm&) { FindCLA(host_.session()); }); });
    connect(viewer_, &QPushButton::clicked, this,
            [this] { Act([&](CloselyLocatedForm&) { ClaViewerButton(host_.session()); }); });
    connect(labels_, &QCheckBox::toggled, this,
            [this](bool on) { Act([&](CloselyLocatedForm&) { ClaShowLabels(host_.session(), on); }); });
    OnChosen(format_, this,
            [this](int id) { Act([&](CloselyLocatedForm&) { ClaPictureFormat(host_.session(), id == 1); }); });
    connect(saveAs_, &QPushButton::clicked, this, [this] { SavePicture(); });
    connect(savePdb_, &QPushButton::clicked, this,
            [this] { Act([&](CloselyLocatedForm&) { SaveCLAAsPDB(host_.session()); }); });
    // Comes last because Mirror dereferences the widgets created above.
    Mirror();
}

// The name is settled before the picture is drawn, and an empty name ends the save without a
// message. A null picture and a failed write both end in the same worksheet line. The format is
// passed explicitly, so the file name's extension does not decide it.
void TForm121::SavePicture() {
    TForm122* viewer = Viewer(host_);
    if (!viewer) return;
    Act([&](CloselyLocatedForm& f) {
        const std::string name = ClaPictureFileName(host_.session());
        if (name.empty()) return;
        const QImage picture = viewer->Picture();
        if (picture.isNull() || !picture.save(QString::fromStdString(name), f.Bitmap ? "BMP" : "PNG"))
            host_.session().log.Add("Error : cannot write " + name);
    });
}

void TForm121::Mirror() {
    const CloselyLocatedForm* f = MirroredForm();
    if (!f) return;
    MirrorEditableCombo(reference_, f->ComboItems, f->ItemIndex, f->ComboText);
    MirrorBar(distance_, f->ScrollBar1);
    {
        // Setting a check mark in code emits the same signals as a click. Unblocked, copying the
        // state into the widgets would call the handlers that change that state.
        const QSignalBlocker b1(bonded_), b2(labels_), b3(format_);
        bonded_->setChecked(f->IncludeBonded);
        labels_->setChecked(f->ShowLabels);
        if (QAbstractButton* b = format_->button(f->Bitmap ? 1 : 0)) b->setChecked(true);
    }
    ShowWaitsFor(find_, f->FindEnabled, f->FindWhy);
    ShowWaitsFor(viewer_, f->ViewerButtonEnabled, f->ViewerWhy);
    viewer_->setText(QString::fromStdString(f->ViewerButtonCaption));
    ShowWaitsFor(saveAs_, f->SaveAsEnabled, f->SaveWhy);
    ShowWaitsFor(savePdb_, f->SavePdbEnabled, f->SaveWhy);
    // Shrinking the row count deletes the surplus items, while new rows start without any. That is
    // why the loop creates an item where none exists; the table then owns it.
    grid_->setRowCount(int(f->Rows.size()));
    for (int r = 0; r < int(f->Rows.size()); ++r)
        for (int c = 0; c < 4; ++c) {
            const QString text = QString::fromStdString(f->Rows[size_t(r)][size_t(c)]);
            QTableWidgetItem* item = grid_->item(r, c);
            if (!item) grid_->setItem(r, c, item = new QTableWidgetItem);
            // Writing only changed text spares the table needless updates, as Mirror goes through
            // all cells each time.
            if (item->text() != text) item->setText(text);
        }
    panel_->Mirror();
    // The handlers run from this window also change the viewer's state, such as its labels, so the
    // viewer is brought up to date in the same pass.
    if (TForm122* v = Viewer(host_)) v->Mirror();
}

void ShowTForm121(WindowHost& host) {
    // Without a form in the session there is nothing to mirror, so no window is made.
    if (!ClaForm(host.session())) return;
    auto* w = new TForm121(host);
    w->show();
    w->raise();
}

}  // namespace vx
