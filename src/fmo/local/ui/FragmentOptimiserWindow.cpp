/*
 * Shows the session's fragment optimisation form as a window and carries the user's choices back
 * to it. The form holds the state: each toggle, pick or click writes a field or runs a click
 * handler of the form through Act, and Mirror copies the form into the widgets. The form asks for
 * that copy itself through its Changed callback, set by the constructor and cleared by the
 * destructor. ShowTForm150 has to open the form before it builds the window, because the
 * constructor dereferences it at once. Closing during a run only hides the window, so it can
 * outlast the session's hold on the form.
 */
#include "fmo/local/ui/FragmentOptimiserWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/ScreenPlacement.h"
#include "session/ui/NamedWidgets.h"
#include "common/ui/QtText.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

FragmentOptimisationForm* HeldForm(Session& s) { return FragOptForm(s); }

QComboBox* AddCombo(QWidget* parent, QGridLayout* grid, int column, const char* name, const char* labelName,
                    const QString& label, const std::vector<std::string>& items) {
    auto* l = new QLabel(label, parent);
    l->setObjectName(labelName);
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    // The first item makes the combo box select index 0 and signal it. Nothing is connected yet at
    // this point, so the form's stored index is not overwritten.
    for (const auto& t : items) c->addItem(QString::fromStdString(t));
    grid->addWidget(l, 0, column);
    grid->addWidget(c, 1, column);
    return c;
}

}  // namespace

TForm150::TForm150(WindowHost& host)
    : HeldFormWindow<FragmentOptimisationForm>(host, "Form150", "Simple Optimization of FMO Fragment", HeldForm,
                                               ReleaseFragOptForm) {
    // No close box: the definer closes this window with its own.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    FragmentOptimisationForm& f = *Form();
    auto* top = new QVBoxLayout(this);
    // The layout keeps the window at its size hint, so the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);

    freeze_ = new QCheckBox("Freeze Non-Hydrogen", this);
    freeze_->setObjectName("CheckBox7");
    top->addWidget(freeze_);
    AddLabel(this, top, "Label20", "( Fractioning atoms are always freezed during optimization. )");

    auto* combos = new QGridLayout;
    opttol_ = AddCombo(this, combos, 0, "ComboBox17", "Label10", "Opttol 10**-", f.ComboBox17Items);
    basis_ = AddCombo(this, combos, 1, "ComboBox18", "Label19", "Basis Set", f.ComboBox18Items);
    mult_ = AddCombo(this, combos, 2, "ComboBox19", "Label22", "Mult", f.ComboBox19Items);
    mp2_ = new QCheckBox("MP2", this);
    mp2_->setObjectName("CheckBox12");
    // Row 1 puts the check box level with the combo boxes, since row 0 holds their labels.
    combos->addWidget(mp2_, 1, 3);
    top->addLayout(combos);

    // Radio buttons exclude each other among children of one parent. Giving each group a box of
    // its own keeps the cap choice and the mode choice independent.
    auto* capBox = new QGroupBox(" Dangling atoms are capped with ", this);
    capBox->setObjectName("RadioGroup3");
    auto* capRow = new QHBoxLayout(capBox);
    const char* capItems[2] = {"Hydrogen Atom", "CH3 and CONH2 / SCH3"};
    for (int k = 0; k < 2; ++k) {
        caps_[k] = new QRadioButton(capItems[k], capBox);
        caps_[k]->setObjectName(QString("RadioGroup3_%1").arg(k));
        capRow->addWidget(caps_[k]);
    }
    top->addWidget(capBox);

    auto* lower = new QHBoxLayout;
    auto* modeBox = new QGroupBox(" Which to be minimized? ", this);
    modeBox->setObjectName("RadioGroup2");
    auto* modeCol = new QVBoxLayout(modeBox);
    const char* modeItems[3] = {"Single Fragment", "A Range Of Fragments", "All The Fragments"};
    for (int k = 0; k < 3; ++k) {
        mode_[k] = new QRadioButton(modeItems[k], modeBox);
        mode_[k]->setObjectName(QString("RadioGroup2_%1").arg(k));
        modeCol->addWidget(mode_[k]);
    }
    lower->addWidget(modeBox);
    auto* hint = new QVBoxLayout;
    for (const char* t : {"To specify the fragment,", "use [ From Frag.# ] and [ To Frag.# ]", "ComboBox in ",
                          "LS Viewer 1."})
        hint->addWidget(new QLabel(t, this));
    lower->addLayout(hint);
    auto* buttons = new QVBoxLayout;
    execute_ = AddButton(this, buttons, "Button4", "Execute");
    abort_ = AddButton(this, buttons, "Button5", "Abort Next Job");
    lower->addLayout(buttons);
    top->addLayout(lower);
    AddLabel(this, top, "Label21", "----- Do not close this panel while executing job. -----");

    connect(freeze_, &QCheckBox::toggled, this,
            [this](bool on) { Act([&](FragmentOptimisationForm& f) { f.CheckBox7 = on; }); });
    connect(mp2_, &QCheckBox::toggled, this,
            [this](bool on) { Act([&](FragmentOptimisationForm& f) { f.CheckBox12 = on; }); });
    connect(opttol_, &QComboBox::currentIndexChanged, this,
            [this](int i) { Act([&](FragmentOptimisationForm& f) { f.ComboBox17 = i; }); });
    connect(basis_, &QComboBox::currentIndexChanged, this,
            [this](int i) { Act([&](FragmentOptimisationForm& f) { f.ComboBox18 = i; }); });
    connect(mult_, &QComboBox::currentIndexChanged, this,
            [this](int i) { Act([&](FragmentOptimisationForm& f) { f.ComboBox19 = i; }); });
    for (int k = 0; k < 2; ++k)
        connect(caps_[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on) Act([&](FragmentOptimisationForm& f) { f.RadioGroup3 = k; });
        });
    // One click toggles two buttons, and only the one going on may write. Changing from button 0
    // to button 2 signals false from 0 and true from 2, so RadioGroup2 ends as 2 whichever signal
    // comes first.
    for (int k = 0; k < 3; ++k)
        connect(mode_[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on) Act([&](FragmentOptimisationForm& f) { f.RadioGroup2 = k; });
        });
    connect(execute_, &QPushButton::clicked, this,
            [this] { Act([](FragmentOptimisationForm& f) { f.Button4Click(); }); });
    connect(abort_, &QPushButton::clicked, this,
            [this] { Act([](FragmentOptimisationForm& f) { f.Button5Click(); }); });
    // Set once all widgets exist, because Mirror touches each of them. The callback captures this
    // window, so it must not stay in the form after the window is destroyed.
    f.Changed = [this] { Mirror(); };
    // A weak reference lets the destructor reach the form after the session dropped it, without
    // keeping the form alive.
    held_ = host.session().Fmo.Form150;
    MoveToKeptPlace(this, {f.Left, f.Top}, host.session().Ini("WinPos.ini"), "Form150", "F150_L");
    Mirror();
}

