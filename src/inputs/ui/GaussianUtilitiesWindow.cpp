#include "inputs/ui/GaussianUtilitiesWindow.h"

#include <algorithm>

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/ui/QtText.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

// The tip of the orbital box while it is enabled.
constexpr const char* kMoHint = "Select keywords or specify MO #";

constexpr int kGuwListedOrbitals = 300;

QLineEdit* GuwEdit(QWidget* parent, const char* name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setFixedWidth(width);
    return e;
}

QComboBox* GuwCombo(QWidget* parent, const char* name, const QStringList& items, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setMaxVisibleItems(20);
    return c;
}

// A box that can grey is given what it waits for; the others stay enabled.
void GuwSetEdit(QLineEdit* e, const std::string& text, bool enabled = true, const char* why = "") {
    if (e->text() != Q(text)) e->setText(Q(text));
    if (*why) ShowWaitsFor(e, enabled, why);
}

// A list that can grey is given what it waits for, shown while grey (else
// `hint`); the others stay enabled.
void GuwSetCombo(QComboBox* c, const std::string& text, bool enabled = true, const char* why = "",
                 const char* hint = "") {
    if (c->currentText() != Q(text)) {
        const int i = c->findText(Q(text));
        if (i >= 0) c->setCurrentIndex(i);
        if (c->isEditable()) c->setEditText(Q(text));
    }
    if (*why) ShowWaitsFor(c, enabled, why, hint);
}

}  // namespace

void TForm37::Act(const std::function<void(Session&)>& handler) {
    Run([&] { handler(host_.session()); });
    host_.MirrorWindows();
}

