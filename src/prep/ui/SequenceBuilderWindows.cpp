/*
 * Builds the polypeptide and polynucleotide builder windows, which collect a sequence in a Form
 * and start jobs on it. Button clicks go through Run to functions that change the Form, and Mirror
 * then shows the rows, captions and enabled states it holds. The helpers at the top make the
 * buttons, the sequence table and the name boxes for both windows. Job starts Build, Minimize or
 * Optimize and keeps running_ set meanwhile, and closeEvent refuses to close the window until that
 * flag is cleared. Each constructor ends by mirroring, so the openers just show the window.
 */
#include "prep/ui/SequenceBuilderWindows.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "prep/BuilderJobs.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

constexpr const char* kSequenceBuilderFieldHint =
    "To change force field, edit TINKER prm in Preferences Menu >> External Programs.";
constexpr const char* kSequenceBuilderBusyClose = "The TINKER job of this window is still running. Wait until it has finished.";

// The number goes into the object name alone; it is not an index and does not follow the button's
// place in the layout.
QPushButton* SequenceBuilderButton(QWidget* parent, const QString& caption, int number) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString("Button%1").arg(number));
    b->setMinimumWidth(44);
    return b;
}

// A text table of `columns` 38-pixel columns, the first for the row number,
// with no headers of its own (row 0 holds the headings).
QTableWidget* SequenceBuilderTable(QWidget* parent, int columns, int visibleRows, int rowHeight) {
    // Starts with the heading row alone; SequenceBuilderFill sets the real row count.
    auto* t = new QTableWidget(1, columns, parent);
    t->setObjectName("StringGrid1");
    t->setAccessibleName("Sequence");
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Qt does not make a row lower than the minimum section size, so the style's own minimum could
    // override a small rowHeight.
    t->verticalHeader()->setMinimumSectionSize(1);
    t->horizontalHeader()->setDefaultSectionSize(38);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The frame is counted on both sides. The vertical scroll bar is always shown, so its width
    // can be reserved: five columns take 190 pixels plus bar and frame. The height fits exactly
    // visibleRows rows, the heading row being one of them.
    const int frame = 2 * t->frameWidth();
    t->setFixedSize(38 * columns + t->verticalScrollBar()->sizeHint().width() + frame, rowHeight * visibleRows + frame);
    return t;
}

QTableWidgetItem* SequenceBuilderCell(const std::string& text, bool editable) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    // Headings and row numbers use this to stay fixed in a table whose other cells can be edited.
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// Fills the table: headings in row 0, then one row per entry.
void SequenceBuilderFill(QTableWidget* t, const std::vector<std::vector<std::string>>& rows,
                         const std::vector<std::string>& heads, bool editable, int topRow) {
    // Each setItem would otherwise send itemChanged, and the polypeptide table's handler would
    // write the cells back into the form while they are being filled from it.
    const QSignalBlocker block(t);
    t->setRowCount(int(rows.size()) + 1);
    // Column 0 holds row numbers and has a blank heading, so heads needs one entry fewer than the
    // table has columns: four for the five-column table.
    for (int c = 0; c < t->columnCount(); ++c)
        t->setItem(0, c, SequenceBuilderCell(c == 0 ? "" : heads[size_t(c - 1)], false));
    // Entry r goes to table row r + 1, below the headings, and shows that same number counted from
    // 1. The table owns its items and deletes the old one when a cell is set, so no item pointer
    // may be kept across a fill.
    for (size_t r = 0; r < rows.size(); ++r) {
        t->setItem(int(r + 1), 0, SequenceBuilderCell(IntToStr(int64_t(r + 1)), false));
        for (size_t c = 0; c < rows[r].size(); ++c) t->setItem(int(r + 1), int(c + 1), SequenceBuilderCell(rows[r][c], editable));
    }
    // The table scrolls by item, so the bar's value counts rows and topRow can be used directly,
    // without a conversion to pixels.
    t->verticalScrollBar()->setValue(topRow);
}

int SequenceBuilderRowHeight(const QWidget* w) {
    const QScreen* screen = w->screen();
    // Adding 0.5 before the cast rounds to the nearest whole number, so 95.6 gives 96. Without a
    // screen 96 is assumed.
    return BuilderRowHeight(screen ? int(screen->logicalDotsPerInch() + 0.5) : 96);
}

