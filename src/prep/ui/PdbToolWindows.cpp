/*
 * Builds five small PDB tool windows, each laying out its controls over a Form object and ending
 * with one run button. User edits travel from a control's signal into the Form, either stored
 * directly or through Run. Mirror goes the other way and shows the Form's state in the controls.
 * Four of the windows use the base Mirror for the button alone, while the centering window
 * overrides it to show its range box and three bars too. Signals are connected after the initial
 * values are set, so building a window does not count as a user edit.
 */
#include "prep/ui/PdbToolWindows.h"

#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "session/Session.h"

namespace vx {

namespace {

// The label belongs to the parent widget, so callers keep no pointer and delete nothing.
QLabel* PdbToolsLabel(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

// The "PDB 1" and "PDB 2" example panels side by side, in a fixed font.
QHBoxLayout* PdbToolsExample(QWidget* parent, std::initializer_list<const char*> left,
                             std::initializer_list<const char*> right) {
    // The row has no parent yet; the caller's addLayout takes it over. The frames already belong
    // to the parent widget, and each label belongs to its frame.
    auto* row = new QHBoxLayout;
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    int n = 1;
    // The loop takes the addresses of the two parameters, which live until the function returns.
    // The counter n follows the same order, so the left list becomes Panel1 with the heading "PDB
    // 1" and the right one Panel2 with "PDB 2".
    for (const auto* lines : {&left, &right}) {
        auto* frame = new QFrame(parent);
        frame->setObjectName(QString("Panel%1").arg(n));
        frame->setFrameShape(QFrame::Box);
        auto* col = new QVBoxLayout(frame);
        col->addWidget(new QLabel(QString("PDB %1").arg(n), frame));
        QStringList text;
        for (const char* l : *lines) text << l;
        auto* body = new QLabel(text.join("\n"), frame);
        // The sample lines are column-aligned records, so a proportional font would break the
        // alignment they are meant to show.
        body->setFont(fixed);
        col->addWidget(body);
        row->addWidget(frame);
        ++n;
    }
    return row;
}

}  // namespace

// The edit handler keeps a reference to the caller's string, so that string must live as long as
// the box. The callers here pass Form.Edit1, a member of the same window. The template body is in
// this source file, so a window class built in another one would need the definition moved or an
// explicit instantiation.
template <class F>
QLineEdit* OneShotPdbWindow<F>::AddSuffixRow(QBoxLayout* top, const char* label, std::string& text) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, this));
    auto* edit = new QLineEdit(QString::fromStdString(text), this);
    edit->setObjectName("Edit1");
    row->addWidget(edit);
    top->addLayout(row);
    // Connected after the box got its first text, so the form's default is shown without being
    // written back.
    QObject::connect(edit, &QLineEdit::textChanged, this, [&text](const QString& t) { text = t.toStdString(); });
    return edit;
}

