#include "inputs/ui/GaussianInputWindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/ui/QtText.h"
#include "inputs/ui/GaussianCompanionWindows.h"
#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

// The tip of "NBO / PAA" while it is enabled.
constexpr const char* kNboHint =
    "Create Gaussian Job Files for serial NBO calculations in which Probe Atom is additionally put on SES";

namespace {

QString MemoText(const StringList& lines) {
    QStringList l;
    for (const std::string& s : lines) l << Q(s);
    return l.join('\n');
}

StringList MemoLines(const QPlainTextEdit* memo) { return SplitLines(memo->toPlainText().toStdString()); }

// Two stacked labels naming a box ("Route section" over "( # lines )").
QWidget* Caption(QWidget* parent, const char* first, const char* second) {
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(first, w));
    v->addWidget(new QLabel(second, w));
    v->addStretch();
    return w;
}

QPlainTextEdit* Memo(QWidget* parent, const char* name, bool wrapOff) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (wrapOff) {
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    m->setFixedSize(300, 62);
    return m;
}

QComboBox* Combo(QWidget* parent, const char* name, const std::vector<std::string>& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& i : items) c->addItem(Q(i));
    c->setMaxVisibleItems(25);
    return c;
}

void MirrorCombo(QComboBox* c, const ComboChoice& v) {
    if (c->currentText() == Q(v.Text) && c->currentIndex() == v.ItemIndex) return;
    if (v.ItemIndex >= 0 && v.ItemIndex < c->count()) c->setCurrentIndex(v.ItemIndex);
    else if (c->currentText() != Q(v.Text)) c->setEditText(Q(v.Text));
}

}  // namespace

QPushButton* TForm36::AddButton(const char* caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    return b;
}