// The name box with its labels, and the force field box.
QGridLayout* SequenceBuilderNameBoxes(QWidget* parent, QLineEdit*& name, const char* nameBox, QLineEdit*& field,
                                      const char* fieldBox) {
    // The two boxes are handed back through the reference parameters name and field, so the caller
    // can connect and fill them. The returned grid has no parent until the caller adds it to a
    // layout.
    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Save the result as Tinker xyz file", parent), 0, 0, 1, 2);
    name = new QLineEdit(parent);
    name->setObjectName(nameBox);
    name->setToolTip("The extension \".xyz\" need not be typed.");
    g->addWidget(name, 1, 0);
    g->addWidget(new QLabel(".xyz", parent), 1, 1);
    g->addWidget(new QLabel("Specify file name before Build, Minimize, or Optimize", parent), 2, 0, 1, 2);
    g->addWidget(new QLabel("Force Field", parent), 3, 0, 1, 2);
    field = new QLineEdit(parent);
    field->setObjectName(fieldBox);
    // The box just displays the setting; its tip tells the user where to change it.
    field->setReadOnly(true);
    field->setToolTip(kSequenceBuilderFieldHint);
    g->addWidget(field, 4, 0, 1, 2);
    return g;
}

}  // namespace

// ---- Polypeptide Builder ---------------------------------------------------------------------------

namespace {

// The tip of a residue button while it is enabled.
QString ResidueHint(size_t k) {
    // Looks at the button number in the table, not at the index k. Every residue but these two
    // gets an empty string, which means no tip.
    const int button = kPeptideResidues[k].Button;
    return button == 35 ? "Histidine (HD only)" : button == 36 ? "Histidine (HE only)" : QString();
}

}  // namespace

