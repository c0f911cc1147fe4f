/*
 * Builds the Qt windows for working with a second molecule and keeps them in step with the
 * session. A user action goes from a widget signal to a core handler that changes the session;
 * Mirror carries the state back from the session's form to the widgets. The session's form also
 * decides whether a window may stay open: Mirror closes a visible window whose form is gone or
 * closed. Each window constructor connects its signals and ends with a Mirror, so a new window
 * starts with the session's values. The openers at the end are registered by form name.
 */
#include "io/ui/IoWindows.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMimeData>
#include <QRadioButton>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "io/SecondPlacement.h"
#include "io/TwoMoleculeDrop.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/NamedWidgets.h"
#include "session/ui/WindowRegistry.h"
#include "common/ui/QtText.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

const QColor kFormColour(240, 240, 240);

// A panel of one colour with a hint, for the colour legend.
QFrame* Swatch(QWidget* parent, const char* name, const QColor& c, const QString& hint) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFixedSize(16, 16);
    // Without this the child would let its parent's background show through, and the palette
    // colour set below would stay unseen.
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, c);
    f->setPalette(pal);
    f->setToolTip(hint);
    return f;
}

}  // namespace

// ---- Adjust Position/Tilting Angles ------------------------------------------------------

TForm18::TForm18(WindowHost& host) : ToolWindow(host, "Form18", "Adjust Position/Tilting Angles", kFormColour) {
    // Set before the window is first shown, because Qt hides a visible window when its flags
    // change.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* top = new QVBoxLayout(this);
    AddLabel(this, top, "Label13", "If the second molecule exists,  new position");
    AddLabel(this, top, "Label14", "and tilting angles are applied only to it.");
    auto* options = new QHBoxLayout;
    fine_ = new QCheckBox("Fine Adjustment", this);
    fine_->setObjectName("CheckBox2");
    options->addWidget(fine_);
    auto* label5 = new QLabel("Range", this);
    label5->setObjectName("Label5");
    options->addWidget(label5);
    range_ = new QComboBox(this);
    range_->setObjectName("ComboBox1");
    // The position in this list is the value exchanged with the core, as PlacementRange's argument
    // and as RangeIndex: index 2 means "-30 to 30". Reordering the texts alone would change what
    // each choice does.
    range_->addItems({"-10 to 10", "-20 to 20", "-30 to 30", "-40 to 40", "-50 to 50", "-100 to 100", "-200 to 200",
                      "-300 to 300"});
    options->addWidget(range_);
    auto* label4 = new QLabel("Angstrom", this);
    label4->setObjectName("Label4");
    options->addWidget(label4);
    top->addLayout(options);

    // Bars are numbered from 1 for the core, 1 to 3 for the shifts and 4 to 6 for the tilts, while
    // bars_ counts from 0. The row callbacks copy this lambda, since they outlive the constructor.
    auto moved = [this](int bar, int v) { PlacementBarChange(host_.session(), bar, v); };
    auto* shifts = new QGridLayout;
    const char* axes[3] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k) {
        bars_[size_t(k)] = AddBarRow(shifts, k, axes[k], k + 1, 10, [moved, k](int v) { moved(k + 1, v); },
                                     QString("Translation along %1 (Angstrom)").arg(axes[k]));
        // The number cannot be typed; a value is changed with the bar.
        bars_[size_t(k)].Edit->setReadOnly(true);
    }
    top->addLayout(shifts);
    AddLabel(this, top, "Label11", "Position in the global cartesian coordinates.");

    auto* views = new QHBoxLayout;
    auto* label9 = new QLabel("View along", this);
    label9->setObjectName("Label9");
    views->addWidget(label9);
    // The group's ids run from 1 to 6 in the order of the texts, so "-X axis" is 4.
    // PlacementViewAlong receives this id, and Mirror looks a button up by the same number in
    // ViewButton.
    views_ = new QButtonGroup(this);
    const char* texts[6] = {"X axis", "Y axis", "Z axis", "-X axis", "-Y axis", "-Z axis"};
    for (int k = 0; k < 6; ++k) {
        auto* r = new QRadioButton(texts[k], this);
        r->setObjectName(QString("RadioButton%1").arg(k + 1));
        views_->addButton(r, k + 1);
        views->addWidget(r);
    }
    top->addLayout(views);
    colours_ = new QCheckBox("Different Colors for Two Molecules", this);
    colours_->setObjectName("CheckBox3");
    top->addWidget(colours_);

    AddLabel(this, top, "Label10", "Degrees");
    auto* tilts = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        // The tilts continue the numbering of the shifts: for k = 2 the row is bars_[5], it
        // reports as bar 6 and turns about Z.
        bars_[size_t(k + 3)] = AddBarRow(tilts, k, axes[k], k + 4, 10, [moved, k](int v) { moved(k + 4, v); },
                                         QString("Tilting angle about %1 (degrees)").arg(axes[k]));
        bars_[size_t(k + 3)].Edit->setReadOnly(true);
    }
    top->addLayout(tilts);
    AddLabel(this, top, "Label12", "Tilting Angles in the local cartesian coordinates.");
    top->addLayout(ApplyCancelRow([this] { PlacementApply(host_.session()); },
                                  [this] { PlacementCancel(host_.session()); }));

    connect(fine_, &QCheckBox::toggled, this,
            [this](bool on) { Run([&] { PlacementFineAdjustment(host_.session(), on); }); });
    connect(colours_, &QCheckBox::toggled, this,
            [this](bool on) { Run([&] { PlacementDifferentColors(host_.session(), on); }); });
    connect(range_, &QComboBox::currentIndexChanged, this,
            [this](int i) { Run([&] { PlacementRange(host_.session(), i); }); });
    OnChosenOrClicked(views_, this, [this](int id) { Run([&] { PlacementViewAlong(host_.session(), id); }); });
    // The signals are already connected here, so this first fill relies on the blockers inside
    // Mirror to keep the handlers from running.
    Mirror();
}

