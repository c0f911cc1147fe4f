/*
 * Shows two lists of chemical shifts, with the reference setting and the shielding values of TMS
 * that can be edited under them. Unlike a viewer over a form held in the session, this window owns
 * its Form as a member, so both live and die together. Edits are copied into Form as they are
 * typed, and a change of setting or a click on the save button runs a Form handler through Run.
 * Mirror takes Form's fields back to the widgets and writes only what differs.
 */
#include "results/viewers/ui/NmrDataViewerWindow.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "session/Session.h"

namespace vx {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
}

// The small raised mass number before an element symbol ("13" "C").
void Nucleus(QWidget* parent, const char* massName, const char* mass, const char* symbolName, const char* symbol,
             int x, int y) {
    // The mass number sits 3 pixels higher than the symbol and is right aligned, so it ends next
    // to it. For x = 12, y = 32 its box starts at (12, 29) and is 14 wide; the symbol starts at
    // (27, 32), one pixel after it.
    QLabel* m = Label(parent, massName, mass, x, y - 3, 14, 12);
    QFont small = m->font();
    small.setPixelSize(9);
    m->setFont(small);
    m->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label(parent, symbolName, symbol, x + 15, y, 14, 16);
}

QLineEdit* Edit(QWidget* parent, const char* name, int x, int y, int w) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 22);
    return e;
}

// Lines are not wrapped, so each entry of the list stays on a line of its own and the columns made
// by the fixed font hold. The style hint lets Qt pick another monospaced font where Courier New is
// not installed.
QPlainTextEdit* Memo(QWidget* parent, const char* name, int x, int y) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setGeometry(x, y, 190, 230);
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed("Courier New");
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPixelSize(12);
    m->setFont(fixed);
    return m;
}

// setPlainText resets the caret and the scroll position, so the text is replaced only when the
// joined lines differ from what is shown. An empty list gives an empty memo.
void SetLines(QPlainTextEdit* memo, const StringList& lines) {
    QStringList text;
    for (const std::string& l : lines) text << Q(l);
    const QString joined = text.join('\n');
    if (memo->toPlainText() != joined) memo->setPlainText(joined);
}

// The comparison matters while the user types: setText moves the caret to the end, which would
// disturb an edit in the middle of the text.
void SetText(QLineEdit* e, const std::string& text) {
    if (e->text() != Q(text)) e->setText(Q(text));
}

}  // namespace

TForm53::TForm53(WindowHost& host)
    : ToolWindow(host, "Form53", kNmrViewerCaption, QColor(Qt::white)), Form(host.session()) {
    // A fixed single border with the close and minimise boxes.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    QFont font("Arial");
    font.setPixelSize(12);
    setFont(font);

    Label(this, "Label12", "Chemical Shifts ( ppm )", 10, 8, 300, 16);
    Nucleus(this, "Label7", "13", "Label8", "C", 12, 32);
    Nucleus(this, "Label5", "1", "Label6", "H", 212, 32);
    memo1_ = Memo(this, "Memo1", 10, 52);
    memo2_ = Memo(this, "Memo2", 210, 52);
    memo1_->setAccessibleName("13C chemical shifts (ppm)");
    memo2_->setAccessibleName("1H chemical shifts (ppm)");

    Label(this, "Label3", "Basis Set : ", 10, 300, 80, 16);
    combo_ = new QComboBox(this);
    combo_->setObjectName("ComboBox1");
    combo_->setEditable(true);
    // With NoInsert a typed name stays in the edit field and is not added to the list when Enter
    // is pressed.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setGeometry(90, 296, 220, 24);
    combo_->setMaxVisibleItems(20);
    // The items go in before the signals are connected. The first item added to an empty combo box
    // becomes current, and that change must not reach ComboBox1Change.
    for (const std::string& item : NmrReferenceItems()) combo_->addItem(Q(item));
    combo_->setToolTip("Absolute shielding value of TMS for the default basis set is written in Vexil.ini file.");

    Label(this, "Label14", "Comment for", 10, 330, 100, 16);
    Label(this, "Label15", "Custom Setting", 10, 346, 100, 16);
    edit3_ = Edit(this, "Edit3", 110, 336, 290);

    Label(this, "Label2", "Absolute Shielding Value of TMS", 10, 376, 300, 16);
    Nucleus(this, "Label1", "13", "Label4", "C", 12, 402);
    edit1_ = Edit(this, "Edit1", 44, 399, 120);
    Nucleus(this, "Label9", "1", "Label10", "H", 192, 402);
    edit2_ = Edit(this, "Edit2", 224, 399, 120);
    edit1_->setAccessibleName("Absolute shielding value of TMS, 13C");
    edit2_->setAccessibleName("Absolute shielding value of TMS, 1H");

    save_ = new QPushButton("Save As", this);
    save_->setObjectName("Button1");
    save_->setGeometry(155, 438, 100, 27);

    // currentTextChanged comes for a picked item and for each typed character alike. The field is
    // set first because the handler takes no argument and has to find the new text in Form.
    connect(combo_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        Run([&] {
            Form.ComboBox1 = text.toStdString();
            Form.ComboBox1Change();
        });
    });
    // The three edit boxes only store their text, without Run, so that Form has the latest values
    // when Button1Click runs. When Mirror sets a box, the same connection just writes the shown
    // text back.
    connect(edit1_, &QLineEdit::textChanged, this, [this](const QString& t) { Form.Edit1 = t.toStdString(); });
    connect(edit2_, &QLineEdit::textChanged, this, [this](const QString& t) { Form.Edit2 = t.toStdString(); });
    connect(edit3_, &QLineEdit::textChanged, this, [this](const QString& t) { Form.Edit3 = t.toStdString(); });
    connect(save_, &QPushButton::clicked, this, [this] { Run([this] { Form.Button1Click(); }); });
    setTabOrder(combo_, edit3_);
    setTabOrder(edit3_, edit1_);
    setTabOrder(edit1_, edit2_);
    setTabOrder(edit2_, save_);

    setFixedSize(410, 476);
    // Open() comes before Mirror(), so the first display shows the form as Open() leaves it.
    Form.Open();
    Mirror();
}

// The combo box is blocked for the whole pass, or showing the setting would run ComboBox1Change
// again.
void TForm53::Mirror() {
    const QSignalBlocker blockCombo(combo_);
    if (combo_->currentText() != Q(Form.ComboBox1)) {
        // findText gives -1 for a name that is not in the list; such a name is shown as typed text
        // instead. For a listed name the index is set too, so the drop-down opens on that item.
        const int at = combo_->findText(Q(Form.ComboBox1), Qt::MatchExactly);
        if (at >= 0) combo_->setCurrentIndex(at);
        else combo_->setEditText(Q(Form.ComboBox1));
    }
    SetText(edit1_, Form.Edit1);
    SetText(edit2_, Form.Edit2);
    SetText(edit3_, Form.Edit3);
    SetLines(memo1_, Form.Memo1);
    SetLines(memo2_, Form.Memo2);
}

void OpenNmrDataViewerWindow(WindowHost& host) {
    auto* w = new TForm53(host);
    w->show();
}

}  // namespace vx