// Residues, caps, chain ends and angles are on the left, the table, file name and jobs on the
// right. The preset boxes are filled before they are hooked up, and Mirror runs last, when every
// control it touches exists.
TForm29::TForm29(WindowHost& host) : ToolWindow(host, "Form29", "Polypeptide Builder", QColor()) {
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);

    auto* resGrid = new QGridLayout;
    // Five buttons to a row, so k = 7 lands in row 1, column 2. Captions stay empty until Mirror
    // sets them, because they depend on the form. residues_ must keep the order of
    // kPeptideResidues, since Mirror uses one index for both.
    for (size_t k = 0; k < kPeptideResidues.size(); ++k) {
        QPushButton* b = SequenceBuilderButton(this, QString(), kPeptideResidues[k].Button);
        b->setToolTip(ResidueHint(k));
        resGrid->addWidget(b, int(k / 5), int(k % 5));
        residues_.push_back(b);
        // k is captured by value as the handler outlives the loop; Form is reached through the
        // window.
        connect(b, &QPushButton::clicked, this, [this, k] { Run([&] { PeptideResidueClick(Form, k); }); });
    }
    left->addLayout(resGrid);
    auto* checks = new QHBoxLayout;
    oneLetter_ = new QCheckBox(" 1 Letter Code", this);
    oneLetter_->setObjectName("CheckBox1");
    dChirality_ = new QCheckBox("D chirality", this);
    dChirality_->setObjectName("CheckBox3");
    checks->addWidget(oneLetter_);
    checks->addWidget(dChirality_);
    left->addLayout(checks);
    connect(oneLetter_, &QCheckBox::toggled, this, [this](bool on) { Run([&] { Form.OneLetterChecked = on; }); });
    // Just stored for later use, with no need to go through Run as the letter code does.
    connect(dChirality_, &QCheckBox::toggled, this, [this](bool on) { Form.DChirality = on; });

    auto* caps = new QGridLayout;
    caps->addWidget(new QLabel("N-Cap Residues", this), 0, 0, 1, 2);
    caps->addWidget(new QLabel("C-Cap Residues", this), 0, 2, 1, 2);
    ace_ = SequenceBuilderButton(this, "ACE", 26);
    for_ = SequenceBuilderButton(this, "FOR", 27);
    nme_ = SequenceBuilderButton(this, "NME", 28);
    nh2_ = SequenceBuilderButton(this, "NH2", 29);
    caps->addWidget(ace_, 1, 0);
    caps->addWidget(for_, 1, 1);
    caps->addWidget(nme_, 1, 2);
    caps->addWidget(nh2_, 1, 3);
    left->addLayout(caps);
    connect(ace_, &QPushButton::clicked, this, [this] { Run([&] { PeptideNCapClick(Form, "ACE"); }); });
    connect(for_, &QPushButton::clicked, this, [this] { Run([&] { PeptideNCapClick(Form, "FOR"); }); });
    connect(nme_, &QPushButton::clicked, this, [this] { Run([&] { PeptideCCapClick(Form, "NME"); }); });
    connect(nh2_, &QPushButton::clicked, this, [this] { Run([&] { PeptideCCapClick(Form, "NH2"); }); });

    auto* ends = new QHBoxLayout;
    terminate_ = SequenceBuilderButton(this, "Terminate", 24);
    cyclize_ = SequenceBuilderButton(this, "Cyclize", 25);
    backSpace_ = SequenceBuilderButton(this, "Back space", 21);
    for (QPushButton* b : {terminate_, cyclize_, backSpace_}) ends->addWidget(b);
    left->addLayout(ends);
    // Terminate and Cyclize share one function, and the flag tells it whether the chain is to be
    // closed into a ring.
    connect(terminate_, &QPushButton::clicked, this, [this] { Run([&] { PeptideTerminateClick(Form, false); }); });
    connect(cyclize_, &QPushButton::clicked, this, [this] { Run([&] { PeptideTerminateClick(Form, true); }); });
    connect(backSpace_, &QPushButton::clicked, this, [this] { Run([&] { PeptideBackSpaceClick(Form); }); });

    // Presets and the angle bars.
    auto* presets = new QGroupBox(this);
    auto* pg = new QGridLayout(presets);
    const char* families[3] = {"Helix", "Strand", "Beta Turn"};
    for (int k = 0; k < 3; ++k) {
        family_[k] = new QRadioButton(families[k], presets);
        family_[k]->setObjectName(QString("RadioButton%1").arg(k + 1));
        // Choosing a family, also the chosen one again, sets its preset angles.
        OnCheckedOrClicked(family_[k], this, [this, k] { Run([&] { PeptideFamilyClick(Form, k); }); });
    }
    // Makes an editable box inside the presets group. The first item becomes current while it is
    // filled, which has no effect on the form because hook is called later.
    const auto combo = [&](const char* name, auto items) {
        auto* c = new QComboBox(presets);
        c->setObjectName(name);
        c->setEditable(true);
        // A string_view need not end in a null character, so its length is passed along.
        for (std::string_view item : items) c->addItem(QString::fromUtf8(item.data(), int(item.size())));
        return c;
    };
    helix_ = combo("ComboBox1", kHelixPresets);
    strand_ = combo("ComboBox2", kStrandPresets);
    turn_ = combo("ComboBox3", kBetaTurnTypes);
    turnResidue_ = combo("ComboBox4", std::array<std::string_view, 2>{"2nd residue", "3rd residue"});
    helix_->setAccessibleName("Helix preset");
    strand_->setAccessibleName("Strand preset");
    turn_->setAccessibleName("Beta turn type");
    inverse_ = new QCheckBox("Inverse", presets);
    inverse_->setObjectName("CheckBox2");
    pg->addWidget(family_[0], 0, 0);
    pg->addWidget(helix_, 0, 1, 1, 2);
    pg->addWidget(family_[1], 1, 0);
    pg->addWidget(strand_, 1, 1, 1, 2);
    pg->addWidget(family_[2], 2, 0);
    pg->addWidget(turn_, 2, 1);
    pg->addWidget(turnResidue_, 2, 2);
    pg->addWidget(inverse_, 3, 1);
    left->addWidget(presets);
    // An item chosen, or a text typed over (no item: the last row's angles).
    const auto item = [](QComboBox* c) { return c->findText(c->currentText(), Qt::MatchExactly); };
    // Ties a box to the form field that keeps its item number and to the function that then sets
    // the angles. The parameters are captured by value, since they are gone by the time the signal
    // comes.
    const auto hook = [&](QComboBox* c, int PeptideBuilderForm::*field, void (*apply)(PeptideBuilderForm&)) {
        connect(c, &QComboBox::currentTextChanged, this, [this, c, field, apply, item] {
            Run([&] {
                // The field is stored first because apply reads its choice from the form. A typed
                // text that matches no item is stored as -1.
                Form.*field = item(c);
                apply(Form);
            });
        });
    };
    hook(helix_, &PeptideBuilderForm::HelixItem, PeptideSetHelix);
    hook(strand_, &PeptideBuilderForm::StrandItem, PeptideSetStrand);
    hook(turn_, &PeptideBuilderForm::TurnItem, PeptideSetBetaTurn);
    // Type, residue position and the Inverse box all lead to the same function, because the turn's
    // angles depend on all three together.
    hook(turnResidue_, &PeptideBuilderForm::TurnResidue, PeptideSetBetaTurn);
    connect(inverse_, &QCheckBox::toggled, this, [this](bool on) {
        Run([&] {
            Form.Inverse = on;
            PeptideSetBetaTurn(Form);
        });
    });

    auto* barGrid = new QGridLayout;
    const char* angles[3] = {"Phi", "Psi", "Omega"};
    for (int k = 0; k < 3; ++k) {
        // Bars are numbered 0 to 2 for Phi, Psi and Omega; the handler below and the values array
        // in Mirror rely on that order.
        bars_[k] = MakeBarRow(this, barGrid, k, angles[k], k + 1);
        bars_[k].Bar->setRange(-180, 180);
        bars_[k].Bar->setPageStep(10);
        // Angles are set with the bar or a preset, and Mirror writes the number.
        bars_[k].Edit->setReadOnly(true);
        connect(bars_[k].Bar, &QScrollBar::valueChanged, this, [this, k](int v) {
            // The conditional picks one of three int fields as the target of the assignment, so k
            // = 1 writes Form.Psi.
            Run([&] { (k == 0 ? Form.Phi : k == 1 ? Form.Psi : Form.Omega) = v; });
        });
    }
    left->addLayout(barGrid);

    auto* right = new QVBoxLayout;
    top->addLayout(right);
    table_ = SequenceBuilderTable(this, 5, 13, SequenceBuilderRowHeight(this));
    // A single click just selects a cell; a double click, the edit key or typing starts an edit.
    // The headings and row numbers stay fixed through their item flags.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    right->addWidget(table_);
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        const int r = it->row(), c = it->column();
        // Row 0 holds the headings and column 0 the row numbers, so neither has a place in the
        // form. The upper bound keeps a row the form does not hold from being used as an index.
        if (r < 1 || c < 1 || size_t(r) > Form.Rows.size()) return;
        PeptideRow& row = Form.Rows[size_t(r - 1)];
        // The order matches the one in which Mirror lays out a row. With the offset of one in each
        // direction, an edit in row 3, column 2 goes to the Phi of Form.Rows[2].
        std::string* cells[4] = {&row.Code, &row.Phi, &row.Psi, &row.Omega};
        *cells[c - 1] = it->text().toStdString();
    });
    right->addLayout(SequenceBuilderNameBoxes(this, name_, "Edit4", forceField_, "Edit5"));
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& t) { Form.Name = t.toStdString(); });
    auto* jobs = new QGridLayout;
    build_ = SequenceBuilderButton(this, "Build", 22);
    minimize_ = SequenceBuilderButton(this, "Minimize", 31);
    optimize_ = SequenceBuilderButton(this, "Optimize", 30);
    auto* close = SequenceBuilderButton(this, "Close", 23);
    jobs->addWidget(build_, 0, 0);
    jobs->addWidget(minimize_, 0, 1);
    jobs->addWidget(optimize_, 1, 0);
    jobs->addWidget(close, 1, 1);
    right->addLayout(jobs);
    right->addStretch();
    // The argument is the job number that Job translates: 0 builds, 1 minimizes, 2 optimizes.
    connect(build_, &QPushButton::clicked, this, [this] { Job(0); });
    connect(minimize_, &QPushButton::clicked, this, [this] { Job(1); });
    connect(optimize_, &QPushButton::clicked, this, [this] { Job(2); });
    // Goes through close() and so through closeEvent, which means this button is refused during a
    // job like the title bar's close box.
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });

    // Read once, when the window is made; Mirror does not touch this box.
    forceField_->setText(QString::fromStdString(host_.session().Set.TinkerPrmName));
    // Gives the residue buttons their captions before the layout fixes the window's size. The call
    // runs this class's own Mirror, as it is made from its constructor.
    Mirror();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm29::Job(int job) {
    // Any number other than 0 or 1 means Optimize.
    const BuilderJob kind = job == 0 ? BuilderJob::Build : job == 1 ? BuilderJob::Minimize : BuilderJob::Optimize;
    // A click during the job is refused by the job itself; the window stays
    // open until the outer job has ended.
    const bool outer = !running_;
    // A nested call finds the flag already set, so its outer is false and it leaves the flag
    // alone. If it cleared the flag, the window could be closed under the job that is still
    // running.
    running_ = true;
    Run([&] {
        // The input deck is made from the sequence for Build alone; Minimize and Optimize get an
        // empty list. The two flags pass on which of those jobs the form currently allows.
        RunBuilderJob(host_.session(), BuilderKind::Peptide, kind, Form.Name,
                      kind == BuilderJob::Build ? PeptideDeck(Form) : StringList{}, {Form.On.Minimize, Form.On.Optimize});
    });
    if (outer) running_ = false;
    // Mirrors all the windows and not just this one, as the job works on the session they share.
    host_.MirrorWindows();
}

