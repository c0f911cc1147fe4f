/*
 * Lays out the controls of the local structure definer in titled boxes over three columns and
 * keeps them in step with the form. The form supplies its controls as a list; the constructor
 * walks it once, creates each box when first needed and gives the control to the binder, which
 * passes user events to the form through Act and is refreshed by Mirror. The three bar rows are
 * not taken from that list but placed next to particular controls of it. Closing runs in a fixed
 * order: the dependent windows, then the form, then the session's hold on it.
 */
#include "fmo/local/ui/LocalDefinerWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <map>

#include "edit/ui/EditMeasurePanel.h"
#include "render/LocalStructureViewers.h"
#include "session/Session.h"
#include "session/ui/ScreenPlacement.h"

namespace vx {

namespace {

// Uses close() and not hide(), so that the window's own closeEvent runs; Form150, for one, records
// its place there. Without a host widget or a window of that name nothing happens.
void CloseChild(WindowHost& host, const char* name) {
    if (QWidget* parent = host.HostWidget())
        if (QWidget* w = parent->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)) w->close();
}

}  // namespace

TForm105::TForm105(WindowHost& host)
    : HeldFormWindow<LocalDefinerForm>(host, "Form105", "Local Structure Definer", DefinerForm, ReleaseLocalDefiner),
      binder_([this](const std::function<void(FormEvents&)>& ev) { Act([&](LocalDefinerForm& f) { ev(f); }); }) {
    LocalDefinerForm& f = *Form();
    // Three columns, short enough for a laptop screen: the four structures
    // two by two and the mode; the display options and the edit panel; the
    // fragment edits, FMO / FDD and the PDB export.
    auto* columns = new QHBoxLayout(this);
    auto* first = new QVBoxLayout;
    auto* pairs = new QGridLayout;
    first->addLayout(pairs);
    auto* second = new QVBoxLayout;
    auto* third = new QVBoxLayout;
    for (QVBoxLayout* c : {first, second, third}) columns->addLayout(c);
    QVBoxLayout* top = second;
    std::map<std::string, QGridLayout*> grids;
    // Returns the layout of the named box, making the box at the first request. The order of the
    // form's control list therefore decides the order of boxes within a column. A new box name
    // needs an entry in titles, because at() throws for an unknown one.
    auto grid = [&](const std::string& box) {
        if (auto it = grids.find(box); it != grids.end()) return it->second;
        static const std::map<std::string, const char*> titles = {
            {"LS1", ""}, {"LS2", ""}, {"LS3", ""}, {"LS4", ""}, {"Mode", ""},
            {"Display", " Display "}, {"Fragment", " Fragment Property "}, {"FDD", " FMO / FDD "}, {"Save", ""}};
        auto* g = new QGroupBox(QString::fromUtf8(titles.at(box)), this);
        auto* l = new QGridLayout(g);
        if (box.starts_with("LS")) {
            // Fills two by two from the digit: "LS2" gives n = 1, row 0 and column 1; "LS3" gives
            // n = 2, row 1 and column 0.
            const int n = box[2] - '1';
            pairs->addWidget(g, n / 2, n % 2);
        } else if (box == "Mode") {
            first->addWidget(g);
            first->addStretch();
        } else if (box == "Display") {
            second->addWidget(g);
        } else {
            third->addWidget(g);
        }
        grids[box] = l;
        return l;
    };
    for (const ControlEntry& e : f.Controls()) {
        // The two distance rows go in before Button10 is added, so they stand above it. rowCount()
        // is asked again for the second row, which puts it below the first. The code after the
        // loop and Mirror use all three bar rows, so the list must contain both Button10 and
        // CheckBox10.
        if (e.Box == "FDD" && e.Control == &f.Button10) {
            QGridLayout* g = grid("FDD");
            minDist_ = AddBarRow(g, g->rowCount(), "Min Dist.", 2, 10,
                                 [this](int v) { Act([&](LocalDefinerForm& d) { d.SetBar(d.ScrollBar2, v); }); });
            maxDist_ = AddBarRow(g, g->rowCount(), "Max Dist.", 3, 10,
                                 [this](int v) { Act([&](LocalDefinerForm& d) { d.SetBar(d.ScrollBar3, v); }); });
        }
        binder_.Add(e, grid(e.Box));
        // Here the control has already been added, so the alpha row follows its check box.
        if (e.Control == &f.CheckBox10) {
            QGridLayout* g = grid("Display");
            alpha_ = AddBarRow(g, g->rowCount(), "Alpha Value", 1, 10,
                               [this](int v) { Act([&](LocalDefinerForm& d) { d.SetBar(d.ScrollBar1, v); }); });
        }
    }
    // The four structures' boxes share their captions: each is named with
    // its structure's number too.
    for (int n = 1; n <= 4; ++n)
        if (auto* sync = findChild<QWidget*>(QString::fromStdString(f.SyncBox(n).Name)))
            sync->setAccessibleName(QString("Sync. local structure %1").arg(n));
    // Boxes 1 to 8 and 9 to 16 each give two to every structure. k = 3 gives 2 % 8 / 2 + 1 = 2, k
    // = 9 gives 0 / 2 + 1 = 1, and k = 16 gives 7 / 2 + 1 = 4.
    for (int k = 1; k <= 16; ++k)
        if (auto* range = findChild<QWidget*>(QString::fromStdString(f.ComboBox(k).Name)))
            range->setAccessibleName(QString("%1 of local structure %2")
                                         .arg(QString::fromStdString(f.ComboBox(k).Caption))
                                         .arg((k - 1) % 8 / 2 + 1));
    // The bars' display boxes carry the form's names.
    alpha_.Edit->setObjectName("Edit8");
    minDist_.Edit->setObjectName("Edit10");
    maxDist_.Edit->setObjectName("Edit11");
    panel_ = new EditMeasurePanel(
        host, [](Session& s) -> ModePanel& { return s.Modes.DefinerPanel; }, {"Edit3", "Edit4", "Edit5", "Edit6"},
        "Label18", "Button3", this);
    // Wrapped labels and the width limit keep the hosted panel from stretching the middle column.
    for (QLabel* l : panel_->findChildren<QLabel*>()) l->setWordWrap(true);
    panel_->setMaximumWidth(300);
    second->addWidget(panel_);
    top->addStretch();
    third->addStretch();
    Mirror();
}

