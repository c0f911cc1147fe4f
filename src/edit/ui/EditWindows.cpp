/*
 * Builds the tool windows of the edit modes and registers them by form name. The session holds the
 * state: a control passes its change to a core handler, and Mirror copies the state back to the
 * widgets. Form13, Form17 and Form19 are kept windows that follow the Visible flag of their state,
 * while Form41 is shown directly. Mirror blocks signals where writing to a widget would otherwise
 * run a handler again.
 */
#include "edit/ui/EditWindows.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "edit/AnglePanel.h"
#include "edit/AtomEditForms.h"
#include "edit/EditModes.h"
#include "edit/EditToolBox.h"
#include "edit/ui/ReassignAtomNumbersWindow.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

namespace {

const QColor kFormColour(240, 240, 240);

// The id serves twice: as the number in the object name and as the value that the group's click
// handler passes to the core.
QRadioButton* AddRadio(QWidget* parent, QButtonGroup* group, const QString& text, int id) {
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString("RadioButton%1").arg(id));
    group->addButton(r, id);
    return r;
}

}  // namespace

// A closed window has to survive, because ShowKept looks it up by name and shows the same object
// again.
KeptToolWindow::KeptToolWindow(WindowHost& host, const char* formName, const QString& caption)
    : ToolWindow(host, formName, caption, kFormColour) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// Acts only when the flag and the window differ. Mirror can therefore run often without raising a
// window that is already up.
void KeptToolWindow::MirrorVisible(bool visible) {
    if (visible && !isVisible()) {
        show();
        raise();
    } else if (!visible && isVisible()) {
        hide();
    }
}

// ---- Change Atom ----------------------------------------------------------------

TForm13::TForm13(WindowHost& host) : KeptToolWindow(host, "Form13", "Change Atom") {
    auto* top = new QVBoxLayout(this);
    buttons_ = new QButtonGroup(this);
    auto* grid = new QGridLayout;
    // Rows: H C N O / Si P S / F Cl Br I / X with its box.
    const int rowOf[12] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 3};
    // Read together with rowOf: entry 7 goes to row 2, column 0, and entry 11 to row 3, column 0,
    // which leaves column 1 of that row for the edit box.
    const int colOf[12] = {0, 1, 2, 3, 0, 1, 2, 0, 1, 2, 3, 0};
    // The length is passed along with the data, so the text need not end in a zero byte. The ids
    // run from 1 to 12.
    for (int k = 0; k < 12; ++k)
        grid->addWidget(AddRadio(this, buttons_, QString::fromUtf8(kChangeAtomButtons[size_t(k)].data(),
                                                                   int(kChangeAtomButtons[size_t(k)].size())),
                                 k + 1),
                        rowOf[k], colOf[k]);
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName("Edit1");
    edit1_->setFixedWidth(40);
    grid->addWidget(edit1_, 3, 1);
    top->addLayout(grid);
    auto* label1 = new QLabel("Specify X if MO calculation executed.", this);
    label1->setObjectName("Label1");
    top->addWidget(label1);
    top->addLayout(ApplyCancelRow([this] { ChangeAtomApply(host_.session()); },
                                  [this] { ChangeAtomCancel(host_.session()); }));
    OnChosen(buttons_, this, [this](int id) { Run([&] { ChangeAtomRadioClick(host_.session(), id); }); });
    // Each keystroke goes straight to the session, so the state already holds the text when Apply
    // is pressed.
    connect(edit1_, &QLineEdit::textChanged, this,
            [this](const QString& t) { host_.session().ChangeAtom.Edit1 = t.toStdString(); });
    Mirror();
}

// The visible flag comes last, so the window appears with its contents already up to date. The
// blocker keeps setText from writing the text back into the state it was just read from.
void TForm13::Mirror() {
    const ChangeAtomState& f = host_.session().ChangeAtom;
    CheckOnly(buttons_, f.CheckedButton);
    const QSignalBlocker block(edit1_);
    if (edit1_->text() != QString::fromStdString(f.Edit1)) edit1_->setText(QString::fromStdString(f.Edit1));
    MirrorVisible(f.Visible);
}

// Closing goes through the core handler, and FormClosed then answers from the session's flag
// rather than from the widget.
void TForm13::FormClose() { ChangeAtomClose(host_.session()); }
bool TForm13::FormClosed() const { return !host_.session().ChangeAtom.Visible; }

// A plain function, so that it can serve both as the template argument of ShowKept and as a
// start-up entry.
QWidget* CreateTForm13(WindowHost& host) { return new TForm13(host); }

// ---- Move Atom -------------------------------------------------------------------

