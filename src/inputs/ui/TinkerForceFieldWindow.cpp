/*
 * Builds the TINKER input window and moves data between its widgets and its form object. Typed
 * texts and choices go straight into the form's fields; the two file edits and the force field
 * also run a form handler and then refresh this window alone. The push buttons go through Act,
 * which hands the form the session and has the host mirror its windows. The constructor leaves the
 * widgets without the form's values, so Mirror has to run before the window is shown.
 */
#include "inputs/ui/TinkerForceFieldWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/ui/QtText.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WaitsFor.h"

namespace vx {

// Adapts handlers that need the session to Run, which takes a function without arguments. The
// edits and choices bypass it because their handlers work on the form alone.
void TForm60::Act(const std::function<void(Session&)>& handler) {
    Run([&] { handler(host_.session()); });
    host_.MirrorWindows();
}

namespace {

// A group box of radio buttons "<name>_<k>" in `columns` columns.
QButtonGroup* TffRadioGroup(QWidget* parent, QBoxLayout* into, const char* name, const char* caption,
                            std::initializer_list<const char*> items, int columns) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    auto* grid = new QGridLayout(box);
    auto* group = new QButtonGroup(parent);
    int k = 0;
    for (const char* item : items) {
        auto* r = new QRadioButton(item, box);
        r->setObjectName(QString("%1_%2").arg(name).arg(k));
        // Fills row by row: with 3 columns the items 0, 1, 2 share row 0, with 1 column they stand
        // in rows 0, 1, 2.
        grid->addWidget(r, k / columns, k % columns);
        // The button's id is its position in the list. The form stores this number and Mirror
        // looks the button up by it, so reordering the items changes what a stored number means.
        // The increment comes last, as name and cell use the same k.
        group->addButton(r, k++);
    }
    into->addWidget(box);
    return group;
}

}  // namespace

