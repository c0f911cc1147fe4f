/*
 * Runs the window that collects dropped files and the windows that each show one loaded file.
 * Dropped paths and button clicks go to the session's MultiFileForm, and Mirror copies its list
 * back into the widget. The registry maps ten form names to functions that open a display window
 * for the matching slot. Such a window remembers the slot's generation from its making, and it
 * draws the slot's snapshot at each paint only while that generation still holds.
 */
#include "render/ui/MultiFileWindows.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

#include "render/ui/MirrorView.h"
#include "session/Session.h"
#include "session/ui/NamedWidgets.h"
#include "session/ui/WaitsFor.h"
#include "session/ui/WindowRegistry.h"
#include "common/ui/QtText.h"

namespace vx {

namespace {

// Null while the controller is closed; OpenMultiFileController relies on the same pointer to tell
// whether one is open.
MultiFileForm* HeldForm89(Session& s) { return s.MultiFile.Form89.get(); }

}  // namespace

// ---- the controller ------------------------------------------------------------------------

TForm89::TForm89(WindowHost& host)
    : HeldFormWindow(host, "Form89", kMultiFileCaption, HeldForm89, CloseMultiFileController) {
    // A fixed single border with the minimise box, on white.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setAcceptDrops(true);

    auto* top = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("ListBox1");
    list_->setAccessibleName("Dropped structure files");
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setAcceptDrops(false);  // the window takes the drop
    top->addWidget(list_, 1);
    int k = 1;
    for (const char* line : kMultiFileInstructions) {
        auto* l = new QLabel(line, this);
        l->setObjectName(QString("Label%1").arg(k++));
        top->addWidget(l);
    }
    auto* row = new QHBoxLayout;
    load_ = AddButton(this, row, "Button1", "Load All and Show");
    auto* del = AddButton(this, row, "Button2", "Delete Selected Item(s)");
    auto* close = AddButton(this, row, "Button3", "Close");
    close->setToolTip(kMultiFileCloseHint);
    top->addLayout(row);
    connect(load_, &QPushButton::clicked, this, [this] { Act([](MultiFileForm& f) { f.Button1Click(); }); });
    connect(del, &QPushButton::clicked, this, [this] {
        // The form learns of the selection only here, as row indices in ascending order: with the
        // first and third items selected it gets 0 and 2. An empty selection is passed on as an
        // empty list.
        std::vector<int> rows;
        for (int i = 0; i < list_->count(); ++i)
            if (list_->item(i)->isSelected()) rows.push_back(i);
        Act([&](MultiFileForm& f) { f.Button2Click(rows); });
    });
    connect(close, &QPushButton::clicked, this, [this] { Act([](MultiFileForm& f) { f.Button3Click(); }); });
    setFixedSize(414, 307);
    move(574, 0);
    Mirror();
}

void TForm89::Mirror() {
    MultiFileForm* f = MirroredForm();
    if (!f) return;
    // The list is refilled only when it differs from the form's, since clearing it would lose the
    // user's selection and scroll position. A differing count settles it at once: the loop's
    // condition is then false from the start and no text is compared.
    bool same = list_->count() == int(f->ListBox1.size());
    for (int i = 0; same && i < list_->count(); ++i) same = list_->item(i)->text() == Q(f->ListBox1[size_t(i)]);
    if (!same) {
        const QSignalBlocker block(list_);
        list_->clear();
        for (const std::string& p : f->ListBox1) list_->addItem(Q(p));
    }
    ShowWaitsFor(load_, f->Button1Enabled, f->Button1Why);
}

void TForm89::dragEnterEvent(QDragEnterEvent* e) {
    // Qt delivers the drop only if the enter event was accepted. Any URL is let in at this point;
    // DropFiles sorts out the ones that are not local.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TForm89::dropEvent(QDropEvent* e) {
    e->acceptProposedAction();
    DropFiles(e->mimeData()->urls());
}

void TForm89::DropFiles(const QList<QUrl>& urls) {
    // Only files on this machine are files to load; other dropped items are ignored.
    std::vector<std::string> paths;
    for (const QUrl& u : urls)
        if (u.isLocalFile() && !u.toLocalFile().isEmpty()) paths.push_back(u.toLocalFile().toStdString());
    // A drop without a single local file does not reach the form at all.
    if (paths.empty()) return;
    Act([&](MultiFileForm& f) { f.WMDropFiles(paths); });
}

void OpenMultiFileController(WindowHost& host) {
    Session& s = host.session();
    // An existing form means the controller is already open, so the menu handler is not run again.
    if (s.MultiFile.Form89) return;
    host.Guarded([&] { LoadNewinMultiFileDragandDropMode1Click(s); });
    // The handler may end without making a form, and the window has nothing to mirror then.
    if (!s.MultiFile.Form89) return;
    auto* w = new TForm89(host);
    w->show();
}

// ---- the display windows -------------------------------------------------------------------

TMultiDisplayWindow::TMultiDisplayWindow(WindowHost& host, int n)
    : SlotViewWindow(host, host.HostWidget(), n, host.session().MultiFile.Slot(n).Generation, Q(DisplayFormName(n)),
                     Q(host.session().MultiFile.Slot(n).Caption)) {
    // The slot must be filled before the window is made: its generation and caption have already
    // been read for the base class, and its remembered place is used below.
    const MultiDispSlot& slot = host.session().MultiFile.Slot(n);
    setAttribute(Qt::WA_DeleteOnClose);
    view_->Compose = [this](MirrorFrame& frame) {
        const Session& s = host_.session();
        if (!Current()) return;  // a window on its way out draws the background only
        // The frame gets a pointer into the slot, not a copy, so the slot's snapshot has to stay
        // in place while the frame is drawn.
        const DisplaySnapshot& snap = s.MultiFile.Slot(n_).Snapshot;
        frame.Snapshot = &snap;
        frame.Zoom = s.View.Zoom;
        // The menu item must be enabled as well as checked; a check mark left on a disabled item
        // draws no hydrogen bonds.
        const bool hbonds = s.Menu.Enabled("ShowHydrogenBonds1") && s.Menu.Checked("ShowHydrogenBonds1");
        ListWholeSnapshot(snap, s.Elements, s.Set.Bond_Color, hbonds, frame.List);
    };
    // The remembered place: outer top-left and outer size.
    Place(slot.Place.Left, slot.Place.Top, slot.Place.Width, slot.Place.Height, MirrorRegistry::DisplaySlot(n));
}

// An open slot is not enough, since it may have been filled again: a window made at generation 3
// is out of date once the slot is at 4, even though the slot is open.
bool TMultiDisplayWindow::Current() const {
    const MultiFileState& m = host_.session().MultiFile;
    return m.Open(n_) && m.Slot(n_).Generation == generation_;
}

void TMultiDisplayWindow::SlotClicked() { DisplayWindowClick(host_.session(), n_); }

void TMultiDisplayWindow::StorePlace(const QRect& outer) {
    // Place is filled with top before left, the reverse of the order in which the constructor
    // passes them to Place().
    host_.session().MultiFile.Slot(n_).Place = {outer.top(), outer.left(), outer.width(), outer.height()};
}

void TMultiDisplayWindow::SlotClosed() { DisplayWindowClose(host_.session(), n_); }

namespace {

// Display window N, opened by "Load All and Show" for the slot's new file;
// a window left from an earlier opening of the slot goes.
void ShowDisplayWindow(WindowHost& host, int n) {
    const QString name = Q(DisplayFormName(n));
    // More than one old window can be found, because deleteLater leaves a window among the host's
    // children until the event loop runs. Each leaves the registry at once, so that its view is
    // not painted in the meantime beside the new one for the same slot.
    for (auto* w : host.HostWidget()->findChildren<TMultiDisplayWindow*>(name, Qt::FindDirectChildrenOnly)) {
        w->View()->LeaveFormPaint();
        w->hide();
        w->deleteLater();
    }
    auto* w = new TMultiDisplayWindow(host, n);
    w->show();
}

// The registered functions receive only the host, so the slot number is fixed as a template
// argument.
template <int N>
void ShowDisplay(WindowHost& host) {
    ShowDisplayWindow(host, N);
}

}  // namespace

// The form number is the slot number plus 89: slot 1 is Form90 and slot 10 is Form99. These pairs
// have to agree with DisplayFormName, which names the windows that ShowDisplayWindow looks for.
void RegisterMultiFileWindows(WindowRegistry& r) {
    r.AddItem(kMultiFileItem, OpenMultiFileController);
    r.AddForm("Form90", ShowDisplay<1>);
    r.AddForm("Form91", ShowDisplay<2>);
    r.AddForm("Form92", ShowDisplay<3>);
    r.AddForm("Form93", ShowDisplay<4>);
    r.AddForm("Form94", ShowDisplay<5>);
    r.AddForm("Form95", ShowDisplay<6>);
    r.AddForm("Form96", ShowDisplay<7>);
    r.AddForm("Form97", ShowDisplay<8>);
    r.AddForm("Form98", ShowDisplay<9>);
    r.AddForm("Form99", ShowDisplay<10>);
}

}  // namespace vx