void TForm29::Mirror() {
    const PeptideControls& on = Form.On;
    for (size_t k = 0; k < residues_.size(); ++k) {
        residues_[k]->setText(QString::fromStdString(PeptideResidueCaption(Form, k)));
        // This entry follows its own flag and gives the reason used for starting residues, while
        // the other buttons share the general residue flag.
        const bool pca = kPeptideResidues[k].Three == "Pca";
        // The residue's own tip is passed along so that it can be shown while the button is
        // enabled.
        ShowWaitsFor(residues_[k], pca ? on.Pca : on.Residues, pca ? on.StartWhy : on.ResiduesWhy, ResidueHint(k));
    }
    ShowWaitsFor(ace_, on.Caps, on.StartWhy);
    ShowWaitsFor(for_, on.Caps, on.StartWhy);
    // These four all end the chain, so one flag and one reason cover them.
    for (QPushButton* b : {nme_, nh2_, terminate_, cyclize_}) ShowWaitsFor(b, on.Enders, on.EndersWhy);
    ShowWaitsFor(backSpace_, on.BackSpace, on.BackSpaceWhy);
    ShowWaitsFor(build_, on.Build, on.BuildWhy);
    ShowWaitsFor(minimize_, on.Minimize, on.JobWhy);
    ShowWaitsFor(optimize_, on.Optimize, on.JobWhy);
    // Both blockers last to the end of the function, so setting the check marks does not write to
    // the form.
    const QSignalBlocker b1(oneLetter_), b2(dChirality_);
    ShowWaitsFor(oneLetter_, on.OneLetter, on.StartWhy);
    oneLetter_->setChecked(Form.OneLetterChecked);
    dChirality_->setChecked(Form.DChirality);
    for (int k = 0; k < 3; ++k) {
        // Without the blocker, checking a family here would count as choosing it, and
        // PeptideFamilyClick would replace the current angles with the preset ones.
        const QSignalBlocker b(family_[k]);
        family_[k]->setChecked(Form.Family == k);
    }
    // Each preset control can be used just while its family is chosen: 0 for helix, 1 for strand,
    // 2 for beta turn.
    ShowWaitsFor(helix_, Form.Family == 0, on.HelixWhy);
    ShowWaitsFor(strand_, Form.Family == 1, on.StrandWhy);
    for (QWidget* w : std::initializer_list<QWidget*>{turn_, turnResidue_, inverse_})
        ShowWaitsFor(w, Form.Family == 2, on.TurnWhy);
    const int values[3] = {Form.Phi, Form.Psi, Form.Omega};
    for (int k = 0; k < 3; ++k) {
        // Moving the bar from here must not come back as a user change, so the number box is
        // written separately.
        const QSignalBlocker b(bars_[k].Bar);
        bars_[k].Bar->setValue(values[k]);
        ShowBarText(bars_[k].Edit, QString::number(values[k]));
    }
    std::vector<std::vector<std::string>> rows;
    // The cell order must stay the same as in the itemChanged handler, or an edit would end up in
    // the wrong field.
    for (const PeptideRow& r : Form.Rows) rows.push_back({r.Code, r.Phi, r.Psi, r.Omega});
    // The table is refilled completely at each Mirror, and the view is put back to Form.TopRow.
    SequenceBuilderFill(table_, rows, {" Res ", " Phi ", " Psi ", "Omega"}, true, Form.TopRow);
    // Skipping equal text keeps the cursor in place while the user types.
    if (name_->text().toStdString() != Form.Name) name_->setText(QString::fromStdString(Form.Name));
}

