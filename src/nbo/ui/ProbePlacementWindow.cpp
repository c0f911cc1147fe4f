/*
 * Builds the probe placement window, which exists in two roles, Gaussian and Firefly, each bound
 * to its own ProbePlacementForm obtained from the session by role. Typed text is stored in the
 * form at once, while buttons, check boxes, placement choices and bar moves call the form's
 * methods through Act. Mirror brings the form's state back into the widgets with their signals
 * blocked, and rewrites text only where it differs so that typing isn't disturbed. The opener at
 * the end shows one window for each role that has a form, reusing a visible one where it finds it.
 */
#include "nbo/ui/ProbePlacementWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/ui/QtText.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

// The tip of the line's point count.
constexpr const char* kPointCountHint = "including start and end points";

// Joins with the line break that toPlainText also uses, so the text can be split back into lines
// by ProbeMemoLines.
QString ProbeMemoText(const StringList& lines) {
    QStringList l;
    for (const std::string& s : lines) l << Q(s);
    return l.join("\n");
}

// Used both to store a memo in the form and to compare it with the form, so both sides of the
// comparison are split in the same way.
StringList ProbeMemoLines(const QPlainTextEdit* memo) { return SplitLines(memo->toPlainText().toStdString()); }

// A width of 0 leaves the size to the layout.
QLineEdit* ProbeLineEdit(QWidget* parent, const char* name, int width = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (width) e->setFixedWidth(width);
    return e;
}

// QLineEdit::setText moves the cursor to the end and drops the selection and undo history.
// Skipping equal text keeps the caret in place when Mirror runs while the user is editing in the
// middle of a field.
void ProbeMirrorText(QLineEdit* e, const std::string& text) {
    if (e->text() != Q(text)) e->setText(Q(text));
}

// Same guard as for the line edits: setPlainText would reset the cursor and the undo history. The
// comparison is made on lines, the shape in which the form keeps the memo.
void ProbeMirrorMemo(QPlainTextEdit* m, const StringList& lines) {
    if (ProbeMemoLines(m) != lines) m->setPlainText(ProbeMemoText(lines));
}

}  // namespace

// The number n, counted from 1, ties everything together: the object names of bar and box, the
// form's MoveBar and SetBox, and slot n - 1 of bars_, from which Mirror refreshes the row. A new
// bar therefore needs a number of its own within 1 to kBars. The widgets start as children of the
// window; a grid installed on a group box takes them over when they are added.
BarRow TForm145::AddProbeBar(QGridLayout* grid, int row, const char* label, int n) {
    BarRow r;
    grid->addWidget(new QLabel(label, this), row, 0);
    r.Bar = NewValueBar(Qt::Horizontal, this, QString("ScrollBar%1").arg(n));
    r.Bar->setMinimumWidth(170);
    r.Bar->setPageStep(10);
    r.Edit = ProbeLineEdit(this, ProbePlacementForm::BoxName(n), 60);
    grid->addWidget(r.Bar, row, 1);
    grid->addWidget(r.Edit, row, 2);
    NameBarRow(r, label);
    connect(r.Bar, &QScrollBar::valueChanged, this,
            [this, n](int v) { Act([&](ProbePlacementForm& f) { f.MoveBar(n, v); }); });
    // Typing goes straight to the form without Act, and Form() may give null, in which case the
    // text is not stored.
    connect(r.Edit, &QLineEdit::textChanged, this, [this, n](const QString& t) {
        if (ProbePlacementForm* f = Form()) f->SetBox(n, t.toStdString());
    });
    // BarRow holds pointers, so this copy and the returned one refer to the same two widgets.
    bars_[size_t(n - 1)] = r;
    return r;
}