// Detaches the window from the form. The weak reference is used instead of Form(), which asks the
// session; lock() gives null when the form is already gone, and then there is no callback left to
// clear.
TForm150::~TForm150() {
    // The form may outlive the window in a run under way, also after the
    // session let it go.
    if (const auto f = held_.lock()) f->Changed = nullptr;
}

// Copies the form into the widgets with their signals blocked, as setChecked and setCurrentIndex
// would otherwise run the connected handlers and write to the form again. Without a form the
// widgets keep what they show.
void TForm150::Mirror() {
    const FragmentOptimisationForm* f = MirroredForm();
    if (!f) return;
    const QSignalBlocker b1(freeze_), b2(mp2_), b3(opttol_), b4(basis_), b5(mult_);
    freeze_->setChecked(f->CheckBox7);
    mp2_->setChecked(f->CheckBox12);
    opttol_->setCurrentIndex(f->ComboBox17);
    basis_->setCurrentIndex(f->ComboBox18);
    mult_->setCurrentIndex(f->ComboBox19);
    for (int k = 0; k < 2; ++k) {
        // This blocker covers one button only. Qt ignores unchecking the checked button of an
        // exclusive group, so in a change from 0 to 1 button 0 goes off only when button 1 is set,
        // with its own blocker already gone. Its signal then carries false, which the handler
        // drops.
        const QSignalBlocker b(caps_[k]);
        caps_[k]->setChecked(f->RadioGroup3 == k);
    }
    for (int k = 0; k < 3; ++k) {
        const QSignalBlocker b(mode_[k]);
        mode_[k]->setChecked(f->RadioGroup2 == k);
    }
    ShowWaitsFor(execute_, f->Button4Enabled, Q(f->ExecuteWhy()));
    ShowWaitsFor(abort_, f->Button5Enabled, f->AbortWhy);
}

// Stores the place in the form first, while the window is still shown, in both ways of closing.
// Without a run the base class does the closing; with one, the window object stays so that the run
// can come back to it.
void TForm150::closeEvent(QCloseEvent* e) {
    if (FragmentOptimisationForm* f = Form()) {
        f->Top = y();
        f->Left = x();
        if (f->Running) {
            // The run under way holds the form; it stops after its job and
            // the window closes when the run returns to it.
            host_.Guarded([&] { f->FormClose(); });
            hide();
            // A close event arrives accepted; ignoring it keeps Qt from finishing the close after
            // this return.
            e->ignore();
            return;
        }
    }
    HeldFormWindow<FragmentOptimisationForm>::closeEvent(e);
}

// Keeps to one window per host, found by its object name among the host's direct children. A
// window without a form is one closed during a run: it is neither shown again nor joined by a
// second one, and the user is told in the log. Only when no window is found are the form and then
// the window made, in that order.
void ShowTForm150(WindowHost& host) {
    Session& s = host.session();
    if (auto* w = host.HostWidget()->findChild<TForm150*>("Form150", Qt::FindDirectChildrenOnly)) {
        if (!FragOptForm(s)) {
            // Closed during a run: it goes when the run's current job ends.
            s.log.Add("Simple Optimization of FMO Fragment closes after the job under way.");
            return;
        }
        w->show();
        w->raise();
        return;
    }
    OpenFragOptForm(s);
    auto* w = new TForm150(host);
    w->show();
    w->raise();
}

}  // namespace vx