void TForm29::FormClose() {
    Form.Closed = true;
    // Makes the menu item available again, so that the builder can be opened anew.
    host_.session().Menu.SetEnabled("PeptideSequencer1", true);
    host_.MirrorWindows();
}

void TForm29::closeEvent(QCloseEvent* e) {
    // Job calls still on the stack use this window and its form, so the close is refused with a
    // message until the outermost one has ended.
    if (running_) {
        e->ignore();
        host_.session().prompt().Message(kSequenceBuilderBusyClose);
        return;
    }
    ToolWindow::closeEvent(e);
}

void ShowTForm29(WindowHost& host) {
    auto* w = new TForm29(host);
    w->show();
    w->raise();
}

// ---- Polynucleotide Builder ------------------------------------------------------------------------

TForm32::TForm32(WindowHost& host) : ToolWindow(host, "Form32", "Polynucleotide Builder", QColor()) {
    // Laid out like the polypeptide window but with the table on the right alone. There are no
    // angle bars; the helix form and the double helix box take their place.
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    auto* baseGrid = new QGridLayout;
    // Four buttons to a row and names counted from 1, so k = 5 is Button6 in row 1, column 1. The
    // captions are the base codes themselves and do not change, so Mirror does not set them.
    for (size_t k = 0; k < kNucleicBases.size(); ++k) {
        const std::string_view code = kNucleicBases[k];
        QPushButton* b = SequenceBuilderButton(this, QString::fromUtf8(code.data(), int(code.size())), int(k + 1));
        baseGrid->addWidget(b, int(k / 4), int(k % 4));
        bases_.push_back(b);
        connect(b, &QPushButton::clicked, this, [this, k] { Run([&] { NucleicBaseClick(Form, k); }); });
    }
    left->addLayout(baseGrid);
    auto* formBox = new QGroupBox("--- Helix Form --- ", this);
    auto* formRow = new QHBoxLayout(formBox);
    const char* forms[3] = {"A", "B", "Z"};
    // The index is what the form keeps in HelixForm: 0 for A, 1 for B and 2 for Z.
    for (int k = 0; k < 3; ++k) {
        forms_[k] = new QRadioButton(forms[k], formBox);
        forms_[k]->setObjectName(QString("RadioButton%1").arg(k + 1));
        forms_[k]->setAccessibleName(QString("Helix form %1").arg(forms[k]));  // not the base "A"
        formRow->addWidget(forms_[k]);
        OnChecked(forms_[k], this, [this, k] { Run([&] { Form.HelixForm = k; }); });
    }
    left->addWidget(formBox);
    double_ = new QCheckBox("Build a Double Helix", this);
    double_->setObjectName("CheckBox1");
    left->addWidget(double_);
    left->addWidget(new QLabel("using Complementary Bases", this));
    connect(double_, &QCheckBox::toggled, this, [this](bool on) { Form.DoubleHelix = on; });
    auto* ends = new QHBoxLayout;
    backSpace_ = SequenceBuilderButton(this, "Back space", 10);
    terminate_ = SequenceBuilderButton(this, "Terminate", 11);
    ends->addWidget(backSpace_);
    ends->addWidget(terminate_);
    left->addLayout(ends);
    connect(backSpace_, &QPushButton::clicked, this, [this] { Run([&] { NucleicBackSpaceClick(Form); }); });
    connect(terminate_, &QPushButton::clicked, this, [this] { Run([&] { NucleicTerminateClick(Form); }); });
    left->addLayout(SequenceBuilderNameBoxes(this, name_, "Edit2", forceField_, "Edit1"));
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& t) { Form.Name = t.toStdString(); });
    auto* jobs = new QGridLayout;
    build_ = SequenceBuilderButton(this, "Build", 12);
    minimize_ = SequenceBuilderButton(this, "Minimize", 13);
    optimize_ = SequenceBuilderButton(this, "Optimize", 14);
    auto* close = SequenceBuilderButton(this, "Close", 9);
    jobs->addWidget(build_, 0, 0);
    jobs->addWidget(minimize_, 0, 1);
    jobs->addWidget(optimize_, 1, 0);
    jobs->addWidget(close, 1, 1);
    left->addLayout(jobs);
    connect(build_, &QPushButton::clicked, this, [this] { Job(0); });
    connect(minimize_, &QPushButton::clicked, this, [this] { Job(1); });
    connect(optimize_, &QPushButton::clicked, this, [this] { Job(2); });
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });

    // Two columns of 38 pixels, the row number and the base code, with room for the heading row
    // and ten bases.
    table_ = SequenceBuilderTable(this, 2, 11, SequenceBuilderRowHeight(this));
    // A sequence is changed through the buttons alone, so this table needs no itemChanged handler.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(table_, 0, Qt::AlignTop);

    forceField_->setText(QString::fromStdString(host_.session().Set.TinkerPrmName));
    // Comes after every control has been made, because Mirror uses the buttons, the table and the
    // name box without checking for null.
    Mirror();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm32::Job(int job) {
    const BuilderJob kind = job == 0 ? BuilderJob::Build : job == 1 ? BuilderJob::Minimize : BuilderJob::Optimize;
    // A click during the job is refused by the job itself; the window stays
    // open until the outer job has ended.
    const bool outer = !running_;
    // Works as in the polypeptide window: just the call that found the flag clear may clear it
    // again.
    running_ = true;
    Run([&] {
        // Build alone gets a deck, which here also depends on the Tinker5 setting as it stands at
        // the click.
        RunBuilderJob(host_.session(), BuilderKind::Nucleic, kind, Form.Name,
                      kind == BuilderJob::Build ? NucleicDeck(Form, host_.session().Set.Tinker5) : StringList{},
                      {Form.On.Minimize, Form.On.Optimize});
    });
    if (outer) running_ = false;
    host_.MirrorWindows();
}