// Copies the placement form into the widgets, or closes the window when the core says the
// placement is over. It returns before Form18 is dereferenced in that case.
void TForm18::Mirror() {
    const Session& s = host_.session();
    if (!PlacementWindowOpen(s)) {
        if (isVisible()) close();
        return;
    }
    const PlacementForm& f = *s.Load.Two.Form18;
    for (size_t k = 0; k < 6; ++k) MirrorBar(bars_[k], f.ScrollBar[k]);
    // The blockers last until the function returns. Without them, setting a box, the range or a
    // view here would emit the same signals as a user's choice and run the core handlers again.
    // The bars are set before them and are not covered.
    const QSignalBlocker b1(fine_), b2(colours_), b3(range_), b4(views_);
    fine_->setChecked(f.FineAdjustment);
    colours_->setChecked(s.Scene.DifferentColorForEachMolecule);
    range_->setCurrentIndex(f.RangeIndex);
    // An id without a button gives null, and the view marked before then stays marked.
    if (QAbstractButton* r = views_->button(f.ViewButton)) r->setChecked(true);
}

void TForm18::FormClose() { PlacementClose(host_.session()); }
bool TForm18::FormClosed() const { return !PlacementWindowOpen(host_.session()); }

// ---- the drop windows --------------------------------------------------------------------

DropToolWindow::DropToolWindow(WindowHost& host, const char* formName, const QString& caption)
    : ToolWindow(host, formName, caption, kFormColour) {
    // The window takes the drops and the list refuses them, so that a file let go over the list is
    // still offered to the window.
    setAcceptDrops(true);
    list_ = new QListWidget(this);
    list_->setObjectName("ListBox1");
    list_->setAccessibleName("Dropped files");
    list_->setAcceptDrops(false);
}