// The check box is set from the form before its signal is connected, and from then on each toggle
// is stored in Form.CheckBox1.
TForm136::TForm136(WindowHost& host) : OneShotPdbWindow(host, "Form136", "Delete TER Serial Number") {
    auto* top = new QVBoxLayout(this);
    top->addWidget(PdbToolsLabel(this, "Delete TER Serial Number"));
    auto* box = new QCheckBox("Renumber ATOM, HETATM Serial Numbers", this);
    box->setObjectName("CheckBox1");
    box->setChecked(Form.CheckBox1);
    connect(box, &QCheckBox::toggled, this, [this](bool on) { Form.CheckBox1 = on; });
    top->addWidget(box);
    top->addWidget(PdbToolsLabel(this, "( If checked, PDB 1 is converted to PDB 2. )"));
    top->addWidget(PdbToolsLabel(this, "[ Example ]"));
    // In the sample the TER record gives up its number 1426, so the atom after it moves from 1427
    // to 1426 and the next from 1428 to 1427.
    top->addLayout(PdbToolsExample(this,
                                   {"ATOM   1424 1HE2 GLN A 119      80.236  17.473  49.846",
                                    "ATOM   1425 2HE2 GLN A 119      78.572  16.558  49.905",
                                    "TER    1426      GLN A 119 ",
                                    "ATOM   1427  N   ALA B  23      85.298   9.520  40.592",
                                    "ATOM   1428  CA  ALA B  23      84.639  10.739  41.145"},
                                   {"ATOM   1424 1HE2 GLN A 119      80.236  17.473  49.846",
                                    "ATOM   1425 2HE2 GLN A 119      78.572  16.558  49.905", "TER   ",
                                    "ATOM   1426  N   ALA B  23      85.298   9.520  40.592",
                                    "ATOM   1427  CA  ALA B  23      84.639  10.739  41.145"}));
    AddSuffixRow(top, "Suffix for File Name : ", Form.Edit1);
    button_ = AddRunButton(top, "LoadPDB and Execute");
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Takes no option besides the file suffix.
TForm139::TForm139(WindowHost& host) : OneShotPdbWindow(host, "Form139", "Make Serial Number Serial") {
    auto* top = new QVBoxLayout(this);
    top->addWidget(PdbToolsLabel(this, "[ Example :  PDB 1 is converted to PDB 2 ]"));
    // In the sample numbering restarts at 1, so 30905 becomes 1 and every number drops by 30904:
    // 38629 becomes 7725. TER keeps a number of its own here, 38630 becoming 7726, and the next
    // atom follows with 7727.
    top->addLayout(PdbToolsExample(this,
                                   {"ATOM  30905  N   ALA E   2     193.274 196.733 163.738",
                                    "ATOM  30906  CA  ALA E   2     192.712 196.309 165.067",
                                    "ATOM  30907  C   ALA E   2     193.218 197.128 166.261", "...",
                                    "ATOM  38629  H   LYS E 526     193.483 189.309 170.519",
                                    "TER   38630      LYS E 526 ",
                                    "ATOM  38631  N   ALA F   2     174.185 200.721 163.710"},
                                   {"ATOM      1  N   ALA E   2     193.274 196.733 163.738",
                                    "ATOM      2  CA  ALA E   2     192.712 196.309 165.067",
                                    "ATOM      3  C   ALA E   2     193.218 197.128 166.261", "...",
                                    "ATOM   7725  H   LYS E 526     193.483 189.309 170.519",
                                    "TER    7726      LYS E 526 ",
                                    "ATOM   7727  N   ALA F   2     174.185 200.721 163.710"}));
    AddSuffixRow(top, "Suffix for File Name : ", Form.Edit1);
    button_ = AddRunButton(top, "LoadPDB and Execute");
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TForm135::TForm135(WindowHost& host) : OneShotPdbWindow(host, "Form135", "Extract MODEL") {
    auto* top = new QVBoxLayout(this);
    AddSuffixRow(top, "Common Suffix for Serial File Name : ", Form.Edit1);
    button_ = AddRunButton(top, "Load PDB, Extract MODEL and Save");
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TForm129::TForm129(WindowHost& host) : OneShotPdbWindow(host, "Form129", "Translate to Center") {
    auto* top = new QVBoxLayout(this);
    top->addWidget(PdbToolsLabel(this, "The whole molecule will be translated to ( center + offset )."));
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel("Offset Range", this));
    range->addWidget(new QLabel("Max", this));
    range_ = new QComboBox(this);
    range_->setObjectName("ComboBox1");
    // The box must be editable before lineEdit() is used below, because a box that is not editable
    // has no line edit to connect to.
    range_->setEditable(true);
    // The first entry added becomes the current one and changes the text. The handlers are
    // connected later, so filling the list does not call the form.
    for (const char* r : TranslateForm::kRanges) range_->addItem(r);
    range->addWidget(range_);
    range->addWidget(new QLabel("Angstrom(s)", this));
    range->addStretch();
    top->addLayout(range);
    auto* grid = new QGridLayout;
    const char* axes[3] = {"X : ", "Y : ", "Z : "};
    for (int a = 0; a < 3; ++a) {
        // The axis number is captured by value because the handler runs long after the loop has
        // ended. The same index 0 to 2 selects the axis in bars_, Form.Position and Form.Edit.
        bars_[a] = AddBarRow(grid, a, axes[a], a + 1, 1, [this, a](int v) { Form.ScrollBarChange(a, v); });
        // The user moves the bar and cannot type here; Mirror writes the text from Form.Edit.
        bars_[a].Edit->setReadOnly(true);
    }
    top->addLayout(grid);
    // The range follows the box's text whoever writes it (a chosen entry, typing,
    // an assistive tool); text that is no range (yet) is refused with a message
    // when the editing ends. Choosing the shown entry again resets the bars.
    connect(range_->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        // A half-typed range is passed over without a message, so the user can go on typing.
        if (!TranslateForm::RangeTaken(text.toStdString())) return;
        // findText gives -1 for a typed range that is not in the list, so the form gets the text
        // along with the index. The lambda borrows its locals by reference and relies on Run
        // calling it before returning.
        Run([&] { Form.ComboBox1Change(host_.session(), range_->findText(text), text.toStdString()); });
    });
    // Qt sends activated even when the index stays the same, which a text change signal would
    // miss. Picking a different entry can therefore reach the form twice with the same values.
    connect(range_, &QComboBox::activated, this, [this](int index) {
        Run([&] { Form.ComboBox1Change(host_.session(), index, range_->itemText(index).toStdString()); });
    });
    connect(range_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString text = range_->currentText();
        if (TranslateForm::RangeTaken(text.toStdString())) return;  // taken as it changed
        // The index -1 tells the form that the text matches no list entry.
        Run([&] { Form.ComboBox1Change(host_.session(), -1, text.toStdString()); });
    });
    button_ = AddRunButton(top, "Load PDB and Execute");
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm129::Mirror() {
    // The base version updates the run button, so leaving it out would freeze the button's state.
    OneShotPdbWindow::Mirror();
    {
        // Both objects are blocked because an editable box writes its choice through the line
        // edit, which has handlers of its own. Otherwise showing the state would call
        // ComboBox1Change again.
        const QSignalBlocker b(range_), e(range_->lineEdit());
        // A negative index means a typed range; setting it would wipe the user's text.
        if (Form.ItemIndex >= 0) range_->setCurrentIndex(Form.ItemIndex);
    }
    for (int a = 0; a < 3; ++a) {
        const QSignalBlocker b(bars_[a].Bar);
        // The range goes first because a scroll bar clamps its value: with an old maximum of 10, a
        // position of 50 would be cut to 10. Narrowing the range can move the value by itself,
        // which is another reason for the blocker.
        bars_[a].Bar->setRange(Form.BarMin, Form.BarMax);
        bars_[a].Bar->setValue(Form.Position[a]);
        ShowBarText(bars_[a].Edit, QString::fromStdString(Form.Edit[a]));
    }
}

// Has no options to store, so the inherited Mirror with its button state is enough.
TForm130::TForm130(WindowHost& host)
    : OneShotPdbWindow(host, "Form130", "PDB Atom Name Converter (for Xleap/AMBER)") {
    auto* top = new QVBoxLayout(this);
    top->addWidget(PdbToolsLabel(this, "Atom Name field  is converted so as to be compatible with Xleap/AMBER."));
    top->addWidget(PdbToolsLabel(this, "For example,"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const char* sample : {"1HB  LEU     ----->     2HB  LEU", "2HB  LEU     ----->     3HB  LEU"}) {
        auto* l = PdbToolsLabel(this, sample);
        l->setFont(fixed);
        top->addWidget(l);
    }
    button_ = AddRunButton(top, "Load PDB and Execute");
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void OpenTForm136(WindowHost& host) { OpenPdbFormWindow<TForm136>(host); }
void OpenTForm139(WindowHost& host) { OpenPdbFormWindow<TForm139>(host); }
void OpenTForm135(WindowHost& host) { OpenPdbFormWindow<TForm135>(host); }
void OpenTForm129(WindowHost& host) { OpenPdbFormWindow<TForm129>(host); }
void OpenTForm130(WindowHost& host) { OpenPdbFormWindow<TForm130>(host); }

}  // namespace vx