void TForm32::Mirror() {
    const NucleicControls& on = Form.On;
    for (QPushButton* b : bases_) ShowWaitsFor(b, on.Bases, on.BasesWhy);
    for (int k = 0; k < 3; ++k) {
        // Setting the mark must not reach the handler that stores HelixForm.
        const QSignalBlocker b(forms_[k]);
        ShowWaitsFor(forms_[k], on.Forms, on.FormsWhy);
        forms_[k]->setChecked(Form.HelixForm == k);
    }
    {
        const QSignalBlocker b(double_);
        double_->setChecked(Form.DoubleHelix);
    }
    ShowWaitsFor(backSpace_, on.BackSpace, on.BackSpaceWhy);
    ShowWaitsFor(terminate_, on.Terminate, on.TerminateWhy);
    ShowWaitsFor(build_, on.Build, on.BuildWhy);
    ShowWaitsFor(minimize_, on.Minimize, on.JobWhy);
    ShowWaitsFor(optimize_, on.Optimize, on.JobWhy);
    std::vector<std::vector<std::string>> rows;
    // One cell to a row, matching the single heading and the table's two columns.
    for (const std::string& c : Form.Codes) rows.push_back({c});
    SequenceBuilderFill(table_, rows, {" Res "}, false, Form.TopRow);
    if (name_->text().toStdString() != Form.Name) name_->setText(QString::fromStdString(Form.Name));
}

void TForm32::FormClose() {
    Form.Closed = true;
    // Each builder has its own menu item, so closing this one leaves the other's alone.
    host_.session().Menu.SetEnabled("NucleotideSequencer1", true);
    host_.MirrorWindows();
}

void TForm32::closeEvent(QCloseEvent* e) {
    // Checked before the base class sees the event, so a refused close does not begin any closing
    // work.
    if (running_) {
        e->ignore();
        host_.session().prompt().Message(kSequenceBuilderBusyClose);
        return;
    }
    ToolWindow::closeEvent(e);
}

// The constructor has already mirrored the form, so the window can be shown at once.
void ShowTForm32(WindowHost& host) {
    auto* w = new TForm32(host);
    w->show();
    w->raise();
}

}  // namespace vx