TForm60::TForm60(WindowHost& host) : ToolWindow(host, "Form60", kTinkerFFCaption, QColor()) {
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    // Fills one grid row with two stacked labels, an edit and a Browse button. The edit is handed
    // back through the member pointer passed by reference, because Mirror needs it later; the
    // button is just returned, as it is needed only for its connection below.
    const auto fileRow = [&](int row, const char* label, const char* record, QLineEdit*& edit, const char* editName,
                             const char* buttonName) {
        auto* labels = new QVBoxLayout;
        labels->addWidget(new QLabel(label, this));
        labels->addWidget(new QLabel(record, this));
        grid->addLayout(labels, row, 0);
        edit = new QLineEdit(this);
        edit->setObjectName(editName);
        edit->setMinimumWidth(420);
        grid->addWidget(edit, row, 1);
        auto* browse = new QPushButton("Browse", this);
        browse->setObjectName(buttonName);
        // Both buttons read "Browse", so the accessible name tells them apart, as in "Browse for
        // PDB1".
        browse->setAccessibleName(QString("Browse for %1").arg(label));
        grid->addWidget(browse, row, 2);
        return browse;
    };
    auto* browse1 = fileRow(0, "PDB1", "( ATOM  record )", edit1_, "Edit1", "Button1");
    auto* browse2 = fileRow(1, "PDB2", "(HETATM / CONECT )", edit2_, "Edit2", "Button2");
    auto* pdb2Note = new QLabel(QString("PDB2: ") + kTinkerFFPdb2Note, this);
    pdb2Note->setObjectName("Pdb2Note");
    grid->addWidget(pdb2Note, 2, 1, 1, 2);

    auto* middle = new QHBoxLayout;
    top->addLayout(middle);
    forceFields_ = TffRadioGroup(this, middle, "RadioGroup1", " Force Fields ", {"AMBER99", "CHARMM27", "OPLSAAL"}, 1);
    auto* right = new QVBoxLayout;
    middle->addLayout(right);
    auto* baseRow = new QHBoxLayout;
    baseRow->addWidget(new QLabel("Base File Name: ", this));
    edit3_ = new QLineEdit(this);
    edit3_->setObjectName("Edit3");
    baseRow->addWidget(edit3_);
    right->addLayout(baseRow);
    optimisers_ = TffRadioGroup(this, right, "RadioGroup2", " INKER executables for optimization ",
                                {"minimize", "newton", "optimize"}, 3);
    freeze_ = new QCheckBox("Freeze Non-Hydrogen Atom", this);
    freeze_->setObjectName("CheckBox1");
    right->addWidget(freeze_);

    // Created without a text: the caption depends on the form and is set by Mirror, as is the hint
    // below it.
    make_ = new QPushButton(this);
    make_->setObjectName("Button3");
    top->addWidget(make_);
    makeHint_ = new QLabel(this);
    makeHint_->setObjectName("Button3Hint");
    makeHint_->setWordWrap(true);
    top->addWidget(makeHint_);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Button4");
    closeRow->addWidget(close);
    top->addLayout(closeRow);

    connect(edit1_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The text has to be in the form before Edit1Change runs, as the handler gets no argument.
        // Mirror then shows what it changed, such as the Make button's state.
        Form.Edit1 = t.toStdString();
        Form.Edit1Change();
        Mirror();
    });
    connect(edit2_, &QLineEdit::textChanged, this, [this](const QString& t) {
        Form.Edit2 = t.toStdString();
        Form.Edit2Change();
        Mirror();
    });
    // Only stores the name; no handler runs, so there is nothing to mirror.
    connect(edit3_, &QLineEdit::textChanged, this, [this](const QString& t) { Form.Edit3 = t.toStdString(); });
    // Choosing a force field, also the chosen one again, names the files after it.
    OnChosenOrClicked(forceFields_, this, [this](int id) {
        Form.RadioGroup1 = id;
        Form.RadioGroup1Click();
        Mirror();
    });
    OnChosen(optimisers_, this, [this](int id) { Form.RadioGroup2 = id; });
    connect(freeze_, &QCheckBox::toggled, this, [this](bool on) { Form.CheckBox1 = on; });
    connect(browse1, &QPushButton::clicked, this, [this] { Act([this](Session& s) { Form.Button1Click(s); }); });
    connect(browse2, &QPushButton::clicked, this, [this] { Act([this](Session& s) { Form.Button2Click(s); }); });
    connect(make_, &QPushButton::clicked, this, [this] { Act([this](Session& s) { Form.Button3Click(s); }); });
    connect(close, &QPushButton::clicked, this, [this] { Act([this](Session& s) { Form.Button4Click(s); }); });
    // Besides preventing resizing by hand, this lets the window grow and shrink with its layout
    // when the Make hint appears or goes.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm60::Mirror() {
    // Without the blockers each write below would run the handlers above, and those for the files
    // and the force field call Mirror again. A blocker on a button group silences the group's own
    // signals; the marks still move.
    const QSignalBlocker b1(edit1_), b2(edit2_), b3(edit3_), b4(forceFields_), b5(optimisers_), b6(freeze_);
    // Setting a text puts the cursor at its end, so an edit is written only when it differs.
    // Otherwise typing in the middle of a path would throw the cursor to the end after each key.
    if (edit1_->text() != Q(Form.Edit1)) edit1_->setText(Q(Form.Edit1));
    if (edit2_->text() != Q(Form.Edit2)) edit2_->setText(Q(Form.Edit2));
    if (edit3_->text() != Q(Form.Edit3)) edit3_->setText(Q(Form.Edit3));
    // The group returns null for an id it does not have, such as -1, and then the marks stay as
    // they are.
    if (auto* b = forceFields_->button(Form.RadioGroup1)) b->setChecked(true);
    if (auto* b = optimisers_->button(Form.RadioGroup2)) b->setChecked(true);
    freeze_->setChecked(Form.CheckBox1);
    make_->setText(Q(Form.Button3Caption));
    ShowWaitsFor(make_, Form.Button3Enabled, Q(Form.Button3Why()));
    makeHint_->setText(Q(Form.Button3Hint));
    // An empty hint is hidden rather than left blank, so it takes no room in the layout.
    makeHint_->setVisible(!Form.Button3Hint.empty());
}

// The form's close handler receives the session, and the host is asked to mirror afterwards so
// that windows can pick up what it changed there.
void TForm60::FormClose() {
    Form.FormClose(host_.session());
    host_.MirrorWindows();
}

// Makes a new window on each call without looking for an open one, so keeping to a single window
// rests with the caller. Mirror comes before show because the constructor leaves the Make button
// without a caption and the choices unmarked.
void ShowTForm60(WindowHost& host) {
    auto* w = new TForm60(host);
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace vx