TForm36::TForm36(WindowHost& host) : ToolWindow(host, "Form36", "Gaussian Input", QColor(255, 251, 240)) {
    QFont f("Arial");
    f.setPixelSize(12);
    setFont(f);
    auto run = [this](const std::function<void(Session&)>& h) { RunHandler(h); };

    auto* top = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    top->addLayout(left);
    memo1_ = Memo(this, "Memo1", false);
    memo2_ = Memo(this, "Memo2", true);
    memo3_ = Memo(this, "Memo3", true);
    left->addWidget(Caption(this, "Link 0 commands", "( % commands )"), 0, 0);
    left->addWidget(memo1_, 0, 1);
    left->addWidget(Caption(this, "Route section", "( # lines )"), 1, 0);
    left->addWidget(memo2_, 1, 1);
    left->addWidget(Caption(this, "Title", "section"), 2, 0);
    left->addWidget(memo3_, 2, 1);
    auto* molecule = new QHBoxLayout;
    molecule->addWidget(new QLabel("Charge", this));
    charge_ = Combo(this, "ComboBox1", GaussianChargeItems());
    molecule->addWidget(charge_);
    molecule->addSpacing(8);
    molecule->addWidget(new QLabel("Multiplicity", this));
    multiplicity_ = Combo(this, "ComboBox2", GaussianMultiplicityItems());
    molecule->addWidget(multiplicity_);
    molecule->addSpacing(8);
    connectivity_ = new QCheckBox("Connectivity", this);
    connectivity_->setObjectName("CheckBox1");
    molecule->addWidget(connectivity_);
    molecule->addStretch();
    left->addLayout(molecule, 3, 0, 1, 2);
    save_ = AddButton("Save as Gaussian Job File ( *.gjf / *.com)", "Button1");
    saveAndRun_ = AddButton("Save as *.gjf and Execute the Job", "Button3");
    left->addWidget(save_, 4, 0, 1, 2);
    left->addWidget(saveAndRun_, 5, 0, 1, 2);

    auto* right = new QVBoxLayout;
    top->addLayout(right);
    customRoute_ = AddButton("Custom Route", "Button24");
    keywords_ = AddButton("Additional Keywords", "Button25");
    nbo_ = AddButton("NBO / PAA", "Button13");
    nbo_->setToolTip(kNboHint);
    right->addWidget(customRoute_);
    right->addWidget(keywords_);
    right->addWidget(nbo_);

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* p = new QGridLayout(panel);
    p->addWidget(new QLabel("Save As", panel), 0, 0, 1, 2, Qt::AlignHCenter);
    const char* qstCaptions[4] = {"Reactant", "Product", "Initial_TS", "Reset All"};
    for (int k = 0; k < 4; ++k) {
        qst_[k] = new QPushButton(qstCaptions[k], panel);
        qst_[k]->setObjectName(QString("Button%1").arg(20 + k));
    }
    for (int k = 0; k < 3; ++k) {
        qstLabels_[k] = new QLabel("-----", panel);
        qstLabels_[k]->setObjectName(QString("Label%1").arg(28 + k));
        p->addWidget(qst_[k], 1 + k, 0);
        p->addWidget(qstLabels_[k], 1 + k, 1);
    }
    p->addWidget(new QLabel("for STQN-opt.", panel), 4, 0, 1, 2, Qt::AlignHCenter);
    p->addWidget(qst_[3], 5, 0, 1, 2);
    right->addWidget(panel);
    right->addStretch();
    auto* close = AddButton("Close", "Button2");
    right->addWidget(close);

    connect(memo1_, &QPlainTextEdit::textChanged, this, [this] { Form.Memo1 = MemoLines(memo1_); });
    connect(memo2_, &QPlainTextEdit::textChanged, this, [this] { Form.Memo2 = MemoLines(memo2_); });
    connect(memo3_, &QPlainTextEdit::textChanged, this, [this] { Form.Memo3 = MemoLines(memo3_); });
    connect(charge_, &QComboBox::currentTextChanged, this, [this, run](const QString& t) {
        run([&](Session& ss) { Form.ComboBox1Change(ss, t.toStdString()); });
    });
    connect(multiplicity_, &QComboBox::currentTextChanged, this, [this, run](const QString& t) {
        run([&](Session& ss) { Form.ComboBox2Change(ss, t.toStdString()); });
    });
    connect(connectivity_, &QCheckBox::toggled, this, [this](bool on) { Form.CheckBox1 = on; });
    connect(save_, &QPushButton::clicked, this, [this, run] { run([this](Session& ss) { Form.Button1Click(ss); }); });
    connect(saveAndRun_, &QPushButton::clicked, this,
            [this, run] { run([this](Session& ss) { Form.Button3Click(ss); }); });
    connect(nbo_, &QPushButton::clicked, this, [this, run] { run([this](Session& ss) { Form.Button13Click(ss); }); });
    const std::function<void(GaussianInputForm&, Session&)> qstHandlers[4] = {
        &GaussianInputForm::Button20Click, &GaussianInputForm::Button21Click, &GaussianInputForm::Button22Click,
        &GaussianInputForm::Button23Click};
    for (int k = 0; k < 4; ++k)
        connect(qst_[k], &QPushButton::clicked, this,
                [this, run, h = qstHandlers[k]] { run([&](Session& ss) { h(Form, ss); }); });
    connect(customRoute_, &QPushButton::clicked, this, [this, run] {
        run([this](Session& ss) { Form.Button24Click(ss); });
        if (Form.Form58 && !presets_) {
            presets_ = new TForm58(this);
            presets_->Mirror();
            presets_->show();
        }
    });
    connect(keywords_, &QPushButton::clicked, this, [this, run] {
        run([this](Session& ss) { Form.Button25Click(ss); });
        if (Form.Form59 && !editor_) {
            editor_ = new TForm59(this);
            editor_->Mirror();
            editor_->show();
        }
    });
    connect(close, &QPushButton::clicked, this, [this, run] { run([this](Session& ss) { Form.FormClose(ss); }); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm36::RunHandler(const std::function<void(Session&)>& handler) {
    Run([&] { handler(host_.session()); });
    host_.MirrorWindows();
}

void TForm36::Mirror() {
    const Session& s = host_.session();
    const QSignalBlocker b1(memo1_), b2(memo2_), b3(memo3_), b4(charge_), b5(multiplicity_), b6(connectivity_);
    if (MemoLines(memo1_) != Form.Memo1) memo1_->setPlainText(MemoText(Form.Memo1));
    if (MemoLines(memo2_) != Form.Memo2) memo2_->setPlainText(MemoText(Form.Memo2));
    if (MemoLines(memo3_) != Form.Memo3) memo3_->setPlainText(MemoText(Form.Memo3));
    MirrorCombo(charge_, Form.ComboBox1);
    MirrorCombo(multiplicity_, Form.ComboBox2);
    connectivity_->setChecked(Form.CheckBox1);
    ShowWaitsFor(save_, Form.Button1Enabled, Form.ModelWhy);
    ShowWaitsFor(saveAndRun_, Form.Button3Enabled, Q(Form.SaveAndRunWhy(s)));
    nbo_->setVisible(Form.Button13Visible);
    ShowWaitsFor(nbo_, Form.Button13Enabled(s), Form.NboWhy, kNboHint);
    for (QPushButton* q : qst_) ShowWaitsFor(q, Form.QstButtonsEnabled, Form.ModelWhy);
    qstLabels_[0]->setText(Q(Form.Label28));
    qstLabels_[1]->setText(Q(Form.Label29));
    qstLabels_[2]->setText(Q(Form.Label30));
    ShowWaitsFor(customRoute_, Form.Button24Enabled, Form.Button24Why);
    ShowWaitsFor(keywords_, Form.Button25Enabled, Form.Button25Why);
    if (presets_) presets_->Mirror();
    if (editor_) editor_->Mirror();
}

void TForm36::FormClose() {
    Form.FormClose(host_.session());
    host_.MirrorWindows();
}

void ShowTForm36(WindowHost& host) {
    auto* w = new TForm36(host);
    host.Guarded([&] { w->Form.Open(host.session()); });
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace vx