void DropToolWindow::dragEnterEvent(QDragEnterEvent* e) {
    // Qt delivers no drop to a widget that did not accept the drag on entry. Any URL passes here;
    // dropEvent sorts out those that are not local files.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void DropToolWindow::dropEvent(QDropEvent* e) {
    std::vector<std::string> paths;
    // URLs that are no local file are left out one by one, so a mixed drop still delivers its
    // files. If none remains, the event is not accepted and no handler runs.
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) paths.push_back(u.toLocalFile().toStdString());
    if (paths.empty()) return;
    e->acceptProposedAction();
    Run([&] { FilesDropped(paths); });
}

// Rebuilds the list only when its texts differ from `names`, since clearing it would lose the
// user's selection at every refresh. Rows "a", "b" against names "a", "c" agree in count but
// differ at row 1, so the list is filled anew.
void DropToolWindow::MirrorList(const std::vector<std::string>& names) {
    bool same = list_->count() == int(names.size());
    for (int i = 0; same && i < list_->count(); ++i) same = list_->item(i)->text() == Q(names[size_t(i)]);
    if (same) return;
    const QSignalBlocker block(list_);
    list_->clear();
    for (const std::string& n : names) list_->addItem(Q(n));
}

// Shows the files waiting to be appended. The buttons pass only the session to the core, and
// Mirror brings back the resulting list and the state of the load button.
TForm133::TForm133(WindowHost& host) : DropToolWindow(host, "Form133", "Load and Append Another Molecule") {
    auto* top = new QVBoxLayout(this);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumSize(360, 60);
    top->addWidget(list_);
    AddLabel(this, top, "Label1", "Drag-and-Drop molecular structure file to the above box. ");
    AddLabel(this, top, "Label2", "Loadable files :  PDB, CC1, Free formatted / WebLab xyz,");
    AddLabel(this, top, "Label3", "MDL mol, Tripos mol2, Tinker XYZ, GAMESS output, ");
    AddLabel(this, top, "Label4", "Gaussian output, MOPAC output, and CIF.");
    auto* row = new QHBoxLayout;
    load_ = AddButton(this, row, "Button1", "Load and Append");
    auto* del = AddButton(this, row, "Button3", "Delete");
    auto* close = AddButton(this, row, "Button2", "Close");
    top->addLayout(row);
    connect(load_, &QPushButton::clicked, this, [this] { Run([&] { AppendLoad(host_.session()); }); });
    connect(del, &QPushButton::clicked, this, [this] { Run([&] { AppendDelete(host_.session()); }); });
    connect(close, &QPushButton::clicked, this, [this] { Run([&] { AppendClose(host_.session()); }); });
    Mirror();
}

void TForm133::Mirror() {
    const auto& f = host_.session().Load.Two.Form133;
    // The form may be absent altogether, so it is tested before its Closed flag is read; the lines
    // below rely on both tests.
    if (!f || f->Closed) {
        if (isVisible()) close();
        return;
    }
    MirrorList(f->ListBox1);
    ShowWaitsFor(load_, f->Button1Enabled, f->Button1Why);
}

void TForm133::FormClose() { AppendClose(host_.session()); }
bool TForm133::FormClosed() const {
    const auto& f = host_.session().Load.Two.Form133;
    return !f || f->Closed;
}
void TForm133::FilesDropped(const std::vector<std::string>& paths) { AppendDropFiles(host_.session(), paths); }

