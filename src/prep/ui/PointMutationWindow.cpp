/*
 * Lays out the point mutation window and carries values between its controls and the MutationForm.
 * A handler usually calls ReadControls to copy the controls into the form, then runs a form method
 * through Run; Mirror copies the form back into the controls. Mirror blocks the signals of the
 * boxes, lists and bar while it writes, so showing a state does not start another change. The
 * output name is the exception: its handler just stores the text, so an echo changes nothing.
 */
#include "prep/ui/PointMutationWindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

// The object name is set apart from the visible text, so a caption can change without changing the
// name the label is found by.
QLabel* PmLabel(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

TForm119::TForm119(WindowHost& host) : PdbFormWindow(host, "Form119", "Point Mutation", QColor()) {
    // The window can be minimized but not maximized, since its layout is held at a fixed size.
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* top = new QVBoxLayout(this);

    // The protonation boxes on their panel.
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    const char* captions[4] = {"Protonate Asp and Glu", "Protonate His", "Protonate Lys", "Protonate Arg"};
    // The order is shared with ReadControls and Mirror, which address the boxes by index. Names
    // start at 3 and the grid has two columns, so k = 3 is CheckBox6 in row 1, column 1.
    for (int k = 0; k < 4; ++k) {
        boxes_[size_t(k)] = new QCheckBox(captions[k], panel);
        boxes_[size_t(k)]->setObjectName(QString("CheckBox%1").arg(k + 3));
        grid->addWidget(boxes_[size_t(k)], k / 2, k % 2);
        connect(boxes_[size_t(k)], &QCheckBox::toggled, this, [this] { Run([this] { ReadControls(); }); });
    }
    top->addWidget(panel);

    auto* pick = new QGridLayout;
    pick->addWidget(PmLabel(this, "Label1", "Mutate"), 0, 0);
    mutate_ = new QComboBox(this);
    mutate_->setObjectName("ComboBox1");
    mutate_->setMinimumContentsLength(10);
    pick->addWidget(mutate_, 1, 0);
    pick->addWidget(PmLabel(this, "Label2", "To"), 0, 1);
    to_ = new QComboBox(this);
    to_->setObjectName("ComboBox2");
    to_->setEditable(true);
    // The list is a set of suggestions, as the box is editable. It is filled before its signal is
    // connected, so the first entry does not count as a choice.
    for (const char* name : MutationTargets()) to_->addItem(name);
    pick->addWidget(to_, 1, 1);
    load_ = new QPushButton("Load PDB", this);
    load_->setObjectName("Button1");
    pick->addWidget(load_, 1, 2);
    execute_ = new QPushButton("Execute", this);
    execute_->setObjectName("Button2");
    pick->addWidget(execute_, 1, 3);
    top->addLayout(pick);

    auto* rotate = new QHBoxLayout;
    auto* about = new QVBoxLayout;
    about->addWidget(PmLabel(this, "Label6", "Rotate About"));
    about->addWidget(PmLabel(this, "Label7", "CA-CB Bond"));
    rotate->addLayout(about);
    bar_ = NewValueBar(Qt::Horizontal, this, "ScrollBar1");
    // One full turn in whole degrees; a value outside the range is clamped by the bar.
    bar_->setRange(-180, 180);
    bar_->setMinimumWidth(200);
    rotate->addWidget(bar_, 1);
    degrees_ = new QLineEdit(this);
    degrees_->setObjectName("Edit2");
    degrees_->setFixedWidth(50);
    rotate->addWidget(degrees_);
    NameBarRow({bar_, degrees_}, "Rotate About CA-CB Bond (Deg.)");
    TakeTypedValues({bar_, degrees_}, "Rotate About CA-CB Bond", {});
    rotate->addWidget(PmLabel(this, "Label5", "Deg."));
    top->addLayout(rotate);

    auto* output = new QHBoxLayout;
    output->addWidget(PmLabel(this, "Label4", "Output File : "));
    output_ = new QLineEdit(this);
    output_->setObjectName("Edit1");
    output_->setMinimumWidth(220);
    output->addWidget(output_, 1);
    output->addWidget(PmLabel(this, "Label3", ".pdb"));
    top->addLayout(output);

    connect(load_, &QPushButton::clicked, this, [this] {
        // The form reads its own fields and not the widgets, so they are brought up to date before
        // the click is handled.
        ReadControls();
        Run([this] { Form.Button1Click(host_.session()); });
    });
    connect(execute_, &QPushButton::clicked, this, [this] {
        ReadControls();
        // Both buttons go off and are shown so before the work begins, which keeps a second click
        // from starting another run. Nothing in this window sets the flags again; that is left to
        // the form.
        Form.Button1Enabled = Form.Button2Enabled = false;
        Mirror();
        Run([this] { Form.Button2Click(host_.session()); });
    });
    // Shared by both lists. For the editable "To" box it runs at each keystroke, so the form can
    // see half-typed names.
    const auto listChanged = [this] {
        ReadControls();
        Run([this] { Form.ComboBoxChange(); });
    };
    connect(mutate_, &QComboBox::currentTextChanged, this, listChanged);
    connect(to_, &QComboBox::currentTextChanged, this, listChanged);
    connect(bar_, &QScrollBar::valueChanged, this, [this](int v) { Run([&] { Form.ScrollBar1Change(v); }); });
    connect(output_, &QLineEdit::textChanged, this, [this](const QString& t) { Form.Edit1 = t.toStdString(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The controls the user edits freely: the boxes, the list texts, the name.
void TForm119::ReadControls() {
    // The indices follow the order in which the constructor made the boxes.
    Form.Boxes.AspGlu = boxes_[0]->isChecked();
    Form.Boxes.His = boxes_[1]->isChecked();
    Form.Boxes.Lys = boxes_[2]->isChecked();
    Form.Boxes.Arg = boxes_[3]->isChecked();
    // While the list is disabled its text is no choice of the user, so the form keeps the residue
    // it has.
    if (mutate_->isEnabled()) Form.Mutate = mutate_->currentText().toStdString();
    Form.To = to_->currentText().toStdString();
    Form.Edit1 = output_->text().toStdString();
}

void TForm119::Mirror() {
    // Same order as boxes_; changing one without the other would tick the wrong box.
    const bool checked[4] = {Form.Boxes.AspGlu, Form.Boxes.His, Form.Boxes.Lys, Form.Boxes.Arg};
    for (size_t k = 0; k < 4; ++k) {
        const QSignalBlocker b(boxes_[k]);
        boxes_[k]->setChecked(checked[k]);
    }
    {
        const QSignalBlocker b(mutate_);
        QStringList items;
        for (const std::string& key : Form.ResList) items << QString::fromStdString(key);
        QStringList now;
        for (int i = 0; i < mutate_->count(); ++i) now << mutate_->itemText(i);
        // The list is rebuilt only when its entries differ, since clearing it also drops the
        // selection and disturbs a list in use.
        if (now != items) {
            mutate_->clear();
            mutate_->addItems(items);
        }
        mutate_->setCurrentText(QString::fromStdString(Form.Mutate));
        // An empty list shows no selection. Otherwise a residue missing from the list gives -1
        // from findText, which shows no selection either.
        if (Form.ResList.empty()) mutate_->setCurrentIndex(-1);
        else mutate_->setCurrentIndex(mutate_->findText(QString::fromStdString(Form.Mutate)));
        ShowWaitsFor(mutate_, Form.ListsEnabled, Form.ListsWhy);
    }
    {
        const QSignalBlocker b(to_);
        // Writing the same text again would move the cursor to the end while the user types in the
        // middle of a name.
        if (to_->currentText().toStdString() != Form.To) to_->setCurrentText(QString::fromStdString(Form.To));
        ShowWaitsFor(to_, Form.ListsEnabled, Form.ListsWhy);
    }
    {
        const QSignalBlocker b(bar_);
        bar_->setValue(Form.RotNANB);
    }
    ShowBarText(degrees_, QString::fromStdString(Form.Edit2));
    // Compared first for the same reason as the "To" box. The signal is not blocked, but it hands
    // the form the string it already holds.
    if (output_->text().toStdString() != Form.Edit1) output_->setText(QString::fromStdString(Form.Edit1));
    ShowWaitsFor(load_, Form.Button1Enabled, Form.RunWhy);
    ShowWaitsFor(execute_, Form.Button2Enabled, Form.Button2Why());
}

void OpenTForm119(WindowHost& host) { OpenPdbFormWindow<TForm119>(host); }

}  // namespace vx