// Both lambdas capture the parameter and not the member gaussian_, because the base class is
// constructed before gaussian_ gets its value. They let the base fetch and release the form of
// this role only.
TForm145::TForm145(WindowHost& host, bool gaussianRole)
    : HeldFormWindow(
          host, "Form145", "NBO/NEDA/PAA (Probe Atom Analysis)",
          [gaussianRole](Session& s) { return ProbeForm(s, gaussianRole); },
          [gaussianRole](Session& s) { ReleaseProbeWindow(s, gaussianRole); }),
      gaussian_(gaussianRole) {
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left);
    top->addLayout(right);

    // ---- keywords -------------------------------------------------------------
    auto* gaussian = new QGroupBox(" Gaussian ", this);
    // The fields of both programs are built whatever the role; Mirror hides and disables the ones
    // that don't belong to it.
    auto* gGrid = new QGridLayout(gaussian);
    gGrid->addWidget(new QLabel("Route section", gaussian), 0, 0);
    edit1_ = ProbeLineEdit(gaussian, "Edit1");
    edit1_->setMinimumWidth(300);
    gGrid->addWidget(edit1_, 0, 1);
    gGrid->addWidget(new QLabel("Additional Keywords for NBO", gaussian), 1, 0);
    edit2_ = ProbeLineEdit(gaussian, "Edit2");
    gGrid->addWidget(edit2_, 1, 1);
    left->addWidget(gaussian);

    auto* firefly = new QGroupBox(" Firefly / NEDA ", this);
    auto* fBox = new QVBoxLayout(firefly);
    memo2_ = new QPlainTextEdit(firefly);
    memo2_->setObjectName("Memo2");
    memo2_->setMinimumSize(400, 150);
    fBox->addWidget(memo2_);
    fBox->addWidget(new QLabel("$DATA section ( Title, C1 0, and coordinates)  is automatically created.", firefly));
    auto* additional = new QHBoxLayout;
    auto* addLabels = new QVBoxLayout;
    for (const char* t : {"Additional", "Keywords for", "NBO / NEDA"}) addLabels->addWidget(new QLabel(t, firefly));
    additional->addLayout(addLabels);
    memo1_ = new QPlainTextEdit(firefly);
    memo1_->setObjectName("Memo1");
    memo1_->setFixedHeight(60);
    additional->addWidget(memo1_, 1);
    fBox->addLayout(additional);
    left->addWidget(firefly);

    left->addWidget(new QLabel("Title Section   (Serial number are automatically appended after #)  ", this));
    edit3_ = ProbeLineEdit(this, "Edit3");
    left->addWidget(edit3_);
    auto* save = new QHBoxLayout;
    auto* button3 = new QPushButton("Save Keywords ", this);
    button3->setObjectName("Button3");
    save->addWidget(button3);
    save->addWidget(new QLabel("to NBONEDA.ini", this));
    save->addStretch();
    left->addLayout(save);

    // ---- probe, charge ------------------------------------------------------------
    auto* probeBox = new QGroupBox(" Probe Atom ", this);
    auto* pRow = new QHBoxLayout(probeBox);
    probe_ = new QButtonGroup(this);
    int id = 0;
    // The ids run from 0 for He to 4 for "Atom X" and are the values stored in the form's
    // RadioGroup1, so the order of this list matters.
    for (const char* t : {"He", "H", "Cl", "Br", "Atom X"}) {
        auto* r = new QRadioButton(t, probeBox);
        r->setObjectName(QString("ProbeAtom%1").arg(id));
        probe_->addButton(r, id++);
        pRow->addWidget(r);
    }
    edit18_ = ProbeLineEdit(probeBox, "Edit18", 40);
    pRow->addWidget(edit18_);
    pRow->addStretch();
    left->addWidget(probeBox);

    auto* charge = new QGroupBox(" For Gaussian ", this);
    auto* cGrid = new QGridLayout(charge);
    cGrid->addWidget(new QLabel("Charge", charge), 0, 0);
    edit16_ = ProbeLineEdit(charge, "Edit16", 40);
    cGrid->addWidget(edit16_, 0, 1);
    cGrid->addWidget(new QLabel("Multiplicity", charge), 1, 0);
    edit17_ = ProbeLineEdit(charge, "Edit17", 40);
    cGrid->addWidget(edit17_, 1, 1);
    cGrid->addWidget(new QLabel("For Firefly, set the charge (ICHARG) in $CONTRL", charge), 0, 2);
    cGrid->addWidget(new QLabel("and the multiplicity (MULT) too.", charge), 1, 2);
    left->addWidget(charge);
    left->addStretch();

    // ---- placement ------------------------------------------------------------------
    auto* place = new QGroupBox(" Place the probe atom ", this);
    auto* plBox = new QVBoxLayout(place);
    placement_ = new QButtonGroup(this);
    // Starts again at 0, since RadioGroup2 counts the three placements from 0 on its own.
    id = 0;
    for (const char* t : {"On an expanded SES", "Along expansion direction", "Along user-specified line"}) {
        auto* r = new QRadioButton(t, place);
        r->setObjectName(QString("PlaceProbe%1").arg(id));
        placement_->addButton(r, id++);
        plBox->addWidget(r);
    }
    right->addWidget(place);

    auto* sesGrid = new QGridLayout;
    AddProbeBar(sesGrid, 0, "Expansion Ratio of SES", 1);
    right->addLayout(sesGrid);
    button2_ = new QPushButton("Calculate the surface composed of the center of probe atoms", this);
    button2_->setObjectName("Button2");
    right->addWidget(button2_);
    right->addWidget(new QLabel("This surface can be viewed as SES.  ", this));
    right->addWidget(new QLabel(" (by Models menu, Stick with dotted molecular surface)", this));

    check1_ = new QCheckBox("Show Normal Vector", this);
    check1_->setObjectName("CheckBox1");
    right->addWidget(check1_);
    auto* normalGrid = new QGridLayout;
    AddProbeBar(normalGrid, 0, "Max Expansion Ratio", 9);
    AddProbeBar(normalGrid, 1, "Number of Point", 10);
    AddProbeBar(normalGrid, 2, "Min Expansion Ratio", 11);
    right->addLayout(normalGrid);

    auto* line = new QGroupBox("Line along which the probe atom to be placed", this);
    auto* lGrid = new QGridLayout(line);
    const char* coords[6] = {"From X", "From Y", "From Z", "To X", "To Y", "To Z"};
    // Bars 2 to 7 are the line's coordinates: k = 0, "From X", is bar 2 and k = 5, "To Z", is bar
    // 7. The order of the captions has to follow the form's bar numbers.
    for (int k = 0; k < 6; ++k) AddProbeBar(lGrid, k, coords[k], k + 2);
    check2_ = new QCheckBox("Show the Line", line);
    check2_->setObjectName("CheckBox2");
    lGrid->addWidget(check2_, 6, 0, 1, 3);
    BarRow count = AddProbeBar(lGrid, 7, "Number of Point", 8);
    count.Bar->setToolTip(kPointCountHint);
    count.Edit->setToolTip(kPointCountHint);
    right->addWidget(line);

    auto* marks = new QGridLayout;
    check4_ = new QCheckBox("Show Box at Vertex", this);
    check4_->setObjectName("CheckBox4");
    marks->addWidget(check4_, 0, 0);
    check3_ = new QCheckBox("Show Vertex Number", this);
    check3_->setObjectName("CheckBox3");
    marks->addWidget(check3_, 0, 1);
    marks->addWidget(new QLabel("Vertex #", this), 1, 0);
    combo_ = new QComboBox(this);
    combo_->setObjectName("ComboBox1");
    combo_->setEditable(true);
    // A typed vertex number must not become a list item: Mirror compares the item count with the
    // form's list to decide whether to refill it.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setMinimumWidth(100);
    marks->addWidget(combo_, 1, 1);
    AddProbeBar(marks, 2, "Label Size", 12);
    right->addLayout(marks);

    auto* button1 = new QPushButton("Create Input Files", this);
    button1->setObjectName("Button1");
    right->addWidget(button1);
    right->addStretch();

    // ---- handlers -----------------------------------------------------------------------
    const auto text = [this](QLineEdit* e, std::string ProbePlacementForm::*field) {
        connect(e, &QLineEdit::textChanged, this, [this, field](const QString& t) {
            if (ProbePlacementForm* f = Form()) f->*field = t.toStdString();
        });
    };
    text(edit1_, &ProbePlacementForm::Edit1);
    text(edit2_, &ProbePlacementForm::Edit2);
    text(edit3_, &ProbePlacementForm::Edit3);
    text(edit16_, &ProbePlacementForm::Edit16);
    text(edit17_, &ProbePlacementForm::Edit17);
    text(edit18_, &ProbePlacementForm::Edit18);
    // The memo's signal carries no text, so the slot reads the whole memo again at each change.
    connect(memo1_, &QPlainTextEdit::textChanged, this, [this] {
        if (ProbePlacementForm* f = Form()) f->Memo1 = ProbeMemoLines(memo1_);
    });
    connect(memo2_, &QPlainTextEdit::textChanged, this, [this] {
        if (ProbePlacementForm* f = Form()) f->Memo2 = ProbeMemoLines(memo2_);
    });
    // The probe choice is only stored, whereas the placement choice below runs a method of the
    // form and so goes through Act.
    OnChosen(probe_, this, [this](int k) {
        if (ProbePlacementForm* f = Form()) f->RadioGroup1 = k;
    });
    OnChosen(placement_, this,
            [this](int k) { Act([k](ProbePlacementForm& f) { f.RadioGroup2Click(k); }); });
    connect(button2_, &QPushButton::clicked, this, [this] { Act([](ProbePlacementForm& f) { f.Button2Click(); }); });
    connect(button1, &QPushButton::clicked, this, [this] { Act([](ProbePlacementForm& f) { f.Button1Click(); }); });
    connect(button3, &QPushButton::clicked, this, [this] { Act([](ProbePlacementForm& f) { f.Button3Click(); }); });
    connect(check1_, &QCheckBox::toggled, this,
            [this](bool on) { Act([on](ProbePlacementForm& f) { f.CheckBox1Click(on); }); });
    connect(check2_, &QCheckBox::toggled, this,
            [this](bool on) { Act([on](ProbePlacementForm& f) { f.CheckBox2Click(on); }); });
    connect(check3_, &QCheckBox::toggled, this,
            [this](bool on) { Act([on](ProbePlacementForm& f) { f.CheckBox3Click(on); }); });
    connect(check4_, &QCheckBox::toggled, this,
            [this](bool on) { Act([on](ProbePlacementForm& f) { f.CheckBox4Click(on); }); });
    // This signal covers both typing and picking from the list, so a single handler serves the two
    // ways of choosing a vertex.
    connect(combo_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        Act([&](ProbePlacementForm& f) { f.ComboBox1Change(t.toStdString()); });
    });
    // The window follows the layout's size hint, so it adapts when Mirror hides the fields of the
    // other role, and the user can't resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Has to follow the creation of all widgets, which Mirror uses without null tests.
    Mirror();
}