TForm19::TForm19(WindowHost& host) : KeptToolWindow(host, "Form19", "Move Atom") {
    auto* top = new QVBoxLayout(this);
    auto* label4 = new QLabel("Adjust the position of the selected atom", this);
    label4->setObjectName("Label4");
    top->addWidget(label4);
    auto* grid = new QGridLayout;
    const char* axes[3] = {"X", "Y", "Z"};
    // The index k is captured by value for each bar, so bars 0, 1 and 2 report X, Y and Z and
    // match ScrollBar[k] in Mirror.
    for (int k = 0; k < 3; ++k)
        bars_[size_t(k)] = AddBarRow(grid, k, axes[k], k + 1, 1,
                                     [this, k](int v) { MoveAtomBarChange(host_.session(), k, v); });
    top->addLayout(grid);
    auto* label5 = new QLabel("--- View along ---", this);
    label5->setObjectName("Label5");
    top->addWidget(label5);
    auto* views = new QButtonGroup(this);
    auto* viewGrid = new QGridLayout;
    const char* texts[6] = {"X axis", "Y axis", "Z axis", "-X axis", "-Y axis", "-Z axis"};
    // Three to a row, so each negative direction stands below its positive one: k = 4, the -Y
    // axis, goes to row 1, column 1 with id 5.
    for (int k = 0; k < 6; ++k) viewGrid->addWidget(AddRadio(this, views, texts[k], k + 1), k / 3, k % 3);
    top->addLayout(viewGrid);
    // The group is not kept in a member because Mirror does not set the chosen view; the window
    // owns it as its parent.
    OnChosenOrClicked(views, this, [this](int id) { Run([&] { MoveAtomViewAlong(host_.session(), id); }); });
    top->addLayout(ApplyCancelRow([this] { MoveAtomApply(host_.session()); },
                                  [this] { MoveAtomCancel(host_.session()); }));
    Mirror();
}

void TForm19::Mirror() {
    const MoveAtomState& f = host_.session().MoveAtom;
    for (size_t k = 0; k < 3; ++k) MirrorBar(bars_[k], f.ScrollBar[k]);
    MirrorVisible(f.Visible);
}

void TForm19::FormClose() { MoveAtomClose(host_.session()); }
bool TForm19::FormClosed() const { return !host_.session().MoveAtom.Visible; }

QWidget* CreateTForm19(WindowHost& host) { return new TForm19(host); }

// ---- Angle / Length Modification Panel ----------------------------------------------

TForm17::TForm17(WindowHost& host) : KeptToolWindow(host, "Form17", "Angle / Length Modification Panel") {
    auto* top = new QVBoxLayout(this);
    // Holds the window at the size its layout asks for, so the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    auto* diff = new QLabel("Differentials", this);
    diff->setObjectName("Label5");
    grid->addWidget(diff, 0, 2);
    angle_ = AddBarRow(grid, 1, "Bond, Dihedral\nor Rotation Angle", 1, 10,
                       [this](int v) { AnglePanelScrollBar1Change(host_.session(), v); });
    grid->addWidget(new QLabel("degrees", this), 1, 3);
    length_ = AddBarRow(grid, 2, "Bond Length or\nInteratomic Distance", 2, 10,
                        [this](int v) { AnglePanelScrollBar2Change(host_.session(), v); });
    grid->addWidget(new QLabel("Angstrom", this), 2, 3);
    // The two differentials are changed with the bars only; the boxes beside them just show the
    // values.
    angle_.Edit->setReadOnly(true);
    length_.Edit->setReadOnly(true);
    top->addLayout(grid);
    auto* current = new QHBoxLayout;
    current->addWidget(new QLabel("Current Value", this));
    edit3_ = new QLineEdit(this);
    edit3_->setObjectName("Edit3");
    edit3_->setReadOnly(true);
    current->addWidget(edit3_);
    fine_ = new QCheckBox("Fine adjustment", this);
    fine_->setObjectName("CheckBox1");
    current->addWidget(fine_);
    top->addLayout(current);
    top->addLayout(ApplyCancelRow([this] { ExecApply(host_.session()); },
                                  [this] { AnglePanelCancel(host_.session()); }));
    // The toggled signal also fires when code changes the box, which is why Mirror blocks it.
    connect(fine_, &QCheckBox::toggled, this,
            [this](bool on) { Run([&] { AnglePanelFineAdjustment(host_.session(), on); }); });
    Mirror();
}

// Edit3 has no handler connected here and needs no blocker. The check box does, since setChecked
// would otherwise run AnglePanelFineAdjustment in the middle of mirroring.
void TForm17::Mirror() {
    const AnglePanelState& f = host_.session().AnglePanel;
    MirrorBar(angle_, f.ScrollBar1);
    MirrorBar(length_, f.ScrollBar2);
    if (edit3_->text() != QString::fromStdString(f.Edit3)) edit3_->setText(QString::fromStdString(f.Edit3));
    const QSignalBlocker block(fine_);
    fine_->setChecked(f.CheckBox1);
    MirrorVisible(f.Visible);
}

void TForm17::FormClose() { AnglePanelClose(host_.session()); }
bool TForm17::FormClosed() const { return !host_.session().AnglePanel.Visible; }

QWidget* CreateTForm17(WindowHost& host) { return new TForm17(host); }

// ---- the edit tool box -------------------------------------------------------------

