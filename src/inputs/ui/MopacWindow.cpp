#include "inputs/ui/MopacWindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gamess/ui/GeometryTable.h"
#include "session/Session.h"
#include "common/ui/QtText.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/ScreenPlacement.h"

namespace vx {

namespace {

MopacForm* HeldForm61(Session& s) { return s.Outside.Form61.get(); }

MopacKeywordsForm* HeldForm62(Session& s) { return s.Outside.Form61 ? s.Outside.Form61->Form62.get() : nullptr; }

void ReleaseForm62(Session& s) {
    if (s.Outside.Form61) s.Outside.Form61->ReleaseKeywordsForm();
}

}  // namespace

TForm61::TForm61(WindowHost& host)
    : HeldFormWindow(host, "Form61", "MOPAC Input Options", HeldForm61, ReleaseMopacForm),
      binder_([this](const std::function<void(FormEvents&)>& event) {
          Act([&](MopacForm& f) { event(f); });
      }) {
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    MopacForm* form = Form();
    if (form) {
        form->FormCreate(logicalDpiY());
        form->JobStarted = [this] {
            Mirror();
            repaint();
        };
    }
    auto* top = new QVBoxLayout(this);
    auto* lines = new QGridLayout;
    top->addLayout(lines);
    auto* zrow = new QHBoxLayout;
    top->addLayout(zrow);
    QGridLayout* zslots[3] = {BinderSlot(this, zrow), BinderSlot(this, zrow), BinderSlot(this, zrow)};
    zrow->addStretch();

    auto* legend = new QHBoxLayout;
    legend->addWidget(new QLabel("Geometry", this));
    legend->addSpacing(12);
    AddGeometryLegend(this, legend, {"NA", "NB", "NC"}, "dihedral");
    top->addLayout(legend);

    grid_ = AddGeometryTable<MopacForm>(this, top, MopacGrid::ColCount,
                                        [this](const std::function<void(MopacForm&)>& h) { Act(h); });

    auto* memos = new QHBoxLayout;
    top->addLayout(memos);
    QGridLayout* memoSlots[2] = {BinderSlot(this, memos, 1), BinderSlot(this, memos, 1)};
    auto* bottom = new QHBoxLayout;
    top->addLayout(bottom);
    QGridLayout* nameSlot = BinderSlot(this, bottom);
    QGridLayout* runSlot = BinderSlot(this, bottom);
    QGridLayout* buttonSlot = BinderSlot(this, bottom);
    if (form)
        for (const ControlEntry& e : form->Controls()) {
            const std::string& n = e.Control->Name;
            QGridLayout* g = n == "CheckBox1"     ? zslots[0]
                             : n == "Button6"     ? zslots[1]
                             : n == "Button3"     ? zslots[2]
                             : n == "Memo1"       ? memoSlots[0]
                             : n == "Memo2"       ? memoSlots[1]
                             : n == "Edit4" || n == "Button4" ? nameSlot
                             : n == "RadioGroup1" ? runSlot
                             : n == "Button1" || n == "Button2" ? buttonSlot
                                                  : lines;
            binder_.Add(e, g);
        }
    // The keyword, title and information lines take the window's width.
    for (const char* name : {"Edit1", "Edit2", "Edit3"})
        if (auto* edit = findChild<QLineEdit*>(name)) edit->setMaximumWidth(QWIDGETSIZE_MAX);
    if (auto* edit = findChild<QLineEdit*>("Edit4")) edit->setMaximumWidth(160);
    for (const char* name : {"Memo1", "Memo2"})
        if (auto* memo = findChild<QPlainTextEdit*>(name)) memo->setMaximumHeight(60);
    Mirror();
    // As tall as the room below the main window's menu bar, where its
    // controls fit there (the geometry table scrolls): it opens off the bar.
    QSize size = sizeHint().expandedTo(QSize(600, 640));
    const QRect area = MainWindowScreen(host.HostWidget())->availableGeometry();
    if (const auto below = HeightBelowMenuBar(host.HostWidget(), area);
        below && *below < size.height() && *below >= minimumSizeHint().height())
        size.setHeight(*below);
    resize(size);
}

void TForm61::MirrorGrid(const MopacForm& f) {
    MirrorGeometryTable(grid_, f.StringGrid1, {Qt::ItemIsEnabled | Qt::ItemIsSelectable, false, 3, 10});
}

void TForm61::Mirror() {
    MopacForm* f = MirroredForm();
    if (!f) return;
    setWindowTitle(Q(f->Caption));
    binder_.Mirror(palette().color(QPalette::WindowText));
    MirrorGrid(*f);
}

void TForm61::closeEvent(QCloseEvent* e) {
    MopacForm* f = Form();
    if (f && f->JobRunning) {
        host_.Guarded([&] { f->FormClose(); });  // logs why it stays
        e->ignore();
        return;
    }
    HeldFormWindow::closeEvent(e);
}

TForm62::TForm62(WindowHost& host, QWidget* owner)
    : HeldFormWindow(host, "Form62", "MOPAC Custom Keywords", HeldForm62, ReleaseForm62) {
    // Owned by the MOPAC window: it goes when that window goes.
    if (owner) setParent(owner, windowFlags());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    auto* top = new QVBoxLayout(this);
    auto* hint = new QHBoxLayout;
    hint->setSpacing(0);
    auto* l1 = new QLabel("Please edit ", this);
    l1->setObjectName("Label1");
    auto* l2 = new QLabel("Vexil.ini ", this);
    l2->setObjectName("Label2");
    l2->setStyleSheet("QLabel { color: red; font-weight: bold; }");
    auto* l3 = new QLabel("to define your own custom keywords.", this);
    l3->setObjectName("Label3");
    hint->addWidget(l1);
    hint->addWidget(l2);
    hint->addWidget(l3);
    hint->addStretch();
    top->addLayout(hint);
    auto* box = new QGroupBox(this);
    box->setObjectName("RadioGroup1");
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    sets_ = new QButtonGroup(this);
    if (const MopacKeywordsForm* f = Form())
        for (int k = 0; k < int(f->RadioGroup1.Items.size()); ++k) {
            auto* number = new QLabel(QString("[%1]").arg(k + 1), box);
            number->setObjectName(QString("Number%1").arg(k + 1));
            auto* r = new QRadioButton(Q(f->RadioGroup1.Items[size_t(k)]), box);
            r->setObjectName(QString("RadioGroup1_%1").arg(k));
            sets_->addButton(r, k);
            grid->addWidget(number, k, 0);
            grid->addWidget(r, k, 1);
        }
    grid->setColumnStretch(1, 1);
    top->addWidget(box);
    OnChosenOrClicked(sets_, this, [this](int k) {
        Act([&](MopacKeywordsForm& f) { f.RadioGroup1Click(k); });
    });
    Mirror();
    setFixedSize(std::max(sizeHint().width(), 420), sizeHint().height());
}

void TForm62::Mirror() {
    const MopacKeywordsForm* f = MirroredForm();
    if (!f) return;
    const QSignalBlocker block(sets_);
    if (QAbstractButton* b = sets_->button(f->RadioGroup1.ItemIndex)) b->setChecked(true);
}

void ShowTForm61(WindowHost& host) {
    if (!host.session().Outside.Form61) return;
    auto* w = new TForm61(host);
    w->show();
    w->raise();
}

void ShowTForm62(WindowHost& host) {
    if (!HeldForm62(host.session())) return;
    QWidget* owner = host.HostWidget()->findChild<QWidget*>("Form61", Qt::FindDirectChildrenOnly);
    auto* w = new TForm62(host, owner);
    w->show();
    w->raise();
}

}  // namespace vx