void TForm145::Mirror() {
    ProbePlacementForm* f = MirroredForm();
    if (!f) return;
    // Without the blockers, filling the widgets would call the handlers connected in the
    // constructor. Refilling the combo box, for one, would send its passing texts to
    // ComboBox1Change while the form is still being read.
    const QSignalBlocker b1(edit1_), b2(edit2_), b3(edit3_), b4(edit16_), b5(edit17_), b6(edit18_), b7(memo1_),
        b8(memo2_), b9(combo_), b10(check1_), b11(check2_), b12(check3_), b13(check4_), b14(probe_), b15(placement_);
    ProbeMirrorText(edit1_, f->Edit1);
    ProbeMirrorText(edit2_, f->Edit2);
    ProbeMirrorText(edit3_, f->Edit3);
    ProbeMirrorText(edit16_, f->Edit16);
    ProbeMirrorText(edit17_, f->Edit17);
    ProbeMirrorText(edit18_, f->Edit18);
    ProbeMirrorMemo(memo1_, f->Memo1);
    ProbeMirrorMemo(memo2_, f->Memo2);
    // The Gaussian role uses the two line edits and the other role the two memos, so exactly one
    // pair is visible and enabled.
    for (QWidget* w : {static_cast<QWidget*>(edit1_), static_cast<QWidget*>(edit2_)}) {
        w->setVisible(f->IsGaussian_NBO);
        w->setEnabled(f->IsGaussian_NBO);
    }
    for (QWidget* w : {static_cast<QWidget*>(memo1_), static_cast<QWidget*>(memo2_)}) {
        w->setVisible(!f->IsGaussian_NBO);
        w->setEnabled(!f->IsGaussian_NBO);
    }
    // An id without a button leaves the current choice as it is.
    if (QAbstractButton* b = probe_->button(f->RadioGroup1)) b->setChecked(true);
    if (QAbstractButton* b = placement_->button(f->RadioGroup2)) b->setChecked(true);
    // Every bar number from 1 to kBars must have been added in the constructor, or its slot would
    // hold no widgets. Bar 8 passes its tip again here; the others pass an empty one.
    for (int n = 1; n <= ProbePlacementForm::kBars; ++n)
        MirrorBar(bars_[size_t(n - 1)], f->Bar(n), {}, n == 8 ? kPointCountHint : "");
    ShowWaitsFor(button2_, f->Button2Enabled, f->SesWhy);
    check1_->setChecked(f->CheckBox1);
    ShowWaitsFor(check1_, f->CheckBox1Enabled, f->NormalWhy);
    check2_->setChecked(f->CheckBox2);
    ShowWaitsFor(check2_, f->CheckBox2Enabled, f->LineWhy);
    check3_->setChecked(f->CheckBox3);
    check4_->setChecked(f->CheckBox4);
    // Only the number of items is compared, so the list is left alone while the count stays the
    // same.
    if (combo_->count() != int(f->ComboBox1Items.size())) {
        combo_->clear();
        for (const std::string& item : f->ComboBox1Items) combo_->addItem(Q(item));
    }
    // Must come after the refill: clearing empties the edit field, and the first item added to an
    // empty combo box becomes the current text. The test keeps the caret in place while the user
    // types.
    if (combo_->currentText() != Q(f->ComboBox1Text)) combo_->setEditText(Q(f->ComboBox1Text));
}

void OpenProbePlacementWindows(WindowHost& host) {
    Session& s = host.session();
    // Only windows that exist before the loop are listed, which is enough because each pass looks
    // for a different role.
    const QList<TForm145*> open = host.HostWidget()->findChildren<TForm145*>("Form145", Qt::FindDirectChildrenOnly);
    for (const bool gaussian : {true, false}) {
        // A role without a form gets no window. With both present the Gaussian window is handled
        // first, so the Firefly one is raised last.
        if (!ProbeForm(s, gaussian)) continue;
        TForm145* w = nullptr;
        for (TForm145* o : open)
            if (o->GaussianRole() == gaussian && o->isVisible()) w = o;
        if (!w) w = new TForm145(host, gaussian);
        w->show();
        w->raise();
    }
}

}  // namespace vx