TForm41::TForm41(WindowHost& host) : ToolWindow(host, "Form41", "Edit Tool Box", kFormColour) {
    const Session& s = host.session();
    // The setting is read while the window is being built, so it has to be in the session before
    // that.
    setWindowFlag(Qt::WindowStaysOnTopHint, s.Modes.ToolBoxOnTop);
    auto* top = new QVBoxLayout(this);
    auto* label1 = new QLabel("--- Edit Tool Box ---", this);
    label1->setObjectName("Label1");
    top->addWidget(label1, 0, Qt::AlignHCenter);
    auto* reset = new QPushButton("Reset Radio Buttons", this);
    reset->setObjectName("Button1");
    top->addWidget(reset);
    auto* box = new QGroupBox(this);
    box->setObjectName("RadioGroup1");
    auto* list = new QVBoxLayout(box);
    entries_ = new QButtonGroup(this);
    // These ids start at 0, unlike those of the radio buttons above, and are the values that
    // ToolBoxItemIndex is matched against in Mirror. The lines before 4, 6 and 9 divide the
    // entries into 0 to 3, 4 to 5, 6 to 8, and 9 onwards.
    for (int k = 0; k < kToolBoxEntries; ++k) {
        // Thin panels between the atom, bond, group and substituent entries.
        if (k == 4 || k == 6 || k == 9) {
            auto* line = new QFrame(box);
            line->setFrameShape(QFrame::HLine);
            list->addWidget(line);
        }
        const std::string_view text = kToolBoxTexts[size_t(k)];
        auto* r = new QRadioButton(QString::fromUtf8(text.data(), int(text.size())), box);
        r->setObjectName(QString("Entry%1").arg(k));
        entries_->addButton(r, k);
        list->addWidget(r);
    }
    top->addWidget(box);
    connect(reset, &QPushButton::clicked, this, [this] { Run([&] { EditToolBoxResetClick(host_.session()); }); });
    OnChosenOrClicked(entries_, this, [this](int id) { Run([&] { EditToolBoxEntryClick(host_.session(), id); }); });
    // Opens the box at the position held in the session; FormClose hands the current position to
    // the core.
    move(s.Modes.ToolBoxLeft, s.Modes.ToolBoxTop);
    Mirror();
}

void TForm41::Mirror() { CheckOnly(entries_, host_.session().Modes.ToolBoxItemIndex); }

// The position goes as top, then left, so y() comes before x().
void TForm41::FormClose() { EditToolBoxClose(host_.session(), y(), x()); }
bool TForm41::FormClosed() const { return !EditToolBoxOpen(host_.session()); }

// ---- showing them ------------------------------------------------------------------

namespace {

// A kept window is found (or, before the start-up list ran, created) and
// shows itself as its form says.
template <QWidget* (*Create)(WindowHost&)>
void ShowKept(WindowHost& host, const char* formName) {
    // Only direct children of the host are searched, by the name given to the constructor. The
    // cast below holds because each Create function used with this template returns a
    // KeptToolWindow; one that returned another kind of window would break it.
    auto* w = host.HostWidget()->findChild<KeptToolWindow*>(formName, Qt::FindDirectChildrenOnly);
    if (!w) w = static_cast<KeptToolWindow*>(Create(host));
    // There is no show() here: Mirror brings the window up only if its state says Visible, so the
    // core has to set that flag before it asks for the form.
    w->Mirror();
}

// This window has no Visible flag to mirror, so it is shown and raised explicitly, also when it is
// already open.
void ShowTForm41(WindowHost& host) {
    auto* w = host.HostWidget()->findChild<TForm41*>("Form41", Qt::FindDirectChildrenOnly);
    if (!w) w = new TForm41(host);
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace

// The names must equal those passed to the window constructors. With a different name ShowKept
// would not find the existing window and would create another on each call. Form41 and Form63 are
// not start-up forms; they are created when first asked for.
void RegisterEditWindows(WindowRegistry& r) {
    r.AddForm("Form13", [](WindowHost& h) { ShowKept<CreateTForm13>(h, "Form13"); });
    r.AddForm("Form19", [](WindowHost& h) { ShowKept<CreateTForm19>(h, "Form19"); });
    r.AddForm("Form17", [](WindowHost& h) { ShowKept<CreateTForm17>(h, "Form17"); });
    r.AddForm("Form41", ShowTForm41);
    r.AddForm("Form63", ShowTForm63);
    r.AddStartupForm("Form13", CreateTForm13);
    r.AddStartupForm("Form17", CreateTForm17);
    r.AddStartupForm("Form19", CreateTForm19);
}

// Windows not created yet are skipped. Since Mirror also applies the Visible flag, this call can
// show or hide the three kept windows as well as refresh them.
void MirrorEditForms(WindowHost& host) {
    for (const char* name : {"Form13", "Form17", "Form19", "Form41"})
        if (auto* w = host.HostWidget()->findChild<ToolWindow*>(name, Qt::FindDirectChildrenOnly)) w->Mirror();
}

}  // namespace vx