TForm37::TForm37(WindowHost& host) : ToolWindow(host, "Form37", "Gaussian Utilities", QColor()) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* top = new QVBoxLayout(this);

    // The two files.
    auto* files = new QHBoxLayout;
    top->addLayout(files);
    auto* loadChk = new QPushButton("Load Checkpoint", this);
    loadChk->setObjectName("Button3");
    edit3_ = GuwEdit(this, "Edit3", 200);
    edit3_->setReadOnly(true);
    auto* loadFch = new QPushButton("Load Formatted Checkpoint", this);
    loadFch->setObjectName("Button4");
    edit4_ = GuwEdit(this, "Edit4", 200);
    edit4_->setReadOnly(true);
    edit3_->setAccessibleName("Checkpoint file");
    edit4_->setAccessibleName("Formatted checkpoint file");
    files->addWidget(loadChk);
    files->addWidget(edit3_);
    files->addSpacing(16);
    files->addWidget(loadFch);
    files->addWidget(edit4_);
    files->addStretch();

    // cubegen.
    auto* cube = new QGroupBox(" CubeGen ", this);
    top->addWidget(cube);
    auto* g = new QGridLayout(cube);
    auto* memory = new QLabel("memory", cube);
    memory->setToolTip("In order to increase defaul value, set Environment Variable \"GAUSS_MEMDEF\"");
    edit1_ = GuwEdit(cube, "Edit1", 80);
    edit1_->setToolTip("0 => machine-specific default value");
    auto* memoryRow = new QHBoxLayout;
    memoryRow->addWidget(memory);
    memoryRow->addWidget(edit1_);
    memoryRow->addWidget(new QLabel("words", cube));
    memoryRow->addSpacing(16);
    memoryRow->addWidget(new QLabel("kind", cube));
    combo1_ = GuwCombo(cube, "ComboBox1",
                       {"MO", "Spin", "Density", "Alpha", "Beta", "Potential", "Gradient", "Laplacian", "NormGradient",
                        "CurrentDensity", "ShieldingDensity"},
                       true);
    memoryRow->addWidget(combo1_);
    memoryRow->addSpacing(16);
    memoryRow->addWidget(new QLabel("type", cube));
    combo4_ = GuwCombo(cube, "ComboBox4", {"SCF", "MP2", "CI", "QCI"}, false);
    memoryRow->addWidget(combo4_);
    memoryRow->addStretch();
    g->addLayout(memoryRow, 0, 0, 1, 2);

    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(new QLabel("Applied magnetic field", cube));
    combo2_ = GuwCombo(cube, "ComboBox2", {"X", "Y", "Z"}, false);
    fieldRow->addWidget(combo2_);
    fieldRow->addSpacing(12);
    fieldRow->addWidget(new QLabel("Induced magnetic field", cube));
    combo3_ = GuwCombo(cube, "ComboBox3", {"X", "Y", "Z"}, false);
    fieldRow->addWidget(combo3_);
    fieldRow->addSpacing(12);
    fieldRow->addWidget(new QLabel("The number of nucleus", cube));
    edit2_ = GuwEdit(cube, "Edit2", 50);
    fieldRow->addWidget(edit2_);
    fieldRow->addStretch();
    g->addLayout(fieldRow, 1, 0, 1, 2);

    auto* moRow = new QHBoxLayout;
    moRow->addWidget(new QLabel("Molecular orbital", cube));
    combo5_ = GuwCombo(cube, "ComboBox5", {"Homo", "Lumo", "All", "OccA", "OccB", "Valence", "Virtuals"}, true);
    combo5_->setToolTip(kMoHint);
    moRow->addWidget(combo5_);
    auto* moNotes = new QVBoxLayout;
    for (const char* t : {"To generate more than one MO,", "e.g. from #15 to #18, in a single ", "cube file, specify 15-18."})
        moNotes->addWidget(new QLabel(t, cube));
    moRow->addSpacing(12);
    moRow->addLayout(moNotes);
    moRow->addStretch();
    g->addLayout(moRow, 2, 0, 1, 2);

    auto* pointsRow = new QHBoxLayout;
    pointsRow->addWidget(new QLabel("Number of points per side", cube));
    edit6_ = GuwEdit(cube, "Edit6", 60);
    edit6_->setToolTip("-2 : Coarse,  -3 : Medium,  -4 : Fine");
    pointsRow->addWidget(edit6_);
    pointsRow->addWidget(new QLabel("( -2 : Coarse  -3 : Medium  -4 : Fine )", cube));
    pointsRow->addStretch();
    g->addLayout(pointsRow, 3, 0, 1, 2);

    auto* seqRow = new QHBoxLayout;
    check6_ = new QCheckBox("Generate Sequential Cube MOs", cube);
    check6_->setObjectName("CheckBox6");
    seqRow->addWidget(check6_);
    seqRow->addWidget(new QLabel("from", cube));
    combo6_ = GuwCombo(cube, "ComboBox6", {}, true);
    seqRow->addWidget(combo6_);
    seqRow->addWidget(new QLabel("to", cube));
    combo7_ = GuwCombo(cube, "ComboBox7", {}, true);
    seqRow->addWidget(combo7_);
    seqRow->addStretch();
    g->addLayout(seqRow, 4, 0, 1, 2);
    g->addWidget(new QLabel("( Each cube MO is saved as a separated file with MO # )", cube), 5, 0, 1, 2);
    for (const char* t : {"The numbering of the beta MO simply starts numerically after alpha MO.",
                          "For example, alpha MO (#1 to #30) then beta MO (#31 to 60)",
                          "WARNING: CubeGen in G09 may generate cube files with ",
                          "different initial point and number of points."})
        g->addWidget(new QLabel(t, cube), g->rowCount(), 0, 1, 2);
    auto* baseRow = new QHBoxLayout;
    baseRow->addWidget(new QLabel("Base File Name for Cube File", cube));
    edit5_ = GuwEdit(cube, "Edit5", 260);
    baseRow->addWidget(edit5_);
    baseRow->addStretch();
    g->addLayout(baseRow, g->rowCount(), 0, 1, 2);

    // freqchk, and the utility choice with "Execute".
    auto* bottom = new QHBoxLayout;
    top->addLayout(bottom);
    auto* freq = new QGroupBox(" FreqChk ", this);
    bottom->addWidget(freq);
    auto* fg = new QGridLayout(freq);
    fg->addWidget(new QLabel("Tempereture ( K )", freq), 0, 0);
    edit7_ = GuwEdit(freq, "Edit7", 80);
    fg->addWidget(edit7_, 0, 1);
    fg->addWidget(new QLabel("Pressure ( Atm )", freq), 1, 0);
    edit8_ = GuwEdit(freq, "Edit8", 80);
    fg->addWidget(edit8_, 1, 1);
    fg->addWidget(new QLabel("Scale factor for freqs", freq), 2, 0);
    edit9_ = GuwEdit(freq, "Edit9", 80);
    edit9_->setToolTip("0 => default( 1/1.12 )");
    fg->addWidget(edit9_, 2, 1);
    check4_ = new QCheckBox("Write Hyperchem files", freq);
    check4_->setObjectName("CheckBox4");
    check5_ = new QCheckBox("Use default-isotopes", freq);
    check5_->setObjectName("CheckBox5");
    fg->addWidget(check4_, 0, 2);
    fg->addWidget(check5_, 1, 2);

    auto* utilities = new QGroupBox(" Utilities ", this);
    utilities->setObjectName("RadioGroup1");
    auto* ug = new QVBoxLayout(utilities);
    auto* group = new QButtonGroup(this);
    const char* names[3] = {"CubeGen", "FormChk", "FreqChk"};
    for (int k = 0; k < 3; ++k) {
        utility_[k] = new QRadioButton(names[k], utilities);
        utility_[k]->setObjectName(names[k]);
        group->addButton(utility_[k], k);
        ug->addWidget(utility_[k]);
    }
    bottom->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(utilities);
    execute_ = new QPushButton("Execute", this);
    execute_->setObjectName("Button1");
    right->addWidget(execute_);
    bottom->addLayout(right);

    // User events into the form.
    auto text = [this](QLineEdit* e, std::string GaussianUtilitiesForm::*field) {
        connect(e, &QLineEdit::textChanged, this, [this, field](const QString& t) { Form.*field = t.toStdString(); });
    };
    text(edit1_, &GaussianUtilitiesForm::Edit1);
    text(edit2_, &GaussianUtilitiesForm::Edit2);
    text(edit5_, &GaussianUtilitiesForm::Edit5);
    text(edit6_, &GaussianUtilitiesForm::Edit6);
    text(edit7_, &GaussianUtilitiesForm::Edit7);
    text(edit8_, &GaussianUtilitiesForm::Edit8);
    text(edit9_, &GaussianUtilitiesForm::Edit9);
    auto combo = [this](QComboBox* c, std::string GaussianUtilitiesForm::*field) {
        connect(c, &QComboBox::currentTextChanged, this, [this, field](const QString& t) { Form.*field = t.toStdString(); });
    };
    combo(combo2_, &GaussianUtilitiesForm::ComboBox2);
    combo(combo3_, &GaussianUtilitiesForm::ComboBox3);
    combo(combo4_, &GaussianUtilitiesForm::ComboBox4);
    combo(combo5_, &GaussianUtilitiesForm::ComboBox5);
    combo(combo6_, &GaussianUtilitiesForm::ComboBox6);
    combo(combo7_, &GaussianUtilitiesForm::ComboBox7);
    connect(combo1_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        Run([&] { Form.ComboBox1Change(t.toStdString()); });
    });
    connect(check6_, &QCheckBox::toggled, this, [this](bool on) { Run([&] { Form.CheckBox6Click(on); }); });
    connect(check4_, &QCheckBox::toggled, this, [this](bool on) { Form.CheckBox4 = on; });
    connect(check5_, &QCheckBox::toggled, this, [this](bool on) { Form.CheckBox5 = on; });
    OnChosen(group, this, [this](int id) { Run([&] { Form.RadioGroup1Click(id); }); });
    connect(loadChk, &QPushButton::clicked, this, [this] { Act([this](Session& s) { Form.Button3Click(s); }); });
    connect(loadFch, &QPushButton::clicked, this, [this] { Act([this](Session& s) { Form.Button4Click(s); }); });
    connect(execute_, &QPushButton::clicked, this, [this] { Act([this](Session& s) { Form.Button1Click(s); }); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm37::Mirror() {
    const GaussianUtilitiesForm& f = Form;
    const QSignalBlocker b[] = {QSignalBlocker(edit1_), QSignalBlocker(edit2_), QSignalBlocker(edit5_),
                                QSignalBlocker(edit6_), QSignalBlocker(edit7_), QSignalBlocker(edit8_),
                                QSignalBlocker(edit9_), QSignalBlocker(combo1_), QSignalBlocker(combo2_),
                                QSignalBlocker(combo3_), QSignalBlocker(combo4_), QSignalBlocker(combo5_),
                                QSignalBlocker(combo6_), QSignalBlocker(combo7_), QSignalBlocker(check4_),
                                QSignalBlocker(check5_), QSignalBlocker(check6_)};
    GuwSetEdit(edit3_, f.Edit3);
    GuwSetEdit(edit4_, f.Edit4);
    GuwSetEdit(edit1_, f.Edit1);
    GuwSetEdit(edit2_, f.Edit2, f.Edit2Enabled, f.ShieldingWhy);
    GuwSetEdit(edit5_, f.Edit5);
    GuwSetEdit(edit6_, f.Edit6);
    GuwSetEdit(edit7_, f.Edit7);
    GuwSetEdit(edit8_, f.Edit8);
    GuwSetEdit(edit9_, f.Edit9);
    GuwSetCombo(combo1_, f.ComboBox1);
    GuwSetCombo(combo4_, f.ComboBox4, f.ComboBox4Enabled, f.TypeWhy);
    GuwSetCombo(combo2_, f.ComboBox2, f.ComboBox2Enabled, f.FieldWhy);
    GuwSetCombo(combo3_, f.ComboBox3, f.ComboBox3Enabled, f.ShieldingWhy);
    GuwSetCombo(combo5_, f.ComboBox5, f.ComboBox5Enabled, f.MoKindWhy, kMoHint);
    // The lists offer the orbitals of the loaded checkpoint (300 at most);
    // a typed number beyond them is refused by "Execute".
    if (const int listed = std::min(f.SequenceLimit(), kGuwListedOrbitals); listed != listed_) {
        QStringList numbers;
        for (int k = 1; k <= listed; ++k) numbers << QString::number(k);
        for (QComboBox* c : {combo6_, combo7_}) {
            c->clear();
            c->addItems(numbers);
        }
        listed_ = listed;
    }
    GuwSetCombo(combo6_, f.ComboBox6, f.SequenceEnabled, f.SequenceWhy);
    GuwSetCombo(combo7_, f.ComboBox7, f.SequenceEnabled, f.SequenceWhy);
    check6_->setChecked(f.CheckBox6);
    ShowWaitsFor(check6_, f.CheckBox6Enabled, f.MoKindWhy);
    check4_->setChecked(f.CheckBox4);
    check5_->setChecked(f.CheckBox5);
    const QSignalBlocker blockGroup(utility_[0]->group());
    for (int k = 0; k < 3; ++k) {
        const QSignalBlocker r(utility_[k]);
        if (utility_[k]->isChecked() != (f.RadioGroup1 == k)) {
            utility_[k]->setAutoExclusive(false);
            utility_[k]->setChecked(f.RadioGroup1 == k);
            utility_[k]->setAutoExclusive(true);
        }
    }
    ShowWaitsFor(execute_, f.Button1Enabled, f.Button1Why);
}

void TForm37::FormClose() {
    Form.FormClose(host_.session());
    host_.MirrorWindows();
}

void ShowTForm37(WindowHost& host) {
    auto* w = new TForm37(host);
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace vx