void TForm105::Mirror() {
    LocalDefinerForm* f = MirroredForm();
    if (!f) return;
    binder_.Mirror(palette().color(QPalette::WindowText));
    MirrorBar(alpha_, f->ScrollBar1);
    MirrorBar(minDist_, f->ScrollBar2);
    MirrorBar(maxDist_, f->ScrollBar3);
    panel_->Mirror();
    // A request made by the form and served once. The flag is cleared before hiding, so later
    // mirrors leave the window alone if it is shown again. Hiding does not run its closeEvent.
    if (f->HideForm150) {
        f->HideForm150 = false;
        if (QWidget* parent = host_.HostWidget())
            if (QWidget* w = parent->findChild<QWidget*>("Form150", Qt::FindDirectChildrenOnly)) w->hide();
    }
}

// The dependent windows close first, while the form and the session's hold on it still exist. The
// form then receives the frame's place, top before left, and is released last; f must not be used
// after that.
void TForm105::FormClose() {
    Session& s = host_.session();
    for (int n = 1; n <= kLocalViewers; ++n)
        if (LocalViewerOpen(s, n)) CloseChild(host_, LocalViewerFormName(n));
    CloseChild(host_, "Form150");
    if (LocalDefinerForm* f = Form()) {
        const QRect g = frameGeometry();
        f->FormClose(g.top(), g.left());
    }
    ReleaseLocalDefiner(s);
}

// Opens the form before anything else, since the constructor needs it. A window of this name that
// is no longer visible is passed over and a new one is built; a visible one is only raised.
void ShowTForm105(WindowHost& host) {
    Session& s = host.session();
    OpenLocalDefiner(s);
    if (QWidget* parent = host.HostWidget())
        if (auto* open = parent->findChild<TForm105*>("Form105", Qt::FindDirectChildrenOnly); open && open->isVisible()) {
            open->raise();
            return;
        }
    auto* w = new TForm105(host);
    const ViewerPlace p = ReadDefinerPlace(s.Ini("MultiDisp.ini"), s.Fmo.LSVOpeningViewer);
    MoveToKeptPlace(w, {p.Left, p.Top}, s.Ini("MultiDisp.ini"), "LSDefiner", "LSDefiner_L");
    w->show();
}

}  // namespace vx