// One window class serves both set-ups. The title, two labels and the load button's text start as
// placeholders and come from the session's form in Mirror.
TForm111::TForm111(WindowHost& host) : DropToolWindow(host, "Form111", "") {
    const auto& f = host.session().Load.Two.Form111;
    auto* top = new QVBoxLayout(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The two set-ups size the list as they need it.
    const bool two = f && f->NF == 2;
    list_->setMinimumSize(two ? 360 : 400, two ? 129 : 177);
    top->addWidget(list_);
    label1_ = AddLabel(this, top, "Label1", "");
    AddLabel(this, top, "Label2", "Loadable files :  PDB, CC1, Free formatted / WebLab xyz, MDL mol,");
    label3_ = AddLabel(this, top, "Label3", "");
    AddLabel(this, top, "Label4", "MOPAC output, and any combination of them.");
    // The legend's labels and swatches sit in one widget, so that Mirror can show or hide them
    // together.
    legend_ = new QWidget(this);
    legend_->setObjectName("Legend");
    auto* legend = new QHBoxLayout(legend_);
    legend->addWidget(new QLabel("1st Molecule", legend_));
    legend->addWidget(Swatch(legend_, "Panel1", QColor(255, 0, 0), "1st Molecule's Color"));
    legend->addWidget(new QLabel("2nd Molecule", legend_));
    legend->addWidget(Swatch(legend_, "Panel2", QColor(0, 255, 0), "2nd Molecule's Color"));
    legend->addWidget(new QLabel("Models > Different Colors for Two Molecules", legend_));
    top->addWidget(legend_);
    auto* row = new QHBoxLayout;
    load_ = AddButton(this, row, "Button1", "Load");
    auto* delSelected = AddButton(this, row, "Button2", "Delete Selected Item(s)");
    auto* delAll = AddButton(this, row, "Button4", "Delete All");
    auto* close = AddButton(this, row, "Button3", "Close");
    top->addLayout(row);
    connect(load_, &QPushButton::clicked, this, [this] { Run([&] { CompareLoad(host_.session()); }); });
    connect(delSelected, &QPushButton::clicked, this, [this] {
        // The selected rows are collected before the handler runs, counted from 0 and in rising
        // order: with the first and third file selected, the core gets 0 and 2.
        std::vector<int> rows;
        for (int i = 0; i < list_->count(); ++i)
            if (list_->item(i)->isSelected()) rows.push_back(i);
        Run([&] { CompareDeleteSelected(host_.session(), rows); });
    });
    connect(delAll, &QPushButton::clicked, this, [this] { Run([&] { CompareDeleteAll(host_.session()); }); });
    connect(close, &QPushButton::clicked, this, [this] { Run([&] { CompareClose(host_.session()); }); });
    Mirror();
}

// Besides the list and the load button, this refreshes the texts that differ between the two
// set-ups, so a window already open can change from one to the other.
void TForm111::Mirror() {
    const auto& f = host_.session().Load.Two.Form111;
    if (!f || f->Closed) {
        if (isVisible()) close();
        return;
    }
    if (windowTitle() != Q(f->Caption)) setWindowTitle(Q(f->Caption));
    label1_->setText(Q(f->Label1));
    label3_->setText(Q(f->Label3));
    load_->setText(Q(f->Button1Caption));
    legend_->setVisible(f->LegendVisible);
    MirrorList(f->ListBox1);
    ShowWaitsFor(load_, f->Button1Enabled, f->Button1Why());
}

void TForm111::FormClose() { CompareClose(host_.session()); }
bool TForm111::FormClosed() const {
    const auto& f = host_.session().Load.Two.Form111;
    return !f || f->Closed;
}
void TForm111::FilesDropped(const std::vector<std::string>& paths) { CompareDropFiles(host_.session(), paths); }

// ---- showing them ------------------------------------------------------------------------

namespace {

// The window of a form: the one open, or a new one (a closed one is on its way out).
template <class W>
void ShowWindow(WindowHost& host, const char* name) {
    // Only a visible direct child of the host widget with this object name is used again. A hidden
    // one is passed over, because it may be about to be deleted.
    W* w = nullptr;
    for (W* c : host.HostWidget()->findChildren<W*>(name, Qt::FindDirectChildrenOnly))
        if (c->isVisible()) w = c;
    if (!w) w = new W(host);
    // A window that was already open is brought up to date before it is raised.
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace

// Each name appears twice, as the key the core asks for and as the object name to search for. Both
// must match the form name in the window's constructor, or an open window would not be found and a
// second one would appear.
void RegisterIoWindows(WindowRegistry& r) {
    r.AddForm("Form18", [](WindowHost& h) { ShowWindow<TForm18>(h, "Form18"); });
    r.AddForm("Form133", [](WindowHost& h) { ShowWindow<TForm133>(h, "Form133"); });
    r.AddForm("Form111", [](WindowHost& h) { ShowWindow<TForm111>(h, "Form111"); });
}

}  // namespace vx
